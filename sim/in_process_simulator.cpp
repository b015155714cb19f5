/*
 * Connects a SimulatedInstrument to one device of a VirtualMidiBackend. The constructor adds the
 * device and registers a receiver that sends editor messages into fromEditor. Without a scheduler,
 * the instrument's sender writes straight back to the device. With one, a TimedLink sits between
 * them and delivers through the device instead. fromEditor and setTiming branch on whether that
 * link exists.
 */
#include "sim/in_process_simulator.h"

namespace veltrix {

InProcessSimulator::InProcessSimulator(VirtualMidiBackend& backend, const std::string& name)
    : InProcessSimulator(backend, nullptr, SimTiming{}, name) {}

InProcessSimulator::InProcessSimulator(VirtualMidiBackend& backend, Scheduler* scheduler,
                                       SimTiming timing, const std::string& name)
    : m_backend(backend), m_timing(timing), m_device(backend.addDevice(name)) {
    // The receiver captures this, so it must be removed before the object goes away.
    m_backend.setReceiver(m_device, [this](const Bytes& message) { fromEditor(message); });
    if (scheduler == nullptr) {
        m_instrument.setSender(
            [this](const Bytes& message) { m_backend.sendFromDevice(m_device, message); });
        return;
    }
    m_link = std::make_unique<TimedLink>(m_instrument, *scheduler, m_timing);
    m_link->setDelivery(
        [this](const Bytes& message) { m_backend.sendFromDevice(m_device, message); });
}

InProcessSimulator::~InProcessSimulator() {
    // An empty receiver stops the backend from calling into this object after it is destroyed.
    m_backend.setReceiver(m_device, {});
}

void InProcessSimulator::fromEditor(const Bytes& message) {
    if (m_link) {
        m_link->fromEditor(message);
    } else {
        m_instrument.receive(message);
    }
}

void InProcessSimulator::setTiming(const SimTiming& timing) {
    m_timing = timing;
    if (m_link) {
        m_link->setTiming(timing);
    }
}

} // namespace veltrix
