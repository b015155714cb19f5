/*
 * Drives the Program bank window: one BankGrid per bank shows slot names read from
 * m_ctx.data.programBanks. Entering a row stores the bank and slot in the editor state, applies
 * them to the Combo part or the main settings, and asks the instrument for that Program. Renames,
 * pastes and drops go through m_stores.program, each inside a BankCommand on m_ctx.history.banks;
 * new names reach the grids through setRowName. A filter box swaps the grids for a list of
 * matching slots across all banks, and layOut places everything from m_mode, m_collapsed and
 * m_front. The constructor registers the window in m_ctx.views.programBank, and the destructor
 * clears that entry.
 */
#include "library/ui/program_bank_window.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>
#include <QToolButton>

#include <algorithm>

#include "app/ui/keyboard_routing_filter.h"
#include "app/ui/message_dialogs.h"
#include "app/ui/pick_menu.h"
#include "app/ui/theme.h"
#include "instrument/messages.h"
#include "instrument/slot_range.h"
#include "library/ui/bank_grid.h"
#include "library/ui/slot_list_model.h"

namespace veltrix {

namespace {

// Pixels between the window edge and its children; windowWidth and layOut count it once on each
// side.
constexpr int kMargin = 2;
constexpr int kGap = 4;            // between the grids side by side, and between bars
// The bar height is the larger of this and the font height plus kGap, so a 14-pixel font still
// gives max(22, 18) = 22.
constexpr int kMinimumBarRow = 22; // the buttons at the top
// Name under which initializeProgram puts the initial Program into the edit buffer.
constexpr const char* kInitialProgramName = "Initial Program";

// Virtual-key codes of the letters this window takes with Ctrl or Alt.
constexpr int kKeyC = 'C';
// Taken only as Ctrl+Shift+F for Find Similar; Ctrl+F or Alt+F without that exact combination
// falls to the main window's hook.
constexpr int kKeyF = 'F';
constexpr int kKeyV = 'V';
constexpr int kKeyI = 'I';
constexpr int kKeyS = 'S';
constexpr int kKeyL = 'L';

// Names are single-byte strings, so each byte becomes one character; the explicit size keeps
// embedded NUL bytes instead of stopping at a terminator.
QString latin1(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// A name in a menu caption: an ampersand is a character, not an access key.
QString menuText(const std::string& name) {
    QString text = latin1(name);
    // Qt menus read a single ampersand as the access-key marker, so doubling it shows it
    // literally: "Bass&Lead" becomes "Bass&&Lead".
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return text;
}

} // namespace

// The steps run in this order for a reason: the grids exist before buildBar links them into the
// tab order, and fillFromBanks reads m_filter, which buildBar creates.
ProgramBankWindow::ProgramBankWindow(EditorContext& context, Stores& stores, PickMenuHolder& menus,
                                     Hooks hooks, QWidget* parent)
    : QWidget(parent), m_ctx(context), m_stores(stores), m_menus(menus), m_hooks(std::move(hooks)) {
    setObjectName(QStringLiteral("SndB"));
    setWindowTitle(QStringLiteral("Program Banks"));
    buildGrids();
    buildBar();
    fillFromBanks();
    // The saved bank may be out of range; clamping keeps showCurrentBank from ignoring it, so
    // m_front and the button colours start out matching.
    showCurrentBank(std::clamp(m_ctx.state().currentProgramBank, 0, kProgramBankCount - 1));
    // Applies the fixed width and the first full layout, and calls the widthChanged hook.
    setWidthMode(WidthMode::Narrow);

    using Item = PickMenuHolder::BankItem;
    // These actions belong to PickMenuHolder; the slots act on the editor's current bank and slot,
    // while prepareSoundMenu only enables and captions the items.
    connect(m_menus.soundAction(Item::Copy), &QAction::triggered, this,
            &ProgramBankWindow::copyPrograms);
    connect(m_menus.soundAction(Item::Paste), &QAction::triggered, this,
            &ProgramBankWindow::pastePrograms);
    connect(m_menus.soundAction(Item::Save), &QAction::triggered, this,
            &ProgramBankWindow::saveProgram);
    connect(m_menus.soundAction(Item::Load), &QAction::triggered, this,
            &ProgramBankWindow::loadProgram);
    connect(m_menus.soundAction(Item::Initialize), &QAction::triggered, this,
            &ProgramBankWindow::initializeProgram);
    // Each extra item exists only with its hook, so m_compare and m_findSimilar stay null
    // otherwise and every use checks for null.
    if (m_hooks.compareWithEditBuffer) {
        m_menus.soundMenu()->addSeparator();
        m_compare = m_menus.soundMenu()->addAction(QStringLiteral("Compare With…"));
        m_compare->setObjectName(QStringLiteral("mnuCompareWith"));
        connect(m_compare, &QAction::triggered, this, [this] {
            // m_menuBank is the grid the menu was last prepared for; it starts at -1, for which
            // grid returns null and the action does nothing.
            const BankGrid* g = grid(m_menuBank);
            if (g != nullptr && g->anchorRow() >= 0) {
                m_hooks.compareWithEditBuffer(m_menuBank, g->anchorRow());
            }
        });
    }

    if (m_hooks.findSimilar) {
        m_findSimilar = m_menus.soundMenu()->addAction(QStringLiteral("Find &Similar"));
        m_findSimilar->setObjectName(QStringLiteral("mnuFindSimilar"));
        m_findSimilar->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
        m_findSimilar->setShortcutContext(Qt::WidgetShortcut); // the keys come through ours
        connect(m_findSimilar, &QAction::triggered, this, [this] {
            const BankGrid* g = grid(m_menuBank);
            if (g != nullptr && g->anchorRow() >= 0) {
                m_hooks.findSimilar(m_menuBank, g->anchorRow());
            }
        });
    }

    // Other views and stores reach the window through this registry entry.
    m_ctx.views.programBank = this;
}

ProgramBankWindow::~ProgramBankWindow() {
    // The entry is cleared only if it still points here, so a window registered later is not
    // unset.
    if (m_ctx.views.programBank == this) {
        m_ctx.views.programBank = nullptr;
    }
}

// --- building ---------------------------------------------------------------------------------

void ProgramBankWindow::buildGrids() {
    // One rename box serves the four grids; like the filter box it takes every key while it
    // has the focus, so Ctrl+C copies text there and not a Program.
    m_renameBox = new QLineEdit(this);
    m_renameBox->setObjectName(QStringLiteral("RenTxT"));
    // Hidden until a grid starts a rename; every grid is handed this same box below.
    m_renameBox->hide();
    KeyboardRoutingFilter::setWindowKind(m_renameBox, WindowKind::Other);

    // Each lambda captures b by value, so a grid's signals, drag check and drop always name its
    // own bank.
    for (int b = 0; b < kProgramBankCount; ++b) {
        auto* grid = new BankGrid(ProgramDragSource::BankGrid, b, this);
        grid->setObjectName(QStringLiteral("PrGrid_%1").arg(b));
        grid->setRenameBox(m_renameBox);
        // Only filled slots can be dragged out of a grid.
        grid->setDragAllowed([this, b](int row) { return slotFilled(b, row); });
        // A pair: the first decides from the drag whether to accept it, the second performs the
        // drop; the drop row is ignored because dropOnGrid writes to the grid's selected slot.
        grid->setDropHandler({[this](const ProgramDrag& drag) { return acceptsDrop(drag); },
                              [this, b](const ProgramDrag& drag, int) { dropOnGrid(b, drag); }});
        connect(grid, &BankGrid::rowEntered, this,
                [this, b](int row, int, bool held) { rowEntered(b, row, held); });
        connect(grid, &BankGrid::renameFinished, this,
                [this, b](int row, const QString& text) { renamed(b, row, text); });
        // The menu is prepared for this grid before it pops up, so its items reflect the grid that
        // was right-clicked.
        connect(grid, &BankGrid::menuRequested, this, [this, b](const QPoint& at) {
            prepareSoundMenu(b);
            m_menus.soundMenu()->popup(at);
        });
        m_grids[static_cast<std::size_t>(b)] = grid;
    }
    // Raised above the grids, so it must come after them.
    m_renameBox->raise();

    // The model reads the same banks as the grids; setFilterText fills it with the matching bank
    // and slot pairs.
    m_filterModel = new SlotListModel(m_ctx.data.programBanks, this);
    m_filterList = new QTableView(this);
    m_filterList->setObjectName(QStringLiteral("FilterList"));
    theme::setFontRole(m_filterList, theme::Font::Value);
    m_filterList->setModel(m_filterModel);
    m_filterList->horizontalHeader()->hide();
    m_filterList->verticalHeader()->hide();
    m_filterList->verticalHeader()->setDefaultSectionSize(theme::metrics().rowHeight + 2);
    m_filterList->horizontalHeader()->setStretchLastSection(true);
    m_filterList->setShowGrid(false);
    m_filterList->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_filterList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_filterList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_filterList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The label column takes the grids' width so the found list lines up with them.
    m_filterList->setColumnWidth(BankGridModel::kLabelColumn, m_grids[0]->labelColumnWidth());
    m_filterList->setAccessibleName(QStringLiteral("Found Programs"));
    m_filterList->hide();
    // Click and activation both go to chooseMatch; calling it twice for one row only selects the
    // same slot again.
    connect(m_filterList, &QTableView::clicked, this,
            [this](const QModelIndex& index) { chooseMatch(index.row()); });
    connect(m_filterList, &QTableView::activated, this,
            [this](const QModelIndex& index) { chooseMatch(index.row()); });
}

// Builds the bar above the grids: width and collapse buttons, the filter box, a label and one
// numbered button per bank.
void ProgramBankWindow::buildBar() {
    m_widthButton = new QToolButton(this);
    m_widthButton->setObjectName(QStringLiteral("WinSiz_0"));
    m_widthButton->setAutoRaise(true);
    connect(m_widthButton, &QToolButton::clicked, this, &ProgramBankWindow::toggleWidth);
    m_collapseButton = new QToolButton(this);
    m_collapseButton->setObjectName(QStringLiteral("WinSiz_1"));
    m_collapseButton->setAutoRaise(true);
    connect(m_collapseButton, &QToolButton::clicked, this, &ProgramBankWindow::toggleCollapsed);

    m_filter = new QLineEdit(this);
    m_filter->setObjectName(QStringLiteral("BankFilter"));
    m_filter->setPlaceholderText(QStringLiteral("Find a name"));
    m_filter->setToolTip(
        QStringLiteral("Type part of a name to list the matching Programs of all four banks; "
                       "Enter selects the first, Escape clears"));
    m_filter->setClearButtonEnabled(true);
    m_filter->setAccessibleName(m_filter->placeholderText());
    KeyboardRoutingFilter::setWindowKind(m_filter, WindowKind::Other);
    // The window filters the box's keys so that Escape clears the text (see eventFilter).
    m_filter->installEventFilter(this);
    // Every edit runs the search again; with empty text, layOut hides the list and shows the
    // grids.
    connect(m_filter, &QLineEdit::textChanged, this, &ProgramBankWindow::setFilterText);
    // Enter picks the first match; chooseMatch ignores row 0 when nothing matched.
    connect(m_filter, &QLineEdit::returnPressed, this, [this] { chooseMatch(0); });

    m_bankLabel = new QLabel(QStringLiteral("Bank"), this);
    m_bankLabel->setObjectName(QStringLiteral("lblBank"));
    for (int b = 0; b < kProgramBankCount; ++b) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("BankX_%1").arg(b));
        // Buttons show b + 1 while their tooltips name the bank by letter, A for b = 0.
        button->setText(QString::number(b + 1));
        button->setToolTip(QStringLiteral("Program Bank %1").arg(QChar(u'A' + b)));
        button->setAccessibleName(button->toolTip());
        // The filter catches a double-click on the button to re-enter that bank's selected slot.
        button->installEventFilter(this);
        connect(button, &QToolButton::clicked, this, [this, b] { bankButtonClicked(b); });
        m_bankButtons[static_cast<std::size_t>(b)] = button;
    }
    // Needs both width and collapse buttons to exist, since it sets an icon and a tooltip on each.
    updateWidthPictures();
    // Tab reads the window top down: the bar, the bank buttons, the grid in front, the matches.
    QWidget* previous = m_widthButton;
    for (QWidget* w : {static_cast<QWidget*>(m_collapseButton), static_cast<QWidget*>(m_filter)}) {
        QWidget::setTabOrder(previous, w);
        previous = w;
    }
    for (QWidget* w : m_bankButtons) {
        QWidget::setTabOrder(previous, w);
        previous = w;
    }
    for (QWidget* w : m_grids) {
        QWidget::setTabOrder(previous, w);
        previous = w;
    }
    QWidget::setTabOrder(previous, m_filterList);
}

