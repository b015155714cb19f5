// The feel of the editor's sliders: a drag moves the value by the distance the mouse travels
// (a tenth of it while Shift is held, for fine steps), and each notch of the wheel steps by one.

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

void makePlayable(QSlider* slider) {
    if (slider == nullptr || slider->property("veltrixPlayable").toBool()) {
        return;
    }
    slider->setProperty("veltrixPlayable", true);
    slider->setSingleStep(1);
    slider->installEventFilter(new SliderFeel(slider));
}

} // namespace veltrix::theme
