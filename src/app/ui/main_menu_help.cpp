/*
 * Builds the Help menu, whose four items open help contents, the support window, the keyboard
 * assignment help and the About box, each shown over the main window.
 */
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "app/startup.h"
#include "app/ui/main_menus.h"
#include "app/ui/main_window.h"
#include "app/ui/message_dialogs.h"

namespace veltrix {

HelpMenu::HelpMenu(const MenuContext& ctx, QMenuBar* bar) : QObject(&ctx.main), m_ctx(ctx) {
    QMenu* m = menus::addMenu(bar, QStringLiteral("&Help"), "mnuHelp");
    MainWindow& main = m_ctx.main;
    menus::addItem(this, m, "mnuHelpContents", [&main] { main.showHelp(kHelpContents); });
    menus::addItem(this, m, "mnuHowTo", [&main] { showSupportWindow(&main); });
    menus::addItem(this, m, "mnuKeyboardAssignment",
                   [&main] { main.showHelp(kHelpKeyboardAssignment); });
    menus::addItem(this, m, "mnuAbout", [&main] { showAboutBox(&main); });
}

} // namespace veltrix
