/*
 * Paints one envelope's segments and handles from a set of EnvelopeValues. It turns presses, moves
 * and releases over the handles into signals that carry a handle index and the pointer position in
 * drawing units. A drag never changes the values here: the owner computes new values and passes
 * them to setValues, which repaints. m_dragging holds the dragged handle, or -1, and links the
 * three mouse handlers to the handle colours in paintEvent. toPixels and toUnits use the same
 * margins and scales, so each reverses the other.
 */
#include "editors/ui/envelope_drawing.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/ui/theme.h"

namespace veltrix {

namespace {
constexpr int kHintScale = 1; // one pixel a time unit across
constexpr int kHintHeightScale = 2;
constexpr int kMargin = 8;           // room for the handles at the edges
constexpr double kGrabTolerance = 4; // pixels around a handle that still grab it
} // namespace

EnvelopeDrawing::EnvelopeDrawing(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("envA"));
    setToolTip(QStringLiteral("Click and drag"));
    // Tracking delivers moves with no button held, which mouseMoveEvent needs to switch the cursor
    // over a handle.
    setMouseTracking(true);
    // The minimum is half the hinted width and half the hinted height, with the margins added in
    // both directions.
    setMinimumSize(kEditorUnitsWide / 2 + 2 * kMargin, kEditorUnitsHigh + 2 * kMargin);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

QSize EnvelopeDrawing::sizeHint() const {
    return {kHintScale * kEditorUnitsWide + 2 * kMargin,
            kHintHeightScale * kEditorUnitsHigh + 2 * kMargin};
}

void EnvelopeDrawing::setValues(const EnvelopeValues& values) {
    // Equal values skip the repaint, so an owner can hand back the same values after every drag
    // step at no cost.
    if (m_values != values) {
        m_values = values;
        update();
    }
}

QPointF EnvelopeDrawing::toPixels(const EnvelopePoint& u) const {
    // The scales leave kMargin pixels free on each side. For example, with 400 px between the
    // margins and 200 units across, sx is 2 and unit x 50 lands at 8 + 100 = 108 px.
    const double sx = (width() - 2.0 * kMargin) / kEditorUnitsWide;
    const double sy = (height() - 2.0 * kMargin) / kEditorUnitsHigh;
    return {kMargin + u.x * sx, kMargin + u.y * sy};
}

EnvelopePoint EnvelopeDrawing::toUnits(const QPointF& p) const {
    const double sx = (width() - 2.0 * kMargin) / kEditorUnitsWide;
    const double sy = (height() - 2.0 * kMargin) / kEditorUnitsHigh;
    // This divides by the scales that toPixels multiplies by, so a point's units survive a round
    // trip through pixels.
    return {(p.x() - kMargin) / sx, (p.y() - kMargin) / sy};
}

QRectF EnvelopeDrawing::handleRect(int handle) const {
    const EnvelopePoint corner = handleTopLeft(m_values, handle);
    const QPointF topLeft = toPixels(corner);
    const QPointF bottomRight =
        toPixels({corner.x + kHandleUnitsWide, corner.y + kHandleUnitsHigh});
    // Squares: the height follows the width whatever the drawing's proportions.
    const double side =
        std::max(static_cast<double>(theme::metrics(theme::scaleOf(this)).envelopeHandle),
                 bottomRight.x() - topLeft.x());
    // The square keeps the centre of the handle's unit rectangle. For example, a handle spanning 6
    // px with a theme floor of 9 becomes a 9 by 9 square around that centre.
    const QPointF centre = (topLeft + bottomRight) / 2;
    return {centre.x() - side / 2, centre.y() - side / 2, side, side};
}

int EnvelopeDrawing::handleUnder(const QPointF& pixels) const {
    // The search runs from the last handle down because paintEvent draws later handles on top, so
    // where grab areas overlap, the handle that is drawn visibly wins.
    for (int h = kEnvelopeHandleCount - 1; h >= 0; --h) {
        const QRectF grab = handleRect(h).adjusted(-kGrabTolerance, -kGrabTolerance, kGrabTolerance,
                                                   kGrabTolerance);
        if (grab.contains(pixels)) {
            return h;
        }
    }
    // -1 means no handle lies within kGrabTolerance pixels of the point.
    return -1;
}

void EnvelopeDrawing::paintEvent(QPaintEvent*) {
    QPainter p(this);
    using theme::Colour;
    p.fillRect(rect(), theme::colour(Colour::EnvelopeArea));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(theme::colour(Colour::EnvelopeBaseLine), 1, Qt::DotLine));
    p.drawLine(toPixels({0, kEnvelopeBaseline}), toPixels({kEditorUnitsWide, kEnvelopeBaseline}));
    p.setPen(QPen(theme::colour(Colour::EnvelopeLine), 2));
    const auto points = envelopePoints(m_values);
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        p.drawLine(toPixels(points[i]), toPixels(points[i + 1]));
    }
    for (int h = 0; h < kEnvelopeHandleCount; ++h) {
        p.setPen(QPen(theme::colour(Colour::EnvelopeHandleOutline), 1));
        // The handle that m_dragging names is drawn in its own colour for as long as the drag
        // lasts.
        p.setBrush(theme::colour(h == m_dragging ? Colour::EnvelopeHandleDragged
                                                 : Colour::EnvelopeHandle));
        p.drawRect(handleRect(h));
    }
}

void EnvelopeDrawing::mousePressEvent(QMouseEvent* event) {
    // Every button is accepted, but only the left one starts a drag.
    event->accept();
    if (event->button() == Qt::LeftButton) {
        // A press away from every handle stores -1, so a stray click leaves no drag behind.
        m_dragging = handleUnder(event->position());
        update();
    }
}

void EnvelopeDrawing::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    if (m_dragging < 0) {
        setCursor(handleUnder(event->position()) >= 0 ? Qt::SizeAllCursor : Qt::ArrowCursor);
        return;
    }
    // The units are passed on as computed, even past the drawing's edges; what they mean is left
    // to the handleDragged receiver.
    const EnvelopePoint u = toUnits(event->position());
    emit handleDragged(m_dragging, u.x, u.y);
}

void EnvelopeDrawing::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton || m_dragging < 0) {
        return;
    }
    const int released = m_dragging;
    // The drag is cleared and a repaint is queued before the signal, so the handle loses its
    // dragged colour whatever the receiver does.
    m_dragging = -1;
    update();
    emit handleReleased(released);
}

} // namespace veltrix
