/*
 * Checks that the combined backend lists the first backend's devices ahead of the second's. It
 * also checks that opening a device by its position in that list hands it to the backend that owns
 * it, under that backend's own index.
 */
#include "midi/backends/combined_backend.h"

#include <gtest/gtest.h>

#include "midi/backends/virtual_backend.h"

namespace veltrix {
namespace {

TEST(CombinedBackend, ListsFirstThenSecondAndOpensTheDeviceAtThatPosition) {
    VirtualMidiBackend first;
    VirtualMidiBackend second;
    std::vector<std::string> reached;
    first.addDevice("Sim", [&](const Bytes&) { reached.push_back("Sim"); });
    second.addDevice("Through", [&](const Bytes&) { reached.push_back("Through"); });
    second.addDevice("Synth", [&](const Bytes&) { reached.push_back("Synth"); });
    CombinedMidiBackend both(&first, &second);

    std::vector<std::string> names;
    for (const auto& d : both.outputDevices()) {
        names.push_back(d.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Sim", "Through", "Synth"}));

    // Positions 2, 0 and 1 must reach Synth, Sim and Through: any position past the first
    // backend's one device is shifted into the second backend.
    for (int device : {2, 0, 1}) {
        auto out = both.openOutput(device, {});
        ASSERT_TRUE(out);
        out->send({0x90, 60, 1});
    }
    EXPECT_EQ(reached, (std::vector<std::string>{"Synth", "Sim", "Through"}));
    EXPECT_FALSE(both.openOutput(3, {}));
    EXPECT_FALSE(both.openOutput(-1, {}));
    EXPECT_FALSE(both.openInput(-1, {}, {}));

    int got = 0;
    auto in = both.openInput(2, [&](const Bytes&) { ++got; }, {});
    // Input position 2 is the second backend's device 1, so only this send is counted and the
    // first backend's device 0 reaches nothing.
    second.sendFromDevice(1, {0xF8});
    first.sendFromDevice(0, {0xF8});
    EXPECT_EQ(got, 1);

    // With no second backend, only the first backend's devices are listed and position 1 opens
    // nothing.
    CombinedMidiBackend onlyFirst(&first, nullptr);
    EXPECT_EQ(onlyFirst.inputDevices().size(), 1U);
    EXPECT_FALSE(onlyFirst.openInput(1, {}, {}));
}

} // namespace
} // namespace veltrix
