#pragma once

// A two-state picture for the on/off parameters: a click reports itself; the owner decides the
// new state. While the mouse button is down the picture shows a border. With the keyboard focus
// it shows the focus mark, and Space or Enter reports a click; a screen reader hears a check
// box.

#include <QWidget>

namespace veltrix {

class OnOffPicture : public QWidget {
    Q_OBJECT
public:
    explicit OnOffPicture(QWidget* parent = nullptr);

    void setOn(bool on);
    [[nodiscard]] bool isOn() const { return m_on; }
    [[nodiscard]] QSize sizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool m_on = false;
    bool m_down = false;
};

} // namespace veltrix
