#pragma once

// The simulated instrument as a device of a VirtualMidiBackend: what the editor sends to the
// device reaches the instrument, and the instrument's replies arrive at the editor's inputs
// open on that device. Everything runs on the caller's thread.

#include <string>

#include "midi/backends/virtual_backend.h"
#include "sim/simulated_instrument.h"

namespace veltrix {

class InProcessSimulator {
public:
    explicit InProcessSimulator(VirtualMidiBackend& backend,
                                const std::string& name = kSimulatorName);
    ~InProcessSimulator();
    InProcessSimulator(const InProcessSimulator&) = delete;
    InProcessSimulator& operator=(const InProcessSimulator&) = delete;

    [[nodiscard]] SimulatedInstrument& instrument() { return m_instrument; }
    [[nodiscard]] int device() const { return m_device; }

private:
    VirtualMidiBackend& m_backend;
    SimulatedInstrument m_instrument;
    int m_device;
};

} // namespace veltrix
