#pragma once

// The whole editor in front of the simulated instrument behind a 31,250-baud MIDI cable that
// runs in real time: requests and replies take as long on the wire as they will with the
// user's instrument, so a paced job is seen at its real pace. Everything else is the Shell.

#include "midi/ui/qt_scheduler.h"
#include "shell_fixture.h"

namespace veltrix::testing {

class CableShell : public Shell {
public:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        folder = std::filesystem::path(dir.path().toStdString());
        simulator = std::make_unique<InProcessSimulator>(backend, &cable, SimTiming{});
        backend.setReceiver(simulator->device(), [this](const Bytes& message) {
            received.push_back(message);
            simulator->fromEditor(message);
        });
        answerMessageWindows();
    }

    void TearDown() override {
        Shell::TearDown();
        simulator.reset(); // its cable's timers run on the scheduler below
    }

    QtScheduler cable;
};

} // namespace veltrix::testing
