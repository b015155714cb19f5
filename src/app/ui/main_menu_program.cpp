/*
 * Builds the "&Program" menu and carries out its bank commands. The constructor adds items in menu
 * order: the sequencer, receive and transmit submenus with one item per bank plus an all-banks
 * item, load and save submenus that go through menus::bankFile, the single-Program file commands,
 * and an Initialize submenu that calls initializeBank. Item object names end in the bank index,
 * and the main window's watchHooks enables the receive and transmit items by those exact names, so
 * the names and the index scheme must stay in step with it. receiveCurrentProgram and
 * sendCurrentProgram are not on this menu; the main window's toolbar and load call them.
 */
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "app/ui/editor_application.h"
#include "app/ui/main_menus.h"
#include "app/ui/main_window.h"
#include "instrument/messages.h"

namespace veltrix {

namespace {

// Captions indexed by bank number; the loops read it up to kProgramBankCount, so that count must
// not exceed these four entries.
const char* const kProgramBankCaptions[] = {"Program Bank &A", "Program Bank &B", "Program Bank &C",
                                            "Program Bank &D"};

} // namespace

using menus::addItem;
using menus::addSubmenu;

// Every connection uses this menu as context, and the menu is a child of the main window, so no
// item calls into m_ctx once the window is gone.
ProgramMenu::ProgramMenu(const MenuContext& ctx, QMenuBar* bar) : QObject(&ctx.main), m_ctx(ctx) {
    QMenu* m = menus::addMenu(bar, QStringLiteral("&Program"), "mnuProgram");
    // These refer to the objects m_ctx refers to, so lambdas capturing them by reference hold the
    // window and hook set, not locals of this constructor.
    MainWindow& main = m_ctx.main;
    MainWindowHooks& hooks = m_ctx.hooks;
    addItem(this, m, "mnuSequencer", [&hooks] { menus::run(hooks.showSequencer); });
    m->addSeparator();
    QMenu* receive = addSubmenu(m, QStringLiteral("&Receive Bank"), "mnuProgramReceive");
    QMenu* transmit = addSubmenu(m, QStringLiteral("&Transmit Bank"), "mnuProgramTransmit");
    // Bank b starts bulk job kProgramBankA + b, so the job constants for the banks must be
    // consecutive: bank 2 (C) starts kProgramBankA + 2.
    for (int b = 0; b < kProgramBankCount; ++b) {
        const QByteArray n = QByteArray::number(b);
        addItem(this, receive, QString::fromLatin1(kProgramBankCaptions[b]),
                ("mnuProgramReceive_" + n).constData(), {},
                [&main, b] { main.bulkReceive(bulkjob::kProgramBankA + b); });
        addItem(this, transmit, QString::fromLatin1(kProgramBankCaptions[b]),
                ("mnuProgramTransmit_" + n).constData(), {},
                [&main, b] { main.bulkTransmit(bulkjob::kProgramBankA + b); });
    }
    receive->addSeparator();
    transmit->addSeparator();
    // Suffix 4 follows the per-bank items; watchHooks lists "mnuProgramReceive_4" and
    // "mnuProgramTransmit_4" under these names.
    addItem(this, receive, QStringLiteral("All &Program Banks"), "mnuProgramReceive_4", {},
            [&main] { main.bulkReceive(bulkjob::kAllPrograms); });
    addItem(this, transmit, QStringLiteral("All &Program Banks"), "mnuProgramTransmit_4", {},
            [&main] { main.bulkTransmit(bulkjob::kAllPrograms); });
    m->addSeparator();
    QMenu* load = addSubmenu(m, QStringLiteral("&Load Program Bank To"), "mnuProgramLoadBank");
    QMenu* save = addSubmenu(m, QStringLiteral("&Save Program Bank"), "mnuProgramSaveBank");
    for (int b = 0; b < kProgramBankCount; ++b) {
        const QByteArray n = QByteArray::number(b);
        addItem(this, load, QString::fromLatin1(kProgramBankCaptions[b]),
                ("mnuProgramLoadBank_" + n).constData(), {},
                [this, b] { menus::bankFile(m_ctx, true, false, b); });
        addItem(this, save, QString::fromLatin1(kProgramBankCaptions[b]),
                ("mnuProgramSaveBank_" + n).constData(), {},
                [this, b] { menus::bankFile(m_ctx, true, true, b); });
    }
    m->addSeparator();
    addItem(this, m, "mnuLoadSingleProgram", [this] {
        menus::fileCommand(
            m_ctx, [this] { return m_ctx.app.fileCommands().loadSingleProgram(); },
            [](const QString& file) { return QStringLiteral("Program loaded from %1").arg(file); });
    });
    addItem(this, m, "mnuSaveSingleProgram", [this] {
        // Name and edit buffer are read before the save runs; the inner lambda uses them by
        // reference, which holds because fileCommand calls it before this lambda returns.
        ProgramStore& store = m_ctx.app.stores().program;
        const std::string data = store.editBufferData();
        const std::string name = store.currentName();
        menus::fileCommand(
            m_ctx,
            [this, &data, &name] { return m_ctx.app.fileCommands().saveSingleProgram(data, name); },
            [](const QString& file) { return QStringLiteral("Program saved to %1").arg(file); });
    });
    m->addSeparator();
    QMenu* init = addSubmenu(m, QStringLiteral("&Initialize"), "mnuProgramInit");
    for (int b = 0; b < kProgramBankCount; ++b) {
        addItem(this, init, QString::fromLatin1(kProgramBankCaptions[b]),
                ("mnuProgramInit_" + QByteArray::number(b)).constData(), {},
                [this, b] { initializeBank(b); });
    }
}

// An index outside 0 to kProgramBankCount - 1 changes nothing and shows no feedback.
void ProgramMenu::initializeBank(int bank) {
    if (bank < 0 || bank >= kProgramBankCount) {
        return;
    }
    // Created before any slot changes and alive until the function returns, so the whole reset
    // happens inside one "Initialize" bank command, as a file load does in menus::bankFile.
    const BankCommand command(m_ctx.app.context().history.banks, BankWindow::ProgramBank,
                              {BankContainerKind::ProgramBank, bank}, "Initialize");
    // The view may not exist; the data is reset either way and only the row names depend on it.
    ProgramBankView* view = m_ctx.app.views().programBank;
    ProgramBank& records = m_ctx.data.programBanks[static_cast<std::size_t>(bank)];
    for (int i = 0; i < kSlotsPerBank; ++i) {
        records[static_cast<std::size_t>(i)] = initialProgram();
        if (view != nullptr) {
            view->setRowName(bank, i, records[static_cast<std::size_t>(i)].name);
        }
    }
    // Bank 2 reads "Program Bank C initialized".
    m_ctx.main.showFeedback(
        QStringLiteral("Program Bank %1 initialized").arg(menus::bankLetter(bank)));
}

void ProgramMenu::receiveCurrentProgram() {
    m_ctx.app.outgoing().sendIfOnline(msg::requestEditBuffer());
}

// The store is asked to send in every case; only the feedback depends on OFF-LINE editing, and
// latin1Name trims the name's padding.
void ProgramMenu::sendCurrentProgram() {
    ProgramStore& store = m_ctx.app.stores().program;
    store.sendEditBuffer();
    m_ctx.main.showFeedback(m_ctx.data.state.offlineEditing
                                ? QStringLiteral("OFF-LINE editing is on: the Program was not sent")
                                : QStringLiteral("Program \"%1\" sent to the instrument")
                                      .arg(menus::latin1Name(store.currentName())));
}

} // namespace veltrix
