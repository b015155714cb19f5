// The feel of the editor's sliders: a drag moves the value by the distance the mouse travels
// (a tenth of it while Shift is held, for fine steps), and each notch of the wheel steps by one.
// The slider says so in its tooltip.

#include "app/ui/slider_feel.h"

#include <QMouseEvent>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "app/ui/theme.h"

namespace veltrix::theme {

namespace {

constexpr double kFineFactor = 0.1;
constexpr const char* kGesturesProperty = "veltrixGestures";

// Keeps the gestures at the end of the slider's tooltip: a window that sets a new tip (some
// do, each time the tip is about to show) gets them appended again.
class GestureTeller : public QObject {
public:
    explicit GestureTeller(QSlider* slider) : QObject(slider), m_slider(slider) {}

    void tell() {
        const QString told = m_slider->property(kGesturesProperty).toString();
        const QString tip = m_slider->toolTip();
        if (m_telling || told.isEmpty() || tip.endsWith(told)) {
            return;
        }
        m_telling = true;
        m_slider->setToolTip(tip.isEmpty() ? told : tip + QLatin1Char('\n') + told);
        m_telling = false;
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_slider && event->type() == QEvent::ToolTipChange) {
            tell();
        }
        return false;
    }

private:
    QSlider* m_slider;
    bool m_telling = false;
};
constexpr int kWheelNotch = 120; // angle delta of one notch, in eighths of a degree

class SliderFeel : public QObject {
public:
    explicit SliderFeel(QSlider* slider) : QObject(slider), m_slider(slider) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_slider || !m_slider->isEnabled()) {
            return false;
        }
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            pressed(static_cast<QMouseEvent*>(event));
            return false; // the slider itself decides whether the handle was hit
        case QEvent::MouseMove:
            return moved(static_cast<QMouseEvent*>(event));
        case QEvent::MouseButtonRelease:
            m_dragging = false;
            return false;
        case QEvent::Wheel:
            wheel(static_cast<QWheelEvent*>(event));
            return true;
        default:
            return false;
        }
    }

private:
    [[nodiscard]] double along(const QPointF& p) const {
        return m_slider->orientation() == Qt::Horizontal ? p.x() : -p.y();
    }

    // Value units per pixel of the groove the handle travels.
    [[nodiscard]] double unitsPerPixel() const {
        QStyleOptionSlider opt;
        opt.initFrom(m_slider);
        opt.orientation = m_slider->orientation();
        opt.minimum = m_slider->minimum();
        opt.maximum = m_slider->maximum();
        opt.sliderPosition = m_slider->sliderPosition();
        opt.sliderValue = m_slider->value();
        opt.upsideDown = m_slider->invertedAppearance() != (opt.orientation == Qt::Vertical);
        opt.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderHandle;
        QStyle* style = m_slider->style();
        const QRect groove =
            style->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, m_slider);
        const QRect handle =
            style->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, m_slider);
        const int span = opt.orientation == Qt::Horizontal ? groove.width() - handle.width()
                                                           : groove.height() - handle.height();
        return static_cast<double>(m_slider->maximum() - m_slider->minimum()) / std::max(1, span);
    }

    void pressed(const QMouseEvent* event) {
        m_dragging = event->button() == Qt::LeftButton;
        m_last = along(event->position());
        m_exact = m_slider->sliderPosition();
    }

    bool moved(const QMouseEvent* event) {
        // Only a drag of the handle is ours; a press on the groove pages as usual.
        if (!m_dragging || !m_slider->isSliderDown() || !(event->buttons() & Qt::LeftButton)) {
            return false;
        }
        const double now = along(event->position());
        double delta = (now - m_last) * unitsPerPixel();
        m_last = now;
        if (event->modifiers() & Qt::ShiftModifier) {
            delta *= kFineFactor;
        }
        if (m_slider->invertedAppearance()) {
            delta = -delta;
        }
        m_exact = std::clamp(m_exact + delta, static_cast<double>(m_slider->minimum()),
                             static_cast<double>(m_slider->maximum()));
        m_slider->setSliderPosition(static_cast<int>(std::lround(m_exact)));
        return true;
    }

    void wheel(const QWheelEvent* event) {
        const QPoint angle = event->angleDelta();
        m_wheel += angle.y() != 0 ? angle.y() : angle.x();
        while (std::abs(m_wheel) >= kWheelNotch) {
            const bool up = m_wheel > 0;
            m_wheel -= up ? kWheelNotch : -kWheelNotch;
            m_slider->triggerAction(up ? QAbstractSlider::SliderSingleStepAdd
                                       : QAbstractSlider::SliderSingleStepSub);
        }
    }

    QSlider* m_slider;
    bool m_dragging = false;
    double m_last = 0;
    double m_exact = 0;
    int m_wheel = 0;
};

} // namespace

QString playableSliderGestures() {
    return QStringLiteral(
        "Drag to change; Shift-drag for fine steps; the mouse wheel steps by one");
}

void setSliderGestures(QSlider* slider, const QString& gestures) {
    if (slider == nullptr) {
        return;
    }
    // The teller has no meta-object of its own, so it is found by its name.
    const QString tellerName = QStringLiteral("veltrixGestureTeller");
    auto* teller = static_cast<GestureTeller*>(
        slider->findChild<QObject*>(tellerName, Qt::FindDirectChildrenOnly));
    if (teller == nullptr) {
        teller = new GestureTeller(slider);
        teller->setObjectName(tellerName);
        slider->installEventFilter(teller);
    }
    // A tip that told the old gestures loses them before the new ones are told.
    const QString old = slider->property(kGesturesProperty).toString();
    QString tip = slider->toolTip();
    if (!old.isEmpty() && tip.endsWith(old)) {
        tip.chop(old.size());
        if (tip.endsWith(QLatin1Char('\n'))) {
            tip.chop(1);
        }
    }
    slider->setProperty(kGesturesProperty, gestures);
    slider->setAccessibleDescription(gestures);
    slider->setToolTip(tip); // the teller appends the gestures
    teller->tell();
}

void makePlayable(QSlider* slider) {
    if (slider == nullptr || slider->property("veltrixPlayable").toBool()) {
        return;
    }
    slider->setProperty("veltrixPlayable", true);
    slider->setSingleStep(1);
    slider->installEventFilter(new SliderFeel(slider));
    if (slider->property(kGesturesProperty).toString().isEmpty()) {
        setSliderGestures(slider, playableSliderGestures());
    }
}

} // namespace veltrix::theme
