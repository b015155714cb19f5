/*
 * Builds the File menu: load and save of all data, the windows and OS update opened through hooks,
 * a fixed row of recent-file items, and Exit. The recent items are created empty and hidden, and
 * stay that way until showRecentFiles gives them captions and visibility.
 */
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "app/ui/editor_application.h"
#include "app/ui/main_menus.h"
#include "app/ui/main_window.h"

namespace veltrix {

using menus::addItem;
using menus::run;

FileMenu::FileMenu(const MenuContext& ctx, QMenuBar* bar) : QObject(&ctx.main), m_ctx(ctx) {
    QMenu* m = menus::addMenu(bar, QStringLiteral("&File"), "mnuFile");
    MainWindowHooks& hooks = m_ctx.hooks;
    addItem(this, m, "mnuLoadAll", [this] { loadAllData(); });
    addItem(this, m, "mnuSaveAll", [this] { saveAllData(); });
    m->addSeparator();
    addItem(this, m, "mnuLibrarian", [&hooks] { run(hooks.showLibrarian); });
    addItem(this, m, "mnuPhantomBanks", [&hooks] { run(hooks.showPhantomBanks); });
    addItem(this, m, "mnuPatchView", [&hooks] { run(hooks.showPatchView); });
    m->addSeparator();
    addItem(this, m, "mnuOsUpdate", [&hooks] { run(hooks.osUpdate); });
    m->addSeparator();
    // kRecentFileCount items are made up front; showRecentFiles only changes their text and
    // visibility and never adds or removes items.
    for (int i = 0; i < kRecentFileCount; ++i) {
        const QByteArray name = "mnuHistory_" + QByteArray::number(i);
        QAction* item = addItem(this, m, QString(), name.constData(), {},
                                [this, i] { m_ctx.app.openRecentAllDataFile(i); });
        item->setVisible(false);
        m_history[static_cast<std::size_t>(i)] = item;
    }
    m_historySeparator = m->addSeparator();
    // Closes the main window; what happens on close is left to that window.
    addItem(this, m, "mnuExit", [this] { m_ctx.main.close(); });
}

void FileMenu::loadAllData() {
    m_ctx.app.fileCommands().loadAllDataWithDialog();
}

void FileMenu::saveAllData() {
    menus::fileCommand(
        m_ctx, [this] { return m_ctx.app.fileCommands().saveAllData(); },
        [](const QString& file) { return QStringLiteral("All data saved to %1").arg(file); });
}

// m_history is indexed by each entry's position in items, so items must not hold more than
// kRecentFileCount entries. Items beyond items.size() keep their earlier text and visibility. The
// separator shows only if at least one item is visible.
void FileMenu::showRecentFiles(const RecentMenuItems& items) {
    bool any = false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        m_history[i]->setText(menus::menuText(items[i].caption));
        m_history[i]->setVisible(items[i].visible);
        any = any || items[i].visible;
    }
    m_historySeparator->setVisible(any);
}

} // namespace veltrix
