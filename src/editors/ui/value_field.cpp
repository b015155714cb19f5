#include "editors/ui/value_field.h"

#include <QFontMetrics>
#include <QMouseEvent>

#include "instrument/catalogue.h"

namespace veltrix {

namespace {
constexpr int kPadding = 8;
constexpr int kMinimumChars = 4;
constexpr int kMaximumWidth = 200;
} // namespace

ValueField::ValueField(QWidget* parent) : QLabel(parent) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
    setAlignment(Qt::AlignCenter);
    setMargin(1);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setMinimumHeight(fontMetrics().height() + 4);
    setMinimumWidth(fontMetrics().horizontalAdvance(QString(kMinimumChars, QLatin1Char('0'))) +
                    kPadding);
}

void ValueField::setSelected(bool selected) {
    m_selected = selected;
    QFont f = font();
    f.setBold(selected);
    setFont(f);
}

void ValueField::reserveWidthFor(const Catalogue& catalogue, int parameter) {
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    int widest = minimumWidth() - kPadding;
    // Only values the parameter can take count, not the rest of a shared list.
    for (int v = catalogue.minimum(parameter); v <= catalogue.maximum(parameter); ++v) {
        if (const auto text = catalogue.textOfValue(parameter, v)) {
            widest =
                std::max(widest, metrics.horizontalAdvance(QString::fromLatin1(text->c_str())));
        }
    }
    setFixedWidth(std::min(widest + kPadding, kMaximumWidth));
}

void ValueField::setTextColour(const QColor& colour) {
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, colour);
    setPalette(pal);
}

void ValueField::mousePressEvent(QMouseEvent* event) {
    m_leftDown = event->button() == Qt::LeftButton;
    emit pressed(event->button());
    event->accept();
}

void ValueField::mouseReleaseEvent(QMouseEvent* event) {
    const bool click =
        m_leftDown && event->button() == Qt::LeftButton && rect().contains(event->pos());
    m_leftDown = false;
    event->accept();
    if (click) {
        emit clicked();
    }
}

void ValueField::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton) {
        emit doubleClicked();
    }
}

} // namespace veltrix
