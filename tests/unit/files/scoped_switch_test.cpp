/*
 * Checks that ScopedSwitch calls its hook with true when built and false when its scope ends, by
 * normal exit or by an exception.
 */
#include "files/scoped_switch.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace veltrix {
namespace {

TEST(ScopedSwitch, OnForTheScopeAndOffOnEveryWayOut) {
    std::vector<bool> calls;
    const std::function<void(bool)> hook = [&calls](bool on) { calls.push_back(on); };
    {
        ScopedSwitch busy(hook);
        EXPECT_EQ(calls, std::vector<bool>{true});
    }
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));

    calls.clear();
    EXPECT_THROW(
        {
            ScopedSwitch busy(hook);
            throw std::runtime_error("unreadable");
        },
        std::runtime_error);
    EXPECT_EQ(calls, (std::vector<bool>{true, false})) << "left by an exception";

    // An empty hook is accepted, and building and destroying the switch with it throws nothing.
    const std::function<void(bool)> none;
    EXPECT_NO_THROW({ ScopedSwitch quiet(none); });
}

} // namespace
} // namespace veltrix
