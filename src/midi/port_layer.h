#pragma once

// The editor's three MIDI connections on top of a MidiBackend: opening and closing them, the
// per-status input filters and the delivery switch, the handling of what arrives at the two
// inputs (SysEx to the dispatcher, thru paths, the MIDI clock follower) and the sequencer
// transport. Messages from a backend are handed to the UI thread here and nowhere else: the
// post function given to the constructor runs a task on the UI thread (queued in the app,
// directly in core tests); all other members are used on the UI thread only.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "instrument/instrument_data.h"
#include "instrument/outgoing.h"
#include "midi/clock_follower.h"
#include "midi/midi_backend.h"

namespace veltrix {

struct InputInbox;

enum class Connection { InstrumentInput, KeyboardInput, InstrumentOutput };

inline constexpr const char* kInstrumentInputLabel = "MIDI IN -Veltrix- Sysex";
inline constexpr const char* kKeyboardInputLabel = "MIDI IN - Keyboard Contr.";
inline constexpr const char* kInstrumentOutputLabel = "MIDI OUT -Veltrix- Sysex";
inline constexpr const char* kInterfaceNotSet = "Interface could not be set!";
// The first entry of the output list: the backend's first output device.
inline constexpr const char* kDefaultOutputName = "Default MIDI Out";

inline constexpr std::uint8_t kMidiTick = 0xF9; // always filtered
inline constexpr std::uint8_t kMidiActiveSensing = 0xFE;
inline constexpr std::size_t kMinSysExSize = 6; // anything shorter is taken as a short message

// What an input may hold between the backend's thread and the UI thread. A UI thread held up
// (a modal dialog, a slow redraw) while a device floods the input would otherwise fill memory
// without end; beyond either bound a message is dropped, counted and reported, and the
// backend's thread never waits. The bounds hold about fifty seconds of a USB device sending
// 10,000 messages a second (ten times what a MIDI cable carries) while the UI thread is held
// up, so a busy machine loses nothing that a real device sends; at most some 60 MiB wait.
inline constexpr std::size_t kMaxWaitingMessages = std::size_t{1} << 19;
inline constexpr std::size_t kMaxWaitingBytes = std::size_t{32} * 1024 * 1024;

// What an input lost because the UI thread did not take it in time.
struct InputLoss {
    std::size_t shortMessages = 0;
    std::size_t sysEx = 0;
    bool operator==(const InputLoss&) const = default;
};

const char* connectionLabel(Connection c);

// The user's choices, saved with the settings.
struct PortSettings {
    int inputIndex = 0;    // position in the MIDI IN list
    int keyboardIndex = 0; // position in the keyboard list (same numbering as MIDI IN)
    int outputIndex = 0;   // position in the MIDI OUT list; 0 is the default entry
    bool keyboardActive = false;
    bool clockSensing = false;
    bool polyThru = false;
};

class PortLayer {
public:
    using Task = std::function<void()>;
    using Post = std::function<void(Task)>; // must be safe to call from any thread

    // What the rest of the editor connects. Unset callbacks are skipped.
    struct Callbacks {
        // A SysEx message from the instrument input (never while OFF-LINE editing is on).
        std::function<void(const Bytes&)> sysExFromInstrument;
        // Status, data 1, data 2 for the controller display and the controller map.
        std::function<void(std::uint8_t, std::uint8_t, std::uint8_t)> queueShortMessage;
        // The MIDI clock follower's step; connect once the main window has loaded.
        std::function<void(int)> stepPointerMoved;
        std::function<void(bool)> stepPointersShown;
        // Data 2 of the last message from the keyboard input (CC joystick level indicator).
        std::function<void(int)> keyboardLevel;
        // The reset buttons of the main and sequencer windows go back to their released look.
        std::function<void()> resetButtonsReleased;
        // A message for the user's message dialog.
        std::function<void(const std::string&)> showMessage;
        // MIDI systems that cannot be used while another can: told without stopping anyone.
        std::function<void(const std::string&)> systemsUnusable;
    };

