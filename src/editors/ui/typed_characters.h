#pragma once

// Typed characters change nothing in the editing windows. A list used as a keyboard target
// jumps to the first entry that starts with a typed character, and its every move applies and
// sends a value; so characters (keys that type text without Ctrl or Alt) are stopped before
// any control sees them. Arrows, page keys, Home, End, Tab, Space and Return still work the
// controls, and the computer-keyboard player has already seen every key at the application.

class QWidget;

namespace veltrix {

// Watches root and every widget below it as it is now; fields that take text keep their keys.
void swallowTypedCharacters(QWidget* root);

} // namespace veltrix
