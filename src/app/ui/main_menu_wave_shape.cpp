/*
 * Adds the "&WaveShape" menu: one item runs the wave-editor hook, and two start the kUserWaves
 * bulk receive or transmit through the main window.
 */
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "app/ui/main_menus.h"
#include "app/ui/main_window.h"

namespace veltrix {

using menus::addItem;

WaveShapeMenu::WaveShapeMenu(const MenuContext& ctx, QMenuBar* bar)
    : QObject(&ctx.main), m_ctx(ctx) {
    QMenu* m = menus::addMenu(bar, QStringLiteral("&WaveShape"), "mnuWaveShape");
    MainWindow& main = m_ctx.main;
    MainWindowHooks& hooks = m_ctx.hooks;
    addItem(this, m, "mnuWaveEditor", [&hooks] { menus::run(hooks.showWaveEditor); });
    m->addSeparator();
    // watchHooks enables these two by name with the bulk receive and transmit hooks.
    addItem(this, m, "mnuReceiveWaves", [&main] { main.bulkReceive(bulkjob::kUserWaves); });
    addItem(this, m, "mnuTransmitWaves", [&main] { main.bulkTransmit(bulkjob::kUserWaves); });
}

} // namespace veltrix
