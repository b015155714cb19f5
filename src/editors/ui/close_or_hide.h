#pragma once

#include <QCloseEvent>
#include <QWidget>

namespace veltrix {

// The editor windows live for the whole run: closing one while it is in use only hides it.
inline void closeOrHide(QWidget& window, QCloseEvent& event, bool inUse) {
    if (inUse) {
        event.ignore();
        window.hide();
        return;
    }
    event.accept();
}

} // namespace veltrix
