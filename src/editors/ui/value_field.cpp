/*
 * Turns a QLabel into a value control. It paints its own colours and selection frame, sizes itself
 * from the texts its parameter can show, turns mouse and key input into pressed, clicked and
 * doubleClicked signals, and tells its gestures in its tooltip and accessible description.
 * reserveWidthFor supplies the texts and range, and updateSize measures them in bold, so turning
 * bold on selection never makes the text outgrow the field. setGestures decides whether Tab
 * reaches the field. A theme change recolours it, and a font change measures it again.
 */
#include "editors/ui/value_field.h"

#include <QAccessible>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <iterator>
#include <utility>

#include "app/ui/accessibility.h"
#include "instrument/catalogue.h"

namespace veltrix {

namespace {
constexpr int kMinimumChars = 4;
constexpr int kMaximumWidth = 200; // at scale 1
constexpr std::size_t kKeptMeasures = 4;
} // namespace

ValueField::ValueField(QWidget* parent) : QLabel(parent) {
    accessibility::install();
    setAutoFillBackground(true);
    applyColours();
    connect(theme::notifier(), &theme::Notifier::changed, this, [this] { applyColours(); });
    setAlignment(Qt::AlignCenter);
    setMargin(1);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    theme::setFontRole(this, theme::Font::Value);
    updateSize();
}

// Joins the texts of the set flags in table order with "; " and capitalises the first letter. For
// example, RightClickTypes with SliderBeside gives "Right-click to type a value; the slider beside
// it changes the value". No flags gives an empty string.
QString ValueField::gestureText(Gestures gestures) {
    static const std::pair<Gesture, const char*> kTexts[] = {
        {Gesture::ClickOpensWaveEditor, "click to draw the Wave Shape"},
        {Gesture::ClickOpensList, "click to choose from the list of values"},
        {Gesture::ClickCycles, "click: minimum, middle, maximum"},
        {Gesture::ClickThenArrows, "click, then the arrow keys step the value"},
        {Gesture::RightClickTypes, "right-click to type a value"},
        {Gesture::DoubleClickCycles, "double-click: minimum, middle, maximum"},
        {Gesture::SliderBeside, "the slider beside it changes the value"},
    };
    QStringList parts;
    for (const auto& [gesture, text] : kTexts) {
        if (gestures.testFlag(gesture)) {
            parts.append(QString::fromLatin1(text));
        }
    }
    QString sentence = parts.join(QStringLiteral("; "));
    if (!sentence.isEmpty()) {
        sentence[0] = sentence[0].toUpper();
    }
    return sentence;
}

void ValueField::setGestures(Gestures gestures) {
    m_gestures = gestures;
    setAccessibleDescription(gestureText(gestures));
    // A field that changes something is a control the keyboard reaches; one that only shows its
    // slider's value is left to the slider.
    setFocusPolicy(isControl() ? Qt::StrongFocus : Qt::NoFocus);
    tellGestures();
}

bool ValueField::isControl() const {
    // Any flag other than SliderBeside makes the field a control; SliderBeside alone, or no flags
    // at all, does not.
    return (m_gestures & ~Gestures(Gesture::SliderBeside)) != Gestures();
}

void ValueField::setRange(int minimum, int maximum) {
    m_hasRange = true;
    m_minimum = minimum;
    m_maximum = maximum;
}

void ValueField::setValue(int value, const QString& text) {
    // This is worked out before the members are overwritten, so a refresh with the same value and
    // text sends the screen reader nothing.
    const bool changed = value != m_value || text != QLabel::text();
    m_value = value;
    setText(text);
    if (changed && QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, text);
        QAccessible::updateAccessibility(&event);
    }
}

void ValueField::tellGestures() {
    const QString told = gestureText(m_gestures);
    // setToolTip below sends a ToolTipChange, which event() answers by calling this again;
    // m_telling stops that second call.
    if (m_telling || told.isEmpty()) {
        return;
    }
    const QString tip = toolTip();
    // A tip that already ends with the sentence is left as it is, so repeated ToolTipChange events
    // never append it twice.
    if (tip.endsWith(told)) {
        return;
    }
    // Whatever tip the window gave keeps its place; the gestures follow on a line of their own.
    m_telling = true;
    setToolTip(tip.isEmpty() ? told : tip + QLatin1Char('\n') + told);
    m_telling = false;
}

bool ValueField::event(QEvent* event) {
    const bool handled = QLabel::event(event);
    if (event->type() == QEvent::ToolTipChange) {
        tellGestures();
    }
    return handled;
}

void ValueField::applyColours() {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, theme::colour(theme::Colour::ValueBackground));
    pal.setColor(QPalette::WindowText, theme::colour(m_textColour));
    setPalette(pal);
}

void ValueField::setSelected(bool selected) {
    m_selected = selected;
    QFont f = font();
    f.setBold(selected);
    // setFont raises a FontChange; changeEvent then finds the weight already right and measures
    // again in bold, so the width stays the same.
    setFont(f);
    update();
}