// --- the views registry -----------------------------------------------------------------------

void ProgramBankWindow::fillFromBanks() {
    // Hands each grid a function from slot index to stored name, read from the bank arrays in
    // memory.
    const ProgramBanks& banks = m_ctx.data.programBanks;
    for (int b = 0; b < kProgramBankCount; ++b) {
        m_grids[static_cast<std::size_t>(b)]->rows().setNames([&banks, b](int s) {
            return banks[static_cast<std::size_t>(b)][static_cast<std::size_t>(s)].name;
        });
    }
    // With text in the filter box the matches are found again, since any name may have changed.
    if (!m_filter->text().isEmpty()) {
        setFilterText(m_filter->text());
    }
}

// Only the bank index is range-checked here; the slot goes straight to the grid's rows.
void ProgramBankWindow::setRowName(int bank, int slot, const std::string& name) {
    if (bank < 0 || bank >= kProgramBankCount) {
        return;
    }
    m_grids[static_cast<std::size_t>(bank)]->rows().setName(slot, name);
    // Deferred, because this call comes before memory holds the new name, and a batch of renames
    // calls it once for each slot.
    if (!m_filter->text().isEmpty()) {
        refreshFilterLater();
    }
}

// The stores write memory after telling the window, and a file or a bulk receive renames many
// slots in a row: the matches are found once, on the names in memory, after the renaming.
void ProgramBankWindow::refreshFilterLater() {
    // One queued refresh at a time: calls while it is pending return here, so a hundred renames in
    // a row run the search once.
    if (m_filterRefreshDue) {
        return;
    }
    m_filterRefreshDue = true;
    // The queued call runs once control is back in Qt's event loop; this as context object means
    // it is dropped if the window is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before searching, so a rename made afterwards can queue another refresh.
            m_filterRefreshDue = false;
            if (!m_filter->text().isEmpty()) {
                setFilterText(m_filter->text());
            }
        },
        Qt::QueuedConnection);
}

