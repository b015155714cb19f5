/*
 * Keeps a set of phantom Program banks on the computer and lets the user fill, audition, edit and
 * send them through a menu bar, a bank list and a two-column slot grid. The bank list picks
 * `m_bank`, and every edit goes through `bank()`, which indexes the shared
 * `m_ctx.data.phantomBanks` by it. Each change builds a `BankCommand` before touching the bank,
 * then refreshes the changed grid rows. File dialogs, bulk sends, messages and undo are all
 * reached through the optional `Hooks`, and each one is checked before it is called. Other windows
 * reach this one through `m_ctx.views.phantomBanks`, which the constructor sets and the destructor
 * clears.
 */
#include "library/ui/phantom_banks_window.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/ui/display_text.h"
#include "library/phantom_banks.h"
#include "library/ui/program_table.h"
#include "library/ui/rename_box.h"

namespace veltrix {

namespace {

// MIDI controller number for All Notes Off, sent with value 0 from `slotChosen`.
constexpr int kAllNotesOff = 123;
// Control Change status byte; OR-ing in a channel 0..15 gives 0xB0..0xBF.
constexpr std::uint8_t kControlChange = 0xB0;
constexpr int kMidiChannels = 16;
// Pixel width of the grid's Slot column.
constexpr int kSlotLabelWidth = 52;
// Letter key codes matched by `handleShortcut`; they must be the same codes the caller passes in
// as `keyCode`.
constexpr int kKeyC = 'C';
constexpr int kKeyV = 'V';
constexpr int kKeyR = 'R';
constexpr int kKeyL = 'L';
constexpr int kKeyS = 'S';
constexpr int kKeyA = 'A';

} // namespace

PhantomBanksWindow::PhantomBanksWindow(EditorContext& context, ProgramStore& programs, Hooks hooks,
                                       QWidget* parent)
    : QWidget(parent), m_ctx(context), m_programs(programs), m_hooks(std::move(hooks)) {
    setObjectName(QStringLiteral("PhanSnd"));
    setWindowTitle(QStringLiteral("Program Banks"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    buildMenus();

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 0, 4, 0);
    root->setSpacing(4);
    root->setMenuBar(m_bar);

    auto* top = new QHBoxLayout();
    m_autoAudition = new QCheckBox(QStringLiteral("Auto Audition"), this);
    m_autoAudition->setObjectName(QStringLiteral("chkAutoAudition"));
    m_autoAudition->setToolTip(
        QStringLiteral("Sends selected program to Veltrix edit buffer for auditioning"));
    // Checked by default, so choosing a filled slot sends it to the edit buffer until the user
    // turns this off.
    m_autoAudition->setChecked(true);
    m_dragReplace = new QCheckBox(QStringLiteral("Drag and Replace"), this);
    m_dragReplace->setObjectName(QStringLiteral("chkDragReplace"));
    m_dragReplace->setToolTip(QStringLiteral(
        "Checking this allows you to drag and drop to Veltrix- overwriting its selected sound"));
    auto* add = new QPushButton(QStringLiteral("&Add Current"), this);
    add->setObjectName(QStringLiteral("cmdAddCurrent"));
    add->setToolTip(QStringLiteral("Add Current Program"));
    connect(add, &QPushButton::clicked, this, [this] { addCurrent(); });
    top->addWidget(m_autoAudition);
    top->addWidget(m_dragReplace);
    top->addStretch();
    top->addWidget(add);
    root->addLayout(top);

    auto* body = new QHBoxLayout();
    m_bankList = new QListWidget(this);
    m_bankList->setObjectName(QStringLiteral("bankList"));
    m_bankList->setAccessibleName(QStringLiteral("Phantom banks"));
    for (int b = 0; b < kPhantomBankCount; ++b) {
        m_bankList->addItem(QString::fromStdString(phantomBankCaption(b)));
    }
    m_bankList->setFixedWidth(150);
    connect(m_bankList, &QListWidget::currentRowChanged, this, [this](int row) {
        // Skips the call when the row is already shown, so a programmatic `setCurrentRow` does not
        // reset the grid a second time.
        if (row >= 0 && row != m_bank) {
            showBank(row);
        }
    });
    body->addWidget(m_bankList);

    // The model gets its row count, each cell's text and a per-row caption through callbacks, so
    // it always reads the live `bank()` for the current `m_bank` rather than a copy.
    m_model = new ProgramTableModel(
        {QStringLiteral("Slot"), QStringLiteral("Name")},
        {[] { return kSlotsPerBank; },
         [this](int row, int column) {
             return column == 0 ? QString::fromStdString(phantomSlotLabel(row))
                                : displayText(bank()[static_cast<std::size_t>(row)].name);
         },
         {},
         [this](int row) {
             // "Program Bank 2 slot 005 Fat Bass", as the list on the left names the bank.
             const QString name = displayText(bank()[static_cast<std::size_t>(row)].name).trimmed();
             // The first character of the slot label is dropped. When the trimmed name is empty,
             // the caption ends after the slot number with no trailing space.
             QString text = QString::fromStdString(phantomBankCaption(m_bank)) +
                            QStringLiteral(" slot ") +
                            QString::fromStdString(phantomSlotLabel(row)).mid(1);
             return name.isEmpty() ? text : text + QLatin1Char(' ') + name;
         }},
        this);
    m_grid = new ProgramTableView(this);
    m_grid->setObjectName(QStringLiteral("LPrGrid"));
    m_grid->setAccessibleName(QStringLiteral("Phantom bank slots"));
    m_grid->setModel(m_model);
    m_grid->setColumnWidth(0, kSlotLabelWidth);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // Refreshes the Edit menu's enabled states and captions before showing it as the grid's
    // context menu.
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        updateEditMenu();
        m_editMenu->popup(m_grid->mapToGlobal(at));
    });
    connect(m_grid, &ProgramTableView::rowChosen, this, [this](int row) { slotChosen(row); });
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] { renameSlot(); });
    // Empty slots cannot be dragged. A drag from a filled slot records its row in `m_dragRow` so
    // `selectedProgram` can return that row.
    m_grid->dragFor = [this](int row) -> std::optional<ProgramDrag> {
        if (bank()[static_cast<std::size_t>(row)].isEmpty()) {
            return std::nullopt;
        }
        m_dragRow = row;
        return ProgramDrag{ProgramDragSource::PhantomGrid, m_bank, row};
    };
    // The drop position is ignored; `dropOnGrid` writes into the first selected row.
    m_grid->onDrop = [this](const ProgramDrag& drag, int) { return dropOnGrid(drag); };
    body->addWidget(m_grid, 1);
    root->addLayout(body, 1);

    m_statusBar = new QLabel(this);
    m_statusBar->setObjectName(QStringLiteral("statusBar"));
    root->addWidget(m_statusBar);
    m_renameBox = new RenameBox(this);
    // Registers the window so other views can reach it; the destructor undoes this.
    m_ctx.views.phantomBanks = this;
    resize(460, 520);
}

