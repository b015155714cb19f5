#pragma once

// Where a key goes. Every window sees its keys before its controls: a key without Shift, Ctrl
// or Alt plays notes through the computer-keyboard player; a key with Ctrl or Alt goes to the
// shortcut handler of the window's kind. Key codes are the virtual-key codes the player's
// table is written in (letters as upper-case ASCII, F1 = 112, numeric-pad * = 106, ...).

#include <array>
#include <functional>

namespace veltrix {

enum class WindowKind {
    Other = 0,        // no shortcuts of its own
    Main = 1,         // the main window, its piano sliders and library buttons
    ProgramBank = 2,  // the Program bank window and its grid
    PhantomBanks = 3, // the phantom banks window
    WaveEditor = 4,   // the Wave Shape editor
    Snapshots = 5,    // the snapshots window
    Library = 6,      // the Program library window, the only one that takes Shift alone
};
inline constexpr int kWindowKindCount = 7;

struct KeyModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;

    [[nodiscard]] bool none() const { return !shift && !ctrl && !alt; }
};

enum class KeyDestination { Player, Shortcuts, Ignored };

// Esc, which in a play window (the piano, the joystick, the controller sliders) is the panic.
inline constexpr int kEscapeKeyCode = 27;

[[nodiscard]] KeyDestination keyDestination(WindowKind kind, KeyModifiers modifiers);

// The main window's own shortcuts, by the key's character in lower case.
enum class MainShortcut {
    None,
    CopyProgram,
    PasteProgram,
    InitializeProgram,
    LoadAll,
    SaveAll,
    PhantomBanks,
    PatchView,
    ReceiveAll,
    TransmitAll,
    CcJoystick,
    Librarian,
};

[[nodiscard]] MainShortcut mainShortcut(int keyCode);

// Ctrl+Z undoes and Ctrl+Shift+Z redoes the last edit from every window, whatever its kind.
enum class UndoKey { None, Undo, Redo };
[[nodiscard]] UndoKey undoKey(KeyModifiers modifiers, int keyCode);

// Hands keys to the player and to the shortcut handlers that the windows register. A handler
// or player that is not set is a window that does not take keys yet: the key is not used.
class KeyRouter {
public:
    // Returns true when the key was used, so the control under it does not act on it.
    using PlayerKey = std::function<bool(int keyCode)>;
    using ShortcutHandler = std::function<bool(int keyCode, KeyModifiers modifiers)>;

    void setPlayer(PlayerKey pressed, PlayerKey released) {
        m_playerPressed = std::move(pressed);
        m_playerReleased = std::move(released);
    }
    // Which keys the player acts on; outside the main window these go to the player before
    // the main window's menu shortcuts (F2 opens the joystick there, not the MIDI setup).
    void setPlayerKeys(std::function<bool(int keyCode)> takes) { m_playerKeys = std::move(takes); }
    [[nodiscard]] bool playerTakes(int keyCode) const {
        return m_playerKeys && m_playerKeys(keyCode);
    }
    void setShortcutHandler(WindowKind kind, ShortcutHandler handler);
    [[nodiscard]] bool hasShortcutHandler(WindowKind kind) const;
    // Undo (false) or redo (true) of the editing window in front; true when a key was used.
    using UndoHandler = std::function<bool(bool redo)>;
    void setUndoHandler(UndoHandler handler) { m_undo = std::move(handler); }
    [[nodiscard]] bool hasUndoHandler() const { return static_cast<bool>(m_undo); }

    // What Esc does in a play window.
    void setPanic(std::function<void()> panic) { m_panic = std::move(panic); }

    // inPlayWindow: the key was pressed in one of the windows that play the instrument.
    bool keyPressed(WindowKind kind, KeyModifiers modifiers, int keyCode,
                    bool inPlayWindow = false) const;
    // Every release reaches the player, whatever is held with it: a note ends even when Shift,
    // Ctrl or Alt was pressed while it sounded.
    bool keyReleased(KeyModifiers modifiers, int keyCode) const;

private:
    PlayerKey m_playerPressed;
    PlayerKey m_playerReleased;
    std::function<bool(int)> m_playerKeys;
    std::array<ShortcutHandler, kWindowKindCount> m_shortcuts;
    UndoHandler m_undo;
    std::function<void()> m_panic;
};

} // namespace veltrix
