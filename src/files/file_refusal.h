#pragma once

// Why a file was not taken. Every reader returns what it read or one of these, so the windows
// and the status line can say in words what was wrong instead of loading nothing silently.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace veltrix {

struct FileRefusal {
    enum class Reason {
        Missing,      // no file of that name (or not a regular file)
        Unreadable,   // there, but reading it failed
        TooLarge,     // larger than any file of the kind
        TooShort,     // smaller than the smallest file of the kind
        WrongSize,    // a size the kind never has
        NoDumpHeader, // the size promises a dump, but the bytes at `at` are not one
        BadMessage,   // the message that starts at `at` cannot be used
        NoMessages,   // not one message of the kind in the whole file
        WrongKind,    // the name's ending is none the command reads
    };

    Reason reason = Reason::Unreadable;
    std::size_t at = 0; // byte offset (from 0) of NoDumpHeader and BadMessage
    std::string text;   // the reason in words, without the file's name

    bool operator==(const FileRefusal&) const = default;
};

namespace refusal {

FileRefusal missing();
FileRefusal unreadable();
FileRefusal tooLarge(std::uintmax_t size);
// needed: the smallest size the kind can have.
FileRefusal tooShort(std::uintmax_t size, std::uintmax_t needed);
// sizes: the sizes the kind can have, in words ("114688 or 145408").
FileRefusal wrongSize(std::uintmax_t size, std::string_view sizes);
// dump: what the size promised ("an edit-buffer Program dump").
FileRefusal noDumpHeader(std::size_t at, std::string_view dump);
FileRefusal badMessage(std::size_t at, std::string_view why);
// kinds: what was looked for ("Program dumps or names").
FileRefusal noMessages(std::string_view kinds);
// endings: the endings the command reads (".qls, .qbp or .syx").
FileRefusal wrongKind(std::string_view endings);

} // namespace refusal

// The status line's report of a refused load: the reason first, so a narrow status field
// that cuts the text keeps it, then the file's name.
std::string refusalStatusText(std::string_view fileName, const FileRefusal& why);

// A loader that keeps nothing of its own reports only whether it loaded.
struct Loaded {
    bool operator==(const Loaded&) const = default;
};

// What a reader returns: the value it read, or why it refused the file.
template <typename T = Loaded> class [[nodiscard]] ReadResult {
public:
    ReadResult(T value) : m_result(std::in_place_index<0>, std::move(value)) {}
    ReadResult(FileRefusal why) : m_result(std::in_place_index<1>, std::move(why)) {}

    [[nodiscard]] bool ok() const { return m_result.index() == 0; }
    explicit operator bool() const { return ok(); }

    [[nodiscard]] T& value() { return std::get<0>(m_result); }
    [[nodiscard]] const T& value() const { return std::get<0>(m_result); }
    T& operator*() { return value(); }
    const T& operator*() const { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    [[nodiscard]] const FileRefusal& refusal() const { return std::get<1>(m_result); }

private:
    std::variant<T, FileRefusal> m_result;
};

} // namespace veltrix
