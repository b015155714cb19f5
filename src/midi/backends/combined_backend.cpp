#include "midi/backends/combined_backend.h"

namespace veltrix {

namespace {

std::vector<MidiDeviceInfo> list(MidiBackend* b, bool inputs) {
    if (b == nullptr) {
        return {};
    }
    return inputs ? b->inputDevices() : b->outputDevices();
}

} // namespace

CombinedMidiBackend::CombinedMidiBackend(MidiBackend* first, MidiBackend* second)
    : m_first(first), m_second(second) {}

std::vector<MidiDeviceInfo> CombinedMidiBackend::inputDevices() {
    auto all = list(m_first, true);
    m_firstInputs = static_cast<int>(all.size());
    m_inputsListed = true;
    auto more = list(m_second, true);
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

std::vector<MidiDeviceInfo> CombinedMidiBackend::outputDevices() {
    auto all = list(m_first, false);
    m_firstOutputs = static_cast<int>(all.size());
    m_outputsListed = true;
    auto more = list(m_second, false);
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

std::unique_ptr<MidiInputPort>
CombinedMidiBackend::openInput(int device, MidiInputPort::MessageCallback onMessage,
                               MidiInputPort::ErrorCallback onError) {
    if (device < 0) {
        return nullptr;
    }
    if (!m_inputsListed) {
        inputDevices();
    }
    if (device < m_firstInputs) {
        return m_first->openInput(device, std::move(onMessage), std::move(onError));
    }
    if (m_second == nullptr) {
        return nullptr;
    }
    return m_second->openInput(device - m_firstInputs, std::move(onMessage), std::move(onError));
}

std::unique_ptr<MidiOutputPort>
CombinedMidiBackend::openOutput(int device, MidiInputPort::ErrorCallback onError) {
    if (device < 0) {
        return nullptr;
    }
    if (!m_outputsListed) {
        outputDevices();
    }
    if (device < m_firstOutputs) {
        return m_first->openOutput(device, std::move(onError));
    }
    if (m_second == nullptr) {
        return nullptr;
    }
    return m_second->openOutput(device - m_firstOutputs, std::move(onError));
}

std::vector<std::string> CombinedMidiBackend::takeProblems() {
    std::vector<std::string> all;
    for (MidiBackend* b : {m_first, m_second}) {
        if (b != nullptr) {
            auto p = b->takeProblems();
            all.insert(all.end(), p.begin(), p.end());
        }
    }
    return all;
}

} // namespace veltrix
