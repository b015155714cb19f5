/*
 * Builds the "&Window" menu from openToolWindows each time it is about to open, listing tool
 * windows front first and ticking the active one.
 */
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include "app/ui/main_menus.h"
#include "app/ui/main_window.h"
#include "app/ui/theme.h"

namespace veltrix {

WindowMenu::WindowMenu(const MenuContext& ctx, QMenuBar* bar) : QObject(&ctx.main), m_ctx(ctx) {
    m_menu = menus::addMenu(bar, QStringLiteral("&Window"), "mnuWindow");
    // Rebuilding on aboutToShow keeps the list current without watching each window; the call
    // below gives the menu content before its first opening.
    connect(m_menu, &QMenu::aboutToShow, this, [this] { update(); });
    update();
}

void WindowMenu::update() {
    m_menu->clear();
    MainWindow& main = m_ctx.main;
    const QList<QWidget*> open = main.openToolWindows();
    if (open.isEmpty()) {
        QAction* none = m_menu->addAction(QStringLiteral("No tool windows open"));
        none->setObjectName(QStringLiteral("mnuWindowNone"));
        none->setEnabled(false);
        return;
    }
    const QMdiSubWindow* activeFrame = main.mdiArea()->activeSubWindow();
    // Only the active frame's widget is ticked; with no active frame none is.
    const QWidget* active = activeFrame != nullptr ? activeFrame->widget() : nullptr;
    for (QWidget* w : open) {
        const QString title = w->windowTitle().trimmed();
        QAction* a = m_menu->addAction(
            menus::menuText((title.isEmpty() ? w->objectName() : title).toStdString()));
        a->setObjectName(QStringLiteral("mnuWindow_") + w->objectName());
        a->setCheckable(true);
        a->setChecked(w == active);
        a->setIcon(theme::applicationIcon());
        // The QPointer reads null if the window is deleted between building the menu and the
        // click, and then the click does nothing.
        connect(a, &QAction::triggered, this, [&main, window = QPointer<QWidget>(w)] {
            if (window != nullptr) {
                main.bringToFront(window);
            }
        });
    }
}

} // namespace veltrix
