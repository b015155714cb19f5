#include "midi/backends/rtmidi_jack_cycles.h"

#include <thread>

#if VELTRIX_HAVE_JACK
#include <jack/jack.h>
#endif

namespace veltrix::rtmidi {

#if VELTRIX_HAVE_JACK

void waitForJackCycles(int cycles, std::chrono::milliseconds limit) {
    using Clock = std::chrono::steady_clock;
    // A client that is never activated takes no part in the cycles; it only reads the
    // server's frame counter, which moves on at the start of each cycle.
    jack_client_t* client = jack_client_open("veltrix-cycles", JackNoStartServer, nullptr);
    if (client == nullptr) {
        return;
    }
    const jack_nframes_t period = jack_get_buffer_size(client);
    const jack_nframes_t start = jack_last_frame_time(client);
    const auto deadline = Clock::now() + limit;
    // Frame times wrap around; the unsigned difference stays right across the wrap.
    while (period > 0 && jack_last_frame_time(client) - start < period * cycles &&
           Clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    jack_client_close(client);
}

#else

void waitForJackCycles(int, std::chrono::milliseconds) {}

#endif

} // namespace veltrix::rtmidi
