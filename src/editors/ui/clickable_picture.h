#pragma once

#include <QWidget>

namespace veltrix {

// A picture that reports a left click released over it, for the owner to open an editor or
// change a value.
class ClickablePicture : public QWidget {
    Q_OBJECT
public:
    explicit ClickablePicture(QWidget* parent = nullptr) : QWidget(parent) {}

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace veltrix
