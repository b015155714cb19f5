/*
 * Handles the library's file commands: saving, loading and fingerprinting the library, importing
 * Programs from other files into it, and loading and saving phantom banks. The library is
 * m_data.library, with m_data.libraryCount records in use and m_data.libraryCapacity as the bound.
 * libraryReplaced and appendToLibrary fill it, and libraryRoom limits what they add.
 * m_librarySaved holds the fingerprint of the category names and records at the last load or save,
 * and libraryHasUnsavedChanges compares against it. Refusals reach the status line through
 * refused(); for the library dialog they also reach the library window.
 */
#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "files/all_data_file.h"
#include "files/atomic_write.h"
#include "files/bank_files.h"
#include "files/busy_pointer.h"
#include "files/file_commands.h"
#include "files/file_io.h"
#include "files/kept_files.h"

namespace veltrix {

namespace {

// Reads only what a file of that kind can usefully hold.
ReadResult<Bytes> readForImport(const std::filesystem::path& file, ProgramFileKind kind,
                                std::size_t maxRecords) {
    // All-data files go through their own reader. A Programs file is cut to maxRecords records
    // (1000 records read at most 1000 × kProgramsRecordSize bytes). Bank and SysEx files are read
    // whole, up to kMaxOpenEndedFileSize.
    switch (kind) {
    case ProgramFileKind::AllData:
        return readAllDataFile(file);
    case ProgramFileKind::Programs:
        return readFilePrefix(file, maxRecords * kProgramsRecordSize);
    default:
        return readWholeFile(file, kMaxOpenEndedFileSize);
    }
}

} // namespace

void FileCommands::libraryReplaced(std::vector<ProgramRecord> records) {
    // A negative count is taken as 0, and the vector's size also bounds the loop, so clearing
    // never indexes past the vector.
    const auto oldCount = static_cast<std::size_t>(std::max(m_data.libraryCount, 0));
    // Old slots are reset to empty records, so nothing of the previous library stays in the vector
    // past the new count.
    for (std::size_t i = 0; i < oldCount && i < m_data.library.size(); ++i) {
        m_data.library[i] = ProgramRecord{};
    }
    m_data.libraryCount = 0;
    // No category is given, so each loaded record keeps the category it had in the file.
    appendToLibrary(std::move(records), std::nullopt);
}

void FileCommands::appendToLibrary(std::vector<ProgramRecord> records,
                                   std::optional<int> category) {
    // The category is stored as its number in text: 3 becomes "3".
    const std::string categoryText = category ? std::to_string(*category) : std::string();
    const auto count = static_cast<std::size_t>(m_data.libraryCount);
    // Records beyond the free room are dropped without notice. With capacity 1000, 998 in use and
    // 5 records given, 2 are appended and the count ends at 1000.
    const std::size_t taken = std::min(records.size(), libraryRoom());
    // The vector only grows here and never shrinks.
    if (m_data.library.size() < count + taken) {
        m_data.library.resize(count + taken);
    }
    for (std::size_t i = 0; i < taken; ++i) {
        if (category) {
            records[i].category = categoryText;
        }
        m_data.library[m_data.libraryCount++] = std::move(records[i]);
    }
}

std::size_t FileCommands::libraryRoom() const {
    const auto count = static_cast<std::size_t>(std::max(m_data.libraryCount, 0));
    // The result is zero when the library is at or over capacity, which keeps the unsigned
    // subtraction from wrapping.
    return m_data.libraryCapacity > count ? m_data.libraryCapacity - count : 0;
}

bool FileCommands::saveLibrary() {
    if (m_data.libraryCount <= 0) {
        message(kNothingToSave);
        return false;
    }
    const auto path = chooseSavePath(filedialog::saveLibrary());
    if (!path) {
        return false;
    }
    const Bytes file = buildLibraryFile(m_categoryNames, m_data.library,
                                        static_cast<std::size_t>(m_data.libraryCount));
    if (!writeSaved(*path, file)) {
        return false;
    }
    // The fingerprint is taken only after a successful write, so a failed save still leaves
    // unsaved changes reported.
    librarySaved();
    if (m_hooks.addRecentLibrary) {
        m_hooks.addRecentLibrary(pathToUtf8(*path));
    }
    return true;
}

bool FileCommands::loadLibraryWithDialog() {
    const auto path = chooseUntil(filedialog::loadLibrary(), {});
    // A pick that is not a library file ends the command with no refusal message.
    if (!path || programFileKind(pathToUtf8(*path)) != ProgramFileKind::Library) {
        return false;
    }
    const auto loaded = loadLibraryFromPath(*path);
    if (!loaded) {
        // The refusal goes both to the status line and to the library window.
        refused(*path, loaded.refusal());
        libraryRefused(*path, loaded.refusal());
        return false;
    }
    if (m_hooks.addRecentLibrary) {
        m_hooks.addRecentLibrary(pathToUtf8(*path));
    }
    return true;
}

ReadResult<> FileCommands::loadLibraryFromPath(const std::filesystem::path& file) {
    const std::string text = pathToUtf8(file);
    auto library = [&]() -> ReadResult<LibraryFile> {
        if (programFileKind(text) != ProgramFileKind::Library) {
            return refusal::wrongKind(".qlr");
        }
        // Reads at most as many bytes as a library of the current capacity takes.
        const auto bytes = readFilePrefix(file, libraryFileSizeFor(m_data.libraryCapacity));
        if (!bytes) {
            return bytes.refusal();
        }
        auto parsed = parseLibraryFile(*bytes, m_data.libraryCapacity);
        if (parsed) {
            // Category names are checked only once the records have parsed; a parse refusal is
            // returned as it is.
            if (auto why = categoryRefusal(*parsed)) {
                return *why;
            }
        }
        return parsed;
    }();
    if (library) {
        // The categories are replaced before the fingerprint is taken, because the fingerprint
        // covers them as well as the records.
        m_categoryNames = library->categories;
        // Moved, not copied: a collection's library is tens of megabytes.
        libraryReplaced(std::move(library->records));
        librarySaved();
    }
    // The library window hears of every attempt, loaded or refused, with the file's name.
    if (m_hooks.libraryLoaded) {
        m_hooks.libraryLoaded(fileNameOf(text), library.ok());
    }
    if (!library) {
        return library.refusal();
    }
    return Loaded{};
}

std::vector<std::filesystem::path> FileCommands::chooseImportFiles() {
    const FileDialogRequest request = filedialog::importIntoLibrary();
    // Without a multi-file dialog, the single-file dialog's pick becomes a one-element list; a
    // cancel gives an empty list.
    if (m_hooks.chooseFiles) {
        return m_hooks.chooseFiles(request);
    }
    if (const auto one = chooseUntil(request, {})) {
        return {*one};
    }
    return {};
}

LibraryImportReport FileCommands::importIntoLibrary(const std::vector<std::filesystem::path>& files,
                                                    int category) {
    LibraryImportReport report;
    // With no files the report is empty: no busy pointer and no window refresh.
    if (files.empty()) {
        return report;
    }
    BusyPointer busy(m_hooks.setBusy);
    // Every sound the library holds, so that one imported twice is not filed twice.
    std::unordered_set<std::string> sounds;
    // Empty records are left out of the set, so an empty slot never makes an imported record a
    // duplicate.
    for (int i = 0; i < m_data.libraryCount; ++i) {
        const ProgramRecord& entry = m_data.library[static_cast<std::size_t>(i)];
        if (!entry.isEmpty()) {
            sounds.insert(entry.data);
        }
    }
    const std::string categoryText = std::to_string(category);
    for (const auto& file : files) {
        const std::string name = fileNameOf(pathToUtf8(file));
        const ProgramFileKind kind = programFileKind(pathToUtf8(file));
        // Library files are refused along with other kinds. The file is listed in the report and
        // the remaining files still run.
        if (kind == ProgramFileKind::Other || kind == ProgramFileKind::Library) {
            report.refused.push_back({name, std::string(kNotAProgramFile) +
                                                " (the import reads .qvl, .qls, .qbp and .syx)"});
            continue;
        }
        // Read as much as a whole library holds, not only what there is room for: duplicates
        // take no room, and what the full library leaves out is counted.
        const std::size_t most =
            std::max(m_data.libraryCapacity, static_cast<std::size_t>(kLibraryCapacity));
        const auto bytes = readForImport(file, kind, most);
        auto imported = bytes ? importablePrograms(*bytes, kind, most)
                              : ReadResult<ImportedPrograms>(bytes.refusal());
        if (!imported) {
            report.refused.push_back({name, importRefusalText(imported.refusal())});
            continue;
        }
        for (ProgramRecord& record : imported->records) {
            // A duplicate is counted before room is checked, so it counts as a duplicate even when
            // the library is full. A sound left out for lack of room is already in the set, so a
            // later copy in the same import counts as a duplicate. Empty records skip the check
            // and are appended.
            if (!record.isEmpty() && !sounds.insert(record.data).second) {
                ++report.duplicates;
                continue;
            }
            if (libraryRoom() == 0) {
                ++report.noRoom;
                continue;
            }
            // Every imported record takes the chosen category, whatever it had in its file.
            record.category = categoryText;
            // The vector grows by one slot when the count has reached its size.
            if (m_data.library.size() <= static_cast<std::size_t>(m_data.libraryCount)) {
                m_data.library.resize(static_cast<std::size_t>(m_data.libraryCount) + 1);
            }
            m_data.library[static_cast<std::size_t>(m_data.libraryCount++)] = std::move(record);
            ++report.imported;
        }
        // Each accepted file reports in the status line how many Programs loaded and how many
        // damaged messages were left out.
        loadedWithSkips(file, imported->scan, "Programs");
    }
    // The library window is refreshed only when at least one Program went in.
    if (report.imported > 0 && m_hooks.libraryImported) {
        m_hooks.libraryImported();
    }
    return report;
}

int FileCommands::importIntoLibrary(int category) {
    // A cancelled dialog gives no files, so 0 is returned.
    return importIntoLibrary(chooseImportFiles(), category).imported;
}

std::string importRefusalText(const FileRefusal& why) {
    // Missing and unreadable files read as "could not be read". Files without messages or of the
    // wrong kind read as not a Program file, and every other reason reads as damaged. The
    // refusal's own text follows each.
    switch (why.reason) {
    case FileRefusal::Reason::Missing:
    case FileRefusal::Reason::Unreadable:
        return "could not be read: " + why.text;
    case FileRefusal::Reason::NoMessages:
    case FileRefusal::Reason::WrongKind:
        return std::string(kNotAProgramFile) + ": " + why.text;
    default:
        return std::string(kDamagedFile) + ": " + why.text;
    }
}

std::string importSummaryText(const LibraryImportReport& report, const std::string& categoryName) {
    const auto plural = [](int n, std::string_view one, std::string_view many) {
        return std::to_string(n) + " " + std::string(n == 1 ? one : many);
    };
    // Trailing spaces are cut from the category name; a name of spaces alone becomes empty, giving
    // "" in the text.
    const auto end = categoryName.find_last_not_of(' ');
    const std::string category =
        end == std::string::npos ? std::string() : categoryName.substr(0, end + 1);
    // plural uses the singular only for exactly 1: "1 Program" but "0 Programs". The duplicates
    // line always appears, even at 0.
    std::string text =
        "Imported: " + plural(report.imported, "Program", "Programs") + " into \"" + category +
        "\".\r\nSkipped as duplicates: " + plural(report.duplicates, "Program", "Programs") +
        " (the same sound is in the library already).";
    // The full-library line appears only when something was left out.
    if (report.noRoom > 0) {
        text +=
            "\r\nLeft out, the library is full: " + plural(report.noRoom, "Program", "Programs") +
            ".";
    }
    if (!report.refused.empty()) {
        text += "\r\n\r\nNot imported:";
        for (const auto& r : report.refused) {
            text += "\r\n" + r.fileName + ": " + r.why;
        }
    }
    return text;
}

void FileCommands::librarySaved() {
    m_librarySaved = libraryFingerprint(m_categoryNames, m_data.library, m_data.libraryCount);
}

bool FileCommands::libraryHasUnsavedChanges() const {
    // An empty library never counts as unsaved, even when it differs from the last one loaded or
    // saved.
    return m_data.libraryCount > 0 && libraryFingerprint(m_categoryNames, m_data.library,
                                                         m_data.libraryCount) != m_librarySaved;
}

void FileCommands::libraryRefused(const std::filesystem::path& file, const FileRefusal& why) {
    if (m_hooks.libraryRefused) {
        // The window receives the same wording the status line gets, built from the file's name
        // and the reason.
        m_hooks.libraryRefused(refusalStatusText(fileNameOf(pathToUtf8(file)), why));
    }
}

bool FileCommands::loadPhantomBank(int bank) {
    const auto path = chooseUntil(filedialog::loadPhantomBank(), {});
    if (!path) {
        return false;
    }
    const std::string text = pathToUtf8(*path);
    const ProgramFileKind kind = programFileKind(text);
    // Any other kind ends the command with no message.
    if (kind != ProgramFileKind::Programs && kind != ProgramFileKind::ProgramBank &&
        kind != ProgramFileKind::SysEx) {
        return false;
    }
    // A Programs file is read no further than one bank's kSlotsPerBank records.
    const auto bytes = kind == ProgramFileKind::Programs
                           ? readFilePrefix(*path, kSlotsPerBank * kProgramsRecordSize)
                           : readWholeFile(*path, kMaxOpenEndedFileSize);
    // The bank's letter is 'A' plus its index, so bank 0 is 'A' and bank 14 is 'O'. The parsed
    // Programs go straight into m_data.phantomBanks[bank].
    const auto loaded = bytes ? loadPhantomBankFile(*bytes, kind, static_cast<char>('A' + bank),
                                                    m_data.phantomBanks[bank])
                              : ReadResult<ScanResult>(bytes.refusal());
    if (!loaded) {
        refused(*path, loaded.refusal());
        return false;
    }
    loadedWithSkips(*path, *loaded, "Programs");
    if (m_hooks.phantomBankFileChanged) {
        m_hooks.phantomBankFileChanged(bank, fileNameOf(text));
    }
    return true;
}

bool FileCommands::savePhantomBank(int bank, const std::function<void(bool)>& setMinimised) {
    // The records are gathered before the window is minimised and the dialog opens.
    const std::vector<ProgramRecord> records = filledPrograms(m_data.phantomBanks[bank]);
    // The window comes back however the dialog ends: saved, cancelled or failed.
    const ScopedSwitch minimised(setMinimised);
    const auto path = chooseSavePath(filedialog::savePhantomBank());
    if (!path || !writeSaved(*path, buildProgramsFile(records))) {
        return false;
    }
    // The bank window learns the new file name only after a successful write.
    if (m_hooks.phantomBankFileChanged) {
        m_hooks.phantomBankFileChanged(bank, fileNameOf(pathToUtf8(*path)));
    }
    return true;
}

} // namespace veltrix
