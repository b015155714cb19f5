// The sound-design tools in the running editor: the Morpher and the genetics window, their
// main-window items, the Morpher's controller settings and its active flag.

#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/ui/app_harness.h"
#include "app/ui/main_window.h"
#include "app/ui/message_dialogs.h"
#include "tools/ui/genetics_window.h"
#include "tools/ui/morpher_window.h"

namespace veltrix {

// Requires m_main to exist, since it reads the main window's hooks and area without a check; the
// two menu items then lead to openMorpher and openGenetics.
void AppHarness::wireTools() {
    MainWindowHooks& hooks = m_main->hooks();
    hooks.showMorpher = [this] { openMorpher(); };
    hooks.showGenetics = [this] { openGenetics(); };
    // The controller moves the Morpher only while it is the active window.
    connect(m_main->mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        // Until the Morpher is first opened, activating other windows has nothing to switch off.
        if (m_morpher == nullptr) {
            return;
        }
        // Any other window becoming active deactivates the Morpher, and so does a null sub, which
        // the area sends when no window is active.
        if (sub != nullptr && sub->widget() == m_morpher) {
            m_morpher->activate();
        } else {
            m_morpher->deactivate();
        }
    });
}

void AppHarness::openMorpher() {
    if (m_main == nullptr) {
        return;
    }
    // Built once and kept; later calls only show and activate it again.
    if (m_morpher == nullptr) {
        m_morpher = new MorpherWindow(m_context, m_stores.program, m_scheduler,
                                      m_settings.morpherController, m_settings.morpherChannel);
        // The chosen controller and channel go straight into the settings, so they are saved and
        // also handed to the next Morpher built here.
        m_morpher->controllerChosen = [this](int controller, int channel) {
            m_settings.morpherController = controller;
            m_settings.morpherChannel = channel;
        };
        m_morpher->showMessage = [this](const QString& text) { message(text.toStdString()); };
    }
    m_main->showChild(m_morpher);
    // Activated directly as well as through the area's activation signal wired in wireTools.
    m_morpher->activate();
}

void AppHarness::openGenetics() {
    if (m_main == nullptr) {
        return;
    }
    if (m_genetics == nullptr) {
        GeneticsWindow::Hooks hooks;
        hooks.showMessage = [this](const QString& text) { message(text.toStdString()); };
        // The save of the top offspring goes to the file commands, with the minimising callback
        // passed through unchanged.
        hooks.saveTopOffspring = [this](const std::vector<ProgramRecord>& records,
                                        const std::function<void(bool)>& setMinimised) {
            m_files->saveTopOffspring(records, setMinimised);
        };
        m_genetics = new GeneticsWindow(m_context, m_stores.program, m_random, std::move(hooks));
    }
    m_main->showChild(m_genetics);
}

MorpherWindow* AppHarness::morpherWindow() const {
    return m_morpher.data();
}

GeneticsWindow* AppHarness::geneticsWindow() const {
    return m_genetics.data();
}

} // namespace veltrix
