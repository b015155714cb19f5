#pragma once

// A small on/off button drawn as a lamp with its word on it: the sequencer window's solo and
// mute pictures. It toggles on each click.

#include <QAbstractButton>

namespace veltrix {

class LampButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit LampButton(const QString& text, QWidget* parent = nullptr);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace veltrix
