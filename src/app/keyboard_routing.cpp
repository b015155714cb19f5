/*
 * Routes key presses. keyDestination picks the player, a window kind's shortcut handler, or
 * nothing, from the modifiers held, while mainShortcut and undoKey map single keys to commands.
 * KeyRouter::keyPressed checks three things in order: Esc as panic in a play window, then Ctrl+Z
 * undo and redo, then that destination. Any handler left unset means the key goes unused.
 */
#include "app/keyboard_routing.h"

#include <cctype>

namespace veltrix {

namespace {

std::size_t slot(WindowKind kind) {
    // WindowKind values 0..6 are the indexes into the seven-entry handler array; at() throws for
    // any other value.
    return static_cast<std::size_t>(kind);
}

} // namespace

KeyDestination keyDestination(WindowKind kind, KeyModifiers modifiers) {
    if (modifiers.none()) {
        return KeyDestination::Player;
    }
    // Shift alone reaches only the Library window's shortcuts; Shift together with Ctrl or Alt
    // passes on to the shortcut check below.
    if (modifiers.shift && !modifiers.ctrl && !modifiers.alt && kind != WindowKind::Library) {
        return KeyDestination::Ignored;
    }
    // An unmodified key returned above goes to the player even in an Other window, but any
    // modified key there is ignored.
    return kind == WindowKind::Other ? KeyDestination::Ignored : KeyDestination::Shortcuts;
}

MainShortcut mainShortcut(int keyCode) {
    // Key codes name letters by their capitals only; codes 97..123 are the numeric pad and
    // function keys, which must not pass for lower-case letters.
    if (keyCode < 'A' || keyCode > 'Z') {
        return MainShortcut::None;
    }
    switch (std::tolower(keyCode)) {
    case 'c':
        return MainShortcut::CopyProgram;
    case 'v':
        return MainShortcut::PasteProgram;
    case 'i':
        return MainShortcut::InitializeProgram;
    case 'o':
        return MainShortcut::LoadAll;
    case 's':
        return MainShortcut::SaveAll;
    case 'm':
        return MainShortcut::PhantomBanks;
    case 'p':
        return MainShortcut::PatchView;
    case 'r':
        return MainShortcut::ReceiveAll;
    case 't':
        return MainShortcut::TransmitAll;
    case 'j':
        return MainShortcut::CcJoystick;
    case 'y':
        return MainShortcut::Librarian;
    default:
        return MainShortcut::None;
    }
}

UndoKey undoKey(KeyModifiers modifiers, int keyCode) {
    if (!modifiers.ctrl || modifiers.alt || keyCode != 'Z') {
        return UndoKey::None;
    }
    return modifiers.shift ? UndoKey::Redo : UndoKey::Undo;
}

void KeyRouter::setShortcutHandler(WindowKind kind, ShortcutHandler handler) {
    m_shortcuts.at(slot(kind)) = std::move(handler);
}

bool KeyRouter::hasShortcutHandler(WindowKind kind) const {
    return kind != WindowKind::Other && static_cast<bool>(m_shortcuts.at(slot(kind)));
}

bool KeyRouter::keyPressed(WindowKind kind, KeyModifiers modifiers, int keyCode,
                           bool inPlayWindow) const {
    // Checked before the player, so once a panic is set an unmodified Esc in a play window never
    // reaches the player as a note key.
    if (inPlayWindow && modifiers.none() && keyCode == kEscapeKeyCode && m_panic) {
        m_panic();
        return true;
    }
    // With an undo handler set its answer is final and Ctrl+Z never reaches the window's
    // shortcuts; without one the key falls through to the routing below.
    if (const UndoKey u = undoKey(modifiers, keyCode); u != UndoKey::None && m_undo) {
        return m_undo(u == UndoKey::Redo);
    }
    switch (keyDestination(kind, modifiers)) {
    case KeyDestination::Player:
        return m_playerPressed && m_playerPressed(keyCode);
    case KeyDestination::Shortcuts: {
        const ShortcutHandler& handler = m_shortcuts.at(slot(kind));
        return handler && handler(keyCode, modifiers);
    }
    case KeyDestination::Ignored:
        break;
    }
    return false;
}

bool KeyRouter::keyReleased(KeyModifiers /*modifiers*/, int keyCode) const {
    // Modifiers are ignored here, so the player sees every release.
    return m_playerReleased && m_playerReleased(keyCode);
}

} // namespace veltrix
