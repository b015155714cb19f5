/*
 * Numbers the devices of two backends as one sequence: the first backend's devices from 0, then
 * the second's. listBoth records, per direction, how many the first had; route uses that count to
 * map a combined number back, listing once itself if no list was made yet. A change in the first
 * backend's device count shifts the second's numbers until the next listing.
 */
#include "midi/backends/combined_backend.h"

namespace veltrix {

namespace {

std::vector<MidiDeviceInfo> list(MidiBackend* b, bool inputs) {
    // A null backend lists nothing, so with a null first every number goes to the second.
    if (b == nullptr) {
        return {};
    }
    return inputs ? b->inputDevices() : b->outputDevices();
}

} // namespace

CombinedMidiBackend::CombinedMidiBackend(MidiBackend* first, MidiBackend* second)
    : m_first(first), m_second(second) {}

std::vector<MidiDeviceInfo> CombinedMidiBackend::listBoth(bool inputs) {
    auto all = list(m_first, inputs);
    Split& split = inputs ? m_inputs : m_outputs;
    split.firstCount = static_cast<int>(all.size());
    split.listed = true;
    auto more = list(m_second, inputs);
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

std::pair<MidiBackend*, int> CombinedMidiBackend::route(int device, bool inputs) {
    // A negative number means no device, and opening it gives null.
    if (device < 0) {
        return {nullptr, 0};
    }
    const Split& split = inputs ? m_inputs : m_outputs;
    if (!split.listed) {
        listBoth(inputs);
    }
    // With firstCount 1, device 0 opens the first backend's device 0 and device 3 the second's
    // device 2.
    if (device < split.firstCount) {
        return {m_first, device};
    }
    // A null second backend comes back as null, so the open functions return null for it.
    return {m_second, device - split.firstCount};
}

std::vector<MidiDeviceInfo> CombinedMidiBackend::inputDevices() {
    return listBoth(true);
}

std::vector<MidiDeviceInfo> CombinedMidiBackend::outputDevices() {
    return listBoth(false);
}

std::unique_ptr<MidiInputPort>
CombinedMidiBackend::openInput(int device, MidiInputPort::MessageCallback onMessage,
                               MidiInputPort::ErrorCallback onError) {
    const auto [backend, number] = route(device, true);
    if (backend == nullptr) {
        return nullptr;
    }
    return backend->openInput(number, std::move(onMessage), std::move(onError));
}

std::unique_ptr<MidiOutputPort>
CombinedMidiBackend::openOutput(int device, MidiInputPort::ErrorCallback onError) {
    const auto [backend, number] = route(device, false);
    if (backend == nullptr) {
        return nullptr;
    }
    return backend->openOutput(number, std::move(onError));
}

bool CombinedMidiBackend::noSystemUsable() const {
    // The built-in instrument is no MIDI system of the computer: either part having none is
    // reason enough to tell.
    return (m_first != nullptr && m_first->noSystemUsable()) ||
           (m_second != nullptr && m_second->noSystemUsable());
}

std::vector<std::string> CombinedMidiBackend::takeProblems() {
    std::vector<std::string> all;
    // The first backend's problems come before the second's.
    for (MidiBackend* b : {m_first, m_second}) {
        if (b != nullptr) {
            auto p = b->takeProblems();
            all.insert(all.end(), p.begin(), p.end());
        }
    }
    return all;
}

} // namespace veltrix
