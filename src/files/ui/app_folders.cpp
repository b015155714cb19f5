/*
 * Converts between Qt strings and filesystem paths and locates the program folder, the data folder
 * and shipped files. Both conversions pass through UTF-16 rather than an 8-bit string.
 */
#include "files/ui/app_folders.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include "files/data_folder.h"

namespace veltrix {

std::filesystem::path pathFromQString(const QString& text) {
    return std::filesystem::path(text.toStdU16String());
}

QString qStringFromPath(const std::filesystem::path& path) {
    return QString::fromStdU16String(path.u16string());
}

std::filesystem::path programFolder() {
    return pathFromQString(QCoreApplication::applicationDirPath());
}

const DataFolderChoice& dataFolderChoice() {
    // The folder is chosen on the first call; every later call returns this same object.
    static const DataFolderChoice choice = [] {
        const QString user = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        return chooseEditorDataFolder(programFolder(), pathFromQString(user));
    }();
    return choice;
}

std::filesystem::path dataFolder() {
    return dataFolderChoice().folder;
}

std::filesystem::path shippedFilePath(std::string_view name) {
    const auto program = programFolder();
    // Searched in this order, so a copy beside the executable wins over the share folder and the
    // data folder.
    const std::vector<std::filesystem::path> folders = {program, installShareFolder(program),
                                                        dataFolder()};
    return findShippedFile(name, folders).value_or(program / name);
}

} // namespace veltrix
