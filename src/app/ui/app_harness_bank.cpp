// The Program bank window, the write dialogs and the patch view, wired into the application.

#include "app/ui/app_harness.h"
#include "app/ui/main_window.h"
#include "library/ui/write_dialog.h"

namespace veltrix {

void AppHarness::wireBank() {
    MainWindowHooks& hooks = m_main->hooks();
    hooks.writeProgram = [this] { openWriteProgramDialog(); };
}

void AppHarness::openWriteProgramDialog() {
    if (m_main == nullptr) {
        return;
    }
    WriteDialog dialog(WriteDialog::Kind::Program, m_context, m_stores, m_main);
    dialog.exec();
}

void AppHarness::openWriteComboDialog() {
    if (m_main == nullptr) {
        return;
    }
    WriteDialog dialog(WriteDialog::Kind::Combo, m_context, m_stores, m_main);
    dialog.exec();
}

} // namespace veltrix
