#include "editors/ui/keyboard_preview.h"

#include <QKeyEvent>
#include <QWidget>

#include "editors/ui/virtual_key.h"

namespace veltrix {

KeyboardPreview::KeyboardPreview(KeyboardPlayerCallbacks callbacks, QObject* parent)
    : QObject(parent), m_callbacks(std::move(callbacks)) {}

void KeyboardPreview::watch(QWidget* root) {
    root->installEventFilter(this);
    for (QWidget* w : root->findChildren<QWidget*>()) {
        w->installEventFilter(this);
    }
}

bool KeyboardPreview::eventFilter(QObject* watched, QEvent* event) {
    const bool press = event->type() == QEvent::KeyPress;
    if (!m_enabled || (!press && event->type() != QEvent::KeyRelease)) {
        return QObject::eventFilter(watched, event);
    }
    // An ignored key travels on to the parents; the player must see it once, where it landed.
    auto* target = qobject_cast<QWidget*>(watched);
    if (target == nullptr) {
        return false;
    }
    QWidget* focus = target->window()->focusWidget();
    if (target != focus && !(target->isWindow() && focus == nullptr)) {
        return false;
    }
    auto* key = static_cast<QKeyEvent*>(event);
    constexpr auto kPlayModifiers = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    if ((key->modifiers() & kPlayModifiers) != 0) {
        return false; // shortcuts belong to the window's kind, not to the player
    }
    // A held key repeats as press/release pairs; the player wants one press and one release.
    if (!key->isAutoRepeat()) {
        const int code = virtualKeyCode(key->key(), key->modifiers());
        const auto& handler = press ? m_callbacks.keyPressed : m_callbacks.keyReleased;
        if (code != 0 && handler) {
            handler(code);
        }
    }
    return !passesToControls(key->key());
}

} // namespace veltrix
