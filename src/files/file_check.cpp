/*
 * Turns a file into a list of FileProblem entries in two passes, which checkFile joins.
 * checkMessages walks the spans reported by forEachSysExSpan and reports stray bytes between and
 * after them. It then tests each message in turn: the 7-bit rule, minimum length, instrument byte,
 * opcode, the opcode's length and the field ranges. checkRecords tests the decoded records in
 * FileContents against the Catalogue's minimum and maximum. Problems in the bytes carry damage =
 * true; a value outside its range does not.
 */
#include "files/file_check.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iterator>

#include "files/sysex_walk.h"
#include "instrument/messages.h"

namespace veltrix {

namespace {

// Any byte above this between F0 and F7 breaks the 7-bit rule.
constexpr std::uint8_t kSevenBits = 0x7F;
constexpr int kLowestNameCharacter = 32;
constexpr int kHighestNameCharacter = 127;
// A message is read as F0 at 0, the instrument byte at 2 and the opcode at 4.
constexpr std::size_t kOpcodeAt = 4;
constexpr std::size_t kFirstFieldAt = 5; // bank, index or part
constexpr std::size_t kSecondFieldAt = 6;
// This shares offset 6 with kSecondFieldAt. Dumps and requests read a bank at 5 and a slot at 6,
// while change messages read an index at 5 and a two-byte value at 6 and 7.
constexpr std::size_t kValueLowAt = 6; // change messages: index at 5, value at 6 and 7
constexpr std::size_t kValueHighAt = 7;
// The Combo name is addressed as the section one past the last part, so a change index in that
// section selects a name character.
constexpr int kComboNameSection = kPartCount;
constexpr int kLastMainSettingsIndex = kMainSettingsPoly - 1;

std::string at(std::size_t offset) {
    return "offset " + std::to_string(offset);
}

std::string hexByte(std::uint8_t b) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02X", b);
    return buf;
}

// For example, outside("x", 130, 0, 127) gives "x" is 130, outside 0..127.
std::string outside(std::string_view name, int value, int low, int high) {
    constexpr std::size_t kNumbersAndWords = 40;
    std::string text;
    text.reserve(name.size() + kNumbersAndWords);
    text += '"';
    text += name;
    text += "\" is ";
    text += std::to_string(value);
    text += ", outside ";
    text += std::to_string(low);
    text += "..";
    text += std::to_string(high);
    return text;
}

void checkRange(std::vector<FileProblem>& out, const std::string& where, std::string_view name,
                int value, int low, int high) {
    if (value < low || value > high) {
        out.push_back({where, outside(name, value, low, high)});
    }
}

// Only the first bad character is reported, with a 1-based position. For example, "A\tB" gives
// code 9 at position 2. Codes 32 through 127 pass.
void checkName(std::vector<FileProblem>& out, const std::string& where, const std::string& name) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        const int c = static_cast<std::uint8_t>(name[i]);
        if (c < kLowestNameCharacter || c > kHighestNameCharacter) {
            out.push_back({where, "name has character code " + std::to_string(c) + " at position " +
                                      std::to_string(i + 1) + " (names take 32..127)"});
            return;
        }
    }
}

bool isBlankProgram(const std::string& data) {
    return std::all_of(data.begin(), data.end(), [](char c) { return c == '\0'; });
}

void checkProgramValue(std::vector<FileProblem>& out, const std::string& where,
                       const Catalogue& catalogue, int parameter, int value) {
    checkRange(out, where, catalogue.name(parameter), value, catalogue.minimum(parameter),
               catalogue.maximum(parameter));
}

void checkProgramData(std::vector<FileProblem>& out, const std::string& where,
                      const std::string& data, const Catalogue& catalogue) {
    // A record of the wrong size is skipped with no problem. An all-zero record is the blank slot
    // and is skipped as well.
    if (data.size() != kProgramDataSize || isBlankProgram(data)) {
        return;
    }
    // Byte p is the value of catalogue parameter p, read unsigned as 0..255.
    for (int p = 0; p < kProgramDataSize; ++p) {
        checkProgramValue(out, where, catalogue, p,
                          static_cast<std::uint8_t>(data[static_cast<std::size_t>(p)]));
    }
}

// A random file holds a problem in nearly every value: the texts are built only for the
// values that are out of range.
void checkComboValue(std::vector<FileProblem>& out, const std::string& where,
                     const Catalogue& catalogue, int section, int setting, int value) {
    // In the name section, setting is the character index, shown 1-based.
    if (section == kComboNameSection) {
        if (value < kLowestNameCharacter || value > kHighestNameCharacter) {
            out.push_back({where, outside("name character " + std::to_string(setting + 1), value,
                                          kLowestNameCharacter, kHighestNameCharacter)});
        }
        return;
    }
    // The same setting description serves every part; only the where text names the part, 1-based.
    const auto& info = catalogue.comboSetting(setting);
    if (value < info.minimum || value > info.maximum) {
        out.push_back({where + " part " + std::to_string(section + 1),
                       outside(info.name, value, info.minimum, info.maximum)});
    }
}

