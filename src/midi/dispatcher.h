#pragma once

// Every complete SysEx message from the instrument input comes here. Whole dumps, names and
// mode or part changes are applied at once through their store; single edits are queued for
// the short timers of IncomingQueues. DisplayOnly is set for the whole dispatch and by the
// queues' handlers around every change they apply, so nothing received is ever sent back;
// between the two it is clear, so a user's edit made meanwhile is not lost.

#include <functional>

#include "instrument/bytes.h"
#include "instrument/editor_context.h"
#include "instrument/stores.h"
#include "midi/incoming_queues.h"

namespace veltrix {

inline constexpr std::size_t kShownDumpBytes = 10;

class ScratchReceiver;
class StrayReplies;

class Dispatcher {
public:
    using DeviceInquiryHandler = std::function<void(const Bytes& reply)>;

    Dispatcher(EditorContext& context, Stores& stores, IncomingQueues& queues)
        : m_ctx(context), m_stores(stores), m_queues(queues) {}

    // One whole SysEx message as it arrived (F0 .. F7). Does nothing while OFF-LINE editing
    // is on: received SysEx is then not processed.
    void dispatch(const Bytes& message);

    // The MIDI setup window takes device inquiry replies (F0 7E dev 06 02 ..).
    void setDeviceInquiryHandler(DeviceInquiryHandler handler) {
        m_inquiryHandler = std::move(handler);
    }

    // While set, slot dumps, names and Wave Shape dumps are offered here before the stores:
    // a fetch into scratch memory keeps them out of the editor's tables.
    void setScratchReceiver(ScratchReceiver* receiver) { m_scratch = receiver; }
    [[nodiscard]] ScratchReceiver* scratchReceiver() const { return m_scratch; }

    // Answers to jobs that have ended are dropped here before anything else sees them.
    void setStrayReplies(StrayReplies* strays) { m_strays = strays; }
    [[nodiscard]] StrayReplies* strayReplies() const { return m_strays; }

private:
    void showFirstBytes(const Bytes& message);

    EditorContext& m_ctx;
    Stores& m_stores;
    IncomingQueues& m_queues;
    DeviceInquiryHandler m_inquiryHandler;
    ScratchReceiver* m_scratch = nullptr;
    StrayReplies* m_strays = nullptr;
};

} // namespace veltrix
