#pragma once

// The simulated instrument as a device of a VirtualMidiBackend: what the editor sends to the
// device reaches the instrument, and the instrument's replies arrive at the editor's inputs
// open on that device. Everything runs on the caller's thread.
//
// Given a scheduler, the instrument sits behind a MIDI cable of the given timing, as the
// user's instrument will (the built-in "Veltrix Simulator" of the application); without one
// it answers at once, inside the call that reached it, which unit and window tests rely on.

#include <memory>
#include <string>

#include "midi/backends/virtual_backend.h"
#include "midi/scheduler.h"
#include "sim/simulated_instrument.h"
#include "sim/timed_link.h"

namespace veltrix {

class InProcessSimulator {
public:
    explicit InProcessSimulator(VirtualMidiBackend& backend,
                                const std::string& name = kSimulatorName);
    // scheduler may be null: then the instrument answers at once whatever timing says.
    InProcessSimulator(VirtualMidiBackend& backend, Scheduler* scheduler, SimTiming timing = {},
                       const std::string& name = kSimulatorName);
    ~InProcessSimulator();
    InProcessSimulator(const InProcessSimulator&) = delete;
    InProcessSimulator& operator=(const InProcessSimulator&) = delete;

    [[nodiscard]] SimulatedInstrument& instrument() { return m_instrument; }
    [[nodiscard]] int device() const { return m_device; }

    // A message from the editor, as the device receives it: onto the cable when there is one.
    // For tests that put a receiver of their own on the device and pass messages on.
    void fromEditor(const Bytes& message);

    // Switches the cable's timing at run time; messages already on their way keep theirs.
    // Without a scheduler there is no cable and the instrument stays instant.
    void setTiming(const SimTiming& timing);
    [[nodiscard]] const SimTiming& timing() const { return m_timing; }
    // Whether the instrument answers at once: no cable, or one switched to instant.
    [[nodiscard]] bool instant() const { return !m_link || m_timing.instant(); }
    // The cable, or null without a scheduler: its counters tell what the instrument was asked.
    [[nodiscard]] TimedLink* link() { return m_link.get(); }

private:
    VirtualMidiBackend& m_backend;
    SimulatedInstrument m_instrument;
    SimTiming m_timing;
    int m_device;
    // After the instrument: the link hands the instrument's sender back when it goes.
    std::unique_ptr<TimedLink> m_link;
};

} // namespace veltrix
