/*
 * Folds Latin-1 capitals to small letters and uses that fold to find, in every slot of every bank,
 * the names that contain a search text.
 */
#include "library/program_filter.h"

#include <algorithm>
#include <cstdint>

namespace veltrix {

namespace {
constexpr unsigned char kFirstAccentedCapital = 0xC0;
constexpr unsigned char kLastAccentedCapital = 0xDE;
constexpr unsigned char kMultiplicationSign = 0xD7;
constexpr unsigned char kCaseOffset = 0x20;
} // namespace

char foldLatin1(char c) {
    const auto u = static_cast<unsigned char>(c);
    // 0xC0..0xDE are the accented capitals; adding 0x20 gives the small form, so 0xC9 becomes
    // 0xE9, while 0xD7 is not a letter and is left.
    if ((u >= 'A' && u <= 'Z') ||
        (u >= kFirstAccentedCapital && u <= kLastAccentedCapital && u != kMultiplicationSign)) {
        return static_cast<char>(u + kCaseOffset);
    }
    return c;
}

std::vector<SlotRef> slotsMatching(const ProgramBanks& banks, std::string_view text) {
    std::vector<SlotRef> found;
    if (text.empty()) {
        return found;
    }
    std::string needle(text);
    // The needle is folded once here, so the comparison only has to fold the name's characters.
    std::transform(needle.begin(), needle.end(), needle.begin(), foldLatin1);
    const auto same = [](char a, char b) { return foldLatin1(a) == b; };
    for (int b = 0; b < kProgramBankCount; ++b) {
        for (int s = 0; s < kSlotsPerBank; ++s) {
            const std::string& name =
                banks[static_cast<std::size_t>(b)][static_cast<std::size_t>(s)].name;
            if (std::search(name.begin(), name.end(), needle.begin(), needle.end(), same) !=
                name.end()) {
                found.push_back({b, s});
            }
        }
    }
    return found;
}

} // namespace veltrix
