#pragma once

// Reading files without trusting them: sizes are checked before anything is read, so a huge
// file chosen by mistake is refused instead of filling memory. Also the small text rules that
// the file commands share (file names, endings).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "files/file_refusal.h"
#include "instrument/bytes.h"

namespace veltrix {

// Open-ended formats (SysEx files, template lists) are never larger than this in practice;
// a larger file is not one of ours.
inline constexpr std::uintmax_t kMaxOpenEndedFileSize = 16U * 1024U * 1024U;

// Size of a regular file; nothing when it is missing or not a regular file.
std::optional<std::uintmax_t> fileSize(const std::filesystem::path& file);
// Why a path has no size: it is not there, or it is something that is not a file.
FileRefusal missingOrUnreadable(const std::filesystem::path& file);

// The whole file; refused when it is missing, unreadable, or larger than maxSize.
ReadResult<Bytes> readWholeFile(const std::filesystem::path& file, std::uintmax_t maxSize);

// At most maxSize bytes from the start of the file, for formats whose tail beyond what the
// editor can hold is ignored anyway.
ReadResult<Bytes> readFilePrefix(const std::filesystem::path& file, std::uintmax_t maxSize);

// Paths travel as UTF-8 text in the settings file, the menus and the status bar.
std::string pathToUtf8(const std::filesystem::path& path);
std::filesystem::path pathFromUtf8(const std::string& text);

// The part after the last folder separator (either kind).
std::string fileNameOf(std::string_view pathText);
// Case-insensitive test of the last characters of a name.
bool endsWithNoCase(std::string_view text, std::string_view ending);

// Names are one byte per character: a UTF-8 file name becomes Latin-1, characters outside
// Latin-1 become '?'.
std::string latin1FromUtf8(std::string_view text);
// A name becomes a file name: one byte per character to UTF-8.
std::string latin1ToUtf8(std::string_view text);
// A stored name as text for people and other programs: UTF-8, each control character (and
// DEL) as `control`, trailing blanks dropped.
std::string nameAsUtf8(std::string_view name, char control);

} // namespace veltrix
