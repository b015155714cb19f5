#pragma once

// " Midi Setup ": choosing, opening and releasing the three MIDI ports, polling the instrument
// with a device inquiry, and the keyboard, thru and clock options. Created hidden at start-up
// (initialise() opens the ports with the saved choices) and shown on demand.

#include <QWidget>
#include <functional>

#include "instrument/instrument_data.h"
#include "instrument/outgoing.h"
#include "midi/connection_status.h"
#include "midi/port_layer.h"
#include "midi/scheduler.h"

class QCheckBox;
class QLabel;
class QComboBox;
class QPushButton;
class QKeyEvent;

namespace veltrix {

inline constexpr int kMidiSetupHelpTopic = 8;
inline constexpr int kPollDelayMs = 100;

class MidiSetupWindow : public QWidget {
    Q_OBJECT
public:
    // What the window needs from the rest of the app. Unset hooks are skipped.
    struct Hooks {
        std::function<void(const QString&)> showMessage; // the message dialog
        std::function<void()> allNotesOff;               // the keyboard player's space-bar action
        std::function<void()> saveSettings;              // write the settings file
        std::function<void(int)> openHelp;               // help file at a topic
        // Keys seen before the controls: without Shift for the computer-keyboard player, with
        // Shift for the window-switching shortcuts. Each returns whether it took the key.
        std::function<bool(QKeyEvent*)> playerKeyDown;
        std::function<bool(QKeyEvent*)> playerKeyUp;
        std::function<bool(QKeyEvent*)> shortcutKey;
        // Makes the built-in simulated instrument answer at once (true) or as through a MIDI
        // cable (false). Unset when there is no built-in instrument: the switch is not shown.
        std::function<void(bool)> simulatorInstant;
    };

    MidiSetupWindow(PortLayer& ports, EditorState& state, Outgoing& outgoing, Scheduler& scheduler,
                    Hooks hooks, QWidget* parent = nullptr);
    ~MidiSetupWindow() override;

    // Start-up: fills the lists, selects the saved ports (saying so when one is not valid) and
    // opens the ports. saved comes from the settings file.
    void initialise(const PortSettings& saved);
    // The values to save in the settings file.
    [[nodiscard]] PortSettings settings() const { return m_ports.settings(); }

    // A device inquiry reply, handed over by the dispatcher.
    void deviceInquiryReply(const Bytes& reply);

    void poll();
    void enable();
    void disable();
    // OFF-LINE editing was switched: on, the instrument is out of reach; off, it may be asked.
    void offlineChanged();

    // Whether the instrument is reached, in plain words (also for the main window's status bar).
    [[nodiscard]] const LinkStatus& connection() const { return m_watch.status(); }

signals:
    void connectionChanged(const veltrix::LinkStatus& status);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void takeListPositions();
    void syncOptionBoxes();
    void showUnusableSystems();
    void message(const QString& text);
    void portListChosen();
    void activateClicked();
    void clockSensingClicked(bool checked);
    void showConnection(const LinkStatus& status);
    // Says what keeps the instrument out of reach (OFF-LINE editing, a released or failed
    // port); false when the ports are open and nothing does.
    bool showPortTrouble();
    // The name of the port the chosen MIDI Out entry stands for (the default entry's device).
    [[nodiscard]] std::string outputName() const;

    PortLayer& m_ports;
    EditorState& m_state;
    Outgoing& m_outgoing;
    Scheduler& m_scheduler;
    Hooks m_hooks;
    TimerId m_pollTimer = 0;
    ConnectionWatch m_watch;
    bool m_released = false;  // the user pressed Disable
    bool m_linkWorks = false; // the instrument answered the last inquiry that was settled

    QComboBox* m_midiIn = nullptr;
    QComboBox* m_midiOut = nullptr;
    QComboBox* m_keyboardIn = nullptr;
    QPushButton* m_enable = nullptr;
    QPushButton* m_disable = nullptr;
    QCheckBox* m_activate = nullptr;
    QCheckBox* m_channelThru = nullptr;
    QCheckBox* m_status = nullptr;
    QCheckBox* m_clockSensing = nullptr;
    QCheckBox* m_polyThru = nullptr;
    QCheckBox* m_simulatorInstant = nullptr;
    QLabel* m_unusable = nullptr;
    QLabel* m_connection = nullptr;
    QLabel* m_advice = nullptr;
};

} // namespace veltrix
