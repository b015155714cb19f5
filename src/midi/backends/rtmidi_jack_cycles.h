#pragma once

// JACK applies a new connection at the start of a later process cycle, not when jack_connect
// returns: a message written to a port in the meantime goes nowhere. The ports wait here after
// connecting, so the first message sent on a freshly opened port reaches the device.

#include <chrono>

namespace veltrix::rtmidi {

// Waits until JACK has begun `cycles` new process cycles, or `limit` has passed. Without a
// JACK server, or in a build without JACK, returns at once.
void waitForJackCycles(int cycles, std::chrono::milliseconds limit);

} // namespace veltrix::rtmidi
