#pragma once

// Whether the instrument can be reached, in plain words: what the MIDI setup window and the
// main window's status bar show. The window caption alone says this badly (it is cut off in a
// narrow title bar, and "Midi Setup" reads the same whether the inquiry is on its way, lost or
// never sent), so the watch follows the ports and the device inquiry and says which it is.

#include <cstdint>
#include <functional>
#include <string>

#include "instrument/bytes.h"
#include "midi/scheduler.h"

namespace veltrix {

// How long an inquiry may wait for its answer. On the cable the request and the reply take
// under 7 ms; an instrument busy storing a bank and a USB interface's latency add tens of
// milliseconds. A second is long past any of that and still short for someone watching.
inline constexpr int kInquiryTimeoutMs = 1000;

enum class LinkState {
    NotChecked,  // ports open, the instrument not asked yet
    Disabled,    // the user released the ports
    PortFailed,  // a port could not be opened
    Offline,     // OFF-LINE editing: nothing goes out, nothing is taken in
    Asking,      // an inquiry is on its way
    Connected,   // a Veltrix answered
    OtherDevice, // something that is not a Veltrix answered
    NoReply,     // the inquiry went out and nothing answered in time
};

struct LinkStatus {
    LinkState state = LinkState::NotChecked;
    std::string text;   // one line, UTF-8
    std::string advice; // what to do about it; empty when there is nothing to do
    bool operator==(const LinkStatus&) const = default;
};

class ConnectionWatch {
public:
    using Listener = std::function<void(const LinkStatus&)>;

    explicit ConnectionWatch(Scheduler& scheduler);
    ~ConnectionWatch();
    ConnectionWatch(const ConnectionWatch&) = delete;
    ConnectionWatch& operator=(const ConnectionWatch&) = delete;

    // Told of every change of the status.
    void setListener(Listener listener) { m_listener = std::move(listener); }
    [[nodiscard]] const LinkStatus& status() const { return m_status; }

    void portsOpened(const std::string& outputName);
    void portsDisabled();
    // label is the connection's name as the window shows it ("MIDI Out"), name the port's.
    void portFailed(const std::string& label, const std::string& name);
    void offline();
    // An inquiry went out on the named port: the answer is awaited for kInquiryTimeoutMs.
    void asked(const std::string& outputName);
    // A device inquiry reply arrived, asked for or not.
    void replied(const Bytes& reply);

private:
    void set(LinkState state, std::string text, std::string advice = {});
    void stopWaiting();

    Scheduler& m_scheduler;
    Listener m_listener;
    LinkStatus m_status;
    TimerId m_timeout = 0;
    std::string m_port; // where the last inquiry went
};

// "Poly-Veltrix, OS 5.2 / DSP 3.1" for a Veltrix's inquiry reply; empty for anything else.
std::string instrumentDescription(const Bytes& reply);

} // namespace veltrix
