/*
 * Paints a fixed 48x30 clickable picture of one Wave Shape: a background, a centre line at the
 * middle value, the caller's thumbnail points as a polyline, then a frame. setWave only keeps the
 * pointer and schedules a repaint, so every later paint reads the caller's table through it.
 */
#include "editors/ui/wave_picture.h"

#include <QPainter>
#include <QPolygonF>

#include "app/ui/theme.h"

namespace veltrix {

namespace {
constexpr double kWaveRange = 65536.0;
constexpr double kCentre = 32767.0;
constexpr int kHintWidth = 48;
constexpr int kHintHeight = 30;
} // namespace

WavePicture::WavePicture(QWidget* parent) : ClickablePicture(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The fixed size equals sizeHint, so layouts never stretch the picture.
    setFixedSize(kHintWidth, kHintHeight);
    setCursor(Qt::PointingHandCursor);
}

QSize WavePicture::sizeHint() const {
    return {kHintWidth, kHintHeight};
}

void WavePicture::setWave(const WaveThumbnail* points) {
    m_points = points;
    update();
}

void WavePicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    using theme::Colour;
    p.fillRect(rect(), theme::colour(Colour::ThumbnailBackground));
    p.setRenderHint(QPainter::Antialiasing);
    // The canvas is 128 units wide: point i at x = i, the closing point 128 on the right edge.
    const double sx = width() / static_cast<double>(kWavePointCount);
    // Height minus one maps value 0 to the bottom pixel row (y = height-1) and value 65536 to row
    // 0.
    const double sy = (height() - 1) / kWaveRange;
    p.setPen(QPen(theme::colour(Colour::ThumbnailCentreLine), 1));
    p.drawLine(QPointF(0, kCentre * sy), QPointF(width(), kCentre * sy));
    if (m_points != nullptr) {
        QPolygonF line;
        for (std::size_t i = 0; i < m_points->size(); ++i) {
            // The value is flipped, so larger values are drawn higher.
            line << QPointF(static_cast<double>(i) * sx, (kWaveRange - (*m_points)[i]) * sy);
        }
        p.setPen(QPen(theme::colour(Colour::ThumbnailWave), 1));
        p.drawPolyline(line);
    }
    p.setPen(theme::colour(Colour::ThumbnailFrame));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace veltrix
