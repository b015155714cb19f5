/*
 * Draws a fixed-size lamp with an ON/OFF label and turns mouse and keyboard input into a clicked
 * signal without changing its own state, so setOn is the only way the shown state changes. A left
 * press sets m_down, which draws the border thicker in the accent colour until the release, and
 * the release emits clicked only when it lands inside the widget. The accessible value text is
 * kept in step with m_on, so a screen reader reports what the picture shows.
 */
#include "editors/ui/on_off_picture.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "app/ui/accessibility.h"
#include "app/ui/theme.h"

namespace veltrix {

OnOffPicture::OnOffPicture(QWidget* parent) : QWidget(parent) {
    // A fixed size policy keeps the widget at sizeHint, so the label width and the row height
    // decide its footprint in every layout.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    theme::setFontRole(this, theme::Font::Value);
    accessibility::nameControl(this, QStringLiteral("On/Off"), QAccessible::CheckBox);
    // Matches the initial m_on of false; setOn changes this text only when the state really
    // changes.
    accessibility::setValueText(this, QStringLiteral("Off"));
}

QSize OnOffPicture::sizeHint() const {
    const QFontMetrics m(font());
    // The theme row height at this widget's scale, but never less than the font height plus 4, so
    // a large font is not clipped.
    const int height = std::max(theme::metrics(theme::scaleOf(this)).rowHeight, m.height() + 4);
    // The width is always measured on "OFF", the wider label, so the widget does not change width
    // between states; the added height covers the lamp with its inset and gap. With a height of 20
    // and a 24-pixel "OFF", the width is 24 + 20 + 10 = 54.
    return {m.horizontalAdvance(QStringLiteral("OFF")) + height + 10, height};
}

void OnOffPicture::setOn(bool on) {
    // Skipping an unchanged state avoids a repaint and a repeated accessibility update.
    if (m_on != on) {
        m_on = on;
        accessibility::setValueText(this, on ? QStringLiteral("On") : QStringLiteral("Off"));
        update();
    }
}

void OnOffPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A half-pixel inset puts a 1-pixel antialiased outline on whole pixels instead of smearing it
    // over two.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    using theme::Colour;
    p.fillRect(rect(), theme::colour(Colour::ValueBackground));
    const qreal lamp = height() * 0.55;
    // A circle 55% of the height, 4 pixels from the left, centred vertically: at a height of 20 it
    // is 11 pixels wide with its top at 4.5.
    const QRectF led(4, (height() - lamp) / 2, lamp, lamp);
    p.setPen(Qt::NoPen);
    p.setBrush(theme::colour(m_on ? Colour::LampOn : Colour::LampOff));
    p.drawEllipse(led);
    p.setPen(theme::colour(Colour::LampText));
    // The text box starts 3 pixels right of the lamp and ends 2 pixels before the right edge.
    p.drawText(QRectF(led.right() + 3, 0, width() - led.right() - 5, height()), Qt::AlignCenter,
               m_on ? QStringLiteral("ON") : QStringLiteral("OFF"));
    p.setBrush(Qt::NoBrush);
    const theme::Section s = theme::sectionOf(this);
    const QColor accent =
        s == theme::Section::None ? palette().highlight().color() : theme::sectionAccent(s);
    // A 2-pixel accent border while the button is down, otherwise a 1-pixel border in the slider
    // handle outline colour.
    p.setPen(QPen(m_down ? accent : theme::colour(Colour::SliderHandleOutline), m_down ? 2 : 1));
    p.drawRect(box);
    p.end();
    accessibility::paintFocusMark(this);
}

void OnOffPicture::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_down = true;
        update();
    }
    // Every button is accepted, so no press reaches the parent widget, even when it is not the
    // left button.
    event->accept();
}

void OnOffPicture::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // A release with no matching left press on this widget does nothing.
    if (!m_down || event->button() != Qt::LeftButton) {
        return;
    }
    m_down = false;
    update();
    // Dragging off the widget before releasing cancels the click.
    if (rect().contains(event->pos())) {
        emit clicked();
    }
}

void OnOffPicture::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        emit clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

void OnOffPicture::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Repaints so that the focus mark appears or disappears with the focus.
    update();
}

void OnOffPicture::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
}

} // namespace veltrix
