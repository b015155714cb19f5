#include "app/ui/label_place.h"

#include <QEvent>
#include <QLabel>
#include <algorithm>

namespace veltrix {

LabelPlace::LabelPlace(QLabel* label, QWidget* parent) : QWidget(parent), m_label(label) {
    m_label->setParent(this);
    m_label->move(0, 0);
    setSizePolicy(m_label->sizePolicy());
    m_label->installEventFilter(this);
    measure();
}

QSize LabelPlace::sizeHint() const {
    return m_hint;
}

QSize LabelPlace::minimumSizeHint() const {
    return {m_label->minimumWidth(), m_hint.height()};
}

int LabelPlace::neededHeight(int width) const {
    // At least a line, also while the label is empty: its first text then needs no new layout.
    const QMargins margins = m_label->contentsMargins(); // the frame included
    const int line =
        m_label->fontMetrics().height() + 2 * m_label->margin() + margins.top() + margins.bottom();
    return std::max(line, m_label->wordWrap() ? m_label->heightForWidth(width)
                                              : m_label->sizeHint().height());
}

void LabelPlace::measure() {
    const int minimum = m_label->minimumWidth();
    QSize hint(minimum > 0 ? minimum : m_label->sizeHint().width(), 0);
    // Laid out already: the text wraps at the width the place has.
    const int width =
        testAttribute(Qt::WA_Resized) ? std::max(this->width(), hint.width()) : hint.width();
    hint.setHeight(neededHeight(width));
    if (!m_label->wordWrap()) {
        // One line whatever the text: an empty field keeps the height of a line it once had.
        hint.setHeight(std::max(hint.height(), m_hint.height()));
    }
    if (hint != m_hint) {
        m_hint = hint;
        updateGeometry();
    }
}

bool LabelPlace::event(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest) {
        // The label's new text: the window is laid out only if the text needs another height.
        const int needed = neededHeight(width());
        if (needed > m_hint.height() || (m_label->wordWrap() && needed != m_hint.height())) {
            measure();
        }
        return true;
    }
    return QWidget::event(event);
}

bool LabelPlace::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_label) {
        switch (event->type()) {
        case QEvent::FontChange:
        case QEvent::StyleChange:
        case QEvent::ContentsRectChange:
            m_hint = {}; // measured afresh
            measure();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LabelPlace::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Texts set while the place was hidden were not measured.
    measure();
}

void LabelPlace::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_label->setGeometry(rect());
    if (m_label->wordWrap() && neededHeight(width()) != m_hint.height()) {
        measure();
    }
}

} // namespace veltrix
