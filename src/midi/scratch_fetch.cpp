/*
 * Fetches a list of items into scratch memory. start installs the fetch as the dispatcher's
 * scratch receiver and sends the first request; sendRequest arms a reply timeout before each send.
 * takeReply stores every slot or user-wave reply at its own bank and slot, but moves on only when
 * the reply matches the current item and every awaited part has come. advance then asks for a mono
 * Program's name, or pauses and asks for the next item. replyOverdue resends up to kReplyRetries
 * times, and finish reports the outcome but leaves the dispatcher installed until release.
 */
#include "midi/scratch_fetch.h"

#include <cstdio>

#include "instrument/messages.h"
#include "instrument/slot_range.h"
#include "midi/dispatcher.h"
#include "midi/stray_replies.h"

namespace veltrix {

std::string describeFetchItem(const FetchItem& item) {
    switch (item.kind) {
    case FetchKind::Program:
        return slotLabel(item.bank, item.slot);
    case FetchKind::Combo:
        return "Combo " + slotLabel(item.bank, item.slot);
    case FetchKind::Wave: {
        char buf[32];
        // Counts user waves from one: the wave at kFirstUserWave prints as U-01.
        std::snprintf(buf, sizeof buf, "Wave Shape U-%02d", item.slot - kFirstUserWave + 1);
        return buf;
    }
    }
    return {};
}

ScratchFetch::ScratchFetch(EditorContext& context, Scheduler& scheduler, Dispatcher& dispatcher)
    : m_ctx(context), m_scheduler(scheduler), m_dispatcher(dispatcher),
      m_memory(std::make_unique<ScratchMemory>()) {}

ScratchFetch::~ScratchFetch() {
    cancelTimers();
    release();
}

void ScratchFetch::start(std::vector<FetchItem> items, int pauseMs) {
    cancelTimers();
    *m_memory = ScratchMemory{};
    m_items = std::move(items);
    m_index = 0;
    m_pauseMs = pauseMs;
    m_repeatsAsked = 0;
    m_running = true;
    if (StrayReplies* strays = m_dispatcher.strayReplies()) {
        strays->clear(); // these items are asked for again, and their answers are wanted
    }
    m_dispatcher.setScratchReceiver(this);
    m_installed = true;
    // An empty list finishes as complete at once, but the fetch stays installed and still takes
    // replies until release().
    if (m_items.empty()) {
        finish(true);
        return;
    }
    m_askingName = false;
    askCurrent();
}

void ScratchFetch::stop() {
    StrayReplies* strays = m_dispatcher.strayReplies();
    // A reply timer is armed only while a request is out; during a pause between items there is
    // nothing for stray replies to expect.
    if (m_running && m_replyTimer != 0 && strays != nullptr) {
        // Stopped with a request out: its answer, once the fetch has let go of the dispatcher,
        // must not land in the editor's tables.
        strays->expect(currentRequest(), m_ctx.state().instrumentModel);
    }
    cancelTimers();
    m_running = false;
}

void ScratchFetch::release() {
    stop();
    if (m_installed) {
        // Another fetch may have taken the dispatcher's side since; it keeps it.
        if (m_dispatcher.scratchReceiver() == this) {
            m_dispatcher.setScratchReceiver(nullptr);
        }
        m_installed = false;
    }
}

void ScratchFetch::cancelTimers() {
    if (m_pauseTimer != 0) {
        m_scheduler.cancel(m_pauseTimer);
        m_pauseTimer = 0;
    }
    if (m_replyTimer != 0) {
        m_scheduler.cancel(m_replyTimer);
        m_replyTimer = 0;
    }
}

BulkRequest ScratchFetch::currentRequest() const {
    // Precondition: m_index must be below the item count; every caller runs only while an item is
    // current.
    const FetchItem& item = m_items[m_index];
    switch (item.kind) {
    case FetchKind::Program:
        return {m_askingName ? opcode::kRequestName : opcode::kRequestProgram, item.bank,
                item.slot};
    case FetchKind::Combo:
        return {opcode::kRequestCombo, item.bank, item.slot};
    case FetchKind::Wave:
        return {opcode::kRequestWave, item.slot, 0};
    }
    return {};
}

void ScratchFetch::askCurrent() {
    // The retry count restarts for each item and for each name request, while m_repeatsAsked keeps
    // growing for the whole run.
    m_retries = 0;
    sendRequest();
}

void ScratchFetch::sendRequest() {
    const FetchItem& item = m_items[m_index];
    const bool poly = m_ctx.state().isPoly();
    // For a mono Program the first pass waits only for the dump and the name pass waits only for
    // the name; on the Poly both flags are set and both parts must arrive.
    m_waitDump = !m_askingName;
    // The Poly-Veltrix sends the name right after the Program; the mono one is asked.
    m_waitName = item.kind == FetchKind::Program && (m_askingName || poly);
    m_status = "Checking " + describeFetchItem(item);
    const BulkRequest request = currentRequest();
    m_replyTimer = m_scheduler.startOneShot(replyTimeoutMs(request, m_ctx.state().instrumentModel),
                                            [this] { replyOverdue(); });
    if (onProgress) {
        onProgress();
    }
    // Last: the reply may arrive before the send returns. OFF-LINE, the fetch waits.
    m_ctx.outgoing.sendIfOnline(requestMessage(request));
}

void ScratchFetch::replyOverdue() {
    m_replyTimer = 0;
    if (!m_running) {
        return;
    }
    const std::string item = describeRequest(currentRequest());
    // With kReplyRetries set to 2, the first request plus two resends make three requests before
    // the fetch stops.
    if (m_retries >= kReplyRetries) {
        m_status = "No reply for " + item + " after " + std::to_string(kReplyRetries + 1) +
                   " requests: check stopped";
        finish(false);
        return;
    }
    ++m_retries;
    ++m_repeatsAsked;
    sendRequest();
}

void ScratchFetch::pauseEnded() {
    m_pauseTimer = 0;
    if (m_running) {
        askCurrent();
    }
}

bool ScratchFetch::takeReply(const Bytes& message) {
    const ParsedMessage p = parseMessage(message);
    ScratchMemory& mem = *m_memory;
    FetchItem got;
    bool isName = false;
    switch (p.kind) {
    case MessageKind::ProgramDump:
        // A slot the tables cannot hold is swallowed so it never reaches the stores, but nothing
        // is stored.
        if (!isProgramSlot(p.bank, p.slot)) {
            return true;
        }
        mem.programs[static_cast<std::size_t>(p.bank)][static_cast<std::size_t>(p.slot)].data =
            p.data;
        got = {FetchKind::Program, p.bank, p.slot};
        break;
    case MessageKind::ProgramName:
        if (!isProgramSlot(p.bank, p.slot)) {
            return true;
        }
        mem.programs[static_cast<std::size_t>(p.bank)][static_cast<std::size_t>(p.slot)].name =
            p.data;
        got = {FetchKind::Program, p.bank, p.slot};
        isName = true;
        break;
    case MessageKind::ComboDump:
        if (!isComboSlot(p.bank, p.slot)) {
            return true;
        }
        mem.combos[static_cast<std::size_t>(p.bank)][static_cast<std::size_t>(p.slot)] =
            ComboRecord{p.data, p.data.substr(kComboNameOffset, kNameLength), 0};
        got = {FetchKind::Combo, p.bank, p.slot};
        break;
    case MessageKind::WaveDump:
        if (p.index < kFirstUserWave || p.index >= kWaveCount) {
            return false; // a factory wave is nothing this fetch asked for
        }
        mem.waves[static_cast<std::size_t>(p.index - kFirstUserWave)] = p.data;
        got = {FetchKind::Wave, 0, p.index};
        break;
    default:
        return false; // edit buffer dumps, changes and the rest go their usual way
    }
    // Replies for other items, or those arriving after stop, are still stored and taken, but they
    // do not move the fetch on.
    if (!m_running || m_index >= m_items.size() || !(m_items[m_index] == got)) {
        return true;
    }
    if (isName) {
        m_waitName = false;
    } else {
        m_waitDump = false;
    }
    // On the Poly the dump and the name may come in either order; the fetch moves on only after
    // the second one.
    if (m_waitDump || m_waitName) {
        return true;
    }
    if (m_replyTimer != 0) {
        m_scheduler.cancel(m_replyTimer);
        m_replyTimer = 0;
    }
    advance();
    return true;
}

void ScratchFetch::advance() {
    const FetchItem& item = m_items[m_index];
    // On the mono Veltrix, a Program's dump is followed by a name request for the same item, and
    // the index stays where it is.
    if (item.kind == FetchKind::Program && !m_askingName && !m_ctx.state().isPoly()) {
        m_askingName = true;
    } else {
        m_askingName = false;
        ++m_index;
    }
    if (onProgress) {
        onProgress();
    }
    if (m_index >= m_items.size()) {
        finish(true);
        return;
    }
    m_pauseTimer = m_scheduler.startOneShot(m_pauseMs, [this] { pauseEnded(); });
}

// A failed fetch keeps its status text, which names the item that never came back.
void ScratchFetch::finish(bool complete) {
    cancelTimers();
    m_running = false;
    if (complete) {
        m_status.clear();
    }
    if (onFinished) {
        onFinished(complete);
    }
}

} // namespace veltrix
