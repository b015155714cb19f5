/*
 * Covers the template lists and the patch-name exports for sequencer hosts. A template load goes
 * through chooseAndRead and then a parser, and it replaces the caller's list only when both
 * succeed. A template save refuses an empty list before any dialog opens. Each export proposes a
 * path, lets the user pick one, stores it in the caller's remembered path and builds the text from
 * the Program banks under the busy pointer. writeExport then writes the text, tells the user the
 * outcome and returns the text whatever happened.
 */
#include "files/atomic_write.h"
#include "files/bank_files.h"
#include "files/busy_pointer.h"
#include "files/file_commands.h"
#include "files/file_io.h"
#include "files/patch_name_export.h"
#include "files/template_files.h"

namespace veltrix {

namespace {

// Message lines are joined with CR LF.
constexpr std::string_view kLineBreak = "\r\n";
// A remembered path shorter than these is replaced by the default name in the dialog. A
// 4-character path such as "a.tx" is too short for Cubase but long enough for Cakewalk.
constexpr std::size_t kMinimumCubasePathLength = 5;
constexpr std::size_t kMinimumCakewalkPathLength = 4;
// writeExport does not attempt a write to a shorter path: "C:\a.txt" (8 characters) gets the
// Invalid Path message with no system reason.
constexpr std::size_t kMinimumWritablePathLength = 10; // a remembered path must be longer than 9
constexpr std::string_view kCubaseDefaultPath = "Poly Veltrix .txt";
constexpr std::string_view kCakewalkDefaultPath = "Ombrel Veltrix.ins";
constexpr std::string_view kWaveTemplateExtension = "qwt";
constexpr std::string_view kSequenceTemplateExtension = "qsq";

struct ExportTexts {
    std::string_view created;
    std::string_view invalidHint;
};
constexpr ExportTexts kCubaseTexts{"Cubase script created in: ",
                                   "Use PatchView's File Menu to set new path to Cubase script"};
constexpr ExportTexts kCakewalkTexts{"Cakewalk Instrument File created in: ",
                                     "Use PatchView's File Menu to set new path to Cakewalk INS"};

// The write counts as done only when the file then exists with at least one byte. An empty file,
// or one whose size cannot be read, counts as not written.
bool writtenAndNotEmpty(const std::filesystem::path& file) {
    const auto size = fileSize(file);
    return size && *size > 0;
}

} // namespace

// --- Templates --------------------------------------------------------------------------

template <typename List>
bool FileCommands::loadList(const FileDialogRequest& request, const FileCheck& check,
                            ReadResult<List> (*parse)(const Bytes&), List& list) {
    // Nothing comes back on a cancelled dialog or a failed read, and chooseAndRead has already put
    // the reason in the status line.
    const auto chosen = chooseAndRead(request, check);
    if (!chosen) {
        return false;
    }
    // The caller's list is replaced only after a successful parse, so a refused file leaves the
    // templates as they were.
    auto read = parse(chosen->bytes);
    if (!read) {
        refused(chosen->path, read.refusal());
        return false;
    }
    list = std::move(*read);
    return true;
}

bool FileCommands::loadWaveTemplates(std::vector<WaveTemplate>& list) {
    return loadList(
        filedialog::loadWaveTemplates(),
        [](const std::filesystem::path& file) -> std::optional<FileRefusal> {
            // A file is taken when its size is one a wave bank file has, whatever its name, or
            // when its name ends in "qwt" in any letter case. Any other pick is refused.
            const auto size = fileSize(file);
            if ((size && isWaveBankFileSize(*size)) ||
                endsWithNoCase(pathToUtf8(file), kWaveTemplateExtension)) {
                return std::nullopt;
            }
            return refusal::wrongKind("qwt");
        },
        parseWaveTemplateFile, list);
}

bool FileCommands::saveWaveTemplates(const std::vector<WaveTemplate>& list) {
    // An empty list gets a message and no dialog.
    if (list.empty()) {
        message(kNothingToSave);
        return false;
    }
    const auto path = chooseSavePath(filedialog::saveWaveTemplates());
    // A cancelled dialog ends here with false; writeSaved tells the user itself when the write
    // fails.
    return path && writeSaved(*path, buildWaveTemplateFile(list));
}

bool FileCommands::loadSequenceTemplates(std::vector<SequenceTemplate>& list) {
    return loadList(
        filedialog::loadSequenceTemplates(),
        [](const std::filesystem::path& file) -> std::optional<FileRefusal> {
            // Unlike wave templates, only the name counts here: it must end in "qsq" in any letter
            // case.
            if (endsWithNoCase(pathToUtf8(file), kSequenceTemplateExtension)) {
                return std::nullopt;
            }
            return refusal::wrongKind("qsq");
        },
        parseSequenceTemplateFile, list);
}

bool FileCommands::saveSequenceTemplates(const std::vector<SequenceTemplate>& list) {
    if (list.empty()) {
        message(kNothingToSave);
        return false;
    }
    const auto path = chooseSavePath(filedialog::saveSequenceTemplates());
    return path && writeSaved(*path, buildSequenceTemplateFile(list));
}

// --- Patch names ------------------------------------------------------------------------

// The default name is only proposed: a path is remembered, and later written without asking,
// once the user has chosen it in the dialog.
std::optional<std::string> FileCommands::createCubaseScript(std::string& rememberedPath) {
    // The remembered path is proposed when it has at least 5 characters. A shorter one, including
    // an empty one, brings a hint about the Cubase scripts folder and the default name instead.
    std::string proposed = rememberedPath;
    if (proposed.size() < kMinimumCubasePathLength) {
        message(std::string("Cubase script should be created in ") + std::string(kLineBreak) +
                "...\\CubaseXX\\Scripts\\patchnames folder");
        proposed = kCubaseDefaultPath;
    }
    // An empty check is passed. The path goes into rememberedPath before writing, so it stays
    // remembered even when the write then fails.
    const auto path = chooseUntil(filedialog::createCubaseScript(proposed), {});
    if (!path) {
        return std::nullopt;
    }
    rememberedPath = pathToUtf8(*path);
    return writeCubaseScript(rememberedPath);
}

std::optional<std::string> FileCommands::createCakewalkFile(std::string& rememberedPath) {
    // Unlike the Cubase export, no hint is shown: a remembered path under 4 characters is simply
    // replaced by the default name.
    const std::string proposed = rememberedPath.size() < kMinimumCakewalkPathLength
                                     ? std::string(kCakewalkDefaultPath)
                                     : rememberedPath;
    const auto path = chooseUntil(filedialog::createCakewalkFile(proposed), {});
    if (!path) {
        return std::nullopt;
    }
    rememberedPath = pathToUtf8(*path);
    return writeCakewalkFile(rememberedPath);
}

namespace {

std::string writeExport(const std::string& path, const std::string& text, const ExportTexts& t,
                        const std::function<void(const std::string&)>& showMessage) {
    // There are three outcomes: a path too short (no write, no reason), a failed write (the reason
    // from atomicWriteFailure is shown), or a file left empty or unmeasurable (Invalid Path with
    // no reason).
    bool written = false;
    std::string why; // the system's reason when the write itself failed
    if (path.size() >= kMinimumWritablePathLength) {
        const auto file = pathFromUtf8(path);
        if (auto failure = atomicWriteFailure(file, text)) {
            why = std::move(*failure);
        } else {
            written = writtenAndNotEmpty(file);
        }
    }
    // Without a message hook the outcome is silent, but the text is still returned for the patch
    // view.
    if (showMessage) {
        const std::string lb(kLineBreak);
        showMessage(written ? std::string(t.created) + lb + path
                            : "Invalid Path" + lb + (why.empty() ? "" : why + lb) +
                                  std::string(t.invalidHint));
    }
    return text;
}

} // namespace

std::optional<std::string> FileCommands::createNameList(std::string& rememberedPath,
                                                        const NameListForm& form) {
    // Unlike the Cubase and Cakewalk exports, only an empty remembered path is replaced by the
    // default; there is no length rule.
    const std::string proposed =
        rememberedPath.empty() ? std::string(form.defaultPath) : rememberedPath;
    const auto path = chooseUntil(form.dialog(proposed), {});
    if (!path) {
        return std::nullopt;
    }
    rememberedPath = pathToUtf8(*path);
    std::string text;
    {
        // The braces end the BusyPointer once the text is built, before the write and the message.
        BusyPointer busy(m_hooks.setBusy);
        // kEveryProgramBank makes the list cover all four banks.
        text = form.build(m_data.programBanks, kEveryProgramBank);
    }
    return writeExport(rememberedPath, text, {form.created, form.invalidHint}, m_hooks.showMessage);
}

std::optional<std::string> FileCommands::createMidnamFile(std::string& rememberedPath) {
    // The fields follow NameListForm's order: default path, dialog, builder, success words,
    // failure hint.
    return createNameList(rememberedPath, {"Ombrel Veltrix.midnam", filedialog::createMidnamFile,
                                           midnamDocument, "MIDI Name Document created in: ",
                                           "Choose another folder for the MIDI Name Document"});
}

std::optional<std::string> FileCommands::createReabankFile(std::string& rememberedPath) {
    return createNameList(rememberedPath, {"Ombrel Veltrix.reabank", filedialog::createReabankFile,
                                           reabankFile, "REAPER Bank File created in: ",
                                           "Choose another folder for the REAPER Bank File"});
}

// Writes to the path as given, without a dialog; writeExport applies the same length rule and
// messages as it does after a dialog.
std::string FileCommands::writeCubaseScript(const std::string& path) {
    std::string text;
    {
        BusyPointer busy(m_hooks.setBusy);
        text = cubasePatchNameScript(m_data.programBanks);
    }
    return writeExport(path, text, kCubaseTexts, m_hooks.showMessage);
}

std::string FileCommands::writeCakewalkFile(const std::string& path) {
    std::string text;
    {
        BusyPointer busy(m_hooks.setBusy);
        text = cakewalkInstrumentFile(m_data.programBanks);
    }
    return writeExport(path, text, kCakewalkTexts, m_hooks.showMessage);
}

} // namespace veltrix
