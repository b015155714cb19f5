/*
 * Picks the bank a command reads and the bank it writes, and copies a file's records into a bank
 * by slot. banksOf and chooseBank settle the source and destination banks. fill then copies the
 * records with data from the source bank into their slots. The caller compares fill's count with
 * the slots of a bank to learn whether the bank is complete.
 */
#include "bank_selection.h"

namespace veltrix::syx {

namespace {

// Only entries that name a bank and carry data count, so a record without data never makes a file
// look like one of several banks.
template <typename Entries> std::set<int> banksOf(const Entries& entries) {
    std::set<int> banks;
    for (const auto& e : entries) {
        if (e.bank && !e.record.isEmpty()) {
            banks.insert(*e.bank);
        }
    }
    return banks;
}

// Copies records with data whose index lies in [0, kSlotsPerBank), from bank `from`, or from every
// entry when from is empty. An entry naming no bank is skipped whenever from is set. A later entry
// for a slot overwrites an earlier one, but the count rises only when the slot was empty before,
// so the bank must start empty for the count to mean complete.
template <typename Entries, typename Bank>
int fill(const Entries& entries, std::optional<int> from, Bank& bank) {
    int filled = 0;
    for (const auto& e : entries) {
        if (e.record.isEmpty() || (from && e.bank != from) || e.index < 0 ||
            e.index >= kSlotsPerBank) {
            continue;
        }
        auto& slot = bank[static_cast<std::size_t>(e.index)];
        filled += slot.isEmpty() ? 1 : 0;
        slot = e.record;
    }
    return filled;
}

} // namespace

std::string bankLetter(int bank) {
    // Bank 0 gives "A", bank 2 gives "C".
    return std::string(1, static_cast<char>('A' + bank));
}

std::optional<BankPick> chooseBank(const std::set<int>& banksInFile, std::optional<int> asked,
                                   int bankCount, std::string_view records, std::string& error) {
    if (asked && *asked >= bankCount) {
        error = "there is no " + std::string(records) + " bank " + bankLetter(*asked);
        return std::nullopt;
    }
    // For example, banks {0, 2} with no --bank gives "holds Programs of banks A, C; choose one
    // with --bank".
    if (banksInFile.size() > 1 && !asked) {
        std::string letters;
        for (int b : banksInFile) {
            letters += (letters.empty() ? "" : ", ") + bankLetter(b);
        }
        error =
            "holds " + std::string(records) + " of banks " + letters + "; choose one with --bank";
        return std::nullopt;
    }
    BankPick choice;
    // With one bank in the file, from is that bank whatever was asked, so --bank D on a file of
    // bank B reads B and writes D. With no bank in the file, from stays empty and every record is
    // read.
    if (banksInFile.size() > 1) {
        choice.from = asked;
    } else if (banksInFile.size() == 1) {
        choice.from = *banksInFile.begin();
    }
    // to is the asked bank, else the file's bank, else 0, so a raw bank given no --bank is written
    // as A.
    choice.to = asked.value_or(choice.from.value_or(0));
    return choice;
}

std::set<int> programBanksOf(const FileContents& contents) {
    return banksOf(contents.programs);
}

std::set<int> comboBanksOf(const FileContents& contents) {
    return banksOf(contents.combos);
}

int fillProgramBank(const FileContents& contents, std::optional<int> from, ProgramBank& bank) {
    return fill(contents.programs, from, bank);
}

int fillComboBank(const FileContents& contents, std::optional<int> from, ComboBank& bank) {
    return fill(contents.combos, from, bank);
}

} // namespace veltrix::syx
