#pragma once

// Marks the user's gestures for the edit histories: whatever a press of a mouse button or a
// key changes until it is released is one undo entry (a slider drag, an envelope handle drag,
// one click on a chord). The gesture closes on the next turn of the event loop after the
// release, so the change a button or menu item makes on release still belongs to it.

#include <QObject>

#include <cstdint>

#include "instrument/edit_history.h"

namespace veltrix {

class UndoGestureFilter : public QObject {
public:
    explicit UndoGestureFilter(EditHistories& histories, QObject* parent = nullptr)
        : QObject(parent), m_histories(histories) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void begin();
    void endSoon();

    EditHistories& m_histories;
    std::uint64_t m_gesture = 0;
    bool m_down = false;
    quint64 m_stamp = 0;
};

} // namespace veltrix
