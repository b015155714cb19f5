/*
 * Tests of keyDestination, mainShortcut and KeyRouter. The first two are checked against tables of
 * inputs and expected results. The KeyRouter tests register a player, per-window shortcut
 * handlers, a panic and an undo handler, log what each receives, and compare the logs with the
 * expected order. The order of setup matters: a key pressed before its player, panic or handler is
 * set returns false, and Ctrl+Z goes to the window's shortcut handler until an undo handler
 * exists.
 */
#include "app/keyboard_routing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace veltrix {
namespace {

// KeyModifiers is aggregate-initialised in the order shift, ctrl, alt; kShift, for example, sets
// only the first field.
constexpr KeyModifiers kNone{};
constexpr KeyModifiers kShift{true, false, false};
constexpr KeyModifiers kCtrl{false, true, false};
constexpr KeyModifiers kAlt{false, false, true};
constexpr KeyModifiers kCtrlShift{true, true, false};

TEST(KeyRouting, DestinationByWindowKindAndModifiers) {
    using D = KeyDestination;
    using K = WindowKind;
    struct Case {
        K kind;
        KeyModifiers mods;
        D expected;
    };
    // In these cases, no modifier sends the key to the Player. Shift alone is Ignored except in
    // Library, where it goes to Shortcuts. Ctrl or Alt reach Shortcuts in the listed windows but
    // are Ignored in Other.
    const Case cases[] = {
        {K::Other, kNone, D::Player},           {K::Other, kCtrl, D::Ignored},
        {K::Other, kShift, D::Ignored},         {K::Main, kNone, D::Player},
        {K::Main, kCtrl, D::Shortcuts},         {K::Main, kAlt, D::Shortcuts},
        {K::Main, kShift, D::Ignored},          {K::Main, kCtrlShift, D::Shortcuts},
        {K::ProgramBank, kShift, D::Ignored},   {K::ProgramBank, kAlt, D::Shortcuts},
        {K::PhantomBanks, kCtrl, D::Shortcuts}, {K::WaveEditor, kShift, D::Ignored},
        {K::Snapshots, kCtrl, D::Shortcuts},    {K::Library, kShift, D::Shortcuts},
        {K::Library, kNone, D::Player},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(keyDestination(c.kind, c.mods), c.expected)
            << "kind " << static_cast<int>(c.kind) << " shift " << c.mods.shift << " ctrl "
            << c.mods.ctrl << " alt " << c.mods.alt;
    }
}

TEST(KeyRouting, MainShortcutsTakeTheKeyInLowerCase) {
    using S = MainShortcut;
    const std::pair<char, S> cases[] = {
        {'C', S::CopyProgram}, {'V', S::PasteProgram}, {'I', S::InitializeProgram},
        {'O', S::LoadAll},     {'S', S::SaveAll},      {'M', S::PhantomBanks},
        {'P', S::PatchView},   {'R', S::ReceiveAll},   {'T', S::TransmitAll},
        {'J', S::CcJoystick},  {'Y', S::Librarian},    {'A', S::None},
        {'F', S::None},        {'1', S::None},
    };
    for (const auto& [key, expected] : cases) {
        EXPECT_EQ(mainShortcut(key), expected) << key;
    }
    // 112 and 99 are the character codes of 'p' and 'c', but here they stand for F1 and
    // numeric-pad 3, so they must not match the P and C shortcuts.
    EXPECT_EQ(mainShortcut(112), S::None) << "F1 is not p";
    EXPECT_EQ(mainShortcut(99), S::None) << "numeric-pad 3 is not c";
    EXPECT_EQ(mainShortcut(-1), S::None);
    // 0x10043 has 0x43, 'C', in its low byte, so cutting it down to a byte would wrongly give
    // CopyProgram.
    EXPECT_EQ(mainShortcut(0x10043), S::None) << "a code beyond a byte is no character";
}

TEST(KeyRouting, RouterHandsKeysToThePlayerOrTheWindowsHandler) {
    std::vector<std::string> log;
    KeyRouter router;
    EXPECT_FALSE(router.keyPressed(WindowKind::Main, kNone, 'X')) << "no player yet";

    router.setPlayer(
        [&](int key) {
            log.push_back("down " + std::to_string(key));
            return key == 'X';
        },
        [&](int key) {
            log.push_back("up " + std::to_string(key));
            return true;
        });
    router.setShortcutHandler(WindowKind::ProgramBank, [&](int key, KeyModifiers m) {
        log.push_back("bank " + std::to_string(key) + (m.alt ? " alt" : " ctrl"));
        return true;
    });

    // Without modifiers, even a ProgramBank key goes to the player. The player reports using only
    // 'X', so the 'A' pressed next returns false, though it is still logged.
    EXPECT_TRUE(router.keyPressed(WindowKind::ProgramBank, kNone, 'X'));
    EXPECT_FALSE(router.keyPressed(WindowKind::Other, kNone, 'A')) << "the player did not use A";
    // Ctrl and Alt keys in ProgramBank reach its handler, which logs which modifier was held.
    // Shift is Ignored, and Snapshots has no handler, so both of those return false and log
    // nothing.
    EXPECT_TRUE(router.keyPressed(WindowKind::ProgramBank, kCtrl, 'V'));
    EXPECT_TRUE(router.keyPressed(WindowKind::ProgramBank, kAlt, 'C'));
    EXPECT_FALSE(router.keyPressed(WindowKind::ProgramBank, kShift, 'V'));
    EXPECT_FALSE(router.keyPressed(WindowKind::Snapshots, kCtrl, 'V')) << "no handler yet";
    EXPECT_TRUE(router.keyReleased(kShift, 'X'));

    // 88, 65, 86 and 67 are the codes of 'X', 'A', 'V' and 'C'.
    const std::vector<std::string> expected = {"down 88", "down 65", "bank 86 ctrl", "bank 67 alt",
                                               "up 88"};
    EXPECT_EQ(log, expected);
    EXPECT_TRUE(router.hasShortcutHandler(WindowKind::ProgramBank));
    EXPECT_FALSE(router.hasShortcutHandler(WindowKind::Snapshots));
}

// A note key released while Ctrl or Alt is held must still end its note: the note-on went out
// when the key went down without them.
TEST(KeyRouting, EveryReleaseReachesThePlayerWhateverIsHeld) {
    std::vector<int> released;
    KeyRouter router;
    router.setPlayer([](int) { return true; },
                     [&](int key) {
                         released.push_back(key);
                         return true;
                     });
    const KeyModifiers ctrlAlt{false, true, true};
    const KeyModifiers shiftCtrl{true, true, false};
    for (const KeyModifiers& held : {kNone, kShift, kCtrl, kAlt, ctrlAlt, shiftCtrl}) {
        released.clear();
        EXPECT_TRUE(router.keyReleased(held, 'X'));
        EXPECT_EQ(released, std::vector<int>{'X'}) << held.shift << held.ctrl << held.alt;
    }
}

TEST(KeyRouting, EscIsThePanicInPlayWindowsOnly) {
    int panics = 0;
    std::vector<int> played;
    KeyRouter router;
    router.setPlayer(
        [&](int key) {
            played.push_back(key);
            return false;
        },
        [](int) { return false; });
    // With no panic set, Esc is passed to the player, which returns false, so the press reports
    // unused.
    EXPECT_FALSE(router.keyPressed(WindowKind::Other, kNone, kEscapeKeyCode, true))
        << "no panic set yet";
    router.setPanic([&panics] { ++panics; });
    struct Case {
        WindowKind kind;
        KeyModifiers modifiers;
        bool playWindow;
        int panics;
    };
    // In these cases the panic fires only in a play window with no modifier. Each other Esc
    // returns false, so the window can handle it.
    for (const Case& c :
         {Case{WindowKind::Other, kNone, true, 1}, Case{WindowKind::Main, kNone, true, 1},
          Case{WindowKind::Other, kNone, false, 0}, Case{WindowKind::Main, kNone, false, 0},
          Case{WindowKind::Other, kShift, true, 0}, Case{WindowKind::Other, kCtrl, true, 0}}) {
        panics = 0;
        const bool used = router.keyPressed(c.kind, c.modifiers, kEscapeKeyCode, c.playWindow);
        EXPECT_EQ(panics, c.panics) << static_cast<int>(c.kind) << c.playWindow;
        EXPECT_EQ(used, c.panics > 0) << "an Esc that is not the panic is left to the window";
    }
}

} // namespace
} // namespace veltrix

