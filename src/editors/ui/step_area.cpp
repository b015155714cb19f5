/*
 * Builds the Program editor's step grid with one StepCell per step, places every cell by hand on
 * each resize, and keeps a thin frame under the bottom row as the song pointer. Each cell's click
 * is sent on as cellClicked with its step index. cellGeometry is the one place that maps a step to
 * its rectangle, and both resizeEvent and placePointer go through it, so the pointer stays under
 * its column at any size. The pointer's colour follows the theme notifier.
 */
#include "editors/ui/step_area.h"

#include <QFrame>

#include "app/ui/accessibility.h"
#include "app/ui/theme.h"
#include "editors/ui/step_cell.h"

namespace veltrix {

namespace {
constexpr int kGap = 2;
constexpr int kPointerHeight = 3;
constexpr int kPointerSpace = 6; // room under the last row for the pointer
constexpr int kCellHintWidth = 36;
constexpr int kCellHintHeight = 34;
constexpr int kCellMinimumWidth = 24; // at scale 1: room for "RST" and "100"
} // namespace

StepArea::StepArea(QWidget* parent) : QWidget(parent) {
    // Steps count across a row first: with 16 steps a row, step 17 is column 1 of row 1 and is
    // named "Seq 2 Step 2".
    for (int s = 0; s < kStepCount; ++s) {
        auto* c = new StepCell(this);
        c->setObjectName(QStringLiteral("qSH_%1").arg(s));
        const QString name = QStringLiteral("Seq %1 Step %2")
                                 .arg(s / kStepsPerSequence + 1)
                                 .arg(s % kStepsPerSequence + 1);
        c->setToolTip(name);
        // A click opens the sequencer window, as a button would.
        accessibility::nameControl(c, name, QAccessible::PushButton);
        connect(c, &StepCell::clicked, this, [this, s] { emit cellClicked(s); });
        m_cells[static_cast<std::size_t>(s)] = c;
    }
    m_pointer = new QFrame(this);
    m_pointer->setObjectName(QStringLiteral("SongPointer"));
    m_pointer->setAutoFillBackground(true);
    // Runs once now and again on each theme change, so the pointer takes the new SongPointer
    // colour without being rebuilt.
    const auto colourPointer = [this] {
        QPalette pal = m_pointer->palette();
        pal.setColor(QPalette::Window, theme::colour(theme::Colour::SongPointer));
        m_pointer->setPalette(pal);
    };
    colourPointer();
    connect(theme::notifier(), &theme::Notifier::changed, this, colourPointer);
    // Stays hidden until placeSongPointer or setSongPointerVisible shows it.
    m_pointer->hide();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QSize StepArea::sizeHint() const {
    const double scale = theme::scaleOf(this);
    // The cells scale but the gaps do not. At scale 1 this gives 16 × (36 + 2) = 608 by 4 × (34 +
    // 2) + 6 = 150.
    return {kStepsPerSequence * (static_cast<int>(kCellHintWidth * scale) + kGap),
            kSequenceCount * (static_cast<int>(kCellHintHeight * scale) + kGap) + kPointerSpace};
}

QSize StepArea::minimumSizeHint() const {
    const theme::Metrics m = theme::metrics(theme::scaleOf(this));
    const int width = static_cast<int>(kCellMinimumWidth * m.scale);
    return {kStepsPerSequence * (width + kGap),
            kSequenceCount * (m.rowHeight + kGap) + kPointerSpace};
}

QRect StepArea::cellGeometry(int step) const {
    const int column = step % kStepsPerSequence;
    const int row = step / kStepsPerSequence;
    // The width left after the gaps is shared equally, and the remainder of the integer division
    // stays empty at the right. For example, a width of 640 gives (640 − 30) / 16 = 38. The max(1,
    // …) keeps a cell at least one pixel wide when the widget is smaller than its gaps. The height
    // also leaves kPointerSpace free at the bottom.
    const int w = std::max(1, (width() - kGap * (kStepsPerSequence - 1)) / kStepsPerSequence);
    const int h =
        std::max(1, (height() - kPointerSpace - kGap * (kSequenceCount - 1)) / kSequenceCount);
    return {column * (w + kGap), row * (h + kGap), w, h};
}

void StepArea::resizeEvent(QResizeEvent*) {
    for (int s = 0; s < kStepCount; ++s) {
        m_cells[static_cast<std::size_t>(s)]->setGeometry(cellGeometry(s));
    }
    placePointer();
}

void StepArea::placeSongPointer(int step) {
    // A negative step leaves the pointer where it is and as visible as it was.
    if (step < 0) {
        return;
    }
    m_pointerColumn = step % kStepsPerSequence;
    placePointer();
    m_pointer->show(); // clocks arrive only while the instrument's sequencer runs
}

void StepArea::setSongPointerVisible(bool visible) {
    m_pointer->setVisible(visible);
}

void StepArea::placePointer() {
    // QRect::bottom() is the last pixel inside the cell, so the 3-pixel pointer starts one pixel
    // below the bottom-row cell, is inset 2 pixels on each side, and fits inside the 6 pixels
    // reserved under the grid.
    const QRect lastRow = cellGeometry((kSequenceCount - 1) * kStepsPerSequence + m_pointerColumn);
    m_pointer->setGeometry(lastRow.left() + 2, lastRow.bottom() + 2, lastRow.width() - 4,
                           kPointerHeight);
}

} // namespace veltrix
