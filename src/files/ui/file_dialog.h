#pragma once

// The one frame every file dialog of the editor runs in: both MIDI inputs are paused while the
// dialog is open and resumed when it closes, however it closes; a confirmed dialog makes its
// folder the last folder, where the next dialog starts.

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "files/file_dialog_request.h"

class QWidget;

namespace veltrix {

class FileDialogFrame {
public:
    explicit FileDialogFrame(QWidget* parent = nullptr);

    void setParent(QWidget* parent) { m_parent = parent; }
    // Called with true before a dialog opens and with false after it closes.
    void setInputSuspender(std::function<void(bool suspended)> suspend) {
        m_suspend = std::move(suspend);
    }
    // The platform's own dialog, or Qt's (tests and systems without a native one).
    void setNativeDialogs(bool native) { m_native = native; }

    [[nodiscard]] const std::filesystem::path& lastFolder() const { return m_lastFolder; }
    void setLastFolder(const std::filesystem::path& folder) { m_lastFolder = folder; }

    // Nothing when the user cancels.
    std::optional<std::filesystem::path> run(const FileDialogRequest& request);
    // Several existing files at once; an empty list when the user cancels.
    std::vector<std::filesystem::path> runSeveral(const FileDialogRequest& request);
    // This frame as the file commands' chooser.
    FileChooser chooser();
    FileListChooser listChooser();

private:
    // The chosen files, or nothing when cancelled.
    std::optional<std::vector<std::filesystem::path>> exec(const FileDialogRequest& request);

    QWidget* m_parent;
    std::function<void(bool)> m_suspend;
    std::filesystem::path m_lastFolder;
    bool m_native = true;
};

} // namespace veltrix
