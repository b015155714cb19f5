#include <algorithm>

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
    const auto oldCount = static_cast<std::size_t>(std::max(m_data.libraryCount, 0));
    for (std::size_t i = 0; i < oldCount && i < m_data.library.size(); ++i) {
        m_data.library[i] = ProgramRecord{};
    }
    m_data.libraryCount = 0;
    appendToLibrary(std::move(records), std::nullopt);
}

void FileCommands::appendToLibrary(std::vector<ProgramRecord> records,
                                   std::optional<int> category) {
    const std::string categoryText = category ? std::to_string(*category) : std::string();
    const auto count = static_cast<std::size_t>(m_data.libraryCount);
    const std::size_t taken = std::min(records.size(), libraryRoom());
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
    librarySaved();
    if (m_hooks.addRecentLibrary) {
        m_hooks.addRecentLibrary(pathToUtf8(*path));
    }
    return true;
}

bool FileCommands::loadLibraryWithDialog() {
    const auto path = chooseUntil(filedialog::loadLibrary(), {});
    if (!path || programFileKind(pathToUtf8(*path)) != ProgramFileKind::Library) {
        return false;
    }
    const auto loaded = loadLibraryFromPath(*path);
    if (!loaded) {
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
        const auto bytes = readFilePrefix(file, libraryFileSizeFor(m_data.libraryCapacity));
        if (!bytes) {
            return bytes.refusal();
        }
        auto parsed = parseLibraryFile(*bytes, m_data.libraryCapacity);
        if (parsed) {
            if (auto why = categoryRefusal(*parsed)) {
                return *why;
            }
        }
        return parsed;
    }();
    if (library) {
        m_categoryNames = library->categories;
        // Moved, not copied: a collection's library is tens of megabytes.
        libraryReplaced(std::move(library->records));
        librarySaved();
    }
    if (m_hooks.libraryLoaded) {
        m_hooks.libraryLoaded(fileNameOf(text), library.ok());
    }
    if (!library) {
        return library.refusal();
    }
    return Loaded{};
}

int FileCommands::importIntoLibrary(int category) {
    const auto path = chooseUntil(filedialog::importIntoLibrary(), {});
    if (!path) {
        return 0;
    }
    const ProgramFileKind kind = programFileKind(pathToUtf8(*path));
    if (kind == ProgramFileKind::Other || kind == ProgramFileKind::Library) {
        return 0;
    }
    const int before = m_data.libraryCount;
    {
        const std::size_t room = libraryRoom();
        const auto bytes = readForImport(*path, kind, room);
        auto imported = bytes ? importablePrograms(*bytes, kind, room)
                              : ReadResult<ImportedPrograms>(bytes.refusal());
        if (!imported) {
            refused(*path, imported.refusal());
            libraryRefused(*path, imported.refusal());
            return 0;
        }
        BusyPointer busy(m_hooks.setBusy);
        appendToLibrary(std::move(imported->records), category);
        loadedWithSkips(*path, imported->scan, "Programs");
    }
    if (m_hooks.libraryImported) {
        m_hooks.libraryImported();
    }
    return m_data.libraryCount - before;
}

void FileCommands::librarySaved() {
    m_librarySaved = libraryFingerprint(m_categoryNames, m_data.library, m_data.libraryCount);
}

bool FileCommands::libraryHasUnsavedChanges() const {
    return m_data.libraryCount > 0 && libraryFingerprint(m_categoryNames, m_data.library,
                                                         m_data.libraryCount) != m_librarySaved;
}

void FileCommands::libraryRefused(const std::filesystem::path& file, const FileRefusal& why) {
    if (m_hooks.libraryRefused) {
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
    if (kind != ProgramFileKind::Programs && kind != ProgramFileKind::ProgramBank &&
        kind != ProgramFileKind::SysEx) {
        return false;
    }
    const auto bytes = kind == ProgramFileKind::Programs
                           ? readFilePrefix(*path, kSlotsPerBank * kProgramsRecordSize)
                           : readWholeFile(*path, kMaxOpenEndedFileSize);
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
    const std::vector<ProgramRecord> records = filledPrograms(m_data.phantomBanks[bank]);
    // The window comes back however the dialog ends: saved, cancelled or failed.
    const ScopedSwitch minimised(setMinimised);
    const auto path = chooseSavePath(filedialog::savePhantomBank());
    if (!path || !writeSaved(*path, buildProgramsFile(records))) {
        return false;
    }
    if (m_hooks.phantomBankFileChanged) {
        m_hooks.phantomBankFileChanged(bank, fileNameOf(pathToUtf8(*path)));
    }
    return true;
}

} // namespace veltrix
