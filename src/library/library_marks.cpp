/*
 * Keeps the user's marks per sound in a map from a 64-bit hash of the Program data to three flags.
 * It writes and reads them as a text file of one hex key and its flag letters per line, and
 * records a library command's mark changes as a byte string for the undo history. set() is the
 * only way marks change, and parse() and apply() go through it, so the hidden and favourite
 * counters always equal the number of keys carrying those marks. beginCommand() must come before
 * endCommand(), which compares against the copy it took.
 */
#include "library/library_marks.h"

#include <charconv>
#include <cstring>

#include "files/atomic_write.h"
#include "files/file_io.h"

namespace veltrix {

namespace {

constexpr std::uint64_t kFnvOffset = 14695981039346656037ULL;
constexpr std::uint64_t kFnvPrime = 1099511628211ULL;
constexpr int kKeyDigits = 16;
constexpr int kHexBase = 16;
// A marks file of a million sounds is about 20 MB.
constexpr std::uintmax_t kMaxMarksFileSize = 64U * 1024U * 1024U;
constexpr std::string_view kHeader =
    "# Veltrix library marks: sound key, then F favourite, H hidden, M moved by hand\n";

// One change in an undo step: the key, then the marks before and after as flag bytes.
constexpr std::size_t kChangeSize = sizeof(ContentKey) + 2;

// Bits 1, 2 and 4 stand for favourite, hidden and moved by hand, so favourite plus moved by hand
// packs to 5, and marksOf(5) turns it back into the same marks.
std::uint8_t flagsOf(const EntryMarks& m) {
    return static_cast<std::uint8_t>((m.favourite ? 1U : 0U) | (m.hidden ? 2U : 0U) |
                                     (m.movedByHand ? 4U : 0U));
}

EntryMarks marksOf(std::uint8_t flags) {
    return {(flags & 1U) != 0, (flags & 2U) != 0, (flags & 4U) != 0};
}

} // namespace

ContentKey contentKey(const ProgramRecord& record) {
    std::uint64_t h = kFnvOffset;
    for (const char c : record.data) {
        h ^= static_cast<unsigned char>(c);
        h *= kFnvPrime;
    }
    return h;
}

EntryMarks LibraryMarks::of(ContentKey key) const {
    const auto at = m_marks.find(key);
    return at == m_marks.end() ? EntryMarks{} : at->second;
}

// set() calls this with -1 for the old marks and +1 for the new, so a key going from hidden to
// favourite leaves m_hidden one lower and m_favourites one higher.
void LibraryMarks::count(const EntryMarks& marks, int delta) {
    m_hidden += marks.hidden ? delta : 0;
    m_favourites += marks.favourite ? delta : 0;
}

void LibraryMarks::set(ContentKey key, EntryMarks marks) {
    const auto at = m_marks.find(key);
    if (at != m_marks.end()) {
        count(at->second, -1);
        if (marks.any()) {
            at->second = marks;
        } else {
            m_marks.erase(at);
        }
    } else if (marks.any()) {
        m_marks.emplace(key, marks);
    }
    count(marks, 1);
}

void LibraryMarks::clear() {
    m_marks.clear();
    m_hidden = 0;
    m_favourites = 0;
}

std::string LibraryMarks::text() const {
    std::string out(kHeader);
    out.reserve(out.size() + m_marks.size() * (kKeyDigits + 5));
    char key[kKeyDigits + 1];
    for (const auto& [k, m] : m_marks) {
        // to_chars writes lowercase hex without leading zeros, so zeros are put in front to make
        // 16 digits: key 0xabc is written 0000000000000abc. Lines follow the map's iteration
        // order, not key order.
        const auto [end, ec] = std::to_chars(key, key + kKeyDigits, k, kHexBase);
        const auto digits = static_cast<std::size_t>(end - key);
        out.append(kKeyDigits - digits, '0');
        out.append(key, digits);
        out += ' ';
        out += m.favourite ? "F" : "";
        out += m.hidden ? "H" : "";
        out += m.movedByHand ? "M" : "";
        out += '\n';
    }
    return out;
}

int LibraryMarks::parse(std::string_view text) {
    clear();
    int bad = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Trailing carriage returns and blanks are cut, so CRLF files read the same, and a key
        // followed only by blanks counts as bad because nothing follows it.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) {
            line.remove_suffix(1);
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        ContentKey key = 0;
        const auto [keyEnd, ec] =
            std::from_chars(line.data(), line.data() + line.size(), key, kHexBase);
        const auto keyLength = static_cast<std::size_t>(keyEnd - line.data());
        // The key must be exactly 16 hex digits followed by a space; a shorter key, a missing
        // space or a missing flag all make the line bad.
        if (ec != std::errc() || keyLength != kKeyDigits || keyLength >= line.size() ||
            line[keyLength] != ' ') {
            ++bad;
            continue;
        }
        EntryMarks m;
        bool ok = true;
        for (const char f : line.substr(keyLength + 1)) {
            switch (f) {
            case 'F':
                m.favourite = true;
                break;
            case 'H':
                m.hidden = true;
                break;
            case 'M':
                m.movedByHand = true;
                break;
            default:
                ok = false;
            }
        }
        // A line with an unknown letter or no letter is bad. Repeated letters do no harm, and a
        // key given twice takes the marks of its later line.
        if (!ok || !m.any()) {
            ++bad;
            continue;
        }
        set(key, m);
    }
    return bad;
}

