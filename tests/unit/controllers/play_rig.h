/*
 * Test harness that builds PerformanceControls on an Editor's context and stores with a set
 * channel and velocity, keeps the sender's last field-C text, and adds a fake morpher and a packer
 * for three-byte short messages.
 */
#pragma once

// The performance core on the recording editor: every message it sends lands in the recording
// port, every window refresh in the log.

#include <string>
#include <vector>

#include "controllers/performance.h"
#include "tests/unit/instrument/recording_views.h"

namespace veltrix::testing {

// Answers followsController only when follows is set and both channel and controller match, by
// default channel 0 and controller 30; each setMorphPosition call appends its percent to
// positions.
struct FakeMorpher : MorpherView {
    bool follows = false;
    int channel = 0;
    int controller = 30;
    std::vector<int> positions;
    [[nodiscard]] bool followsController(int ch, int c) const override {
        return follows && ch == channel && c == controller;
    }
    void setMorphPosition(int percent) override { positions.push_back(percent); }
};

struct PlayRig {
    PlayRig() {
        play.sender.setFieldC([this](const std::string& t) { fieldC = t; });
    }

    Editor editor;
    int channel = 0;
    int velocity = 100;
    // Declared after editor, channel and velocity because members initialise in declaration order;
    // moved above them, play would be built from values not yet set.
    PerformanceControls play{editor.ctx, editor.stores, PlayValues{channel, velocity}};
    std::string fieldC;

    std::vector<Bytes>& sent() { return editor.port.sent; }
    int parameter(int p, int part = 0) {
        return editor.data.editBuffers[static_cast<std::size_t>(part)][static_cast<std::size_t>(p)];
    }
};

inline Bytes shortMessage(int status, int d1, int d2) {
    return Bytes{static_cast<std::uint8_t>(status), static_cast<std::uint8_t>(d1),
                 static_cast<std::uint8_t>(d2)};
}

} // namespace veltrix::testing
