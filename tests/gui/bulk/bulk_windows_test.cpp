/*
 * Drives the bulk Transmit and Receive windows and the OS update command against a BulkRig, whose
 * manual scheduler lets each test advance virtual time by hand. runJob and run block inside a
 * modal loop, so each test first registers a whenModalShown handler. That handler clicks, advances
 * the scheduler and reads labels, then closes the window or lets the job close it. A handler for
 * the next modal is always registered before the click that opens it. Small helpers look children
 * up by object name and record a failure when one is missing, so a renamed widget shows up as a
 * failed check rather than a crash.
 */
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

#include "app/ui/message_dialogs.h"
#include "midi/scratch_fetch.h"
#include "midi/ui/bulk_receive_window.h"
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

// Finds a child by object name; the EXPECT records a failure naming the missing widget but still
// returns null, so callers that dereference must ASSERT first.
template <typename T> T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Returns an empty string when the label is missing, so a later text comparison fails instead of
// crashing.
QString text(QWidget* w, const char* name) {
    auto* l = child<QLabel>(w, name);
    return l != nullptr ? l->text() : QString();
}

// Passed as the rig's second argument in the tests below that check clockFiltered both inside and
// after the modal.
constexpr bool kClockSensing = true; // so "filter on while shown" differs from "after"

TEST(BulkWindows, TransmitShowsPacingStatusAndProgressAndHandsCloseToTheEngine) {
    BulkRig r(InstrumentModel::PolyVeltrix, kClockSensing);
    // Only one entry is non-zero, so the slider starting at 1 shows which pacing kind the window
    // reads and writes.
    r.transmitPacing.values = {0, 0, 1, 0};
    BulkTransmitWindow window(r.transmit);
    bool ran = false;
    whenModalShown("M_TRN", [&](QWidget* d) {
        ran = true;
        EXPECT_EQ(d->windowTitle(), "Transmit");
        EXPECT_TRUE(r.clockFiltered());
        auto* slider = child<QSlider>(d, "sldPacing");
        ASSERT_NE(slider, nullptr);
        EXPECT_EQ(slider->minimum(), 0);
        EXPECT_EQ(slider->maximum(), 100);
        EXPECT_EQ(slider->value(), 1);
        EXPECT_EQ(slider->toolTip(), "Time interval between sound dumps");
        // The label shows the slider value times ten: 1 gives "10 mS", and 25 below gives "250
        // mS".
        EXPECT_EQ(text(d, "lblPacing"), "10 mS");
        EXPECT_TRUE(child<QPushButton>(d, "cmdStart")->isEnabled());

        slider->setValue(25);
        EXPECT_EQ(text(d, "lblPacing"), "250 mS");
        // Moving the slider writes straight into the job's pacing, not only into the label.
        EXPECT_EQ(r.transmitPacing.of(PacingKind::Everything), 25);

        clickButton(d, "cmdStart");
        EXPECT_FALSE(child<QPushButton>(d, "cmdStart")->isEnabled());
        EXPECT_EQ(text(d, "lblStatus"), "Check Midi Communication");
        auto* progress = child<QProgressBar>(d, "prgProgress");
        // Start disables itself so a second click cannot start a second job while this one runs.
        EXPECT_EQ(progress->maximum(), 513);
        // Two items: one pause, an item's time on the cable (16 bytes for an empty slot's
        // dump and name: 5.12 ms), and the pause again.
        r.scheduler.advance(2 * 251 + 6);
        EXPECT_EQ(text(d, "lblStatus"), QString::fromStdString("Transmiting Program: A002 " +
                                                               r.data.programBanks[0][1].name));
        EXPECT_EQ(progress->value(), 2);
        // Closing mid-job must hide the window at once and make runJob return Rejected.
        d->close();
        EXPECT_FALSE(d->isVisible());
    });
    EXPECT_EQ(window.runJob(bulkjob::kEverything), QDialog::Rejected);
    EXPECT_TRUE(ran);
    // After the rejected close the engine has closed the transmit and removed the clock filter.
    EXPECT_FALSE(r.transmit.isOpen());
    EXPECT_FALSE(r.clockFiltered());
    // Ten more virtual seconds still add no dumps beyond the two already sent, so closing stopped
    // the job rather than only hiding the window.
    r.scheduler.advance(10'000);
    EXPECT_EQ(r.sentWith(opcode::kProgramDump).size(), 2U);
}

TEST(BulkWindows, TransmitWindowClosesItselfAfterTheWaveBank) {
    BulkRig r;
    // With pacing 1 for every kind, runUntilIdle drains the whole job inside the modal handler.
    r.transmitPacing.values = {1, 1, 1, 1};
    BulkTransmitWindow window(r.transmit);
    whenModalShown("M_TRN", [&](QWidget* d) {
        clickButton(d, "cmdStart");
        r.scheduler.runUntilIdle();
    });
    // The job ends by itself, so runJob returns Accepted and all 32 wave dumps were sent with no
    // click on close.
    EXPECT_EQ(window.runJob(bulkjob::kUserWaves), QDialog::Accepted);
    EXPECT_EQ(r.sentWith(opcode::kWaveDump).size(), 32U);
    EXPECT_FALSE(window.isVisible());
}

TEST(BulkWindows, ReceiveAllowsPacingZeroShowsWhatItWaitsForAndClosesWhenDone) {
    BulkRig r(InstrumentModel::Veltrix, kClockSensing);
    BulkReceiveWindow window(r.receive);
    // The instrument stays silent at first, so the receive stalls on its first request and the
    // waiting label can be checked.
    r.answering = false;
    whenModalShown("M_REC", [&](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "Receive");
        EXPECT_TRUE(r.clockFiltered());
        EXPECT_EQ(child<QSlider>(d, "sldPacing")->value(), 0);
        EXPECT_EQ(text(d, "lblPacing"), "0 mS");
        EXPECT_EQ(child<QLabel>(d, "lblPacing")->toolTip(), "Time interval between sound dumps");
        clickButton(d, "cmdStart");
        EXPECT_EQ(text(d, "lblStatus"), "Requesting Program Bank B");
        EXPECT_TRUE(child<QLabel>(d, "lblWaiting")->isVisible());
        EXPECT_EQ(text(d, "lblWaiting"), "Waiting for Program B001");

        // The instrument wakes up; Start asks again from the first Program.
        r.answering = true;
        clickButton(d, "cmdStart");
        r.scheduler.runUntilIdle();
    });
    // kProgramBankA + 1 selects bank B, which matches the "Bank B" status text and the
    // programBanks[1] checks below.
    EXPECT_EQ(window.runJob(bulkjob::kProgramBankA + 1), QDialog::Accepted);
    EXPECT_FALSE(r.clockFiltered());
    // Finishing the job clears the bulkTransfer flag as well as the clock filter.
    EXPECT_FALSE(r.data.state.bulkTransfer);
    for (int s = 0; s < kSlotsPerBank; ++s) {
        // Every slot of bank B must equal the simulator's memory, both data and name, so the
        // restarted request missed no Program.
        ASSERT_EQ(r.data.programBanks[1][s].data, r.sim.program(1, s).data);
        ASSERT_EQ(r.data.programBanks[1][s].name, r.sim.program(1, s).name);
    }
}

