#pragma once

// Which bank of a file a command works on. A file of one bank is that bank; a raw bank, which
// names none, is bank A unless the user says otherwise; a file of several banks needs --bank.

#include <optional>
#include <set>
#include <string>

#include "files/file_contents.h"

namespace veltrix::syx {

struct BankPick {
    std::optional<int> from; // the bank taken from the file; nothing: every record
    int to = 0;              // the bank written
};

// Error text (empty when the choice is made) in `error`. bankCount: 4 Program banks or 3
// Combo banks; `records` names them in messages.
std::optional<BankPick> chooseBank(const std::set<int>& banksInFile, std::optional<int> asked,
                                   int bankCount, std::string_view records, std::string& error);

std::set<int> programBanksOf(const FileContents& contents);
std::set<int> comboBanksOf(const FileContents& contents);

// The records of the chosen bank by slot; the count of slots that received one.
int fillProgramBank(const FileContents& contents, std::optional<int> from, ProgramBank& bank);
int fillComboBank(const FileContents& contents, std::optional<int> from, ComboBank& bank);

std::string bankLetter(int bank);

} // namespace veltrix::syx
