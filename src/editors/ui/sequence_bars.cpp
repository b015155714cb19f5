/*
 * Draws one sequencer row as vertical bars over its step sliders and turns left-button presses and
 * drags into drawn(column, value) signals. The owner feeds it column positions through setColumns
 * and step values through setValue, and both only store and repaint. Painting and drawing both go
 * through scale(), so bar heights and drawn values follow the panel's current height. The panel
 * never changes its own values: a drawn value comes back only when the owner calls setValue.
 */
#include "editors/ui/sequence_bars.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include "app/ui/theme.h"

namespace veltrix {

// m_row is used only to pass to drawnValue when the pointer draws. The row number in the object
// name keeps each row's panel distinct.
SequenceBars::SequenceBars(int row, QWidget* parent) : QWidget(parent), m_row(row) {
    setObjectName(QStringLiteral("SSPanel1_%1").arg(row));
    setToolTip(QStringLiteral("Drag to draw the steps"));
    setCursor(Qt::CrossCursor);
}

// Replaces every column at once and always repaints, since the bars' horizontal places may all
// have moved.
void SequenceBars::setColumns(const std::array<std::pair<int, int>, kStepsPerSequence>& columns) {
    m_columns = columns;
    update();
}

// at() throws std::out_of_range for a column outside the row. An unchanged value skips the
// repaint, so the same value arriving again costs nothing.
void SequenceBars::setValue(int column, int value) {
    auto& v = m_values.at(static_cast<std::size_t>(column));
    if (v != value) {
        v = value;
        update();
    }
}

// A value of kStepOff fills the panel's full height, and lower values scale down in proportion to
// it.
double SequenceBars::scale() const {
    return static_cast<double>(height()) / kStepOff;
}

// The bar rises from the bottom edge. Value 0 gives top = height and a rect of zero height, so
// nothing is drawn. A value of kStepOff gives top 0, which is the full panel. The result is
// rounded to whole pixels.
QRect SequenceBars::barRect(int column) const {
    const auto [left, width] = m_columns.at(static_cast<std::size_t>(column));
    const int value = m_values.at(static_cast<std::size_t>(column));
    const int top = static_cast<int>(std::lround(height() - scale() * value));
    return {left, top, width, height() - top};
}

void SequenceBars::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), theme::colour(theme::Colour::SequencerStepBackground));
    for (int c = 0; c < kStepsPerSequence; ++c) {
        const int v = m_values[static_cast<std::size_t>(c)];
        // The restart and rest codes stand out from the levels.
        const theme::Colour fill = v == kStepReset ? theme::Colour::StepResetBar
                                   : v == kStepOff ? theme::Colour::SequencerStepRange
                                                   : theme::Colour::SequencerStepText;
        p.fillRect(barRect(c), theme::colour(fill));
    }
}

void SequenceBars::mousePressEvent(QMouseEvent* event) {
    // Only a left press draws. Other buttons are still accepted so the press does not travel on to
    // the parent grid.
    if (event->button() == Qt::LeftButton) {
        drawAt(event->position());
    }
    event->accept();
}

void SequenceBars::mouseMoveEvent(QMouseEvent* event) {
    // During a move button() reports no button, so the held-buttons mask is tested instead.
    if (event->buttons() & Qt::LeftButton) {
        drawAt(event->position());
    }
    event->accept();
}

// Takes the first column whose open interval (left, left + width) holds x. A pointer exactly on a
// bar's edge, or in the gap between bars, draws nothing. Only x picks the column, and drawnValue
// turns y, the height, the scale and the row into the value.
void SequenceBars::drawAt(const QPointF& at) {
    for (int c = 0; c < kStepsPerSequence; ++c) {
        const auto [left, width] = m_columns[static_cast<std::size_t>(c)];
        if (at.x() > left && at.x() < left + width) {
            emit drawn(c, drawnValue(at.y(), height(), scale(), m_row));
            return;
        }
    }
}

} // namespace veltrix
