/*
 * Reads and writes the look choice kept in one settings line. lookChoiceFromLine trims blanks and
 * compares case-insensitively, and lookChoiceLine writes the matching word back, so its output
 * reads back as the same choice.
 */
#include "app/look_choice.h"

#include <algorithm>
#include <cctype>

namespace veltrix {

namespace {

constexpr std::string_view kLight = "light";
constexpr std::string_view kDark = "dark";

std::string_view trimmed(std::string_view s) {
    // The cast to unsigned char keeps isspace defined for bytes above 127.
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!s.empty() && blank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && blank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

bool sameWord(std::string_view a, std::string_view b) {
    // The size test comes first, so std::equal never reads past the end of b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

LookChoice lookChoiceFromLine(std::string_view line) {
    const std::string_view word = trimmed(line);
    if (sameWord(word, kLight)) {
        return LookChoice::Light;
    }
    if (sameWord(word, kDark)) {
        return LookChoice::Dark;
    }
    // Example: "  Dark " gives Dark, while "darker" or an empty line follows the desktop.
    return LookChoice::FollowDesktop;
}

std::string lookChoiceLine(LookChoice choice) {
    switch (choice) {
    case LookChoice::Light:
        return std::string(kLight);
    case LookChoice::Dark:
        return std::string(kDark);
    case LookChoice::FollowDesktop:
        break;
    }
    // FollowDesktop writes an empty line, which lookChoiceFromLine reads back as FollowDesktop.
    return {};
}

} // namespace veltrix
