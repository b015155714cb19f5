#pragma once

// Where the editing windows hand the keys they see before their controls: the computer-keyboard
// player turns them into notes. Key codes are the standard virtual-key codes (A = 65,
// comma = 188, F9 = 120). Either callback may be empty while no player exists.

#include <functional>

namespace veltrix {

struct KeyboardPlayerCallbacks {
    std::function<void(int keyCode)> keyPressed;
    std::function<void(int keyCode)> keyReleased;
};

} // namespace veltrix
