#pragma once

#include <QWidget>

namespace veltrix {

// A picture that reports a left click released over it, for the owner to open an editor or
// change a value. With the keyboard focus it shows the focus mark, and Space or Enter reports a
// click.
class ClickablePicture : public QWidget {
    Q_OBJECT
public:
    explicit ClickablePicture(QWidget* parent = nullptr) : QWidget(parent) {}

signals:
    void clicked();

protected:
    bool event(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

} // namespace veltrix
