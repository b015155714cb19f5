/*
 * Turns the bytes of an editor file into a labelled listing of its Programs, Combos, Wave Shapes,
 * templates and message tallies. readFileContents hands the file to readKind, which dispatches on
 * the file kind. Raw and fixed-size forms are sliced at fixed offsets. SysEx forms go through
 * SysExReader, which splits the stream into messages, tallies each by kind and files dumps and
 * names under their bank slot. Afterwards a SysEx stream that ends inside an unterminated message
 * is refused, and the model hint is filled from the first clue found; tellModel keeps only that
 * first clue, so the order of the checks decides which reason is shown.
 */
#include "files/file_contents.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <unordered_map>

#include "files/all_data_file.h"
#include "files/bank_files.h"
#include "files/byte_fields.h"
#include "files/single_files.h"
#include "files/sysex_walk.h"
#include "instrument/catalogue.h"
#include "instrument/codec.h"
#include "instrument/messages.h"

namespace veltrix {

namespace {

// Every opcode the reader accepts, with the name its messages are tallied under and the lengths it
// accepts. opcodeInfo searches it front to back, so an opcode listed twice would only ever match
// its first row. An otherLength of 0 never matches, because take only looks up messages longer
// than kOpcodeAt bytes.
constexpr std::array kOpcodes{
    OpcodeInfo{opcode::kParameterChange, "parameter change", msglen::kParameterChange, 0},
    OpcodeInfo{opcode::kProgramDump, "Program dump", msglen::kProgramDump, 0},
    // The single Combo file's SysEx form is this message with the Combo's packed bytes.
    OpcodeInfo{opcode::kEditBufferDump, "edit-buffer dump", msglen::kEditBufferDump,
               msglen::kComboEditDump},
    OpcodeInfo{opcode::kSequencerReset, "sequencer reset", msglen::kShortCommand, 0},
    OpcodeInfo{opcode::kRequestProgram, "Program request", msglen::kRequestSlot, 0},
    OpcodeInfo{opcode::kRequestEditBuffer, "edit-buffer request", msglen::kShortCommand, 0},
    OpcodeInfo{opcode::kStepChange, "sequencer step change", msglen::kParameterChange, 0},
    OpcodeInfo{opcode::kMainSettingsChange, "Main Settings change", msglen::kParameterChange, 0},
    OpcodeInfo{opcode::kWaveDump, "Wave Shape dump", msglen::kWaveDump, 0},
    OpcodeInfo{opcode::kRequestWave, "Wave Shape request", msglen::kRequestWave, 0},
    OpcodeInfo{opcode::kRequestMainSettings, "Main Settings request", msglen::kShortCommand, 0},
    OpcodeInfo{opcode::kMainSettingsDump, "Main Settings dump", msglen::kMainSettingsVeltrix,
               msglen::kMainSettingsPoly},
    OpcodeInfo{opcode::kRequestName, "Program name request", msglen::kRequestSlot, 0},
    OpcodeInfo{opcode::kProgramName, "Program name", msglen::kProgramName, 0},
    OpcodeInfo{opcode::kRequestCombo, "Combo request", msglen::kRequestSlot, 0},
    OpcodeInfo{opcode::kComboDump, "Combo dump", msglen::kComboDump, msglen::kComboEditDump},
    OpcodeInfo{opcode::kComboChange, "Combo change", msglen::kParameterChange, 0},
    OpcodeInfo{opcode::kProgramMode, "Program mode switch", msglen::kShortCommand, 0},
    OpcodeInfo{opcode::kComboMode, "Combo mode switch", msglen::kShortCommand, 0},
    OpcodeInfo{opcode::kSelectPart, "Combo part select", msglen::kSelectPart, 0},
};

// Index of the opcode byte in a whole message; take tallies any message no longer than this as
// foreign before reading it.
constexpr std::size_t kOpcodeAt = 4;
// Start of the packed Combo in a Combo-length edit-buffer dump, the byte right after the opcode.
constexpr std::size_t kEditDumpDataAt = 5;
constexpr std::string_view kComboEditDumpName = "Combo edit-buffer dump";
// Tally kinds; the SysEx case of readKind compares tallies with kForeignMessage to refuse a file
// that holds no message of this instrument.
constexpr std::string_view kForeignMessage = "message of another instrument";
constexpr std::string_view kUnknownOpcode = "message with an unknown opcode";
// Appended to the opcode's name, so a short Program dump gets its own tally, "Program dump of a
// wrong length".
constexpr std::string_view kWrongLength = " of a wrong length";
constexpr std::string_view kInquiryReply = "device inquiry reply";
// modelFromPrograms reads any LFO amount byte above this as a Poly-Veltrix Program.
constexpr int kLfoAmountVeltrixMaximum = 100;

// One-based and zero-padded to three digits: index 0 gives "001", index 11 gives "012"; from index
// 999 on the label simply grows wider.
std::string numberLabel(int index) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%03d", index + 1);
    return buf;
}

// One-based: index 11 gives "entry 12".
std::string entryLabel(std::size_t index) {
    return "entry " + std::to_string(index + 1);
}

// User waves, from kFirstUserWave on, count from U-01 and the others from R-01; wave
// kFirstUserWave + 2 gives "U-03", wave 4 gives "R-05".
std::string waveLabel(int wave) {
    char buf[16];
    const bool user = wave >= kFirstUserWave;
    std::snprintf(buf, sizeof buf, "%s%02d", user ? "U-" : "R-",
                  (user ? wave - kFirstUserWave : wave) + 1);
    return buf;
}

// The name is cut out of the data only when it has the full Combo size; data of any other size is
// kept with ComboRecord's default name.
ComboRecord comboOf(std::string data) {
    ComboRecord c;
    if (data.size() == kComboDataSize) {
        c.name = data.substr(kComboNameOffset, kNameLength);
    }
    c.data = std::move(data);
    return c;
}

// A linear search keeps tallies in order of first appearance; a kind seen again raises its count
// instead of adding a row.
void count(FileContents& contents, std::string_view kind) {
    auto it = std::find_if(contents.messages.begin(), contents.messages.end(),
                           [kind](const MessageCount& m) { return m.kind == kind; });
    if (it == contents.messages.end()) {
        contents.messages.push_back({std::string(kind), 1});
    } else {
        ++it->count;
    }
}

// First hint wins: once a model is set, later calls change neither model nor reason, so the first
// evidence met names the model.
void tellModel(ModelHint& hint, InstrumentModel model, std::string reason) {
    if (!hint.model) {
        hint.model = model;
        hint.reason = std::move(reason);
    }
}

// Reads a stream of messages as the instrument would take them, keeping the bank bytes, so a
// file holding several banks shows each Program where it belongs.
class SysExReader {
public:
    // Holds a reference to contents, which must outlive the reader.
    explicit SysExReader(FileContents& contents) : m_contents(contents) {}

