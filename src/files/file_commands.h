#pragma once

// The file commands of the menus, complete except for the dialogs themselves: the checks made
// before a dialog, the dialog repeated until a usable file is chosen, the messages, what goes
// to the recent-file lists and to status field A, and which windows are refreshed. Windows
// call these and supply the hooks; nothing here includes a window.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "files/file_dialog_request.h"
#include "files/file_refusal.h"
#include "files/library_files.h"
#include "files/patch_name_export.h"
#include "files/template_files.h"
#include "instrument/bytes.h"
#include "instrument/instrument_data.h"

namespace veltrix {

inline constexpr std::size_t kMinimumSaveNameLength = 5;
inline constexpr std::string_view kProgramBankNotComplete = "Program Bank not complete!";
inline constexpr std::string_view kComboBankNotComplete = "Combo Bank not complete!";
inline constexpr std::string_view kWaveBankNotComplete = "Wave Bank not complete!";
inline constexpr std::string_view kNothingToSave = "Nothing to save!";
inline constexpr std::string_view kLoadedStatus = " Loaded: ";
// A save that failed: this, the file's name, and then why on the next line.
inline constexpr std::string_view kCouldNotSave = "Could not save ";
inline constexpr std::string_view kExistingFileKept = "A file of that name is as it was.";

// The message window's text for a file that could not be written.
std::string saveFailedText(const std::filesystem::path& file, const std::string& reason);

// What an import into the library did, for the summary the user reads afterwards.
struct LibraryImportReport {
    struct Refused {
        std::string fileName;
        std::string why;
        bool operator==(const Refused&) const = default;
    };
    int imported = 0;
    int duplicates = 0; // the same sound as one already in the library or earlier in the import
    int noRoom = 0;     // left out because the library was full
    std::vector<Refused> refused;
};
inline constexpr std::string_view kNotAProgramFile = "not a Program file";
inline constexpr std::string_view kDamagedFile = "damaged";
// Why an import did not take a file, in the summary's words.
std::string importRefusalText(const FileRefusal& why);
// The summary's words: counts first, then every refused file with its reason. categoryName is
// the category the Programs went into.
std::string importSummaryText(const LibraryImportReport& report, const std::string& categoryName);

// What the commands need from the rest of the editor. An unset hook is a window that does not
// exist yet: its refresh is skipped.
struct FileCommandHooks {
    FileChooser chooseFile; // the common file dialog frame
    // The dialog for several files at once; unset, chooseFile picks a single file.
    FileListChooser chooseFiles;
    std::function<void(const std::string&)> showMessage; // message window
    std::function<void(const std::string&)> showNotice;  // notice box with OK alone
    // Main window status field A; also where a refused load says why, where no message
    // window is foreseen for it.
    std::function<void(const std::string&)> showStatusA;
    std::function<void(bool busy)> setBusy; // busy mouse pointer

    // Recent-file lists (paths as UTF-8 text).
    std::function<void(const std::string&)> addRecentAllData;
    std::function<void(const std::string&)> addRecentLibrary;

    // Stores: a loaded single Program or Combo goes to the instrument's edit buffer.
    std::function<void(const std::string& data, const std::string& name)> sendProgramToEditBuffer;
    std::function<void(const std::string& data, const std::string& name)> sendCombo;

    // Windows.
    std::function<void(int bank)> programBankChanged; // Program bank window: names of a bank
    std::function<void(int bank)> comboBankChanged;   // Combo bank window: names of a bank
    std::function<void()> libraryBankGridChanged;     // library window: its bank grid
    std::function<void()> userWavesChanged;           // thumbnails and Wave Shape editor
    // Library window after a library load: file name, category names, counts, current
    // category. Called with loaded false when the file was refused (the name still shows).
    std::function<void(const std::string& fileName, bool loaded)> libraryLoaded;
    std::function<void()> libraryImported; // library window: the category of the last record
    // Library window: a library file or an import chosen in its dialog was refused, and why
    // (the file's name first). The library is as it was.
    std::function<void(const std::string& text)> libraryRefused;
    std::function<void(int bank, const std::string& fileName)> phantomBankFileChanged;
};

struct SingleRecordForm;

class FileCommands {
public:
    // categoryNames are the library's 32 category names (kept in the settings).
    FileCommands(InstrumentData& data, CategoryNames& categoryNames, FileCommandHooks hooks)
        : m_data(data), m_categoryNames(categoryNames), m_hooks(std::move(hooks)) {
        librarySaved();
    }