void ValueField::reserveWidthFor(const Catalogue& catalogue, int parameter) {
    // The kept measures belong to the old texts, so both are cleared together.
    m_texts.clear();
    m_measures.clear();
    // Only values the parameter can take count, not the rest of a shared list.
    for (int v = catalogue.minimum(parameter); v <= catalogue.maximum(parameter); ++v) {
        if (const auto text = catalogue.textOfValue(parameter, v)) {
            m_texts.append(QString::fromLatin1(text->c_str()));
        }
    }
    setRange(catalogue.minimum(parameter), catalogue.maximum(parameter));
    updateSize();
}

void ValueField::setColumnWidth(int width) {
    m_column = width;
    updateSize();
}

void ValueField::updateSize() {
    QFont bold = font();
    bold.setBold(true);
    // Laying out the Program editor tries several arrangements and scales, so a field hears of
    // the same few fonts again and again: their measures are kept until the texts change.
    const QString key = bold.key();
    auto known = std::find_if(m_measures.begin(), m_measures.end(),
                              [&key](const Measure& m) { return m.fontKey == key; });
    if (known == m_measures.end()) {
        const QFontMetrics metrics(bold);
        // The measure starts at the width of four zeros, so a parameter whose texts are all short
        // (such as "On" and "Off") still gets room for four characters.
        Measure measure{key, metrics.horizontalAdvance(QString(kMinimumChars, QLatin1Char('0'))),
                        metrics.height()};
        for (const QString& t : m_texts) {
            measure.widest = std::max(measure.widest, metrics.horizontalAdvance(t));
        }
        // At most four measures are kept; when the store is full, the oldest one is dropped first.
        if (m_measures.size() >= kKeptMeasures) {
            m_measures.erase(m_measures.begin());
        }
        m_measures.push_back(measure);
        known = std::prev(m_measures.end());
    }
    const theme::Metrics m = theme::metrics(theme::scaleOf(this));
    // The natural width is the widest text plus padding, capped at 200 pixels times the scale (300
    // at scale 1.5).
    m_natural =
        std::min(known->widest + m.valueFieldPadding, static_cast<int>(kMaximumWidth * m.scale));
    setFixedWidth(std::max(m_natural, m_column));
    setFixedHeight(std::max(m.rowHeight, known->height + 2 * margin()));
}

void ValueField::setTextColour(theme::Colour colour) {
    m_textColour = colour;
    applyColours();
}

void ValueField::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() != QEvent::FontChange) {
        return;
    }
    // A new font from the page's scale keeps the selection's weight.
    if (font().bold() != m_selected) {
        QFont f = font();
        f.setBold(m_selected);
        setFont(f);
        return;
    }
    updateSize();
}

void ValueField::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    // The selection frame is drawn only while the field lacks focus, in the section's accent or
    // the palette highlight. The −1 adjustment keeps the right and bottom edges inside the widget.
    if (m_selected && !hasFocus()) {
        QPainter p(this);
        const theme::Section s = theme::sectionOf(this);
        p.setPen(s == theme::Section::None ? palette().color(QPalette::Highlight)
                                           : theme::sectionAccent(s));
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    accessibility::paintFocusMark(this);
}

void ValueField::focusInEvent(QFocusEvent* event) {
    QLabel::focusInEvent(event);
    update();
    const Qt::FocusReason r = event->reason();
    // Mouse focus reasons are left out. OtherFocusReason counts as keyboard.
    if (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::ShortcutFocusReason ||
        r == Qt::OtherFocusReason) {
        emit focusedByKeyboard();
    }
}

void ValueField::focusOutEvent(QFocusEvent* event) {
    QLabel::focusOutEvent(event);
    update();
}

void ValueField::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool activate = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    // ClickThenArrows is not in this mask, so Space and Return act as a click only for fields that
    // open a list, cycle, or open the wave editor.
    if (activate && event->modifiers() == Qt::NoModifier &&
        (m_gestures &
         (Gesture::ClickOpensList | Gesture::ClickCycles | Gesture::ClickOpensWaveEditor))) {
        event->accept();
        emit clicked();
        return;
    }
    // The menu key types a value where a right click does.
    if (key == Qt::Key_Menu && m_gestures.testFlag(Gesture::RightClickTypes)) {
        event->accept();
        emit pressed(Qt::RightButton);
        return;
    }
    // Ignored keys, such as the arrows, go on to the parent widget.
    event->ignore();
}

void ValueField::mousePressEvent(QMouseEvent* event) {
    // pressed goes out for every button, the right one included, while m_leftDown remembers only
    // whether a left press began here.
    m_leftDown = event->button() == Qt::LeftButton;
    emit pressed(event->button());
    event->accept();
}

void ValueField::mouseReleaseEvent(QMouseEvent* event) {
    // A left release counts as a click only when the press was also left and the release is still
    // inside the field, so dragging off cancels the click.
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
    // Qt still delivers the press and release events around a double-click, so a double-click also
    // yields pressed and clicked.
    if (event->button() == Qt::LeftButton) {
        emit doubleClicked();
    }
}

} // namespace veltrix