    // Marks the contents as SysEx form, hands each message span to take in file order, then gives
    // every banked Program that got no name message the default name of its bank. Edit buffers
    // have no bank and keep their blank names.
    void read(const Bytes& file) {
        m_contents.sysExForm = true;
        forEachSysExSpan(file, [&](std::size_t offset, std::size_t length) {
            take(Bytes(file.begin() + static_cast<std::ptrdiff_t>(offset),
                       file.begin() + static_cast<std::ptrdiff_t>(offset + length)));
        });
        for (auto& p : m_contents.programs) {
            if (!p.hasName && p.bank) {
                p.record.name = defaultProgramName(bankScanNaming(*p.bank), p.index);
            }
        }
    }

private:
    // Classifies one message through checks in a fixed order: inquiry reply, foreign or too short,
    // unknown opcode, wrong length, Combo edit-buffer dump. A message stopped by one of the last
    // four is tallied and never parsed.
    void take(const Bytes& m) {
        // Tested first, so a reply is tallied under its own kind rather than as a foreign message.
        if (isWholeInquiryReply(m)) {
            count(m_contents, kInquiryReply);
            const auto reply = parseDeviceInquiryReply(m);
            if (reply && reply->isVeltrix()) {
                tellModel(m_contents.model, InstrumentModel::Veltrix, "device inquiry reply");
            } else if (reply && reply->isPolyVeltrix()) {
                tellModel(m_contents.model, InstrumentModel::PolyVeltrix, "device inquiry reply");
            }
            return;
        }
        // Too short to hold an opcode, or byte 2 names another instrument.
        if (m.size() <= kOpcodeAt || m[2] != kInstrumentId) {
            count(m_contents, kForeignMessage);
            return;
        }
        const OpcodeInfo* info = opcodeInfo(m[kOpcodeAt]);
        if (info == nullptr) {
            count(m_contents, kUnknownOpcode);
            return;
        }
        // Either accepted length passes; anything else is tallied under the opcode's name plus
        // kWrongLength.
        if (m.size() != info->length && m.size() != info->otherLength) {
            count(m_contents, std::string(info->name) + std::string(kWrongLength));
            return;
        }
        // An edit-buffer dump of the Combo edit-dump length carries a packed Combo, which is
        // unpacked and listed here before parseMessage sees the message.
        if (info->opcode == opcode::kEditBufferDump && m.size() == msglen::kComboEditDump) {
            count(m_contents, kComboEditDumpName);
            addCombo(std::nullopt, 0, "Combo edit buffer",
                     unpackString(fieldAt(m, kEditDumpDataAt, kComboPackedSize)));
            return;
        }
        const ParsedMessage p = parseMessage(m);
        // A Combo edit dump reported by parseMessage is tallied under the same name as one caught
        // above.
        count(m_contents, p.kind == MessageKind::ComboEditDump ? kComboEditDumpName : info->name);
        switch (p.kind) {
        case MessageKind::ProgramDump:
            // Out-of-range bank or slot: the dump is tallied but not listed.
            if (p.bank < kProgramBankCount && p.slot < kSlotsPerBank) {
                // programAt merges a dump and a name message for the same slot into one entry in
                // either order; a repeated dump overwrites the earlier data.
                programAt(p.bank, p.slot).record.data = p.data;
            }
            break;
        case MessageKind::EditBufferDump: {
            FileProgram e;
            e.label = "edit buffer";
            // Edit buffers count 0, 1, ... in arrival order, have no bank and start with a blank
            // name.
            e.index = m_editBuffers++;
            e.record.data = p.data;
            e.record.name = std::string(kNameLength, ' ');
            m_contents.programs.push_back(std::move(e));
            break;
        }
        case MessageKind::ProgramName:
            if (p.bank < kProgramBankCount && p.slot < kSlotsPerBank) {
                auto& e = programAt(p.bank, p.slot);
                e.record.name = p.data;
                // Keeps read from replacing this name with the default one.
                e.hasName = true;
            }
            break;
        case MessageKind::ComboDump:
            if (p.bank < kComboBankCount && p.slot < kSlotsPerBank) {
                addCombo(p.bank, p.slot, slotLabel(p.bank, p.slot), p.data);
            }
            break;
        case MessageKind::ComboEditDump:
            addCombo(std::nullopt, 0, "Combo edit buffer", p.data);
            break;
        case MessageKind::WaveDump:
            // Only user waves are listed; any other wave number is tallied but dropped.
            if (p.index >= kFirstUserWave && p.index < kWaveCount) {
                m_contents.waves.push_back({p.index, waveLabel(p.index), {}, p.data});
            }
            break;
        case MessageKind::MainSettingsDump:
            // The dump's length tells the model: kMainSettingsVeltrix bytes names the Veltrix, the
            // other accepted length the Poly-Veltrix.
            tellModel(m_contents.model,
                      m.size() == msglen::kMainSettingsVeltrix ? InstrumentModel::Veltrix
                                                               : InstrumentModel::PolyVeltrix,
                      "Main Settings dump of " + std::to_string(m.size()) + " bytes");
            break;
        case MessageKind::ComboChange:
        case MessageKind::ComboMode:
        case MessageKind::SelectPart:
            // Combo messages name the Poly-Veltrix, as every Combo does in addCombo.
            tellModel(m_contents.model, InstrumentModel::PolyVeltrix, "Combo messages");
            break;
        default:
            break;
        }
    }

