/*
 * Points four of the file commands' hooks at Qt dialogs and the override cursor.
 */
#include "files/ui/file_command_dialogs.h"

#include <QApplication>
#include <QString>

#include "app/ui/message_dialogs.h"
#include "files/ui/file_dialog.h"

namespace veltrix {

void installDialogHooks(FileCommandHooks& hooks, FileDialogFrame& frame, QWidget* parent) {
    // The chooser keeps a pointer to frame and the message hooks keep parent, so both must outlive
    // the hooks.
    hooks.chooseFile = frame.chooser();
    hooks.showMessage = [parent](const std::string& text) {
        showMessage(parent, QString::fromStdString(text));
    };
    hooks.showNotice = [parent](const std::string& text) {
        showNotice(parent, QString::fromStdString(text), NoticeButtons::Ok);
    };
    hooks.setBusy = [](bool busy) {
        // Qt stacks override cursors, so every true needs one matching false before the normal
        // pointer returns.
        if (busy) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
        } else {
            QApplication::restoreOverrideCursor();
        }
    };
}

} // namespace veltrix
