/*
 * Tests single-Program and single-Combo files in raw and SysEx forms, with the written form chosen
 * by the file-name ending and the read form by the file size, plus Latin-1 names from UTF-8 file
 * names. Builders are checked by reading back, and readers return refusals that name a reason and
 * an offset. concat joins two messages, so a dump and a name can be tested in either order.
 */
#include "files/single_files.h"

#include <gtest/gtest.h>

#include "files/file_io.h"

#include "instrument/codec.h"
#include "instrument/messages.h"
#include "test_support.h"

namespace veltrix {
namespace {

Bytes concat(const Bytes& a, const Bytes& b) {
    Bytes out = a;
    out.insert(out.end(), b.begin(), b.end());
    return out;
}

TEST(SingleProgramFile, FormDependsOnTheNameEnding) {
    test::RandomBytes rnd(1);
    const std::string data = rnd.text(192);
    struct Case {
        const char* path;
        std::size_t size;
        std::string name;
    };
    // A ".syx" ending in any case gives the 226-byte SysEx form, and any other gives 192 raw
    // bytes. The name is the file stem cut or space-padded to 16, and a path without an extension
    // gives a blank name.
    for (const Case& c : {Case{"/banks/lead.syx", 226, "lead            "},
                          Case{"C:\\banks\\lead.SYX", 226, "lead            "},
                          Case{"/banks/lead.qvp", 192, "lead            "},
                          Case{"/banks/a-long-sound-name.qvp", 192, "a-long-sound-nam"},
                          Case{"/banks/sync", 192, "                "}}) {
        const auto file = buildSingleProgramFile(data, c.path);
        ASSERT_TRUE(file) << c.path;
        ASSERT_EQ(file->size(), c.size) << c.path;
        if (c.size == 226) {
            // The first five bytes are a fixed header, and the last byte is F7, which ends a SysEx
            // message.
            EXPECT_EQ(Bytes(file->begin(), file->begin() + 5), (Bytes{0xF0, 1, 0x20, 1, 3}));
            EXPECT_EQ(file->back(), 0xF7);
        }
        const auto loaded = readSingleProgramFile(*file, c.path);
        ASSERT_TRUE(loaded) << c.path;
        EXPECT_EQ(loaded->data, data) << c.path;
        EXPECT_EQ(loaded->name, c.name) << c.path;
    }
    // The data must be exactly 192 bytes; 191 bytes and an empty string are both refused.
    EXPECT_FALSE(buildSingleProgramFile(rnd.text(191), "x.qvp"));
    EXPECT_FALSE(buildSingleProgramFile("", "x.syx"));
}

TEST(SingleProgramFile, DumpFormsWithAndWithoutName) {
    test::RandomBytes rnd(2);
    const std::string data = rnd.text(192);
    const Bytes dump = msg::programDump(1, 17, data);
    const Bytes name = msg::programName(1, 17, "Warm Pad Stereo ");

    const auto bare = readSingleProgramFile(dump, "/x/bass.syx");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->data, data);
    // A dump without a name message is named after the file stem.
    EXPECT_EQ(bare->name, "bass            ");

    for (const Bytes& file : {concat(dump, name), concat(name, dump)}) {
        // A 228-byte dump and a 24-byte name message make 252 bytes, in either order.
        ASSERT_EQ(file.size(), 252U);
        const auto loaded = readSingleProgramFile(file, "/x/other.syx");
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->data, data);
        EXPECT_EQ(loaded->name, "Warm Pad Stereo ");
    }
}

TEST(SingleProgramFile, OtherSizesAndBrokenLayoutsGiveNothing) {
    test::RandomBytes rnd(3);
    // Only 192, 226, 228 and 252 bytes are accepted; these sizes are their neighbours and others.
    for (std::size_t size : {0UL, 1UL, 191UL, 193UL, 225UL, 227UL, 229UL, 251UL, 253UL, 5000UL}) {
        EXPECT_FALSE(isSingleProgramFileSize(size));
        EXPECT_FALSE(readSingleProgramFile(rnd.bytes(size), "x.qvp")) << size;
    }
    // 252 bytes without any F7, or with the first F7 so late that no name follows it.
    EXPECT_FALSE(readSingleProgramFile(Bytes(252, 0x10), "x.syx"));
    Bytes late(252, 0x10);
    // An F7 at 245 leaves 6 bytes after it, fewer than the 24 bytes of a name message.
    late[245] = 0xF7;
    EXPECT_FALSE(readSingleProgramFile(late, "x.syx"));
    // Random bytes are mostly refused; when accepted, the result must still have full-length data
    // and name.
    for (int round = 0; round < 200; ++round) {
        const auto r = readSingleProgramFile(rnd.bytes(252), "x.syx");
        if (r) {
            ASSERT_EQ(r->data.size(), 192U);
            ASSERT_EQ(r->name.size(), 16U);
        }
    }
}

