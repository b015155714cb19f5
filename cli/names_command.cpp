/*
 * Turns the Program names of one file into a patch-name file for a sequencer. It loads the file
 * and accepts only all-data, Program bank or SysEx files that hold Programs. It starts from
 * four-by-slot blank banks and copies in the banks the file holds: all of them, or just the one
 * asked for. The result is rendered as a Cubase script, a Cakewalk instrument file, a MIDNAM
 * document or, for any other format text, a REAPER bank file. The text goes to standard output, or
 * to a file that is replaced only with --force.
 */
#include <filesystem>

#include "bank_selection.h"
#include "commands.h"
#include "files/atomic_write.h"
#include "files/file_io.h"
#include "files/patch_name_export.h"
#include "syx_input.h"

namespace veltrix::syx {

namespace {

// Slots the file does not fill are listed with blank names, as the editor's own empty slots.
void blankNames(ProgramBanks& banks) {
    for (auto& bank : banks) {
        for (auto& r : bank) {
            // Each record's name becomes kNameLength spaces, whatever it held before.
            r.name.assign(kNameLength, ' ');
        }
    }
}

} // namespace

int runNames(const NamesOptions& options) {
    // An empty or unusable bank letter gives nothing here, and then every bank the file holds is
    // listed.
    const auto asked = bankOption(options.bank);
    // Ambiguous files are refused, so a successful load always has its contents set, which the
    // dereference below relies on.
    auto in = loadInput(options.file, false);
    if (!in) {
        reportError(options.file, in.refusal().text);
        return kExitTrouble;
    }
    const FileContents& c = *in->contents;
    if (!(c.kind == FileKind::AllData || c.kind == FileKind::ProgramBank ||
          c.kind == FileKind::SysEx) ||
        c.programs.empty()) {
        reportError(options.file,
                    "holds no Program banks (it is a " + std::string(fileKindName(c.kind)) + ")");
        return kExitTrouble;
    }
    auto banks = std::make_unique<ProgramBanks>();
    blankNames(*banks);
    // All slots start unlisted. The MIDNAM and REAPER writers get these flags so they can tell
    // copied banks from blank ones.
    ListedBanks listed{};
    const auto inFile = programBanksOf(c);
    // Copies file bank `from` (nothing for a raw bank) into slot `to` and marks that slot listed.
    const auto list = [&](std::optional<int> from, int to) {
        fillProgramBank(c, from, (*banks)[static_cast<std::size_t>(to)]);
        listed[static_cast<std::size_t>(to)] = true;
    };
    if (inFile.size() <= 1) {
        // A file of one bank is listed as that bank, or as the one asked for; a raw bank,
        // which names none, as bank A.
        const std::optional<int> from =
            inFile.empty() ? std::nullopt : std::optional<int>(*inFile.begin());
        // For example, a file holding only bank C with no letter asked fills slot C. The same file
        // with "a" asked fills slot A. A raw bank with no letter asked fills slot A (index 0).
        list(from, asked.value_or(from.value_or(0)));
    } else if (asked && inFile.count(*asked) == 0) {
        reportError(options.file, "holds no Programs of bank " + bankLetter(*asked));
        return kExitTrouble;
    } else {
        // Each bank keeps its own slot. When a letter was asked, only the matching bank is copied.
        for (int b : inFile) {
            if (!asked || b == *asked) {
                list(b, b);
            }
        }
    }

    std::string text;
    if (options.format == "cubase") {
        text = cubasePatchNameScript(*banks);
    } else if (options.format == "cakewalk") {
        text = cakewalkInstrumentFile(*banks);
    } else if (options.format == "midnam") {
        text = midnamDocument(*banks, listed);
    } else {
        text = reabankFile(*banks, listed);
    }

    if (options.out.empty()) {
        writeOut(text);
        return kExitOk;
    }
    const auto outPath = pathFromUtf8(options.out);
    std::error_code ec;
    // If the existence check itself fails, exists() returns false and the write goes ahead. A
    // refusal here counts as "not carried out" (kExitFound), not as trouble.
    if (!options.force && std::filesystem::exists(outPath, ec)) {
        reportError(options.out, "exists already; --force replaces it");
        return kExitFound;
    }
    if (!atomicWrite(outPath, text)) {
        reportError(options.out, "cannot be written; the file there, if any, is unchanged");
        return kExitFound;
    }
    return kExitOk;
}

} // namespace veltrix::syx
