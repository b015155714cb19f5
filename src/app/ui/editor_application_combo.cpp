// Combo mode and the instrument's global settings: the Combo editor, the Main Settings window
// and how the main window opens and places them.

#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/ui/editor_application.h"
#include "app/ui/main_window.h"
#include "editors/ui/combo_editor_window.h"
#include "editors/ui/main_settings_window.h"
#include "library/ui/combo_bank_window.h"

namespace veltrix {

// Registers the main-window hooks for Main Settings and the Combo windows, and follows subwindow
// activation for Main Settings. Like wireBank, it dereferences m_main without a check.
void EditorApplication::wireCombo() {
    MainWindowHooks& hooks = m_main->hooks();
    hooks.showMainSettings = [this] { openMainSettings(); };
    // The flag decides the action: true creates and shows both combo windows, false only hides
    // them.
    hooks.showComboWindows = [this](bool comboMode) { showComboWindows(comboMode); };
    // "Write Combo to Veltrix" stands in the toolbar in Combo mode only.
    hooks.writeCombo = [this] {
        // The hook can still be called outside Combo mode, so the state is checked here and the
        // call is dropped there.
        if (m_data.state.inComboMode()) {
            openWriteComboDialog();
        }
    };
    // Each activation of the Main Settings window asks the instrument for its values.
    connect(m_main->mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        if (sub != nullptr && m_mainSettings != nullptr && sub->widget() == m_mainSettings) {
            m_mainSettings->activated();
        }
    });
}

void EditorApplication::openMainSettings() {
    if (m_main == nullptr) {
        return;
    }
    if (m_mainSettings == nullptr) {
        // Created once and kept. Later openings reuse the same window and the same settings store.
        m_mainSettings = new MainSettingsWindow(m_context, m_stores.mainSettings);
    }
    // This must be computed before showChild: after showing, the window is active either way, and
    // only this earlier state tells whether an activation signal will still come to ask the
    // instrument.
    const bool alreadyActive = m_main->mdiArea()->activeSubWindow() != nullptr &&
                               m_main->mdiArea()->activeSubWindow()->widget() == m_mainSettings &&
                               m_mainSettings->isVisible();
    m_main->showChild(m_mainSettings);
    // Shown again while it was the active window: no activation follows, so ask here.
    if (alreadyActive) {
        m_mainSettings->activated();
    }
}

// Combo windows are created lazily and only hidden when leaving Combo mode, so their contents are
// kept for the next switch back. The bank is made and placed top left before the editor is made
// and placed at the top.
void EditorApplication::showComboWindows(bool comboMode) {
    if (m_main == nullptr) {
        return;
    }
    if (!comboMode) {
        if (m_comboEditor != nullptr) {
            m_comboEditor->hide();
        }
        if (m_comboBank != nullptr) {
            m_comboBank->hide();
        }
        return;
    }
    if (m_comboBank == nullptr) {
        ComboBankWindow::Hooks hooks;
        hooks.openPartMenu = [this](const QPoint& at, const std::string& values) {
            if (m_main != nullptr) {
                // The last argument is true for the bank's part menu and false for the editor's.
                // Otherwise both windows open the same main-window menu.
                m_main->showComboPartMenu(at, values, true);
            }
        };
        hooks.widthChanged = [this] {
            if (m_main != nullptr) {
                m_main->placeFixedChildren();
            }
        };
        hooks.saveCombo = [this](const std::string& data, const std::string& name) {
            m_files->saveSingleCombo(data, name);
        };
        hooks.loadCombo = [this] { m_files->loadSingleCombo(); };
        // The bank window reads both the combo store and the main-settings store.
        m_comboBank =
            new ComboBankWindow(m_context, m_stores.combo, m_stores.mainSettings, std::move(hooks));
    }
    // Each call re-places the window, including when it already existed.
    m_main->showFixedChild(m_comboBank, FixedPlace::TopLeft);
    if (m_comboEditor == nullptr) {
        ComboEditorWindow::Hooks hooks;
        hooks.openPartMenu = [this](const QPoint& at, const std::string& values) {
            if (m_main != nullptr) {
                m_main->showComboPartMenu(at, values, false);
            }
        };
        hooks.setComboMode = [this] {
            if (m_main != nullptr) {
                m_main->switchMode(1);
            }
        };
        // The editor gets the program store as well as the combo store.
        m_comboEditor =
            new ComboEditorWindow(m_context, m_stores.combo, m_stores.program, std::move(hooks));
    }
    m_main->showFixedChild(m_comboEditor, FixedPlace::Top);
}

MainSettingsWindow* EditorApplication::mainSettingsWindow() const {
    return m_mainSettings.data();
}

ComboBankWindow* EditorApplication::comboBankWindow() const {
    return m_comboBank.data();
}

ComboEditorWindow* EditorApplication::comboEditor() const {
    return m_comboEditor.data();
}

} // namespace veltrix
