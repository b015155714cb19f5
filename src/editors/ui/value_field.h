#pragma once

// A parameter's value field: a small box with light text on black that reports presses,
// clicks and double-clicks. The selected parameter's field is bold. Its width is the widest
// text its parameter can show, in the current font, or the width of its column when that is
// wider.

#include <QLabel>
#include <QStringList>

#include <vector>

#include "app/ui/theme.h"

namespace veltrix {

class Catalogue;

class ValueField : public QLabel {
    Q_OBJECT
public:
    // What the mouse and keyboard do on the field. The window that wires the field names its
    // gestures; the field tells them in its tooltip, after whatever tip the window gives it,
    // and in its accessible description.
    enum class Gesture : unsigned {
        ClickThenArrows = 1U << 0,   // a click, then the arrow keys step through the values
        RightClickTypes = 1U << 1,   // a right click opens a box to type a number
        DoubleClickCycles = 1U << 2, // minimum, middle, maximum
        ClickCycles = 1U << 3,       // a single click cycles minimum, middle, maximum
        ClickOpensList = 1U << 4,    // a click opens the list of values
        ClickOpensWaveEditor = 1U << 5,
        SliderBeside = 1U << 6, // the field only shows; its slider changes the value
    };
    Q_DECLARE_FLAGS(Gestures, Gesture)

    explicit ValueField(QWidget* parent = nullptr);

    void setGestures(Gestures gestures);
    [[nodiscard]] Gestures gestures() const { return m_gestures; }
    // The sentence that tells gestures, as the tooltip shows it.
    [[nodiscard]] static QString gestureText(Gestures gestures);

    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    // Room for the longest text the parameter's values show; the parameter's range becomes the
    // field's.
    void reserveWidthFor(const Catalogue& catalogue, int parameter);
    // The range of values, for a screen reader; a field without one only shows its text.
    void setRange(int minimum, int maximum);
    [[nodiscard]] bool hasRange() const { return m_hasRange; }
    [[nodiscard]] int minimum() const { return m_minimum; }
    [[nodiscard]] int maximum() const { return m_maximum; }
    // Shows a value's text; a screen reader hears of the change.
    void setValue(int value, const QString& text);
    [[nodiscard]] int value() const { return m_value; }
    // Whether the field is a control (its gestures change something) that Tab reaches.
    [[nodiscard]] bool isControl() const;
    // The width the field's own texts need in its current font.
    [[nodiscard]] int naturalWidth() const { return m_natural; }
    // A column of fields shares one width; 0 lets the field take its natural width.
    void setColumnWidth(int width);
    void setTextColour(theme::Colour colour);

signals:
    void pressed(Qt::MouseButton button);
    void clicked();
    void doubleClicked();
    // The field took the keyboard focus from Tab, Backtab or a shortcut, not from the mouse.
    void focusedByKeyboard();
    // A screen reader set a value (within the range).
    void valueRequested(int value);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyColours();
    void updateSize();
    void tellGestures();

    QStringList m_texts;
    // The widest of the texts and the height of a line, in the bold of a font (QFont::key).
    struct Measure {
        QString fontKey;
        int widest = 0;
        int height = 0;
    };
    std::vector<Measure> m_measures;
    theme::Colour m_textColour = theme::Colour::ValueText;
    int m_natural = 0;
    int m_column = 0;
    bool m_selected = false;
    bool m_leftDown = false;
    Gestures m_gestures;
    bool m_telling = false;
    bool m_hasRange = false;
    int m_minimum = 0;
    int m_maximum = 0;
    int m_value = 0;
};

} // namespace veltrix

Q_DECLARE_OPERATORS_FOR_FLAGS(veltrix::ValueField::Gestures)
