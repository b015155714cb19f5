#include "files/ui/file_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

#include "files/ui/app_folders.h"

namespace veltrix {

namespace {

// Resumes the inputs on every way out of the dialog.
class InputPause {
public:
    explicit InputPause(const std::function<void(bool)>& suspend) : m_suspend(suspend) {
        if (m_suspend) {
            m_suspend(true);
        }
    }
    ~InputPause() {
        if (m_suspend) {
            m_suspend(false);
        }
    }
    InputPause(const InputPause&) = delete;
    InputPause& operator=(const InputPause&) = delete;

private:
    const std::function<void(bool)>& m_suspend;
};

} // namespace

FileDialogFrame::FileDialogFrame(QWidget* parent)
    : m_parent(parent), m_lastFolder(pathFromQString(QDir::currentPath())) {}

std::optional<std::filesystem::path> FileDialogFrame::run(const FileDialogSpec& spec) {
    InputPause pause(m_suspend);

    const bool save = spec.mode == FileDialogSpec::Mode::Save;
    QFileDialog dialog(m_parent, QString::fromStdString(spec.title), qStringFromPath(m_lastFolder),
                       QString::fromStdString(qtFilterText(spec.filter)));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QString::fromStdString(spec.defaultExtension));
    if (!m_native) {
        dialog.setOption(QFileDialog::DontUseNativeDialog);
    }
    if (!spec.proposedName.empty()) {
        // A proposed full path also chooses the folder; a bare name stays in the last folder.
        const QString proposed = QString::fromStdString(spec.proposedName);
        const QFileInfo info(proposed);
        if (info.isAbsolute()) {
            dialog.setDirectory(info.absolutePath());
        }
        dialog.selectFile(info.isAbsolute() ? info.fileName() : proposed);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    const std::filesystem::path chosen = pathFromQString(dialog.selectedFiles().constFirst());
    m_lastFolder = chosen.parent_path();
    return chosen;
}

FileChooser FileDialogFrame::chooser() {
    return [this](const FileDialogSpec& spec) { return run(spec); };
}

} // namespace veltrix
