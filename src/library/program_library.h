#pragma once

// The categorised Program library as its window works on it: the entries of InstrumentData in
// the order they were added, each filed under one of 32 categories. Every question the window
// asks (a category's entries, the counts, a name search, identical sounds) is one pass over the
// entries, so it stays quick with hundreds of thousands of them.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "files/library_files.h"
#include "instrument/instrument_data.h"

namespace veltrix {

using CategoryCounts = std::array<int, kCategoryCount>;
// Which library entries a question looks at (by library index); an empty one takes them all.
// The window passes one that leaves out hidden entries.
using EntryFilter = std::function<bool(int index)>;

// The names a category starts with when category 0 has none: 0..15 named, 16..31 empty.
CategoryNames defaultCategoryNames();
// Sets the defaults when category 0 has no name (blanks count as none); true when it did.
bool setDefaultCategoryNames(CategoryNames& names);

class ProgramLibrary {
public:
    explicit ProgramLibrary(InstrumentData& data) : m_data(data) {}

    [[nodiscard]] int count() const { return m_data.libraryCount; }
    // The entries 0..count()-1 (the vector may hold spare records after them).
    [[nodiscard]] const std::vector<ProgramRecord>& records() const { return m_data.library; }
    [[nodiscard]] const ProgramRecord& entry(int index) const {
        return m_data.library[static_cast<std::size_t>(index)];
    }
    // 0..31; an entry whose category text is no number in range counts as category 0.
    [[nodiscard]] static int categoryOf(const ProgramRecord& record);
    [[nodiscard]] int categoryOf(int index) const { return categoryOf(entry(index)); }

    // Library indices of the entries of category c, in library order.
    [[nodiscard]] std::vector<int> entriesOf(int category, const EntryFilter& keep = {}) const;
    [[nodiscard]] CategoryCounts counts(const EntryFilter& keep = {}) const;

    // Appends at the end; false (nothing added) when the library is full.
    bool add(ProgramRecord record, int category);
    // Removes the entries at these indices (any order, repeats ignored); later entries move up.
    void remove(std::vector<int> indices);
    // Takes the entry out and adds it again at the end under category c; returns its new index.
    int moveToCategory(int index, int category);
    // Files the entry under category c where it stands.
    void setCategory(int index, int category);
    // Cut or padded to 16 characters.
    void rename(int index, const std::string& name);
    void clear();

    // Indices of the entries whose name holds text, without regard to letter case, in library
    // order. An empty text finds nothing.
    [[nodiscard]] std::vector<int> search(std::string_view text,
                                          const EntryFilter& keep = {}) const;
    // Groups of entries whose 192 values are identical, names ignored: each group in library
    // order, groups ordered by their first entry. Entries without a Program are left out.
    [[nodiscard]] std::vector<std::vector<int>> duplicates(const EntryFilter& keep = {}) const;

private:
    InstrumentData& m_data;
};

} // namespace veltrix
