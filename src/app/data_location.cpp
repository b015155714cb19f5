/*
 * Decides where the editor writes its files. An installation is recognised by a share folder
 * beside the program's bin folder. A folder counts as read-only when it is missing, has no write
 * bits, or fails isWritableFolder. chooseEditorDataFolder tries those two tests in that order and
 * falls back to the user folder when either holds.
 */
#include "app/data_location.h"

#include <system_error>

#include "files/data_folder.h"

namespace veltrix {

namespace {

constexpr const char* kShareFolderName = "veltrix-editor";

} // namespace

std::filesystem::path installShareFolder(const std::filesystem::path& programFolder) {
    // For /usr/bin this gives /usr/share/veltrix-editor; the folder is only named here, not
    // checked.
    return programFolder.parent_path() / "share" / kShareFolderName;
}

bool isInstalledCopy(const std::filesystem::path& programFolder) {
    std::error_code ec;
    // The error_code overload keeps a failed lookup from throwing, and such a lookup reads as not
    // installed.
    return !programFolder.empty() &&
           std::filesystem::is_directory(installShareFolder(programFolder), ec);
}

bool isReadOnlyFolder(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(folder, ec);
    // A folder whose status cannot be read, or a file standing in its place, counts as read-only.
    if (ec || !fs::is_directory(status)) {
        return true;
    }
    constexpr fs::perms kAnyWrite =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if ((status.permissions() & kAnyWrite) == fs::perms::none) {
        return true;
    }
    return !isWritableFolder(folder);
}

DataFolderChoice chooseEditorDataFolder(const std::filesystem::path& programFolder,
                                        const std::filesystem::path& userFolder) {
    DataFolderChoice choice;
    // Installation is tested first, so an installed copy uses the user folder even when its
    // program folder can be written.
    if (isInstalledCopy(programFolder)) {
        choice.reason = DataFolderReason::Installed;
    } else if (isReadOnlyFolder(programFolder)) {
        choice.reason = DataFolderReason::ReadOnlyFolder;
    } else {
        choice.folder = programFolder;
        return choice;
    }
    // A folder that cannot be made shows at the first save, with the failing file named.
    std::error_code ec;
    std::filesystem::create_directories(userFolder, ec);
    choice.folder = userFolder;
    return choice;
}

} // namespace veltrix
