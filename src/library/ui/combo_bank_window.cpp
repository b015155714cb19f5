/*
 * Shows the Combo banks as BankGrid tables: either the current bank alone, with bank buttons, or
 * all banks side by side. The view can be narrowed to slot labels only, or widened with part
 * columns that show the program each part uses. Each grid's model reads names and part labels from
 * m_ctx.data.comboBanks. Entering a name or label makes that slot the current Combo and requests
 * it from the instrument; entering a part cell instead passes that part's settings to the
 * openPartMenu hook. Rename and paste call ComboStore while a BankCommand on m_ctx.history.banks
 * exists. Placement is done by hand in layOut(), which every toggle and resize calls, and Hooks
 * tells the owner about width changes and handles saving, loading and the part menu.
 */
#include "library/ui/combo_bank_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

#include <algorithm>

#include "app/ui/theme.h"
#include "editors/ui/close_or_hide.h"
#include "instrument/combo_store.h"
#include "instrument/editor_context.h"
#include "instrument/main_settings_store.h"
#include "instrument/messages.h"
#include "library/ui/bank_grid.h"

namespace veltrix {

namespace {

constexpr int kPartColumns = kPartCount;
// After the name: a column of no width that shows nothing, then the four parts.
constexpr int kEmptyColumn = BankGridModel::kFixedColumns;
constexpr int kFirstPartColumn = kEmptyColumn + 1;
// One spacer column plus one per part, so extra index 0 is the spacer and extra index k + 1 is
// part k.
constexpr int kExtraColumns = 1 + kPartColumns;
constexpr int kGap = 4;
constexpr int kTopBarHeight = 26;
constexpr int kButtonWidth = 24;
constexpr int kMinimumRows = 6; // the window never gets too short to show a few Combos
// The trailing spaces are part of the name initializeCombo sends.
constexpr const char* kInitialComboName = "Initial Combo  ";

// Passing the size keeps every byte, including embedded nulls, as one Latin-1 character.
QString latin1(const std::string& text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Part columns start right after the spacer: the spacer is column 2, so parts fill columns 3 to 2
// + kPartCount.
bool isPartColumn(int column) {
    return column >= kFirstPartColumn && column < kFirstPartColumn + kPartColumns;
}

} // namespace

ComboBankWindow::ComboBankWindow(EditorContext& context, ComboStore& combos,
                                 MainSettingsStore& settings, Hooks hooks, QWidget* parent)
    : QWidget(parent), m_ctx(context), m_combos(combos), m_settings(settings),
      m_hooks(std::move(hooks)) {
    setObjectName(QStringLiteral("CmbB"));
    setWindowTitle(QStringLiteral("Combo Banks"));
    setAutoFillBackground(true);

    m_widthButton = new QToolButton(this);
    m_widthButton->setObjectName(QStringLiteral("WinSiz_0"));
    m_widthButton->setText(QStringLiteral("<>"));
    m_widthButton->setToolTip(QStringLiteral("Show the three banks side by side"));
    m_widthButton->setAccessibleName(m_widthButton->toolTip());
    connect(m_widthButton, &QToolButton::clicked, this, [this] { toggleWidth(); });
    m_collapseButton = new QToolButton(this);
    m_collapseButton->setObjectName(QStringLiteral("WinSiz_1"));
    m_collapseButton->setText(QStringLiteral("|<"));
    m_collapseButton->setToolTip(QStringLiteral("Show the slot labels only"));
    m_collapseButton->setAccessibleName(m_collapseButton->toolTip());
    connect(m_collapseButton, &QToolButton::clicked, this, [this] { toggleCollapsed(); });
    m_partsButton = new QToolButton(this);
    m_partsButton->setObjectName(QStringLiteral("SP"));
    m_partsButton->setText(QStringLiteral("SP"));
    m_partsButton->setToolTip(QStringLiteral("Show Program Parts"));
    m_partsButton->setAccessibleName(m_partsButton->toolTip());
    connect(m_partsButton, &QToolButton::clicked, this, [this] { togglePartColumns(); });
    m_bankLabel = new QLabel(QStringLiteral("Bank"), this);
    theme::setFontRole(m_bankLabel, theme::Font::Caption);

    m_renameBox = new QLineEdit(this);
    m_renameBox->setObjectName(QStringLiteral("RenTxT"));
    m_renameBox->setMaxLength(64);
    // One rename box is shared by every grid and starts hidden.
    m_renameBox->hide();

    for (int b = 0; b < kComboBankCount; ++b) {
        const auto i = static_cast<std::size_t>(b);
        auto* button = new QPushButton(QString::number(b + 1), this);
        button->setObjectName(QStringLiteral("BankX_%1").arg(b + 1));
        // Reached with Tab; a click leaves the focus in the grid.
        button->setFocusPolicy(Qt::TabFocus);
        // The accessible name uses a letter ('A' + b), while the button shows b + 1: bank 0 is
        // button "1" and "Combo Bank A".
        button->setAccessibleName(QStringLiteral("Combo Bank %1").arg(QChar(u'A' + b)));
        connect(button, &QPushButton::clicked, this, [this, b] { bankButton(b); });
        m_buttons[i] = button;

        // The grids carry no Program drags: there is no drag and drop in this window.
        auto* grid = new BankGrid(ProgramDragSource::BankGrid, b, this);
        grid->setObjectName(QStringLiteral("PrGrid_%1").arg(b));
        grid->setAccessibleName(QStringLiteral("Combo Bank %1").arg(QChar(u'A' + b)));
        grid->setMultiSelection(BankGrid::MultiSelection::None);
        grid->setDragAllowed([](int) { return false; });
        grid->setAcceptDrops(false);
        grid->viewport()->setAcceptDrops(false);
        grid->setRenameBox(m_renameBox);
        // Extra 0 is the spacer and always returns an empty string; extra k shows part k - 1. The
        // empty first header makes the spacer's accessible text the row alone.
        grid->rows().setExtraColumns(kExtraColumns,
                                     [this, b](int row, int extra) {
                                         return extra == 0 ? QString()
                                                           : partText(b, row, extra - 1);
                                     },
                                     {QString(), QStringLiteral("Part 1"), QStringLiteral("Part 2"),
                                      QStringLiteral("Part 3"), QStringLiteral("Part 4")});
        // Names are copied from the stored Combos now; later changes arrive through setRowName.
        grid->rows().setNames([this, b](int row) {
            return m_ctx.data.comboBanks[static_cast<std::size_t>(b)][static_cast<std::size_t>(row)]
                .name;
        });
        // Room for a whole name in the current slot's bold.
        QFont bold = grid->font();
        bold.setBold(true);
        // The width passed is kNameLength bold 'n' characters plus 12 pixels.
        grid->fitColumns(
            QFontMetrics(bold).horizontalAdvance(QString(kNameLength, QLatin1Char('n'))) + 12);
        // The last column does not stretch. The spacer has no width and stays hidden, and the part
        // columns stay hidden until togglePartColumns shows them.
        grid->horizontalHeader()->setStretchLastSection(false);
        grid->setColumnWidth(kEmptyColumn, 0);
        grid->setColumnHidden(kEmptyColumn, true);
        for (int k = 0; k < kPartColumns; ++k) {
            grid->setColumnHidden(kFirstPartColumn + k, true);
        }
        // The filter on each grid swallows keys held with Ctrl or Alt before the grid sees them
        // (see eventFilter).
        grid->installEventFilter(this);
        connect(grid, &BankGrid::rowEntered, this,
                [this, b](int row, int column, bool held) { onRowEntered(b, row, column, held); });
        connect(grid, &BankGrid::renameFinished, this, [this, b](int row, const QString& text) {
            // The command exists only in this lambda's scope, so the rename happens while it is
            // alive. It is marked sent unless the state says editing is offline.
            BankCommand command(m_ctx.history.banks, BankWindow::ComboBank,
                                {BankContainerKind::ComboBank, b}, "Rename");
            command.markSent(!m_ctx.state().offlineEditing);
            m_combos.renameComboSlot(bankNameFromText(text), b, row);
        });
        connect(grid, &BankGrid::menuRequested, this,
                [this, b](const QPoint& at) { openMenu(b, at); });
        m_grids[i] = grid;
    }
    // Tab reads the window top down: the bar, the bank buttons, then the grid in front.
    QWidget* previous = m_partsButton;
    QWidget::setTabOrder(m_widthButton, m_collapseButton);
    QWidget::setTabOrder(m_collapseButton, m_partsButton);
    // The bank buttons follow the parts button, then every grid follows the last button.
    for (QWidget* w : m_buttons) {
        QWidget::setTabOrder(previous, w);
        previous = w;
    }
    for (QWidget* w : m_grids) {
        QWidget::setTabOrder(previous, w);
        previous = w;
    }
    buildMenu();
    // Registers this window in the shared views. The destructor clears it only if it still points
    // here.
    m_ctx.views.comboBank = this;
    showCurrentBank(m_ctx.state().currentComboBank);
    // Bold only the slot the Combo editor's Combo came from; none for the initial Combo.
    if (const auto from = m_combos.shownSlot()) {
        markShownSlot(from->bank, from->slot);
    }
    layOut();
}

ComboBankWindow::~ComboBankWindow() {
    if (m_ctx.views.comboBank == this) {
        m_ctx.views.comboBank = nullptr;
    }
}

// Returns null for a bank out of range, so callers test before use.
BankGrid* ComboBankWindow::grid(int bank) const {
    return bank >= 0 && bank < kComboBankCount ? m_grids[static_cast<std::size_t>(bank)] : nullptr;
}

QString ComboBankWindow::partText(int bank, int slot, int part) const {
    const ComboRecord& record =
        m_ctx.data.comboBanks[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)];
    // Empty for an empty record, or for a program bank or slot out of range.
    if (record.isEmpty()) {
        return {};
    }
    // Each part takes kComboSettingsPerPart bytes, so part 2's program bank is at 2 *
    // kComboSettingsPerPart + combo::kProgramBank. Bytes are read as unsigned, so values above 127
    // are not negative.
    const auto value = [&record, part](int setting) {
        return static_cast<unsigned char>(
            record.data[static_cast<std::size_t>(part * kComboSettingsPerPart + setting)]);
    };
    const int programBank = value(combo::kProgramBank);
    const int program = value(combo::kProgramSlot);
    if (programBank >= kProgramBankCount || program >= kSlotsPerBank) {
        return {};
    }
    return latin1(slotLabel(programBank, program));
}

// --- layout ----------------------------------------------------------------------------------

int ComboBankWindow::gridWidth() const {
    // All grids are built alike, so the first one stands for all. When collapsed, only the label
    // column and frame count. Otherwise the width is label, name, frame and scroll bar, plus each
    // part column while parts are shown; the spacer adds nothing.
    const BankGrid* g = m_grids.front();
    if (m_collapsed) {
        return g->labelColumnWidth() + 2 * g->frameWidth();
    }
    int width = g->columnWidth(BankGridModel::kLabelColumn) +
                g->columnWidth(BankGridModel::kNameColumn) + 2 * g->frameWidth() +
                g->verticalScrollBar()->sizeHint().width();
    if (m_partsShown) {
        for (int k = 0; k < kPartColumns; ++k) {
            width += g->columnWidth(kFirstPartColumn + k);
        }
    }
    return width;
}

QSize ComboBankWindow::sizeHint() const {
    // Side by side only when wide and not collapsed. For example, three grids 200 wide give 3·200
    // + 2·4 between + 2·4 at the edges = 616.
    const int grids = m_wide && !m_collapsed ? kComboBankCount : 1;
    const int width = grids * gridWidth() + (grids - 1) * kGap + 2 * kGap;
    return {width, minimumSizeHint().height()};
}

QSize ComboBankWindow::minimumSizeHint() const {
    // The height holds the top bar, two gaps and kMinimumRows rows at the first row's height.
    return {gridWidth() + 2 * kGap,
            kTopBarHeight + 2 * kGap + kMinimumRows * m_grids.front()->rowHeight(0)};
}

void ComboBankWindow::layOut() {
    // Collapsed always means one grid, even when the wide mode is on.
    const bool narrow = !m_wide || m_collapsed;
    int x = kGap;
    const int bar = kTopBarHeight;
    m_widthButton->setGeometry(x, kGap, kButtonWidth, bar - 4);
    x += kButtonWidth + 2;
    m_partsButton->setGeometry(x, kGap, kButtonWidth, bar - 4);
    x += kButtonWidth + kGap;
    // The bank label and buttons show only in the narrow, uncollapsed mode, but they are still
    // placed and x still advances past them.
    m_bankLabel->setVisible(narrow && !m_collapsed);
    m_bankLabel->adjustSize();
    m_bankLabel->move(x, kGap + (bar - 4 - m_bankLabel->height()) / 2);
    x += m_bankLabel->width() + 4;
    for (QPushButton* b : m_buttons) {
        b->setVisible(narrow && !m_collapsed);
        b->setGeometry(x, kGap, kButtonWidth, bar - 4);
        x += kButtonWidth + 2;
    }
    // The collapse button is pinned to the right edge whatever the width.
    m_collapseButton->setGeometry(width() - kGap - kButtonWidth, kGap, kButtonWidth, bar - 4);
    const int top = kGap + bar;
    const int height = std::max(0, this->height() - top - kGap);
    // The current bank is clamped so an out-of-range state value still picks a grid to show.
    const int current = std::clamp(m_ctx.state().currentComboBank, 0, kComboBankCount - 1);
    for (int b = 0; b < kComboBankCount; ++b) {
        BankGrid* g = m_grids[static_cast<std::size_t>(b)];
        // Narrow: every grid fills the width and only the current one is visible. Wide: each grid
        // gets gridWidth() and its own place.
        if (narrow) {
            g->setGeometry(kGap, top, std::max(0, width() - 2 * kGap), height);
            g->setVisible(b == current);
        } else {
            const int w = gridWidth();
            g->setGeometry(kGap + b * (w + kGap), top, w, height);
            g->setVisible(true);
        }
    }
}

void ComboBankWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void ComboBankWindow::toggleWidth() {
    m_wide = !m_wide;
    m_widthButton->setToolTip(m_wide ? QStringLiteral("Show one bank at a time")
                                     : QStringLiteral("Show the three banks side by side"));
    m_widthButton->setAccessibleName(m_widthButton->toolTip());
    layOut();
    // updateGeometry makes parent layouts read the new sizeHint; the hook lets the owner resize to
    // it.
    updateGeometry();
    if (m_hooks.widthChanged) {
        m_hooks.widthChanged();
    }
}

void ComboBankWindow::toggleCollapsed() {
    m_collapsed = !m_collapsed;
    m_collapseButton->setText(m_collapsed ? QStringLiteral(">|") : QStringLiteral("|<"));
    m_collapseButton->setToolTip(m_collapsed ? QStringLiteral("Show the names")
                                             : QStringLiteral("Show the slot labels only"));
    m_collapseButton->setAccessibleName(m_collapseButton->toolTip());
    layOut();
    updateGeometry();
    if (m_hooks.widthChanged) {
        m_hooks.widthChanged();
    }
}

void ComboBankWindow::togglePartColumns() {
    // A wait cursor is shown while every grid's part columns change.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_partsShown = !m_partsShown;
    for (BankGrid* g : m_grids) {
        // The part width is the width of "W000" in the grid's font plus 12 pixels.
        const int width = g->fontMetrics().horizontalAdvance(QStringLiteral("W000")) + 12;
        for (int k = 0; k < kPartColumns; ++k) {
            g->setColumnHidden(kFirstPartColumn + k, !m_partsShown);
            g->setColumnWidth(kFirstPartColumn + k, width);
        }
        // The columns show the Combos as they are now.
        g->rows().refreshExtraColumns();
    }
    QApplication::restoreOverrideCursor();
    layOut();
    updateGeometry();
    if (m_hooks.widthChanged) {
        m_hooks.widthChanged();
    }
}

// --- selecting -------------------------------------------------------------------------------

void ComboBankWindow::onRowEntered(int bank, int row, int column, bool held) {
    // The column is remembered per bank, so bankButton can enter the same kind of cell again. The
    // bold row moves to this row in its bank and is cleared in the others.
    m_lastColumn[static_cast<std::size_t>(bank)] = column;
    for (BankGrid* g : m_grids) {
        g->rows().setBoldRow(g->bank() == bank ? row : -1);
    }
    // A held selection only moves the bold row; nothing is sent or offered.
    if (held) {
        return;
    }
    if (isPartColumn(column)) {
        // A part of a stored Combo is offered for copying; the instrument stays where it is.
        const ComboRecord& record =
            m_ctx.data.comboBanks[static_cast<std::size_t>(bank)][static_cast<std::size_t>(row)];
        // Empty for an empty record; otherwise the part's own run of kComboSettingsPerPart bytes.
        // For example, column kFirstPartColumn + 1 is part 1 and starts at kComboSettingsPerPart.
        std::string values;
        if (!record.isEmpty()) {
            values = record.data.substr(
                static_cast<std::size_t>((column - kFirstPartColumn) * kComboSettingsPerPart),
                kComboSettingsPerPart);
        }
        if (m_hooks.openPartMenu) {
            m_hooks.openPartMenu(QCursor::pos(), values);
        }
        return;
    }
    // The slot becomes current in the state and the main settings, and is requested from the
    // instrument only when online.
    EditorState& st = m_ctx.state();
    st.currentComboBank = bank;
    st.currentComboSlot = row;
    m_settings.applyValue(mainsetting::kComboBank, bank);
    m_settings.applyValue(mainsetting::kComboSlot, row);
    m_ctx.outgoing.sendIfOnline(msg::requestCombo(bank, row));
}

void ComboBankWindow::bankButton(int bank) {
    // Makes the bank current, recolours the buttons, tells the main settings view, then enters
    // that grid's anchor row again, so the current Combo follows the bank. A grid with no anchor
    // requests nothing.
    m_ctx.state().currentComboBank = bank;
    showCurrentBank(bank);
    if (m_ctx.views.mainSettings != nullptr) {
        m_ctx.views.mainSettings->markComboBank(bank);
    }
    BankGrid* g = m_grids[static_cast<std::size_t>(bank)];
    if (g->anchorRow() >= 0) {
        onRowEntered(bank, g->anchorRow(), m_lastColumn[static_cast<std::size_t>(bank)],
                     g->selectionHeld());
    }
}

void ComboBankWindow::setRowName(int bank, int slot, const std::string& name) {
    if (BankGrid* g = grid(bank)) {
        g->rows().setName(slot, name);
    }
}

void ComboBankWindow::markShownSlot(int bank, int slot) {
    // Same rule as onRowEntered: bold in the given bank only, cleared in every other grid.
    for (BankGrid* g : m_grids) {
        g->rows().setBoldRow(g->bank() == bank ? slot : -1);
    }
}

void ComboBankWindow::showCurrentBank(int bank) {
    // An out-of-range bank is ignored. Otherwise that bank's button gets the current colour, and
    // its grid is raised and laid out again.
    if (bank < 0 || bank >= kComboBankCount) {
        return;
    }
    for (int b = 0; b < kComboBankCount; ++b) {
        theme::setTextColour(m_buttons[static_cast<std::size_t>(b)],
                             b == bank ? theme::Colour::BankCurrentText
                                       : theme::Colour::BankOtherText);
    }
    m_grids[static_cast<std::size_t>(bank)]->raise();
    layOut();
}

// --- the Combo menu --------------------------------------------------------------------------

void ComboBankWindow::buildMenu() {
    m_menu = new QMenu(QStringLiteral("Combo"), this);
    m_menu->setObjectName(QStringLiteral("mnuCmbBank"));
    // Adds a menu action with an object name and connects it to the given callable.
    const auto item = [this](const QString& caption, const char* name, auto action) {
        QAction* a = m_menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        connect(a, &QAction::triggered, this, action);
        return a;
    };
    m_copy = item(QStringLiteral("&Copy Combo"), "mnuCmbCopy", [this] { copyCombo(); });
    m_paste = item(QStringLiteral("&Paste Combo"), "mnuCmbPaste", [this] { pasteCombo(); });
    m_save = item(QStringLiteral("&Save Combo to Disk"), "mnuCmbSave", [this] {
        const ComboRecord& r = currentRecord();
        // Saving is offered only for a stored Combo; an empty record does nothing.
        if (m_hooks.saveCombo && !r.isEmpty()) {
            m_hooks.saveCombo(r.data, r.name);
        }
    });
    m_load = item(QStringLiteral("&Load Combo from Disk"), "mnuCmbLoad", [this] {
        if (m_hooks.loadCombo) {
            m_hooks.loadCombo();
        }
    });
    m_init = item(QStringLiteral("&Initialize Combo"), "mnuCmbInit", [this] { initializeCombo(); });
}

const ComboRecord& ComboBankWindow::currentRecord() const {
    // The record of the bank and slot currently in the state, which onRowEntered sets; every menu
    // action works on this record, not on the row under the pointer.
    const EditorState& st = m_ctx.state();
    return m_ctx.data.comboBanks[static_cast<std::size_t>(st.currentComboBank)]
                                [static_cast<std::size_t>(st.currentComboSlot)];
}

void ComboBankWindow::openMenu(int bank, const QPoint& at) {
    // Actions need a row entered in the clicked grid; Copy and Save also need a stored Combo, and
    // Paste needs a full clipboard.
    const bool selected = m_grids[static_cast<std::size_t>(bank)]->anchorRow() >= 0;
    const bool clipboard = m_ctx.data.comboClipboardFull && !m_ctx.data.comboClipboard.isEmpty();
    m_copy->setEnabled(selected && !currentRecord().isEmpty());
    m_paste->setEnabled(selected && clipboard);
    // The clipboard's name goes into the Paste caption with '&' doubled, so "R&B" shows as "Paste
    // R&B" instead of marking B as a mnemonic.
    m_paste->setText(clipboard ? QStringLiteral("&Paste ") +
                                     latin1(m_ctx.data.comboClipboard.name)
                                         .replace(QLatin1Char('&'), QStringLiteral("&&"))
                               : QStringLiteral("&Paste Combo"));
    m_save->setEnabled(selected && !currentRecord().isEmpty());
    m_load->setEnabled(selected);
    m_init->setEnabled(selected);
    m_menu->popup(at);
}

void ComboBankWindow::copyCombo() {
    const ComboRecord& r = currentRecord();
    if (r.isEmpty()) {
        return;
    }
    // The whole record is copied into the clipboard and the clipboard is marked full.
    m_ctx.data.comboClipboard = r;
    m_ctx.data.comboClipboardFull = true;
}

void ComboBankWindow::pasteCombo() {
    if (!m_ctx.data.comboClipboardFull || m_ctx.data.comboClipboard.isEmpty()) {
        return;
    }
    const EditorState& st = m_ctx.state();
    const int bank = st.currentComboBank;
    const int slot = st.currentComboSlot;
    // The clipboard record is copied first, so later changes to the clipboard do not affect this
    // paste.
    const ComboRecord record = m_ctx.data.comboClipboard;
    {
        BankCommand command(m_ctx.history.banks, BankWindow::ComboBank,
                            {BankContainerKind::ComboBank, bank}, "Paste into");
        command.markSent(!st.offlineEditing);
        m_combos.writeComboToSlot(record, bank, slot);
    }
    // The editor then takes it as it takes the instrument's dump of that slot.
    const DisplayOnlyScope quiet(m_ctx.state());
    m_combos.receiveComboDump(msg::comboDump(bank, slot, record.data));
}

void ComboBankWindow::initializeCombo() {
    // Sends the initial Combo's data under the fixed padded name; no BankCommand is made here.
    m_combos.sendCombo(initialCombo().data, kInitialComboName);
}

// --- keys ------------------------------------------------------------------------------------

bool ComboBankWindow::eventFilter(QObject* watched, QEvent* event) {
    // Keys with Ctrl or Alt do nothing here: no shortcut of this window or the main window's.
    const QEvent::Type type = event->type();
    // Accepting ShortcutOverride stops any shortcut from firing. It returns false so Qt then
    // delivers the key as a KeyPress, which this filter returns true for, so the grid never gets
    // it.
    if (type == QEvent::ShortcutOverride || type == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0) {
            event->accept();
            return type == QEvent::KeyPress;
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool ComboBankWindow::event(QEvent* event) {
    // The same rule for keys reaching the window itself, such as from a focused bar button:
    // shortcuts are overridden, and the key then takes the normal path.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) != 0) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void ComboBankWindow::closeEvent(QCloseEvent* event) {
    closeOrHide(*this, *event, true);
}

} // namespace veltrix
