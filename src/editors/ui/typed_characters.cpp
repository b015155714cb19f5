/*
 * Installs one filter, owned by root, on root and on every widget below it at the time of the
 * call; widgets added later are not watched. The filter eats a key press only when it would type a
 * printable character into a widget that does not take text. Returning true stops the event before
 * the widget sees it, and returning false lets it through unchanged.
 */
#include "editors/ui/typed_characters.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QObject>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

#include "editors/ui/virtual_key.h"

namespace veltrix {

namespace {

bool takesText(const QWidget* w) {
    if (qobject_cast<const QLineEdit*>(w) != nullptr ||
        qobject_cast<const QTextEdit*>(w) != nullptr ||
        qobject_cast<const QPlainTextEdit*>(w) != nullptr ||
        qobject_cast<const QAbstractSpinBox*>(w) != nullptr) {
        return true;
    }
    // Only an editable combo box takes text; a plain combo box's typed-letter jump is stopped.
    const auto* combo = qobject_cast<const QComboBox*>(w);
    return combo != nullptr && combo->isEditable();
}

class TypedCharacterFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* widget = qobject_cast<QWidget*>(watched);
        if (widget == nullptr || takesText(widget)) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        // Shift is not in this mask, so a capital letter is still swallowed.
        if ((key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0) {
            return false; // shortcuts
        }
        // Space carries printable text, so it has to be let through here explicitly for it to keep
        // working the controls.
        if (passesToControls(key->key()) || key->key() == Qt::Key_Space ||
            key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            return false;
        }
        const QString text = key->text();
        // Keys with no text, or whose first character is not printable, pass through.
        return !text.isEmpty() && text.front().isPrint();
    }
};

} // namespace

void swallowTypedCharacters(QWidget* root) {
    auto* filter = new TypedCharacterFilter(root);
    root->installEventFilter(filter);
    for (QWidget* w : root->findChildren<QWidget*>()) {
        w->installEventFilter(filter);
    }
}

} // namespace veltrix