// Colours the buttons, brings the bank to the front and lays out again; in narrow mode only the
// front grid is visible.
void ProgramBankWindow::showCurrentBank(int bank) {
    if (bank < 0 || bank >= kProgramBankCount) {
        return;
    }
    markBank(bank);
    m_front = bank;
    layOut();
}

// When hold is true, the grid's selection hold is forced on for this one selectRow call and put
// back to its earlier value afterwards.
void ProgramBankWindow::selectSlot(int bank, int slot, bool hold) {
    if (bank < 0 || bank >= kProgramBankCount || slot < 0 || slot >= kSlotsPerBank) {
        return;
    }
    BankGrid* g = m_grids[static_cast<std::size_t>(bank)];
    const bool was = g->selectionHeld();
    g->setSelectionHold(hold || was);
    g->selectRow(slot);
    g->setSelectionHold(was);
}

// Null for any index outside 0..kProgramBankCount-1, including m_menuBank's initial -1.
BankGrid* ProgramBankWindow::grid(int bank) const {
    return bank >= 0 && bank < kProgramBankCount ? m_grids[static_cast<std::size_t>(bank)]
                                                 : nullptr;
}

// Exactly one button gets the current colour when the bank is in range; an index outside it leaves
// every button in the other colour.
void ProgramBankWindow::markBank(int bank) {
    for (int b = 0; b < kProgramBankCount; ++b) {
        theme::setTextColour(m_bankButtons[static_cast<std::size_t>(b)],
                             b == bank ? theme::Colour::BankCurrentText
                                       : theme::Colour::BankOtherText);
    }
}

