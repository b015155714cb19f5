#include "app/ui/undo_gesture_filter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

namespace veltrix {

bool UndoGestureFilter::eventFilter(QObject* watched, QEvent* event) {
    // The application's filter sees an event again for each widget it is passed on to: the
    // time stamp tells a new press from the same one. A press while one is still down (its
    // release went to a drag or a dialog) starts a gesture of its own.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (!m_down || static_cast<QInputEvent*>(event)->timestamp() != m_stamp) {
            m_stamp = static_cast<QInputEvent*>(event)->timestamp();
            begin();
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_down && static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton) {
            endSoon();
        }
        break;
    case QEvent::KeyPress:
        if (!m_down && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
            m_stamp = static_cast<QInputEvent*>(event)->timestamp();
            begin();
        }
        break;
    case QEvent::KeyRelease:
        if (m_down && !static_cast<QKeyEvent*>(event)->isAutoRepeat()) {
            endSoon();
        }
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void UndoGestureFilter::begin() {
    m_down = true;
    m_gesture = m_histories.beginGesture();
}

void UndoGestureFilter::endSoon() {
    m_down = false;
    const std::uint64_t gesture = m_gesture;
    QTimer::singleShot(0, this, [this, gesture] { m_histories.endGesture(gesture); });
}

} // namespace veltrix
