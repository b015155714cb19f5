#pragma once

// A PC game joystick or flight stick read through SDL's joystick interface (not its game
// controller mapping, which knows nothing of unmapped flight sticks). The window polls it on
// its own timer; nothing here runs on another thread.

#include <string>

#include "controllers/joystick_controls.h"

struct _SDL_Joystick;

namespace veltrix {

class SdlJoystick {
public:
    struct State {
        int x = 0; // 0..65535, left to right
        int y = 0; // 0..65535, top to bottom
        bool button1 = false;
        bool button2 = false;
    };

    SdlJoystick() = default;
    ~SdlJoystick();
    SdlJoystick(const SdlJoystick&) = delete;
    SdlJoystick& operator=(const SdlJoystick&) = delete;

    // Opens the first joystick there is; false when there is none (or SDL cannot look).
    bool open();
    void close();
    [[nodiscard]] bool isOpen() const { return m_joystick != nullptr; }
    [[nodiscard]] const std::string& name() const { return m_name; }
    // SDL reports every axis over the same travel, here shifted to start at 0.
    [[nodiscard]] static JoystickRange range() { return {0, 65535, 0, 65535}; }
    [[nodiscard]] State poll();

private:
    _SDL_Joystick* m_joystick = nullptr;
    bool m_subsystem = false;
    std::string m_name;
};

} // namespace veltrix