std::optional<std::string> LibraryMarks::load() {
    // Clearing first means a missing or unreadable file leaves no marks, and a partly bad one
    // leaves only its good lines.
    clear();
    if (m_file.empty() || !fileSize(m_file)) {
        return std::nullopt;
    }
    const ReadResult<Bytes> bytes = readWholeFile(m_file, kMaxMarksFileSize);
    if (!bytes.ok()) {
        return bytes.refusal().text;
    }
    const int bad =
        parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (bad > 0) {
        return std::to_string(bad) + (bad == 1 ? " line was" : " lines were") +
               " not a mark and left out";
    }
    return std::nullopt;
}

std::optional<std::string> LibraryMarks::save() const {
    if (m_file.empty()) {
        return std::nullopt;
    }
    return atomicWriteFailure(m_file, std::string_view(text()));
}

void LibraryMarks::beginCommand() {
    m_before = m_marks;
}

std::string LibraryMarks::endCommand() {
    std::string change;
    const auto add = [&change](ContentKey key, const EntryMarks& before, const EntryMarks& after) {
        char bytes[kChangeSize];
        std::memcpy(bytes, &key, sizeof key);
        bytes[sizeof key] = static_cast<char>(flagsOf(before));
        bytes[sizeof key + 1] = static_cast<char>(flagsOf(after));
        change.append(bytes, kChangeSize);
    };
    // Keys marked before the command are recorded when their marks changed or vanished; keys
    // marked only now follow with an empty before. A key going from favourite to hidden becomes
    // its 8 key bytes, then 1, then 2.
    for (const auto& [key, before] : m_before) {
        const EntryMarks after = of(key);
        if (!(after == before)) {
            add(key, before, after);
        }
    }
    for (const auto& [key, after] : m_marks) {
        if (m_before.find(key) == m_before.end()) {
            add(key, EntryMarks{}, after);
        }
    }
    m_before.clear();
    return change;
}

void LibraryMarks::apply(std::string_view change, bool undo) {
    // Only whole records are read, and a shorter trailing piece is skipped. Undo takes the before
    // byte and redo the after byte; set() erases keys that return to no marks.
    for (std::size_t at = 0; at + kChangeSize <= change.size(); at += kChangeSize) {
        ContentKey key = 0;
        std::memcpy(&key, change.data() + at, sizeof key);
        const auto flags = static_cast<std::uint8_t>(change[at + sizeof key + (undo ? 0 : 1)]);
        set(key, marksOf(flags));
    }
    save();
}

} // namespace veltrix
