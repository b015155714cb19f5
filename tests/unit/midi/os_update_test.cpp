/*
 * Tests the operating-system update path through the bulk transmitter and the runOsUpdate command.
 * prepareOsUpdate puts a raw buffer into the transmit window, which sends it unpaced in 1000-byte
 * pieces, each leaving when the one before has crossed the cable. The window closes itself when
 * done. runOsUpdate asks for a PIC file and then a DSP file through OsUpdateSteps callbacks,
 * checks each, and opens the transmit window for it; a Script plays the dialogs. A second fixture
 * runs the same command against the simulated instrument at cable timing and asks its version
 * afterwards.
 */
#include "midi/os_update.h"

#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <numeric>
#include <unistd.h>

#include "midi/bulk_transmit.h"
#include "tests/unit/midi/bulk_test_rig.h"

namespace veltrix {
namespace {

using testing::BulkRig;

Bytes updateBytes(std::size_t n) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Only the first byte is set to a SysEx start; the rest need not form messages, as the
        // window sends the buffer exactly as given.
        b[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    }
    if (!b.empty()) {
        b.front() = kSysExStart;
    }
    return b;
}

// An update file of exactly n bytes (n >= 6): Veltrix SysEx of a layout the editor does not
// know, which passes the check unexplained, so the piece sizes can be chosen.
Bytes familyFile(std::size_t n) {
    constexpr std::size_t kMessage = 500;
    constexpr std::size_t kSmallest = 6;
    Bytes b;
    std::size_t left = n;
    while (left > 0) {
        // Every message is 500 bytes except the last, which takes the remainder; comparing against
        // 506 keeps that remainder at least 6 bytes. For 2500 this gives five 500-byte messages,
        // and for 2001 three of 500 and one of 501.
        const std::size_t size = left >= kMessage + kSmallest ? kMessage : left;
        b.insert(b.end(), {kSysExStart, kManufacturer, kInstrumentId, kFormatVersion, 0x72});
        // Five header bytes, size - 6 data bytes and the end byte add up to size, and the data
        // stays below 0x80.
        for (std::size_t i = 6; i < size; ++i) {
            b.push_back(static_cast<std::uint8_t>((b.size() * 7) % 128));
        }
        b.push_back(kSysExEnd);
        left -= size;
    }
    return b;
}

std::vector<std::size_t> sizesOf(const std::vector<testing::Sent>& sent) {
    std::vector<std::size_t> out;
    for (const auto& s : sent) {
        out.push_back(s.bytes.size());
    }
    return out;
}

TEST(OsUpdate, TheBufferGoesOutInPiecesOfAThousandBytesAtTheCablesPace) {
    struct Case {
        std::size_t size;
        std::vector<std::size_t> pieces;
    };
    const Case cases[] = {
        {2500, {1000, 1000, 500}}, {2001, {1000, 1000, 1}}, {1000, {1000}}, {999, {999}}, {0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        BulkRig r;
        r.data.state.offlineEditing = true; // does not hold an update back either
        const Bytes buffer = updateBytes(c.size);
        r.transmit.prepareOsUpdate(buffer);
        r.transmit.open();
        // An update has no pacing setting: its pieces follow the cable's own pace.
        EXPECT_FALSE(r.transmit.display().pacingShown);
        EXPECT_TRUE(r.transmit.display().startEnabled);
        r.transmit.start();
        EXPECT_EQ(r.transmit.display().status, kOsUpdateSending);
        EXPECT_FALSE(r.transmit.display().startEnabled);
        // The warning shows first; until the pieces are out the window stays.
        EXPECT_TRUE(r.wire.empty());
        // close() refuses while pieces remain: it returns false and leaves the window open.
        EXPECT_FALSE(r.transmit.close());
        EXPECT_TRUE(r.transmit.isOpen());

        // Each piece leaves when the one before it has crossed the cable, no pause between.
        r.scheduler.runUntilIdle();
        EXPECT_EQ(sizesOf(r.wire), c.pieces);
        Bytes joined;
        std::int64_t leaves = 0;
        for (const auto& s : r.wire) {
            // Each piece's send time is the wire time of all the pieces before it. For 2500 bytes,
            // the second leaves at wireUs(1000) and the third at twice that.
            EXPECT_EQ(s.atUs, leaves);
            leaves += wireUs(s.bytes.size());
            joined.insert(joined.end(), s.bytes.begin(), s.bytes.end());
        }
        EXPECT_EQ(joined, buffer);
        // After the last piece the window closes itself, exactly once.
        EXPECT_FALSE(r.transmit.isOpen());
        EXPECT_EQ(r.window.closes, 1);
    }
}

// An output that goes away halfway through must not leave the window saying nothing: the
// update stops at the piece that did not go, says so, and may be closed.
TEST(OsUpdate, APieceThatCannotBeSentStopsTheUpdateAndSaysWhich) {
    BulkRig r;
    r.transmit.prepareOsUpdate(updateBytes(2500));
    r.transmit.open();
    r.transmit.start();
    // Advancing by zero sends only the first piece; the second is due once the first has crossed
    // the cable.
    r.scheduler.advance(0); // the first piece is out
    ASSERT_EQ(sizesOf(r.wire), std::vector<std::size_t>{1000});
    r.ports.closePorts();
    r.scheduler.runUntilIdle();
    // With the output closed, the update stops at piece 2 and nothing further is sent.
    EXPECT_EQ(sizesOf(r.wire), std::vector<std::size_t>{1000});
    EXPECT_EQ(r.transmit.display().status,
              "The update's piece 2 of 3 was not sent: no MIDI output is open (Midi Setup). "
              "Transfer stopped");
    EXPECT_FALSE(r.transmit.display().startEnabled);
    EXPECT_TRUE(r.transmit.isOpen());
    EXPECT_EQ(r.window.closes, 0);
    // Once stopped, the window may be closed, unlike while it was sending.
    EXPECT_TRUE(r.transmit.close());
}

TEST(OsUpdate, ClosingWithoutStartSendsNothingAndEndsUpdateMode) {
    BulkRig r;
    r.transmit.prepareOsUpdate(updateBytes(1500));
    r.transmit.open();
    // Unstarted, close() succeeds at once and nothing is ever sent.
    EXPECT_TRUE(r.transmit.close());
    r.scheduler.runUntilIdle();
    EXPECT_TRUE(r.wire.empty());

    // The next opening is an ordinary transmit again.
    r.transmit.prepareJob(bulkjob::kUserWaves);
    r.transmit.open();
    // Update mode is gone: an ordinary job shows pacing again and sends its 32 wave dumps.
    EXPECT_TRUE(r.transmit.display().pacingShown);
    r.transmit.start();
    r.scheduler.runUntilIdle();
    EXPECT_EQ(r.sentWith(opcode::kWaveDump).size(), 32U);
}

// The command's dialogs played by a script: which files the user picks (empty = cancel).
struct Script {
    std::vector<std::string> messages;
    std::vector<std::optional<std::filesystem::path>> picks;
    int windows = 0;
};

OsUpdateSteps stepsFor(Script& s, BulkRig& r, bool pressStart = true) {
    OsUpdateSteps steps;
    steps.showMessage = [&s](const std::string& text) { s.messages.push_back(text); };
    // Each call uses up the next pick; a nullopt pick and running out of picks both mean Cancel.
    steps.chooseFile = [&s]() -> std::optional<std::filesystem::path> {
        if (s.picks.empty()) {
            return std::nullopt;
        }
        auto pick = s.picks.front();
        s.picks.erase(s.picks.begin());
        return pick;
    };
    // The window either starts and runs the scheduler until every piece is out, or is closed
    // unstarted. s and r are captured by reference and must outlive the steps.
    steps.runTransmitWindow = [&s, &r, pressStart] {
        ++s.windows;
        r.transmit.open();
        if (pressStart) {
            r.transmit.start();
            r.scheduler.runUntilIdle();
        } else {
            r.transmit.close();
        }
    };
    return steps;
}

class OsUpdateCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // ctest runs every test in its own process, side by side.
        const std::string base =
            ::testing::TempDir() + "veltrix_os_update_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_";
        // Both paths take the base, which holds the process id and test name, so no two tests
        // share a file.
        pic = base + "pic.syx";
        dsp = base + "dsp.syx";
        // The two sizes give the piece patterns 1000, 1000, 500 and 1000, 1000, 1 used below.
        write(pic, familyFile(2500));
        write(dsp, familyFile(2001));
    }
    void TearDown() override {
        std::filesystem::remove(pic);
        std::filesystem::remove(dsp);
    }
    static void write(const std::filesystem::path& p, const Bytes& b) {
        std::ofstream out(p, std::ios::binary);
        // Binary mode writes the bytes as they are, with no newline translation.
        out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    std::filesystem::path pic;
    std::filesystem::path dsp;
};

TEST_F(OsUpdateCommandTest, SendsThePicFileThenTheDspFile) {
    BulkRig r;
    Script s;
    s.picks = {pic, dsp};
    // With the script's steps, the only messages are the two prompts, and the six pieces arrive
    // PIC first.
    runOsUpdate(r.transmit, stepsFor(s, r));
    EXPECT_EQ(s.messages, (std::vector<std::string>{kSelectPicUpdate, kSelectDspUpdate}));
    EXPECT_EQ(s.windows, 2);
    EXPECT_EQ(sizesOf(r.wire), (std::vector<std::size_t>{1000, 1000, 500, 1000, 1000, 1}));
}

TEST_F(OsUpdateCommandTest, CancellingADialogEndsTheCommandSilently) {
    struct Case {
        std::vector<std::optional<std::filesystem::path>> picks;
        std::size_t messages;
        int windows;
        std::size_t bytesSent;
    };
    // Cancelling the PIC prompt ends after one message with no window. Cancelling the DSP prompt
    // leaves the 2500 PIC bytes already sent.
    const Case cases[] = {
        {{std::nullopt}, 1, 0, 0},
        {{pic, std::nullopt}, 2, 1, 2500}, // the DSP part stays unsent, without a word
    };
    for (const auto& c : cases) {
        BulkRig r;
        Script s;
        s.picks = c.picks;
        runOsUpdate(r.transmit, stepsFor(s, r));
        EXPECT_EQ(s.messages.size(), c.messages);
        EXPECT_EQ(s.windows, c.windows);
        const std::size_t sent = std::accumulate(
            r.wire.begin(), r.wire.end(), std::size_t{0},
            [](std::size_t n, const testing::Sent& m) { return n + m.bytes.size(); });
        EXPECT_EQ(sent, c.bytesSent);
    }
}

TEST_F(OsUpdateCommandTest, AFileThatCannotBeReadIsRefusedAndNothingIsSent) {
    BulkRig r;
    Script s;
    s.picks = {pic.string() + ".missing", dsp};
    // The unreadable PIC file is refused and the command stops there: the DSP file is never asked
    // for, so only two messages appear.
    runOsUpdate(r.transmit, stepsFor(s, r));
    EXPECT_EQ(s.windows, 0);
    EXPECT_TRUE(r.wire.empty());
    ASSERT_EQ(s.messages.size(), 2U);
    EXPECT_EQ(s.messages[1], "\"" + pic.filename().string() +
                                 ".missing\" is not a PIC update for the Veltrix. The file cannot "
                                 "be read. Nothing was sent.");
    // readUpdateFile gives an empty buffer when the file cannot be read, and the exact bytes
    // otherwise.
    EXPECT_TRUE(readUpdateFile(pic.string() + ".missing").empty());
    EXPECT_EQ(readUpdateFile(pic), familyFile(2500));
}

TEST_F(OsUpdateCommandTest, ClosingTheWindowUnstartedSkipsThatFileOnly) {
    BulkRig r;
    Script s;
    s.picks = {pic, dsp};
    // Closing each window unstarted skips only that file, so the DSP window still opens.
    runOsUpdate(r.transmit, stepsFor(s, r, false));
    EXPECT_EQ(s.windows, 2);
    EXPECT_TRUE(r.wire.empty());
}

// The whole command against the simulated instrument behind its cable: checked files go out in
// pieces at the cable's pace, the instrument takes them, and the device inquiry afterwards
// reports the version it now runs; a file that is no update is refused and nothing leaves.
class OsUpdateAtCableTiming : public OsUpdateCommandTest {
protected:
    static Bytes payload(std::size_t n) {
        Bytes b(n);
        for (std::size_t i = 0; i < n; ++i) {
            b[i] = static_cast<std::uint8_t>((i * 13) % 128);
        }
        return b;
    }
    // The script's steps, with the plan recorded and a real device inquiry over the cable.
    OsUpdateSteps cableSteps(Script& s, BulkRig& r) {
        OsUpdateSteps steps = stepsFor(s, r);
        // Setting the model makes the command check the files against the rig's instrument.
        steps.model = r.data.state.instrumentModel;
        steps.showPlan = [this](const std::string& summary, const std::string& question) {
            plans.push_back(summary);
            questions.push_back(question);
        };
        steps.askVersion = [&r]() -> std::optional<DeviceInquiryReply> {
            std::optional<DeviceInquiryReply> reply;
            // The handler fills the local reply and is cleared again before returning, so it never
            // outlives reply. With no answer, reply stays empty.
            r.dispatcher.setDeviceInquiryHandler(
                [&reply](const Bytes& m) { reply = parseDeviceInquiryReply(m); });
            r.out.sendSysEx(msg::deviceInquiry());
            r.scheduler.runUntilIdle();
            r.dispatcher.setDeviceInquiryHandler({});
            return reply;
        };
        return steps;
    }
    std::vector<std::string> plans;
    std::vector<std::string> questions;
};

TEST_F(OsUpdateAtCableTiming, SendsCheckedFilesAndReportsTheVersionTheInstrumentThenGives) {
    BulkRig r(InstrumentModel::PolyVeltrix, false, SimTiming{});
    const Bytes picFile =
        buildOsUpdateFile(InstrumentModel::PolyVeltrix, UpdatePart::Pic, 5, 3, payload(2600));
    const Bytes dspFile =
        buildOsUpdateFile(InstrumentModel::PolyVeltrix, UpdatePart::Dsp, 4, 0, payload(1500));
    write(pic, picFile);
    write(dsp, dspFile);
    Script s;
    s.picks = {pic, dsp};
    runOsUpdate(r.transmit, cableSteps(s, r));

    EXPECT_EQ(s.windows, 2);
    ASSERT_EQ(plans.size(), 2U);
    // The 2,600-byte payload becomes 2,729 bytes in 14 messages. At MIDI's 31,250 baud, ten bits a
    // byte, that is about 0.87 seconds, shown as 0.9.
    EXPECT_EQ(plans[0], pic.filename().string() +
                            ": PIC update, version 5.3, for the Poly-Veltrix\n14 messages, "
                            "2,729 bytes: about 0.9 seconds at MIDI cable speed");
    EXPECT_EQ(questions[1], "Send the DSP update 4.0 in \"" + dsp.filename().string() +
                                "\" to the Poly-Veltrix now? It takes about 0.5 seconds; do not "
                                "turn the Veltrix off until it is done.");
    // Four messages: each file's prompt followed by its result, which gives the version the
    // instrument reports after that file.
    ASSERT_EQ(s.messages.size(), 4U);
    EXPECT_EQ(s.messages[1], "The PIC update \"" + pic.filename().string() +
                                 "\" was sent (2,729 bytes). The Poly-Veltrix now reports PIC "
                                 "5.3 / DSP 3.1.");
    EXPECT_EQ(s.messages[3], "The DSP update \"" + dsp.filename().string() +
                                 "\" was sent (1,584 bytes). The Poly-Veltrix now reports PIC "
                                 "5.3 / DSP 4.0.");
    // The instrument lost nothing on its cable: the pieces never outran it.
    EXPECT_EQ(r.link->counters().bytesLost, 0);
}

TEST_F(OsUpdateAtCableTiming, ReportsAnInstrumentThatDoesNotAnswerAfterwards) {
    BulkRig r(InstrumentModel::PolyVeltrix, false, SimTiming{});
    write(pic,
          buildOsUpdateFile(InstrumentModel::PolyVeltrix, UpdatePart::Pic, 5, 3, payload(500)));
    Script s;
    s.picks = {pic, std::nullopt};
    OsUpdateSteps steps = cableSteps(s, r);
    // With the instrument silent, the update is still sent (539 bytes), but askVersion returns
    // nothing.
    r.answering = false; // the instrument restarts after its update and stays silent
    runOsUpdate(r.transmit, steps);
    // Three messages: the PIC prompt, the result telling of the missing answer, and the DSP
    // prompt, which is then cancelled.
    ASSERT_EQ(s.messages.size(), 3U);
    EXPECT_EQ(s.messages[1], "The PIC update \"" + pic.filename().string() +
                                 "\" was sent (539 bytes). The Veltrix did not answer the device "
                                 "inquiry afterwards: check its display, then ask it again in "
                                 "Midi Setup.");
}

TEST_F(OsUpdateAtCableTiming, AFileThatIsNoUpdateIsRefusedAndNothingLeaves) {
    struct Case {
        const char* what;
        Bytes file;
        std::string reason;
    };
    Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    png.resize(300, 0);
    ProgramRecord program;
    const Case cases[] = {
        {"picture", png, "It is not a SysEx file: it is a PNG picture."},
        {"Program", msg::programDump(0, 0, program.data),
         "It holds Veltrix Program dumps, not an operating-system update."},
        {"other model",
         buildOsUpdateFile(InstrumentModel::Veltrix, UpdatePart::Pic, 2, 0, payload(400)),
         "It is the update for the Veltrix; the editor is set to the Poly-Veltrix."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BulkRig r(InstrumentModel::PolyVeltrix, false, SimTiming{});
        write(pic, c.file);
        Script s;
        s.picks = {pic, dsp};
        runOsUpdate(r.transmit, cableSteps(s, r));
        // Running the scheduler once more shows that nothing was queued to leave later.
        r.scheduler.runUntilIdle();
        EXPECT_EQ(s.windows, 0);
        EXPECT_TRUE(r.wire.empty());
        // Only the PIC prompt and the refusal appear: a refused file ends the command before the
        // DSP prompt.
        EXPECT_EQ(s.messages, (std::vector<std::string>{
                                  kSelectPicUpdate, "\"" + pic.filename().string() +
                                                        "\" is not a PIC update for the Veltrix. " +
                                                        c.reason + " Nothing was sent."}));
        // The simulated instrument still runs its default version.
        EXPECT_EQ(r.sim.version(), SimulatedInstrument::kDefaultVersion);
    }
}

} // namespace
} // namespace veltrix
