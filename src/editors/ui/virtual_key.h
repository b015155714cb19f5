#pragma once

// Qt key codes to the virtual-key codes the computer-keyboard player works with.

#include <QKeyEvent>

namespace veltrix {

// 0 for keys that have no virtual-key code.
int virtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);

// True for the keys that also move a list: arrows, page keys, Home and End.
bool isListNavigationKey(int qtKey);

} // namespace veltrix
