#pragma once

// The editor core wired to the simulated instrument through the virtual backend and the port
// layer, with the dispatcher feeding the stores and both bulk engines on one manual scheduler.
// Every message the editor sends is recorded with its virtual time before the instrument sees
// it; with answering off the instrument stays silent, so a test can play the replies itself.
//
// The instrument answers at once unless the rig is built with a cable: then it sits behind a
// TimedLink at the given timing, in virtual time, as a real instrument behind its MIDI cable.

#include <memory>
#include <optional>
#include <vector>

#include "instrument/messages.h"
#include "midi/backends/virtual_backend.h"
#include "midi/bulk_receive.h"
#include "midi/bulk_transmit.h"
#include "midi/dispatcher.h"
#include "midi/incoming_queues.h"
#include "midi/port_layer.h"
#include "midi/scheduler.h"
#include "midi/stray_replies.h"
#include "sim/simulated_instrument.h"
#include "sim/timed_link.h"
#include "tests/unit/instrument/recording_views.h"

namespace veltrix::testing {

struct Sent {
    std::int64_t at; // virtual milliseconds
    Bytes bytes;
    std::int64_t atUs = 0;
};

struct RecordingWindow : BulkWindowView {
    int changes = 0;
    int closes = 0;
    void displayChanged() override { ++changes; }
    void closeWindow() override { ++closes; }
};

struct BulkRig : Editor {
    explicit BulkRig(InstrumentModel model = InstrumentModel::PolyVeltrix,
                     bool clockSensing = false, std::optional<SimTiming> cable = std::nullopt)
        : sim(model) {
        data.state.instrumentModel = model;
        device = backend.addDevice("Instrument", [this](const Bytes& m) {
            wire.push_back({scheduler.now(), m, scheduler.nowUs()});
            if (!answering) {
                return;
            }
            if (link) {
                link->fromEditor(m);
            } else {
                sim.receive(m);
            }
        });
        const auto deliver = [this](const Bytes& m) { backend.sendFromDevice(device, m); };
        if (cable) {
            link = std::make_unique<TimedLink>(sim, scheduler, *cable);
            link->setDelivery(deliver);
        } else {
            sim.setSender(deliver);
        }
        dispatcher.setStrayReplies(&strays);
        receive.setStrayReplies(&strays);
        ports.callbacks().sysExFromInstrument = [this](const Bytes& m) { dispatcher.dispatch(m); };
        ports.settings().inputIndex = device;
        ports.settings().outputIndex = device + 1; // position 0 is the default entry
        ports.settings().clockSensing = clockSensing;
        ports.openPorts();
        transmit.setView(&window);
        receive.setView(&window);
    }

    void fromInstrument(const Bytes& m) { backend.sendFromDevice(device, m); }
    [[nodiscard]] bool clockFiltered() const {
        return ports.filtered(Connection::InstrumentInput, kMidiClock);
    }

    // What went out, one entry per message, with the opcode op.
    [[nodiscard]] std::vector<Sent> sentWith(std::uint8_t op) const {
        std::vector<Sent> out;
        for (const auto& s : wire) {
            if (s.bytes.size() > 4 && s.bytes[4] == op) {
                out.push_back(s);
            }
        }
        return out;
    }
    // Every request of the bulk chain, in order.
    [[nodiscard]] std::vector<Bytes> requests() const {
        std::vector<Bytes> out;
        for (const auto& s : wire) {
            if (s.bytes.size() > 4 &&
                (s.bytes[4] == opcode::kRequestProgram || s.bytes[4] == opcode::kRequestName ||
                 s.bytes[4] == opcode::kRequestWave || s.bytes[4] == opcode::kRequestCombo)) {
                out.push_back(s.bytes);
            }
        }
        return out;
    }

    VirtualMidiBackend backend;
    SimulatedInstrument sim;
    int device = 0;
    bool answering = true;
    std::vector<Sent> wire;
    ManualScheduler scheduler;
    StrayReplies strays{scheduler};
    IncomingQueues queues{ctx, stores, scheduler};
    Dispatcher dispatcher{ctx, stores, queues};
    PortLayer ports{backend, data, out, [](PortLayer::Task t) { t(); }};
    BulkPacing transmitPacing;
    BulkPacing receivePacing;
    BulkTransmitEngine transmit{ctx, scheduler, transmitPacing, &ports};
    BulkReceiveEngine receive{ctx, scheduler, receivePacing, &ports};
    RecordingWindow window;
    // Last: it cancels its timers on the scheduler when it goes.
    std::unique_ptr<TimedLink> link;
};

} // namespace veltrix::testing
