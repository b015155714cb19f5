// The Program bank window, the write dialogs and the patch view, wired into the application.

#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/ui/editor_application.h"
#include "app/ui/keyboard_routing_filter.h"
#include "app/ui/main_window.h"
#include "app/ui/pick_menu.h"
#include "library/ui/patch_view_window.h"
#include "library/ui/program_bank_window.h"
#include "library/ui/write_dialog.h"

namespace veltrix {

// Wires the Program bank window into the application. It registers the main window's write and
// patch-view hooks, builds the bank window with callbacks into the application, restores its width
// mode, and places it on the left. It dereferences m_main without a check, so the main window must
// already exist.
void EditorApplication::wireBank() {
    MainWindowHooks& hooks = m_main->hooks();
    hooks.writeProgram = [this] { openWriteProgramDialog(); };

    ProgramBankWindow::Hooks bank;
    bank.widthChanged = [this] {
        if (m_main != nullptr) {
            m_main->placeFixedChildren();
        }
    };
    // The mode is kept as an int in the settings so that the check below can bring back Wide on
    // the next start.
    bank.widthModeChanged = [this](int mode) { m_settings.programBankWide = mode; };
    bank.mainShortcuts = [this](int key, KeyModifiers modifiers) {
        return m_main != nullptr && m_main->handleShortcut(key, modifiers);
    };
    bank.saveProgram = [this](const std::string& data, const std::string& name) {
        m_files->saveSingleProgram(data, name);
    };
    bank.loadProgram = [this] { m_files->loadSingleProgram(); };
    bank.feedback = [this](const QString& text) {
        if (m_main != nullptr) {
            m_main->showFeedback(text);
        }
    };
    // Compares the stored record at bank b, slot `slot` with the current edit buffer. at() throws
    // std::out_of_range for a bank or slot outside the stored banks instead of reading past them.
    bank.compareWithEditBuffer = [this](int b, int slot) {
        const ProgramRecord& stored =
            m_data.programBanks.at(static_cast<std::size_t>(b)).at(static_cast<std::size_t>(slot));
        ProgramRecord buffer;
        buffer.data = m_stores.program.editBufferData();
        buffer.name = m_stores.program.currentName();
        openProgramCompare(buffer, QStringLiteral("Edit buffer"), stored,
                           QString::fromStdString(slotLabel(b, slot)));
    };
    bank.findSimilar = [this](int b, int slot) {
        // Similarity search takes one flat bank index: with N slots per bank, bank 2 slot 5
        // becomes 2N + 5.
        findSimilar(SoundLocation{SoundSource::Bank, b * kSlotsPerBank + slot});
    };
    m_programBank = new ProgramBankWindow(m_context, m_stores, *m_pickMenus, std::move(bank));
    KeyboardRoutingFilter::setWindowKind(m_programBank, WindowKind::ProgramBank);
    // Keys arriving while the bank window is the routed kind go to its own handler. With no bank
    // window the key counts as unhandled.
    m_keys.setShortcutHandler(WindowKind::ProgramBank, [this](int key, KeyModifiers modifiers) {
        return m_programBank != nullptr && m_programBank->handleShortcut(key, modifiers);
    });
    // The width of the last run.
    if (m_settings.programBankWide == static_cast<int>(ProgramBankWindow::WidthMode::Wide)) {
        m_programBank->setWidthMode(ProgramBankWindow::WidthMode::Wide);
    }
    // Only a Wide setting is applied, so any other stored value leaves the window in its default
    // width.
    m_main->showFixedChild(m_programBank, FixedPlace::Left);

    hooks.showPatchView = [this] { openPatchView(); };
    // Inside the main window the patch view hears of its activation from the area.
    connect(m_main->mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        // Only activation of the patch view's own subwindow refreshes its tooltips. Activations of
        // other children are ignored.
        if (sub != nullptr && m_patchView != nullptr && sub->widget() == m_patchView) {
            m_patchView->refreshTooltips();
        }
    });
}

void EditorApplication::openPatchView() {
    if (m_main == nullptr) {
        return;
    }
    // Created on the first request and kept afterwards, so later calls only show it again. It
    // starts on the bank that is current in the state at creation time.
    if (m_patchView == nullptr) {
        PatchViewWindow::Hooks hooks;
        hooks.showHelp = [this] { showHelp(kHelpPatchView); };
        m_patchView = new PatchViewWindow(m_data.programBanks, *m_files, m_settings.cubasePath,
                                          m_settings.cakewalkPath, std::move(hooks));
        m_patchView->showBank(m_data.state.currentProgramBank);
    }
    m_main->showChild(m_patchView);
}

PatchViewWindow* EditorApplication::patchView() const {
    return m_patchView.data();
}

ProgramBankWindow* EditorApplication::programBank() const {
    return m_programBank.data();
}

// Modal: exec() blocks until the dialog closes, and the stack object is destroyed on return. Both
// write dialogs do nothing without a main window, which is their parent.
void EditorApplication::openWriteProgramDialog() {
    if (m_main == nullptr) {
        return;
    }
    WriteDialog dialog(WriteDialog::Kind::Program, m_context, m_stores, m_main);
    dialog.exec();
}

void EditorApplication::openWriteComboDialog() {
    if (m_main == nullptr) {
        return;
    }
    WriteDialog dialog(WriteDialog::Kind::Combo, m_context, m_stores, m_main);
    dialog.exec();
}

} // namespace veltrix
