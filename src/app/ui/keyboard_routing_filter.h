#pragma once

#include <QObject>

#include "app/keyboard_routing.h"

class QKeyEvent;
class QWidget;

namespace veltrix {

// Sees every key of the application before the control that has the focus, finds the kind of
// the window the control belongs to and hands the key to the KeyRouter. Keys typed into a text
// field stay there unless Ctrl or Alt is held; releases reach the player from everywhere, so
// a note started elsewhere still ends.
class KeyboardRoutingFilter : public QObject {
    Q_OBJECT
public:
    explicit KeyboardRoutingFilter(KeyRouter& router, QObject* parent = nullptr);

    // Windows say what kind they are once, when they are built.
    static void setWindowKind(QWidget* window, WindowKind kind);
    [[nodiscard]] static WindowKind windowKindOf(const QWidget* widget);
    // The windows and panels that play the instrument (the piano, the joystick, the controller
    // sliders), where Esc is the panic.
    static void setPlayWindow(QWidget* widget);
    [[nodiscard]] static bool isInPlayWindow(const QWidget* widget);
    // The player's key code for a Qt key event; 0 for keys the player has no code for.
    [[nodiscard]] static int virtualKeyCode(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyRouter& m_router;
};

} // namespace veltrix
