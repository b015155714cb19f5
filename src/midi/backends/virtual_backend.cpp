/*
 * Simulates MIDI devices inside the process. Shared holds the device table and is owned jointly by
 * the backend and by each output port, so a port can still look up its device by number. Each
 * opened port gets an endpoint, held strongly by the port and weakly by the device. Closing a port
 * only clears the endpoint's open flag, and pruning later removes entries whose endpoint is closed
 * or gone. Device messages and errors go to the endpoints still alive, while output sends go
 * straight to the device's receiver.
 */
#include "midi/backends/virtual_backend.h"

#include <algorithm>

namespace veltrix {

namespace {

struct InputEndpoint {
    MidiInputPort::MessageCallback onMessage;
    MidiInputPort::ErrorCallback onError;
    // Cleared by close. A closed endpoint gets no messages and is pruned even while its port
    // object still exists.
    bool open = true;
};

struct OutputEndpoint {
    MidiInputPort::ErrorCallback onError;
    bool open = true;
};

} // namespace

struct VirtualMidiBackend::Shared {
    struct Device {
        std::string name;
        Receiver receiver;
        // Only opening checks this, so ports that are already open keep working after it is set.
        bool unavailable = false;
        // Weak, so that destroying a port drops its endpoint without the device being told.
        std::vector<std::weak_ptr<InputEndpoint>> inputs;
        std::vector<std::weak_ptr<OutputEndpoint>> outputs;
    };
    std::vector<Device> devices;

    // A device's number is its index; devices are never removed here, so a number stays valid.
    Device* find(int device) {
        if (device < 0 || device >= static_cast<int>(devices.size())) {
            return nullptr;
        }
        return &devices[static_cast<std::size_t>(device)];
    }
};

namespace {

class VirtualInputPort : public MidiInputPort {
public:
    explicit VirtualInputPort(std::shared_ptr<InputEndpoint> endpoint)
        : m_endpoint(std::move(endpoint)) {}
    ~VirtualInputPort() override { close(); }
    // Only marks the endpoint; the device's list drops it at its next prune.
    void close() override { m_endpoint->open = false; }
    [[nodiscard]] bool isOpen() const override { return m_endpoint->open; }

private:
    std::shared_ptr<InputEndpoint> m_endpoint;
};

class VirtualOutputPort : public MidiOutputPort {
public:
    VirtualOutputPort(std::shared_ptr<VirtualMidiBackend::Shared> shared, int device,
                      std::shared_ptr<OutputEndpoint> endpoint)
        : m_shared(std::move(shared)), m_device(device), m_endpoint(std::move(endpoint)) {}
    ~VirtualOutputPort() override { close(); }

