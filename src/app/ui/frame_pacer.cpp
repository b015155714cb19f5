#include "app/ui/frame_pacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <algorithm>

namespace veltrix {

FramePacer::FramePacer(std::function<bool()> active, QObject* parent)
    : QObject(parent), m_active(std::move(active)) {
    m_frame.setSingleShot(true);
    m_frame.setTimerType(Qt::PreciseTimer);
    connect(&m_frame, &QTimer::timeout, this, [this] { runHeld(); });
    // The layout of a widget is redone before any filter of the widget hears of the request;
    // only a filter of the application comes first.
    QCoreApplication::instance()->installEventFilter(this);
}

FramePacer::~FramePacer() {
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeEventFilter(this);
    }
    runHeld();
}

void FramePacer::watch(QWidget* window) {
    if (window != nullptr && !isWatched(window)) {
        m_windows.emplace_back(window);
    }
}

bool FramePacer::isWatched(const QWidget* widget) const {
    const QWidget* window = widget->window();
    return std::any_of(m_windows.begin(), m_windows.end(),
                       [window](const QPointer<QWidget>& w) { return w.data() == window; });
}

FramePacer::Paced& FramePacer::pacedFor(QWidget* widget) {
    // Forget widgets that have gone; the list holds a handful.
    m_paced.erase(std::remove_if(m_paced.begin(), m_paced.end(),
                                 [](const Paced& p) { return p.widget.isNull(); }),
                  m_paced.end());
    for (Paced& p : m_paced) {
        if (p.widget.data() == widget) {
            return p;
        }
    }
    Paced& added = m_paced.emplace_back();
    added.widget = widget;
    return added;
}

bool FramePacer::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type != QEvent::UpdateRequest && type != QEvent::LayoutRequest) {
        return false;
    }
    if (!watched->isWidgetType()) {
        return false;
    }
    auto* widget = static_cast<QWidget*>(watched);
    if (!isWatched(widget) || !m_active || !m_active()) {
        return false;
    }
    Paced& paced = pacedFor(widget);
    const bool layout = type == QEvent::LayoutRequest;
    QElapsedTimer& last = layout ? paced.lastLayout : paced.lastPaint;
    if (!last.isValid() || last.elapsed() >= kFrameMs) {
        last.start();
        (layout ? paced.layoutHeld : paced.paintHeld) = false;
        ++m_passed;
        return false;
    }
    // Qt asks once and waits for the answer, so the request held here is the only one: it is
    // made again when the frame is over.
    (layout ? paced.layoutHeld : paced.paintHeld) = true;
    ++m_held;
    if (!m_frame.isActive()) {
        m_frame.start(static_cast<int>(std::max<qint64>(1, kFrameMs - last.elapsed())));
    }
    return true;
}

void FramePacer::runHeld() {
    for (Paced& p : m_paced) {
        if (p.widget.isNull()) {
            continue;
        }
        // The next request of each widget starts a frame of its own.
        if (p.layoutHeld) {
            p.layoutHeld = false;
            p.lastLayout.invalidate();
            QCoreApplication::postEvent(p.widget.data(), new QEvent(QEvent::LayoutRequest));
        }
        if (p.paintHeld) {
            p.paintHeld = false;
            p.lastPaint.invalidate();
            QCoreApplication::postEvent(p.widget.data(), new QEvent(QEvent::UpdateRequest),
                                        Qt::LowEventPriority);
        }
    }
}

} // namespace veltrix
