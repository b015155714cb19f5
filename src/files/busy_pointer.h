#pragma once

#include <functional>

namespace veltrix {

// The busy mouse pointer for the length of a scope; no pointer hook, nothing shown.
class BusyPointer {
public:
    explicit BusyPointer(const std::function<void(bool)>& setBusy) : m_setBusy(setBusy) {
        if (m_setBusy) {
            m_setBusy(true);
        }
    }
    ~BusyPointer() {
        if (m_setBusy) {
            m_setBusy(false);
        }
    }
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    const std::function<void(bool)>& m_setBusy;
};

} // namespace veltrix
