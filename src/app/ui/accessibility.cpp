/*
 * Extends Qt's accessibility so the editor's custom widgets describe themselves to screen readers.
 * One factory, installed on first use, builds interfaces for three kinds of widget: value fields,
 * sliders given a value-text function, and widgets tagged with a role by nameControl(). Every
 * other widget gets Qt's own interface. Roles and value texts live as dynamic properties on the
 * widgets, and slider texts live in a static hash keyed by slider. Qt caches one interface per
 * object, so the tagging helpers drop a cached one and the factory is asked again. Enter handling
 * for item views and a focus-frame painter complete the set.
 */
#include "app/ui/accessibility.h"

#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAccessibleWidget>
#include <QHash>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <algorithm>
#include <utility>

#include "app/ui/theme.h"
#include "editors/ui/value_field.h"

namespace veltrix::accessibility {

namespace {

const char* const kRoleProperty = "veltrixAccessibleRole";
const char* const kValueProperty = "veltrixAccessibleValue";
const char* const kReachedThroughProperty = "veltrixReachedThrough";

// The value texts of sliders, by slider; an entry goes when its slider does.
QHash<const QObject*, std::function<QString(int)>>& sliderTexts() {
    // A function-local static, so the hash exists on first use whatever the initialisation order.
    // Entries are removed by the destroyed connection made in setSliderValueText.
    static QHash<const QObject*, std::function<QString(int)>> texts;
    return texts;
}

// A slider that says its value the way its window shows it.
class SliderInterface : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit SliderInterface(QAbstractSlider* slider)
        : QAccessibleWidget(slider, QAccessible::Slider) {}

    [[nodiscard]] QAbstractSlider* slider() const {
        // The factory builds this interface only for objects that qobject_cast to QAbstractSlider,
        // and this static_cast relies on that.
        return static_cast<QAbstractSlider*>(object());
    }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            // The text comes from the registered function, or the plain number when no function is
            // registered.
            return sliderValueText(slider());
        }
        return QAccessibleWidget::text(t);
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::ValueInterface) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override { return slider()->value(); }
    void setCurrentValue(const QVariant& value) override { slider()->setValue(value.toInt()); }
    QVariant maximumValue() const override { return slider()->maximum(); }
    QVariant minimumValue() const override { return slider()->minimum(); }
    QVariant minimumStepSize() const override { return slider()->singleStep(); }
};

QAccessible::Role roleOfField(const ValueField& field) {
    using G = ValueField::Gesture;
    const ValueField::Gestures g = field.gestures();
    // The gestures are tested in this order, so a field with both ClickThenArrows and
    // ClickOpensList reports as a slider. A field with none of the four tested gestures reports as
    // static text.
    if (g.testFlag(G::ClickThenArrows)) {
        return QAccessible::Slider;
    }
    if (g.testFlag(G::ClickOpensList)) {
        return QAccessible::ComboBox;
    }
    if (g.testFlag(G::ClickCycles) || g.testFlag(G::ClickOpensWaveEditor)) {
        return QAccessible::PushButton;
    }
    return QAccessible::StaticText;
}

// A value field: the role its gestures make it, its caption as name and its text as value.
class ValueFieldInterface : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ValueFieldInterface(ValueField* field)
        : QAccessibleWidget(field, QAccessible::StaticText) {}

    [[nodiscard]] ValueField* field() const { return static_cast<ValueField*>(object()); }

    QAccessible::Role role() const override { return roleOfField(*field()); }

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name:
            return field()->accessibleName();
        case QAccessible::Value:
            return field()->text();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // Read-only exactly when the gestures give no interactive role.
        s.readOnly = role() == QAccessible::StaticText;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        // Only fields with a range expose the value interface; the others report only their text.
        if (type == QAccessible::ValueInterface && field()->hasRange()) {
            return static_cast<QAccessibleValueInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QVariant currentValue() const override { return field()->value(); }
    void setCurrentValue(const QVariant& value) override {
        // The value is not set directly. The request is clamped to the field's range and emitted
        // as valueRequested, for whatever is connected to apply. Example: a range of 0..127 and a
        // request of 200 emits 127.
        emit field()->valueRequested(
            std::clamp(value.toInt(), field()->minimum(), field()->maximum()));
    }
    QVariant maximumValue() const override { return field()->maximum(); }
    QVariant minimumValue() const override { return field()->minimum(); }
    QVariant minimumStepSize() const override { return 1; }
};

// A custom-painted control named with nameControl(): the role given there and its value text.
class ControlInterface : public QAccessibleWidget {
public:
    ControlInterface(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            return valueText(widget());
        }
        return QAccessibleWidget::text(t);
    }
};

// Works a view's current item on Enter.
class EnterFilter : public QObject {
public:
    // The filter's parent is the view, so it is deleted with the view.
    EnterFilter(QAbstractItemView* view, std::function<void(const QModelIndex&)> act)
        : QObject(view), m_view(view), m_act(std::move(act)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_view || event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        // Return and keypad Enter both count, and the keypad modifier is masked out. Enter with
        // Shift or Ctrl passes on to the view. The event is consumed only when there is a valid
        // current item.
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) ||
            (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier ||
            !m_view->currentIndex().isValid()) {
            return false;
        }
        m_act(m_view->currentIndex());
        return true;
    }

private:
    QAbstractItemView* m_view;
    std::function<void(const QModelIndex&)> m_act;
};

