/*
 * Puts cable timing, store time and a bounded input buffer between the editor and the simulated
 * instrument. fromEditor and the instrument's sender (toEditor) queue each message with an arrival
 * time behind the previous one in the same direction. arm keeps one one-shot timer per direction
 * for the front message, and each arrival handler drains every message already due. Inbound
 * arrivals go through takeArrival, either straight to process or into the buffer while a store
 * runs. process feeds the instrument, counts requests and starts the store timer, and storeEnded
 * then replays the buffer in order.
 */
#include "sim/timed_link.h"

#include <algorithm>

#include "instrument/messages.h"

namespace veltrix {

namespace {

// Index 4 of a family message holds the opcode and the next two hold its fields.
constexpr std::size_t kOpcodeAt = 4;
constexpr std::size_t kField1At = 5;
constexpr std::size_t kField2At = 6;

// The size check makes message[kOpcodeAt] readable for every caller.
bool isFamily(const Bytes& m) {
    return m.size() > kOpcodeAt && m[0] == kSysExStart && m[1] == kManufacturer &&
           m[2] == kInstrumentId;
}

bool isRequest(std::uint8_t op) {
    return op == opcode::kRequestProgram || op == opcode::kRequestName ||
           op == opcode::kRequestWave || op == opcode::kRequestCombo;
}

} // namespace

// A dump costs store time only at its exact length, so a short or long one makes the instrument
// busy for no time.
int SimTiming::storeMsFor(const Bytes& message) const {
    if (!isFamily(message)) {
        return 0;
    }
    switch (message[kOpcodeAt]) {
    case opcode::kProgramDump:
        return message.size() == msglen::kProgramDump ? programStoreMs : 0;
    case opcode::kComboDump:
        return message.size() == msglen::kComboDump ? comboStoreMs : 0;
    case opcode::kWaveDump:
        return message.size() == msglen::kWaveDump ? waveStoreMs : 0;
    default:
        return 0;
    }
}

// --- counters ------------------------------------------------------------------------------

int LinkCounters::requestsFor(int code, int field1, int field2) const {
    // find rather than operator[] keeps a lookup of an item never asked for from adding a key; it
    // reads 0.
    const auto it = requests.find({code, field1, field2});
    return it == requests.end() ? 0 : it->second;
}

int LinkCounters::totalRequests() const {
    int total = 0;
    for (const auto& [item, n] : requests) {
        total += n;
    }
    return total;
}

int LinkCounters::mostRequestsForOneItem() const {
    int most = 0;
    for (const auto& [item, n] : requests) {
        most = std::max(most, n);
    }
    return most;
}

// An item asked for twice and another asked for once give 1.
int LinkCounters::repeatedItems() const {
    return static_cast<int>(std::count_if(requests.begin(), requests.end(),
                                          [](const auto& r) { return r.second > 1; }));
}

std::string LinkCounters::summary() const {
    return std::to_string(totalRequests()) + " requests for " + std::to_string(requests.size()) +
           " items (" + std::to_string(repeatedItems()) + " asked more than once, at most " +
           std::to_string(mostRequestsForOneItem()) + " times), " + std::to_string(dumpsStored) +
           " dumps stored, " + std::to_string(bytesLost) + " bytes lost in " +
           std::to_string(messagesLost) + " messages";
}

// --- the link ------------------------------------------------------------------------------

TimedLink::TimedLink(SimulatedInstrument& instrument, Scheduler& scheduler, SimTiming timing)
    : m_instrument(instrument), m_scheduler(scheduler), m_timing(timing) {
    // The sender captures this, which is why the destructor clears it before the link goes away.
    m_instrument.setSender([this](const Bytes& m) { toEditor(m); });
}

TimedLink::~TimedLink() {
    m_instrument.setSender({});
    // A zero id means no timer is pending for that role, so only live timers are cancelled.
    for (const TimerId t : {m_inboundTimer, m_outboundTimer, m_storeTimer}) {
        if (t != 0) {
            m_scheduler.cancel(t);
        }
    }
}

bool TimedLink::idle() const {
    // The busy time is compared directly, so the link reads busy until the store window has passed
    // even with both cables empty.
    return m_inbound.empty() && m_outbound.empty() && m_buffer.empty() &&
           m_scheduler.nowUs() >= m_busyUntilUs;
}

void TimedLink::fromEditor(const Bytes& message) {
    if (message.empty()) {
        return;
    }
    // Switched to instant while messages are still on the cable: this one waits behind them.
    if (m_timing.instant() && m_inbound.empty()) {
        process(message);
        return;
    }
    // The wire slot starts at the later of now and the end of the previous message, so messages
    // never overlap; in instant mode the slot takes no time but keeps the order.
    const std::int64_t start = std::max(m_scheduler.nowUs(), m_inboundFreeUs);
    m_inboundFreeUs = start + (m_timing.instant() ? 0 : wireUs(message.size(), m_timing.baud));
    m_inbound.push_back({m_inboundFreeUs, message});
    arm(m_inbound, m_inboundTimer, &TimedLink::inboundArrived);
}

void TimedLink::toEditor(const Bytes& message) {
    if (m_timing.instant() && m_outbound.empty()) {
        if (m_deliver) {
            m_deliver(message);
        }
        return;
    }
    const std::int64_t start = std::max(m_scheduler.nowUs(), m_outboundFreeUs);
    m_outboundFreeUs = start + (m_timing.instant() ? 0 : wireUs(message.size(), m_timing.baud));
    m_outbound.push_back({m_outboundFreeUs, message});
    arm(m_outbound, m_outboundTimer, &TimedLink::outboundArrived);
}

// One timer per direction, for the message at the front of its cable.
void TimedLink::arm(std::deque<InFlight>& cable, TimerId& timer, void (TimedLink::*handler)()) {
    // A running timer always belongs to the front message; messages queued behind it are picked up
    // when the handler re-arms.
    if (timer != 0 || cable.empty()) {
        return;
    }
    // A message already due gets a zero delay instead of a negative one.
    const std::int64_t delay =
        std::max<std::int64_t>(0, cable.front().arrivesUs - m_scheduler.nowUs());
    timer = m_scheduler.startOneShotUs(delay, [this, handler] { (this->*handler)(); });
}

void TimedLink::inboundArrived() {
    m_inboundTimer = 0;
    // A real clock fires on whole milliseconds: whatever has arrived by now is taken in order.
    while (!m_inbound.empty() && m_inbound.front().arrivesUs <= m_scheduler.nowUs()) {
        // The message is moved out and popped before it is handled, so anything queued while it is
        // handled lands behind the current front.
        const Bytes message = std::move(m_inbound.front().message);
        m_inbound.pop_front();
        takeArrival(message);
    }
    arm(m_inbound, m_inboundTimer, &TimedLink::inboundArrived);
}

void TimedLink::outboundArrived() {
    m_outboundTimer = 0;
    while (!m_outbound.empty() && m_outbound.front().arrivesUs <= m_scheduler.nowUs()) {
        const Bytes message = std::move(m_outbound.front().message);
        m_outbound.pop_front();
        if (m_deliver) {
            m_deliver(message);
        }
    }
    arm(m_outbound, m_outboundTimer, &TimedLink::outboundArrived);
}

void TimedLink::takeArrival(const Bytes& message) {
    // A non-empty buffer counts as busy too, so a new arrival never overtakes messages already
    // waiting.
    const bool busy = m_scheduler.nowUs() < m_busyUntilUs || !m_buffer.empty();
    if (!busy) {
        process(message);
        return;
    }
    const auto size = static_cast<std::int64_t>(message.size());
    // With 256 bytes of room, 200 held and a 100-byte message arriving, room is 56, so 44 bytes
    // are lost and the whole message is dropped.
    const std::int64_t room = std::max<std::int64_t>(0, m_timing.bufferBytes - m_bufferBytes);
    if (size > room) {
        // The bytes that fitted make a broken message the instrument throws away.
        m_counters.bytesLost += size - room;
        ++m_counters.messagesLost;
        return;
    }
    m_buffer.push_back(message);
    m_bufferBytes += size;
}

void TimedLink::process(const Bytes& message) {
    count(message);
    m_instrument.receive(message);
    // The instrument has already received the message, and sent any reply into the outbound queue,
    // before its store time begins.
    const int storeMs = m_timing.storeMsFor(message);
    if (storeMs <= 0) {
        return;
    }
    ++m_counters.dumpsStored;
    if (m_timing.instant()) {
        return;
    }
    // A new dump restarts the busy window, and the old timer is cancelled so storeEnded fires
    // once, at the new end.
    m_busyUntilUs = m_scheduler.nowUs() + storeMs * kUsPerMs;
    if (m_storeTimer != 0) {
        m_scheduler.cancel(m_storeTimer);
    }
    m_storeTimer = m_scheduler.startOneShotUs(storeMs * kUsPerMs, [this] { storeEnded(); });
}

void TimedLink::storeEnded() {
    m_storeTimer = 0;
    // What waited in the buffer is read in order until a dump makes the instrument busy again.
    while (!m_buffer.empty() && m_storeTimer == 0) {
        const Bytes message = std::move(m_buffer.front());
        m_buffer.pop_front();
        m_bufferBytes -= static_cast<std::int64_t>(message.size());
        process(message);
    }
}

void TimedLink::count(const Bytes& message) {
    if (!isFamily(message) || !isRequest(message[kOpcodeAt])) {
        return;
    }
    // A field is read only when at least one more byte follows it, otherwise it is -1; a wave
    // request always keys its second field as 0.
    const int field1 = message.size() > kField1At + 1 ? message[kField1At] : -1;
    const int field2 = message[kOpcodeAt] == opcode::kRequestWave
                           ? 0
                           : (message.size() > kField2At + 1 ? message[kField2At] : -1);
    ++m_counters.requests[{message[kOpcodeAt], field1, field2}];
}

} // namespace veltrix
