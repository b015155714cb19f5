/*
 * Draws one step as a bar rising from the cell's bottom edge, with its caption centred over it.
 * setStep turns the value into a StepBar through stepBar and keeps the bar for paintEvent and
 * barRect.
 */
#include "editors/ui/step_cell.h"

#include <QPainter>

#include "app/ui/accessibility.h"
#include "app/ui/theme.h"

namespace veltrix {

StepCell::StepCell(QWidget* parent) : ClickablePicture(parent) {
    setCursor(Qt::PointingHandCursor);
}

void StepCell::setStep(int value, const QString& caption) {
    m_bar = stepBar(value);
    m_caption = caption;
    accessibility::setValueText(this, caption);
    // A Hidden bar hides the whole cell, so the cell neither paints nor takes clicks.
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
    using theme::Colour;
    p.fillRect(rect(), theme::colour(Colour::StepBackground));
    p.fillRect(barRect(), theme::colour(m_bar.kind == StepBarKind::Reset ? Colour::StepResetBar
                                                                         : Colour::StepBar));
    p.setPen(theme::colour(Colour::StepText));
    QFont f = theme::font(theme::Font::Small);
    // As large as the cell allows for three characters ("RST", "100").
    f.setPixelSize(std::max(8, std::min(height() * 3 / 5, width() * 9 / 20)));
    p.setFont(f);
    p.drawText(rect(), Qt::AlignCenter, m_caption);
}

} // namespace veltrix
