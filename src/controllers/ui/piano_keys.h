#pragma once

// `PianoG`: the virtual piano's 128 keys across the bottom of the main window. Pressing the
// mouse on a key starts a drag that plays every key the pointer passes; the keys keep sounding,
// with an orange border, until the pointer next moves over the piano without a button. Notes
// played on the computer keyboard show as keys held down, in orange, until they end.

#include <QRectF>
#include <QWidget>

namespace veltrix {

class KeyboardPlayer;

class PianoKeys : public QWidget {
    Q_OBJECT
public:
    explicit PianoKeys(KeyboardPlayer& player, QWidget* parent = nullptr);

    // The key under a point, -1 for none.
    [[nodiscard]] int keyAt(const QPointF& point) const;
    // Where key k is drawn.
    [[nodiscard]] QRectF keyRect(int key) const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void dragOver(const QPointF& point);
    void releaseSounding();

    KeyboardPlayer& m_player;
    bool m_dragging = false;
};

} // namespace veltrix
