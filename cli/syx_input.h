#pragma once

// One file named on the command line: read whole, recognised, and its contents read through
// the editor's own readers. A file that cannot be read says why in the editor's words.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "files/file_contents.h"
#include "files/file_kind.h"
#include "files/file_refusal.h"
#include "instrument/bytes.h"
#include "instrument/catalogue.h"

namespace veltrix::syx {

// 0: done or clean; 1: problems or differences found, or the command was not carried out;
// 2: a file cannot be read, standard output cannot be written, or the command line is wrong.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFound = 1;
inline constexpr int kExitTrouble = 2;

struct Input {
    std::string shown; // the name as the user gave it
    Bytes bytes;
    FileRecognition recognition;
    std::optional<FileContents> contents; // set unless the kind is ambiguous
};

// Refused when the file is missing, unreadable, too large, of no kind the editor knows, or
// refused by its kind's reader. An ambiguous file is refused unless allowAmbiguous.
ReadResult<Input> loadInput(const std::string& pathText, bool allowAmbiguous);

// Why an ambiguous file could not be told apart, and what would decide it.
std::string ambiguityText(const Input& input);

// "veltrix-syx: FILE: reason" on standard error.
void reportError(std::string_view shown, std::string_view reason);

// The catalogue for the model asked for, else the one the file tells, else the Poly-Veltrix's.
Catalogue catalogueFor(std::optional<InstrumentModel> asked, const ModelHint& hint);
std::optional<InstrumentModel> modelOption(const std::string& text); // "poly", "veltrix", ""
std::string_view modelName(InstrumentModel model);

// A bank letter A..D as an index; nothing for an empty option.
std::optional<int> bankOption(const std::string& text);

// A name as the terminal shows it: Latin-1 to UTF-8, control characters as '?', trailing
// blanks dropped.
std::string shownName(const std::string& name);

// "a Program bank file", "an all-data file".
std::string withArticle(std::string_view noun);

// Writes text to standard output in one piece.
void writeOut(std::string_view text);
// Why standard output did not take everything written to it (a full disk, a closed pipe);
// nothing when it did.
std::optional<std::string> outputFailure();

} // namespace veltrix::syx
