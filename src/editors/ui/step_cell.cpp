#include "editors/ui/step_cell.h"

#include <QPainter>

namespace veltrix {

namespace {
const QColor kBackground(16, 16, 24);
const QColor kBar(30, 60, 170); // dark blue, still readable under yellow text
const QColor kResetBar(220, 30, 30);
const QColor kCaption(255, 230, 0);
} // namespace

StepCell::StepCell(QWidget* parent) : ClickablePicture(parent) {
    setCursor(Qt::PointingHandCursor);
}

void StepCell::setStep(int value, const QString& caption) {
    m_bar = stepBar(value);
    m_caption = caption;
    setVisible(m_bar.kind != StepBarKind::Hidden);
    update();
}

QRectF StepCell::barRect() const {
    if (m_bar.kind == StepBarKind::Hidden) {
        return {};
    }
    // The cell is one row high; its bottom edge is the row's baseline.
    const double h = height() * m_bar.height / kStepRowPitch;
    return {1.0, height() - h, width() - 2.0, h};
}

void StepCell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kBackground);
    p.fillRect(barRect(), m_bar.kind == StepBarKind::Reset ? kResetBar : kBar);
    p.setPen(kCaption);
    QFont f = font();
    // As large as the cell allows for three characters ("RST", "100").
    f.setPixelSize(std::max(8, std::min(height() * 11 / 20, width() * 5 / 12)));
    p.setFont(f);
    p.drawText(rect(), Qt::AlignCenter, m_caption);
}

} // namespace veltrix