class OsUpdateWindow : public ::testing::Test {
protected:
    // Beeps are silenced for the test and the handler is reset to empty in TearDown, so later
    // tests do not inherit it.
    void SetUp() override {
        setBeepHandler([] {});
        // ctest runs every test in its own process, side by side.
        const std::string base =
            ::testing::TempDir() + "veltrix_gui_os_update_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_";
        // The process id and test name in the path keep tests that run in parallel processes from
        // overwriting each other's files.
        files = {base + "pic.syx", base + "dsp.syx"};
        // 2500 bytes split into five messages of 500; 2001 splits into 500, 500, 500 and a final
        // 501.
        write(files[0], 2500);
        write(files[1], 2001);
    }
    void TearDown() override {
        setBeepHandler({});
        for (const auto& f : files) {
            std::filesystem::remove(f);
        }
    }
    // Veltrix SysEx of exactly n bytes (n >= 6), in messages of at most 500 bytes.
    static void write(const std::string& path, std::size_t n) {
        constexpr std::size_t kMessage = 500;
        constexpr std::size_t kSmallest = 6;
        std::ofstream out(path, std::ios::binary);
        for (std::size_t left = n; left > 0;) {
            // A remainder smaller than 506 is sent as one message instead of a 500 followed by a
            // tail shorter than the 6-byte minimum. For example, 503 stays one message, while 510
            // becomes 500 and 10.
            const std::size_t size = left >= kMessage + kSmallest ? kMessage : left;
            for (const std::uint8_t b :
                 {kSysExStart, kManufacturer, kInstrumentId, kFormatVersion, std::uint8_t{0x72}}) {
                out.put(static_cast<char>(b));
            }
            // Five header bytes plus this body plus the end byte add up to exactly size; body
            // bytes stay below 128.
            for (std::size_t i = 6; i < size; ++i) {
                out.put(static_cast<char>(i % 128));
            }
            out.put(static_cast<char>(kSysExEnd));
            left -= size;
        }
    }

