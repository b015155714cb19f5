#pragma once

// Editing windows see keys before their controls: a key without Shift, Ctrl or Alt goes to the
// computer-keyboard player; characters never reach the controls (so a list does not jump by
// first letter), while arrows, page keys, Home and End still do after the player saw them.

#include <QObject>

#include "editors/keyboard_player_callbacks.h"

class QWidget;

namespace veltrix {

class KeyboardPreview : public QObject {
    Q_OBJECT
public:
    KeyboardPreview(KeyboardPlayerCallbacks callbacks, QObject* parent);

    // Watches root and everything below it as it is now.
    void watch(QWidget* root);
    // Off while an inline text box is open, so typing reaches the box.
    void setEnabled(bool on) { m_enabled = on; }
    [[nodiscard]] bool isEnabled() const { return m_enabled; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    KeyboardPlayerCallbacks m_callbacks;
    bool m_enabled = true;
};

} // namespace veltrix
