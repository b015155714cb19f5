/*
 * Runs the OS update command against a simulated instrument at cable timing, using a real update
 * file that buildOsUpdateFile writes to a per-test folder. hooksFor connects the command to the
 * rig, so the file choice, the model, sending and the device-inquiry reply all go through the
 * simulated cable. One test follows the whole path: the checked-file summary shown before Start, a
 * cancelled and then an accepted confirmation, the paced pieces, and the version report. The other
 * writes a file that is not SysEx and expects a refusal before any transmit window opens.
 */
#include <QLabel>
#include <QPushButton>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

#include "app/ui/message_dialogs.h"
#include "midi/os_update_check.h"
#include "midi/ui/bulk_transmit_window.h"
#include "midi/ui/os_update_window.h"
#include "tests/gui/dialogs/modal_helper.h"
#include "tests/support/screenshots.h"
#include "tests/unit/midi/bulk_test_rig.h"

namespace veltrix {
namespace {

using testing::BulkRig;
using testing::clickButton;
using testing::whenModalShown;

QString labelText(QWidget* w, const char* name) {
    auto* l = w->findChild<QLabel*>(QString::fromLatin1(name));
    EXPECT_NE(l, nullptr) << name;
    return l != nullptr ? l->text() : QString();
}

// Each byte stays below 128 because of the modulo, as SysEx data bytes must.
Bytes payload(std::size_t n) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) {
        b[i] = static_cast<std::uint8_t>((i * 29) % 128);
    }
    return b;
}

