#pragma once

// One row of the sequencer window in Graphic mode: a panel over the row's step sliders with a
// bar per step rising from the bottom, value x (panel height / 102) high. Dragging with the
// left button draws: the step whose bar spans the pointer takes the value of its height.

#include <QWidget>
#include <array>

#include "editors/sequencer_rows.h"

namespace veltrix {

class SequenceBars : public QWidget {
    Q_OBJECT
public:
    SequenceBars(int row, QWidget* parent = nullptr);

    // Left edge and width of each step's bar in the panel's coordinates (from the first row's
    // sliders, so all rows share the columns).
    void setColumns(const std::array<std::pair<int, int>, kStepsPerSequence>& columns);
    void setValue(int column, int value);
    [[nodiscard]] int value(int column) const {
        return m_values.at(static_cast<std::size_t>(column));
    }
    // Pixels per step value: the same for every row, as the first row's maximum fills a panel.
    [[nodiscard]] double scale() const;
    [[nodiscard]] QRect barRect(int column) const;

signals:
    void drawn(int column, int value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void drawAt(const QPointF& at);

    int m_row;
    std::array<std::pair<int, int>, kStepsPerSequence> m_columns{};
    RowValues m_values{};
};

} // namespace veltrix
