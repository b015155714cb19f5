/*
 * Holds received edits, monitor copies and short messages in per-kind FIFO queues and applies each
 * queue later, from a one-shot timer of the Scheduler. The append and arm pair stores an item and
 * starts that kind's timer unless one is already waiting; run swaps the whole queue out and passes
 * each item to handle or handleShort. m_timers holds one timer id per kind, with 0 meaning none is
 * waiting, and is shared by arm, run, applyPendingChanges and the destructor. The constructor
 * installs a hook on the EditorContext so other code can flush pending edits, and the destructor
 * removes it.
 */
#include "midi/incoming_queues.h"

#include <cstdio>

#include "instrument/messages.h"

namespace veltrix {

namespace {

constexpr std::size_t kFieldAt = 5; // position 6: number
constexpr std::size_t kLowAt = 6;   // position 7: value low
constexpr std::size_t kHighAt = 7;  // position 8: value high

// Bytes past the end read as 0, so a truncated message still yields a field and value instead of
// reading out of range.
int byteAt(const Bytes& m, std::size_t i) {
    return i < m.size() ? m[i] : 0;
}

// Uppercase hex without leading zeros: 9 gives "9" and 0x3C gives "3C".
std::string hex(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(v));
    return buf;
}

} // namespace

IncomingQueues::IncomingQueues(EditorContext& context, Stores& stores, Scheduler& scheduler)
    : m_ctx(context), m_stores(stores), m_scheduler(scheduler) {
    // Lets code outside this class apply pending edits before it acts; it does nothing when every
    // queue is empty.
    m_ctx.applyQueuedIncoming = [this] {
        if (pendingCount() > 0) {
            applyPendingChanges();
        }
    };
}

IncomingQueues::~IncomingQueues() {
    // Cleared first so the context cannot call back into a destroyed object.
    m_ctx.applyQueuedIncoming = nullptr;
    for (TimerId id : m_timers) {
        if (id != 0) {
            m_scheduler.cancel(id);
        }
    }
}

void IncomingQueues::queueParameterChange(const Bytes& message) {
    append(Parameter, message);
}
void IncomingQueues::queueStepChange(const Bytes& message) {
    append(Step, message);
}
void IncomingQueues::queueMainSettingsChange(const Bytes& message) {
    append(MainSettings, message);
}
void IncomingQueues::queueComboChange(const Bytes& message) {
    append(Combo, message);
}
void IncomingQueues::queueMonitor(const Bytes& message) {
    append(Monitor, message);
}

void IncomingQueues::queueKeyboardMessage(std::uint8_t status, std::uint8_t data1,
                                          std::uint8_t data2) {
    m_short.push_back({status, data1, data2, true});
    arm(Short);
}

void IncomingQueues::queueController(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) {
    m_short.push_back({status, data1, data2, false});
    arm(Short);
}

// Counts the monitor and short queues too, although applyPendingChanges flushes only the four
// change kinds.
std::size_t IncomingQueues::pendingCount() const {
    std::size_t n = m_short.size();
    for (const auto& q : m_messages) {
        n += q.size();
    }
    return n;
}

void IncomingQueues::append(Kind kind, const Bytes& message) {
    m_messages[kind].push_back(message);
    arm(kind);
}

// A timer already waiting takes the new item with it; restarting it on every arrival could
// hold a dense burst back indefinitely.
void IncomingQueues::arm(Kind kind) {
    if (m_timers[kind] != 0) {
        return;
    }
    m_timers[kind] = m_scheduler.startOneShot(kQueueIntervalMs, [this, kind] { run(kind); });
}

void IncomingQueues::applyPendingChanges() {
    // Fixed order, Parameter, Step, MainSettings and then Combo; monitor copies and short messages
    // keep waiting for their own timers.
    for (const Kind kind : {Parameter, Step, MainSettings, Combo}) {
        if (!m_messages[kind].empty()) {
            // Cancelled so the waiting timer does not fire later; run then clears the id, letting
            // the next arrival arm a fresh timer.
            m_scheduler.cancel(m_timers[kind]);
            run(kind);
        }
    }
}

void IncomingQueues::run(Kind kind) {
    // Cleared before the burst is applied, so items appended during it arm a new timer instead of
    // being lost.
    m_timers[kind] = 0;
    // What arrives while this burst is applied waits for the next tick.
    if (kind == Short) {
        std::deque<ShortMessage> burst;
        burst.swap(m_short);
        for (const ShortMessage& m : burst) {
            handleShort(m);
        }
        return;
    }
    std::deque<Bytes> burst;
    burst.swap(m_messages[kind]);
    for (const Bytes& item : burst) {
        handle(kind, item);
    }
}

void IncomingQueues::handle(Kind kind, const Bytes& item) {
    EditorState& st = m_ctx.state();
    const int field = byteAt(item, kFieldAt);
    const int value = joinValue(byteAt(item, kLowAt), byteAt(item, kHighAt));
    if (kind == Monitor) {
        if (SysExLog* log = m_ctx.outgoing.log()) {
            log->logReceived(item);
        }
        return;
    }
    m_ctx.outgoing.showMessage(item);
    // Set around the store call so the change made on the instrument is not sent back to it.
    st.displayOnly = true;
    switch (kind) {
    case Parameter:
        // In Combo mode the edit goes to the current part, otherwise to part 0.
        m_stores.program.applyParameter(st.inComboMode() ? st.currentPart : 0, field, value);
        break;
    case Step:
        m_stores.program.applyStep(st.inComboMode() ? st.currentPart : 0, field, value);
        break;
    case MainSettings:
        m_stores.mainSettings.applyValue(field, value);
        break;
    case Combo:
        // The field number packs part and setting as part * kComboSettingsPerPart + setting;
        // division and remainder split it again.
        m_stores.combo.applyComboValue(field / kComboSettingsPerPart, field % kComboSettingsPerPart,
                                       value);
        break;
    default:
        break;
    }
    st.displayOnly = false;
}

void IncomingQueues::handleShort(const ShortMessage& m) {
    constexpr int kNoteOff = 0x80;
    constexpr int kNoteOn = 0x90;
    constexpr int kController = 0xB0;
    constexpr int kKindMask = 0xF0;
    constexpr int kChannelMask = 0x0F;

    const Views& views = m_ctx.views;
    // Status 0x90, data1 0x3C, data2 0x7F shows " 90-3C-7F".
    views.showFieldB(" " + hex(m.status) + "-" + hex(m.data1) + "-" + hex(m.data2));
    if (m.fromKeyboard && views.status != nullptr) {
        views.status->setLevel(m.data2);
    }
    // Low nibble is the channel: status 0x93 is channel 3, shown as "Chn: 4".
    const int channel = m.status & kChannelMask;
    // Only the high nibble selects the case, so a note-on with velocity 0 takes the note-on path
    // and leaves field A showing the note.
    switch (m.status & kKindMask) {
    case kController:
        if (m_controllerMap) {
            m_controllerMap(channel, m.data1, m.data2);
        }
        break;
    case kNoteOn:
        if (views.status != nullptr) {
            views.status->showFieldA(" Ext. Kbd Playing Chn: " + std::to_string(channel + 1) +
                                     " Note: " + Catalogue::noteName(m.data1));
        }
        break;
    case kNoteOff:
        if (views.status != nullptr) {
            views.status->showFieldA("");
        }
        break;
    default:
        break;
    }
}

} // namespace veltrix
