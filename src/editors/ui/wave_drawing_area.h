#pragma once

// The Wave Shape editor's drawing area: the working wave as green segments over a blue centre
// line on black. With the left button held the Free Hand tool sets the sample under the
// pointer; the Line tool shows a grey rubber line and draws the line on release. A right click
// asks for the tool menu.

#include <QWidget>
#include <optional>

#include "editors/wave_drawing.h"

namespace veltrix {

class WaveDrawingArea : public QWidget {
    Q_OBJECT
public:
    enum class Tool { FreeHand, Line };

    // The wave stays owned by the caller and is drawn on directly.
    WaveDrawingArea(WavePoints& wave, QWidget* parent = nullptr);

    void setTool(Tool tool) { m_tool = tool; }
    [[nodiscard]] Tool tool() const { return m_tool; }
    // The pixel position of a spot, for tests and for the rubber line.
    [[nodiscard]] QPointF pixelOf(WaveSpot spot) const;
    [[nodiscard]] bool rubberLineShown() const { return m_lineStart.has_value(); }
    // The sample chosen with the scroll bar below the area, drawn as a marker; -1 for none.
    void markSample(int sample);
    [[nodiscard]] int markedSample() const { return m_marked; }
    [[nodiscard]] QSize sizeHint() const override;

signals:
    void pointerAt(WaveSpot spot); // while the left button is held
    void strokeFinished();
    void toolMenuRequested(const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    [[nodiscard]] WaveSpot spotOf(const QPointF& pixel) const;
    void drawTo(WaveSpot at);

    WavePoints& m_wave;
    Tool m_tool = Tool::FreeHand;
    bool m_drawing = false;
    std::optional<WaveSpot> m_lineStart;
    WaveSpot m_lineEnd;
    // The Free Hand stroke's last pointer position, joined to the next one.
    std::optional<WaveSpot> m_lastFree;
    int m_marked = -1;
};

} // namespace veltrix
