/*
 * Wraps Qt's Fusion style so that focus marks, group boxes and sliders take their colours from the
 * theme's named colours and section accents, and their sizes from metrics() at the widget's scale.
 * subControlRect lays out a group box's title and contents below an accent strip, and drawGroupBox
 * paints into those same rectangles, so the two must change together. pixelMetric supplies the
 * slider sizes and the focus frame margin that the ring drawn under CE_FocusFrame is shaped
 * around. installFocusMark sets up a single application-wide FocusMark, which moves one
 * QFocusFrame onto whichever control gains Tab focus.
 */
#include "app/ui/theme_style.h"

#include <QApplication>
#include <QFocusFrame>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOptionGroupBox>
#include <QStyleOptionSlider>
#include <QWidget>

#include "app/ui/theme.h"

namespace veltrix::theme {

namespace {

// Share of the accent in a group box's border: mix(panel, accent, 0.35) lies 35% of the way from
// the panel colour to the accent.
constexpr double kBorderAccent = 0.35;
// Height of the accent strip along a group box's top; subControlRect also pushes the title and
// contents down by it, so changing it moves all three together.
constexpr int kStripThickness = 3;
// The focus ring stands this far outside its control and is this thick; the pixel between
// control and ring keeps it apart from the control's own border.
constexpr int kFocusMargin = 3;
// Pen width of the focus ring; drawControl insets the ring by half of it so the whole stroke stays
// inside the frame's rectangle.
constexpr double kFocusPen = 2.0;

// Used both to measure the title in subControlRect and to draw it in drawGroupBox, so the label
// rectangle fits the text drawn; without a widget it falls back to the GroupTitle role at scale 1.
QFont titleFont(const QWidget* widget) {
    QFont f = widget != nullptr ? widget->font() : font(Font::GroupTitle);
    f.setBold(true);
    return f;
}

// The accent of a slider's groove: its section's, or the selection colour outside sections.
QColor grooveAccent(const QWidget* widget, const QPalette& palette) {
    // sectionOf looks up the nearest marked ancestor, so a slider inside a section's panel takes
    // that section's accent.
    const Section s = sectionOf(widget);
    return s == Section::None ? palette.color(QPalette::Active, QPalette::Highlight)
                              : sectionAccent(s);
}

} // namespace

// QProxyStyle takes ownership of the Fusion base style and forwards everything not overridden here
// to it.
VeltrixStyle::VeltrixStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

void VeltrixStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
    // A 1.5-pixel pen inset by 0.75 keeps the antialiased stroke within option->rect.
    if (element == PE_FrameFocusRect) {
        // Fusion's own mark is a faint line in the selection colour; ours is the focus colour.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(colour(Colour::Focus), 1.5));
        painter->drawRect(QRectF(option->rect).adjusted(0.75, 0.75, -0.75, -0.75));
        painter->restore();
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void VeltrixStyle::drawControl(ControlElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const {
    // QFocusFrame sizes option->rect to stand kFocusMargin outside its control; adding that margin
    // to the control's half corner radius keeps the ring parallel to the control's corners, e.g. a
    // radius of 6 gives 3 + 3 = 6.
    if (element == CE_FocusFrame) {
        const Metrics m = metrics(scaleOf(widget));
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(colour(Colour::Focus), kFocusPen));
        const double inset = kFocusPen / 2;
        painter->drawRoundedRect(QRectF(option->rect).adjusted(inset, inset, -inset, -inset),
                                 m.cornerRadius / 2.0 + kFocusMargin,
                                 m.cornerRadius / 2.0 + kFocusMargin);
        painter->restore();
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void VeltrixStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                      QPainter* painter, const QWidget* widget) const {
    // Both helpers cast the option again and dereference the result, so they rely on this type
    // check; an option of another type goes to Fusion.
    if (control == CC_GroupBox && qstyleoption_cast<const QStyleOptionGroupBox*>(option)) {
        drawGroupBox(option, painter, widget);
        return;
    }
    if (control == CC_Slider && qstyleoption_cast<const QStyleOptionSlider*>(option)) {
        drawSlider(option, painter, widget);
        return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void VeltrixStyle::drawGroupBox(const QStyleOptionComplex* option, QPainter* painter,
                                const QWidget* widget) const {
    // Never null here: drawComplexControl calls this only after the same cast succeeded.
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    const Section s = sectionOf(widget);
    const Variant v = variant();
    const Metrics m = metrics(scaleOf(widget));
    const QColor panel = sectionPanel(s, v);
    const QColor accent = sectionAccent(s, v);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the one-pixel border on pixel centres so it stays sharp.
    const QRectF frame = QRectF(subControlRect(CC_GroupBox, option, SC_GroupBoxFrame, widget))
                             .adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(frame, m.cornerRadius, m.cornerRadius);
    painter->fillPath(shape, panel);
    // The accent strip along the top tells the section at a glance.
    painter->save();
    // Clipping to the rounded shape makes the strip's ends follow the panel's corners.
    painter->setClipPath(shape);
    painter->fillRect(QRectF(frame.left(), frame.top(), frame.width(), kStripThickness), accent);
    painter->restore();
    painter->setPen(QPen(mix(panel, accent, kBorderAccent), 1));
    painter->drawPath(shape);

    // An untitled box draws no label; subControlRect also gives its title zero height.
    if (!box->text.isEmpty()) {
        const QRect label = subControlRect(CC_GroupBox, option, SC_GroupBoxLabel, widget);
        painter->setFont(titleFont(widget));
        QColor text = accent;
        // The hot title sits on an accent pill widened by half the group margin on each side, with
        // the text switched to sectionHotText so it stays readable on the accent.
        if (isHot(widget)) {
            const int pad = m.groupMargin / 2;
            QPainterPath hot;
            hot.addRoundedRect(QRectF(label.adjusted(-pad, 0, pad, 0)), m.cornerRadius,
                               m.cornerRadius);
            painter->fillPath(hot, accent);
            text = sectionHotText(s, v);
        }
        painter->setPen(text);
        painter->drawText(label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                          box->text);
    }
    painter->restore();
}

void VeltrixStyle::drawSlider(const QStyleOptionComplex* option, QPainter* painter,
                              const QWidget* widget) const {
    const auto* slider = qstyleoption_cast<const QStyleOptionSlider*>(option);
    const Metrics m = metrics(scaleOf(widget));
    const bool horizontal = slider->orientation == Qt::Horizontal;
    const bool enabled = (slider->state & State_Enabled) != 0;
    const QRect groove = subControlRect(CC_Slider, option, SC_SliderGroove, widget);
    const QRect handle = subControlRect(CC_Slider, option, SC_SliderHandle, widget);
    const QColor grooveColour = colour(Colour::SliderGroove);
    QColor accent = grooveAccent(widget, slider->palette);
    // A disabled slider's accent is 30% of the way from the groove colour towards the accent, so
    // it reads as mostly grey.
    if (!enabled) {
        accent = mix(grooveColour, accent, 0.3);
    }

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The track is t thick, centred across the groove and inset one pixel at each end; rounding it
    // by t/2 gives it round ends.
    const double t = m.grooveThickness;
    QRectF track;
    QRectF filled;
    if (horizontal) {
        track = QRectF(groove.left() + 1, groove.center().y() + 0.5 - t / 2, groove.width() - 2, t);
        // The filled part runs from the minimum end to the handle centre: from the left for a
        // normal horizontal slider, from the right when upsideDown.
        const double x = handle.center().x() + 0.5;
        filled = slider->upsideDown ? QRectF(x, track.top(), track.right() - x, t)
                                    : QRectF(track.left(), track.top(), x - track.left(), t);
    } else {
        track = QRectF(groove.center().x() + 0.5 - t / 2, groove.top() + 1, t, groove.height() - 2);
        // Vertical sliders have their minimum at the bottom, so the fill runs from the handle down
        // unless upsideDown puts the minimum at the top.
        const double y = handle.center().y() + 0.5;
        filled = slider->upsideDown ? QRectF(track.left(), track.top(), t, y - track.top())
                                    : QRectF(track.left(), y, t, track.bottom() - y);
    }
    painter->setPen(Qt::NoPen);
    painter->setBrush(grooveColour);
    painter->drawRoundedRect(track, t / 2, t / 2);
    painter->setBrush(accent);
    painter->drawRoundedRect(filled, t / 2, t / 2);

    if ((slider->subControls & SC_SliderHandle) != 0) {
        const QRectF knob = QRectF(handle).adjusted(1, 1, -1, -1);
        // The handle is outlined in the accent only while pressed, or while the mouse is over the
        // handle itself; hovering the groove alone does not count.
        const bool active =
            (slider->state & (State_MouseOver | State_Sunken)) != 0 &&
            ((slider->activeSubControls & SC_SliderHandle) != 0 || slider->state & State_Sunken);
        painter->setBrush(colour(Colour::SliderHandle));
        painter->setPen(
            QPen(active ? accent : colour(Colour::SliderHandleOutline), active ? 1.5 : 1));
        painter->drawRoundedRect(knob, m.cornerRadius / 2.0, m.cornerRadius / 2.0);
        // A grip line in the section's colour, like the pointer of a fader cap.
        painter->setPen(QPen(accent, std::max(1.5, m.scale * 1.5)));
        if (horizontal) {
            painter->drawLine(QPointF(knob.center().x(), knob.top() + 3),
                              QPointF(knob.center().x(), knob.bottom() - 3));
        } else {
            painter->drawLine(QPointF(knob.left() + 3, knob.center().y()),
                              QPointF(knob.right() - 3, knob.center().y()));
        }
        // A focused slider also gets a ring drawn 1.5 pixels outside its knob.
        if ((slider->state & State_HasFocus) != 0) {
            painter->setBrush(Qt::NoBrush);
            painter->setPen(QPen(colour(Colour::Focus), 1.5));
            painter->drawRoundedRect(knob.adjusted(-1.5, -1.5, 1.5, 1.5), m.cornerRadius / 2.0,
                                     m.cornerRadius / 2.0);
        }
    }
    painter->restore();
}

QRect VeltrixStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                   SubControl sub, const QWidget* widget) const {
    const auto* box = qstyleoption_cast<const QStyleOptionGroupBox*>(option);
    if (control != CC_GroupBox || box == nullptr) {
        return QProxyStyle::subControlRect(control, option, sub, widget);
    }
    const Metrics m = metrics(scaleOf(widget));
    const QFontMetrics fm(titleFont(widget));
    // Example: with a 16-pixel font height and a rowSpacing of 4 the title is 20 high, and the
    // contents begin 3 + 4 + 20 = 27 pixels below the box's top.
    const int titleHeight = box->text.isEmpty() ? 0 : fm.height() + m.rowSpacing;
    const int top = option->rect.top() + kStripThickness + m.rowSpacing;
    switch (sub) {
    case SC_GroupBoxFrame:
        return option->rect;
    case SC_GroupBoxLabel:
        // Two extra pixels beyond the text's advance keep a bold or antialiased last glyph from
        // being cut.
        return {option->rect.left() + m.groupMargin, top, fm.horizontalAdvance(box->text) + 2,
                titleHeight};
    case SC_GroupBoxContents:
        return option->rect.adjusted(0, top - option->rect.top() + titleHeight, 0, 0);
    // Checkable group boxes get an empty check box rectangle, so no check box is laid out.
    case SC_GroupBoxCheckBox:
    default:
        return {};
    }
}

int VeltrixStyle::pixelMetric(PixelMetric metric, const QStyleOption* option,
                              const QWidget* widget) const {
    // Layouts and progress bars ask for metrics all the time; the scaled ones measure a font,
    // so they are worked out only for the metrics that are ours.
    switch (metric) {
    case PM_SliderThickness:
        return metrics(scaleOf(widget)).sliderThickness;
    case PM_SliderLength:
        return metrics(scaleOf(widget)).sliderHandleLength;
    case PM_SliderControlThickness:
        // The control's thickness is kept two pixels less than the slider widget's thickness.
        return metrics(scaleOf(widget)).sliderThickness - 2;
    case PM_FocusFrameHMargin:
    case PM_FocusFrameVMargin:
        // Must match the kFocusMargin that drawControl adds to the ring's corner radius.
        return kFocusMargin;
    default:
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
}

int VeltrixStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const {
    // Code that asks the style for a group box's label colour gets the section accent as an rgba
    // value.
    if (hint == SH_GroupBox_TextLabelColor) {
        return static_cast<int>(sectionAccent(sectionOf(widget)).rgba());
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

namespace {

// Which controls wear the ring: those the user reaches with Tab. A window itself, a menu and
// the direct content of a tool window's frame do not (the frame's title shows it is active).
bool wearsFocusRing(const QWidget* w) {
    // A control wears the ring only if it is visible, has a parent, is not a window itself and
    // accepts Tab focus.
    return w != nullptr && !w->isWindow() && w->parentWidget() != nullptr &&
           (w->focusPolicy() & Qt::TabFocus) != 0 && w->isVisible();
}

class FocusMark : public QObject {
public:
    explicit FocusMark(QObject* parent) : QObject(parent) {
        // Parented to qApp, the mark lives as long as the application and hears every focus
        // change.
        connect(qApp, &QApplication::focusChanged, this,
                [this](QWidget* /*old*/, QWidget* now) { follow(now); });
    }

private:
    void follow(QWidget* now) {
        // The frame is detached rather than deleted, so the same frame is reused the next time a
        // control qualifies.
        if (!wearsFocusRing(now)) {
            if (m_frame != nullptr) {
                m_frame->setWidget(nullptr);
            }
            return;
        }
        // Created lazily under the first control that qualifies; if that frame is ever destroyed,
        // QPointer resets to null and a new one is made here.
        if (m_frame == nullptr) {
            m_frame = new QFocusFrame(now);
            m_frame->setObjectName(QStringLiteral("focusRing"));
        }
        m_frame->setWidget(now);
    }

    QPointer<QFocusFrame> m_frame;
};

} // namespace

void installFocusMark() {
    // The static QPointer makes repeated calls harmless: a second FocusMark is created only if the
    // first has been destroyed.
    static QPointer<FocusMark> mark;
    if (mark == nullptr) {
        mark = new FocusMark(qApp);
    }
}

} // namespace veltrix::theme
