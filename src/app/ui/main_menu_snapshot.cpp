/*
 * Adds the "&Snapshots" menu, whose two items only run the add-snapshot and view-snapshots hooks
 * and do nothing while a hook is unset.
 */
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "app/ui/main_menus.h"
#include "app/ui/main_window.h"

namespace veltrix {

SnapshotMenu::SnapshotMenu(const MenuContext& ctx, QMenuBar* bar) : QObject(&ctx.main), m_ctx(ctx) {
    QMenu* m = menus::addMenu(bar, QStringLiteral("&Snapshots"), "mnuSnapshots");
    MainWindowHooks& hooks = m_ctx.hooks;
    menus::addItem(this, m, "mnuAddSnapshot", [&hooks] { menus::run(hooks.addSnapshot); });
    menus::addItem(this, m, "mnuViewSnapshots", [&hooks] { menus::run(hooks.viewSnapshots); });
}

} // namespace veltrix
