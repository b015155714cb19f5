#pragma once

// The Combo editor's pictures that the mouse works on: the key zones of the four parts over a
// 128-key keyboard, their velocity zones on four upright scales, and the marker beside the
// current part's row. They draw what they are told and report drags; the Combo editor decides
// what a drag applies.

#include <QWidget>

class QPainter;

#include <array>

#include "editors/combo_zones.h"
#include "instrument/instrument_data.h"

namespace veltrix {

// What the key and velocity pictures share: four parts with a low and a high handle each; a
// press on a handle starts its drag, and every new value under the pointer is reported.
class ZoneDisplay : public QWidget {
    Q_OBJECT
public:
    [[nodiscard]] virtual QRect handleRect(int part, ZoneHandle handle) const = 0;
    [[nodiscard]] bool guideVisible() const { return m_dragPart >= 0; }

signals:
    // The value under the pointer while a handle of a part is dragged.
    void dragged(int part, veltrix::ZoneHandle handle, int value);

protected:
    ZoneDisplay(Qt::CursorShape overHandle, QWidget* parent);
    // The value a pointer position stands for.
    [[nodiscard]] virtual int valueAt(const QPointF& at) const = 0;
    [[nodiscard]] virtual int handleValue(int part, ZoneHandle handle) const = 0;
    [[nodiscard]] const QPoint& guide() const { return m_guide; }
    void paintGuide(QPainter& painter, const QLine& line) const;
    struct ZoneColours {
        QColor low;
        QColor high;
        QColor text;
        QColor background;
    };
    // Fills the background and sets the font; the colours the handles and texts take.
    ZoneColours beginPainting(QPainter& painter) const;

    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    [[nodiscard]] bool handleAt(const QPoint& at, int& part, ZoneHandle& handle) const;

    Qt::CursorShape m_overHandle;
    int m_dragPart = -1;
    ZoneHandle m_dragHandle = ZoneHandle::Low;
    QPoint m_guide;
    int m_lastValue = -1;
};

// Four strips (one per part) with a low and a high handle each, above the keyboard picture.
class KeyZoneDisplay : public ZoneDisplay {
    Q_OBJECT
public:
    explicit KeyZoneDisplay(QWidget* parent = nullptr);

    void setKey(int part, ZoneHandle handle, int key);
    [[nodiscard]] int key(int part, ZoneHandle handle) const;
    // The keyboard picture is drawn once the window has been expanded the first time.
    void loadKeyPictures() { m_keysLoaded = true; }
    [[nodiscard]] bool keyPicturesLoaded() const { return m_keysLoaded; }

    // Where things are, for the window's tests and for the pointer.
    [[nodiscard]] double keyLeft(int key) const;
    [[nodiscard]] double keyWidth() const;
    [[nodiscard]] QRect handleRect(int part, ZoneHandle handle) const override;
    [[nodiscard]] int stripTop(int part) const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    [[nodiscard]] int valueAt(const QPointF& at) const override;
    [[nodiscard]] int handleValue(int part, ZoneHandle handle) const override {
        return key(part, handle);
    }

private:
    std::array<std::array<int, 2>, kPartCount> m_keys{};
    bool m_keysLoaded = false;
};

// Four upright scales: the low velocity's handle in cyan, the high one's in green.
class VelocityZoneDisplay : public ZoneDisplay {
    Q_OBJECT
public:
    explicit VelocityZoneDisplay(QWidget* parent = nullptr);

    void setVelocity(int part, ZoneHandle handle, int velocity);
    [[nodiscard]] int velocity(int part, ZoneHandle handle) const;

    [[nodiscard]] double scale() const; // units per velocity step
    [[nodiscard]] int scaleTop() const;
    [[nodiscard]] QRect handleRect(int part, ZoneHandle handle) const override;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    [[nodiscard]] int valueAt(const QPointF& at) const override;
    [[nodiscard]] int handleValue(int part, ZoneHandle handle) const override {
        return velocity(part, handle);
    }

private:
    [[nodiscard]] QRect scaleRect(int part) const;

    std::array<std::array<int, 2>, kPartCount> m_velocities{};
};

// The marker beside the current part's row; dragging it up or down reports the pointer.
class PartMarker : public QWidget {
    Q_OBJECT
public:
    explicit PartMarker(QWidget* parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;

signals:
    // The pointer's height in the marker's parent while the left button drags the marker.
    void dragged(int parentY);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

} // namespace veltrix