// --- selecting --------------------------------------------------------------------------------

void ProgramBankWindow::rowEntered(int bank, int row, bool held) {
    // Bold marks the entered row in its own grid; every other grid clears its bold row with -1.
    for (int b = 0; b < kProgramBankCount; ++b) {
        m_grids[static_cast<std::size_t>(b)]->rows().setBoldRow(b == bank ? row : -1);
    }
    // A held selection ends here: the row is marked, but state, settings and the instrument are
    // left alone.
    if (held) {
        return;
    }
    EditorState& st = m_ctx.state();
    st.currentProgramBank = bank;
    st.currentProgramSlot = row;
    // Combo mode counts only on a Poly instrument; otherwise the main settings take the bank and
    // slot.
    if (st.isPoly() && st.inComboMode()) {
        // In Combo mode the slot goes to the part being edited.
        m_stores.combo.applyComboValue(st.currentPart, combo::kProgramBank, bank);
        m_stores.combo.applyComboValue(st.currentPart, combo::kProgramSlot, row);
    } else {
        m_stores.mainSettings.applyValue(mainsetting::kProgramBank, bank);
        m_stores.mainSettings.applyValue(mainsetting::kProgramSlot, row);
    }
    // The request goes through sendIfOnline, after the state and settings already hold the new
    // slot.
    m_ctx.outgoing.sendIfOnline(msg::requestProgram(bank, row));
}

// Re-enters the grid's anchor row as if it were entered again, keeping the grid's held state; with
// no anchor row nothing happens.
void ProgramBankWindow::selectAgain(int bank) {
    BankGrid* g = m_grids[static_cast<std::size_t>(bank)];
    if (g->anchorRow() >= 0) {
        rowEntered(bank, g->anchorRow(), g->selectionHeld());
    }
}

// The state's bank is set first so this window and the main settings view show the same bank, then
// that grid's anchor row is entered again, which also applies and requests the slot.
void ProgramBankWindow::bankButtonClicked(int bank) {
    m_ctx.state().currentProgramBank = bank;
    showCurrentBank(bank);
    if (m_ctx.views.mainSettings != nullptr) {
        m_ctx.views.mainSettings->markProgramBank(bank);
    }
    selectAgain(bank);
}

// --- rename -----------------------------------------------------------------------------------

void ProgramBankWindow::renamed(int bank, int row, const QString& text) {
    // Created before the store call and alive until the function returns, so the command spans the
    // rename under the label "Rename".
    BankCommand command(m_ctx.history.banks, BankWindow::ProgramBank,
                        {BankContainerKind::ProgramBank, bank}, "Rename");
    // Marked as sent unless the editor is in offline editing.
    command.markSent(!m_ctx.state().offlineEditing);
    m_stores.program.renameProgramSlot(bankNameFromText(text), bank, row);
}

// --- the Sound menu ---------------------------------------------------------------------------

bool ProgramBankWindow::slotFilled(int bank, int slot) const {
    // isProgramSlot is checked first so the banks are never indexed with an out-of-range pair such
    // as an anchor row of -1.
    return isProgramSlot(bank, slot) &&
           !m_ctx.data.programBanks[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)]
                .isEmpty();
}

void ProgramBankWindow::prepareSoundMenu(int bank) {
    using Item = PickMenuHolder::BankItem;
    // Kept for the Compare and Find Similar lambdas, which act on this grid's anchor row.
    m_menuBank = bank;
    const BankGrid* g = grid(bank);
    // With no grid or no anchor row, every item below is disabled.
    const bool selected = g != nullptr && g->anchorRow() >= 0;
    const ProgramClipboard& clip = m_ctx.data.programClipboard;
    // Paste needs content and at least one entry; count is not looked at here.
    const bool pasteable = clip.hasContent && !clip.entries.empty();
    // selected is false whenever g is null, so g is never dereferenced then.
    m_menus.soundAction(Item::Copy)->setEnabled(selected && slotFilled(bank, g->anchorRow()));
    QAction* paste = m_menus.soundAction(Item::Paste);
    paste->setEnabled(selected && pasteable);
    // The caption names only the first entry, even when there are several; with nothing to paste
    // the old caption stays.
    if (pasteable) {
        paste->setText(QStringLiteral("&Paste ") + menuText(clip.entries.front().name));
    }
    // Save, Load and Initialise need only a selection; saveProgram itself refuses an empty slot.
    for (const Item item : {Item::Save, Item::Load, Item::Initialize}) {
        m_menus.soundAction(item)->setEnabled(selected);
    }
    if (m_compare != nullptr) {
        m_compare->setEnabled(selected && slotFilled(bank, g->anchorRow()));
    }
    if (m_findSimilar != nullptr) {
        m_findSimilar->setEnabled(selected && slotFilled(bank, g->anchorRow()));
    }
}