void checkComboData(std::vector<FileProblem>& out, const std::string& where,
                    const std::string& data, const Catalogue& catalogue) {
    if (data.size() != kComboDataSize) {
        return;
    }
    // The data is laid out part by part, so setting s of part k sits at k * kComboSettingsPerPart
    // + s.
    for (int part = 0; part < kPartCount; ++part) {
        for (int s = 0; s < kComboSettingsPerPart; ++s) {
            checkComboValue(out, where, catalogue, part, s,
                            static_cast<std::uint8_t>(
                                data[static_cast<std::size_t>(part * kComboSettingsPerPart + s)]));
        }
    }
    // The name bytes run from kComboNameOffset to the end of the record.
    checkName(out, where, data.substr(kComboNameOffset));
}

// The fields of a message whose frame, opcode and length are right.
void checkFields(std::vector<FileProblem>& out, const std::string& where, const Bytes& m,
                 const Catalogue& catalogue) {
    // checkMessage calls this only when the message has at least 8 bytes, so indexes 5 to 7 are
    // inside it.
    const int first = m[kFirstFieldAt];
    const auto second = [&m] { return static_cast<int>(m[kSecondFieldAt]); };
    const auto value = [&m] { return joinValue(m[kValueLowAt], m[kValueHighAt]); };
    switch (m[kOpcodeAt]) {
    case opcode::kProgramDump:
    case opcode::kProgramName:
    case opcode::kRequestProgram:
    case opcode::kRequestName:
        checkRange(out, where, "bank byte", first, 0, kProgramBankCount - 1);
        checkRange(out, where, "slot byte", second(), 0, kSlotsPerBank - 1);
        break;
    case opcode::kComboDump:
    case opcode::kRequestCombo:
        // A Combo edit-buffer dump has no bank or slot bytes, so messages of that length skip
        // these checks.
        if (m.size() != msglen::kComboEditDump) {
            checkRange(out, where, "bank byte", first, 0, kComboBankCount - 1);
            checkRange(out, where, "slot byte", second(), 0, kSlotsPerBank - 1);
        }
        break;
    case opcode::kWaveDump:
    case opcode::kRequestWave:
        checkRange(out, where, "wave number", first, kFirstUserWave, kWaveCount - 1);
        break;
    case opcode::kParameterChange:
        // Here checkRange always reports, because first is already past the last parameter.
        // Otherwise the value is checked against that parameter's catalogue range.
        if (first >= kProgramParameterCount) {
            checkRange(out, where, "parameter number", first, 0, kProgramParameterCount - 1);
        } else {
            checkProgramValue(out, where, catalogue, first, value());
        }
        break;
    case opcode::kStepChange:
        if (first >= kStepCount) {
            checkRange(out, where, "step number", first, 0, kStepCount - 1);
        } else {
            // Step values are checked as the parameter kFirstStepParameter + step.
            checkProgramValue(out, where, catalogue, kFirstStepParameter + first, value());
        }
        break;
    case opcode::kMainSettingsChange:
        checkRange(out, where, "Main Settings index", first, 0, kLastMainSettingsIndex);
        break;
    case opcode::kComboChange: {
        // The index splits into a section and a setting. With S settings per part, index 2S + 1 is
        // section 2 (part 3), setting 1. Sections past the name section are reported as such.
        const int section = first / kComboSettingsPerPart;
        if (section > kComboNameSection) {
            checkRange(out, where, "Combo section", section, 0, kComboNameSection);
        } else {
            checkComboValue(out, where, catalogue, section, first % kComboSettingsPerPart, value());
        }
        break;
    }
    case opcode::kSelectPart:
        checkRange(out, where, "part", first, 0, kPartCount - 1);
        break;
    default:
        break;
    }
}

void checkMessage(std::vector<FileProblem>& out, const Bytes& file, std::size_t offset,
                  std::size_t length, const Catalogue& catalogue) {
    const Bytes m(file.begin() + static_cast<std::ptrdiff_t>(offset),
                  file.begin() + static_cast<std::ptrdiff_t>(offset + length));
    const std::string where = at(offset);
    // A complete inquiry reply is accepted as it stands, before any other test.
    if (isWholeInquiryReply(m)) {
        return;
    }
    // The search leaves out the first and last bytes of the frame. Because the range ends at
    // m.end() - 1, getting that iterator back means no high byte was found.
    const auto high =
        std::find_if(m.begin() + 1, m.end() - 1, [](std::uint8_t b) { return b > kSevenBits; });
    if (high != m.end() - 1) {
        // The position is reported as an offset in the whole file, not in the message.
        const auto pos = offset + static_cast<std::size_t>(high - m.begin());
        out.push_back({where,
                       "byte " + hexByte(*high) + " at offset " + std::to_string(pos) +
                           " breaks the 7-bit rule of SysEx",
                       true});
        return;
    }
    // At least 6 bytes are needed, so that something (the F7) follows the opcode at 4.
    if (m.size() <= kOpcodeAt + 1) {
        out.push_back({where, "message too short (" + std::to_string(m.size()) + " bytes)", true});
        return;
    }
    if (m[2] != kInstrumentId) {
        out.push_back(
            {where, "not a Veltrix message (instrument byte " + hexByte(m[2]) + ")", true});
        return;
    }
    const OpcodeInfo* info = opcodeInfo(m[kOpcodeAt]);
    if (info == nullptr) {
        out.push_back({where, "unknown opcode " + std::to_string(m[kOpcodeAt]), true});
        return;
    }
    // otherLength is 0 for opcodes that have only one length, and the text then names a single
    // length.
    if (m.size() != info->length && m.size() != info->otherLength) {
        std::string lengths = std::to_string(info->length);
        if (info->otherLength != 0) {
            lengths += " or " + std::to_string(info->otherLength);
        }
        out.push_back({where,
                       std::string(info->name) + " of " + std::to_string(m.size()) +
                           " bytes; it must have " + lengths,
                       true});
        return;
    }
    // Shorter messages, such as requests, have no fields for checkFields to read.
    if (m.size() > kSecondFieldAt + 1) {
        checkFields(out, where, m, catalogue);
    }
}

