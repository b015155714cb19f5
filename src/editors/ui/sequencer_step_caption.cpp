/*
 * Paints one step's value text, centred on the step background and bold while selected, and
 * reports mouse presses and left double-clicks as signals. setText and setSelected repaint only
 * when their value actually changes.
 */
#include "editors/ui/sequencer_step_caption.h"

#include <QMouseEvent>
#include <QPainter>

#include "app/ui/theme.h"

namespace veltrix {

namespace {
constexpr int kPadding = 4;
} // namespace

SequencerStepCaption::SequencerStepCaption(QWidget* parent) : QWidget(parent) {
    theme::setFontRole(this, theme::Font::Small);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

void SequencerStepCaption::setText(const QString& text) {
    if (m_text != text) {
        m_text = text;
        update();
    }
}

void SequencerStepCaption::setSelected(bool selected) {
    if (m_selected != selected) {
        m_selected = selected;
        update();
    }
}

// Measured in bold so that selecting a step does not need more width than the hint. The size fits
// "OFF" with padding on both sides.
QSize SequencerStepCaption::sizeHint() const {
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics m(bold);
    return {m.horizontalAdvance(QStringLiteral("OFF")) + 2 * kPadding, m.height() + kPadding};
}

void SequencerStepCaption::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), theme::colour(theme::Colour::SequencerStepBackground));
    QFont f = font();
    // Bold follows the selection, so the hint's bold measuring covers both looks.
    f.setBold(m_selected);
    p.setFont(f);
    p.setPen(theme::colour(theme::Colour::SequencerStepText));
    p.drawText(rect(), Qt::AlignCenter, m_text);
}

void SequencerStepCaption::mousePressEvent(QMouseEvent* event) {
    // Every button is reported. The receiver decides which ones matter.
    emit pressed(event->button());
    event->accept();
}

void SequencerStepCaption::mouseDoubleClickEvent(QMouseEvent* event) {
    // Only a left double-click is reported, but the event is accepted either way.
    if (event->button() == Qt::LeftButton) {
        emit doubleClicked();
    }
    event->accept();
}

} // namespace veltrix