    // Finds or creates the entry for a bank slot, keyed as bank * kSlotsPerBank + slot, so bank 1
    // slot 5 has key kSlotsPerBank + 5. The map stores a position in programs, which stays valid
    // since entries are only appended; the returned reference is only good until the next push.
    FileProgram& programAt(int bank, int slot) {
        const int key = bank * kSlotsPerBank + slot;
        if (const auto it = m_programIndex.find(key); it != m_programIndex.end()) {
            return m_contents.programs[it->second];
        }
        m_programIndex[key] = m_contents.programs.size();
        FileProgram e;
        e.label = slotLabel(bank, slot);
        e.bank = bank;
        e.index = slot;
        e.hasName = false;
        m_contents.programs.push_back(std::move(e));
        return m_contents.programs.back();
    }

    // Every Combo added names the Poly-Veltrix as model; bank is empty for the Combo edit buffer.
    void addCombo(std::optional<int> bank, int slot, std::string label, std::string data) {
        tellModel(m_contents.model, InstrumentModel::PolyVeltrix, "Combo data");
        FileCombo c;
        c.label = std::move(label);
        c.bank = bank;
        c.index = slot;
        c.record = comboOf(std::move(data));
        m_contents.combos.push_back(std::move(c));
    }

    FileContents& m_contents;
    // Bank-slot key to position in m_contents.programs; only entries made by programAt are in it,
    // so edit buffers are never merged.
    std::unordered_map<int, std::size_t> m_programIndex;
    // Number of edit-buffer dumps seen so far, used as the next one's index.
    int m_editBuffers = 0;
};

// Slices count Programs of kProgramDataSize bytes each from offset. With firstBank, i runs across
// banks, so i = kSlotsPerBank + 3 lands in bank firstBank + 1, slot 3; without it entries are
// numbered "001" on. Names are left blank.
void addRawPrograms(FileContents& c, const Bytes& file, std::size_t offset, int count,
                    std::optional<int> firstBank) {
    for (int i = 0; i < count; ++i) {
        FileProgram p;
        if (firstBank) {
            p.bank = *firstBank + i / kSlotsPerBank;
            p.index = i % kSlotsPerBank;
            p.label = slotLabel(*p.bank, p.index);
        } else {
            p.index = i;
            p.label = numberLabel(i);
        }
        p.record.data = fieldAt(file, offset + std::size_t{kProgramDataSize} * i, kProgramDataSize);
        p.record.name = std::string(kNameLength, ' ');
        c.programs.push_back(std::move(p));
    }
}

// Slices count Combos of kComboDataSize bytes from offset; banked ones start at bank 0, and
// comboOf takes each name from its data.
void addRawCombos(FileContents& c, const Bytes& file, std::size_t offset, int count, bool banked) {
    for (int i = 0; i < count; ++i) {
        FileCombo combo;
        combo.index = banked ? i % kSlotsPerBank : i;
        if (banked) {
            combo.bank = i / kSlotsPerBank;
        }
        combo.label = banked ? slotLabel(*combo.bank, combo.index) : numberLabel(i);
        combo.record =
            comboOf(fieldAt(file, offset + std::size_t{kComboDataSize} * i, kComboDataSize));
        c.combos.push_back(std::move(combo));
    }
}

// Entries are labelled by position from "entry 1" and keep their records' own names.
void addRecords(FileContents& c, std::vector<ProgramRecord> records) {
    c.programs.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        FileProgram p;
        p.index = static_cast<int>(i);
        p.label = entryLabel(i);
        p.record = std::move(records[i]);
        c.programs.push_back(std::move(p));
    }
}

