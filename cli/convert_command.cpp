/*
 * Turns one loaded file into the bytes of another kind, chosen by the output's ending, and writes
 * them in one step. runConvert finds the target, loads the input and checks it when it is in SysEx
 * form, then calls convert. convert picks a builder by target and accepts only certain source
 * kinds for each. Each builder returns a Converted holding either bytes or an error with its exit
 * status. Bank, wave and all-data outputs require complete input and fail with kExitFound when
 * slots are missing, while SysEx output from an all-data file is written from whatever the file
 * holds.
 */
#include <algorithm>
#include <filesystem>
#include <memory>

#include "bank_selection.h"
#include "commands.h"
#include "files/all_data_file.h"
#include "files/atomic_write.h"
#include "files/bank_files.h"
#include "files/file_check.h"
#include "files/file_io.h"
#include "files/single_files.h"
#include "instrument/messages.h"
#include "syx_input.h"

namespace veltrix::syx {

namespace {

// What a conversion gives: the bytes, or why there are none and with which exit status.
struct Converted {
    Bytes bytes;
    std::string error;
    // Stays kExitOk unless fail sets it; runConvert tests error, not status, to decide whether a
    // conversion failed.
    int status = kExitOk;
};

Converted done(Bytes bytes) {
    return {std::move(bytes), {}, kExitOk};
}

Converted fail(int status, std::string error) {
    return {{}, std::move(error), status};
}

// Names both kinds, as "a <source> cannot be converted to a <target>", and returns kExitTrouble.
Converted notFrom(const FileContents& c, FileKind target) {
    return fail(kExitTrouble, "a " + std::string(fileKindName(c.kind)) +
                                  " cannot be converted to a " + std::string(fileKindName(target)));
}

// For example, 30 found of 32 user Wave Shapes gives "holds 30 of the 32 user Wave Shapes; "
// followed by the target's name with its article.
std::string incomplete(int found, int needed, std::string_view what, std::string_view target) {
    return "holds " + std::to_string(found) + " of the " + std::to_string(needed) + " " +
           std::string(what) + "; " + withArticle(target) + " needs all of them";
}

void append(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}

// One bank of Programs or Combos: the chosen one of several, complete, in the bank asked for.
template <typename Bank, typename Fill, typename Build>
Converted oneBank(const FileContents& c, std::optional<int> asked, const std::set<int>& banks,
                  int bankCount, std::string_view records, FileKind target, Fill fill,
                  Build build) {
    std::string error;
    // A failed bank choice (several banks with no --bank, or a bank beyond bankCount) is
    // command-line trouble, not missing data.
    const auto choice = chooseBank(banks, asked, bankCount, records, error);
    if (!choice) {
        return fail(kExitTrouble, error);
    }
    // Value-initialised so every slot starts empty and fill's count equals the number of slots
    // filled.
    Bank bank{};
    const int filled = fill(c, choice->from, bank);
    // A bank with any slot left empty is refused with kExitFound rather than written with gaps.
    if (filled < kSlotsPerBank) {
        return fail(kExitFound,
                    incomplete(filled, kSlotsPerBank, std::string(records) + " of a bank",
                               fileKindName(target)));
    }
    // Built under the destination bank from the pick, which can differ from the bank that was
    // read.
    return done(build(bank, choice->to));
}

Converted programBank(const FileContents& c, std::optional<int> asked) {
    return oneBank<ProgramBank>(c, asked, programBanksOf(c), kProgramBankCount, "Programs",
                                FileKind::ProgramBank, fillProgramBank, buildProgramBankFile);
}

Converted comboBank(const FileContents& c, std::optional<int> asked) {
    return oneBank<ComboBank>(c, asked, comboBanksOf(c), kComboBankCount, "Combos",
                              FileKind::ComboBank, fillComboBank, buildComboBankFile);
}

// The 32 user Wave Shapes by wave number; the count found.
int userWaves(const FileContents& c, WaveShapes& waves) {
    int found = 0;
    for (const auto& w : c.waves) {
        // Only wave numbers from kFirstUserWave up to kWaveCount count. Each shape lands at its
        // own wave number, and a repeated number overwrites the earlier shape but is counted once.
        if (w.number >= kFirstUserWave && w.number < kWaveCount) {
            found += waves[static_cast<std::size_t>(w.number)].empty() ? 1 : 0;
            waves[static_cast<std::size_t>(w.number)] = w.wave;
        }
    }
    return found;
}

Converted waveBank(const FileContents& c) {
    WaveShapes waves;
    const int found = userWaves(c, waves);
    // found counts distinct wave numbers, so duplicates cannot make up for missing shapes.
    if (found < kUserWaveCount) {
        return fail(kExitFound, incomplete(found, kUserWaveCount, "user Wave Shapes",
                                           fileKindName(FileKind::WaveBank)));
    }
    return done(buildWaveBankFile(waves));
}

// Everything a bulk transmit of all data sends: the Program banks with their names, the user
// Wave Shapes, then the Combo banks when the file has them.
Converted allDataAsSysEx(const FileContents& c) {
    Converted out;
    // Unlike the other builders this one checks no count: a bank missing slots is written with
    // empty records, and each Program bank is built under its own number b.
    for (int b = 0; b < kProgramBankCount; ++b) {
        ProgramBank bank{};
        fillProgramBank(c, b, bank);
        append(out.bytes, buildProgramBankFile(bank, b));
    }
    WaveShapes waves;
    userWaves(c, waves);
    append(out.bytes, buildWaveBankFile(waves));
    // Combo banks are appended only when the file held at least one Combo.
    if (!c.combos.empty()) {
        for (int b = 0; b < kComboBankCount; ++b) {
            ComboBank bank{};
            fillComboBank(c, b, bank);
            append(out.bytes, buildComboBankFile(bank, b));
        }
    }
    // Returned with error empty and status kExitOk.
    return out;
}

Converted allDataFromSysEx(const FileContents& c) {
    // InstrumentData is allocated on the heap. Each of its parts is filled and checked before
    // anything is built.
    auto data = std::make_unique<InstrumentData>();
    for (int b = 0; b < kProgramBankCount; ++b) {
        auto& bank = data->programBanks[static_cast<std::size_t>(b)];
        // Clears the bank so that fillProgramBank's count starts from zero.
        bank.fill(ProgramRecord{});
        const int filled = fillProgramBank(c, b, bank);
        // The first bank short of a slot stops the conversion, and the message names that bank's
        // letter.
        if (filled < kSlotsPerBank) {
            return fail(kExitFound,
                        incomplete(filled, kSlotsPerBank, "Programs of bank " + bankLetter(b),
                                   fileKindName(FileKind::AllData)));
        }
    }
    const int waves = userWaves(c, data->waveShapes);
    if (waves < kUserWaveCount) {
        return fail(kExitFound, incomplete(waves, kUserWaveCount, "user Wave Shapes",
                                           fileKindName(FileKind::AllData)));
    }
    Bytes bytes;
    // Input without Combos gives the shorter all-data file.
    if (c.combos.empty()) {
        bytes = buildAllDataFile(*data);
        // resize keeps only the first kAllDataWithoutCombosSize bytes, so the Combo part of the
        // built file must lie entirely past that size.
        bytes.resize(kAllDataWithoutCombosSize); // the form without Combos
        return done(std::move(bytes));
    }
    // Once any Combo is present, every Combo bank must be complete as well; a single missing slot
    // refuses the whole file.
    for (int b = 0; b < kComboBankCount; ++b) {
        auto& bank = data->comboBanks[static_cast<std::size_t>(b)];
        bank.fill(ComboRecord{});
        const int filled = fillComboBank(c, b, bank);
        if (filled < kSlotsPerBank) {
            return fail(kExitFound,
                        incomplete(filled, kSlotsPerBank, "Combos of bank " + bankLetter(b),
                                   "all-data file with Combos"));
        }
    }
    return done(buildAllDataFile(*data));
}

template <typename Entries>
std::optional<std::string> onlyRecord(const Entries& entries, std::string_view what,
                                      std::string& error) {
    // Counts the records that carry data and keeps the last one seen. The result stands only when
    // the count is exactly one, so two records give "holds 2 Programs; a single file holds exactly
    // one".
    std::optional<std::string> data;
    int count = 0;
    for (const auto& e : entries) {
        if (!e.record.isEmpty()) {
            data = e.record.data;
            ++count;
        }
    }
    if (count != 1) {
        error = "holds " + std::to_string(count) + " " + std::string(what) +
                "; a single file holds exactly one";
        return std::nullopt;
    }
    return data;
}

Converted singleProgram(const FileContents& c, const std::string& outName) {
    std::string error;
    const auto data = onlyRecord(c.programs, "Programs", error);
    if (!data) {
        return fail(kExitFound, error);
    }
    return done(*buildSingleProgramFile(*data, outName));
}

Converted singleCombo(const FileContents& c, const std::string& outName) {
    std::string error;
    const auto data = onlyRecord(c.combos, "Combos", error);
    if (!data) {
        return fail(kExitFound, error);
    }
    return done(*buildSingleComboFile(*data, outName));
}

// SysEx output is chosen by the source kind, and each branch reuses the builder that the direct
// conversions use.
Converted toSysEx(const FileContents& c, std::optional<int> bank) {
    switch (c.kind) {
    case FileKind::ProgramBank:
        return programBank(c, bank);
    case FileKind::ComboBank:
        return comboBank(c, bank);
    case FileKind::WaveBank:
        return waveBank(c);
    case FileKind::AllData:
        return allDataAsSysEx(c);
    case FileKind::SingleProgram:
        // toSysEx receives no output name, so the fixed name "sysex.syx" is passed to the
        // single-file builder.
        return singleProgram(c, "sysex.syx");
    case FileKind::SingleCombo:
        return singleCombo(c, "sysex.syx");
    default:
        return notFrom(c, FileKind::SysEx);
    }
}

// True when the source's kind is one of `kinds`.
bool from(const FileContents& c, std::initializer_list<FileKind> kinds) {
    return std::find(kinds.begin(), kinds.end(), c.kind) != kinds.end();
}

Converted convert(const FileContents& c, FileKind target, const ConvertOptions& options) {
    const auto bank = bankOption(options.bank);
    const std::string outName = fileNameOf(options.out);
    // Each target lists the source kinds it accepts. Any other source breaks out of the switch and
    // gets the notFrom message after it.
    switch (target) {
    case FileKind::SysEx:
        return toSysEx(c, bank);
    case FileKind::ProgramBank:
        if (!from(c, {FileKind::SysEx, FileKind::ProgramBank, FileKind::AllData})) {
            break;
        }
        return programBank(c, bank);
    case FileKind::ComboBank:
        if (!from(c, {FileKind::SysEx, FileKind::ComboBank, FileKind::AllData})) {
            break;
        }
        return comboBank(c, bank);
    case FileKind::WaveBank:
        if (!from(c, {FileKind::SysEx, FileKind::WaveBank, FileKind::AllData})) {
            break;
        }
        return waveBank(c);
    case FileKind::AllData:
        // An all-data file is built only from SysEx input.
        if (!from(c, {FileKind::SysEx})) {
            break;
        }
        return allDataFromSysEx(c);
    case FileKind::SingleProgram:
        if (!from(c, {FileKind::SysEx, FileKind::SingleProgram})) {
            break;
        }
        return singleProgram(c, outName);
    case FileKind::SingleCombo:
        if (!from(c, {FileKind::SysEx, FileKind::SingleCombo})) {
            break;
        }
        return singleCombo(c, outName);
    // Targets whose ending is recognised but which this command does not write.
    default:
        return fail(kExitTrouble, "veltrix-syx does not write " +
                                      std::string(fileKindName(target)) +
                                      "s; choose an ending "
                                      "such as .syx, .qbp, .qbc, .qwb, .qvl, .qvp or .qvc");
    }
    return notFrom(c, target);
}

} // namespace

int runConvert(const ConvertOptions& options) {
    // Only the first kind kindsByName returns for the output's name is used; an empty result means
    // the ending is unknown.
    const auto target = kindsByName(fileNameOf(options.out));
    if (target.empty()) {
        reportError(options.out, "the ending does not say what to write (.syx, .qbp, .qbc, "
                                 ".qwb, .qvl, .qvp or .qvc)");
        return kExitTrouble;
    }
    auto in = loadInput(options.in, false);
    if (!in) {
        reportError(options.in, in.refusal().text);
        return kExitTrouble;
    }
    const FileContents& c = *in->contents;
    // Input in SysEx form is checked message by message first. The first problem marked as damage
    // stops the conversion; problems without damage do not.
    if (c.sysExForm) {
        for (const auto& p : checkMessages(in->bytes, Catalogue{})) {
            if (p.damage) {
                reportError(options.in, "not converted: " + p.where + ": " + p.what +
                                            " (veltrix-syx validate lists every problem)");
                return kExitTrouble;
            }
        }
    }
    // Rewriting a SysEx file as SysEx is refused before any conversion.
    if (target.front() == FileKind::SysEx && c.kind == FileKind::SysEx) {
        reportError(options.in, "is a SysEx file already");
        return kExitTrouble;
    }
    const Converted out = convert(c, target.front(), options);
    // Conversion runs before the output path is examined, so incomplete input is reported even
    // when OUT already exists.
    if (!out.error.empty()) {
        reportError(options.in, out.error);
        return out.status;
    }
    const auto outPath = pathFromUtf8(options.out);
    std::error_code ec;
    // With an error_code, a failed existence check returns false instead of throwing, so the write
    // goes ahead.
    if (!options.force && std::filesystem::exists(outPath, ec)) {
        reportError(options.out, "exists already; --force replaces it");
        return kExitFound;
    }
    if (!atomicWrite(outPath, out.bytes)) {
        reportError(options.out, "cannot be written; the file there, if any, is unchanged");
        return kExitFound;
    }
    // Prints a summary such as "in.syx -> out.qbp: <kind name>, <size> bytes".
    writeOut(options.in + " -> " + options.out + ": " + std::string(fileKindName(target.front())) +
             ", " + std::to_string(out.bytes.size()) + " bytes\n");
    return kExitOk;
}

} // namespace veltrix::syx
