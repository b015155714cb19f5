#pragma once

// The folders of the running program, as the toolkit knows them.

#include <QString>

#include <filesystem>
#include <string_view>

#include "app/data_location.h"

namespace veltrix {

std::filesystem::path pathFromQString(const QString& text);
QString qStringFromPath(const std::filesystem::path& path);

// The folder of the executable.
std::filesystem::path programFolder();
// Where settings and automatic save files live: the program folder of a portable copy, the
// user's application data folder for an installed copy or a program folder that cannot be
// written. Decided once per run, so everything that asks gets the same answer.
std::filesystem::path dataFolder();
// The same folder with the reason for it, for the About box.
const DataFolderChoice& dataFolderChoice();
// A read-only file shipped with the program (the factory Wave Shapes, help): the program
// folder, then the install's share folder, then the data folder. When none holds it, the
// program folder's path, so that the reader finds nothing there and falls back.
std::filesystem::path shippedFilePath(std::string_view name);

} // namespace veltrix
