/*
 * Builds the Midi menu: receive and transmit of everything as bulk jobs on the main window,
 * comparison with the instrument, main settings, MIDI setup and panic. Most of these items call
 * hooks, which run receives as they are.
 */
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
    addItem(this, m, "mnuReceiveAll", [&main] { main.bulkReceive(bulkjob::kEverything); });
    addItem(this, m, "mnuTransmitAll", [&main] { main.bulkTransmit(bulkjob::kEverything); });
    addItem(this, m, "mnuCompareVeltrix", [&hooks] { run(hooks.compareWithInstrument); });
    m->addSeparator();
    addItem(this, m, "mnuMainSettings", [&hooks] { run(hooks.showMainSettings); });
    m->addSeparator();
    addItem(this, m, "mnuMidiSetup", [&main] { main.showMidiSetup(); });
    m->addSeparator();
    addItem(this, m, "mnuPanic", [&hooks] { run(hooks.panic); });
}

} // namespace veltrix
