#pragma once

// Where the editor keeps the files it writes (settings, automatic save files, phantom banks,
// snapshots, templates) and where it finds the read-only files it ships with.
//
// A copy run from a folder the user owns (the build tree, a copied or unpacked folder) keeps
// its files beside the program, as it always has, so existing users' files and scripts keep
// working. An installed copy (the program in <prefix>/bin, its read-only files in
// <prefix>/share/veltrix-editor) keeps them in the user's own data folder: /usr/bin is no place
// for one user's banks, even when the administrator starts the editor and could write there.

#include <filesystem>

namespace veltrix {

// The folder an installation puts the read-only files in, beside the program's bin folder.
std::filesystem::path installShareFolder(const std::filesystem::path& programFolder);

// True when the program runs from an installation: its share folder is there.
bool isInstalledCopy(const std::filesystem::path& programFolder);

// True when nobody is meant to write in the folder: it is missing or not a folder, no one has
// write permission on it (which the administrator could override, but should not), or a file
// cannot be created in it.
bool isReadOnlyFolder(const std::filesystem::path& folder);

enum class DataFolderReason {
    ProgramFolder,  // portable use: beside the program
    Installed,      // an installed copy: the user's data folder
    ReadOnlyFolder, // the program folder cannot be written: the user's data folder
};

struct DataFolderChoice {
    std::filesystem::path folder;
    DataFolderReason reason = DataFolderReason::ProgramFolder;
};

// The data folder for a program in programFolder. The user's folder is created when it is the
// choice, and nothing is copied into it: what the editor ships it reads from the share folder,
// so the user's folder only ever holds what the user made.
DataFolderChoice chooseEditorDataFolder(const std::filesystem::path& programFolder,
                                        const std::filesystem::path& userFolder);

} // namespace veltrix
