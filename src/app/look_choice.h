#pragma once

// Whether the editor looks light, dark or follows the desktop. The choice is kept in line 10
// of the settings file, one of the lines that are otherwise written back as they were read:
// an empty line (as in a fresh file) follows the desktop, so older files keep their meaning.

#include <string>
#include <string_view>

namespace veltrix {

enum class LookChoice { FollowDesktop, Light, Dark };

inline constexpr int kLookChoiceLine = 10;

// "light" and "dark" (any case, blanks around allowed); anything else follows the desktop.
[[nodiscard]] LookChoice lookChoiceFromLine(std::string_view line);
// The line written for a choice: "light", "dark", or empty for following the desktop.
[[nodiscard]] std::string lookChoiceLine(LookChoice choice);

} // namespace veltrix
