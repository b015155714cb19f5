/*
 * Turns stored Wave Shape bytes into thumbnail points and paints such points into any rectangle.
 * thumbnailOfWave reads two bytes per point through WaveStore::offsetOfSample; paintWaveThumbnail
 * scales the points to the area; the delegate asks its callback for a row's points and paints them
 * inside its cell. The painter's state is saved and restored, so a caller's pen and brush survive.
 */
#include "editors/ui/wave_thumbnail_painter.h"

#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

#include "app/ui/theme.h"
#include "instrument/wave_store.h"

namespace veltrix {

namespace {
constexpr double kWaveRange = 65536.0;
constexpr double kCentre = 32767.0;
constexpr double kSilence = 32768.0;
} // namespace

void paintWaveThumbnail(QPainter& p, const QRectF& area, const WaveThumbnail* points) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(area, theme::colour(theme::Colour::ThumbnailBackground));
    // Each point sits in the middle of its own slot, at (i + 0.5) * sx, so the first and last
    // points stay clear of the frame.
    const double sx = area.width() / kWavePointCount;
    const double sy = area.height() / kWaveRange;
    p.setPen(QPen(theme::colour(theme::Colour::ThumbnailCentreLine), 1));
    p.drawLine(QPointF(area.left(), area.top() + kCentre * sy),
               QPointF(area.right(), area.top() + kCentre * sy));
    if (points != nullptr) {
        QPolygonF line;
        for (int i = 0; i < kWavePointCount; ++i) {
            line << QPointF(area.left() + (i + 0.5) * sx,
                            area.top() +
                                (kWaveRange - (*points)[static_cast<std::size_t>(i)]) * sy);
        }
        p.setPen(QPen(theme::colour(theme::Colour::ThumbnailWave), 1.2));
        p.drawPolyline(line);
    }
    p.setPen(QPen(theme::colour(theme::Colour::ThumbnailFrame), 1));
    p.setBrush(Qt::NoBrush);
    // The half-pixel inset keeps the one-pixel frame wholly inside area.
    p.drawRect(area.adjusted(0.5, 0.5, -0.5, -0.5));
    p.restore();
}

WaveThumbnail thumbnailOfWave(const std::string& wave) {
    WaveThumbnail t{};
    for (std::size_t i = 0; i < t.size(); ++i) {
        // Point i comes from bytes 2i and 2i+1; data shorter than kWaveDataSize makes every point
        // kSilence.
        const double u = wave.size() >= kWaveDataSize
                             ? WaveStore::offsetOfSample(static_cast<std::uint8_t>(wave[2 * i]),
                                                         static_cast<std::uint8_t>(wave[2 * i + 1]))
                             : kSilence;
        // Rounding and clamping keep the offset within uint16_t: an offset of 65536 is stored as
        // 65535.
        t[i] = static_cast<std::uint16_t>(std::clamp(std::lround(u), 0L, 65535L));
    }
    return t;
}

void WaveThumbnailDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    // With an invalid index the base class draws the item background and selection but no text.
    QStyledItemDelegate::paint(painter, option, QModelIndex()); // selection background only
    constexpr int kInset = 2;
    paintWaveThumbnail(*painter, QRectF(option.rect.adjusted(kInset, kInset, -kInset, -kInset)),
                       m_thumbnail(index.row()));
}

} // namespace veltrix