QAccessibleInterface* factory(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) {
        return nullptr;
    }
    // Only the object's own class name decides: the factory is asked again for each base class.
    if (className != QLatin1String(object->metaObject()->className())) {
        return nullptr;
    }
    if (auto* field = qobject_cast<ValueField*>(object)) {
        return new ValueFieldInterface(field);
    }
    // A slider gets this interface only once a value-text function has been registered for it;
    // otherwise Qt's default slider interface applies.
    if (auto* slider = qobject_cast<QAbstractSlider*>(object);
        slider != nullptr && sliderTexts().contains(slider)) {
        return new SliderInterface(slider);
    }
    const QVariant role = object->property(kRoleProperty);
    if (role.isValid()) {
        // The int stored by nameControl is cast back to the role it came from.
        return new ControlInterface(widget, static_cast<QAccessible::Role>(role.toInt()));
    }
    return nullptr;
}

// Qt keeps one interface per object from the first time anything asked (a value change, a
// reader); one made before the widget was described here would go on saying what Qt knows, so it
// is dropped and made again through the factory.
void renew(QWidget* widget) {
    QAccessibleInterface* now = QAccessible::queryAccessibleInterface(widget);
    // An interface already of the slider or control kind is kept, because those read the hash and
    // the properties each time. Any other cached interface is deleted, so the next query goes
    // through the factory.
    if (now == nullptr || dynamic_cast<SliderInterface*>(now) != nullptr ||
        dynamic_cast<ControlInterface*>(now) != nullptr) {
        return;
    }
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(now));
}

} // namespace

void install() {
    // Every helper that needs the factory puts it in, so a window built on its own (a test's)
    // reads the same as one the application opens.
    static bool installed = false;
    // The flag makes repeated calls install the factory once.
    if (!installed) {
        QAccessible::installFactory(factory);
        installed = true;
    }
}

void name(QWidget* widget, const QString& name, const QString& description) {
    widget->setAccessibleName(name);
    if (!description.isEmpty()) {
        widget->setAccessibleDescription(description);
    }
}

void setSliderValueText(QAbstractSlider* slider, std::function<QString(int)> text) {
    install();
    if (!sliderTexts().contains(slider)) {
        // The destroyed connection is made only on the first registration, so registering again
        // replaces the function without stacking connections. The lambda uses the pointer only as
        // a hash key.
        QObject::connect(slider, &QObject::destroyed, [slider] { sliderTexts().remove(slider); });
    }
    sliderTexts().insert(slider, std::move(text));
    renew(slider);
}

QString sliderValueText(const QAbstractSlider* slider) {
    const auto found = sliderTexts().constFind(slider);
    if (found == sliderTexts().constEnd() || !*found) {
        return QString::number(slider->value());
    }
    return (*found)(slider->value());
}

void setKeyboardSteps(QAbstractSlider* slider) {
    slider->setSingleStep(1);
    // The page step is a tenth of the range and at least 1: a range of 0..127 gives 12, a range of
    // 0..5 gives 1.
    slider->setPageStep(std::max(1, (slider->maximum() - slider->minimum()) / 10));
}

void nameControl(QWidget* widget, const QString& name, QAccessible::Role role) {
    install();
    widget->setAccessibleName(name);
    widget->setProperty(kRoleProperty, static_cast<int>(role));
    // Text and pictures only show; everything else is a control Tab reaches.
    const bool shows = role == QAccessible::StaticText || role == QAccessible::Graphic;
    // A widget that already takes Tab focus keeps its policy; others are raised to StrongFocus.
    if (!shows && !(widget->focusPolicy() & Qt::TabFocus)) {
        widget->setFocusPolicy(Qt::StrongFocus);
    }
    renew(widget);
}

void setValueText(QWidget* widget, const QString& value) {
    // An unchanged text returns early, so a repeat sends no value-change event.
    if (widget->property(kValueProperty).toString() == value) {
        return;
    }
    widget->setProperty(kValueProperty, value);
    // The event is built and sent only while an assistive client is active.
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(widget, value);
        QAccessible::updateAccessibility(&event);
    }
}

QString valueText(const QWidget* widget) {
    return widget->property(kValueProperty).toString();
}

void onEnter(QAbstractItemView* view, std::function<void(const QModelIndex&)> act) {
    // The view owns the filter, and the filter acts only on the view's own key presses.
    view->installEventFilter(new EnterFilter(view, std::move(act)));
}

void setReachedThrough(QWidget* widget) {
    widget->setProperty(kReachedThroughProperty, true);
}

bool isReachedThrough(const QWidget* widget) {
    return widget->property(kReachedThroughProperty).toBool();
}

QColor focusColour(const QWidget* widget) {
    (void)widget; // one colour per look, the style's focus ring's
    return theme::colour(theme::Colour::Focus);
}

void paintFocusMark(QWidget* widget) {
    // Draws nothing when the widget has no focus, so it can be called at the end of every paint.
    if (!widget->hasFocus()) {
        return;
    }
    QPainter p(widget);
    QPen pen(focusColour(widget));
    pen.setWidth(2);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The rect is inset by 1 so the 2-pixel pen, which is centred on the path, stays inside the
    // widget. Mitre joins keep the corners square.
    p.drawRect(QRectF(widget->rect()).adjusted(1, 1, -1, -1));
}

} // namespace veltrix::accessibility
