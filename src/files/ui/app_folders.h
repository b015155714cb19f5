#pragma once

// The folders of the running program, as the toolkit knows them.

#include <QString>

#include <filesystem>
#include <string_view>

namespace veltrix {

std::filesystem::path pathFromQString(const QString& text);
QString qStringFromPath(const std::filesystem::path& path);

// The folder of the executable.
std::filesystem::path programFolder();
// Where settings and automatic save files live: the program folder when writable, else the
// user's application data folder.
std::filesystem::path dataFolder();
// A read-only file shipped with the program (the factory Wave Shapes, help): the program
// folder, then the install's share folder, then the data folder. When none holds it, the
// program folder's path, so that the reader finds nothing there and falls back.
std::filesystem::path shippedFilePath(std::string_view name);

} // namespace veltrix
