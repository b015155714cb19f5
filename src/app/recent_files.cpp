/*
 * Keeps the two recent-file lists stored in Settings and pushes them to the registered menus. The
 * free functions edit one list in place and make its captions. RecentFiles applies them to the
 * all-data or library list and then refreshes that list's menus. open loads an entry and, by the
 * loader's result, moves it up or drops it.
 */
#include "app/recent_files.h"

#include <algorithm>
#include <vector>

namespace veltrix {

namespace {

constexpr std::string_view kEllipsis = "...";

bool startsCharacter(char byte) {
    // Bytes of the form 10xxxxxx only continue a character, so counting the other bytes counts
    // characters, and a cut just before one of them never splits a character.
    return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; // not a UTF-8 continuation byte
}

std::size_t characterCount(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), startsCharacter));
}

// The last `count` characters of the text.
std::string_view lastCharacters(std::string_view text, std::size_t count) {
    std::size_t at = text.size();
    // Walks back until count lead bytes have been passed; the result starts at a lead byte, or is
    // the whole text when it holds fewer characters.
    for (std::size_t taken = 0; at > 0 && taken < count;) {
        --at;
        if (startsCharacter(text[at])) {
            ++taken;
        }
    }
    return text.substr(at);
}

std::string loadFailureText(const std::string& path, const FileRefusal& why) {
    if (why.reason == FileRefusal::Reason::Missing) {
        return std::string(kCantFindFile) + path;
    }
    // A refusal other than Missing adds its own text on a second line after CR LF.
    return std::string(kCantLoadFile) + path + "\r\n" + why.text;
}

} // namespace

void addRecentFile(RecentFileList list, const std::string& path) {
    if (path.empty()) {
        return;
    }
    // The new path goes first and every empty or equal entry is left out, so gaps close up; for
    // [a, b, empty, c], adding b gives [b, a, c] followed by empty places.
    std::vector<std::string> kept{path};
    for (const auto& entry : list) {
        if (!entry.empty() && entry != path) {
            kept.push_back(entry);
        }
    }
    // Drops an entry pushed past the last place or pads with empty strings, so exactly
    // kRecentFileCount entries are moved back into the list.
    kept.resize(kRecentFileCount);
    std::move(kept.begin(), kept.end(), list.begin());
}

void removeRecentFile(RecentFileList list, int position) {
    if (position < 0 || position >= kRecentFileCount) {
        return;
    }
    std::move(list.begin() + position + 1, list.end(), list.begin() + position);
    // The last place is cleared after the shift, also when position itself is the last place.
    list.back().clear();
}

std::string recentFileCaption(const std::string& path) {
    if (characterCount(path) <= kRecentCaptionLength) {
        return path;
    }
    // With a caption length of 64 this keeps 61 characters, so the caption with its "..." is again
    // 64 characters long.
    const std::size_t tail = kRecentCaptionLength - kEllipsis.size();
    return std::string(kEllipsis) + std::string(lastCharacters(path, tail));
}

RecentMenuItems recentMenuItems(RecentFileList list) {
    RecentMenuItems items;
    for (int k = 0; k < kRecentFileCount; ++k) {
        // An empty entry gives an empty caption and a hidden item.
        items[k] = {recentFileCaption(list[k]), !list[k].empty()};
    }
    return items;
}

void RecentFiles::addAllDataFile(const std::string& path) {
    addRecentFile(m_settings.recentAllData(), path);
    showAllDataFiles();
}

void RecentFiles::addLibraryFile(const std::string& path) {
    addRecentFile(m_settings.recentLibrary(), path);
    showLibraryFiles();
}

void RecentFiles::showAllDataFiles() {
    const auto items = recentMenuItems(m_settings.recentAllData());
    // The all-data list shows in two menus, the main window's and the library window's.
    for (auto* menu : {m_mainAllData, m_libraryAllData}) {
        if (menu != nullptr) {
            menu->showRecentFiles(items);
        }
    }
}

void RecentFiles::showLibraryFiles() {
    if (m_libraryFiles != nullptr) {
        m_libraryFiles->showRecentFiles(recentMenuItems(m_settings.recentLibrary()));
    }
}

bool RecentFiles::openAllDataFile(int position, const Loader& load,
                                  const MessageSink& showMessage) {
    return open(m_settings.recentAllData(), position, load, showMessage,
                [this] { showAllDataFiles(); });
}

bool RecentFiles::openLibraryFile(int position, const Loader& load,
                                  const MessageSink& showMessage) {
    return open(m_settings.recentLibrary(), position, load, showMessage,
                [this] { showLibraryFiles(); });
}

bool RecentFiles::open(RecentFileList list, int position, const Loader& load,
                       const MessageSink& showMessage, const std::function<void()>& refresh) {
    if (position < 0 || position >= kRecentFileCount || list[position].empty()) {
        return false;
    }
    // Copied because the add or remove below rewrites the entry at position.
    const std::string path = list[position];
    // A missing loader is handled as an unreadable file.
    const ReadResult<> loaded = load ? load(path) : ReadResult<>(refusal::unreadable());
    if (loaded) {
        addRecentFile(list, path);
    } else {
        if (showMessage) {
            showMessage(loadFailureText(path, loaded.refusal()));
        }
        // Any refusal drops the entry, whether the file is gone or was refused.
        removeRecentFile(list, position);
    }
    // The menus are refreshed on both success and failure, since either way the list has changed.
    refresh();
    return loaded.ok();
}

} // namespace veltrix