namespace veltrix {
namespace {

TEST(KeyRouting, CtrlZUndoesAndCtrlShiftZRedoesFromEveryWindowKind) {
    KeyRouter router;
    std::vector<std::string> calls;
    router.setShortcutHandler(WindowKind::WaveEditor, [&](int, KeyModifiers) {
        calls.emplace_back("wave editor");
        return true;
    });
    // Without an undo handler the key goes where it always went.
    EXPECT_TRUE(router.keyPressed(WindowKind::WaveEditor, {false, true, false}, 'Z'));
    router.setUndoHandler([&](bool redo) {
        calls.emplace_back(redo ? "redo" : "undo");
        return true;
    });
    // Every kind logs undo and then redo, ten entries in all. This includes Other, which has no
    // shortcut handler.
    for (const WindowKind kind : {WindowKind::Other, WindowKind::Main, WindowKind::WaveEditor,
                                  WindowKind::ProgramBank, WindowKind::Library}) {
        EXPECT_TRUE(router.keyPressed(kind, {false, true, false}, 'Z'));
        EXPECT_TRUE(router.keyPressed(kind, {true, true, false}, 'Z'));
    }
    // Alt+Ctrl+Z and Ctrl with another letter are not undo keys.
    router.keyPressed(WindowKind::WaveEditor, {false, true, true}, 'Z');
    router.keyPressed(WindowKind::WaveEditor, {false, true, false}, 'Y');
    const std::vector<std::string> expected = {
        "wave editor", "undo", "redo", "undo", "redo",        "undo",       "redo",
        "undo",        "redo", "undo", "redo", "wave editor", "wave editor"};
    EXPECT_EQ(calls, expected);
}

} // namespace
} // namespace veltrix
