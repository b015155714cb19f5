/*
 * Reads files into memory only after their size is known and checked, and converts the path and
 * name text that the file commands pass around. readWholeFile and readFilePrefix both ask fileSize
 * first. A missing size becomes a refusal through missingOrUnreadable; otherwise the exact byte
 * count goes to readUpTo, which refuses any short read. The text helpers convert between UTF-8 and
 * one byte per character, with '?' for anything a single byte cannot hold.
 */
#include "files/file_io.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

namespace veltrix {

namespace {

// The buffer is sized to count before reading, so the caller's decided size is the most ever held.
// A file that grew since its size was taken yields only its first count bytes, and one that shrank
// is refused. A count of 0 returns empty bytes without reading.
ReadResult<Bytes> readUpTo(const std::filesystem::path& file, std::uintmax_t count) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return refusal::unreadable();
    }
    Bytes bytes(static_cast<std::size_t>(count));
    if (count > 0) {
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(count));
        if (in.gcount() != static_cast<std::streamsize>(count)) {
            return refusal::unreadable(); // the file shrank or a read failed
        }
    }
    return bytes;
}

} // namespace

FileRefusal missingOrUnreadable(const std::filesystem::path& file) {
    std::error_code ec;
    // A path that fileSize rejected but that exists, such as a folder, is reported as unreadable
    // rather than missing.
    return std::filesystem::exists(file, ec) ? refusal::unreadable() : refusal::missing();
}

std::optional<std::uintmax_t> fileSize(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec) || ec) {
        return std::nullopt;
    }
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        return std::nullopt;
    }
    return size;
}

ReadResult<Bytes> readWholeFile(const std::filesystem::path& file, std::uintmax_t maxSize) {
    const auto size = fileSize(file);
    if (!size) {
        return missingOrUnreadable(file);
    }
    if (*size > maxSize) {
        return refusal::tooLarge(*size);
    }
    return readUpTo(file, *size);
}

ReadResult<Bytes> readFilePrefix(const std::filesystem::path& file, std::uintmax_t maxSize) {
    const auto size = fileSize(file);
    if (!size) {
        return missingOrUnreadable(file);
    }
    // This never refuses for size: a 20-byte file with maxSize 16 gives its first 16 bytes, and an
    // 8-byte file gives all 8.
    return readUpTo(file, std::min(*size, maxSize));
}

std::string pathToUtf8(const std::filesystem::path& path) {
    const auto u8 = path.u8string();
    return std::string(u8.begin(), u8.end());
}

std::filesystem::path pathFromUtf8(const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
}

std::string fileNameOf(std::string_view pathText) {
    const auto cut = pathText.find_last_of("/\\");
    // Both separators count, so "a/b\c.qbp" gives "c.qbp". Text ending in a separator gives an
    // empty name, and text with no separator comes back whole.
    return std::string(cut == std::string_view::npos ? pathText : pathText.substr(cut + 1));
}

bool endsWithNoCase(std::string_view text, std::string_view ending) {
    if (ending.size() > text.size()) {
        return false;
    }
    // Compares the last ending.size() characters. The casts to unsigned char keep tolower defined
    // for bytes above 127. An empty ending always matches.
    return std::equal(ending.begin(), ending.end(), text.end() - static_cast<long>(ending.size()),
                      [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
}

std::string latin1FromUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
            continue;
        }
        int extra = 0;
        unsigned code = 0;
        // The lead byte's high bits tell how many continuation bytes follow and which low bits
        // start the code: 110xxxxx means one, 1110xxxx two, 11110xxx three.
        if ((c & 0xE0) == 0xC0) {
            extra = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07;
        } else {
            out.push_back('?'); // a stray continuation or invalid lead byte
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        // Stops at the text's end or at the first byte that is not 10xxxxxx. j then points at that
        // byte, so it is read again as the start of the next character: for C3 41, the C3 gives
        // '?' and the 41 then gives 'A'.
        for (int k = 0; k < extra && j < text.size(); ++k, ++j) {
            const auto cc = static_cast<unsigned char>(text[j]);
            if ((cc & 0xC0) != 0x80) {
                break;
            }
            code = (code << 6) | (cc & 0x3F);
        }
        const bool complete = j == i + 1 + static_cast<std::size_t>(extra);
        // A longer form than the character needs (C0 80 for NUL) is as invalid as any other
        // broken sequence: accepting it would smuggle bytes past checks made on the text.
        constexpr unsigned kShortestOfLength[] = {0, 0x80, 0x800, 0x10000};
        const bool shortest = code >= kShortestOfLength[extra];
        // For C3 A9 the code is (0x03 << 6) | 0x29 = 0xE9, which is kept as that byte. E2 82 AC
        // builds 0x20AC, above 0xFF, and gives '?'. C0 80 builds 0, below 0x80, and gives '?'.
        out.push_back(complete && shortest && code <= 0xFF ? static_cast<char>(code) : '?');
        i = j;
    }
    return out;
}

std::string latin1ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out.push_back(ch);
        } else {
            // Bytes 0x80 to 0xFF become two bytes: 0xE9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 =
            // 0xA9.
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::string nameAsUtf8(std::string_view name, char control) {
    constexpr unsigned char kFirstPrintable = 32;
    constexpr unsigned char kDelete = 127;
    std::string plain(name);
    for (auto& c : plain) {
        const auto u = static_cast<unsigned char>(c);
        if (u < kFirstPrintable || u == kDelete) {
            c = control;
        }
    }
    // Only spaces are trimmed, and only after the replacement, so a trailing control character
    // replaced by ' ' is dropped too. A name of spaces only becomes empty.
    const auto end = plain.find_last_not_of(' ');
    plain.resize(end == std::string::npos ? 0 : end + 1);
    return latin1ToUtf8(plain);
}

} // namespace veltrix