// A filled slot is copied as stored; an empty one yields the edit buffer's data under the editor's
// current name. Either way valid is set to -1.
ProgramRecord ProgramBankWindow::clipboardEntryFor(int bank, int slot) const {
    ProgramRecord entry;
    if (slotFilled(bank, slot)) {
        entry =
            m_ctx.data.programBanks[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)];
    } else {
        // An empty slot gives what is being edited, under the editor's name.
        entry.data = m_stores.program.editBufferData();
        entry.name = m_stores.program.currentName();
    }
    entry.valid = -1;
    return entry;
}

// Works on the editor state's current bank and slot, not on m_menuBank.
void ProgramBankWindow::copyPrograms() {
    const EditorState& st = m_ctx.state();
    const int bank = st.currentProgramBank;
    const BankGrid* g = grid(bank);
    if (g == nullptr) {
        return;
    }
    // Several rows of the current bank go to the clipboard in order; otherwise the current slot.
    std::vector<int> rows = g->selectedRows();
    // A single selected row counts as none: the current slot is copied instead.
    if (rows.size() < 2) {
        rows = {st.currentProgramSlot};
    }
    // Caps the copy at one bank's worth of slots.
    rows.resize(std::min(rows.size(), static_cast<std::size_t>(kSlotsPerBank)));
    ProgramClipboard& clip = m_ctx.data.programClipboard;
    clip.entries.clear();
    for (const int row : rows) {
        clip.entries.push_back(clipboardEntryFor(bank, row));
    }
    // writeClipboard and pasteWithQuestion use the smaller of count and the entry count.
    clip.count = static_cast<int>(rows.size());
    clip.hasContent = true;
    // The name is trimmed for the note, since stored names carry padding (see padName in
    // writeClipboard).
    tell(rows.size() == 1 ? QStringLiteral("Program \"%1\" copied")
                                .arg(latin1(clip.entries.front().name).trimmed())
                          : QStringLiteral("%1 Programs copied").arg(rows.size()));
}

// Text for the paste question: one slot gives its label, several give "first...last". With first
// 10 and count 5, last is 14 unless the bank ends sooner, when it is kSlotsPerBank - 1.
QString ProgramBankWindow::slotRangeText(int first, int count) const {
    const int bank = m_ctx.state().currentProgramBank;
    const QString from = QString::fromLatin1(slotLabel(bank, first));
    if (count <= 1) {
        return from;
    }
    const int last = std::min(first + count - 1, kSlotsPerBank - 1);
    return from + QStringLiteral("...") + QString::fromLatin1(slotLabel(bank, last));
}

// Entries go to consecutive slots starting at the current one; entries that would pass the bank's
// last slot are dropped.
void ProgramBankWindow::writeClipboard(bool send) {
    const EditorState& st = m_ctx.state();
    const int bank = st.currentProgramBank;
    const int first = st.currentProgramSlot;
    const ProgramClipboard& clip = m_ctx.data.programClipboard;
    const int count = std::min(clip.count, static_cast<int>(clip.entries.size()));
    BankGrid* g = grid(bank);
    // One history command spans every slot this paste writes.
    BankCommand command(m_ctx.history.banks, BankWindow::ProgramBank,
                        {BankContainerKind::ProgramBank, bank}, "Paste into");
    // Marked as sent only when sending was asked for and the editor is not offline.
    command.markSent(send && !st.offlineEditing);
    for (int i = 0; i < count && first + i < kSlotsPerBank; ++i) {
        const int slot = first + i;
        const ProgramRecord& entry = clip.entries[static_cast<std::size_t>(i)];
        if (entry.isEmpty()) {
            continue; // a dump without data would cost the instrument its name, not its sound
        }
        // Sending hands the record to the program store; otherwise (the NO answer) memory is
        // written directly, with the name padded.
        if (send) {
            m_stores.program.writeProgramToSlot(entry, bank, slot);
        } else {
            ProgramRecord& target =
                m_ctx.data
                    .programBanks[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)];
            target.data = entry.data;
            target.name = padName(entry.name);
            // Updates the grid row and schedules the filter refresh, since no store reports this
            // write.
            setRowName(bank, slot, target.name);
        }
        // The first slot is left as it is; each later written slot extends the grid's selection,
        // so the selection covers the pasted range.
        if (g != nullptr && i > 0) {
            g->extendSelectionTo(slot);
        }
    }
}

// Menu paste: a single entry is written and sent without a question.
void ProgramBankWindow::pastePrograms() {
    pasteWithQuestion(false);
}

