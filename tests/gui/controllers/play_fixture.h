#pragma once

// The running editor with the performance windows: the virtual piano, the joystick, the
// controller sliders and the controller setup, and what the instrument received from them.

#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "controllers/performance.h"
#include "controllers/ui/cc_sliders_window.h"
#include "controllers/ui/controller_setup_window.h"
#include "controllers/ui/joystick_window.h"
#include "controllers/ui/piano_keys.h"
#include "tests/gui/shell/shell_fixture.h"

namespace veltrix::testing {

inline Bytes threeBytes(int status, int d1, int d2) {
    return Bytes{static_cast<std::uint8_t>(status), static_cast<std::uint8_t>(d1),
                 static_cast<std::uint8_t>(d2)};
}

// Chooses an item of a list the way a click on it does.
inline void choose(QComboBox* list, int item) {
    ASSERT_NE(list, nullptr);
    list->hidePopup();
    list->setCurrentIndex(item);
    emit list->activated(item);
}

class Play : public Shell {
public:
    // The short messages the instrument received, in order; SysEx left out.
    [[nodiscard]] std::vector<Bytes> shortMessages() const {
        std::vector<Bytes> out;
        for (const Bytes& m : received) {
            if (!m.empty() && m.front() != 0xF0) {
                out.push_back(m);
            }
        }
        return out;
    }
    void clearReceived() {
        QApplication::processEvents();
        received.clear();
    }
    template <typename T> T* child(const char* name, QWidget* in) const {
        auto* w = in->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
};

} // namespace veltrix::testing
