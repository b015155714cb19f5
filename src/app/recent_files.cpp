#include "app/recent_files.h"

#include <algorithm>
#include <vector>

namespace veltrix {

namespace {
constexpr std::string_view kEllipsis = "...";
}

void addRecentFile(RecentFileList list, const std::string& path) {
    if (path.empty()) {
        return;
    }
    std::vector<std::string> kept{path};
    for (const auto& entry : list) {
        if (!entry.empty() && entry != path) {
            kept.push_back(entry);
        }
    }
    kept.resize(kRecentFileCount);
    std::move(kept.begin(), kept.end(), list.begin());
}

void removeRecentFile(RecentFileList list, int position) {
    if (position < 0 || position >= kRecentFileCount) {
        return;
    }
    std::move(list.begin() + position + 1, list.end(), list.begin() + position);
    list.back().clear();
}

std::string recentFileCaption(const std::string& path) {
    if (path.size() <= kRecentCaptionLength) {
        return path;
    }
    const std::size_t tail = kRecentCaptionLength - kEllipsis.size();
    return std::string(kEllipsis) + path.substr(path.size() - tail);
}

RecentMenuItems recentMenuItems(RecentFileList list) {
    RecentMenuItems items;
    for (int k = 0; k < kRecentFileCount; ++k) {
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
    const std::string path = list[position];
    const bool loaded = load && load(path);
    if (loaded) {
        addRecentFile(list, path);
    } else {
        if (showMessage) {
            showMessage(std::string(kCantFindFile) + path);
        }
        removeRecentFile(list, position);
    }
    refresh();
    return loaded;
}

} // namespace veltrix
