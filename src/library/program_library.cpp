/*
 * Reads and edits the library held in InstrumentData through a reference, never owning it. Entries
 * occupy library[0..libraryCount) with no gaps: add appends, remove compacts the rest upward, and
 * freed records are reset to ProgramRecord{}. A category is kept as decimal text in each record
 * and read back through categoryOf, which every query uses, so a damaged category counts as 0.
 */
#include "library/program_library.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>

namespace veltrix {

namespace {

constexpr std::array<std::string_view, 16> kDefaultNames = {
    "- Not Assigned -",
    "Piano",
    "Organs",
    "Lead",
    "Bells",
    "Strings",
    "Pads",
    "Bass",
    "Sound Track",
    "Wind",
    "Brass",
    "Percussion",
    "Sound FX 1",
    "Sound FX 2",
    "Sound FX 3",
    "Sound FX 4",
};

char lowerLatin1(char c) {
    // Folds only A–Z, so an accented capital does not match its small form in a library search.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

CategoryNames defaultCategoryNames() {
    CategoryNames names;
    for (std::size_t c = 0; c < kDefaultNames.size(); ++c) {
        // Only the first 16 names are written; the rest keep what a fresh CategoryNames holds.
        names[c] = std::string(kDefaultNames[c]);
    }
    return names;
}

bool setDefaultCategoryNames(CategoryNames& names) {
    // A name that is empty or all spaces counts as none; then every name is replaced, not only
    // category 0.
    if (names[0].find_first_not_of(' ') != std::string::npos) {
        return false;
    }
    names = defaultCategoryNames();
    return true;
}

int ProgramLibrary::categoryOf(const ProgramRecord& record) {
    int value = 0;
    const char* begin = record.category.data();
    // Parses the leading digits: "12" and "12x" give 12, while " 12", an empty text, "-1" or a
    // number too large for int all give 0.
    const auto [end, ec] = std::from_chars(begin, begin + record.category.size(), value);
    if (ec != std::errc() || value < 0 || value >= kCategoryCount) {
        return 0;
    }
    return value;
}

std::vector<int> ProgramLibrary::entriesOf(int category, const EntryFilter& keep) const {
    std::vector<int> out;
    for (int i = 0; i < count(); ++i) {
        if (categoryOf(entry(i)) == category && (!keep || keep(i))) {
            out.push_back(i);
        }
    }
    return out;
}

CategoryCounts ProgramLibrary::counts(const EntryFilter& keep) const {
    CategoryCounts n{};
    for (int i = 0; i < count(); ++i) {
        if (keep && !keep(i)) {
            continue;
        }
        ++n[static_cast<std::size_t>(categoryOf(entry(i)))];
    }
    return n;
}

bool ProgramLibrary::add(ProgramRecord record, int category) {
    const auto at = static_cast<std::size_t>(m_data.libraryCount);
    // libraryCount is measured against libraryCapacity, not the vector's size; the vector grows by
    // one only when it has no spare record at that place.
    if (at >= m_data.libraryCapacity) {
        return false;
    }
    if (m_data.library.size() <= at) {
        m_data.library.resize(at + 1);
    }
    // The category is clamped: 40 is stored as "31" and -3 as "0".
    record.category = std::to_string(std::clamp(category, 0, kCategoryCount - 1));
    m_data.library[at] = std::move(record);
    ++m_data.libraryCount;
    return true;
}

void ProgramLibrary::remove(std::vector<int> indices) {
    // Sorted and deduplicated so a single walk can match them against ascending indices.
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    std::size_t next = 0; // the next index to remove
    int kept = 0;
    // Example: with 5 entries and indices {3, 1, 1}, entries 0, 2 and 4 move to 0, 1 and 2, the
    // records at 3 and 4 are reset and the count becomes 3.
    for (int i = 0; i < count(); ++i) {
        if (next < indices.size() && indices[next] == i) {
            ++next;
            continue;
        }
        if (kept != i) {
            m_data.library[static_cast<std::size_t>(kept)] =
                std::move(m_data.library[static_cast<std::size_t>(i)]);
        }
        ++kept;
    }
    // Resets the tail so the records left behind by the moves do not linger past the count.
    for (int i = kept; i < count(); ++i) {
        m_data.library[static_cast<std::size_t>(i)] = ProgramRecord{};
    }
    m_data.libraryCount = kept;
}

int ProgramLibrary::moveToCategory(int index, int category) {
    // Copied before the removal, since removing shifts the later entries; the removal frees one
    // place, so the add that follows has room.
    ProgramRecord record = entry(index);
    remove({index});
    add(std::move(record), category);
    return count() - 1;
}

void ProgramLibrary::setCategory(int index, int category) {
    m_data.library[static_cast<std::size_t>(index)].category =
        std::to_string(std::clamp(category, 0, kCategoryCount - 1));
}

void ProgramLibrary::rename(int index, const std::string& name) {
    m_data.library[static_cast<std::size_t>(index)].name = padName(name);
}

void ProgramLibrary::clear() {
    for (int i = 0; i < count(); ++i) {
        m_data.library[static_cast<std::size_t>(i)] = ProgramRecord{};
    }
    m_data.libraryCount = 0;
}

std::vector<int> ProgramLibrary::search(std::string_view text, const EntryFilter& keep) const {
    std::vector<int> out;
    if (text.empty()) {
        return out;
    }
    std::string needle(text);
    std::transform(needle.begin(), needle.end(), needle.begin(), lowerLatin1);
    std::string name;
    for (int i = 0; i < count(); ++i) {
        const std::string& n = entry(i).name;
        // Names shorter than the text cannot hold it and are skipped before folding; the folded
        // copy reuses one buffer.
        if (n.size() < needle.size()) {
            continue;
        }
        name.assign(n);
        std::transform(name.begin(), name.end(), name.begin(), lowerLatin1);
        if (name.find(needle) != std::string::npos && (!keep || keep(i))) {
            out.push_back(i);
        }
    }
    return out;
}

std::vector<std::vector<int>> ProgramLibrary::duplicates(const EntryFilter& keep) const {
    // Sorted by a hash of the data, equal sounds stand next to each other in library order;
    // only runs of equal hashes are compared byte by byte, so no list is made per entry.
    std::vector<std::pair<std::size_t, int>> keyed;
    keyed.reserve(static_cast<std::size_t>(count()));
    for (int i = 0; i < count(); ++i) {
        const std::string& data = entry(i).data;
        // Only records whose data is exactly one Program long take part.
        if (data.size() == kProgramDataSize && (!keep || keep(i))) {
            keyed.emplace_back(std::hash<std::string_view>{}(data), i);
        }
    }
    // Pairs sort by hash, then by index, so each run of equal hashes is already in library order.
    std::sort(keyed.begin(), keyed.end());
    std::vector<std::vector<int>> groups;
    std::vector<int> run;
    for (std::size_t at = 0; at < keyed.size();) {
        std::size_t end = at + 1;
        while (end < keyed.size() && keyed[end].first == keyed[at].first) {
            ++end;
        }
        if (end - at > 1) {
            run.clear();
            for (std::size_t k = at; k < end; ++k) {
                run.push_back(keyed[k].second);
            }
            // Different sounds whose hashes meet are told apart here.
            while (run.size() > 1) {
                // Each round takes the run's first entry, splits off every entry whose bytes equal
                // it, and goes on with the rest; a lone remaining entry ends the loop.
                const std::string& first = entry(run.front()).data;
                std::vector<int> same;
                std::vector<int> other;
                for (int i : run) {
                    (entry(i).data == first ? same : other).push_back(i);
                }
                if (same.size() > 1) {
                    groups.push_back(std::move(same));
                }
                run = std::move(other);
            }
        }
        at = end;
    }
    // Groups come out in hash order, so they are put into the order of their first entry.
    std::sort(
        groups.begin(), groups.end(),
        [](const std::vector<int>& a, const std::vector<int>& b) { return a.front() < b.front(); });
    return groups;
}

} // namespace veltrix
