#include "editors/ui/on_off_picture.h"

#include <QMouseEvent>
#include <QPainter>

namespace veltrix {

OnOffPicture::OnOffPicture(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

QSize OnOffPicture::sizeHint() const {
    const QFontMetrics m(font());
    return {m.horizontalAdvance(QStringLiteral("OFF")) + m.height() + 14, m.height() + 4};
}

void OnOffPicture::setOn(bool on) {
    if (m_on != on) {
        m_on = on;
        update();
    }
}

void OnOffPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.fillRect(rect(), Qt::black);
    const qreal lamp = height() - 8;
    const QRectF led(4, (height() - lamp) / 2, lamp, lamp);
    p.setPen(Qt::NoPen);
    p.setBrush(m_on ? QColor(60, 230, 60) : QColor(40, 70, 40));
    p.drawEllipse(led);
    p.setPen(m_on ? QColor(Qt::white) : QColor(150, 150, 150));
    p.drawText(QRectF(led.right() + 3, 0, width() - led.right() - 5, height()), Qt::AlignCenter,
               m_on ? QStringLiteral("ON") : QStringLiteral("OFF"));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(m_down ? palette().highlight().color() : QColor(90, 90, 90), m_down ? 2 : 1));
    p.drawRect(box);
}

void OnOffPicture::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_down = true;
        update();
    }
    event->accept();
}

void OnOffPicture::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (!m_down || event->button() != Qt::LeftButton) {
        return;
    }
    m_down = false;
    update();
    if (rect().contains(event->pos())) {
        emit clicked();
    }
}

} // namespace veltrix
