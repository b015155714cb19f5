/*
 * Makes a plain widget behave like a button. A mouse release, or Space, Return or Enter with no
 * modifier, emits clicked. Focus changes schedule a repaint, so the focus mark drawn after each
 * paint appears or disappears.
 */
#include "editors/ui/clickable_picture.h"

#include <QKeyEvent>
#include <QMouseEvent>

#include "app/ui/accessibility.h"

namespace veltrix {

bool ClickablePicture::event(QEvent* event) {
    const bool handled = QWidget::event(event);
    // The picture has been drawn by now; the mark goes over it.
    if (event->type() == QEvent::Paint) {
        accessibility::paintFocusMark(this);
    }
    return handled;
}

void ClickablePicture::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // Only a release that lands inside the widget counts, so a press dragged off and released
    // elsewhere reports nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->pos())) {
        emit clicked();
    }
}

void ClickablePicture::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        event->accept();
        emit clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ClickablePicture::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void ClickablePicture::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

} // namespace veltrix
