#pragma once

// The envelope editors' drawing area (envA): the four segments and three square handles on
// black. Dragging a handle reports the pointer in drawing units; the owner turns that into
// values and hands the new values back, which moves the handles.

#include <QWidget>

#include "editors/envelope_geometry.h"

namespace veltrix {

class EnvelopeDrawing : public QWidget {
    Q_OBJECT
public:
    explicit EnvelopeDrawing(QWidget* parent = nullptr);

    void setValues(const EnvelopeValues& values);
    [[nodiscard]] const EnvelopeValues& values() const { return m_values; }

    [[nodiscard]] QPointF toPixels(const EnvelopePoint& units) const;
    [[nodiscard]] EnvelopePoint toUnits(const QPointF& pixels) const;
    // A handle as drawn, in pixels.
    [[nodiscard]] QRectF handleRect(int handle) const;
    [[nodiscard]] QSize sizeHint() const override;

signals:
    void handleDragged(int handle, double x, double y);
    void handleReleased(int handle);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    [[nodiscard]] int handleUnder(const QPointF& pixels) const;

    EnvelopeValues m_values;
    int m_dragging = -1;
};

} // namespace veltrix
