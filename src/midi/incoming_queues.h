#pragma once

// Single edits made on the instrument arrive as a stream of short SysEx messages. They are
// not applied inside the MIDI notification: each kind waits in its own first-in, first-out
// queue until a 1 ms one-shot timer hands the whole burst to its handler, which applies it in
// arrival order with DisplayOnly set, so windows redraw once per burst and nothing is echoed.
// Short messages from the inputs (notes, controllers) and the SysEx monitor's received list
// travel the same way.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>

#include "instrument/bytes.h"
#include "instrument/editor_context.h"
#include "instrument/stores.h"
#include "midi/scheduler.h"

namespace veltrix {

inline constexpr int kQueueIntervalMs = 1;

class IncomingQueues {
public:
    // channel 0..15, controller 0..127, value 0..127
    using ControllerMap = std::function<void(int channel, int controller, int value)>;

    IncomingQueues(EditorContext& context, Stores& stores, Scheduler& scheduler);
    ~IncomingQueues();
    IncomingQueues(const IncomingQueues&) = delete;
    IncomingQueues& operator=(const IncomingQueues&) = delete;

    // Whole received messages, queued by the dispatcher.
    void queueParameterChange(const Bytes& message);    // opcode 1
    void queueStepChange(const Bytes& message);         // opcode 8
    void queueMainSettingsChange(const Bytes& message); // opcode 9
    void queueComboChange(const Bytes& message);        // opcode 42
    void queueMonitor(const Bytes& message);            // while the SysEx monitor is on

    // Every short message from the keyboard input; it also drives the level bar.
    void queueKeyboardMessage(std::uint8_t status, std::uint8_t data1, std::uint8_t data2);
    // A controller from the instrument input passed through with poly thru on.
    void queueController(std::uint8_t status, std::uint8_t data1, std::uint8_t data2);

    // The controller map takes every queued controller; unset, controllers are only shown.
    void setControllerMap(ControllerMap map) { m_controllerMap = std::move(map); }

    [[nodiscard]] std::size_t pendingCount() const;
    // Applies the queued Program, step, Main Settings and Combo changes now. A message that
    // is not queued (a dump, a mode switch) calls this first, so a knob turned before a dump
    // cannot land on top of the dump a millisecond later.
    void applyPendingChanges();

private:
    enum Kind { Parameter, Step, MainSettings, Combo, Monitor, Short, KindCount };
    struct ShortMessage {
        std::uint8_t status;
        std::uint8_t data1;
        std::uint8_t data2;
        bool fromKeyboard;
    };

    void append(Kind kind, const Bytes& message);
    void arm(Kind kind);
    void run(Kind kind);
    void handle(Kind kind, const Bytes& item);
    void handleShort(const ShortMessage& m);

    EditorContext& m_ctx;
    Stores& m_stores;
    Scheduler& m_scheduler;
    std::array<std::deque<Bytes>, Short> m_messages;
    std::deque<ShortMessage> m_short;
    std::array<TimerId, KindCount> m_timers{}; // 0: not running
    ControllerMap m_controllerMap;
};

} // namespace veltrix
