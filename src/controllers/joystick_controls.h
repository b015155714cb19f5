#pragma once

// The joystick window's arithmetic and its controller list: the XY pad's values, the PC
// joystick's scales and positions, and `joycnt.ini`, the user's names for the controllers.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltrix {

inline constexpr int kJoystickBuiltInControllers = 100; // controllers 0..99
// Entries from joycnt.ini continue the list; a position names the controller it selects, so
// the list ends at the last controller number there is.
inline constexpr int kJoystickListLimit = 128;
inline constexpr std::size_t kJoycntReadLimit = 2000;
inline constexpr std::string_view kJoycntFileName = "joycnt.ini";
inline constexpr int kPadMaximum = 127;

// "0:Bank Change", "1:Modulation Wh\"", ..., "9: CC", ..., "99: CC".
[[nodiscard]] std::vector<std::string> builtInJoystickControllers();
// The text joycnt.ini is created with: the built-in entries, each ended by CR LF.
[[nodiscard]] std::string joycntFileText();
// The controller list for the file's content (empty when the file is missing or empty): the
// built-in entries, then the lines of the first 2000 characters. A line equal to the built-in
// entry at its own line position is the list as the editor wrote the file, not an addition;
// the list stops at controller 127.
[[nodiscard]] std::vector<std::string> joystickControllerList(std::string_view fileContent);

// The PC joystick's travel as the reader reports it.
struct JoystickRange {
    int minX = 0;
    int maxX = 0;
    int minY = 0;
    int maxY = 0;
};

struct JoystickScales {
    int x = 1;
    int y = 1;
};

// The range divided by 127, rounded; never 0, so a joystick without travel divides safely.
[[nodiscard]] JoystickScales joystickScales(const JoystickRange& range);

struct PadValues {
    int h = 0; // horizontal, for the RM controller
    int v = 0; // vertical, for the LM controller
};

// The position of a joystick held with button 1 or 2, as H and V of 0..127. Button 2 uses
// only the quarter of the stick's travel left of and below the centre; elsewhere it reports
// nothing. Any other button reports nothing.
[[nodiscard]] std::optional<PadValues> joystickPosition(int button, int x, int y,
                                                        const JoystickRange& range,
                                                        const JoystickScales& scales);

} // namespace veltrix
