/*
 * Checks the message layer: splitting values into nibble pairs, building each outgoing message
 * byte by byte, and parsing received bytes into a ParsedMessage whose kind depends on the opcode
 * and the exact length. Values travel as a low nibble then a high nibble after the header and
 * opcode, names as 7-bit characters, and long data through packString. The parser can complete a
 * dump that lacks only its final F7, while any other wrong length gives WrongLength.
 */
#include "instrument/messages.h"

#include <algorithm>
#include <gtest/gtest.h>

#include "instrument/codec.h"
#include "instrument/instrument_data.h"

namespace veltrix {
namespace {

TEST(Messages, SplitValues) {
    struct Case {
        int value, low, high;
    } cases[] = {{200, 8, 12}, {15, 15, 0}, {0, 0, 0}, {255, 15, 15}, {16, 0, 1}};
    for (const auto& c : cases) {
        // Each value splits into value % 16 and value / 16, so 200 = 8 + 12 * 16.
        const SplitValue s = splitValue(c.value);
        EXPECT_EQ(s.low, c.low) << c.value;
        EXPECT_EQ(s.high, c.high) << c.value;
        EXPECT_EQ(joinValue(s.low, s.high), c.value);
    }
}

// A change puts the index before the split value: parameter 66 = 250 gives 66, 10, 15 because 250
// = 10 + 15 * 16, and a combo change folds part and setting into one index, 2 * 16 + 9 = 41, then
// sends 36 as 4, 2.
TEST(Messages, BuiltBytes) {
    struct Case {
        const char* what;
        Bytes built;
        Bytes expected;
    } cases[] = {
        {"parameter 66 = 250", msg::parameterChange(66, 250), {240, 1, 32, 1, 1, 66, 10, 15, 247}},
        {"step 17 = 101", msg::stepChange(17, 101), {240, 1, 32, 1, 8, 17, 5, 6, 247}},
        {"main 14 = 3", msg::mainSettingsChange(14, 3), {240, 1, 32, 1, 9, 14, 3, 0, 247}},
        {"combo part 3 setting 9", msg::comboChange(2, 9, 36), {240, 1, 32, 1, 42, 41, 4, 2, 247}},
        {"select part", msg::selectComboPart(2), {240, 1, 32, 1, 81, 2, 247}},
        {"program mode", msg::switchMode(0), {240, 1, 32, 1, 48, 247}},
        {"combo mode", msg::switchMode(1), {240, 1, 32, 1, 49, 247}},
        {"seq reset", msg::sequencerReset(), {240, 1, 32, 1, 4, 247}},
        {"req program", msg::requestProgram(3, 127), {240, 1, 32, 1, 5, 3, 127, 247}},
        {"req edit", msg::requestEditBuffer(), {240, 1, 32, 1, 6, 247}},
        {"req main", msg::requestMainSettings(), {240, 1, 32, 1, 14, 247}},
        {"req name", msg::requestName(1, 5), {240, 1, 32, 1, 16, 1, 5, 247}},
        {"req combo", msg::requestCombo(2, 9), {240, 1, 32, 1, 33, 2, 9, 247}},
        {"req wave", msg::requestWave(100), {240, 1, 32, 1, 11, 100, 247}},
        {"inquiry", msg::deviceInquiry(), {240, 126, 127, 6, 1, 247}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.built, c.expected) << c.what;
    }
}

TEST(Messages, ReceivedChangeValuesAlwaysFitAByte) {
    const ParsedMessage p = parseMessage({0xF0, 1, 0x20, 1, 1, 0x16, 0x7F, 0x7F, 0xF7});
    EXPECT_EQ(p.kind, MessageKind::ParameterChange);
    EXPECT_EQ(p.index, 22);
    EXPECT_EQ(p.value, 255);
    // Only the low four bits of each nibble byte count: 0x31 gives 1 and 0x42 gives 2, so the
    // value is 1 + 2 * 16 = 0x21, and 0x7F, 0x7F above gives 15 + 15 * 16 = 255.
    EXPECT_EQ(joinValue(0x31, 0x42), 0x21);
}

// Any name byte above 0x7F goes out as '?', while 0x7F itself passes unchanged.
TEST(Messages, NameBytesThatCannotTravelGoOutAsQuestionMarks) {
    struct Case {
        std::string name;
        std::string sent;
    } cases[] = {
        {"Plain Name 0-9~ ", "Plain Name 0-9~ "},
        {"Caf\xE9 au lait   ", "Caf? au lait   "},
        {"Split\xF7Here      ", "Split?Here      "},
        {"\xF0\x80\xFF\x7F            ", "???\x7F            "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sent);
        // padName brings each name to the 16 characters the message carries, starting at byte 7.
        const Bytes m = msg::programName(3, 127, padName(c.name));
        ASSERT_EQ(m.size(), msglen::kProgramName);
        EXPECT_EQ(std::string(m.begin() + 7, m.end() - 1), padName(c.sent));
        // One message: nothing but the last byte has its top bit set.
        EXPECT_EQ(std::count_if(m.begin() + 1, m.end(), [](std::uint8_t b) { return b > 0x7F; }),
                  1);
        // sysExName applies the same substitution on its own, without building a message.
        EXPECT_EQ(sysExName(c.name), c.sent);
    }
}

TEST(Messages, DumpLengthsAndLayout) {
    const std::string program(192, '\x81');
    // Byte 4 is the opcode, 2 for a slot dump, and bank and slot follow it.
    const Bytes d = msg::programDump(2, 7, program);
    ASSERT_EQ(d.size(), msglen::kProgramDump);
    EXPECT_EQ(d[4], 2);
    EXPECT_EQ(d[5], 2);
    EXPECT_EQ(d[6], 7);
    EXPECT_EQ(d.back(), 0xF7);
    EXPECT_EQ(msg::editBufferDump(program).size(), msglen::kEditBufferDump);
    EXPECT_EQ(msg::comboDump(0, 0, std::string(80, 'a')).size(), msglen::kComboDump);
    EXPECT_EQ(msg::waveDump(96, std::string(256, '\xFF')).size(), msglen::kWaveDump);
    const Bytes name = msg::programName(0, 1, "MY SOUND        ");
    ASSERT_EQ(name.size(), msglen::kProgramName);
    EXPECT_EQ(std::string(name.begin() + 7, name.begin() + 23), "MY SOUND        ");
    // An empty slot still gives a dump, without data bytes.
    EXPECT_EQ(msg::programDump(0, 0, "").size(), 8U);
}

TEST(Messages, AcceptedAndRefusedLengths) {
    const std::string program(192, 'x');
    Bytes dump = msg::programDump(1, 2, program);
    EXPECT_EQ(parseMessage(dump).kind, MessageKind::ProgramDump);

    Bytes missingEnd(dump.begin(), dump.end() - 1); // 227 bytes, no F7
    const ParsedMessage completed = parseMessage(missingEnd);
    EXPECT_EQ(completed.kind, MessageKind::ProgramDump);
    // The missing F7 is appended, so the parsed bytes reach the full 228 and bank, slot and
    // unpacked data read as usual.
    EXPECT_EQ(completed.bytes.size(), 228U);
    EXPECT_EQ(completed.data, program);
    EXPECT_EQ(completed.bank, 1);
    EXPECT_EQ(completed.slot, 2);

    Bytes tooLong = dump;
    tooLong.insert(tooLong.end() - 1, 0); // 229 bytes
    // One extra byte is not repaired; only a dump short by its final F7 is completed.
    EXPECT_EQ(parseMessage(tooLong).kind, MessageKind::WrongLength);

    struct Case {
        std::size_t length;
        MessageKind kind;
    } mainDumps[] = {{38, MessageKind::MainSettingsDump},
                     {42, MessageKind::MainSettingsDump},
                     {40, MessageKind::WrongLength},
                     {37, MessageKind::WrongLength}};
    // Main settings dumps are taken at 38 bytes (16 values) or 42 bytes (18 values), and 40 or 37
    // bytes are refused even though the header matches.
    for (const auto& c : mainDumps) {
        Bytes m(c.length, 0);
        m[0] = 0xF0;
        m[1] = 1;
        m[2] = 0x20;
        m[3] = 1;
        m[4] = opcode::kMainSettingsDump;
        EXPECT_EQ(parseMessage(m).kind, c.kind) << c.length;
    }

    const std::string combo(80, 'c');
    EXPECT_EQ(parseMessage(msg::comboDump(0, 3, combo)).kind, MessageKind::ComboDump);
    // A combo edit dump has no bank or slot, so the packed 80 bytes follow the opcode directly.
    Bytes comboEdit = {0xF0, 1, 0x20, 1, 34};
    const std::string packedCombo = packString(combo);
    comboEdit.insert(comboEdit.end(), packedCombo.begin(), packedCombo.end());
    comboEdit.push_back(0xF7);
    const ParsedMessage ce = parseMessage(comboEdit);
    EXPECT_EQ(ce.kind, MessageKind::ComboEditDump);
    EXPECT_EQ(ce.data, combo);

    // The wave number sits where a change's index would, and the 256 data bytes unpack unchanged.
    const ParsedMessage w = parseMessage(msg::waveDump(127, std::string(256, '\x90')));
    EXPECT_EQ(w.kind, MessageKind::WaveDump);
    EXPECT_EQ(w.index, 127);
    EXPECT_EQ(w.data, std::string(256, '\x90'));
}

TEST(Messages, ChangeMessagesAndForeignMessages) {
    const ParsedMessage p = parseMessage(msg::parameterChange(66, 250));
    EXPECT_EQ(p.kind, MessageKind::ParameterChange);
    EXPECT_EQ(p.index, 66);
    EXPECT_EQ(p.value, 250);
    // Parsing gives back the folded index 41 built from part 2 and setting 9.
    EXPECT_EQ(parseMessage(msg::comboChange(2, 9, 36)).index, 41);
    EXPECT_EQ(parseMessage(msg::selectComboPart(3)).index, 3);
    // Only the instrument number is checked.
    EXPECT_EQ(parseMessage({0xF0, 0x41, 0x10, 0x42, 1, 0xF7}).kind, MessageKind::NotOurs);
    // Byte 2 is 0x20 here, as in the editor's own header, so different bytes 1 and 3 still parse
    // as ProgramMode, while 0x10 in byte 2 above gives NotOurs.
    EXPECT_EQ(parseMessage({0xF0, 0x55, 0x20, 0x09, 48, 0xF7}).kind, MessageKind::ProgramMode);
}

TEST(Messages, DeviceInquiryReply) {
    struct Case {
        std::uint8_t model;
        bool veltrix, poly;
    } cases[] = {{0x20, true, false}, {0x21, false, true}, {0x22, false, false}};
    for (const auto& c : cases) {
        // The reply carries the model in byte 6 and a four-byte version in bytes 10 to 13; 0x20
        // reads as Veltrix, 0x21 as Poly-Veltrix and 0x22 as neither.
        const Bytes reply = {0xF0, 0x7E, 0x00, 0x06, 0x02, 0x01, c.model, 0x00,
                             0x00, 0x00, 2,    5,    1,    3,    0xF7};
        const auto r = parseDeviceInquiryReply(reply);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->isVeltrix(), c.veltrix);
        EXPECT_EQ(r->isPolyVeltrix(), c.poly);
        EXPECT_EQ(r->version, (std::array<std::uint8_t, 4>{2, 5, 1, 3}));
    }
    // The inquiry itself is not a reply, so no result comes back.
    EXPECT_FALSE(parseDeviceInquiryReply(msg::deviceInquiry()).has_value());
}

} // namespace
} // namespace veltrix
