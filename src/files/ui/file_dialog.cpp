/*
 * Runs a Qt file dialog for a FileDialogRequest while m_suspend pauses the inputs. run and
 * runSeveral copy the request, force one or several files, and share exec. exec updates
 * m_lastFolder after an accepted dialog.
 */
#include "files/ui/file_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "files/scoped_switch.h"
#include "files/ui/app_folders.h"

namespace veltrix {

namespace {

// Resumes the inputs on every way out of the dialog.
using InputPause = ScopedSwitch;

} // namespace

// The first dialog opens in the current directory until a choice or setLastFolder moves it.
FileDialogFrame::FileDialogFrame(QWidget* parent)
    : m_parent(parent), m_lastFolder(pathFromQString(QDir::currentPath())) {}

std::optional<std::vector<std::filesystem::path>>
FileDialogFrame::exec(const FileDialogRequest& request) {
    // Held for the whole call, so m_suspend gets true now and false on every return, accepted or
    // cancelled. With no suspender set, nothing is called.
    InputPause pause(m_suspend);

    const bool save = request.mode == FileDialogRequest::Mode::Save;
    QFileDialog dialog(m_parent, QString::fromStdString(request.title),
                       qStringFromPath(m_lastFolder),
                       QString::fromStdString(qtFilterText(request.filter)));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts a file that does not exist yet; opening requires one or several existing
    // files.
    dialog.setFileMode(save              ? QFileDialog::AnyFile
                       : request.several ? QFileDialog::ExistingFiles
                                         : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    if (!m_native) {
        dialog.setOption(QFileDialog::DontUseNativeDialog);
    }
    // Example: "/tmp/bank.qvp" opens in /tmp with bank.qvp selected.
    if (!request.proposedName.empty()) {
        // A proposed full path also chooses the folder; a bare name stays in the last folder.
        const QString proposed = QString::fromStdString(request.proposedName);
        const QFileInfo info(proposed);
        if (info.isAbsolute()) {
            dialog.setDirectory(info.absolutePath());
        }
        dialog.selectFile(info.isAbsolute() ? info.fileName() : proposed);
    }
    // A cancelled or empty choice leaves the last folder unchanged.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    std::vector<std::filesystem::path> chosen;
    for (const QString& file : dialog.selectedFiles()) {
        chosen.push_back(pathFromQString(file));
    }
    // The folder of the first chosen file becomes the next starting folder.
    m_lastFolder = chosen.front().parent_path();
    return chosen;
}

std::optional<std::filesystem::path> FileDialogFrame::run(const FileDialogRequest& request) {
    FileDialogRequest one = request;
    one.several = false;
    auto chosen = exec(one);
    if (!chosen) {
        return std::nullopt;
    }
    return chosen->front();
}

std::vector<std::filesystem::path> FileDialogFrame::runSeveral(const FileDialogRequest& request) {
    FileDialogRequest many = request;
    many.several = true;
    // A cancel becomes an empty list, so callers cannot tell it from choosing nothing.
    return exec(many).value_or(std::vector<std::filesystem::path>{});
}

FileChooser FileDialogFrame::chooser() {
    // The returned function keeps this pointer, so the frame must outlive every copy of it.
    return [this](const FileDialogRequest& request) { return run(request); };
}

FileListChooser FileDialogFrame::listChooser() {
    return [this](const FileDialogRequest& request) { return runSeveral(request); };
}

} // namespace veltrix
