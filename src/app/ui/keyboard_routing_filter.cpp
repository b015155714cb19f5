#include "app/ui/keyboard_routing_filter.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVariant>
#include <QWidget>

#include <algorithm>

namespace veltrix {

namespace {

constexpr const char* kWindowKindProperty = "veltrixWindowKind";
constexpr const char* kPlayWindowProperty = "veltrixPlayWindow";

// Virtual-key codes of the keys that are not letters or digits.
namespace vk {
constexpr int kBack = 8;
constexpr int kTab = 9;
constexpr int kReturn = 13;
constexpr int kShift = 16;
constexpr int kControl = 17;
constexpr int kMenu = 18;
constexpr int kEscape = 27;
constexpr int kSpace = 32;
constexpr int kPageUp = 33;
constexpr int kPageDown = 34;
constexpr int kEnd = 35;
constexpr int kHome = 36;
constexpr int kLeft = 37;
constexpr int kUp = 38;
constexpr int kRight = 39;
constexpr int kDown = 40;
constexpr int kInsert = 45;
constexpr int kDelete = 46;
constexpr int kNumpad0 = 96;
constexpr int kMultiply = 106;
constexpr int kAdd = 107;
constexpr int kSubtract = 109;
constexpr int kDecimal = 110;
constexpr int kDivide = 111;
constexpr int kF1 = 112;
constexpr int kLastF = 135; // F24
constexpr int kOemPlus = 187;
constexpr int kOemComma = 188;
constexpr int kOemMinus = 189;
constexpr int kOemPeriod = 190;
} // namespace vk

bool takesText(const QWidget* w) {
    if (w == nullptr) {
        return false;
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(w); combo != nullptr) {
        return combo->isEditable();
    }
    if (const auto* line = qobject_cast<const QLineEdit*>(w); line != nullptr) {
        return !line->isReadOnly();
    }
    if (const auto* text = qobject_cast<const QTextEdit*>(w); text != nullptr) {
        return !text->isReadOnly();
    }
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w); plain != nullptr) {
        return !plain->isReadOnly();
    }
    return qobject_cast<const QAbstractSpinBox*>(w) != nullptr;
}

KeyModifiers modifiersOf(const QKeyEvent& e) {
    const Qt::KeyboardModifiers m = e.modifiers();
    return {m.testFlag(Qt::ShiftModifier), m.testFlag(Qt::ControlModifier),
            m.testFlag(Qt::AltModifier)};
}

// The widget a key event is meant for, once: the application's filter sees the event again
// for every parent it is passed on to.
bool isFirstReceiver(const QWidget* w) {
    const QWidget* focus = QApplication::focusWidget();
    return focus != nullptr ? w == focus : w->isWindow();
}

// Alt and a letter that is the access key of a menu the user can see.
bool opensVisibleMenu(const QWidget* widget, const QKeyEvent& key) {
    const auto* main = qobject_cast<const QMainWindow*>(widget->window());
    if (main == nullptr || main->menuBar() == nullptr) {
        return false;
    }
    const QKeySequence pressed(QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(key.key())));
    const auto actions = main->menuBar()->actions();
    return std::any_of(actions.begin(), actions.end(), [&pressed](const QAction* a) {
        return a->isVisible() && a->isEnabled() && QKeySequence::mnemonic(a->text()) == pressed;
    });
}

// Enter on a focused button presses it. Space is the player's (all notes off) in every window,
// so Enter is the keyboard's way to press a tool button, a switch or a button outside a dialog;
// a dialog's push buttons already take Enter themselves.
bool pressFocusedButton(QWidget* w) {
    auto* button = qobject_cast<QAbstractButton*>(w);
    if (button == nullptr || !button->isEnabled()) {
        return false;
    }
    if (const auto* push = qobject_cast<const QPushButton*>(button);
        push != nullptr && (push->autoDefault() || push->isDefault())) {
        return false;
    }
    button->click();
    return true;
}

} // namespace

KeyboardRoutingFilter::KeyboardRoutingFilter(KeyRouter& router, QObject* parent)
    : QObject(parent), m_router(router) {}

void KeyboardRoutingFilter::setWindowKind(QWidget* window, WindowKind kind) {
    window->setProperty(kWindowKindProperty, static_cast<int>(kind));
}

WindowKind KeyboardRoutingFilter::windowKindOf(const QWidget* widget) {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        const QVariant kind = w->property(kWindowKindProperty);
        if (kind.isValid()) {
            return static_cast<WindowKind>(kind.toInt());
        }
        // A child window without a kind of its own does not inherit the frame's.
        if (w->isWindow() || qobject_cast<const QMdiSubWindow*>(w) != nullptr) {
            break;
        }
    }
    return WindowKind::Other;
}

void KeyboardRoutingFilter::setPlayWindow(QWidget* widget) {
    widget->setProperty(kPlayWindowProperty, true);
}