    FileCommandHooks& hooks() { return m_hooks; }

    // --- All data (.qvl) ---
    bool saveAllData();
    bool loadAllDataWithDialog();
    // Also the recent-file lists' loader: refused for a missing, unreadable or wrong-sized
    // file, which changes nothing. The caller tells the user why.
    ReadResult<> loadAllDataFromPath(const std::filesystem::path& file);

    // --- Banks (.qbp, .qbc, .qwb, .syx) ---
    bool loadProgramBank(int bank);
    bool saveProgramBank(int bank);
    bool loadComboBank(int bank);
    bool saveComboBank(int bank);
    bool loadWaveBank();
    bool saveWaveBank();

    // --- Single Program and Combo (.qvp, .qvc, .syx) ---
    // data: 192 bytes (nothing happens otherwise); defaultName: offered as the file name.
    bool saveSingleProgram(const std::string& data, const std::string& defaultName);
    // Sends the loaded Program to the edit buffer. A window that needs a bank row selected
    // first selects it before calling.
    bool loadSingleProgram();
    bool saveSingleCombo(const std::string& data, const std::string& defaultName);
    bool loadSingleCombo();

    // --- Library (.qlr) and Programs files (.qls) ---
    bool saveLibrary();
    // Asking whether to save a non-empty library first is the library window's part.
    bool loadLibraryWithDialog();
    // Also the recent library list's loader; refused unless the name ends in ".qlr" and the
    // file holds the category names and a record. The caller tells the user why.
    ReadResult<> loadLibraryFromPath(const std::filesystem::path& file);
    // True when the library holds records and differs from what it was when a library file
    // was last loaded or saved (or, before either, from the empty library of the start).
    [[nodiscard]] bool libraryHasUnsavedChanges() const;
    // The import dialog; several files may be chosen. Empty when cancelled.
    std::vector<std::filesystem::path> chooseImportFiles();
    // Appends the Programs of every file, in order, at the end of the library in the given
    // category, leaving out any whose sound the library already holds (also from earlier in
    // the same import); one file that cannot be read does not stop the others.
    LibraryImportReport importIntoLibrary(const std::vector<std::filesystem::path>& files,
                                          int category);
    // The dialog and the import in one; returns the count appended.
    int importIntoLibrary(int category);
    // Phantom bank b (0..14): a Programs, Program bank or SysEx file. A refused file leaves
    // the bank as it was.
    bool loadPhantomBank(int bank);
    // setMinimised(true) before the dialog and setMinimised(false) after it, however it ended.
    bool savePhantomBank(int bank, const std::function<void(bool)>& setMinimised = {});
    // The genetics window's top offspring as a Programs file, in list order; an empty list
    // writes an empty file. The window is minimised while the dialog is open, as above.
    bool saveTopOffspring(const std::vector<ProgramRecord>& records,
                          const std::function<void(bool)>& setMinimised = {});

    // --- Templates (.qwt, .qsq) ---
    bool loadWaveTemplates(std::vector<WaveTemplate>& list);
    bool saveWaveTemplates(const std::vector<WaveTemplate>& list);
    bool loadSequenceTemplates(std::vector<SequenceTemplate>& list);
    bool saveSequenceTemplates(const std::vector<SequenceTemplate>& list);