void ProgramBankWindow::pasteWithQuestion(bool singleNeedsQuestion) {
    const ProgramClipboard& clip = m_ctx.data.programClipboard;
    if (!clip.hasContent || clip.entries.empty()) {
        return;
    }
    const int count = std::min(clip.count, static_cast<int>(clip.entries.size()));
    const int first = m_ctx.state().currentProgramSlot;
    // Several entries: OK sends, NO stores in memory only, Cancel does nothing.
    if (count > 1) {
        // Several entries: the library's question, whose NO stores without sending.
        const int answer = ask(QStringLiteral("Send selected programs to Veltrix and replace ") +
                               slotRangeText(first, count) + QStringLiteral(" ?"));
        if (answer != kAnswerCancel) {
            writeClipboard(answer == kAnswerOk);
        }
        return;
    }
    // Only the Ctrl+V path asks before writing a single entry.
    if (singleNeedsQuestion &&
        !askOkCancel(QStringLiteral("Write -") + latin1(clip.entries.front().name).trimmed() +
                     QStringLiteral("- to the Program Bank?"))) {
        return;
    }
    writeClipboard(true);
}

// Uses the editor's current bank and slot; an empty slot gives a status note instead of calling
// the hook.
void ProgramBankWindow::saveProgram() {
    const EditorState& st = m_ctx.state();
    if (!slotFilled(st.currentProgramBank, st.currentProgramSlot)) {
        tell(
            QStringLiteral("%1 is empty: nothing to save")
                .arg(QString::fromLatin1(slotLabel(st.currentProgramBank, st.currentProgramSlot))));
        return;
    }
    const ProgramRecord& record =
        m_ctx.data.programBanks[static_cast<std::size_t>(st.currentProgramBank)]
                               [static_cast<std::size_t>(st.currentProgramSlot)];
    if (m_hooks.saveProgram) {
        m_hooks.saveProgram(record.data, record.name);
    }
}

void ProgramBankWindow::loadProgram() {
    if (m_hooks.loadProgram) {
        m_hooks.loadProgram();
    }
}

// Sends the initial Program's data to the edit buffer under kInitialProgramName.
void ProgramBankWindow::initializeProgram() {
    m_stores.program.sendProgramToEditBuffer(initialProgram().data, kInitialProgramName, true);
}

// Returns true for this window's letters even when their item is disabled, so a disabled Ctrl+C
// does not fall through to the main window. Keys with neither Ctrl nor Alt return false at once.
bool ProgramBankWindow::handleShortcut(int keyCode, KeyModifiers modifiers) {
    if (!modifiers.ctrl && !modifiers.alt) {
        return false;
    }
    // Preparing the menu for the current bank sets m_menuBank, which the triggered Find Similar
    // lambda then reads.
    if (modifiers.ctrl && modifiers.shift && !modifiers.alt && keyCode == kKeyF) {
        prepareSoundMenu(m_ctx.state().currentProgramBank);
        if (m_findSimilar != nullptr && m_findSimilar->isEnabled()) {
            m_findSimilar->trigger();
        }
        return true;
    }
    using Item = PickMenuHolder::BankItem;
    // Each check first prepares the menu for the current bank, so a key is enabled under the same
    // rules as its item in the right-click menu.
    const auto enabled = [this](Item item) {
        prepareSoundMenu(m_ctx.state().currentProgramBank);
        return m_menus.soundAction(item)->isEnabled();
    };
    // The letters match with Ctrl or Alt and any Shift state, for example Alt+Shift+C copies.
    switch (keyCode) {
    case kKeyC:
        if (enabled(Item::Copy)) {
            copyPrograms();
        }
        return true;
    case kKeyV:
        if (enabled(Item::Paste)) {
            // Paste by key asks even for a single entry.
            pasteWithQuestion(true);
        }
        return true;
    case kKeyI:
        if (enabled(Item::Initialize)) {
            initializeProgram();
        }
        return true;
    case kKeyS:
        if (enabled(Item::Save)) {
            saveProgram();
        }
        return true;
    case kKeyL:
        if (enabled(Item::Load)) {
            loadProgram();
        }
        return true;
    default:
        // Every other key goes to the main window's hook; without that hook it is not taken.
        return m_hooks.mainShortcuts && m_hooks.mainShortcuts(keyCode, modifiers);
    }
}

// --- drops ------------------------------------------------------------------------------------

bool ProgramBankWindow::acceptsDrop(const ProgramDrag& drag) const {
    // Phantom bank drops need that window opened and set to drag-and-replace; drops from genetics
    // need an open genetics view with auto-write on.
    const Views& views = m_ctx.views;
    switch (drag.source) {
    case ProgramDragSource::PhantomGrid:
        return views.phantomBanks != nullptr && views.phantomBanks->hasBeenOpened() &&
               views.phantomBanks->dragAndReplace();
    case ProgramDragSource::Kid:
    case ProgramDragSource::TopOffspring: {
        const GeneticsView* genetics = views.openGenetics();
        return genetics != nullptr && genetics->autoWrite();
    }
    default:
        // A drag inside this window neither moves, copies nor swaps slots.
        return false;
    }
}

