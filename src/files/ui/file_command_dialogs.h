#pragma once

// Connects the file commands to the editor's dialogs: the common file dialog frame, the
// message window, the notice box and the busy pointer.

#include "files/file_commands.h"

class QWidget;

namespace veltrix {

class FileDialogFrame;

// Sets chooseFile, showMessage, showNotice and setBusy; the other hooks are left as they are.
void installDialogHooks(FileCommandHooks& hooks, FileDialogFrame& frame, QWidget* parent);

} // namespace veltrix
