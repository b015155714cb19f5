#pragma once

// One sequencer step of the Program editor: a bar rising from the cell's baseline with the
// step's value text on it. The reset code shows a thin red bar; OFF hides the cell.

#include "editors/ui/clickable_picture.h"

#include "editors/step_cell.h"

namespace veltrix {

class StepCell : public ClickablePicture {
    Q_OBJECT
public:
    explicit StepCell(QWidget* parent = nullptr);

    void setStep(int value, const QString& caption);
    [[nodiscard]] const QString& caption() const { return m_caption; }
    // The bar as drawn, in the cell's own coordinates (empty for a hidden cell).
    [[nodiscard]] QRectF barRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StepBar m_bar;
    QString m_caption;
};

} // namespace veltrix
