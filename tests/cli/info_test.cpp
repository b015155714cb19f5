/*
 * Checks the info command on every file kind the fixture writes. The first line names kind, form
 * and size, and a further line shows an entry or a count. Copies under a meaningless name show
 * that the content alone decides the kind. Where a size fits two kinds, info names both and other
 * commands refuse the file. With --json the output is one array with an entry per file.
 */
#include <nlohmann/json.hpp>

#include "syx_support.h"

namespace veltrix::test {
namespace {

// Compares whole lines, so a line that merely contains the text does not count.
bool hasLine(const std::string& text, const std::string& line) {
    const auto all = lines(text);
    return std::find(all.begin(), all.end(), line) != all.end();
}

class InfoTest : public SyxTest {};

TEST_F(InfoTest, DescribesEveryFormatTheEditorReads) {
    struct Case {
        std::string file;
        std::string head;  // the first line
        std::string shows; // one more line it must print
    };
    // The numbers follow from the fixture. veltr.dat has three Combo banks of 128, hence 384.
    // raw.qbp is 128 raw Programs of 192 bytes, hence 24576. The Main Settings dump in mix.syx is
    // five header bytes, 16 value pairs and F7, hence 38 bytes.
    const std::vector<Case> cases{
        {"all.qvl", "all.qvl: all-data file, with Combos, 145408 bytes",
         "    D128  Sim Program D128"},
        {"veltr.dat", "veltr.dat: all-data file, with Combos, 145408 bytes", "  Combos: 384"},
        {"veltrc.dat", "veltrc.dat: automatic Combo file, 30720 bytes", "    C128  Sim Combo C128"},
        {"bank.qbp", "bank.qbp: Program bank file, SysEx form, 32256 bytes",
         "  messages: 128 x Program dump, 128 x Program name"},
        {"raw.qbp", "raw.qbp: Program bank file, raw form, 24576 bytes", "  Programs: 128"},
        {"combos.qbc", "combos.qbc: Combo bank file, SysEx form, 12800 bytes",
         "    C017  Sim Combo C017"},
        {"waves.qwb", "waves.qwb: Wave Shape bank file, SysEx form, 9600 bytes",
         "  Wave Shapes: 32 (U-01..U-32)"},
        {"waverom.dat", "waverom.dat: factory Wave Shape file, 24576 bytes",
         "  Wave Shapes: 96 (R-01..R-96)"},
        {"mix.syx", "mix.syx: SysEx file, 599 bytes",
         "  model: Veltrix (Main Settings dump of 38 bytes)"},
        {"lead.qvp", "lead.qvp: single Program file, raw form, 192 bytes", "    Program  lead"},
        {"lead226.qvp", "lead226.qvp: single Program file, SysEx form, 226 bytes",
         "  messages: 1 x edit-buffer dump"},
        {"combo.qvc", "combo.qvc: single Combo file, raw form, 80 bytes",
         "    Combo  Sim Combo A001"},
        {"lib.qlr", "lib.qlr: library file, 1714 bytes", "    entry 2  Sim Program A002  (Basses)"},
        {"progs.qls", "progs.qls: Programs file, 624 bytes", "    entry 3  Sim Program C010"},
        {"shapes.qwt", "shapes.qwt: Wave Shape template file, 544 bytes",
         "    template 1  Soft Saw"},
        {"seqs.qsq", "seqs.qsq: sequence template file, 172 bytes", "    template 2  Gate"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const SyxRun run = syx({"info", c.file});
        EXPECT_EQ(run.status, 0) << run.err;
        ASSERT_FALSE(run.out.empty());
        EXPECT_EQ(lines(run.out).front(), c.head);
        EXPECT_TRUE(hasLine(run.out, c.shows)) << run.out.substr(0, 2000);
    }
}

TEST_F(InfoTest, WithoutATellingNameTheContentDecidesAndSharedSizesNameBoth) {
    struct Case {
        std::string from;
        std::string head;
    };
    // Without its ending, bank.qbp is just a run of SysEx messages and reads as a plain SysEx
    // file. raw.qbp's 24576 bytes fit both a raw Program bank and the factory Wave Shape file, so
    // info names both and chooses neither.
    const std::vector<Case> cases{
        {"all.qvl", "all-data file, with Combos, 145408 bytes"},
        {"bank.qbp", "SysEx file, 32256 bytes"},
        {"lib.qlr", "library file, 1714 bytes"},
        {"progs.qls", "Programs file, 624 bytes"},
        {"shapes.qwt", "Wave Shape template file, 544 bytes"},
        {"seqs.qsq", "sequence template file, 172 bytes"},
        {"raw.qbp", "ambiguous: 24576 bytes fit a Program bank file and a factory Wave Shape "
                    "file; the ending .qbp and the name waverom.dat would tell them apart"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        copy(c.from, "unnamed.bin");
        const SyxRun run = syx({"info", "unnamed.bin"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(lines(run.out).front(), "unnamed.bin: " + c.head);
    }

    Bytes rawWaves;
    // Only the user shapes, from kFirstUserWave up to kWaveCount, with no SysEx framing. info must
    // name both the Wave Shape bank and the template kind for this run of bytes.
    for (int k = kFirstUserWave; k < kWaveCount; ++k) {
        rawWaves.insert(rawWaves.end(), data->waveShapes[k].begin(), data->waveShapes[k].end());
    }
    write("waves.bin", rawWaves);
    const SyxRun run = syx({"info", "waves.bin"});
    EXPECT_NE(run.out.find("a Wave Shape bank file and a Wave Shape template file"),
              std::string::npos)
        << run.out;
    // An ambiguous file cannot be checked or converted until a name decides.
    EXPECT_EQ(syx({"validate", "waves.bin"}).status, 2);
}

TEST_F(InfoTest, JsonIsOneDocumentForAllFiles) {
    const SyxRun run = syx({"info", "--json", "all.qvl", "bank.qbp", "lib.qlr"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto doc = nlohmann::json::parse(run.out);
    // Three files give an array of three entries, in command-line order.
    ASSERT_EQ(doc.size(), 3U);
    EXPECT_EQ(doc[0]["kind"], "all-data");
    // 512 is four banks of 128 Programs; 384 is three banks of 128 Combos.
    EXPECT_EQ(doc[0]["programs"].size(), 512U);
    EXPECT_EQ(doc[0]["combos"].size(), 384U);
    EXPECT_EQ(doc[0]["model"], "Poly-Veltrix");
    EXPECT_EQ(doc[1]["programs"][4]["label"], "B005");
    EXPECT_EQ(doc[1]["programs"][4]["name"], "Sim Program B005");
    EXPECT_EQ(doc[1]["messages"]["Program name"], 128);
    // The fixture gives lib.qlr's second record the category "7", and category 7 is named Basses,
    // so JSON shows the name instead of the index.
    EXPECT_EQ(doc[2]["programs"][1]["category"], "Basses");
    EXPECT_EQ(doc[2]["categories"][7], "Basses");
}

} // namespace
} // namespace veltrix::test