    // The prompt, then the transmit window in update mode: Start, a refused close, the send.
    void expectPromptAndUpdate(BulkRig& r, const char* prompt, std::function<void()> next) {
        // Handlers nest: the transmit-window handler is registered inside the prompt's handler,
        // before OK is clicked, because the click leads to the window opening.
        whenModalShown("Mesx", [this, &r, prompt, next](QWidget* m) {
            EXPECT_EQ(text(m, "lblText"), prompt);
            whenModalShown("M_TRN", [this, &r, next](QWidget* d) {
                EXPECT_FALSE(child<QSlider>(d, "sldPacing")->isVisible());
                EXPECT_FALSE(child<QLabel>(d, "lblPacing")->isVisible());
                EXPECT_FALSE(child<QProgressBar>(d, "prgProgress")->isVisible());
                EXPECT_TRUE(child<QPushButton>(d, "cmdStart")->isEnabled());
                // Start asks before the update goes.
                whenModalShown("msbo", [](QWidget* q) { clickButton(q, "cmdOK"); });
                clickButton(d, "cmdStart");
                EXPECT_EQ(text(d, "lblStatus"), "Transmiting... DO NOT TURN OFF YOUR VELTRIX!");
                EXPECT_FALSE(child<QPushButton>(d, "cmdStart")->isEnabled());
                d->close();
                // During an update the close request is refused and the window stays visible.
                EXPECT_TRUE(d->isVisible());
                // next registers the handler for the following prompt before the update finishes,
                // because the window's closing leads straight to that prompt.
                if (next) {
                    next();
                }
                // The pieces leave at the cable's pace; the window closes after the last.
                r.scheduler.runUntilIdle();
                // Counts finished update windows, so the test can tell whether both files went
                // through the whole chain.
                ++windowsDone;
            });
            clickButton(m, "cmdOK");
        });
    }

    std::vector<std::string> files;
    int windowsDone = 0;
};

TEST_F(OsUpdateWindow, PromptsForBothFilesAndSendsEachInPieces) {
    BulkRig r;
    BulkTransmitWindow window(r.transmit);
    std::vector<QString> dialogs;
    OsUpdateCommand::Hooks hooks;
    hooks.chooseFile = [&](const QString& title, const QString& filter, const QString& ext) {
        dialogs.push_back(title + " " + filter + " " + ext);
        // dialogs grows before the index is taken, so the first call returns files[0] and the
        // second files[1].
        return QString::fromStdString(files[dialogs.size() - 1]);
    };
    expectPromptAndUpdate(r, "Select PIC Sysex Update file",
                          [&] { expectPromptAndUpdate(r, "Select DSP Sysex Update file", {}); });
    OsUpdateCommand(window, hooks).run();
    EXPECT_EQ(windowsDone, 2);
    // Both file dialogs receive the same title, classic filter and extension.
    EXPECT_EQ(dialogs, (std::vector<QString>(2, "Load Sysex File Sysex(*.syx)|*.syx| syx")));
    std::vector<std::size_t> pieces;
    for (const auto& s : r.wire) {
        pieces.push_back(s.bytes.size());
    }
    // The pieces are at most 1000 bytes and ignore message boundaries: 2500 gives 1000, 1000, 500,
    // and 2001 gives 1000, 1000, 1.
    EXPECT_EQ(pieces, (std::vector<std::size_t>{1000, 1000, 500, 1000, 1000, 1}));
    EXPECT_FALSE(r.transmit.isOpen());
}

TEST_F(OsUpdateWindow, CancellingTheDspDialogEndsQuietly) {
    BulkRig r;
    BulkTransmitWindow window(r.transmit);
    int asked = 0;
    OsUpdateCommand::Hooks hooks;
    hooks.chooseFile = [&](const QString&, const QString&, const QString&) {
        // The first call returns the PIC file and the second returns an empty name, which acts as
        // a cancelled dialog.
        return ++asked == 1 ? QString::fromStdString(files[0]) : QString();
    };
    expectPromptAndUpdate(r, "Select PIC Sysex Update file", [&] {
        whenModalShown("Mesx", [](QWidget* m) {
            EXPECT_EQ(text(m, "lblText"), "Select DSP Sysex Update file");
            clickButton(m, "cmdOK");
        });
    });
    OsUpdateCommand(window, hooks).run();
    EXPECT_EQ(asked, 2);
    // Only the PIC file's 2500 bytes went out, as 1000, 1000 and 500; the cancel sends nothing.
    EXPECT_EQ(r.wire.size(), 3U);
}

