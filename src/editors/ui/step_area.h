#pragma once

// The 4 x 16 step cells of the Program editor and the song pointer under them. Cells are laid
// out by hand so that each row's baseline is known and the pointer can sit under a column.

#include <QWidget>
#include <array>

#include "instrument/instrument_data.h"

class QFrame;

namespace veltrix {

class StepCell;

class StepArea : public QWidget {
    Q_OBJECT
public:
    explicit StepArea(QWidget* parent = nullptr);

    [[nodiscard]] StepCell* cell(int step) const { return m_cells[static_cast<std::size_t>(step)]; }
    // Moves the pointer under the column of step (counted from 0; steps past 15 wrap).
    void placeSongPointer(int step);
    void setSongPointerVisible(bool visible);
    [[nodiscard]] QFrame* songPointer() const { return m_pointer; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

signals:
    void cellClicked(int step);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    [[nodiscard]] QRect cellGeometry(int step) const;
    void placePointer();

    std::array<StepCell*, kStepCount> m_cells{};
    QFrame* m_pointer = nullptr;
    int m_pointerColumn = 0;
};

} // namespace veltrix