    bool send(const Bytes& message) override {
        if (!m_endpoint->open || message.empty()) {
            return false;
        }
        // Looked up on every send instead of held, because adding devices can reallocate the
        // vector and move the Device.
        auto* device = m_shared->find(m_device);
        if (device == nullptr) {
            return false;
        }
        // Copy: the receiver may add devices or replace itself while it runs.
        const Receiver receiver = device->receiver;
        if (receiver) {
            receiver(message);
        }
        // True even with no receiver set: the message was accepted, though nobody heard it.
        return true;
    }
    void close() override { m_endpoint->open = false; }
    [[nodiscard]] bool isOpen() const override { return m_endpoint->open; }

private:
    using Receiver = VirtualMidiBackend::Receiver;
    std::shared_ptr<VirtualMidiBackend::Shared> m_shared;
    int m_device;
    std::shared_ptr<OutputEndpoint> m_endpoint;
};

// Drops the entries of ports that have been closed or destroyed.
template <typename T> void prune(std::vector<std::weak_ptr<T>>& v) {
    // An entry goes when its port was destroyed (the lock fails) or closed.
    std::erase_if(v, [](const std::weak_ptr<T>& w) {
        auto p = w.lock();
        return !p || !p->open;
    });
}

template <typename T>
std::vector<std::shared_ptr<T>> liveEndpoints(std::vector<std::weak_ptr<T>>& v) {
    std::vector<std::shared_ptr<T>> live;
    prune(v);
    for (const auto& w : v) {
        // Every entry left by prune still locks, since nothing runs in between, so the list holds
        // no nulls.
        live.push_back(w.lock());
    }
    return live;
}

} // namespace

VirtualMidiBackend::VirtualMidiBackend() : m_shared(std::make_shared<Shared>()) {}
VirtualMidiBackend::~VirtualMidiBackend() = default;

int VirtualMidiBackend::addDevice(const std::string& name, Receiver receiver) {
    // The new device's number is its index, one less than the new size: the first device gets 0.
    m_shared->devices.push_back(Shared::Device{name, std::move(receiver), false, {}, {}});
    return static_cast<int>(m_shared->devices.size()) - 1;
}

void VirtualMidiBackend::setReceiver(int device, Receiver receiver) {
    if (auto* d = m_shared->find(device)) {
        d->receiver = std::move(receiver);
    }
}

int VirtualMidiBackend::deviceCount() const {
    return static_cast<int>(m_shared->devices.size());
}

void VirtualMidiBackend::sendFromDevice(int device, const Bytes& message) {
    auto* d = m_shared->find(device);
    if (d == nullptr || message.empty()) {
        return;
    }
    // A callback may open or close ports of this device; deliver to the ports open now.
    for (const auto& input : liveEndpoints(d->inputs)) {
        // open is checked again because an earlier callback in this loop may have closed this
        // port; the local shared_ptr keeps the endpoint alive in the meantime.
        if (input->open && input->onMessage) {
            input->onMessage(message);
        }
    }
}

void VirtualMidiBackend::raiseError(int device, const std::string& text) {
    auto* d = m_shared->find(device);
    if (d == nullptr) {
        return;
    }
    // Inputs first, then outputs; each list is pruned and copied before its callbacks run.
    for (const auto& input : liveEndpoints(d->inputs)) {
        if (input->onError) {
            input->onError(text);
        }
    }
    for (const auto& output : liveEndpoints(d->outputs)) {
        if (output->onError) {
            output->onError(text);
        }
    }
}

void VirtualMidiBackend::setUnavailable(int device, bool unavailable) {
    if (auto* d = m_shared->find(device)) {
        d->unavailable = unavailable;
    }
}

int VirtualMidiBackend::openInputCount(int device) const {
    auto* d = m_shared->find(device);
    // A const method that still prunes: m_shared is a pointer, so its Device lists can change
    // here.
    return d == nullptr ? 0 : static_cast<int>(liveEndpoints(d->inputs).size());
}

bool VirtualMidiBackend::outputOpen(int device) const {
    auto* d = m_shared->find(device);
    return d != nullptr && !liveEndpoints(d->outputs).empty();
}

std::vector<MidiDeviceInfo> VirtualMidiBackend::inputDevices() {
    std::vector<MidiDeviceInfo> list;
    for (const auto& d : m_shared->devices) {
        // Every device is listed, unavailable ones too, so device numbers stay equal to list
        // positions.
        list.push_back({d.name, "Virtual"});
    }
    return list;
}

std::vector<MidiDeviceInfo> VirtualMidiBackend::outputDevices() {
    // The same list as the inputs, so one number names the same device in both directions.
    return inputDevices();
}

std::unique_ptr<MidiInputPort>
VirtualMidiBackend::openInput(int device, MidiInputPort::MessageCallback onMessage,
                              MidiInputPort::ErrorCallback onError) {
    auto* d = m_shared->find(device);
    if (d == nullptr || d->unavailable) {
        return nullptr;
    }
    auto endpoint = std::make_shared<InputEndpoint>();
    endpoint->onMessage = std::move(onMessage);
    endpoint->onError = std::move(onError);
    prune(d->inputs); // ports closed since the last look leave the list here
    d->inputs.push_back(endpoint);
    return std::make_unique<VirtualInputPort>(endpoint);
}

std::unique_ptr<MidiOutputPort>
VirtualMidiBackend::openOutput(int device, MidiInputPort::ErrorCallback onError) {
    auto* d = m_shared->find(device);
    if (d == nullptr || d->unavailable) {
        return nullptr;
    }
    auto endpoint = std::make_shared<OutputEndpoint>();
    endpoint->onError = std::move(onError);
    // Without this, every open and close of an output would leave its entry behind for good.
    prune(d->outputs);
    d->outputs.push_back(endpoint);
    // The port gets its own share of Shared and the device number, which it resolves on each send.
    return std::make_unique<VirtualOutputPort>(m_shared, device, endpoint);
}

} // namespace veltrix
