#include "editors/ui/wave_picture.h"

#include <QPainter>
#include <QPolygonF>

namespace veltrix {

namespace {
constexpr double kWaveRange = 65536.0;
constexpr double kCentre = 32767.0;
constexpr int kHintWidth = 48;
constexpr int kHintHeight = 30;
} // namespace

WavePicture::WavePicture(QWidget* parent) : ClickablePicture(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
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
    p.fillRect(rect(), QColor(250, 250, 245));
    p.setRenderHint(QPainter::Antialiasing);
    const double sx = (width() - 1) / static_cast<double>(kWavePointCount - 1);
    const double sy = (height() - 1) / kWaveRange;
    p.setPen(QPen(QColor(255, 128, 0), 1)); // the centre line
    p.drawLine(QPointF(0, kCentre * sy), QPointF(width(), kCentre * sy));
    if (m_points != nullptr) {
        QPolygonF line;
        for (int i = 0; i < kWavePointCount; ++i) {
            line << QPointF(i * sx, (kWaveRange - (*m_points)[static_cast<std::size_t>(i)]) * sy);
        }
        p.setPen(QPen(Qt::black, 1));
        p.drawPolyline(line);
    }
    p.setPen(QColor(120, 120, 120));
    p.setBrush(Qt::NoBrush);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace veltrix
