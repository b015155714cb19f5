/*
 * Tests the file commands wired to the real stores. The Wired fixture builds FileCommands over a
 * test Editor, connects the store hooks and then answers the file dialog with a one-shot path.
 * Each test loads a file and checks three things: what the recording views logged, what the output
 * port sent, and what landed in the editor's data.
 */
#include "files/store_hooks.h"

#include <gtest/gtest.h>

#include "files/all_data_file.h"
#include "files/file_io.h"
#include "instrument/messages.h"
#include "test_support.h"
#include "tests/unit/instrument/recording_views.h"

namespace veltrix {
namespace {

// The file commands on top of the real stores, with recording windows and output port.
struct Wired {
    // The commands start with empty hooks; connectStores then fills them from the editor's stores
    // and context, and only after that is the dialog hook replaced.
    Wired() : commands(e.data, categories, FileCommandHooks{}) {
        connectStores(commands.hooks(), e.stores, e.ctx);
        commands.hooks().chooseFile =
            [this](const FileDialogRequest&) -> std::optional<std::filesystem::path> {
            // Hands back the prepared answer and clears it, so a second dialog in the same test
            // gets no file.
            auto next = answer;
            answer.reset();
            return next;
        };
    }
    veltrix::testing::Editor e;
    CategoryNames categories;
    FileCommands commands;
    // Path the next file dialog returns; empty means the dialog was cancelled.
    std::optional<std::filesystem::path> answer;
};

TEST(StoreHooks, LoadedSingleProgramGoesToTheInstrumentsEditBuffer) {
    test::TempFolder dir;
    Wired w;
    test::RandomBytes rnd(1);
    std::string program = rnd.text(192);
    // Bytes 128 to 191 are the sequencer steps; taking each modulo 100 keeps it at or below the
    // step maximum of 101 or 102.
    for (int s = 128; s < 192; ++s) {
        program[s] = static_cast<char>(rnd.next() % 100); // steps within their range
    }
    test::writeBytes(dir / "bright.qvp", toBytes(program));
    w.answer = dir / "bright.qvp";
    ASSERT_TRUE(w.commands.loadSingleProgram());
    ASSERT_EQ(w.e.port.sent.size(), 1U);
    // Exactly one message leaves the port: the loaded Program as an edit buffer dump.
    EXPECT_EQ(w.e.port.sent[0], msg::editBufferDump(program));
    EXPECT_EQ(dataFromEditBuffer(w.e.data.editBuffers[0]), program);
    // The shown name is the file stem "bright" padded with spaces to 16 characters.
    EXPECT_TRUE(w.e.log.has("editor.name [bright          ]"));
}

TEST(StoreHooks, LoadedAllDataShowsNamesRedrawsUserWavesAndReportsInFieldA) {
    test::TempFolder dir;
    Wired w;
    InstrumentData source;
    test::fillRandom(source, 2);
    test::writeBytes(dir / "all.qvl", buildAllDataFile(source));
    w.e.data.wavePoints[5] = 1234.0; // the wave being edited

    ASSERT_TRUE(w.commands.loadAllDataFromPath(dir / "all.qvl"));
    // Every row of the 4 Program banks is redrawn, 4 × 128 = 512 rows.
    EXPECT_EQ(w.e.log.with("sndb.row").size(), 4U * 128U);
    EXPECT_TRUE(w.e.log.has("sndb.row 3 127 [" + source.programBanks[3][127].name + "]"));
    // Every row of the 3 Combo banks is redrawn, 3 × 128 = 384 rows.
    EXPECT_EQ(w.e.log.with("cmbb.row").size(), 3U * 128U);
    // One small redraw for each of the 32 user Wave Shapes.
    EXPECT_EQ(w.e.log.with("wave.small").size(), 32U);
    EXPECT_EQ(w.e.status.fieldA, " Loaded: " + pathToUtf8(dir / "all.qvl"));
    // The points of the wave being edited are left as they were.
    EXPECT_DOUBLE_EQ(w.e.data.wavePoints[5], 1234.0);

    const auto samples = waveSamples(source.waveShapes[100]);
    for (int i = 0; i < kWavePointCount; ++i) {
        // Thumbnails hold samples shifted by 32768 into an unsigned range, so -32768 is stored as
        // 0 and 32767 as 65535.
        ASSERT_EQ(w.e.data.waveThumbnails[100][i], samples[i] + 32768) << i;
    }
    EXPECT_TRUE(w.e.port.sent.empty()); // a load sends nothing
}

} // namespace
} // namespace veltrix
