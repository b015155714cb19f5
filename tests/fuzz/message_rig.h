#pragma once

// The editor's incoming side, built once per model and put back to its first state between
// inputs: a virtual instrument and keyboard, the port layer, dispatcher, queues, the four
// stores and a window of every kind. Building all of it (the catalogue above all) for every
// input would cost far more than running the input.
//
// An input starts with two setting bytes (see MessageSettings); what follows is one message
// or a framed sequence of them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "instrument/bytes.h"
#include "instrument/catalogue.h"
#include "instrument/editor_context.h"
#include "instrument/instrument_data.h"
#include "instrument/outgoing.h"
#include "instrument/stores.h"
#include "midi/backends/virtual_backend.h"
#include "midi/dispatcher.h"
#include "midi/incoming_queues.h"
#include "midi/port_layer.h"
#include "midi/scheduler.h"
#include "midi/sysex_monitor.h"
#include "tests/support/null_views.h"

namespace veltrix::fuzz {

// The two bytes in front of every message-path input.
struct MessageSettings {
    bool mono = false;
    bool comboMode = false;
    int part = 0;
    bool bulkTransfer = false;
    bool monitor = false;
    bool clockSensing = false;
    bool polyThru = false;
    bool offline = false;
    bool fromKeyboard = false; // the single message arrives at the keyboard input
    int bulkJob = 0;
    bool keyboardActive = false;
    bool shortSequences = false; // sequence length 8 instead of 16

    static MessageSettings from(std::uint8_t first, std::uint8_t second);
    [[nodiscard]] std::array<std::uint8_t, 2> bytes() const;
};
inline constexpr std::size_t kSettingBytes = 2;

// One record of a sequence input: a head byte (bits 0-1: milliseconds to let pass first,
// bit 2: from the keyboard, bits 3-7: high bits of the length), a length byte, the bytes.
Bytes frameMessage(const Bytes& message, int waitMs, bool fromKeyboard);

class MessageRig {
public:
    // The rig of the model the settings name, built on first use.
    static MessageRig& forModel(bool mono);

    // Back to the first state, with the settings applied and the ports open.
    void start(const MessageSettings& settings);
    // The instrument (or the keyboard) sends one message.
    void deliver(const Bytes& message, bool fromKeyboard);
    // Every record of a sequence (see frameMessage) in turn; a last record cut short is
    // delivered as far as it goes.
    void deliverFramed(const std::uint8_t* data, std::size_t size);
    // Lets the queues run until nothing is left, then checks every promise of the incoming
    // path: nothing echoed, nothing left pending, every record whole.
    void finishAndCheck();

private:
    explicit MessageRig(InstrumentModel model);
    void checkSent(const Bytes& message) const;

    InstrumentModel m_model;
    std::unique_ptr<InstrumentData> m_data = std::make_unique<InstrumentData>();
    std::unique_ptr<InstrumentData> m_first = std::make_unique<InstrumentData>();
    Catalogue m_catalogue;
    Outgoing m_outgoing{m_data->state};
    Views m_views;
    testing::NullWindows m_windows;
    EditorContext m_context{*m_data, m_catalogue, m_outgoing, m_views};
    Stores m_stores{m_context};
    ManualScheduler m_scheduler;
    IncomingQueues m_queues{m_context, m_stores, m_scheduler};
    Dispatcher m_dispatcher{m_context, m_stores, m_queues};
    VirtualMidiBackend m_backend;
    int m_instrument = 0;
    int m_keyboard = 0;
    std::optional<SysExMonitor> m_monitor;
    std::optional<PortLayer> m_ports;
    MessageSettings m_settings;
    std::vector<Bytes> m_delivered; // this input's messages, to tell a thru from an echo
};

} // namespace veltrix::fuzz
