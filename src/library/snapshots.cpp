/*
 * Adds snapshots at the front of the list, newest first, and renames them, with each name passed
 * through padName.
 */
#include "library/snapshots.h"

namespace veltrix {

void SnapshotList::take(const std::string& data, const std::string& name) {
    m_list.insert(m_list.begin(), Snapshot{data, padName(name)});
}

void SnapshotList::rename(int index, const std::string& name) {
    if (valid(index)) {
        m_list[static_cast<std::size_t>(index)].name = padName(name);
    }
}

} // namespace veltrix
