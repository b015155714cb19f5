/*
 * Tests the recent-file lists. It covers adding and removing paths in a fixed-size RecentFileList,
 * and shortening paths to captions of at most 64 characters without splitting a UTF-8 character.
 * It also covers the RecentFiles object, which keeps two lists in the Settings lines and sends
 * every change to the menus attached to it. RecordingMenu implements the menu interface and keeps
 * what it was last shown.
 */
#include "app/recent_files.h"

#include <gtest/gtest.h>

namespace veltrix {
namespace {

using List = std::array<std::string, kRecentFileCount>;

// The entries fill the front of the list, and the remaining places stay empty strings.
List listOf(std::initializer_list<std::string> entries) {
    List l;
    std::copy(entries.begin(), entries.end(), l.begin());
    return l;
}

TEST(RecentFileList, AddAndRemove) {
    struct Case {
        const char* what;
        List before;
        // The lambda takes RecentFileList by value, yet the changes must appear in the array it
        // was built on. A RecentFileList therefore works on that array rather than on a copy.
        std::function<void(RecentFileList)> change;
        List after;
    };
    // Adding puts the path first and drops any earlier entry with the same bytes, and a full list
    // loses its last entry. Removing moves the later entries up and leaves the end empty.
    const std::vector<Case> cases = {
        {"a path already listed moves to the top", listOf({"a", "b", "c", "d"}),
         [](RecentFileList l) { addRecentFile(l, "c"); }, listOf({"c", "a", "b", "d"})},
        {"a ninth path drops the oldest", listOf({"1", "2", "3", "4", "5", "6", "7", "8"}),
         [](RecentFileList l) { addRecentFile(l, "9"); },
         listOf({"9", "1", "2", "3", "4", "5", "6", "7"})},
        {"gaps close up", listOf({"a", "", "b"}), [](RecentFileList l) { addRecentFile(l, "n"); },
         listOf({"n", "a", "b"})},
        {"comparison is exact", listOf({"/x/A.qvl"}),
         [](RecentFileList l) { addRecentFile(l, "/x/a.qvl"); }, listOf({"/x/a.qvl", "/x/A.qvl"})},
        {"an empty path changes nothing", listOf({"a", "b"}),
         [](RecentFileList l) { addRecentFile(l, ""); }, listOf({"a", "b"})},
        {"removing position 2 of five", listOf({"a", "b", "c", "d", "e"}),
         [](RecentFileList l) { removeRecentFile(l, 2); }, listOf({"a", "b", "d", "e"})},
        {"removing the last place", listOf({"1", "2", "3", "4", "5", "6", "7", "8"}),
         [](RecentFileList l) { removeRecentFile(l, 7); },
         listOf({"1", "2", "3", "4", "5", "6", "7"})},
    };
    for (const auto& c : cases) {
        List l = c.before;
        c.change(RecentFileList(l));
        EXPECT_EQ(l, c.after) << c.what;
    }
}

TEST(RecentFileList, Captions) {
    const std::string p64(64, 'p');
    EXPECT_EQ(recentFileCaption(p64), p64);
    std::string p70 = "/very/long/folder/" + std::string(46, 'x') + "/f.qvl"; // 70 characters
    ASSERT_EQ(p70.size(), 70U);
    // A 70-character path loses its first 9 characters, leaving 61, and the three dots bring it to
    // the 64-character limit.
    EXPECT_EQ(recentFileCaption(p70), "..." + p70.substr(9));
    EXPECT_EQ(recentFileCaption(p70).size(), 64U);

    List l = listOf({"/a.qvl", "", p70});
    const auto items = recentMenuItems(RecentFileList(l));
    EXPECT_EQ(items[0], (RecentMenuItem{"/a.qvl", true}));
    EXPECT_FALSE(items[1].visible);
    EXPECT_EQ(items[2].caption, "..." + p70.substr(9));
    // Empty places and places past the last entry give items that are not visible.
    EXPECT_FALSE(items[7].visible);
}

// Paths are UTF-8: a caption counts characters and never cuts one in two.
TEST(RecentFileList, CaptionsCountCharactersNotBytes) {
    const std::string e = "\xC3\xA9";                              // é, two bytes
    const std::string euro = "\xE2\x82\xAC";                       // €, three bytes
    const std::string note = "\xF0\x9D\x84\x9E";                   // musical symbol, four bytes
    std::string accented = "/home/" + e + "l" + e + "onore/Sons/"; // 20 characters
    for (int i = 0; i < 10; ++i) {
        accented += e;
    }
    accented += euro + note + std::string(30, 'x') + ".qvl"; // 20 + 10 + 2 + 34 = 66
    struct Case {
        const char* what;
        std::string path;
        std::string caption;
    };
    std::string sixtyFour = std::string(60, 'a') + e + e + e + e; // 64 characters, 68 bytes
    // The accented path begins with five one-byte characters, so substr(5) removes exactly five of
    // its 66 characters. In the last case, 10 + 1 + 60 = 71 characters, and dropping 10 leaves 61
    // that start with the four-byte character.
    const std::vector<Case> cases = {
        {"64 characters in more bytes stay whole", sixtyFour, sixtyFour},
        {"a longer path keeps its last 61 characters", accented, "..." + accented.substr(5)},
        {"the cut falls before a four-byte character, not inside it",
         std::string(10, 'b') + note + std::string(60, 'c'), "..." + note + std::string(60, 'c')},
    };
    for (const auto& c : cases) {
        const std::string caption = recentFileCaption(c.path);
        EXPECT_EQ(caption, c.caption) << c.what;
        // Counts characters by skipping UTF-8 continuation bytes, whose top two bits are 10.
        const auto characters = std::count_if(caption.begin(), caption.end(), [](char b) {
            return (static_cast<unsigned char>(b) & 0xC0) != 0x80;
        });
        EXPECT_LE(characters, 64) << c.what;
    }
}

// Keeps the items from each refresh and counts the refreshes.
class RecordingMenu : public RecentFilesMenu {
public:
    void showRecentFiles(const RecentMenuItems& items) override {
        shown = items;
        ++refreshes;
    }
    RecentMenuItems shown;
    int refreshes = 0;
};

TEST(RecentFiles, OpeningAnEntry) {
    Settings settings;
    RecentFiles recent(settings);
    RecordingMenu main;
    RecordingMenu library;
    recent.setMainWindowMenu(&main);
    // Each add goes to the top, so after these three /a.qvl is first. The main menu is already
    // attached and shows it.
    for (const char* p : {"/c.qvl", "/b.qvl", "/a.qvl"}) {
        recent.addAllDataFile(p);
    }
    EXPECT_EQ(main.shown[0].caption, "/a.qvl");
    // The library menu is attached after the adds, and the following changes must reach it too.
    recent.setLibraryWindowAllDataMenu(&library);

    std::vector<std::string> messages;
    const auto message = [&messages](const std::string& m) { messages.push_back(m); };

    // A load that works moves the entry to the top and refreshes both menus.
    EXPECT_TRUE(recent.openAllDataFile(
        2, [](const std::string&) { return ReadResult<>(Loaded{}); }, message));
    // Position 2 held /c.qvl, the oldest of the three, so it moves to the top. This leaves c, a,
    // b.
    EXPECT_EQ(settings.recentAllData()[0], "/c.qvl");
    EXPECT_EQ(main.shown[0].caption, "/c.qvl");
    EXPECT_EQ(library.shown[0].caption, "/c.qvl");

    // A load that fails says why and drops the entry: a file that is gone is not found, one
    // that is there but refused is named with its reason.
    EXPECT_FALSE(recent.openAllDataFile(
        1, [](const std::string&) { return ReadResult<>(refusal::missing()); }, message));
    // Position 1 was /a.qvl. The not-found message names it, and removing it leaves c, b.
    EXPECT_EQ(messages, std::vector<std::string>{"Can't find file /a.qvl"});
    EXPECT_EQ(settings.recentAllData()[0], "/c.qvl");
    EXPECT_EQ(settings.recentAllData()[1], "/b.qvl");
    EXPECT_EQ(settings.recentAllData()[2], "");
    EXPECT_FALSE(main.shown[2].visible);
    // /d.qvl becomes position 0. The wrong-size refusal puts its reason on a second line after
    // CRLF, and d is removed, so c is first again.
    recent.addAllDataFile("/d.qvl");
    EXPECT_FALSE(recent.openAllDataFile(
        0,
        [](const std::string&) {
            return ReadResult<>(refusal::wrongSize(1000, "114688 or 145408"));
        },
        message));
    EXPECT_EQ(messages.back(), "Can't load file /d.qvl\r\nwrong size: 1000 bytes, the file must "
                               "have 114688 or 145408 bytes");
    EXPECT_EQ(settings.recentAllData()[0], "/c.qvl");
    // The lists live in the settings lines, so they reach the file.
    EXPECT_EQ(settings.lines[50], "/c.qvl");

    // The library list is separate.
    recent.addLibraryFile("/lib.qlr");
    EXPECT_EQ(settings.lines[60], "/lib.qlr");
    EXPECT_EQ(settings.lines[52], "");
}

} // namespace
} // namespace veltrix