// The OS update as the user meets it, against the simulated instrument behind its 31,250-baud
// cable: the checked file shown before Start, the question, the pieces at the cable's pace and
// the version the instrument then reports; a file that is no update refused before any window.
class OsUpdateCheckWindow : public ::testing::Test {
protected:
    void SetUp() override {
        setBeepHandler([] {});
        // A folder of its own, so the file keeps the short name a download has.
        folder = ::testing::TempDir() + "veltrix_gui_os_check_" + std::to_string(getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Removing the whole folder in TearDown takes the file with it, whatever name it has.
        std::filesystem::create_directories(folder);
        picPath = folder + "/PolyVeltrix_PIC_5.3.syx";
        write(picPath, buildOsUpdateFile(InstrumentModel::PolyVeltrix, UpdatePart::Pic, 5, 3,
                                         payload(6000)));
    }
    void TearDown() override {
        setBeepHandler({});
        std::filesystem::remove_all(folder);
    }
    static void write(const std::string& path, const Bytes& b) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    OsUpdateCommand::Hooks hooksFor(BulkRig& r, std::vector<QString> picks) {
        OsUpdateCommand::Hooks hooks;
        // picks are returned in order, then an empty name that acts as a cancel; the counter sits
        // behind a shared_ptr because the lambda is not mutable and copies of the function must
        // share it.
        hooks.chooseFile = [picks, n = std::make_shared<std::size_t>(0)](
                               const QString&, const QString&, const QString&) {
            return *n < picks.size() ? picks[(*n)++] : QString();
        };
        hooks.model = [&r] { return r.data.state.instrumentModel; };
        hooks.sendToInstrument = [&r](const Bytes& m) {
            const bool sent = r.out.sendSysEx(m);
            // Running the scheduler inside the hook means the inquiry's reply has arrived by the
            // time the command continues.
            r.scheduler.runUntilIdle(); // the inquiry and its reply cross the cable
            return sent;
        };
        hooks.watchInquiryReplies = [&r](std::function<void(const Bytes&)> watcher) {
            r.dispatcher.setDeviceInquiryHandler(std::move(watcher));
        };
        // With a zero wait the command does not hold for a reply that the synchronous hook has
        // already delivered.
        hooks.versionWaitMs = 0;
        return hooks;
    }
    std::string fileName() const { return std::filesystem::path(picPath).filename().string(); }

    std::string folder;
    std::string picPath;
};

TEST_F(OsUpdateCheckWindow, ShowsTheCheckedFileAsksThenSendsAndReportsTheNewVersion) {
    BulkRig r(InstrumentModel::PolyVeltrix, false, SimTiming{});
    BulkTransmitWindow window(r.transmit);
    QStringList seen;
    const QString name = QString::fromStdString(fileName());
    whenModalShown("Mesx", [&](QWidget* prompt) {
        seen << labelText(prompt, "lblText");
        whenModalShown("M_TRN", [&](QWidget* d) {
            auto* info = d->findChild<QLabel*>(QStringLiteral("lblUpdateFile"));
            ASSERT_NE(info, nullptr);
            EXPECT_TRUE(info->isVisible());
            // 6,282 bytes at 31,250 baud with ten bits per byte is 6282 / 3125 ≈ 2.0 seconds.
            EXPECT_EQ(info->text(), name + ": PIC update, version 5.3, for the Poly-Veltrix\n"
                                           "31 messages, 6,282 bytes: about 2.0 seconds at MIDI "
                                           "cable speed");
            EXPECT_FALSE(info->accessibleName().isEmpty());
            testing::saveScreenshot(d, QStringLiteral("os_update_check"));
            testing::saveManualPicture(d->grab().toImage(), QStringLiteral("os-update"));

            // Cancel at the question: nothing goes and Start stays.
            whenModalShown("msbo", [&](QWidget* q) {
                seen << labelText(q, "lblText");
                clickButton(q, "cmdCancel");
            });
            clickButton(d, "cmdStart");
            // Cancelling the question sends nothing and leaves Start enabled, so the user can try
            // again.
            EXPECT_TRUE(r.wire.empty());
            EXPECT_TRUE(d->findChild<QPushButton*>(QStringLiteral("cmdStart"))->isEnabled());

            whenModalShown("msbo", [](QWidget* q) { clickButton(q, "cmdOK"); });
            clickButton(d, "cmdStart");
            EXPECT_EQ(labelText(d, "lblStatus"), "Transmiting... DO NOT TURN OFF YOUR VELTRIX!");
            // The version report and the DSP prompt after it arrive while runUntilIdle drains the
            // send, so both handlers are registered first.
            whenModalShown("Mesx", [&](QWidget* report) {
                seen << labelText(report, "lblText");
                whenModalShown("Mesx", [&](QWidget* dspPrompt) {
                    seen << labelText(dspPrompt, "lblText");
                    // hooksFor has only one pick, so the DSP file dialog gets an empty name and
                    // the command ends.
                    clickButton(dspPrompt, "cmdOK"); // then the DSP dialog is cancelled
                });
                clickButton(report, "cmdOK");
            });
            r.scheduler.runUntilIdle();
        });
        clickButton(prompt, "cmdOK");
    });
    OsUpdateCommand(window, hooksFor(r, {QString::fromStdString(picPath)})).run();

    ASSERT_EQ(seen.size(), 4);
    EXPECT_EQ(seen[0], "Select PIC Sysex Update file");
    EXPECT_EQ(seen[1], "Send the PIC update 5.3 in \"" + name +
                           "\" to the Poly-Veltrix now? It takes about 2.0 seconds; do not turn "
                           "the Veltrix off until it is done.");
    EXPECT_EQ(seen[2], "The PIC update \"" + name +
                           "\" was sent (6,282 bytes). The Poly-Veltrix now reports PIC 5.3 / "
                           "DSP 3.1.");
    EXPECT_EQ(seen[3], "Select DSP Sysex Update file");
    // Every byte of the file reached the instrument, in pieces of 1000 at the cable's pace.
    std::size_t bytes = 0;
    std::int64_t leaves = r.wire.front().atUs;
    // Each piece must leave exactly when the previous one has finished on the wire, which wireUs
    // gives from its size.
    for (std::size_t i = 0; i + 1 < r.wire.size(); ++i) { // the last one is the inquiry
        EXPECT_EQ(r.wire[i].atUs, leaves);
        leaves += wireUs(r.wire[i].bytes.size());
        bytes += r.wire[i].bytes.size();
    }
    EXPECT_EQ(bytes, 6282U);
    EXPECT_EQ(r.wire.back().bytes, msg::deviceInquiry());
    // No byte was lost on the link, and the simulator took on the file's version 5.3.
    EXPECT_EQ(r.link->counters().bytesLost, 0);
    EXPECT_EQ(r.sim.version()[1], 5);
    EXPECT_EQ(r.sim.version()[0], 3);
}

TEST_F(OsUpdateCheckWindow, AFileThatIsNoUpdateIsRefusedWithItsReasonAndNothingIsSent) {
    BulkRig r(InstrumentModel::PolyVeltrix, false, SimTiming{});
    // Starts with a PNG signature and is padded to 2000 bytes, so it is not SysEx at all.
    Bytes picture = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    picture.resize(2000, 0x41);
    write(picPath, picture);
    BulkTransmitWindow window(r.transmit);
    QStringList seen;
    bool transmitShown = false;
    whenModalShown("Mesx", [&](QWidget* prompt) {
        whenModalShown("Mesx", [&](QWidget* refusal) {
            seen << labelText(refusal, "lblText");
            clickButton(refusal, "cmdOK");
        });
        clickButton(prompt, "cmdOK");
    });
    // finished would fire if the transmit window had been shown and closed; it must stay silent.
    QObject::connect(&window, &QDialog::finished, [&] { transmitShown = true; });
    OsUpdateCommand(window, hooksFor(r, {QString::fromStdString(picPath)})).run();
    r.scheduler.runUntilIdle();
    // Only the refusal is recorded, since the handler for the first prompt records nothing.
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0], "\"" + QString::fromStdString(fileName()) +
                           "\" is not a PIC update for the Veltrix. It is not a SysEx file: it "
                           "is a PNG picture. Nothing was sent.");
    EXPECT_FALSE(transmitShown);
    EXPECT_TRUE(r.wire.empty());
}

} // namespace
} // namespace veltrix