// acceptsDrop is checked again here, so the source views dereferenced below are non-null.
void ProgramBankWindow::dropOnGrid(int bank, const ProgramDrag& drag) {
    const BankGrid* g = grid(bank);
    // The drop goes to the grid's selected slot, not to the row under the pointer.
    if (g == nullptr || g->anchorRow() < 0 || !acceptsDrop(drag)) {
        return;
    }
    // The record comes from the source view's current selection, not from the drag object.
    std::optional<ProgramRecord> record;
    const Views& views = m_ctx.views;
    if (drag.source == ProgramDragSource::PhantomGrid) {
        record = views.phantomBanks->selectedProgram();
    } else if (drag.source == ProgramDragSource::Kid) {
        record = views.openGenetics()->selectedKid();
    } else {
        record = views.openGenetics()->dragRecord();
    }
    // A missing or empty record writes nothing and opens no history command.
    if (record && !record->isEmpty()) {
        BankCommand command(m_ctx.history.banks, BankWindow::ProgramBank,
                            {BankContainerKind::ProgramBank, bank}, "Drop on");
        command.markSent(!m_ctx.state().offlineEditing);
        m_stores.program.writeProgramToSlot(*record, bank, g->anchorRow());
    }
}

// --- filter -----------------------------------------------------------------------------------

const std::vector<SlotRef>& ProgramBankWindow::filterMatches() const {
    return m_filterModel->entries();
}

// A caller outside the box only sets its text; textChanged then calls back with equal text, which
// runs the search, so each change searches once.
void ProgramBankWindow::setFilterText(const QString& text) {
    if (m_filter->text() != text) {
        m_filter->setText(text); // comes back here through textChanged
        return;
    }
    // Matched against the Latin-1 bytes in which the names are stored.
    const std::string needle = text.toLatin1().toStdString();
    m_filterModel->setEntries(slotsMatching(m_ctx.data.programBanks, needle));
    // Laid out again because the text decides whether the list or the grids are visible.
    layOut();
}

// Out-of-range rows, such as Enter with no matches, are ignored.
void ProgramBankWindow::chooseMatch(int row) {
    const std::vector<SlotRef>& found = m_filterModel->entries();
    if (row < 0 || row >= static_cast<int>(found.size())) {
        return;
    }
    // Selects the list row too, so a click and Enter leave the same highlight, then selects the
    // slot without forcing a hold.
    const SlotRef ref = found[static_cast<std::size_t>(row)];
    m_filterList->selectRow(row);
    selectSlot(ref.bank, ref.slot, false);
}

// --- width ------------------------------------------------------------------------------------

void ProgramBankWindow::setWidthMode(WidthMode mode) {
    // Order: icons, then the fixed width from mode and collapse state, then the layout, then the
    // hook so the main window places its children around the new width.
    m_mode = mode;
    updateWidthPictures();
    setFixedWidth(windowWidth());
    layOut();
    if (m_hooks.widthChanged) {
        m_hooks.widthChanged();
    }
}

void ProgramBankWindow::toggleWidth() {
    // Switching width also expands a collapsed window.
    m_collapsed = false;
    setWidthMode(m_mode == WidthMode::Narrow ? WidthMode::Wide : WidthMode::Narrow);
    if (m_hooks.widthModeChanged) {
        m_hooks.widthModeChanged(static_cast<int>(m_mode));
    }
}

void ProgramBankWindow::toggleCollapsed() {
    // Applies the current mode again so width and layout follow the collapse state;
    // widthModeChanged is not called, since the mode is unchanged.
    m_collapsed = !m_collapsed;
    setWidthMode(m_mode);
}

void ProgramBankWindow::updateWidthPictures() {
    // Each picture shows what the next press does.
    const bool wide = m_mode == WidthMode::Wide;
    m_widthButton->setIcon(
        theme::icon(wide ? QStringLiteral("bank-narrow") : QStringLiteral("bank-wide")));
    m_widthButton->setToolTip(wide ? QStringLiteral("One bank at a time")
                                   : QStringLiteral("All four banks side by side"));
    m_widthButton->setAccessibleName(m_widthButton->toolTip());
    m_collapseButton->setIcon(
        theme::icon(m_collapsed ? QStringLiteral("bank-expand") : QStringLiteral("bank-collapse")));
    m_collapseButton->setToolTip(m_collapsed ? QStringLiteral("Show the names")
                                             : QStringLiteral("Show the slot labels only"));
    m_collapseButton->setAccessibleName(m_collapseButton->toolTip());
}

// One grid fills a narrow window less its two margins.
int ProgramBankWindow::gridWidth() const {
    return theme::metrics().bankNarrowWidth - 2 * kMargin;
}

// Collapsed: the larger of the label column plus frames and margins, or two bar buttons and three
// margins. Otherwise margins plus one grid or all of them, with a gap between each; for four banks
// of grid width g, wide is 4 + 4g + 12.
int ProgramBankWindow::windowWidth() const {
    if (m_collapsed) {
        const int bar = std::max(kMinimumBarRow, fontMetrics().height() + kGap);
        return std::max(2 * kMargin + m_grids[0]->labelColumnWidth() + 2 * m_grids[0]->frameWidth(),
                        2 * bar + 3 * kMargin);
    }
    const int grids = m_mode == WidthMode::Wide ? kProgramBankCount : 1;
    return 2 * kMargin + grids * gridWidth() + (grids - 1) * kGap;
}

