// Playing: the computer-keyboard player behind the key routing, the virtual piano in the main
// window, the controller map behind every control change, and the joystick, controller
// sliders and controller setup windows.

#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSlider>

#include "app/ui/app_harness.h"
#include "app/ui/display_text.h"
#include "app/ui/main_window.h"
#include "app/ui/message_dialogs.h"
#include "controllers/joystick_controls.h"
#include "controllers/performance.h"
#include "controllers/ui/cc_sliders_window.h"
#include "controllers/ui/controller_setup_window.h"
#include "controllers/ui/joystick_window.h"
#include "controllers/ui/piano_keys.h"

namespace veltrix {

void AppHarness::wirePlay() {
    m_performance = std::make_unique<PerformanceControls>(
        m_context, m_stores, PlayValues{m_settings.playChannel, m_settings.playVelocity});
    PerformanceControls& play = *m_performance;
    resetControllerMap = [this] { m_performance->map.reset(); };
    releaseHeldNotes = [this] { m_performance->player.allNotesOff(); };
    m_keys.setPlayer([this](int key) { return m_performance->player.keyPressed(key); },
                     [this](int key) { return m_performance->player.keyReleased(key); });
    m_keys.setPlayerKeys([](int key) { return playerKey(key).kind != PlayerKey::Kind::None; });
    m_queues.setControllerMap([this](int channel, int controller, int value) {
        m_performance->map.apply(channel, controller, value);
    });
    play.sender.setFieldC([this](const std::string& text) {
        if (m_main != nullptr) {
            m_main->showFieldC(text);
        }
    });

    KeyboardPlayer::Hooks& keys = play.player.hooks();
    keys.openJoystick = [this] {
        if (m_main != nullptr && m_main->hooks().showJoystick) {
            m_main->hooks().showJoystick();
        }
    };
    keys.togglePiano = [this] { togglePianoWithoutRecording(); };
    keys.addSnapshot = [this] {
        if (m_main != nullptr && m_main->hooks().addSnapshot) {
            m_main->hooks().addSnapshot();
        }
    };
    keys.viewSnapshots = [this] {
        if (m_main != nullptr && m_main->hooks().viewSnapshots) {
            m_main->hooks().viewSnapshots();
        }
    };
    keys.sequencerStart = [this] { m_ports.sequencerStart(); };
    keys.sequencerStop = [this] { m_ports.sequencerStop(); };
    keys.sequencerContinue = [this] { m_ports.sequencerContinue(); };
    // The port layer sends the reset, zeroes the clock follower and releases both reset
    // buttons, the sequencer window's through its hook.
    keys.sequencerReset = [this] { m_ports.sequencerReset(); };
    keys.channelChanged = [this](int channel) {
        if (m_main != nullptr) {
            m_main->channelSlider()->setValue(channel);
        }
    };
    // The joystick's level indicator shows what the keyboard input last played, as the main
    // window's level bar does.
    PortLayer::Callbacks& ports = m_ports.callbacks();
    ports.keyboardLevel = [this, shown = std::move(ports.keyboardLevel)](int level) {
        if (shown) {
            shown(level);
        }
        if (m_joystick != nullptr) {
            m_joystick->setLevel(level);
        }
    };
    connect(this, &AppHarness::mainWindowReady, this, [this] { wirePlayWindows(); });
}

void AppHarness::wirePlayWindows() {
    if (m_main == nullptr || m_piano != nullptr) {
        return;
    }
    m_piano = new PianoKeys(m_performance->player, m_main->pianoKeysPlace());
    m_main->pianoKeysPlace()->layout()->addWidget(m_piano);
    MainWindowHooks& hooks = m_main->hooks();
    hooks.showJoystick = [this] { openJoystick(); };
    hooks.showCcSliders = [this] { openCcSliders(); };
    hooks.showControllerMap = [this] { openControllerSetup(); };
    // The joystick stays in front of every other tool window; the area raises the window it
    // activates after telling so, hence the raise once that is done.
    connect(
        m_main->mdiArea(), &QMdiArea::subWindowActivated, this,
        [this] {
            if (m_joystick != nullptr && m_joystick->isVisible() &&
                m_joystick->parentWidget() != nullptr) {
                m_joystick->parentWidget()->raise();
            }
        },
        Qt::QueuedConnection);
}

void AppHarness::togglePianoWithoutRecording() {
    if (m_main == nullptr) {
        return;
    }
    // F3 shows or hides the piano for now; only the menu item and the toolbar button decide
    // whether it shows at the next start.
    if (auto* panel = m_main->findChild<QWidget*>(QStringLiteral("pianoPanel"))) {
        panel->setVisible(!panel->isVisible());
    }
}

PianoKeys* AppHarness::pianoKeys() const {
    return m_piano.data();
}

void AppHarness::openJoystick() {
    if (m_main == nullptr) {
        return;
    }
    const bool creating = m_joystick == nullptr;
    if (creating) {
        Settings& s = m_settings;
        m_joystick = new JoystickWindow(
            m_performance->sender, m_performance->player,
            {s.joystickLeftController, s.joystickRightController, s.joystickAutoReset},
            m_folder / kJoycntFileName);
        m_joystick->setChannelChosen([this](int channel) {
            if (m_main != nullptr) {
                m_main->channelSlider()->setValue(channel);
            }
        });
    }
    QMdiSubWindow* active = m_main->mdiArea()->activeSubWindow();
    m_main->showChild(m_joystick);
    if (auto* frame = qobject_cast<QMdiSubWindow*>(m_joystick->parentWidget())) {
        // Closing unloads the window with its frame; the next opening builds it afresh.
        frame->setAttribute(Qt::WA_DeleteOnClose, true);
        frame->raise();
        // Made topmost without taking the focus from the window the user plays in.
        if (creating && active != nullptr && active != frame && active->isVisible()) {
            m_main->mdiArea()->setActiveSubWindow(active);
            frame->raise();
        }
    }
}

void AppHarness::openCcSliders() {
    if (m_main == nullptr) {
        return;
    }
    if (m_ccSliders == nullptr) {
        m_ccSliders = new CcSlidersWindow(m_context, m_performance->sender, m_stores.mainSettings);
    }
    m_main->showChild(m_ccSliders);
    m_ccSliders->open();
}

void AppHarness::openControllerSetup() {
    if (m_main == nullptr) {
        return;
    }
    if (m_controllerSetup == nullptr) {
        ControllerSetupWindow::Hooks hooks;
        hooks.chooseFile = [this](const FileDialogRequest& request) {
            const FileChooser& choose = m_files->hooks().chooseFile;
            return choose ? choose(request) : std::nullopt;
        };
        hooks.showMessage = [this](const QString& text) { message(text.toStdString()); };
        m_controllerSetup = new ControllerSetupWindow(
            m_performance->setup, m_catalogue, m_folder / kDefaultSetupFileName, std::move(hooks));
    }
    m_main->showChild(m_controllerSetup);
}

JoystickWindow* AppHarness::joystickWindow() const {
    return m_joystick.data();
}

CcSlidersWindow* AppHarness::ccSlidersWindow() const {
    return m_ccSliders.data();
}

ControllerSetupWindow* AppHarness::controllerSetupWindow() const {
    return m_controllerSetup.data();
}

} // namespace veltrix
