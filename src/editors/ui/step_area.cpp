#include "editors/ui/step_area.h"

#include <QFrame>

#include "editors/ui/step_cell.h"

namespace veltrix {

namespace {
constexpr int kGap = 2;
constexpr int kPointerHeight = 3;
constexpr int kPointerSpace = 6; // room under the last row for the pointer
constexpr int kCellHintWidth = 36;
constexpr int kCellHintHeight = 34;
constexpr int kCellMinimumWidth = 20;
constexpr int kCellMinimumHeight = 16;
constexpr int kCellMaximumHeight = 40;
} // namespace

StepArea::StepArea(QWidget* parent) : QWidget(parent) {
    for (int s = 0; s < kStepCount; ++s) {
        auto* c = new StepCell(this);
        c->setObjectName(QStringLiteral("qSH_%1").arg(s));
        c->setToolTip(QStringLiteral("Seq %1 Step %2")
                          .arg(s / kStepsPerSequence + 1)
                          .arg(s % kStepsPerSequence + 1));
        connect(c, &StepCell::clicked, this, [this, s] { emit cellClicked(s); });
        m_cells[static_cast<std::size_t>(s)] = c;
    }
    m_pointer = new QFrame(this);
    m_pointer->setObjectName(QStringLiteral("SongPointer"));
    m_pointer->setAutoFillBackground(true);
    QPalette pal = m_pointer->palette();
    pal.setColor(QPalette::Window, QColor(230, 40, 40));
    m_pointer->setPalette(pal);
    m_pointer->hide();
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setMaximumHeight(kSequenceCount * (kCellMaximumHeight + kGap) + kPointerSpace);
}

QSize StepArea::sizeHint() const {
    return {kStepsPerSequence * (kCellHintWidth + kGap),
            kSequenceCount * (kCellHintHeight + kGap) + kPointerSpace};
}

QSize StepArea::minimumSizeHint() const {
    return {kStepsPerSequence * (kCellMinimumWidth + kGap),
            kSequenceCount * (kCellMinimumHeight + kGap) + kPointerSpace};
}

QRect StepArea::cellGeometry(int step) const {
    const int column = step % kStepsPerSequence;
    const int row = step / kStepsPerSequence;
    const int w =
        std::max(kCellMinimumWidth, (width() - kGap * (kStepsPerSequence - 1)) / kStepsPerSequence);
    const int h =
        std::max(kCellMinimumHeight,
                 (height() - kPointerSpace - kGap * (kSequenceCount - 1)) / kSequenceCount);
    return {column * (w + kGap), row * (h + kGap), w, h};
}

void StepArea::resizeEvent(QResizeEvent*) {
    for (int s = 0; s < kStepCount; ++s) {
        m_cells[static_cast<std::size_t>(s)]->setGeometry(cellGeometry(s));
    }
    placePointer();
}

void StepArea::placeSongPointer(int step) {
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
    const QRect lastRow = cellGeometry((kSequenceCount - 1) * kStepsPerSequence + m_pointerColumn);
    m_pointer->setGeometry(lastRow.left() + 2, lastRow.bottom() + 2, lastRow.width() - 4,
                           kPointerHeight);
}

} // namespace veltrix
