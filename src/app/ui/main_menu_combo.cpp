/*
 * Builds the Combo menu in the main window's menu bar. It holds receive and transmit submenus with
 * one item per combo bank plus an "all banks" item, load and save submenus for bank files, load
 * and save of the single selected combo, and an Initialize submenu per bank. Each item's lambda
 * captures either the main window, which also owns this object, or this itself. arrangeForMode
 * shows and enables the whole menu only in Combo mode.
 */
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "app/ui/editor_application.h"
#include "app/ui/main_menus.h"
#include "app/ui/main_window.h"

namespace veltrix {

namespace {

// Indexed by bank number in every loop below, so it needs at least kComboBankCount entries.
const char* const kComboBankCaptions[] = {"Combo Bank &A", "Combo Bank &B", "Combo Bank &C"};

} // namespace

using menus::addItem;
using menus::addSubmenu;

// Parented to the main window, so the menu object and the items it owns are destroyed with that
// window.
ComboMenu::ComboMenu(const MenuContext& ctx, QMenuBar* bar) : QObject(&ctx.main), m_ctx(ctx) {
    m_menu = menus::addMenu(bar, QStringLiteral("&Combo"), "mnuCombo");
    m_menu->menuAction()->setObjectName(QStringLiteral("mnuCombo"));
    // Taken by reference into the lambdas; safe to hold because the main window is this object's
    // parent and outlives every item.
    MainWindow& main = m_ctx.main;
    QMenu* receive = addSubmenu(m_menu, QStringLiteral("&Receive Bank"), "mnuComboReceive");
    QMenu* transmit = addSubmenu(m_menu, QStringLiteral("&Transmit Bank"), "mnuComboTransmit");
    for (int b = 0; b < kComboBankCount; ++b) {
        const QByteArray n = QByteArray::number(b);
        // The object name is built per bank, so bank 1 gives "mnuComboReceive_1". The temporary
        // QByteArray lives until the end of the full expression, so constData() stays valid for
        // the whole addItem call.
        addItem(this, receive, QString::fromLatin1(kComboBankCaptions[b]),
                ("mnuComboReceive_" + n).constData(), {},
                [&main, b] { main.bulkReceive(bulkjob::kComboBankA + b); });
        addItem(this, transmit, QString::fromLatin1(kComboBankCaptions[b]),
                ("mnuComboTransmit_" + n).constData(), {},
                [&main, b] { main.bulkTransmit(bulkjob::kComboBankA + b); });
    }
    receive->addSeparator();
    transmit->addSeparator();
    // The suffix 3 is written out here, not derived from kComboBankCount as the per-bank names
    // are.
    addItem(this, receive, QStringLiteral("All C&ombo Banks"), "mnuComboReceive_3", {},
            [&main] { main.bulkReceive(bulkjob::kAllCombos); });
    addItem(this, transmit, QStringLiteral("All C&ombo Banks"), "mnuComboTransmit_3", {},
            [&main] { main.bulkTransmit(bulkjob::kAllCombos); });
    m_menu->addSeparator();
    QMenu* load = addSubmenu(m_menu, QStringLiteral("&Load Combo Bank To"), "mnuComboLoadBank");
    QMenu* save = addSubmenu(m_menu, QStringLiteral("&Save Combo Bank"), "mnuComboSaveBank");
    for (int b = 0; b < kComboBankCount; ++b) {
        const QByteArray n = QByteArray::number(b);
        addItem(this, load, QString::fromLatin1(kComboBankCaptions[b]),
                ("mnuComboLoadBank_" + n).constData(), {},
                [this, b] { menus::bankFile(m_ctx, false, false, b); });
        addItem(this, save, QString::fromLatin1(kComboBankCaptions[b]),
                ("mnuComboSaveBank_" + n).constData(), {},
                [this, b] { menus::bankFile(m_ctx, false, true, b); });
    }
    m_menu->addSeparator();
    addItem(this, m_menu, "mnuLoadSingleCombo", [this] {
        menus::fileCommand(
            m_ctx, [this] { return m_ctx.app.fileCommands().loadSingleCombo(); },
            [](const QString& file) { return QStringLiteral("Combo loaded from %1").arg(file); });
    });
    addItem(this, m_menu, "mnuSaveSingleCombo", [this] {
        // The bank and slot are read when the item is triggered, so the combo saved is the one
        // selected at that moment, not at menu build time.
        const EditorState& st = m_ctx.data.state;
        const ComboRecord& slot = m_ctx.data.comboBanks.at(static_cast<std::size_t>(
            st.currentComboBank))[static_cast<std::size_t>(st.currentComboSlot)];
        menus::fileCommand(
            m_ctx,
            [this, &slot] {
                return m_ctx.app.fileCommands().saveSingleCombo(slot.data, slot.name);
            },
            [](const QString& file) { return QStringLiteral("Combo saved to %1").arg(file); });
    });
    m_menu->addSeparator();
    QMenu* init = addSubmenu(m_menu, QStringLiteral("&Initialize"), "mnuComboInit");
    for (int b = 0; b < kComboBankCount; ++b) {
        addItem(this, init, QString::fromLatin1(kComboBankCaptions[b]),
                ("mnuComboInit_" + QByteArray::number(b)).constData(), {},
                [this, b] { initializeBank(b); });
    }
}

void ComboMenu::arrangeForMode(bool combo) {
    // Disabled too: a hidden menu's access key would otherwise still swallow Alt+C.
    m_menu->menuAction()->setVisible(combo);
    m_menu->menuAction()->setEnabled(combo);
}

// A bank number outside 0..kComboBankCount-1 does nothing: no command is opened and no feedback is
// shown.
void ComboMenu::initializeBank(int bank) {
    if (bank < 0 || bank >= kComboBankCount) {
        return;
    }
    // Held for the whole function, from before the first slot is overwritten until after the last
    // one.
    const BankCommand command(m_ctx.app.context().history.banks, BankWindow::ComboBank,
                              {BankContainerKind::ComboBank, bank}, "Initialize");
    ComboBankView* view = m_ctx.app.views().comboBank;
    ComboBank& records = m_ctx.data.comboBanks[static_cast<std::size_t>(bank)];
    for (int i = 0; i < kSlotsPerBank; ++i) {
        records[static_cast<std::size_t>(i)] = initialCombo();
        // The Combo Bank view may not exist; the data still changes and only the row names go
        // unrefreshed.
        if (view != nullptr) {
            view->setRowName(bank, i, records[static_cast<std::size_t>(i)].name);
        }
    }
    // The bank number is shown as its letter through bankLetter, so bank 0 appears with that
    // bank's letter rather than a digit.
    m_ctx.main.showFeedback(
        QStringLiteral("Combo Bank %1 initialized").arg(menus::bankLetter(bank)));
}

} // namespace veltrix