QSize ProgramBankWindow::sizeHint() const {
    // Height comes from QWidget; width is the fixed width setWidthMode applies.
    return {windowWidth(), QWidget::sizeHint().height()};
}

void ProgramBankWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The grids' height follows the window, so each resize lays everything out again.
    layOut();
}

void ProgramBankWindow::layOut() {
    // setWidthMode or a resize can arrive before buildBar has made these; layOut then does
    // nothing.
    if (m_filter == nullptr || m_bankLabel == nullptr) {
        return; // still being built
    }
    const int bar = std::max(kMinimumBarRow, fontMetrics().height() + kGap);
    const int w = width();
    const bool wide = m_mode == WidthMode::Wide;
    // Width of the uncollapsed window; the filter list spans it.
    const int fullWidth = 2 * kMargin + (wide ? kProgramBankCount : 1) * gridWidth() +
                          (wide ? (kProgramBankCount - 1) * kGap : 0);

    m_widthButton->setGeometry(kMargin, kMargin, bar, bar);
    // Collapsed, the collapse button sits next to the width button; otherwise it sits at the right
    // edge, leaving the space between for the filter.
    const int collapseX = m_collapsed ? kMargin + bar + kMargin : w - kMargin - bar;
    m_collapseButton->setGeometry(collapseX, kMargin, bar, bar);
    const int filterX = kMargin + bar + kGap;
    const int filterWidth = collapseX - kGap - filterX;
    // The filter hides when collapsed or when its room is no wider than one button.
    m_filter->setVisible(!m_collapsed && filterWidth > bar);
    m_filter->setGeometry(filterX, kMargin, std::max(0, filterWidth), bar);

    int top = kMargin + bar + kGap;
    // The bank buttons are for the narrow list, where only one bank shows at a time.
    const bool buttons = !wide && !m_collapsed;
    m_bankLabel->setVisible(buttons);
    for (QToolButton* b : m_bankButtons) {
        b->setVisible(buttons);
    }
    if (buttons) {
        const int labelWidth = m_bankLabel->sizeHint().width();
        m_bankLabel->setGeometry(kMargin, top, labelWidth, bar);
        int x = kMargin + labelWidth + kGap;
        for (QToolButton* b : m_bankButtons) {
            b->setGeometry(x, top, bar, bar);
            // Bank buttons sit half a gap apart.
            x += bar + kGap / 2;
        }
        top += bar + kGap;
    } else if (m_collapsed && !wide) {
        top += bar + kGap; // the lists stay where they were; only the names go
    }
    // Grids and list fill the remaining height, clamped at zero.
    const int height = std::max(0, this->height() - top - kMargin);

    // A collapsed window keeps showing grids even with text in the filter.
    const bool filtering = !m_filter->text().isEmpty() && !m_collapsed;
    m_filterList->setVisible(filtering);
    m_filterList->setGeometry(kMargin, top, fullWidth - 2 * kMargin, height);
    for (int b = 0; b < kProgramBankCount; ++b) {
        BankGrid* g = m_grids[static_cast<std::size_t>(b)];
        // Wide gives each grid its own column; narrow places all of them at the same spot and
        // shows only m_front.
        const int x = wide ? kMargin + b * (gridWidth() + kGap) : kMargin;
        g->setGeometry(x, top, gridWidth(), height);
        g->setVisible(!filtering && (wide || b == m_front));
    }
    if (!wide) {
        // Raising the front grid and then the rename box keeps the box above whichever grid is
        // shown.
        m_grids[static_cast<std::size_t>(m_front)]->raise();
    }
    m_renameBox->raise();
}

// --- events -----------------------------------------------------------------------------------

bool ProgramBankWindow::eventFilter(QObject* watched, QEvent* event) {
    // Escape clears the box and is consumed, so it goes no further.
    if (watched == m_filter && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        m_filter->clear();
        return true;
    }
    // A double-click on a bank button enters that bank's anchor row again.
    if (event->type() == QEvent::MouseButtonDblClick) {
        for (int b = 0; b < kProgramBankCount; ++b) {
            if (watched == m_bankButtons[static_cast<std::size_t>(b)]) {
                selectAgain(b);
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- questions ----------------------------------------------------------------------------------

int ProgramBankWindow::ask(const QString& text) {
    // Tests answer through the hook; otherwise the message dialog asks, with this window as
    // parent.
    return m_hooks.askQuestion ? m_hooks.askQuestion(text) : askQuestion(this, text);
}

bool ProgramBankWindow::askOkCancel(const QString& text) {
    return m_hooks.askOkCancel ? m_hooks.askOkCancel(text)
                               : showNotice(this, text, NoticeButtons::OkCancel) == kAnswerOk;
}

// Without the feedback hook the note is dropped.
void ProgramBankWindow::tell(const QString& text) const {
    if (m_hooks.feedback) {
        m_hooks.feedback(text);
    }
}

} // namespace veltrix
