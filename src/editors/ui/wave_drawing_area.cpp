/*
 * Draws the editor's working wave and turns left-button mouse strokes into edits of the
 * caller-owned WavePoints. A press resets the stroke state, and each press or move goes through
 * drawTo. The Free Hand tool writes samples at once, joining each pointer spot to the previous
 * one. The Line tool only moves a rubber line until release, when drawLine writes it. Spots are
 * converted by waveSpot from the current widget size, so a resize changes the mapping but not the
 * wave.
 */
#include "editors/ui/wave_drawing_area.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>

#include "app/ui/theme.h"

namespace veltrix {

namespace {
constexpr QSize kHint(520, 300);
constexpr double kWaveLineWidth = 2.0;
constexpr double kMarkerRadius = 3.0;
} // namespace

WaveDrawingArea::WaveDrawingArea(WavePoints& wave, QWidget* parent)
    : QWidget(parent), m_wave(wave) {
    setObjectName(QStringLiteral("WaveDrawing"));
    setToolTip(QStringLiteral("Click and drag to draw/edit waveform"));
    setCursor(Qt::CrossCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Half the hint, so 260 by 150 pixels.
    setMinimumSize(kHint / 2);
}

QSize WaveDrawingArea::sizeHint() const {
    return kHint;
}

WaveSpot WaveDrawingArea::spotOf(const QPointF& pixel) const {
    // The conversion uses the widget's current size, so the same pixel can give a different spot
    // after a resize.
    return waveSpot(pixel.x(), pixel.y(), width(), height());
}

QPointF WaveDrawingArea::pixelOf(WaveSpot spot) const {
    // Each spot maps to the centre of its unit cell; spot.x 0, for example, lands half a unit from
    // the left edge.
    return {(spot.x + 0.5) * width() / kDrawingWidthUnits,
            (spot.y + 0.5) * height() / kDrawingHeightUnits};
}

void WaveDrawingArea::markSample(int sample) {
    // Setting the same sample again does not trigger another repaint.
    if (sample != m_marked) {
        m_marked = sample;
        update();
    }
}

void WaveDrawingArea::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), theme::colour(theme::Colour::WaveArea));
    p.setRenderHint(QPainter::Antialiasing);
    const double h = height();
    const double unit = width() / kDrawingWidthUnits;
    p.setPen(QPen(theme::colour(theme::Colour::WaveCentreLine), 1));
    p.drawLine(QPointF(0, waveY(kWaveCentre, h)), QPointF(width(), waveY(kWaveCentre, h)));
    // 128 segments; the last closes the cycle back to the first sample's height.
    QPolygonF line;
    // The loop runs kWavePointCount + 1 times. At the last step, i % kWavePointCount wraps to 0,
    // so the closing point sits one unit past the last sample at the first sample's height.
    for (int i = 0; i <= kWavePointCount; ++i) {
        const double s = m_wave[static_cast<std::size_t>(i % kWavePointCount)];
        line << QPointF((i + 0.5) * unit, waveY(s, h));
    }
    p.setPen(QPen(theme::colour(theme::Colour::WaveLine), kWaveLineWidth));
    p.drawPolyline(line);
    // -1 and any out-of-range value draw no marker.
    if (m_marked >= 0 && m_marked < kWavePointCount) {
        // The scroll bar's sample: a thin upright line through it and a dot on the wave.
        const double x = (m_marked + 0.5) * unit;
        const QColor marker = theme::colour(theme::Colour::WaveRubberLine);
        p.setPen(QPen(marker, 1, Qt::DotLine));
        p.drawLine(QPointF(x, 0), QPointF(x, h));
        p.setPen(Qt::NoPen);
        p.setBrush(marker);
        p.drawEllipse(QPointF(x, waveY(m_wave[static_cast<std::size_t>(m_marked)], h)),
                      kMarkerRadius, kMarkerRadius);
        // The brush is cleared so that the rubber line drawn next is not affected by the marker's
        // fill.
        p.setBrush(Qt::NoBrush);
    }
    // m_lineStart is set only between a left press and its release with the Line tool, so the
    // dashed line exists only during such a stroke.
    if (m_lineStart) {
        p.setPen(QPen(theme::colour(theme::Colour::WaveRubberLine), 1, Qt::DashLine));
        p.drawLine(pixelOf(*m_lineStart), pixelOf(m_lineEnd));
    }
}

void WaveDrawingArea::mousePressEvent(QMouseEvent* event) {
    event->accept();
    // The right button is handled before m_drawing is set, so a right click never starts or
    // disturbs a stroke.
    if (event->button() == Qt::RightButton) {
        emit toolMenuRequested(event->globalPosition().toPoint());
        return;
    }
    if (event->button() != Qt::LeftButton) {
        return;
    }
    m_drawing = true;
    // Both are cleared so that a new stroke neither joins the last Free Hand point nor keeps the
    // last line's start.
    m_lineStart.reset();
    m_lastFree.reset();
    drawTo(spotOf(event->position()));
}

void WaveDrawingArea::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    // Both checks are needed: a move with the left button no longer held does nothing, even while
    // m_drawing is still true.
    if (m_drawing && (event->buttons() & Qt::LeftButton)) {
        drawTo(spotOf(event->position()));
    }
}

void WaveDrawingArea::drawTo(WaveSpot at) {
    if (m_tool == Tool::Line) {
        // The first spot of a stroke starts the rubber line; the others move its end.
        if (!m_lineStart) {
            m_lineStart = at;
        }
        m_lineEnd = at;
    } else {
        // On the first spot of a stroke m_lastFree is empty, so value_or(at) draws from the spot
        // to itself and sets just that sample.
        drawFreeHandStroke(m_wave, m_lastFree.value_or(at), at);
        m_lastFree = at;
    }
    emit pointerAt(at);
    update();
}

void WaveDrawingArea::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    // Releasing any other button, or releasing without a stroke started here, leaves the state
    // alone.
    if (!m_drawing || event->button() != Qt::LeftButton) {
        return;
    }
    m_drawing = false;
    m_lastFree.reset();
    if (m_lineStart) {
        // The line ends at the release position, not at m_lineEnd, though both usually come from
        // the same pointer spot.
        drawLine(m_wave, *m_lineStart, spotOf(event->position()));
        m_lineStart.reset();
    }
    update();
    // Emitted after the final samples are written, so listeners read the finished wave.
    emit strokeFinished();
}

} // namespace veltrix
