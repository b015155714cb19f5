#pragma once

// JACK puts a new connection in force when its process cycle switches to the new graph, not
// when jack_connect returns; while a client is late for its cycle (a busy machine) the switch
// waits, for many cycles if need be. A message written to a port before the switch goes
// nowhere. The ports wait here after connecting (and after disconnecting, so that a port opened
// again at once is not taken for connected by the connection it had before), so the first
// message sent on a freshly opened port reaches the device.

#include <chrono>
#include <string>

namespace veltrix::rtmidi {

// Waits until the graph JACK runs shows a connection between the device port (its full name)
// and a port of ours (client name `ourClient`, perhaps with JACK's "-01" added, and port name
// `ourPort`), or, with `connected` false, no longer shows one; or until `limit` has passed.
// Without a JACK server, or in a build without JACK, returns at once.
void waitForJackConnection(const std::string& devicePort, const std::string& ourClient,
                           const std::string& ourPort, bool connected,
                           std::chrono::milliseconds limit);

} // namespace veltrix::rtmidi
