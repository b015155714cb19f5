/*
 * Checks the key helpers against fixed cases. virtualKeyCode turns a Qt key and its modifiers into
 * a number: the keypad modifier changes the result for the same key (Key_2 gives 50, on the keypad
 * 98), and Key_unknown gives 0. isListNavigationKey accepts End but not X. passesToControls
 * decides key by key which keys go on to the controls.
 */
#include "editors/ui/virtual_key.h"

#include <gtest/gtest.h>

#include <utility>

namespace veltrix {
namespace {

TEST(VirtualKey, PlayerKeysMapToTheirCodes) {
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        int code;
    };
    const Case cases[] = {
        {Qt::Key_X, {}, 88},
        {Qt::Key_Comma, {}, 188},
        {Qt::Key_Period, {}, 190},
        {Qt::Key_Q, {}, 81},
        {Qt::Key_2, {}, 50},
        {Qt::Key_2, Qt::KeypadModifier, 98},
        {Qt::Key_F9, {}, 120},
        {Qt::Key_F12, {}, 123},
        {Qt::Key_Space, {}, 32},
        {Qt::Key_Left, {}, 37},
        {Qt::Key_PageDown, {}, 34},
        {Qt::Key_Home, {}, 36},
        {Qt::Key_Escape, {}, 27},
        {Qt::Key_Minus, {}, 189},
        {Qt::Key_unknown, {}, 0},
        {Qt::Key_Asterisk, Qt::KeypadModifier, 106},
        {Qt::Key_Slash, Qt::KeypadModifier, 111},
        {Qt::Key_Plus, Qt::KeypadModifier, 107},
        {Qt::Key_Minus, Qt::KeypadModifier, 109},
    };
    for (const Case& c : cases) {
        // Streaming the Qt key names the failing case, since a failed comparison alone shows only
        // the two codes.
        EXPECT_EQ(virtualKeyCode(c.qtKey, c.modifiers), c.code) << c.qtKey;
    }
    EXPECT_TRUE(isListNavigationKey(Qt::Key_End));
    EXPECT_FALSE(isListNavigationKey(Qt::Key_X));
    // Keys that move between and work controls pass; the player's own keys stay with it.
    const std::pair<int, bool> passes[] = {
        {Qt::Key_Tab, true},   {Qt::Key_Backtab, true}, {Qt::Key_Return, true},
        {Qt::Key_Enter, true}, {Qt::Key_Menu, true},    {Qt::Key_Space, false},
        {Qt::Key_X, false},    {Qt::Key_F2, false},
    };
    for (const auto& [key, pass] : passes) {
        // Space and F2 stay with the player although Return, Enter and Menu pass.
        EXPECT_EQ(passesToControls(key), pass) << key;
    }
}

} // namespace
} // namespace veltrix