    // --- Patch names for sequencer hosts ---
    // Ask for the path (proposing the remembered one), remember it and write. The built text
    // is returned for the patch view, or nothing when the dialog was cancelled.
    std::optional<std::string> createCubaseScript(std::string& rememberedPath);
    std::optional<std::string> createCakewalkFile(std::string& rememberedPath);
    // Write to the remembered path without asking; the text is returned in any case.
    std::string writeCubaseScript(const std::string& path);
    std::string writeCakewalkFile(const std::string& path);
    // The same for a MIDI Name Document (.midnam) and a REAPER bank file (.reabank) of all
    // four banks. Their paths are remembered for the session only (the settings file has no
    // line for them); an empty one proposes "Ombrel Veltrix" with the format's ending.
    std::optional<std::string> createMidnamFile(std::string& rememberedPath);
    std::optional<std::string> createReabankFile(std::string& rememberedPath);

private:
    // Why a chosen file is not one the dialog may return; nothing when it is.
    using FileCheck = std::function<std::optional<FileRefusal>(const std::filesystem::path&)>;

    // The dialog, again and again until the user cancels or picks a file that check() takes;
    // each refused pick says why in the status line.
    std::optional<std::filesystem::path> chooseUntil(const FileDialogRequest& request,
                                                     const FileCheck& check);
    std::optional<std::filesystem::path> chooseSavePath(const FileDialogRequest& request);
    // A host name list of all four banks: the save dialog proposing the remembered path
    // (defaultPath when there is none), the chosen path remembered, the list written and the
    // user told in words `created` or, when writing failed, `invalidHint`.
    struct NameListForm {
        std::string_view defaultPath;
        FileDialogRequest (*dialog)(const std::string&);
        std::string (*build)(const ProgramBanks&, const ListedBanks&);
        std::string_view created;
        std::string_view invalidHint;
    };
    std::optional<std::string> createNameList(std::string& rememberedPath,
                                              const NameListForm& form);
    struct ChosenFile {
        std::filesystem::path path;
        Bytes bytes;
    };
    // The chosen file read whole; nothing when the dialog was cancelled or reading failed
    // (the status line says why).
    std::optional<ChosenFile> chooseAndRead(const FileDialogRequest& request,
                                            const FileCheck& check);
    void message(std::string_view text);
    void status(const std::string& text);
    // Writes a saved file whole; when that fails the user is told which file and why.
    bool writeSaved(const std::filesystem::path& file, const Bytes& bytes);
    // Says in the status line why the file was not loaded.
    void refused(const std::filesystem::path& file, const FileRefusal& why);
    // After a scan that left damaged messages out: how many loaded and how many not.
    void loadedWithSkips(const std::filesystem::path& file, const ScanResult& scan,
                         std::string_view records);
    // A template list from a chosen file: replaced when the file is read, kept when refused.
    template <typename List>
    bool loadList(const FileDialogRequest& request, const FileCheck& check,
                  ReadResult<List> (*parse)(const Bytes&), List& list);
    // A bank file chosen and read whole; load() runs under the busy pointer. False when the
    // dialog was cancelled, or the file could not be read or was refused.
    bool loadBankFile(const FileDialogRequest& request, std::string_view records,
                      const std::function<ReadResult<ScanResult>(const Bytes&)>& load);
    // An incomplete bank gets its notice and no dialog; otherwise the save dialog and the
    // file that build() gives.
    bool saveBankFile(bool complete, std::string_view notCompleteNotice,
                      const FileDialogRequest& request, const std::function<Bytes()>& build);
    bool saveSingleRecord(const SingleRecordForm& form, const std::string& data,
                          const std::string& defaultName);
    bool loadSingleRecord(const SingleRecordForm& form);
    void libraryReplaced(std::vector<ProgramRecord> records);
    // Keeps each record's category when none is given.
    void appendToLibrary(std::vector<ProgramRecord> records, std::optional<int> category);
    [[nodiscard]] std::size_t libraryRoom() const;
    void libraryRefused(const std::filesystem::path& file, const FileRefusal& why);
    // The library as it is now is what a file holds.
    void librarySaved();

    InstrumentData& m_data;
    CategoryNames& m_categoryNames;
    FileCommandHooks m_hooks;
    std::uint64_t m_librarySaved = 0; // the library's fingerprint at its last load or save
};

} // namespace veltrix