// A size that promises a SysEx form needs its messages where the size puts them.
TEST(SingleFiles, RefusalsNameTheReasonAndThePlace) {
    const std::string program(192, 'p');
    const std::string combo(80, 'c');
    const Bytes dump = msg::programDump(0, 1, program);
    const Bytes name = msg::programName(0, 1, "Some Name       ");
    Bytes eightBits = msg::editBufferDump(program);
    // 0x90 has its high bit set, which SysEx data bytes may not have; the refusal points at the
    // message start, with the inner offset in its text.
    eightBits[10] = 0x90;
    Bytes notAName = name;
    notAName[4] = opcode::kParameterChange;
    Bytes notADump = dump;
    notADump.back() = 0x00;
    Bytes comboAsProgram = msg::comboDump(0, 1, combo);
    // A Combo dump relabelled with the Program opcode, so a reader that expects a Combo dump
    // refuses it at offset 0.
    comboAsProgram[4] = opcode::kProgramDump;
    struct Case {
        const char* what;
        FileRefusal why;
        FileRefusal expected;
    };
    // The size alone decides the expected form: 228 zeros must hold a Program dump, 226 bytes an
    // edit-buffer dump, and a 252-byte file that starts with a name expects the dump at offset 24.
    const std::vector<Case> cases = {
        {"228 zeros", readSingleProgramFile(Bytes(228, 0), "x.qvp").refusal(),
         refusal::noDumpHeader(0, "a Program dump")},
        {"226 letters", readSingleProgramFile(Bytes(226, 'A'), "x.qvp").refusal(),
         refusal::noDumpHeader(0, "an edit-buffer dump")},
        {"a byte of eight bits", readSingleProgramFile(eightBits, "x.syx").refusal(),
         refusal::badMessage(0, "byte 90 at offset 10 inside it")},
        {"name first, then no dump", readSingleProgramFile(concat(name, notADump), "x").refusal(),
         refusal::noDumpHeader(24, "a Program dump")},
        {"dump first, then no name", readSingleProgramFile(concat(dump, notAName), "x").refusal(),
         refusal::noDumpHeader(228, "a Program name message")},
        {"wrong size", readSingleProgramFile(Bytes(500, 0), "x").refusal(),
         refusal::wrongSize(500, "192, 226, 228 or 252")},
        {"a Combo dump that is not one", readSingleComboFile(comboAsProgram, "x").refusal(),
         refusal::noDumpHeader(0, "a Combo dump")},
        {"Combo of a wrong size", readSingleComboFile(Bytes(99, 0), "x").refusal(),
         refusal::wrongSize(99, "80, 98 or 100")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.why, c.expected) << c.what;
    }
    EXPECT_EQ(refusal::noDumpHeader(24, "a Program dump").text,
              "no dump header at offset 24 where the size promises a Program dump");
}

TEST(SingleComboFile, FormsAndNames) {
    test::RandomBytes rnd(4);
    const std::string data = rnd.text(80);
    // The raw form is the 80 data bytes as they are, and ".Syx" gives 98 bytes with the same SysEx
    // header.
    const auto raw = buildSingleComboFile(data, "/c/Split Keys.qvc");
    ASSERT_TRUE(raw);
    EXPECT_EQ(toString(*raw), data);
    const auto syx = buildSingleComboFile(data, "/c/split.Syx");
    ASSERT_TRUE(syx);
    ASSERT_EQ(syx->size(), 98U);
    EXPECT_EQ(Bytes(syx->begin(), syx->begin() + 5), (Bytes{0xF0, 1, 0x20, 1, 3}));

    // The name is the file name with its extension.
    const auto fromRaw = readSingleComboFile(*raw, "/c/Split Keys.qvc");
    ASSERT_TRUE(fromRaw);
    EXPECT_EQ(fromRaw->data, data);
    // The name is cut or space-padded to 16 bytes.
    EXPECT_EQ(fromRaw->name, "Split Keys.qvc  ");
    // The SysEx form written by the save is read back too.
    const auto fromSyx = readSingleComboFile(*syx, "/c/split.Syx");
    ASSERT_TRUE(fromSyx);
    EXPECT_EQ(fromSyx->data, data);
    // A Combo dump message, of one of the accepted sizes 80, 98 and 100, is read as well.
    const auto fromDump = readSingleComboFile(msg::comboDump(0, 3, data), "/c/dump.syx");
    ASSERT_TRUE(fromDump);
    EXPECT_EQ(fromDump->data, data);

    EXPECT_FALSE(buildSingleComboFile(rnd.text(79), "x.qvc"));
    for (std::size_t size : {0UL, 79UL, 81UL, 97UL, 99UL, 101UL}) {
        EXPECT_FALSE(readSingleComboFile(rnd.bytes(size), "x.qvc")) << size;
    }
}

TEST(SingleFiles, NamesFromUtf8FileNamesBecomeOneBytePerCharacter) {
    const auto loaded = readSingleProgramFile(Bytes(192, 0), "/x/Caf\xC3\xA9 \xE2\x82\xAC.qvp");
    ASSERT_TRUE(loaded);
    // é becomes the byte E9, while €, above Latin-1, becomes '?', and the name is padded to 16.
    EXPECT_EQ(loaded->name, "Caf\xE9 ?          ");
}

// Each broken or overlong sequence becomes one '?'; an overlong form must not turn into the
// character it spells (C0 80 would put a NUL into a name).
TEST(SingleFiles, BrokenAndOverlongUtf8BecomesOneQuestionMark) {
    struct Case {
        std::string utf8;
        std::string latin1;
    };
    // C2 A0 is valid and maps to A0; C0 80, C1 81, E0 81 81 and F0 80 80 81 are overlong; E2 82 AC
    // lies above FF; a lead byte cut off at the end and a lone continuation byte are broken; and
    // one bad sequence between two good ones costs only one '?'.
    const std::vector<Case> cases = {
        {"a\xC2\xA0z", "a\xA0z"},
        {"\xC0\x80", "?"},
        {"\xC1\x81", "?"},
        {"\xE0\x81\x81", "?"},
        {"\xF0\x80\x80\x81", "?"},
        {"\xE2\x82\xAC", "?"},
        {"x\xC3", "x?"},
        {"\x80y", "?y"},
        {"\xC3\xA9\xC0\x80\xC3\xA9", "\xE9?\xE9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(latin1FromUtf8(c.utf8), c.latin1);
    }
}

} // namespace
} // namespace veltrix