bool KeyboardRoutingFilter::isInPlayWindow(const QWidget* widget) {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (w->property(kPlayWindowProperty).toBool()) {
            return true;
        }
        if (w->isWindow() || qobject_cast<const QMdiSubWindow*>(w) != nullptr) {
            break;
        }
    }
    return false;
}

int KeyboardRoutingFilter::virtualKeyCode(const QKeyEvent& event) {
    const int key = event.key();
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        return key; // Qt's codes for letters are their capitals, as the player's are
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        return keypad ? vk::kNumpad0 + (key - Qt::Key_0) : key;
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        return std::min(vk::kF1 + (key - Qt::Key_F1), vk::kLastF);
    }
    switch (key) {
    case Qt::Key_Space:
        return vk::kSpace;
    case Qt::Key_Asterisk:
        return keypad ? vk::kMultiply : 0;
    case Qt::Key_Plus:
        return keypad ? vk::kAdd : vk::kOemPlus;
    case Qt::Key_Equal:
        return vk::kOemPlus;
    case Qt::Key_Minus:
        return keypad ? vk::kSubtract : vk::kOemMinus;
    case Qt::Key_Slash:
        return keypad ? vk::kDivide : 0;
    case Qt::Key_Comma:
        return vk::kOemComma;
    case Qt::Key_Period:
        return keypad ? vk::kDecimal : vk::kOemPeriod;
    case Qt::Key_Backspace:
        return vk::kBack;
    case Qt::Key_Tab:
        return vk::kTab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vk::kReturn;
    case Qt::Key_Shift:
        return vk::kShift;
    case Qt::Key_Control:
        return vk::kControl;
    case Qt::Key_Alt:
        return vk::kMenu;
    case Qt::Key_Escape:
        return vk::kEscape;
    case Qt::Key_PageUp:
        return vk::kPageUp;
    case Qt::Key_PageDown:
        return vk::kPageDown;
    case Qt::Key_End:
        return vk::kEnd;
    case Qt::Key_Home:
        return vk::kHome;
    case Qt::Key_Left:
        return vk::kLeft;
    case Qt::Key_Up:
        return vk::kUp;
    case Qt::Key_Right:
        return vk::kRight;
    case Qt::Key_Down:
        return vk::kDown;
    case Qt::Key_Insert:
        return vk::kInsert;
    case Qt::Key_Delete:
        return vk::kDelete;
    default:
        return 0;
    }
}

bool KeyboardRoutingFilter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease &&
        type != QEvent::ShortcutOverride) {
        return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || !isFirstReceiver(widget)) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    const KeyModifiers mods = modifiersOf(*key);
    const WindowKind kind = windowKindOf(widget);

    if (type == QEvent::ShortcutOverride) {
        // Accepting the override turns a shortcut into a key press for the router. A window
        // with shortcuts of its own gets its Ctrl and Alt keys before the main window's menu
        // does; in the main window a hidden menu's access key must not swallow an Alt key.
        if (key->key() == Qt::Key_F10 && mods.ctrl && !mods.alt && !mods.shift) {
            // The main window's way to its toolbar works from every window inside it.
            return false;
        }
        if (undoKey(mods, virtualKeyCode(*key)) != UndoKey::None && m_router.hasUndoHandler()) {
            // Undo and redo reach the editor's history from every window; a text field keeps
            // them for its own text.
            if (!takesText(widget)) {
                event->accept();
            }
        } else if ((mods.ctrl || mods.alt) && kind != WindowKind::Main &&
                   m_router.hasShortcutHandler(kind)) {
            event->accept();
        } else if (mods.none() && kind != WindowKind::Main &&
                   m_router.playerTakes(virtualKeyCode(*key))) {
            // The player's function keys outside the main window are the player's, even
            // where a menu item of the main window has the same key.
            event->accept();
        } else if (kind == WindowKind::Main && mods.alt && !mods.ctrl &&
                   mainShortcut(virtualKeyCode(*key)) != MainShortcut::None &&
                   !opensVisibleMenu(widget, *key)) {
            event->accept();
        }
        return false;
    }

    const int code = virtualKeyCode(*key);
    // Shift, Ctrl and Alt on their own play nothing and name no shortcut.
    if (code == 0 || code == vk::kShift || code == vk::kControl || code == vk::kMenu) {
        return false;
    }
    if (type == QEvent::KeyRelease) {
        // Auto-repeat sends a release before every repeated press; the note must go on. A
        // release in a text field ends the note all the same (the key went down elsewhere) and
        // is left to the field too.
        if (key->isAutoRepeat()) {
            return false;
        }
        const bool used = m_router.keyReleased(mods, code);
        return used && !takesText(widget);
    }
    if (!mods.ctrl && !mods.alt && takesText(widget)) {
        return false;
    }
    if (mods.none() && code == vk::kReturn && pressFocusedButton(widget)) {
        return true;
    }
    return m_router.keyPressed(kind, mods, code, isInPlayWindow(widget));
}

} // namespace veltrix