// Nothing is reported when the range is empty or reversed.
void strayBytes(std::vector<FileProblem>& out, std::size_t from, std::size_t to) {
    if (to > from) {
        out.push_back({at(from), std::to_string(to - from) + " bytes outside any message", true});
    }
}

} // namespace

std::vector<FileProblem> checkMessages(const Bytes& bytes, const Catalogue& catalogue) {
    std::vector<FileProblem> out;
    // next is the end of the last span seen. Bytes from it to the next span's start are stray.
    std::size_t next = 0;
    forEachSysExSpan(bytes, [&](std::size_t offset, std::size_t length) {
        strayBytes(out, next, offset);
        checkMessage(out, bytes, offset, length, catalogue);
        next = offset + length;
    });
    // An F0 after the last complete span means a message with no F7. Bytes before that F0 are
    // stray, and the cut-short entry covers the rest. For example, in a 10-byte file with a span
    // at 0 of length 8 and F0 at 8, nothing is stray and the cut is reported at offset 8.
    const auto start =
        std::find(bytes.begin() + static_cast<std::ptrdiff_t>(next), bytes.end(), kSysExStart);
    if (start != bytes.end()) {
        const auto offset = static_cast<std::size_t>(start - bytes.begin());
        strayBytes(out, next, offset);
        out.push_back({at(offset), "message cut short: the file ends before its F7", true});
    } else {
        strayBytes(out, next, bytes.size());
    }
    return out;
}

std::vector<FileProblem> checkRecords(const FileContents& contents, const Catalogue& catalogue) {
    std::vector<FileProblem> out;
    for (const auto& p : contents.programs) {
        checkProgramData(out, p.label, p.record.data, catalogue);
        // Names are checked only for records that carry one.
        if (p.hasName) {
            checkName(out, p.label, p.record.name);
        }
        if (contents.categories) {
            int category = 0;
            // The category is parsed as decimal text. Text that does not parse leaves the value at
            // 0, which passes, and "12x" reads as 12.
            std::from_chars(p.record.category.data(),
                            p.record.category.data() + p.record.category.size(), category);
            checkRange(out, p.label, "category", category, 0, kCategoryCount - 1);
        }
    }
    for (const auto& c : contents.combos) {
        checkComboData(out, "Combo " + c.label, c.record.data, catalogue);
    }
    for (const auto& w : contents.waves) {
        // Waves without a name are skipped.
        if (!w.name.empty()) {
            checkName(out, w.label, w.name);
        }
    }
    for (std::size_t i = 0; i < contents.sequences.size(); ++i) {
        const auto& t = contents.sequences[i];
        // Templates are numbered from 1 in the where text.
        const std::string where = "template " + std::to_string(i + 1);
        checkName(out, where, t.name);
        for (int s = 0; s < kStepCount; ++s) {
            checkProgramValue(out, where, catalogue, kFirstStepParameter + s, t.steps[s]);
        }
        for (int d = 0; d < kSequenceDestinationCount; ++d) {
            checkProgramValue(out, where, catalogue, kFirstSequenceDestinationParameter + d,
                              t.destinations[d]);
        }
        checkProgramValue(out, where, catalogue, kSequencerTempoParameter, t.tempo);
        checkProgramValue(out, where, catalogue, kSequencerClockDivideParameter, t.clockDivide);
    }
    return out;
}

std::vector<FileProblem> checkFile(const FileContents& contents, const Bytes& bytes,
                                   const Catalogue& catalogue) {
    std::vector<FileProblem> out;
    // Only the SysEx forms have messages to walk.
    if (contents.sysExForm) {
        out = checkMessages(bytes, catalogue);
    }
    auto records = checkRecords(contents, catalogue);
    // With no message problems, the record problems are returned as they are. Otherwise they
    // follow the message problems.
    if (out.empty()) {
        return records;
    }
    out.insert(out.end(), std::make_move_iterator(records.begin()),
               std::make_move_iterator(records.end()));
    return out;
}

} // namespace veltrix
