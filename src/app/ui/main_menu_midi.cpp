#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "app/ui/main_menus.h"
#include "app/ui/main_window.h"

namespace veltrix {

using menus::addItem;
using menus::run;

MidiMenu::MidiMenu(const MenuContext& ctx, QMenuBar* bar) : QObject(&ctx.main), m_ctx(ctx) {
    QMenu* m = menus::addMenu(bar, QStringLiteral("M&idi"), "mnuMidi");
    MainWindow& main = m_ctx.main;
    MainWindowHooks& hooks = m_ctx.hooks;
    addItem(this, m, QStringLiteral("&Receive All Data"), "mnuReceiveAll", Qt::CTRL | Qt::Key_R,
            [&main] { main.bulkReceive(bulkjob::kEverything); });
    addItem(this, m, QStringLiteral("&Transmit All Data"), "mnuTransmitAll", Qt::CTRL | Qt::Key_T,
            [&main] { main.bulkTransmit(bulkjob::kEverything); });
    addItem(this, m, QStringLiteral("Compare With Veltrix…"), "mnuCompareVeltrix", {},
            [&hooks] { run(hooks.compareWithInstrument); });
    m->addSeparator();
    addItem(this, m, QStringLiteral("&Main Settings"), "mnuMainSettings", Qt::Key_F5,
            [&hooks] { run(hooks.showMainSettings); });
    m->addSeparator();
    addItem(this, m, QStringLiteral("&Midi Setup"), "mnuMidiSetup", Qt::Key_F2,
            [&main] { main.showMidiSetup(); });
    m->addSeparator();
    addItem(this, m, QStringLiteral("&Panic (All Notes Off)"), "mnuPanic", {},
            [&hooks] { run(hooks.panic); });
}

} // namespace veltrix
