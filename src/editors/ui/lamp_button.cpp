/*
 * Paints a checkable button as a rounded plate with a round lamp near its left edge and the bold
 * text centred in the space right of the lamp. The checked state picks the lamp's colour; while
 * pressed, the outline takes the palette highlight and is two pixels wide.
 */
#include "editors/ui/lamp_button.h"

#include <QPainter>

#include <algorithm>

#include "app/ui/theme.h"

namespace veltrix {

namespace {
constexpr int kPadding = 4;
} // namespace

LampButton::LampButton(const QString& text, QWidget* parent) : QAbstractButton(parent) {
    setText(text);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    theme::setFontRole(this, theme::Font::Small);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize LampButton::sizeHint() const {
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics m(bold);
    // The lamp is the bold font's height less the padding, and the width adds three paddings: a
    // 14-pixel font and a 40-pixel word give a lamp of 10 and a hint of 62 by 18.
    const int lamp = m.height() - kPadding;
    return {lamp + m.horizontalAdvance(text()) + 3 * kPadding, m.height() + kPadding};
}

void LampButton::paintEvent(QPaintEvent*) {
    // Drawn like the on/off switches: a lamp on a black plate, the word in white beside it.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the antialiased outline inside the widget instead of cut off at
    // its edges.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = theme::metrics().cornerRadius;
    p.setPen(QPen(isDown() ? palette().highlight().color()
                           : theme::colour(theme::Colour::SliderHandleOutline),
                  isDown() ? 2 : 1));
    p.setBrush(theme::colour(theme::Colour::ValueBackground));
    p.drawRoundedRect(box, radius, radius);
    // Never under 4 pixels, so a squeezed button still shows its lamp; at the hinted height of 18
    // this gives 18 - 8 = 10.
    const double lamp = std::max(4, height() - 2 * kPadding);
    const QRectF led(kPadding, (height() - lamp) / 2, lamp, lamp);
    p.setPen(Qt::NoPen);
    p.setBrush(theme::colour(isChecked() ? theme::Colour::LampOn : theme::Colour::LampOff));
    p.drawEllipse(led);
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(theme::colour(theme::Colour::LampText));
    p.drawText(QRectF(led.right(), 0, width() - led.right(), height()), Qt::AlignCenter, text());
}

} // namespace veltrix
