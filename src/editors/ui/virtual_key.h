#pragma once

// Qt key codes to the virtual-key codes the computer-keyboard player works with.

#include <QKeyEvent>

namespace veltrix {

// 0 for keys that have no virtual-key code.
int virtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);

// True for the keys that also move a list: arrows, page keys, Home and End.
bool isListNavigationKey(int qtKey);
// Keys that still reach the controls after the player saw them: list navigation, Tab so that
// the keyboard can move between controls, and Enter and the menu key so that a focused control
// can be worked (Enter presses a button, opens a field's list; the menu key types a value).
// Everything else is swallowed; Space stays the player's (all notes off).
bool passesToControls(int qtKey);

} // namespace veltrix
