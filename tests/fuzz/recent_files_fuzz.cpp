// The recent-file lists under any order of adding, removing and opening paths of any bytes:
// no entry twice, no gaps, captions of at most 64 characters that never cut a character,
// a message that names the path for every failed open, and lists that survive the settings
// file.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <set>

#include "app/recent_files.h"
#include "tests/fuzz/fuzz_check.h"

using namespace veltrix;

namespace {

// Upper bound in bytes on each generated path, well past the caption length, so shortened captions
// are reached.
constexpr std::size_t kLongestPath = 300;
// A shortened caption begins with this, and the rest of the caption is the end of the path.
constexpr std::string_view kEllipsis = "...";

// True for a UTF-8 continuation byte (10xxxxxx): 0xA9 & 0xC0 gives 0x80, while the lead byte 0xC3
// gives 0xC0.
bool continuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Counts every byte that is not a continuation byte, so "é" (C3 A9) counts as one character, and a
// stray lead or invalid byte also counts as one.
std::size_t characters(std::string_view s) {
    std::size_t n = 0;
    for (char c : s) {
        n += continuation(static_cast<unsigned char>(c)) ? 0 : 1;
    }
    return n;
}

// Checks only structure: each lead byte must be followed by as many continuation bytes as it
// announces, with none missing at the end.
bool validUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The length comes from the lead byte's high bits: 0xC3 >> 5 is 0x6, so 2 bytes; 0xE2 >> 4
        // is 0xE, so 3; 0xF0 >> 3 is 0x1E, so 4. A continuation byte or 0xF8 and above gives 0 and
        // fails.
        const std::size_t length = c < 0x80           ? 1
                                   : (c >> 5) == 0x6  ? 2
                                   : (c >> 4) == 0xE  ? 3
                                   : (c >> 3) == 0x1E ? 4
                                                      : 0;
        if (length == 0 || i + length > s.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if (!continuation(static_cast<unsigned char>(s[i + k]))) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

// Keeps the last items RecentFiles pushed to it, so checkList compares the settings list with what
// the menu actually shows.
struct Menu : RecentFilesMenu {
    RecentMenuItems items;
    void showRecentFiles(const RecentMenuItems& shown) override { items = shown; }
};

// Walks every slot: visibility must match a non-empty path, no entry may follow an empty slot, and
// no path may appear twice. A caption is the whole path when it fits; otherwise it is the ellipsis
// plus a byte-suffix of the path, exactly kRecentCaptionLength characters long, and valid UTF-8
// whenever the path is.
void checkList(RecentFileList list, const RecentMenuItems& shown) {
    std::set<std::string> seen;
    bool gap = false;
    for (int k = 0; k < kRecentFileCount; ++k) {
        const std::string& path = list[k];
        VELTRIX_FUZZ_CHECK(shown[k].visible == !path.empty());
        if (path.empty()) {
            gap = true;
            continue;
        }
        // Once an empty slot has been seen, any later entry is a gap.
        VELTRIX_FUZZ_CHECK(!gap);
        VELTRIX_FUZZ_CHECK(seen.insert(path).second);
        const std::string& caption = shown[k].caption;
        VELTRIX_FUZZ_CHECK(caption == recentFileCaption(path));
        if (characters(path) <= kRecentCaptionLength) {
            VELTRIX_FUZZ_CHECK(caption == path);
            continue;
        }
        // The three ellipsis characters are part of this count.
        VELTRIX_FUZZ_CHECK(characters(caption) == kRecentCaptionLength);
        VELTRIX_FUZZ_CHECK(caption.rfind(kEllipsis, 0) == 0);
        const std::string tail = caption.substr(kEllipsis.size());
        VELTRIX_FUZZ_CHECK(path.size() >= tail.size() &&
                           path.compare(path.size() - tail.size(), tail.size(), tail) == 0);
        // A path that is not valid UTF-8 is exempt, since there is no character boundary for the
        // cut to keep.
        VELTRIX_FUZZ_CHECK(!validUtf8(path) || validUtf8(caption));
    }
}

} // namespace

// Each round consumes one bool to pick the list and one action from 0 to 2, then checks both lists
// against their menus, until the input runs out.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    FuzzedDataProvider input(bytes, size);
    Settings settings;
    RecentFiles recent(settings);
    Menu allData;
    Menu library;
    recent.setMainWindowMenu(&allData);
    recent.setLibraryWindowLibraryMenu(&library);
    std::vector<std::string> messages;
    const auto message = [&messages](const std::string& m) { messages.push_back(m); };
    while (input.remaining_bytes() > 0) {
        const bool libraryList = input.ConsumeBool();
        // The checks after each call read the result through list, so it must reflect the
        // settings' current entries.
        RecentFileList list = libraryList ? settings.recentLibrary() : settings.recentAllData();
        switch (input.ConsumeIntegralInRange(0, 2)) {
        case 0: {
            // An empty path may be generated; the check below only requires a non-empty path to
            // land in front.
            const std::string path = input.ConsumeRandomLengthString(kLongestPath);
            libraryList ? recent.addLibraryFile(path) : recent.addAllDataFile(path);
            VELTRIX_FUZZ_CHECK(path.empty() || list[0] == path);
            break;
        }
        case 1:
            // The range includes -1 and kRecentFileCount, one out-of-range position at each end.
            // Showing afterwards refreshes the menu so checkList sees the removal.
            removeRecentFile(list, input.ConsumeIntegralInRange(-1, kRecentFileCount));
            libraryList ? recent.showLibraryFiles() : recent.showAllDataFiles();
            break;
        default: {
            const int position = input.ConsumeIntegralInRange(-1, kRecentFileCount);
            const int outcome = input.ConsumeIntegralInRange(0, 2);
            const auto load = [outcome](const std::string&) -> ReadResult<> {
                return outcome == 0   ? ReadResult<>(Loaded{})
                       : outcome == 1 ? ReadResult<>(refusal::missing())
                                      : ReadResult<>(refusal::wrongSize(7, "114688 or 145408"));
            };
            // The path is captured before opening, since a successful open reorders the list.
            const bool listed =
                position >= 0 && position < kRecentFileCount && !list[position].empty();
            const std::string path = listed ? list[position] : std::string();
            // Cleared so that only this open's messages are counted.
            messages.clear();
            const bool opened = libraryList ? recent.openLibraryFile(position, load, message)
                                            : recent.openAllDataFile(position, load, message);
            VELTRIX_FUZZ_CHECK(opened == (listed && outcome == 0));
            if (listed && outcome != 0) {
                VELTRIX_FUZZ_CHECK(messages.size() == 1);
                const std::string expected =
                    std::string(outcome == 1 ? kCantFindFile : kCantLoadFile) + path;
                // The message must start with the fixed text for its refusal followed by the path;
                // anything may come after.
                VELTRIX_FUZZ_CHECK(messages[0].rfind(expected, 0) == 0);
            } else {
                VELTRIX_FUZZ_CHECK(messages.empty());
            }
            if (opened) {
                // A successful open moves the opened path to the front.
                VELTRIX_FUZZ_CHECK(list[0] == path);
            }
            break;
        }
        }
        checkList(settings.recentAllData(), allData.items);
        checkList(settings.recentLibrary(), library.items);
    }

    // Paths without a line break come back from the settings file as they were.
    Settings reread;
    applySettingsText(settingsFileText(settings), reread);
    // Compares slot by slot, both lists, the original against the reread settings.
    for (int k = 0; k < kRecentFileCount; ++k) {
        for (auto [a, b] : {std::pair{settings.recentAllData()[k], reread.recentAllData()[k]},
                            std::pair{settings.recentLibrary()[k], reread.recentLibrary()[k]}}) {
            if (a.find_first_of("\r\n") == std::string::npos) {
                VELTRIX_FUZZ_CHECK(a == b);
            }
        }
    }
    return 0;
}
