#pragma once

// Where the editor keeps its fixed-name files (settings, automatic save files): the program
// folder when it can be written, as a portable copy expects, else the user's data folder, so an
// installed copy never loses its banks. Read-only files shipped with the program are looked up
// in a list of folders.

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace veltrix {

// True when a file can be created and removed in the folder; permissions alone do not tell on
// every system.
bool isWritableFolder(const std::filesystem::path& folder);

// The program folder when writable, else the user's folder (created when missing).
std::filesystem::path chooseDataFolder(const std::filesystem::path& programFolder,
                                       const std::filesystem::path& userFolder);

// The first folder holding a regular file of that name.
std::optional<std::filesystem::path>
findShippedFile(std::string_view name, const std::vector<std::filesystem::path>& folders);

} // namespace veltrix
