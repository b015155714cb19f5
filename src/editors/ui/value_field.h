#pragma once

// A parameter's value field: a small box with light text on black that reports presses,
// clicks and double-clicks. The selected parameter's field is bold.

#include <QLabel>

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
    void setTextColour(const QColor& colour);

signals:
    void pressed(Qt::MouseButton button);
    void clicked();
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool m_selected = false;
    bool m_leftDown = false;
};

} // namespace veltrix
