#include "sim/in_process_simulator.h"

namespace veltrix {

InProcessSimulator::InProcessSimulator(VirtualMidiBackend& backend, const std::string& name)
    : m_backend(backend), m_device(backend.addDevice(name)) {
    m_backend.setReceiver(m_device,
                          [this](const Bytes& message) { m_instrument.receive(message); });
    m_instrument.setSender(
        [this](const Bytes& message) { m_backend.sendFromDevice(m_device, message); });
}

InProcessSimulator::~InProcessSimulator() {
    m_backend.setReceiver(m_device, {});
}

} // namespace veltrix