PhantomBanksWindow::~PhantomBanksWindow() {
    // Clears the registration only if it still points here, so another window that registered
    // since is left in place.
    if (m_ctx.views.phantomBanks == this) {
        m_ctx.views.phantomBanks = nullptr;
    }
}

void PhantomBanksWindow::buildMenus() {
    m_bar = new QMenuBar(this);
    // Keeps the menu bar inside the widget rather than handing it to a platform-wide menu bar.
    m_bar->setNativeMenuBar(false);
    QMenu* file = m_bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuPhanFile"));
    addMenuItem(
        file, QStringLiteral("&Load Library Data"), "mnuPhanLoad", [this] { loadFile(); },
        Qt::CTRL | Qt::Key_L);
    addMenuItem(
        file, QStringLiteral("&Save As"), "mnuPhanSave", [this] { saveFile(); },
        Qt::CTRL | Qt::Key_S);
    QMenu* from = file->addMenu(QStringLiteral("Load From"));
    from->setObjectName(QStringLiteral("mnuLoadFrom"));
    for (int b = 0; b < kProgramBankCount; ++b) {
        // Captions run 'A' + b, so bank 0 is "Program Bank A", bank 1 is "B", and so on.
        const QString caption = QStringLiteral("Program Bank %1").arg(QChar('A' + b));
        const std::string name = "mnuLoadFromBank_" + std::to_string(b);
        addMenuItem(from, caption, name.c_str(), [this, b] { loadFromInstrumentBank(b); });
    }
    m_topOffspring = addMenuItem(from, QStringLiteral("Genetic Top OffSpring"),
                                 "mnuLoadTopOffspring", [this] { loadTopOffspring(); });
    // The top-offspring item is enabled or disabled each time the submenu opens, because the
    // genetics view can appear or close at any time.
    connect(from, &QMenu::aboutToShow, this,
            [this] { m_topOffspring->setEnabled(m_ctx.views.genetics != nullptr); });

    m_editMenu = m_bar->addMenu(QStringLiteral("&Edit"));
    m_editMenu->setObjectName(QStringLiteral("mnuPhanEdit"));
    m_undo = addMenuItem(m_editMenu, QStringLiteral("Undo"), "mnuPhanUndo", [this] {
        if (m_hooks.undo) {
            m_hooks.undo(false);
        }
    });
    m_redo = addMenuItem(m_editMenu, QStringLiteral("Redo"), "mnuPhanRedo", [this] {
        if (m_hooks.undo) {
            m_hooks.undo(true);
        }
    });
    m_undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    m_redo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    m_editMenu->addSeparator();
    addMenuItem(m_editMenu, QStringLiteral("Add Current Program"), "mnuPhanAddCurrent",
                [this] { addCurrent(); });
    m_copy = addMenuItem(
        m_editMenu, QStringLiteral("&Copy Program"), "mnuPhanCopy", [this] { copyPrograms(); },
        Qt::CTRL | Qt::Key_C);
    m_paste = addMenuItem(
        m_editMenu, QStringLiteral("&Paste Program"), "mnuPhanPaste", [this] { pastePrograms(); },
        Qt::CTRL | Qt::Key_V);
    m_rename = addMenuItem(
        m_editMenu, QStringLiteral("&Rename"), "mnuPhanRename", [this] { renameSlot(); },
        Qt::CTRL | Qt::Key_R);
    addMenuItem(m_editMenu, QStringLiteral("Insert Initial Program"), "mnuInsertInitial",
                [this] { insertInitial(); });
    addMenuItem(m_editMenu, QStringLiteral("Clear Bank"), "mnuClearBank",
                [this] { clearCurrentBank(); });
    addMenuItem(
        m_editMenu, QStringLiteral("Select All"), "mnuPhanSelectAll",
        [this] { m_grid->selectRange(0, kSlotsPerBank - 1); }, Qt::CTRL | Qt::Key_A);
    addMenuItem(m_editMenu, QStringLiteral("Sort A - Z"), "mnuSortAZ", [this] { sortAToZ(); });
    connect(m_editMenu, &QMenu::aboutToShow, this, [this] { updateEditMenu(); });

    QMenu* midi = m_bar->addMenu(QStringLiteral("&Midi"));
    midi->setObjectName(QStringLiteral("mnuPhanMidi"));
    for (int b = 0; b < kProgramBankCount; ++b) {
        const QString caption = QStringLiteral("Dump Bank To Bank &%1").arg(QChar('A' + b));
        const std::string name = "mnuDumpToBank_" + std::to_string(b);
        addMenuItem(midi, caption, name.c_str(), [this, b] { dumpToBank(b); });
    }
    QAction* help = m_bar->addAction(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuPhanHelp"));
    help->setEnabled(static_cast<bool>(m_hooks.showHelp));
    connect(help, &QAction::triggered, this, [this] {
        if (m_hooks.showHelp) {
            m_hooks.showHelp();
        }
    });
}

// Every edit builds this before it modifies the bank and keeps it in a local until the function
// returns, so the whole change falls within the command's lifetime.
BankCommand PhantomBanksWindow::bankCommand(const char* verb) {
    return BankCommand(m_ctx.history.banks, BankWindow::PhantomBanks,
                       {BankContainerKind::PhantomBank, m_bank}, verb);
}

ProgramBank& PhantomBanksWindow::bank() {
    return m_ctx.data.phantomBanks[static_cast<std::size_t>(m_bank)];
}

const ProgramBank& PhantomBanksWindow::bank() const {
    return m_ctx.data.phantomBanks[static_cast<std::size_t>(m_bank)];
}

bool PhantomBanksWindow::dragAndReplace() const {
    return m_dragReplace->isChecked();
}

std::optional<ProgramRecord> PhantomBanksWindow::selectedProgram() const {
    // Of several selected rows, the one a drag began on is the one it carries.
    const std::vector<int> selected = m_grid->selectedRowList();
    // For example, with rows {3, 7} selected and a drag begun on 7, row 7 is returned. If
    // `m_dragRow` is -1 or outside the selection, the first selected row is used instead.
    const int row = std::find(selected.begin(), selected.end(), m_dragRow) != selected.end()
                        ? m_dragRow
                        : m_grid->firstSelectedRow();
    if (row < 0 || bank()[static_cast<std::size_t>(row)].isEmpty()) {
        return std::nullopt;
    }
    return bank()[static_cast<std::size_t>(row)];
}

// Every open shows bank 0 from row 0, whatever bank was shown before.
void PhantomBanksWindow::opened() {
    m_opened = true;
    m_bankList->setCurrentRow(0);
    showBank(0);
}

QString PhantomBanksWindow::bankListText(int b) const {
    const QListWidgetItem* item = m_bankList->item(b);
    return item != nullptr ? item->text() : QString();
}

void PhantomBanksWindow::bankFileChanged(int b, const QString& fileName) {
    if (QListWidgetItem* item = m_bankList->item(b); item != nullptr) {
        item->setText(fileName);
    }
    // Redraws only when the renamed bank is the one on screen.
    if (b == m_bank) {
        showBank(b);
    }
}

void PhantomBanksWindow::selectHeld(int row) {
    // Moved by the window itself: nothing is auditioned.
    m_grid->selectRange(row, row);
}

void PhantomBanksWindow::showBank(int b) {
    // Closes any open rename first, before the grid switches to another bank.
    m_renameBox->finish();
    // Out-of-range requests are clamped; for example, -1 shows bank 0.
    m_bank = std::clamp(b, 0, kPhantomBankCount - 1);
    if (m_bankList->currentRow() != m_bank) {
        // Blocks `currentRowChanged` so that moving the list selection does not call `showBank`
        // again.
        const QSignalBlocker quiet(m_bankList);
        m_bankList->setCurrentRow(m_bank);
    }
    m_model->reset();
    selectHeld(0);
}

void PhantomBanksWindow::refreshGrid() {
    m_model->rowsChanged(0, kSlotsPerBank - 1);
}

void PhantomBanksWindow::slotChosen(int row) {
    m_renameBox->finish();
    // Auditions only in-range, filled slots, and only while Auto Audition is checked.
    if (row >= 0 && row < kSlotsPerBank && m_autoAudition->isChecked()) {
        const ProgramRecord& r = bank()[static_cast<std::size_t>(row)];
        if (!r.isEmpty()) {
            m_programs.sendProgramToEditBuffer(r.data, r.name, true);
        }
    }
    // Whatever was auditioned or not, nothing may keep sounding from the Program before.
    for (int ch = 0; ch < kMidiChannels; ++ch) {
        m_ctx.outgoing.sendShort(static_cast<std::uint8_t>(kControlChange | ch), kAllNotesOff, 0);
    }
}

void PhantomBanksWindow::addCurrent() {
    // Overwrites the first selected slot with the edit buffer's data and name, even when that slot
    // is already filled.
    const int row = m_grid->firstSelectedRow();
    if (row < 0) {
        return;
    }
    const BankCommand command = bankCommand("Add current Program to");
    ProgramRecord& r = bank()[static_cast<std::size_t>(row)];
    r.data = m_programs.editBufferData();
    r.name = m_programs.currentName();
    m_model->rowsChanged(row, row);
}

void PhantomBanksWindow::bankChanged(int b) {
    if (b == m_bank) {
        refreshGrid();
    }
}

void PhantomBanksWindow::updateEditMenu() {
    // For each item, the caption comes from the hook, or is the bare word when there is no hook.
    // The item is enabled only when an undo hook exists and the caption differs from the bare
    // word; "Undo Paste into S001" is enabled, while "Undo" alone is disabled.
    for (const bool redo : {false, true}) {
        QAction* item = redo ? m_redo : m_undo;
        const QString caption = m_hooks.undoCaption
                                    ? m_hooks.undoCaption(redo)
                                    : (redo ? QStringLiteral("Redo") : QStringLiteral("Undo"));
        item->setText(caption);
        item->setEnabled(static_cast<bool>(m_hooks.undo) &&
                         caption != (redo ? QStringLiteral("Redo") : QStringLiteral("Undo")));
    }
    const int row = m_grid->firstSelectedRow();
    // Copy and Rename need a filled selected slot. Paste only needs a selected row and a clipboard
    // with at least one entry.
    const bool filled = row >= 0 && !bank()[static_cast<std::size_t>(row)].isEmpty();
    m_copy->setEnabled(filled);
    m_rename->setEnabled(filled);
    m_paste->setEnabled(row >= 0 && m_ctx.data.programClipboard.hasContent &&
                        m_ctx.data.programClipboard.count > 0);
}

void PhantomBanksWindow::copyPrograms() {
    std::vector<ProgramRecord> records;
    for (int row : m_grid->selectedRowList()) {
        const ProgramRecord& r = bank()[static_cast<std::size_t>(row)];
        // Empty slots are skipped. Selecting five rows of which two are empty copies three
        // records.
        if (!r.isEmpty()) {
            records.push_back(r);
        }
    }
    if (records.empty()) {
        return;
    }
    ProgramClipboard& clip = m_ctx.data.programClipboard;
    // The clipboard's entry vector only grows. `count`, not `entries.size()`, tells how many of
    // the entries belong to this copy.
    if (clip.entries.size() < records.size()) {
        clip.entries.resize(records.size());
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        clip.entries[i].data = records[i].data;
        clip.entries[i].name = records[i].name;
        clip.entries[i].valid = -1;
    }
    clip.count = static_cast<int>(records.size());
    clip.hasContent = true;
}

void PhantomBanksWindow::pastePrograms() {
    const int row = m_grid->firstSelectedRow();
    const ProgramClipboard& clip = m_ctx.data.programClipboard;
    if (row < 0 || !clip.hasContent || clip.count <= 0) {
        return;
    }
    // Limits the paste to the entries that actually exist, even if `count` is larger.
    const auto n = std::min(static_cast<std::size_t>(clip.count), clip.entries.size());
    const BankCommand command = bankCommand("Paste into");
    pasteIntoBank(bank(), row,
                  {clip.entries.begin(), clip.entries.begin() + static_cast<std::ptrdiff_t>(n)});
    refreshGrid();
}

void PhantomBanksWindow::renameSlot() {
    const int row = m_grid->firstSelectedRow();
    if (row < 0 || bank()[static_cast<std::size_t>(row)].isEmpty()) {
        return;
    }
    // Places the rename box over the Name cell of the selected row, mapped from viewport
    // coordinates into this widget.
    const QRect cell = m_grid->visualRect(m_model->index(row, 1));
    const QRect area(m_grid->viewport()->mapTo(this, cell.topLeft()), cell.size());
    // The bank and row are captured when the box opens, so the callback writes to that slot even
    // if `m_bank` changes before it runs.
    const int b = m_bank;
    m_renameBox->open(
        area, displayText(bank()[static_cast<std::size_t>(row)].name),
        [this, b, row](const QString& text) {
            const BankCommand command(m_ctx.history.banks, BankWindow::PhantomBanks,
                                      {BankContainerKind::PhantomBank, b}, "Rename");
            m_ctx.data.phantomBanks[static_cast<std::size_t>(b)][static_cast<std::size_t>(row)]
                .name = padName(text.toLatin1().toStdString());
            m_model->rowsChanged(row, row);
        });
}

void PhantomBanksWindow::insertInitial() {
    const BankCommand command = bankCommand("Insert initial Programs into");
    insertInitialPrograms(bank());
    refreshGrid();
}

void PhantomBanksWindow::clearCurrentBank() {
    const BankCommand command = bankCommand("Clear");
    clearBank(bank());
    refreshGrid();
}

void PhantomBanksWindow::sortAToZ() {
    const BankCommand command = bankCommand("Sort");
    // When sorting fails, the hook shows a message and the grid is not refreshed.
    if (!sortPhantomBank(bank())) {
        if (m_hooks.message) {
            m_hooks.message(QString::fromLatin1(kCannotSortMessage));
        }
        return;
    }
    refreshGrid();
}

void PhantomBanksWindow::loadFromInstrumentBank(int b) {
    const BankCommand command = bankCommand("Load a Program bank into");
    // Replaces the whole current phantom bank with a copy of instrument bank `b`.
    bank() = m_ctx.data.programBanks[static_cast<std::size_t>(b)];
    refreshGrid();
}

void PhantomBanksWindow::loadTopOffspring() {
    if (m_ctx.views.genetics == nullptr) {
        return;
    }
    const BankCommand command = bankCommand("Add top offspring to");
    // Offspring go only into empty slots. `showBank` then redraws the grid and moves the selection
    // back to row 0.
    fillEmptySlots(bank(), m_ctx.views.genetics->topOffspring());
    showBank(m_bank);
}

void PhantomBanksWindow::loadFile() {
    const BankCommand command = bankCommand("Load a file into");
    // The grid is redrawn only when the load hook exists and reports success.
    if (m_hooks.loadBank && m_hooks.loadBank(m_bank)) {
        showBank(m_bank);
    }
}

void PhantomBanksWindow::saveFile() {
    if (!m_hooks.saveBank) {
        return;
    }
    const bool saved = m_hooks.saveBank(m_bank, [this](bool minimised) {
        // Sets or clears only the minimised bit and keeps the other window-state flags.
        setWindowState(minimised ? (windowState() | Qt::WindowMinimized)
                                 : (windowState() & ~Qt::WindowMinimized));
    });
    if (saved) {
        // The status line shows the bank list text, which `bankFileChanged` may have set to a file
        // name.
        m_statusBar->setText(QStringLiteral("Saved: ") + bankListText(m_bank));
    }
}

void PhantomBanksWindow::dumpToBank(int target) {
    const auto& b = bank();
    // A bank with no filled slot is refused with a message, and the dump hook is not called.
    const bool any =
        std::any_of(b.begin(), b.end(), [](const ProgramRecord& r) { return !r.isEmpty(); });
    if (!any) {
        if (m_hooks.message) {
            m_hooks.message(QStringLiteral("This phantom bank holds no Program to send."));
        }
        return;
    }
    if (m_hooks.dumpToBank) {
        m_hooks.dumpToBank(m_bank, target);
    }
}

bool PhantomBanksWindow::dropOnGrid(const ProgramDrag& drag) {
    const int row = m_grid->firstSelectedRow();
    if (row < 0) {
        return false;
    }
    std::optional<ProgramRecord> record;
    // Bank-grid and library drags read the instrument bank after a range check. Kid drags may open
    // the genetics view. Top-offspring drags need it to be open already. Any other source,
    // including this grid, leaves `record` empty and the drop fails.
    switch (drag.source) {
    case ProgramDragSource::BankGrid:
    case ProgramDragSource::LibraryBank:
        if (drag.bank >= 0 && drag.bank < kProgramBankCount && drag.index >= 0 &&
            drag.index < kSlotsPerBank) {
            record = m_ctx.data.programBanks[static_cast<std::size_t>(drag.bank)]
                                            [static_cast<std::size_t>(drag.index)];
        }
        break;
    case ProgramDragSource::Kid:
        if (GeneticsView* g = m_ctx.views.openGenetics(); g != nullptr) {
            record = g->selectedKid();
        }
        break;
    case ProgramDragSource::TopOffspring:
        if (m_ctx.views.genetics != nullptr) {
            record = m_ctx.views.genetics->dragRecord();
        }
        break;
    default:
        break;
    }
    if (!record || record->isEmpty()) {
        return false;
    }
    const BankCommand command = bankCommand("Drop on");
    ProgramRecord& target = bank()[static_cast<std::size_t>(row)];
    target.data = record->data;
    // The dropped name is passed through `padName` before it is stored.
    target.name = padName(record->name);
    m_model->rowsChanged(row, row);
    // When `slotAfterDrop` names a next row, the selection moves there without auditioning it.
    if (const auto next = slotAfterDrop(bank(), row)) {
        selectHeld(*next);
    }
    return true;
}

bool PhantomBanksWindow::handleShortcut(int keyCode, KeyModifiers m) {
    // Refuses every shortcut while the rename box is open, so its keys go to the text, and also
    // when neither Ctrl nor Alt is held.
    if (m_renameBox->isOpen() || !(m.ctrl || m.alt)) {
        return false;
    }
    switch (keyCode) {
    case kKeyC:
        // Refreshes the Edit menu's states before copying.
        updateEditMenu();
        copyPrograms();
        return true;
    case kKeyV:
        pastePrograms();
        return true;
    case kKeyR:
        renameSlot();
        return true;
    case kKeyL:
        loadFile();
        return true;
    case kKeyS:
        saveFile();
        return true;
    case kKeyA:
        // Selects every slot, from 0 to `kSlotsPerBank - 1`.
        m_grid->selectRange(0, kSlotsPerBank - 1);
        return true;
    default:
        return false;
    }
}

} // namespace veltrix
