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
        b[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    }
    if (!b.empty()) {
        b.front() = kSysExStart;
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
        EXPECT_FALSE(r.transmit.display().pacingShown);
        EXPECT_TRUE(r.transmit.display().startEnabled);
        r.transmit.start();
        EXPECT_EQ(r.transmit.display().status, kOsUpdateSending);
        EXPECT_FALSE(r.transmit.display().startEnabled);
        // The warning shows first; until the pieces are out the window stays.
        EXPECT_TRUE(r.wire.empty());
        EXPECT_FALSE(r.transmit.close());
        EXPECT_TRUE(r.transmit.isOpen());

        // Each piece leaves when the one before it has crossed the cable, no pause between.
        r.scheduler.runUntilIdle();
        EXPECT_EQ(sizesOf(r.wire), c.pieces);
        Bytes joined;
        std::int64_t leaves = 0;
        for (const auto& s : r.wire) {
            EXPECT_EQ(s.atUs, leaves);
            leaves += wireUs(s.bytes.size());
            joined.insert(joined.end(), s.bytes.begin(), s.bytes.end());
        }
        EXPECT_EQ(joined, buffer);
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
    r.scheduler.advance(0); // the first piece is out
    ASSERT_EQ(sizesOf(r.wire), std::vector<std::size_t>{1000});
    r.ports.closePorts();
    r.scheduler.runUntilIdle();
    EXPECT_EQ(sizesOf(r.wire), std::vector<std::size_t>{1000});
    EXPECT_EQ(r.transmit.display().status,
              "The update's piece 2 of 3 was not sent: no MIDI output is open (Midi Setup). "
              "Transfer stopped");
    EXPECT_FALSE(r.transmit.display().startEnabled);
    EXPECT_TRUE(r.transmit.isOpen());
    EXPECT_EQ(r.window.closes, 0);
    EXPECT_TRUE(r.transmit.close());
}

TEST(OsUpdate, ClosingWithoutStartSendsNothingAndEndsUpdateMode) {
    BulkRig r;
    r.transmit.prepareOsUpdate(updateBytes(1500));
    r.transmit.open();
    EXPECT_TRUE(r.transmit.close());
    r.scheduler.runUntilIdle();
    EXPECT_TRUE(r.wire.empty());

    // The next opening is an ordinary transmit again.
    r.transmit.prepareJob(bulkjob::kUserWaves);
    r.transmit.open();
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
    steps.chooseFile = [&s]() -> std::optional<std::filesystem::path> {
        if (s.picks.empty()) {
            return std::nullopt;
        }
        auto pick = s.picks.front();
        s.picks.erase(s.picks.begin());
        return pick;
    };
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
        pic = base + "pic.syx";
        dsp = base + "dsp.syx";
        write(pic, updateBytes(2500));
        write(dsp, updateBytes(2001));
    }
    void TearDown() override {
        std::filesystem::remove(pic);
        std::filesystem::remove(dsp);
    }
    static void write(const std::filesystem::path& p, const Bytes& b) {
        std::ofstream out(p, std::ios::binary);
        out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    std::filesystem::path pic;
    std::filesystem::path dsp;
};

TEST_F(OsUpdateCommandTest, SendsThePicFileThenTheDspFile) {
    BulkRig r;
    Script s;
    s.picks = {pic, dsp};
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

TEST_F(OsUpdateCommandTest, AFileThatCannotBeReadSendsWhatWasRead) {
    BulkRig r;
    Script s;
    s.picks = {pic.string() + ".missing", dsp};
    runOsUpdate(r.transmit, stepsFor(s, r));
    EXPECT_EQ(s.windows, 2);
    EXPECT_EQ(sizesOf(r.wire), (std::vector<std::size_t>{1000, 1000, 1}));
    EXPECT_TRUE(readUpdateFile(pic.string() + ".missing").empty());
    EXPECT_EQ(readUpdateFile(pic), updateBytes(2500));
}

TEST_F(OsUpdateCommandTest, ClosingTheWindowUnstartedSkipsThatFileOnly) {
    BulkRig r;
    Script s;
    s.picks = {pic, dsp};
    runOsUpdate(r.transmit, stepsFor(s, r, false));
    EXPECT_EQ(s.windows, 2);
    EXPECT_TRUE(r.wire.empty());
}

} // namespace
} // namespace veltrix