TEST(OsUpdateFilter, ClassicFiltersBecomeQtNameFilters) {
    // A description that already carries its pattern is kept as it is; otherwise the pattern is
    // added in parentheses, semicolons become spaces and pairs are joined with ";;".
    EXPECT_EQ(qtNameFilter("Sysex(*.syx)|*.syx|"), "Sysex(*.syx)");
    EXPECT_EQ(qtNameFilter("Programs|*.qls|Bank|*.qbp;*.syx|"),
              "Programs (*.qls);;Bank (*.qbp *.syx)");
}

// Both windows against the instrument behind its cable, as a user sees them along a job: the
// Transmit window while it sends and when the output has gone, the Receive window while it
// fetches and when the instrument turns out to be the other model. The long texts fit.
TEST(BulkWindows, PicturesAlongJobsAtCableTiming) {
    // A label passes if it wraps or its whole text fits inside its current width.
    const auto fits = [](QWidget* d, const char* name) {
        auto* label = child<QLabel>(d, name);
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->wordWrap() ||
                    label->fontMetrics().horizontalAdvance(label->text()) <= label->width())
            << label->text().toStdString();
    };
    {
        // SimTiming{} gives cable timing, so 1500 virtual ms lands in the middle of the job.
        BulkRig r(InstrumentModel::PolyVeltrix, false, SimTiming{});
        r.sim.copyMemoryTo(r.data);
        r.transmitPacing.values.fill(1);
        ScratchFetch fetch{r.ctx, r.scheduler, r.dispatcher};
        // Verify is on, so each sent item is read back through the scratch fetch at the receive
        // pacing.
        r.transmit.setVerifier(&fetch, &r.receivePacing);
        r.transmit.setVerify(true);
        BulkTransmitWindow window(r.transmit);
        whenModalShown("M_TRN", [&](QWidget* d) {
            clickButton(d, "cmdStart");
            r.scheduler.advance(1500);
            QApplication::processEvents();
            EXPECT_EQ(text(d, "lblStatus").left(24), "Transmiting Program: B01");
            testing::saveManualPicture(d->grab().toImage(), QStringLiteral("transmit"));
            // Closing the ports in the middle of the job must produce a status that names the
            // unsent item.
            r.ports.closePorts();
            r.scheduler.advance(200);
            QApplication::processEvents();
            EXPECT_TRUE(text(d, "lblStatus").contains("was not sent: no MIDI output is open"));
            fits(d, "lblStatus");
            testing::saveScreenshot(d, QStringLiteral("transmit-output-closed"));
            d->close();
        });
        window.runJob(bulkjob::kProgramBankA + 1);
    }
    {
        BulkRig r(InstrumentModel::PolyVeltrix, false, SimTiming{});
        BulkReceiveWindow window(r.receive);
        whenModalShown("M_REC", [&](QWidget* d) {
            clickButton(d, "cmdStart");
            r.scheduler.advance(1500);
            QApplication::processEvents();
            // At about 84 ms per Program, 1500 ms holds 17 (17 × 84 = 1428) but not 18 (18 × 84 =
            // 1512).
            EXPECT_EQ(text(d, "lblStatus"), "Receiving Bank A Program: 17"); // 84 ms a Program
            testing::saveManualPicture(d->grab().toImage(), QStringLiteral("receive"));
            d->close();
        });
        window.runJob(bulkjob::kProgramBankA);

        // The simulator now reports the other model while the editor stays set to the
        // Poly-Veltrix, so the receive must stop with wrongModelText.
        r.sim.setModel(InstrumentModel::Veltrix);
        whenModalShown("M_REC", [&](QWidget* d) {
            clickButton(d, "cmdStart");
            r.scheduler.runUntilIdle();
            QApplication::processEvents();
            EXPECT_EQ(text(d, "lblStatus").toStdString(),
                      wrongModelText(InstrumentModel::Veltrix, InstrumentModel::PolyVeltrix));
            fits(d, "lblStatus");
            testing::saveScreenshot(d, QStringLiteral("receive-wrong-model"));
            d->close();
        });
        window.runJob(bulkjob::kProgramBankA);
    }
}

} // namespace
} // namespace veltrix
