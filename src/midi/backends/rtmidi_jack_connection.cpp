#include "midi/backends/rtmidi_jack_connection.h"

#include <thread>

#if VELTRIX_HAVE_JACK
#include <jack/jack.h>
#endif

namespace veltrix::rtmidi {

#if VELTRIX_HAVE_JACK

namespace {

bool isOurs(const std::string& name, const std::string& ourClient, const std::string& ourPort) {
    const std::string ending = ":" + ourPort;
    return name.size() >= ourClient.size() + ending.size() && name.rfind(ourClient, 0) == 0 &&
           name.compare(name.size() - ending.size(), ending.size(), ending) == 0;
}

// The connections of the graph in force: JACK's client side reads its current state, not the
// one that waits for the next switch.
bool showsConnection(jack_client_t* client, const jack_port_t* device, const std::string& ourClient,
                     const std::string& ourPort) {
    const char** names = jack_port_get_all_connections(client, device);
    if (names == nullptr) {
        return false;
    }
    bool found = false;
    for (const char** n = names; *n != nullptr && !found; ++n) {
        found = isOurs(*n, ourClient, ourPort);
    }
    jack_free(static_cast<void*>(names));
    return found;
}

} // namespace

void waitForJackConnection(const std::string& devicePort, const std::string& ourClient,
                           const std::string& ourPort, bool connected,
                           std::chrono::milliseconds limit) {
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + limit;
    // A client that is never activated takes no part in the cycles; it only reads the graph.
    jack_client_t* client = jack_client_open("veltrix-settle", JackNoStartServer, nullptr);
    if (client == nullptr) {
        return;
    }
    const jack_port_t* device = jack_port_by_name(client, devicePort.c_str());
    while (device != nullptr && showsConnection(client, device, ourClient, ourPort) != connected &&
           Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    jack_client_close(client);
}

#else

void waitForJackConnection(const std::string&, const std::string&, const std::string&, bool,
                           std::chrono::milliseconds) {}

#endif

} // namespace veltrix::rtmidi