// Wave numbers count up from firstWave, so the label follows from where the list begins.
void addWaves(FileContents& c, const std::vector<std::string>& waves, int firstWave) {
    for (std::size_t k = 0; k < waves.size(); ++k) {
        const int number = firstWave + static_cast<int>(k);
        c.waves.push_back({number, waveLabel(number), {}, waves[k]});
    }
}

// Two sizes are accepted and only the full kAllDataFileSize has a Combo section. Programs are
// listed bank by bank from programsOfAllDataFile, then the kUserWaveCount user waves from the wave
// section, then the Combos when present.
std::optional<FileRefusal> readAllData(FileContents& c, const Bytes& file) {
    if (!isAllDataFileSize(file.size())) {
        return allDataWrongSize(file.size());
    }
    c.form = file.size() == kAllDataFileSize ? "with Combos" : "without Combos";
    auto records = programsOfAllDataFile(file);
    for (std::size_t i = 0; i < records.size(); ++i) {
        FileProgram p;
        p.bank = static_cast<int>(i / kSlotsPerBank);
        p.index = static_cast<int>(i % kSlotsPerBank);
        p.label = slotLabel(*p.bank, p.index);
        p.record = std::move(records[i]);
        c.programs.push_back(std::move(p));
    }
    std::vector<std::string> waves;
    for (int k = 0; k < kUserWaveCount; ++k) {
        waves.push_back(
            fieldAt(file, kWaveSectionOffset + std::size_t{kWaveDataSize} * k, kWaveDataSize));
    }
    addWaves(c, waves, kFirstUserWave);
    if (file.size() == kAllDataFileSize) {
        addRawCombos(c, file, kComboSectionOffset, kComboBankCount * kSlotsPerBank, true);
    }
    return std::nullopt;
}

