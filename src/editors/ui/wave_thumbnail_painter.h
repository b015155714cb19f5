#pragma once

// How a Wave Shape thumbnail is drawn wherever one is shown: the wave in black over an orange
// centre line on a light card, framed.

#include <QRectF>
#include <QStyledItemDelegate>

#include <functional>

#include "instrument/instrument_data.h"

class QPainter;

namespace veltrix {

// A thumbnail drawn into a rectangle; without points only the card and the centre line.
void paintWaveThumbnail(QPainter& painter, const QRectF& area, const WaveThumbnail* points);
// The thumbnail of a stored 256-byte Wave Shape (an empty one is the silent centre line).
WaveThumbnail thumbnailOfWave(const std::string& wave);

// Draws the thumbnail of a list's row in its thumbnail column.
class WaveThumbnailDelegate : public QStyledItemDelegate {
public:
    using Thumbnail = std::function<const WaveThumbnail*(int row)>;
    WaveThumbnailDelegate(Thumbnail thumbnail, QObject* parent)
        : QStyledItemDelegate(parent), m_thumbnail(std::move(thumbnail)) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    Thumbnail m_thumbnail;
};

} // namespace veltrix
