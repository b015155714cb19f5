#pragma once

// The Program editor's small picture of one envelope: black, a cyan baseline and left axis,
// and the four green segments. A click asks for the envelope editor.

#include "editors/ui/clickable_picture.h"

#include "editors/envelope_geometry.h"

namespace veltrix {

class EnvelopeThumbnail : public ClickablePicture {
    Q_OBJECT
public:
    explicit EnvelopeThumbnail(QWidget* parent = nullptr);

    void setValues(const EnvelopeValues& values);
    [[nodiscard]] const EnvelopeValues& values() const { return m_values; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    EnvelopeValues m_values;
};

} // namespace veltrix
