/*
 * Draws a small, non-interactive picture of one envelope from EnvelopeValues, using the same
 * segment points as the editor's drawing. The thumbnail unit area is stretched to fill the whole
 * widget with no margins, so the proportions follow the widget's size. Clicks are handled by
 * ClickablePicture.
 */
#include "editors/ui/envelope_thumbnail.h"

#include <QPainter>

#include "app/ui/theme.h"

namespace veltrix {

namespace {
constexpr int kHintWidth = 174; // 435 x 106 units at 0.4 px a unit
constexpr int kHintHeight = 46;
} // namespace

EnvelopeThumbnail::EnvelopeThumbnail(QWidget* parent) : ClickablePicture(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The thumbnail can shrink to half its hinted width, but its height stays fixed.
    setMinimumSize(kHintWidth / 2, kHintHeight);
    setCursor(Qt::PointingHandCursor);
}

QSize EnvelopeThumbnail::sizeHint() const {
    return {kHintWidth, kHintHeight};
}

void EnvelopeThumbnail::setValues(const EnvelopeValues& values) {
    // A repaint happens only when the values differ.
    if (m_values != values) {
        m_values = values;
        update();
    }
}

void EnvelopeThumbnail::paintEvent(QPaintEvent*) {
    QPainter p(this);
    using theme::Colour;
    p.fillRect(rect(), theme::colour(Colour::EnvelopeArea));
    p.setRenderHint(QPainter::Antialiasing);
    // x and y scale separately, so a wider widget stretches the envelope sideways only.
    const double sx = width() / static_cast<double>(kThumbnailUnitsWide);
    const double sy = height() / static_cast<double>(kThumbnailUnitsHigh);
    const auto at = [&](const EnvelopePoint& u) { return QPointF(u.x * sx, u.y * sy); };
    p.setPen(QPen(theme::colour(Colour::EnvelopeBaseLine), 1));
    p.drawLine(at({0, kEnvelopeBaseline}), at({kThumbnailUnitsWide, kEnvelopeBaseline}));
    // This is the left axis, from the top of the area down to the baseline.
    p.drawLine(at({0, 0}), at({0, kEnvelopeBaseline}));
    p.setPen(QPen(theme::colour(Colour::EnvelopeLine), 1.5));
    const auto points = envelopePoints(m_values);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        p.drawLine(at(points[i]), at(points[i + 1]));
    }
}

} // namespace veltrix
