// Playing: the computer-keyboard player behind the key routing, the virtual piano in the main
// window, the controller map behind every control change, and the joystick, controller
// sliders and controller setup windows.

#include <QGuiApplication>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSlider>

#include <algorithm>

#include "app/ui/display_text.h"
#include "app/ui/editor_application.h"
#include "app/ui/keyboard_routing_filter.h"
#include "app/ui/main_window.h"
#include "app/ui/message_dialogs.h"
#include "controllers/joystick_controls.h"
#include "controllers/performance.h"
#include "controllers/ui/cc_sliders_window.h"
#include "controllers/ui/controller_setup_window.h"
#include "controllers/ui/joystick_window.h"
#include "controllers/ui/piano_keys.h"

#include <algorithm>

namespace veltrix {

namespace {
constexpr int kJoystickMargin = 24;
constexpr int kJoystickTop = 96;
} // namespace

void EditorApplication::wirePlay() {
    m_performance = std::make_unique<PerformanceControls>(
        m_context, m_stores, PlayValues{m_settings.playChannel, m_settings.playVelocity});
    PerformanceControls& play = *m_performance;
    resetControllerMap = [this] { m_performance->map.reset(); };
    releaseHeldNotes = [this] { m_performance->player.allNotesOff(); };
    m_keys.setPlayer([this](int key) { return m_performance->player.keyPressed(key); },
                     [this](int key) { return m_performance->player.keyReleased(key); });
    m_keys.setPlayerKeys([](int key) { return playerKey(key).kind != PlayerKey::Kind::None; });
    m_keys.setPanic([this] { m_performance->player.panic(); });
    // Keys released while another application has the keyboard never reach the player: what
    // it started ends when the editor loses the keyboard.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state != Qt::ApplicationActive) {
                    m_performance->player.releaseAll();
                    if (m_piano != nullptr) {
                        m_piano->update();
                    }
                }
            });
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
    keys.panicked = [this] {
        if (m_joystick != nullptr) {
            m_joystick->showSpringsAtRest();
        }
        if (m_piano != nullptr) {
            m_piano->update();
        }
    };
    keys.keyboardNotesChanged = [this] {
        if (m_piano != nullptr) {
            m_piano->update();
        }
    };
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
    connect(this, &EditorApplication::mainWindowReady, this, [this] { wirePlayWindows(); });
}

void EditorApplication::wirePlayWindows() {
    if (m_main == nullptr || m_piano != nullptr) {
        return;
    }
    m_piano = new PianoKeys(m_performance->player, m_main->pianoKeysPlace());
    m_main->pianoKeysPlace()->layout()->addWidget(m_piano);
    // Esc on the piano, or on its sliders, is the panic.
    if (auto* panel = m_main->findChild<QWidget*>(QStringLiteral("pianoPanel"))) {
        KeyboardRoutingFilter::setPlayWindow(panel);
    }
    MainWindowHooks& hooks = m_main->hooks();
    hooks.showJoystick = [this] { openJoystick(); };
    hooks.showCcSliders = [this] { openCcSliders(); };
    hooks.showControllerMap = [this] { openControllerSetup(); };
    hooks.panic = [this] { m_performance->player.panic(); };
}

void EditorApplication::togglePianoWithoutRecording() {
    if (m_main == nullptr) {
        return;
    }
    // F3 shows or hides the piano for now; only the menu item and the toolbar button decide
    // whether it shows at the next start.
    if (auto* panel = m_main->findChild<QWidget*>(QStringLiteral("pianoPanel"))) {
        panel->setVisible(!panel->isVisible());
    }
}

PianoKeys* EditorApplication::pianoKeys() const {
    return m_piano.data();
}

void EditorApplication::openJoystick() {
    if (m_main == nullptr) {
        return;
    }
    const bool creating = m_joystick == nullptr;
    if (creating) {
        Settings& s = m_settings;
        // A tool window of the main window: it stays above the editor on every platform,
        // without being raised again after each activation.
        m_joystick = new JoystickWindow(
            m_performance->sender, m_performance->player,
            {s.joystickLeftController, s.joystickRightController, s.joystickAutoReset},
            m_folder / kJoycntFileName, m_main);
        KeyboardRoutingFilter::setPlayWindow(m_joystick);
        m_joystick->setChannelChosen([this](int channel) {
            if (m_main != nullptr) {
                m_main->channelSlider()->setValue(channel);
            }
        });
    }
    if (creating) {
        // First shown near the top right of the editor, clear of the bank windows.
        const QSize size = m_joystick->sizeHint();
        const QPoint at = m_main->mapToGlobal(
            QPoint(std::max(0, m_main->width() - size.width() - kJoystickMargin), kJoystickTop));
        m_joystick->move(at);
    }
    if (m_joystick->isMinimized()) {
        m_joystick->showNormal();
    }
    m_joystick->show();
    m_joystick->raise();
}

void EditorApplication::openCcSliders() {
    if (m_main == nullptr) {
        return;
    }
    if (m_ccSliders == nullptr) {
        m_ccSliders = new CcSlidersWindow(m_context, m_performance->sender, m_stores.mainSettings);
        KeyboardRoutingFilter::setPlayWindow(m_ccSliders);
    }
    m_main->showChild(m_ccSliders);
    m_ccSliders->open();
}

void EditorApplication::openControllerSetup() {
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

JoystickWindow* EditorApplication::joystickWindow() const {
    return m_joystick.data();
}

CcSlidersWindow* EditorApplication::ccSlidersWindow() const {
    return m_ccSliders.data();
}

ControllerSetupWindow* EditorApplication::controllerSetupWindow() const {
    return m_controllerSetup.data();
}

} // namespace veltrix
