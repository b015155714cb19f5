/*
 * Runs the editor's file commands. Each one picks a path through the chooseFile hook, reads or
 * builds bytes, and reports through the message and status hooks. chooseUntil reopens the dialog
 * while a check refuses the chosen file; each refusal goes to the status line and the user picks
 * again. Saves go through atomicWriteFailure, and a failure is shown as a message saying the
 * existing file was kept. Loads write into m_data and then call the change hooks so views can
 * refresh; hooks called directly are skipped when they are empty.
 */
#include "files/file_commands.h"

#include <algorithm>

#include "files/all_data_file.h"
#include "files/atomic_write.h"
#include "files/bank_files.h"
#include "files/busy_pointer.h"
#include "files/file_io.h"
#include "files/single_files.h"

namespace veltrix {

namespace {

// A check for the dialogs that take files by their size alone.
std::optional<FileRefusal> sizeRefusal(const std::filesystem::path& file,
                                       bool (*fits)(std::uintmax_t),
                                       FileRefusal (*wrongSize)(std::uintmax_t)) {
    // No size means the file is missing or unreadable. fits decides which sizes the dialog
    // accepts.
    const auto size = fileSize(file);
    if (!size) {
        return missingOrUnreadable(file);
    }
    if (!fits(*size)) {
        return wrongSize(*size);
    }
    return std::nullopt;
}

// A file name offered in a save dialog: a name field's trailing blanks are no part of it.
std::string proposedFileName(const std::string& name) {
    // For example, "PAD    " becomes "PAD", and an all-blank name gives an empty proposal. The
    // text is converted from Latin-1.
    const auto end = name.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : latin1ToUtf8(name.substr(0, end + 1));
}

} // namespace

std::string saveFailedText(const std::filesystem::path& file, const std::string& reason) {
    // The text is kCouldNotSave, the file name and a colon, then the reason and kExistingFileKept,
    // each on its own CRLF line.
    return std::string(kCouldNotSave) + fileNameOf(pathToUtf8(file)) + ":\r\n" + reason + "\r\n" +
           std::string(kExistingFileKept);
}

bool FileCommands::writeSaved(const std::filesystem::path& file, const Bytes& bytes) {
    // An empty optional means the file was written; otherwise it holds the reason.
    const auto failure = atomicWriteFailure(file, bytes);
    if (failure) {
        message(saveFailedText(file, *failure));
    }
    return !failure;
}

std::optional<std::filesystem::path> FileCommands::chooseUntil(const FileDialogRequest& request,
                                                               const FileCheck& check) {
    // Without a dialog hook there is never a choice.
    if (!m_hooks.chooseFile) {
        return std::nullopt;
    }
    while (true) {
        auto chosen = m_hooks.chooseFile(request);
        // A cancelled dialog, or a request with no check, returns at once.
        if (!chosen || !check) {
            return chosen;
        }
        const auto why = check(*chosen);
        if (!why) {
            return chosen;
        }
        // The refusal goes to the status line and the loop opens the dialog again. Only a cancel
        // or an accepted file ends the loop.
        refused(*chosen, *why);
    }
}

std::optional<std::filesystem::path>
FileCommands::chooseSavePath(const FileDialogRequest& request) {
    auto chosen = chooseUntil(request, {});
    // A path shorter than kMinimumSaveNameLength UTF-8 bytes is treated as no choice, with nothing
    // shown.
    if (!chosen || pathToUtf8(*chosen).size() < kMinimumSaveNameLength) {
        return std::nullopt;
    }
    return chosen;
}

std::optional<FileCommands::ChosenFile>
FileCommands::chooseAndRead(const FileDialogRequest& request, const FileCheck& check) {
    auto path = chooseUntil(request, check);
    if (!path) {
        return std::nullopt;
    }
    // Reads at most kMaxOpenEndedFileSize. A refused read is shown and gives no file.
    auto bytes = readWholeFile(*path, kMaxOpenEndedFileSize);
    if (!bytes) {
        refused(*path, bytes.refusal());
        return std::nullopt;
    }
    return ChosenFile{std::move(*path), std::move(*bytes)};
}

void FileCommands::message(std::string_view text) {
    if (m_hooks.showMessage) {
        m_hooks.showMessage(std::string(text));
    }
}

void FileCommands::status(const std::string& text) {
    if (m_hooks.showStatusA) {
        m_hooks.showStatusA(text);
    }
}

void FileCommands::refused(const std::filesystem::path& file, const FileRefusal& why) {
    status(refusalStatusText(fileNameOf(pathToUtf8(file)), why));
}

void FileCommands::loadedWithSkips(const std::filesystem::path& file, const ScanResult& scan,
                                   std::string_view records) {
    // Nothing is shown when nothing was skipped. For example, 30 loaded and 2 skipped gives "
    // Loaded 30 Programs, skipped 2 messages, the first: <text> - name".
    if (scan.skipped == 0) {
        return;
    }
    const std::string skipped = scan.skipped == 1
                                    ? std::string("1 message: ")
                                    : std::to_string(scan.skipped) + " messages, the first: ";
    status(" Loaded " + std::to_string(scan.loaded) + " " + std::string(records) + ", skipped " +
           skipped + scan.firstSkipped.text + " - " + fileNameOf(pathToUtf8(file)));
}

// --- All data ---------------------------------------------------------------------------

bool FileCommands::saveAllData() {
    const auto path = chooseSavePath(filedialog::saveAllData());
    if (!path) {
        return false;
    }
    // A file that was not written is no recent file.
    if (!writeSaved(*path, buildAllDataFile(m_data))) {
        return false;
    }
    if (m_hooks.addRecentAllData) {
        m_hooks.addRecentAllData(pathToUtf8(*path));
    }
    return true;
}

bool FileCommands::loadAllDataWithDialog() {
    const auto path = chooseUntil(filedialog::loadAllData(), [](const std::filesystem::path& file) {
        return sizeRefusal(file, isAllDataFileSize, allDataWrongSize);
    });
    if (!path) {
        return false;
    }
    // The file is added to the recent list before it is loaded, so it is listed even when the load
    // is refused.
    if (m_hooks.addRecentAllData) {
        m_hooks.addRecentAllData(pathToUtf8(*path));
    }
    const auto loaded = loadAllDataFromPath(*path);
    if (!loaded) {
        refused(*path, loaded.refusal());
    }
    return loaded.ok();
}

ReadResult<> FileCommands::loadAllDataFromPath(const std::filesystem::path& file) {
    const auto bytes = readAllDataFile(file);
    if (!bytes) {
        return bytes.refusal();
    }
    // When applyAllDataFile rejects the bytes, the result is the wrong-size refusal for their
    // length.
    if (!applyAllDataFile(*bytes, m_data)) {
        return allDataWrongSize(bytes->size());
    }
    // Every Program bank is reported as changed, not only the banks that differ.
    for (int b = 0; b < kProgramBankCount; ++b) {
        if (m_hooks.programBankChanged) {
            m_hooks.programBankChanged(b);
        }
    }
    if (m_hooks.libraryBankGridChanged) {
        m_hooks.libraryBankGridChanged();
    }
    // Combo bank notices are sent only for a file of exactly kAllDataFileSize; other sizes send
    // none.
    if (bytes->size() == kAllDataFileSize && m_hooks.comboBankChanged) {
        for (int b = 0; b < kComboBankCount; ++b) {
            m_hooks.comboBankChanged(b);
        }
    }
    if (m_hooks.userWavesChanged) {
        m_hooks.userWavesChanged();
    }
    status(std::string(kLoadedStatus) + pathToUtf8(file));
    return Loaded{};
}

// --- Banks ------------------------------------------------------------------------------

bool FileCommands::loadBankFile(const FileDialogRequest& request, std::string_view records,
                                const std::function<ReadResult<ScanResult>(const Bytes&)>& load) {
    const auto chosen = chooseAndRead(request, {});
    if (!chosen) {
        return false;
    }
    // The busy pointer is held from after the dialog through parsing, and released when the
    // function returns.
    BusyPointer busy(m_hooks.setBusy);
    const auto loaded = load(chosen->bytes);
    if (!loaded) {
        refused(chosen->path, loaded.refusal());
        return false;
    }
    loadedWithSkips(chosen->path, *loaded, records);
    return true;
}

bool FileCommands::saveBankFile(bool complete, std::string_view notCompleteNotice,
                                const FileDialogRequest& request,
                                const std::function<Bytes()>& build) {
    // An incomplete bank shows the notice and never opens the dialog.
    if (!complete) {
        if (m_hooks.showNotice) {
            m_hooks.showNotice(std::string(notCompleteNotice));
        }
        return false;
    }
    const auto path = chooseSavePath(request);
    // build runs only after a path has been chosen.
    return path && writeSaved(*path, build());
}

bool FileCommands::loadProgramBank(int bank) {
    const bool loaded =
        loadBankFile(filedialog::loadProgramBank(), "Programs", [&](const Bytes& file) {
            // The load writes straight into m_data.programBanks[bank]; the bank index is not
            // checked here.
            return loadProgramBankFile(file, m_data.programBanks[bank], bankScanNaming(bank));
        });
    if (!loaded) {
        return false;
    }
    if (m_hooks.programBankChanged) {
        m_hooks.programBankChanged(bank);
    }
    return true;
}

bool FileCommands::saveProgramBank(int bank) {
    const ProgramBank& programs = m_data.programBanks[bank];
    return saveBankFile(isProgramBankComplete(programs), kProgramBankNotComplete,
                        filedialog::saveProgramBank(),
                        [&] { return buildProgramBankFile(programs, bank); });
}

bool FileCommands::loadComboBank(int bank) {
    const bool loaded = loadBankFile(filedialog::loadComboBank(), "Combos", [&](const Bytes& file) {
        return loadComboBankFile(file, m_data.comboBanks[bank]);
    });
    if (!loaded) {
        return false;
    }
    if (m_hooks.comboBankChanged) {
        m_hooks.comboBankChanged(bank);
    }
    return true;
}

bool FileCommands::saveComboBank(int bank) {
    const ComboBank& combos = m_data.comboBanks[bank];
    return saveBankFile(isComboBankComplete(combos), kComboBankNotComplete,
                        filedialog::saveComboBank(),
                        [&] { return buildComboBankFile(combos, bank); });
}

bool FileCommands::loadWaveBank() {
    const auto path =
        chooseUntil(filedialog::loadWaveBank(), [](const std::filesystem::path& file) {
            return sizeRefusal(file, isWaveBankFileSize, waveBankWrongSize);
        });
    if (!path) {
        return false;
    }
    // The dialog check has already matched the size, but the read can still refuse, and that
    // refusal takes the same path as a load refusal.
    auto bytes = readWholeFile(*path, kWaveBankFileSize);
    const ReadResult<> loaded =
        bytes ? loadWaveBankFile(*bytes, m_data.waveShapes) : ReadResult<>(bytes.refusal());
    if (!loaded) {
        refused(*path, loaded.refusal());
        return false;
    }
    if (m_hooks.userWavesChanged) {
        m_hooks.userWavesChanged();
    }
    return true;
}

bool FileCommands::saveWaveBank() {
    return saveBankFile(isUserWaveBankComplete(m_data.waveShapes), kWaveBankNotComplete,
                        filedialog::saveWaveBank(),
                        [&] { return buildWaveBankFile(m_data.waveShapes); });
}

// --- Single Program and Combo -----------------------------------------------------------

// How one Program or one Combo goes to and from a file of its own.
struct SingleRecordForm {
    // The exact data size a record must have before it is saved.
    std::size_t dataSize;
    // The most bytes readWholeFile reads for this form.
    std::size_t largestFileSize;
    FileDialogRequest (*loadRequest)();
    FileDialogRequest (*saveRequest)(const std::string& proposedName);
    bool (*isFileSize)(std::uintmax_t size);
    FileRefusal (*wrongSize)(std::uintmax_t size);
    // An empty result stops the save without a message.
    std::optional<Bytes> (*buildFile)(const std::string& data, std::string_view fileName);
    // Receives the path as UTF-8 text next to the bytes.
    ReadResult<LoadedRecord> (*readFile)(const Bytes& file, std::string_view filePath);
    // Where a loaded record goes.
    std::function<void(const std::string& data, const std::string& name)> FileCommandHooks::*send;
};

namespace {

FileRefusal singleProgramWrongSize(std::uintmax_t size) {
    // The accepted sizes, as shown in the refusal text.
    return refusal::wrongSize(size, "192, 226, 228 or 252");
}

FileRefusal singleComboWrongSize(std::uintmax_t size) {
    return refusal::wrongSize(size, "80 or 100");
}

// Program helpers, with a loaded Program sent to the edit buffer.
const SingleRecordForm kSingleProgramForm{kProgramDataSize,
                                          kSingleProgramNamedSize,
                                          filedialog::loadSingleProgram,
                                          filedialog::saveSingleProgram,
                                          isSingleProgramFileSize,
                                          singleProgramWrongSize,
                                          buildSingleProgramFile,
                                          readSingleProgramFile,
                                          &FileCommandHooks::sendProgramToEditBuffer};

// Combo helpers, with a loaded Combo passed to sendCombo.
const SingleRecordForm kSingleComboForm{kComboDataSize,
                                        kSingleComboDumpSize,
                                        filedialog::loadSingleCombo,
                                        filedialog::saveSingleCombo,
                                        isSingleComboFileSize,
                                        singleComboWrongSize,
                                        buildSingleComboFile,
                                        readSingleComboFile,
                                        &FileCommandHooks::sendCombo};

} // namespace

bool FileCommands::saveSingleRecord(const SingleRecordForm& form, const std::string& data,
                                    const std::string& defaultName) {
    // Data of the wrong size returns false before any dialog opens.
    if (data.size() != form.dataSize) {
        return false;
    }
    const auto path = chooseSavePath(form.saveRequest(proposedFileName(defaultName)));
    if (!path) {
        return false;
    }
    // buildFile gets the chosen path as UTF-8 text.
    const auto file = form.buildFile(data, pathToUtf8(*path));
    return file && writeSaved(*path, *file);
}

bool FileCommands::loadSingleRecord(const SingleRecordForm& form) {
    const auto path = chooseUntil(form.loadRequest(), [&form](const std::filesystem::path& file) {
        return sizeRefusal(file, form.isFileSize, form.wrongSize);
    });
    if (!path) {
        return false;
    }
    const auto bytes = readWholeFile(*path, form.largestFileSize);
    // A read refusal is wrapped as a ReadResult so that both failures take one refusal path.
    const auto loaded = bytes ? form.readFile(*bytes, pathToUtf8(*path))
                              : ReadResult<LoadedRecord>(bytes.refusal());
    if (!loaded) {
        refused(*path, loaded.refusal());
        return false;
    }
    // The pointer to member picks the hook named by the form; an empty hook drops the record but
    // still counts as loaded.
    const auto& send = m_hooks.*form.send;
    if (send) {
        send(loaded->data, loaded->name);
    }
    return true;
}

bool FileCommands::saveSingleProgram(const std::string& data, const std::string& defaultName) {
    return saveSingleRecord(kSingleProgramForm, data, defaultName);
}

bool FileCommands::loadSingleProgram() {
    return loadSingleRecord(kSingleProgramForm);
}

bool FileCommands::saveSingleCombo(const std::string& data, const std::string& defaultName) {
    return saveSingleRecord(kSingleComboForm, data, defaultName);
}

bool FileCommands::loadSingleCombo() {
    return loadSingleRecord(kSingleComboForm);
}

} // namespace veltrix
