/*
 * Reads one command-line file and holds the shared output helpers. loadInput reads the whole file
 * up to kMaxCollectionFileSize and recognises its kind from its name and bytes. It then either
 * refuses (unreadable, unrecognised, or ambiguous when not allowed) or reads the contents with
 * that single kind's reader. Errors go to standard error through reportError. Normal output goes
 * through writeOut, which keeps the first write failure in a file-local errno. outputFailure
 * returns that failure later as text. Small parsers turn the model and bank options into values.
 */
#include "syx_input.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "files/file_io.h"

namespace veltrix::syx {

namespace {

FileRefusal notRecognised(const Bytes& bytes) {
    return FileRefusal{FileRefusal::Reason::WrongKind, 0,
                       "not a file of the Veltrix editor (" + std::to_string(bytes.size()) +
                           " bytes, and no ending such as .qvl, .qbp, .syx or .qlr that tells "
                           "its kind)"};
}

} // namespace

// Example with two kinds: "ambiguous: N bytes fit a X and an Y; the ending .abc and the name Z
// would tell them apart". An ending starting with '.' is a file ending, and any other is a whole
// file name. The front() call needs every kind's ending to be non-empty.
std::string ambiguityText(const Input& input) {
    std::string text = "ambiguous: " + std::to_string(input.bytes.size()) + " bytes fit ";
    std::string endings;
    for (std::size_t i = 0; i < input.recognition.kinds.size(); ++i) {
        const FileKind kind = input.recognition.kinds[i];
        const std::string sep = i == 0 ? "" : " and ";
        text += sep + withArticle(fileKindName(kind));
        const auto ending = fileKindEnding(kind);
        endings +=
            sep + (ending.front() == '.' ? "the ending " : "the name ") + std::string(ending);
    }
    return text + "; " + endings + " would tell them apart";
}

ReadResult<Input> loadInput(const std::string& pathText, bool allowAmbiguous) {
    Input input;
    input.shown = pathText;
    auto bytes = readWholeFile(pathFromUtf8(pathText), kMaxCollectionFileSize);
    if (!bytes) {
        return bytes.refusal();
    }
    input.bytes = std::move(*bytes);
    input.recognition = recogniseFile(fileNameOf(pathText), input.bytes);
    // Neither the name nor the bytes matched any kind.
    if (input.recognition.kinds.empty()) {
        return notRecognised(input.bytes);
    }
    if (input.recognition.ambiguous()) {
        if (!allowAmbiguous) {
            return FileRefusal{FileRefusal::Reason::WrongKind, 0, ambiguityText(input)};
        }
        // The caller asked for ambiguous files, which come back without contents, so such callers
        // must check contents before using it.
        return input;
    }
    // Only one kind is left here, so its reader decides.
    auto contents = readFileContents(input.recognition.kinds.front(), pathText, input.bytes);
    if (!contents) {
        return contents.refusal();
    }
    input.contents = std::move(*contents);
    return input;
}

void reportError(std::string_view shown, std::string_view reason) {
    // Flushing first makes the error line follow any output already written when both streams
    // share one terminal.
    std::fflush(stdout);
    // The views need not end in a NUL, so they are printed with explicit lengths.
    std::fprintf(stderr, "veltrix-syx: %.*s: %.*s\n", static_cast<int>(shown.size()), shown.data(),
                 static_cast<int>(reason.size()), reason.data());
}

Catalogue catalogueFor(std::optional<InstrumentModel> asked, const ModelHint& hint) {
    Catalogue catalogue;
    // The option wins, then the file's hint, then Poly-Veltrix. For example, no option and a hint
    // of Veltrix gives the Veltrix catalogue.
    catalogue.rebuildModelEntries(
        asked.value_or(hint.model.value_or(InstrumentModel::PolyVeltrix)));
    return catalogue;
}

std::optional<InstrumentModel> modelOption(const std::string& text) {
    if (text == "veltrix") {
        return InstrumentModel::Veltrix;
    }
    if (text == "poly") {
        return InstrumentModel::PolyVeltrix;
    }
    // Any other text, the empty option included, gives nothing.
    return std::nullopt;
}

std::string_view modelName(InstrumentModel model) {
    // Every model other than Veltrix is named Poly-Veltrix.
    return model == InstrumentModel::Veltrix ? "Veltrix" : "Poly-Veltrix";
}

std::optional<int> bankOption(const std::string& text) {
    if (text.size() != 1) {
        return std::nullopt;
    }
    // Clearing bit 0x20 folds lower case to upper: 'b' (0x62) becomes 'B' (0x42), giving index 1.
    // Any other character that lands outside the bank letters is refused by the range check.
    const char c = static_cast<char>(text[0] & ~0x20); // either case
    if (c < 'A' || c >= 'A' + kProgramBankCount) {
        return std::nullopt;
    }
    return c - 'A';
}

std::string shownName(const std::string& name) {
    return nameAsUtf8(name, '?');
}

std::string withArticle(std::string_view noun) {
    // Only the first character decides, and an empty noun gets "a ".
    const bool vowel = !noun.empty() &&
                       std::string_view("aeiouAEIOU").find(noun.front()) != std::string_view::npos;
    return (vowel ? "an " : "a ") + std::string(noun);
}

namespace {
// The first error met writing standard output; 0 while everything went.
int g_outputError = 0; // NOLINT(cppcoreguidelines-avoid-non-const-global-variables)
} // namespace

void writeOut(std::string_view text) {
    // errno is cleared so an older error is not blamed. EIO stands in when the failed call set
    // nothing.
    errno = 0;
    const bool written =
        std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
    // Only the first failure is kept, so a later write cannot overwrite its cause.
    if (!written && g_outputError == 0) {
        g_outputError = errno != 0 ? errno : EIO;
    }
}

std::optional<std::string> outputFailure() {
    errno = 0;
    // Both the iostream and stdio buffers are flushed, so failures still buffered in either show
    // up now. One found here is recorded only if no earlier one was.
    std::cout.flush();
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0 || std::cout.fail()) {
        if (g_outputError == 0) {
            g_outputError = errno != 0 ? errno : EIO;
        }
    }
    if (g_outputError == 0) {
        return std::nullopt;
    }
    return std::string(std::strerror(g_outputError));
}

} // namespace veltrix::syx
