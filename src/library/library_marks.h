#pragma once

// The user's marks on library entries: a favourite star, hidden, and "moved to its category by
// hand" (so filing by names leaves it alone unless asked). The library file has no room for
// them and other programs read it, so they live in a small text file of their own beside the
// editor's other files, keyed by the sound itself: a hash of the 192 values without the name.
// A renamed entry keeps its marks, and a sound deleted and imported again, or read back from a
// library file, finds them again. Identical sounds share their marks.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "instrument/instrument_data.h"
#include "library/bank_history.h"

namespace veltrix {

inline constexpr std::string_view kLibraryMarksFileName = "veltlib-marks.txt";

using ContentKey = std::uint64_t;

// The hash of a record's Program data; the name and category take no part.
[[nodiscard]] ContentKey contentKey(const ProgramRecord& record);

struct EntryMarks {
    bool favourite = false;
    bool hidden = false;
    bool movedByHand = false;
    [[nodiscard]] bool any() const { return favourite || hidden || movedByHand; }
    bool operator==(const EntryMarks&) const = default;
};

class LibraryMarks : public LibrarySideState {
public:
    [[nodiscard]] EntryMarks of(ContentKey key) const;
    [[nodiscard]] EntryMarks of(const ProgramRecord& record) const {
        return of(contentKey(record));
    }
    void set(ContentKey key, EntryMarks marks);
    void set(const ProgramRecord& record, EntryMarks marks) { set(contentKey(record), marks); }
    void clear();

    [[nodiscard]] std::size_t size() const { return m_marks.size(); }
    [[nodiscard]] bool anyHidden() const { return m_hidden > 0; }
    [[nodiscard]] bool anyFavourite() const { return m_favourites > 0; }

    // The file form: a comment line, then "key flags" a line (16 hex digits; F, H, M).
    [[nodiscard]] std::string text() const;
    // Replaces the marks with those of the text; the number of lines that were no mark.
    int parse(std::string_view text);

    // Where the marks are kept. load() reads it (a missing file is no marks); save() writes it
    // whole through a temporary file; each says why when it failed.
    void setFile(std::filesystem::path file) { m_file = std::move(file); }
    [[nodiscard]] const std::filesystem::path& file() const { return m_file; }
    std::optional<std::string> load();
    std::optional<std::string> save() const;

    // LibrarySideState: a library command's changes of the marks go into its undo step.
    void beginCommand() override;
    std::string endCommand() override;
    void apply(std::string_view change, bool undo) override;

private:
    void count(const EntryMarks& marks, int delta);

    std::unordered_map<ContentKey, EntryMarks> m_marks; // only entries with a mark
    std::unordered_map<ContentKey, EntryMarks> m_before;
    int m_hidden = 0;
    int m_favourites = 0;
    std::filesystem::path m_file;
};

} // namespace veltrix
