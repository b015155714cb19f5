#pragma once

// A parameter's value field: a small box with light text on black that reports presses,
// clicks and double-clicks. The selected parameter's field is bold. Its width is the widest
// text its parameter can show, in the current font, or the width of its column when that is
// wider.

#include <QLabel>
#include <QStringList>

#include "app/ui/theme.h"

namespace veltrix {

class Catalogue;

class ValueField : public QLabel {
    Q_OBJECT
public:
    explicit ValueField(QWidget* parent = nullptr);

    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    // Room for the longest text the parameter's values show.
    void reserveWidthFor(const Catalogue& catalogue, int parameter);
    // The width the field's own texts need in its current font.
    [[nodiscard]] int naturalWidth() const { return m_natural; }
    // A column of fields shares one width; 0 lets the field take its natural width.
    void setColumnWidth(int width);
    void setTextColour(theme::Colour colour);

signals:
    void pressed(Qt::MouseButton button);
    void clicked();
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void applyColours();
    void updateSize();

    QStringList m_texts;
    theme::Colour m_textColour = theme::Colour::ValueText;
    int m_natural = 0;
    int m_column = 0;
    bool m_selected = false;
    bool m_leftDown = false;
};

} // namespace veltrix
