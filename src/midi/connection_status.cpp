/*
 * Turns port events and device inquiry replies into one LinkStatus. Each event cancels any pending
 * timeout and sets a state, text and advice, and the listener hears only real changes. asked arms
 * a one-shot timer that reports NoReply unless a reply cancels it first, and replied ignores bytes
 * that are not an inquiry reply.
 */
#include "midi/connection_status.h"

#include "instrument/messages.h"

namespace veltrix {

namespace {

const char* const kPollAdvice = "Press Poll Veltrix to ask the instrument again.";
const char* const kNoReplyAdvice =
    "Check that the instrument is switched on, that its MIDI Out goes to the computer's MIDI In "
    "and its MIDI In to the computer's MIDI Out, and that MIDI In and MIDI Out above are those "
    "ports. Then press Poll Veltrix.";

} // namespace

std::string instrumentDescription(const Bytes& reply) {
    const auto parsed = parseDeviceInquiryReply(reply);
    // A reply that does not parse, or that comes from another device, gives the empty string,
    // which replied reports as OtherDevice.
    if (!parsed || !(parsed->isVeltrix() || parsed->isPolyVeltrix())) {
        return {};
    }
    // version[] holds positions 11..14: the PIC (the instrument's OS) is 12.11, the DSP 14.13.
    const auto n = [&parsed](std::size_t i) { return std::to_string(parsed->version[i]); };
    return std::string(parsed->isVeltrix() ? "Veltrix" : "Poly-Veltrix") + ", OS " + n(1) + "." +
           n(0) + " / DSP " + n(3) + "." + n(2);
}

ConnectionWatch::ConnectionWatch(Scheduler& scheduler) : m_scheduler(scheduler) {
    m_status.text = "Not connected: no MIDI ports chosen yet";
}

// Cancelling here keeps the timeout lambda, which captures this, from running after the watch is
// gone.
ConnectionWatch::~ConnectionWatch() {
    m_scheduler.cancel(m_timeout);
}

void ConnectionWatch::set(LinkState state, std::string text, std::string advice) {
    LinkStatus next{state, std::move(text), std::move(advice)};
    // An equal status is dropped, so the listener is never told twice of the same thing.
    if (next == m_status) {
        return;
    }
    m_status = std::move(next);
    if (m_listener) {
        m_listener(m_status);
    }
}

void ConnectionWatch::stopWaiting() {
    m_scheduler.cancel(m_timeout);
    m_timeout = 0;
}

void ConnectionWatch::portsOpened(const std::string& outputName) {
    stopWaiting();
    m_port = outputName;
    set(LinkState::NotChecked, "MIDI ports open on " + outputName + ": instrument not asked yet",
        kPollAdvice);
}

void ConnectionWatch::portsDisabled() {
    stopWaiting();
    set(LinkState::Disabled, "Not connected: ports disabled",
        "Press Enable to open the MIDI ports again.");
}

void ConnectionWatch::portFailed(const std::string& label, const std::string& name) {
    stopWaiting();
    // An empty port name leaves only the label, as in "MIDI Out could not be opened".
    const std::string port = name.empty() ? label : label + " " + name;
    set(LinkState::PortFailed, "Not connected: " + port + " could not be opened",
        "Another program may be using the port, or the device is gone. Close that program or "
        "choose another port, then press Enable.");
}

void ConnectionWatch::offline() {
    stopWaiting();
    set(LinkState::Offline, "Not connected: OFF-LINE editing is on",
        "Nothing is sent to the instrument or taken from it. Untick OFF-LINE Editing in the "
        "Options menu to reach it again.");
}

void ConnectionWatch::asked(const std::string& outputName) {
    stopWaiting();
    // Kept so the NoReply and OtherDevice texts can still name the port after this call returns.
    m_port = outputName;
    set(LinkState::Asking, "Asking the instrument on " + outputName + "...");
    m_timeout = m_scheduler.startOneShot(kInquiryTimeoutMs, [this] {
        // Cleared first, so a later stopWaiting does not cancel a timer that has already fired.
        m_timeout = 0;
        set(LinkState::NoReply, "No reply from the instrument on " + m_port, kNoReplyAdvice);
    });
}

void ConnectionWatch::replied(const Bytes& reply) {
    // Checked before stopWaiting, so other SysEx arriving meanwhile leaves a pending inquiry still
    // waiting.
    if (!isDeviceInquiryReply(reply)) {
        return;
    }
    stopWaiting();
    const std::string instrument = instrumentDescription(reply);
    if (instrument.empty()) {
        set(LinkState::OtherDevice,
            "Device Unknown on " + m_port + ": the device that answered is not a Veltrix",
            "Choose the MIDI ports your Veltrix is connected to, then press Poll Veltrix.");
        return;
    }
    set(LinkState::Connected, "Connected: " + instrument);
}

} // namespace veltrix