// Refused only when neither a Program nor a Combo came out; a bank file holding only other
// messages counts as empty.
std::optional<FileRefusal> readSysExBank(FileContents& c, const Bytes& file,
                                         std::string_view kinds) {
    c.form = "SysEx form";
    SysExReader(c).read(file);
    if (c.programs.empty() && c.combos.empty()) {
        return refusal::noMessages(kinds);
    }
    return std::nullopt;
}

// Fills c for its kind, or returns the refusal and leaves c partly filled; readFileContents then
// drops c.
std::optional<FileRefusal> readKind(FileContents& c, std::string_view filePath, const Bytes& file) {
    switch (c.kind) {
    case FileKind::AllData:
        return readAllData(c, file);
    case FileKind::ComboSection:
        if (file.size() != kComboSectionSize) {
            return refusal::wrongSize(file.size(), std::to_string(kComboSectionSize));
        }
        addRawCombos(c, file, 0, kComboBankCount * kSlotsPerBank, true);
        return std::nullopt;
    case FileKind::ProgramBank:
        // Exactly the raw bank size is read as raw; any other size goes through the SysEx reader.
        if (file.size() == kRawProgramBankSize) {
            c.form = "raw form";
            addRawPrograms(c, file, 0, kSlotsPerBank, std::nullopt);
            return std::nullopt;
        }
        return readSysExBank(c, file, "Program dumps or names");
    case FileKind::ComboBank:
        if (file.size() == kRawComboBankSize) {
            c.form = "raw form";
            addRawCombos(c, file, 0, kSlotsPerBank, false);
            return std::nullopt;
        }
        return readSysExBank(c, file, "Combo dumps");
    case FileKind::WaveBank: {
        auto waves = wavesOfWaveBankFile(file);
        if (!waves) {
            return waves.refusal();
        }
        addWaves(c, *waves, kFirstUserWave);
        // A Wave bank of kWaveBankFileSize is SysEx: its messages are read into a scratch
        // FileContents and only the tallies are kept, so the waves added above are not listed
        // twice.
        if (file.size() == kWaveBankFileSize) {
            c.form = "SysEx form";
            FileContents tally;
            SysExReader(tally).read(file);
            c.messages = std::move(tally.messages);
            c.sysExForm = true;
        } else {
            c.form = "raw form";
        }
        return std::nullopt;
    }
    case FileKind::FactoryWaves: {
        if (file.size() != kFactoryWaveFileSize) {
            return refusal::wrongSize(file.size(), std::to_string(kFactoryWaveFileSize));
        }
        std::vector<std::string> waves;
        for (int k = 0; k < kFactoryWaveCount; ++k) {
            waves.push_back(fieldAt(file, std::size_t{kWaveDataSize} * k, kWaveDataSize));
        }
        addWaves(c, waves, 0);
        return std::nullopt;
    }
    case FileKind::SysEx:
        SysExReader(c).read(file);
        if (c.messages.empty()) {
            return refusal::noMessages("SysEx messages");
        }
        // Refused when every tally is foreign; all_of is also true on an empty list, but that case
        // was refused just above.
        if (std::all_of(c.messages.begin(), c.messages.end(),
                        [](const MessageCount& m) { return m.kind == kForeignMessage; })) {
            return refusal::noMessages("Veltrix messages");
        }
        return std::nullopt;
    case FileKind::SingleProgram: {
        auto loaded = readSingleProgramFile(file, filePath);
        if (!loaded) {
            return loaded.refusal();
        }
        FileProgram p;
        p.label = "Program";
        p.record.data = std::move(loaded->data);
        p.record.name = std::move(loaded->name);
        c.programs.push_back(std::move(p));
        // Any size but the raw one is the SysEx form, whose messages are tallied on a scratch
        // FileContents as for Wave banks.
        if (file.size() != kSingleProgramRawSize) {
            FileContents tally;
            SysExReader(tally).read(file);
            c.messages = std::move(tally.messages);
            c.sysExForm = true;
        }
        c.form = file.size() == kSingleProgramRawSize ? "raw form" : "SysEx form";
        return std::nullopt;
    }
    case FileKind::SingleCombo: {
        auto loaded = readSingleComboFile(file, filePath);
        if (!loaded) {
            return loaded.refusal();
        }
        FileCombo combo;
        combo.label = "Combo";
        combo.record = comboOf(std::move(loaded->data));
        c.combos.push_back(std::move(combo));
        tellModel(c.model, InstrumentModel::PolyVeltrix, "Combo data");
        // Exactly kSingleComboRawSize is raw; any other size the reader took is the SysEx form.
        c.sysExForm = file.size() != kSingleComboRawSize;
        c.form = c.sysExForm ? "SysEx form" : "raw form";
        return std::nullopt;
    }
    case FileKind::Library: {
        auto lib = parseLibraryFile(file, file.size());
        if (!lib) {
            return lib.refusal();
        }
        c.categories = lib->categories;
        addRecords(c, std::move(lib->records));
        return std::nullopt;
    }
    case FileKind::Programs: {
        auto records = parseProgramsFile(file, file.size());
        if (!records) {
            return records.refusal();
        }
        addRecords(c, std::move(*records));
        return std::nullopt;
    }
    case FileKind::WaveTemplates: {
        auto templates = parseWaveTemplateFile(file);
        if (!templates) {
            return templates.refusal();
        }
        for (std::size_t i = 0; i < templates->size(); ++i) {
            auto& t = (*templates)[i];
            // Templates have no wave number, so they get -1 and labels from "template 1".
            c.waves.push_back({-1, "template " + std::to_string(i + 1), t.name, t.wave});
        }
        return std::nullopt;
    }
    case FileKind::SequenceTemplates: {
        auto templates = parseSequenceTemplateFile(file);
        if (!templates) {
            return templates.refusal();
        }
        c.sequences = std::move(*templates);
        return std::nullopt;
    }
    }
    // Reached only for a kind no case above handles.
    return std::nullopt;
}

