/*
 * Converts Qt key codes and modifiers into the virtual-key codes the computer-keyboard player
 * uses, and sorts keys into those that should still reach the focused controls. virtualKeyCode
 * tries its cases in a fixed order: numeric-pad operators, digits, letters, function keys, then
 * the kFixed table. passesToControls builds on isListNavigationKey.
 */
#include "editors/ui/virtual_key.h"

namespace veltrix {

namespace {

constexpr int kVkBack = 8;
constexpr int kVkTab = 9;
constexpr int kVkReturn = 13;
constexpr int kVkShift = 16;
constexpr int kVkControl = 17;
constexpr int kVkMenu = 18;
constexpr int kVkEscape = 27;
constexpr int kVkSpace = 32;
constexpr int kVkPrior = 33;
constexpr int kVkNext = 34;
constexpr int kVkEnd = 35;
constexpr int kVkHome = 36;
constexpr int kVkLeft = 37;
constexpr int kVkUp = 38;
constexpr int kVkRight = 39;
constexpr int kVkDown = 40;
constexpr int kVkInsert = 45;
constexpr int kVkDelete = 46;
constexpr int kVkNumpad0 = 96;
constexpr int kVkF1 = 112;
// Qt's F1..F24 codes are consecutive, and so are the codes from kVkF1 on, so a single offset maps
// all 24.
constexpr int kFunctionKeyCount = 24;

struct KeyPair {
    int qt;
    int vk;
};

// Searched in order and the first match wins. Key_Equal and Key_Plus both give 187, and Key_Return
// and Key_Enter both give kVkReturn.
constexpr KeyPair kFixed[] = {
    {Qt::Key_Backspace, kVkBack}, {Qt::Key_Tab, kVkTab},       {Qt::Key_Return, kVkReturn},
    {Qt::Key_Enter, kVkReturn},   {Qt::Key_Shift, kVkShift},   {Qt::Key_Control, kVkControl},
    {Qt::Key_Alt, kVkMenu},       {Qt::Key_Escape, kVkEscape}, {Qt::Key_Space, kVkSpace},
    {Qt::Key_PageUp, kVkPrior},   {Qt::Key_PageDown, kVkNext}, {Qt::Key_End, kVkEnd},
    {Qt::Key_Home, kVkHome},      {Qt::Key_Left, kVkLeft},     {Qt::Key_Up, kVkUp},
    {Qt::Key_Right, kVkRight},    {Qt::Key_Down, kVkDown},     {Qt::Key_Insert, kVkInsert},
    {Qt::Key_Delete, kVkDelete},  {Qt::Key_Semicolon, 186},    {Qt::Key_Equal, 187},
    {Qt::Key_Plus, 187},          {Qt::Key_Comma, 188},        {Qt::Key_Minus, 189},
    {Qt::Key_Period, 190},        {Qt::Key_Slash, 191},        {Qt::Key_QuoteLeft, 192},
    {Qt::Key_BracketLeft, 219},   {Qt::Key_Backslash, 220},    {Qt::Key_BracketRight, 221},
    {Qt::Key_Apostrophe, 222},
};

// Qt reports these pad keys with the same key codes as their main-keyboard twins. This table is
// therefore checked only under KeypadModifier, and before kFixed, so that a pad Plus gives 107 and
// not 187.
constexpr KeyPair kKeypad[] = {
    {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107},  {Qt::Key_Minus, 109},
    {Qt::Key_Period, 110},   {Qt::Key_Slash, 111},
};

} // namespace

int virtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers) {
    if (modifiers.testFlag(Qt::KeypadModifier)) {
        // The numeric pad's operators change channel and velocity in the player.
        for (const auto& k : kKeypad) {
            if (k.qt == qtKey) {
                return k.vk;
            }
        }
    }
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        if (modifiers.testFlag(Qt::KeypadModifier)) {
            // Pad digits take their own run of codes; for example, a pad Key_7 gives 96 + 7 = 103.
            return kVkNumpad0 + (qtKey - Qt::Key_0);
        }
        return qtKey; // '0'..'9' are their own codes
    }
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        return qtKey; // 'A'..'Z' likewise
    }
    if (qtKey >= Qt::Key_F1 && qtKey < Qt::Key_F1 + kFunctionKeyCount) {
        // For example, Key_F5 gives 112 + 4 = 116. Key_F25 and above fail the range test and end
        // up at 0.
        return kVkF1 + (qtKey - Qt::Key_F1);
    }
    for (const auto& k : kFixed) {
        if (k.qt == qtKey) {
            return k.vk;
        }
    }
    // Keys in none of the cases, such as Key_Backtab or Key_Menu, give 0.
    return 0;
}

bool passesToControls(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Return: // the player ignores them; a focused control acts on them
    case Qt::Key_Enter:
    case Qt::Key_Menu:
        return true;
    default:
        // Space and every other unlisted key return false here, so the player keeps them.
        return isListNavigationKey(qtKey);
    }
}

bool isListNavigationKey(int qtKey) {
    switch (qtKey) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        return false;
    }
}

} // namespace veltrix
