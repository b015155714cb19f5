/*
 * Decides where the editor's fixed-name files live and finds the files shipped with it.
 * Writability is tested by opening a probe file in the folder. chooseDataFolder builds on that
 * test, and findShippedFile searches the folders in the order given.
 */
#include "files/data_folder.h"

#include <system_error>

#include "files/atomic_write.h"

namespace veltrix {

bool isWritableFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
        return false;
    }
    // The probe is an atomic file that is never committed: created, then removed again.
    const AtomicFile probe(folder / ".veltrix-write-probe");
    return probe.isOpen();
}

std::filesystem::path chooseDataFolder(const std::filesystem::path& programFolder,
                                       const std::filesystem::path& userFolder) {
    if (isWritableFolder(programFolder)) {
        return programFolder;
    }
    std::error_code ec;
    // The error is kept in ec and dropped, so the user folder is returned even when it could not
    // be created.
    std::filesystem::create_directories(userFolder, ec);
    return userFolder;
}

std::optional<std::filesystem::path>
findShippedFile(std::string_view name, const std::vector<std::filesystem::path>& folders) {
    for (const auto& folder : folders) {
        std::error_code ec;
        const auto candidate = folder / name;
        if (std::filesystem::is_regular_file(candidate, ec)) {
            return candidate;
        }
    }
    return std::nullopt;
}

} // namespace veltrix