// Only the Poly-Veltrix takes LFO amounts above 100.
void modelFromPrograms(FileContents& c) {
    // Reads each listed LFO amount byte as unsigned; the first above 100 in any non-empty Program
    // names the Poly-Veltrix and ends the scan.
    for (const auto& p : c.programs) {
        if (p.record.isEmpty()) {
            continue;
        }
        for (int parameter : kLfoAmountParameters) {
            if (static_cast<std::uint8_t>(p.record.data[static_cast<std::size_t>(parameter)]) >
                kLfoAmountVeltrixMaximum) {
                tellModel(c.model, InstrumentModel::PolyVeltrix, "LFO amounts above 100");
                return;
            }
        }
    }
}

} // namespace

// Linear lookup in kOpcodes; nullptr for an opcode not listed.
const OpcodeInfo* opcodeInfo(std::uint8_t op) {
    const auto it = std::find_if(kOpcodes.begin(), kOpcodes.end(),
                                 [op](const OpcodeInfo& i) { return i.opcode == op; });
    return it == kOpcodes.end() ? nullptr : &*it;
}

// Needs the exact reply length, isDeviceInquiryReply's test and the universal non-real-time id
// 0x7E at byte 1.
bool isWholeInquiryReply(const Bytes& message) {
    constexpr std::uint8_t kUniversalNonRealTime = 0x7E;
    return message.size() == msglen::kDeviceInquiryReply && isDeviceInquiryReply(message) &&
           message[1] == kUniversalNonRealTime;
}

// Searches for an F0 from just after the last F7, or from the start when there is none. For F0 01
// F7 F0 02 the last F7 is at 2, the search starts at 3 and the F0 there is reported; a stream
// ending in F7 gives nothing.
std::optional<FileRefusal> cutShortRefusal(const Bytes& bytes) {
    const auto lastEnd = std::find(bytes.rbegin(), bytes.rend(), kSysExEnd);
    const auto from = bytes.begin() + (bytes.rend() - lastEnd);
    const auto start = std::find(from, bytes.end(), kSysExStart);
    if (start == bytes.end()) {
        return std::nullopt;
    }
    return refusal::badMessage(static_cast<std::size_t>(start - bytes.begin()),
                               "cut short: the file ends before its F7");
}

// Reads the kind, then for SysEx forms refuses a cut-short end, then adds model hints: a Combo
// bank names the Poly-Veltrix before LFO amounts are checked, and since tellModel keeps the first
// hint, reasons found while reading win over both.
ReadResult<FileContents> readFileContents(FileKind kind, std::string_view filePath,
                                          const Bytes& bytes) {
    FileContents c;
    c.kind = kind;
    if (auto why = readKind(c, filePath, bytes)) {
        return std::move(*why);
    }
    if (c.sysExForm) {
        if (auto why = cutShortRefusal(bytes)) {
            return std::move(*why);
        }
    }
    if (c.kind == FileKind::ComboBank) {
        tellModel(c.model, InstrumentModel::PolyVeltrix, "Combo data");
    }
    modelFromPrograms(c);
    return c;
}

} // namespace veltrix
