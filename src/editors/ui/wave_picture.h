#pragma once

// The picture of the Wave Shape an oscillator plays: an orange centre line and the wave drawn
// from the shape's thumbnail points. A click asks for the Wave Shape editor.

#include "editors/ui/clickable_picture.h"

#include "instrument/instrument_data.h"

namespace veltrix {

class WavePicture : public ClickablePicture {
    Q_OBJECT
public:
    explicit WavePicture(QWidget* parent = nullptr);

    // The points stay owned by the caller (the instrument data's thumbnail table).
    void setWave(const WaveThumbnail* points);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const WaveThumbnail* m_points = nullptr;
};

} // namespace veltrix
