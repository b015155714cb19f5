/*
 * Builds the Options menu: instrument model choice, tool windows opened through hooks, the virtual
 * piano, offline editing, a disabled background submenu, SysEx logging and the Look submenu. Check
 * marks are refreshed from the editor state or the theme when a menu opens and are set directly
 * when an item acts. addSysExMonitorItem adds a separate item to the menu bar, which SysEx logging
 * shows and hides.
 */
#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include "app/ui/action_table.h"
#include "app/ui/editor_application.h"
#include "app/ui/main_menus.h"
#include "app/ui/main_window.h"
#include "app/ui/theme.h"
#include "midi/ui/midi_setup_window.h"

namespace veltrix {

using menus::addItem;
using menus::addSubmenu;
using menus::run;

OptionsMenu::OptionsMenu(const MenuContext& ctx, QMenuBar* bar) : QObject(&ctx.main), m_ctx(ctx) {
    QMenu* m = menus::addMenu(bar, QStringLiteral("&Options"), "mnuOptions");
    // Offline editing can change outside this menu, so the check mark is refreshed from the state
    // on every opening.
    connect(m, &QMenu::aboutToShow, this,
            [this] { m_offline->setChecked(m_ctx.data.state.offlineEditing); });
    MainWindow& main = m_ctx.main;
    MainWindowHooks& hooks = m_ctx.hooks;
    QMenu* model = addSubmenu(m, QStringLiteral("Veltrix &Model"), "mnuModel");
    m_modelVeltrix =
        addItem(this, model, "mnuModelVeltrix", [this] { selectModel(InstrumentModel::Veltrix); });
    m_modelPoly =
        addItem(this, model, "mnuModelPoly", [this] { selectModel(InstrumentModel::PolyVeltrix); });
    // The two model items are checkable but not in an action group; selectModel and showModel keep
    // exactly one of them checked.
    m_modelVeltrix->setCheckable(true);
    m_modelPoly->setCheckable(true);
    m->addSeparator();
    addItem(this, m, "mnuGenetics", [&hooks] { run(hooks.showGenetics); });
    addItem(this, m, "mnuMorpher", [&hooks] { run(hooks.showMorpher); });
    m->addSeparator();
    addItem(this, m, "mnuVPiano", [&main] { main.toggleVirtualPiano(); });
    addItem(this, m, "mnuJoystick", [&hooks] { run(hooks.showJoystick); });
    addItem(this, m, "mnuCcSliders", [&hooks] { run(hooks.showCcSliders); });
    addItem(this, m, "mnuControllerMap", [&hooks] { run(hooks.showControllerMap); });
    m->addSeparator();
    m_offline = addItem(this, m, "mnuOffline", [this] { toggleOfflineEditing(); });
    m_offline->setCheckable(true);
    QMenu* background = addSubmenu(m, QStringLiteral("&Background"), "mnuBackground");
    const char* const captions[] = {"&Default", "&None", "&Program Bmp", "&Combo Bmp"};
    // Runs over the four captions above, and the item at position i stores background value i.
    for (int i = 0; i < 4; ++i) {
        // Only the settings file chooses a background; the items keep the position they stand
        // for, as the file does.
        addItem(this, background, QString::fromLatin1(captions[i]),
                ("mnuBackground_" + QByteArray::number(i)).constData(), {},
                [this, i] { m_ctx.app.settings().background = i; });
    }
    // Both the submenu and its action in the Options menu are disabled, so the items cannot be
    // reached from here.
    background->setEnabled(false);
    background->menuAction()->setEnabled(false);
    m->addSeparator();
    m_sysExCommands = addItem(this, m, "mnuSysexCommands", [this] { toggleSysExLogging(); });
    m_sysExCommands->setCheckable(true);
    m->addSeparator();
    buildLookMenu(m);
}

// Must run before the first toggleSysExLogging, which shows or hides this item. It starts hidden
// because logging starts off in this menu.
void OptionsMenu::addSysExMonitorItem(QMenuBar* bar) {
    m_sysExMonitorItem = bar->addAction(QString());
    actions::apply(m_sysExMonitorItem, actions::row("mnuSysexMonitor"));
    m_sysExMonitorItem->setVisible(false);
    connect(m_sysExMonitorItem, &QAction::triggered, this,
            [this] { m_ctx.main.showSysExMonitor(); });
}

void OptionsMenu::buildLookMenu(QMenu* options) {
    QMenu* look = addSubmenu(options, QStringLiteral("&Look"), "mnuLook");
    auto* group = new QActionGroup(this);
    // items and choices pair up by index, and the loop runs over m_lookActions, so both arrays
    // need at least that many entries.
    const std::pair<const char*, const char*> items[] = {{"&Follow the Desktop", "mnuLookDesktop"},
                                                         {"L&ight", "mnuLookLight"},
                                                         {"&Dark", "mnuLookDark"}};
    const LookChoice choices[] = {LookChoice::FollowDesktop, LookChoice::Light, LookChoice::Dark};
    for (std::size_t i = 0; i < m_lookActions.size(); ++i) {
        const LookChoice c = choices[i];
        QAction* a = addItem(this, look, QString::fromLatin1(items[i].first), items[i].second, {},
                             [this, c] { chooseLook(c); });
        a->setCheckable(true);
        group->addAction(a);
        m_lookActions[i] = a;
    }
    // m_lookActions is indexed by the LookChoice value, so the order of choices above must match
    // the enum's numeric values.
    connect(look, &QMenu::aboutToShow, this,
            [this] { m_lookActions[static_cast<std::size_t>(theme::choice())]->setChecked(true); });
}

void OptionsMenu::chooseLook(LookChoice choice) {
    // The choice is written to its settings line before the theme is installed.
    m_ctx.app.settings().lines[kLookChoiceLine] = lookChoiceLine(choice);
    theme::install(choice);
    m_lookActions[static_cast<std::size_t>(choice)]->setChecked(true);
}

void OptionsMenu::showModel() {
    const bool poly = m_ctx.data.state.isPoly();
    m_modelVeltrix->setChecked(!poly);
    m_modelPoly->setChecked(poly);
}

void OptionsMenu::selectModel(InstrumentModel model) {
    EditorState& st = m_ctx.data.state;
    MainWindow& main = m_ctx.main;
    m_modelVeltrix->setChecked(model == InstrumentModel::Veltrix);
    m_modelPoly->setChecked(model == InstrumentModel::PolyVeltrix);
    st.instrumentModel = model;
    main.showModel(true);
    // Switching to Veltrix leaves Combo mode first by selecting mode 0 if needed, then closes the
    // Combo, Glb and CmbB windows. PolyVeltrix closes only Glb.
    if (model == InstrumentModel::Veltrix) {
        if (st.inComboMode()) {
            main.switchMode(0);
        }
        main.closeWindowNamed(QStringLiteral("Combo"));
        main.closeWindowNamed(QStringLiteral("Glb"));
        main.closeWindowNamed(QStringLiteral("CmbB"));
    } else {
        main.closeWindowNamed(QStringLiteral("Glb"));
    }
    // Runs for both models, after the state already holds the new model.
    m_ctx.app.catalogue().rebuildModelEntries(st.instrumentModel);
    m_ctx.app.modelRangesChanged();
}

void OptionsMenu::toggleOfflineEditing() {
    EditorState& st = m_ctx.data.state;
    st.offlineEditing = !st.offlineEditing;
    m_offline->setChecked(st.offlineEditing);
    // qobject_cast yields null when no MIDI setup window exists, and then it is not told.
    if (auto* setup = qobject_cast<MidiSetupWindow*>(m_ctx.app.midiSetupWindow())) {
        setup->offlineChanged();
    }
    m_ctx.main.showFeedback(
        st.offlineEditing
            ? QStringLiteral("OFF-LINE editing on: nothing is sent to the instrument")
            : QStringLiteral("OFF-LINE editing off: edits reach the instrument again"));
}

void OptionsMenu::toggleSysExLogging() {
    EditorState& st = m_ctx.data.state;
    const bool on = !st.sysExMonitor;
    st.sysExMonitor = on;
    m_sysExCommands->setChecked(on);
    // The bar item appears while logging is on. Turning logging off also closes the window named
    // "DebugSyx".
    m_sysExMonitorItem->setVisible(on);
    if (!on) {
        m_ctx.main.closeWindowNamed(QStringLiteral("DebugSyx"));
    }
}

} // namespace veltrix
