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

std::filesystem::path dataFolder() {
    const QString user = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return chooseDataFolder(programFolder(), pathFromQString(user));
}

std::filesystem::path shippedFilePath(std::string_view name) {
    const auto program = programFolder();
    const std::vector<std::filesystem::path> folders = {
        program, program.parent_path() / "share" / "veltrix-editor", dataFolder()};
    return findShippedFile(name, folders).value_or(program / name);
}

} // namespace veltrix
