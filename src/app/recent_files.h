#pragma once

// The two recent-file lists (all-data files and library files), eight full paths each, most
// recent first, held in the settings lines and shown as menu items.

#include <array>
#include <functional>
#include <string>

#include "app/settings_file.h"
#include "files/file_refusal.h"

namespace veltrix {

inline constexpr std::size_t kRecentCaptionLength = 64;
inline constexpr std::string_view kCantFindFile = "Can't find file ";
inline constexpr std::string_view kCantLoadFile = "Can't load file ";

struct RecentMenuItem {
    std::string caption;
    bool visible = false;
    bool operator==(const RecentMenuItem&) const = default;
};
using RecentMenuItems = std::array<RecentMenuItem, kRecentFileCount>;

// A window's eight history menu items.
class RecentFilesMenu {
public:
    virtual ~RecentFilesMenu() = default;
    virtual void showRecentFiles(const RecentMenuItems& items) = 0;
};

// Puts a non-empty path at the top; the same path is listed once; the ninth entry drops out.
void addRecentFile(RecentFileList list, const std::string& path);
// Deletes one entry; the ones after it move up and the last place becomes empty.
void removeRecentFile(RecentFileList list, int position);
// The path itself up to 64 characters, else "..." and its last 61 characters. Paths are UTF-8:
// characters are counted, not bytes, and a character is never cut.
std::string recentFileCaption(const std::string& path);
RecentMenuItems recentMenuItems(RecentFileList list);

// The lists with the menus that show them. Menus are registered by their windows; a menu not
// registered is a window not created, and its refresh is skipped.
class RecentFiles {
public:
    using Loader = std::function<ReadResult<>(const std::string& path)>;
    using MessageSink = std::function<void(const std::string& text)>;

    explicit RecentFiles(Settings& settings) : m_settings(settings) {}

    void setMainWindowMenu(RecentFilesMenu* menu) { m_mainAllData = menu; }
    void setLibraryWindowAllDataMenu(RecentFilesMenu* menu) { m_libraryAllData = menu; }
    void setLibraryWindowLibraryMenu(RecentFilesMenu* menu) { m_libraryFiles = menu; }

    // Adding an empty path only refreshes the menus.
    void addAllDataFile(const std::string& path);
    void addLibraryFile(const std::string& path);
    void showAllDataFiles();
    void showLibraryFiles();

    // A history item: loads the entry; on success it moves to the top, otherwise the entry
    // leaves the list and the user is told "Can't find file " and the path when the file is
    // gone, or "Can't load file ", the path and why when it is there but was refused.
    bool openAllDataFile(int position, const Loader& load, const MessageSink& showMessage);
    bool openLibraryFile(int position, const Loader& load, const MessageSink& showMessage);

private:
    bool open(RecentFileList list, int position, const Loader& load, const MessageSink& showMessage,
              const std::function<void()>& refresh);

    Settings& m_settings;
    RecentFilesMenu* m_mainAllData = nullptr;
    RecentFilesMenu* m_libraryAllData = nullptr;
    RecentFilesMenu* m_libraryFiles = nullptr;
};

} // namespace veltrix
