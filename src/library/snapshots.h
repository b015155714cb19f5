#pragma once

// Snapshots: copies of the edit buffer taken while a sound is being worked on, newest first,
// kept from one run to the next.

#include <string>
#include <vector>

#include "instrument/instrument_data.h"

namespace veltrix {

struct Snapshot {
    std::string data; // 192 values
    std::string name; // 16 characters
    bool operator==(const Snapshot&) const = default;
};

class SnapshotList {
public:
    // At the front; the name cut or padded to 16 characters.
    void take(const std::string& data, const std::string& name);
    void rename(int index, const std::string& name);
    void clear() { m_list.clear(); }
    [[nodiscard]] int count() const { return static_cast<int>(m_list.size()); }
    [[nodiscard]] const Snapshot& at(int index) const {
        return m_list[static_cast<std::size_t>(index)];
    }
    [[nodiscard]] bool valid(int index) const { return index >= 0 && index < count(); }
    // The whole list, newest first, as kept between runs.
    [[nodiscard]] const std::vector<Snapshot>& all() const { return m_list; }
    void replace(std::vector<Snapshot> list) { m_list = std::move(list); }

private:
    std::vector<Snapshot> m_list;
};

} // namespace veltrix
