#pragma once

#include <functional>

namespace veltrix {

// Turns something on through a hook for the length of a scope and off again on every way
// out; with no hook, nothing happens.
class ScopedSwitch {
public:
    explicit ScopedSwitch(const std::function<void(bool)>& turn) : m_turn(turn) {
        if (m_turn) {
            m_turn(true);
        }
    }
    ~ScopedSwitch() {
        if (m_turn) {
            m_turn(false);
        }
    }
    ScopedSwitch(const ScopedSwitch&) = delete;
    ScopedSwitch& operator=(const ScopedSwitch&) = delete;

private:
    const std::function<void(bool)>& m_turn;
};

} // namespace veltrix
