#pragma once

// Paints and lays out the watched windows at most once a frame while a stream of changes runs
// (a bulk transfer brings a new item every millisecond or two). The widgets take every value
// at once, as before, so whatever reads them sees the latest; only Qt's own repaint and
// relayout of the window, which would otherwise run after every item, wait for the frame.
// When the stream stops, the held work runs at the next frame: the screen then shows the final
// values.
//
//   FramePacer pacer([&state] { return state.bulkTransfer; });
//   pacer.watch(mainWindow);

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <vector>

class QWidget;

namespace veltrix {

class FramePacer : public QObject {
    Q_OBJECT
public:
    // About sixty frames a second, what a screen shows.
    static constexpr int kFrameMs = 16;

    // Pacing applies only while active() says so; outside it every event passes at once.
    explicit FramePacer(std::function<bool()> active, QObject* parent = nullptr);
    ~FramePacer() override;
    FramePacer(const FramePacer&) = delete;
    FramePacer& operator=(const FramePacer&) = delete;

    // Paces a top-level window and everything inside it.
    void watch(QWidget* window);

    // Repaints and relayouts of the watched windows held for a later frame, and those let
    // through while pacing, since the pacer was made (for tests and benchmarks).
    [[nodiscard]] int heldCount() const { return m_held; }
    [[nodiscard]] int passedCount() const { return m_passed; }
    // A repaint or relayout waits for the frame to end.
    [[nodiscard]] bool holding() const { return m_frame.isActive(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One widget that was laid out or painted: when, and what of it waits for the next frame.
    struct Paced {
        QPointer<QWidget> widget;
        QElapsedTimer lastLayout;
        QElapsedTimer lastPaint;
        bool layoutHeld = false;
        bool paintHeld = false;
    };
    [[nodiscard]] bool isWatched(const QWidget* widget) const;
    Paced& pacedFor(QWidget* widget);
    void runHeld();

    std::function<bool()> m_active;
    std::vector<QPointer<QWidget>> m_windows;
    std::vector<Paced> m_paced;
    QTimer m_frame;
    int m_held = 0;
    int m_passed = 0;
};

} // namespace veltrix