    PortLayer(MidiBackend& backend, InstrumentData& data, Outgoing& outgoing, Post post);
    ~PortLayer();
    PortLayer(const PortLayer&) = delete;
    PortLayer& operator=(const PortLayer&) = delete;

    void setCallbacks(Callbacks callbacks) { m_callbacks = std::move(callbacks); }
    [[nodiscard]] Callbacks& callbacks() { return m_callbacks; }

    [[nodiscard]] PortSettings& settings() { return m_settings; }
    [[nodiscard]] const PortSettings& settings() const { return m_settings; }

    // Device names for the setup window. The output list starts with the default entry.
    // Problems the backend met while enumerating are shown to the user.
    std::vector<std::string> inputDeviceNames();
    std::vector<std::string> outputDeviceNames();
    // The MIDI systems found unusable so far, one a line; empty when all could be used.
    [[nodiscard]] const std::string& unusableSystems() const { return m_unusableSystems; }

    void openPorts();
    void closePorts();
    [[nodiscard]] bool inputOpen() const;
    [[nodiscard]] bool keyboardOpen() const;
    [[nodiscard]] bool outputOpen() const;

    // The delivery switch of both inputs; what arrives while it is off is dropped.
    void suspendInputs() { m_delivering = false; }
    void resumeInputs() { m_delivering = true; }
    [[nodiscard]] bool inputsSuspended() const { return !m_delivering; }

    // On: the instrument input drops MIDI clock. Reset by openPorts to the clock sensing rule.
    void setClockFilter(bool on);
    [[nodiscard]] bool filtered(Connection input, std::uint8_t status) const;
    // Messages received on the backend's thread and not yet taken by the UI thread.
    [[nodiscard]] std::size_t waitingMessages(Connection input) const;
    // Everything an input has lost since it was opened.
    [[nodiscard]] InputLoss lost(Connection input) const;

    void sequencerStart();
    void sequencerStop();
    void sequencerContinue();
    void sequencerReset();

    [[nodiscard]] const ClockFollower& clockFollower() const { return m_clock; }
    [[nodiscard]] bool sequencerRunning() const { return m_running; }

private:
    struct Input {
        std::unique_ptr<MidiInputPort> port;
        std::array<bool, 256> filter{};
        unsigned generation = 0;
        // Shared with the backend's thread, which filters and queues there.
        std::shared_ptr<InputInbox> inbox;
        InputLoss lost;
    };

    void openInput(Connection which, int index);
    void closeInput(Input& input);
    void receive(Connection which, unsigned generation, const Bytes& message);
    // The filter as the backend's thread sees it, so filtered messages are never queued.
    static void shareFilter(Input& input);
    void reportLoss(Connection which, const InputLoss& loss);
    void handleInstrumentMessage(const Bytes& message);
    void handleKeyboardMessage(const Bytes& message);
    void clockTick();
    void report(Connection which, const std::string& text);
    std::vector<std::string> withProblemsShown(std::vector<MidiDeviceInfo> devices);
    Input& input(Connection which) {
        return which == Connection::KeyboardInput ? m_keyboard : m_instrument;
    }
    [[nodiscard]] const Input& input(Connection which) const {
        return which == Connection::KeyboardInput ? m_keyboard : m_instrument;
    }

    MidiBackend& m_backend;
    InstrumentData& m_data;
    Outgoing& m_outgoing;
    Post m_post;
    Callbacks m_callbacks;
    PortSettings m_settings;

    Input m_instrument;
    Input m_keyboard;
    std::unique_ptr<MidiOutputPort> m_output;
    unsigned m_outputGeneration = 0;
    bool m_delivering = true;
    std::string m_unusableSystems;
    ClockFollower m_clock;
    bool m_running = false;
    // Tasks posted to the UI thread hold this weakly, so a task that arrives after the port
    // layer is gone does nothing.
    std::shared_ptr<PortLayer*> m_self;
};

} // namespace veltrix
