/*
 * Keeps the grid's own selection state (the anchor, the far end of a Shift range and one flag per
 * slot) and copies it into Qt's selection model only so the view can paint it. The mouse and key
 * handlers change that state through selectSingle, selectRange and toggleRow, and each of these
 * ends in applySelection; of the three, only selectSingle emits rowEntered. A rename lays a line
 * edit, possibly shared with other grids, over the name cell, watches it through the event filter
 * and reports the typed text. Drags and drops go through the owner's callbacks and the Program
 * drag form.
 */
#include "library/ui/bank_grid.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

#include "app/ui/theme.h"
#include "editors/ui/name_field.h"
#include "library/ui/program_drag_mime.h"

namespace veltrix {

namespace {

constexpr char kReplacement = '?';
constexpr char16_t kFirstPrintable = 0x20;
constexpr char16_t kDelete = 0x7F;
constexpr char16_t kLastControl = 0x9F; // C1 controls end here
constexpr char16_t kLastLatin1 = 0xFF;
// Pixels added to the width of the label text in labelColumnWidth.
constexpr int kLabelPadding = 12;

// Rows run from 0 to kSlotsPerBank - 1; selectSingle, toggleRow and startRename index m_selected
// or the model with a row, so outside callers are checked here first.
bool isValidRow(int row) {
    return row >= 0 && row < kSlotsPerBank;
}

// What a screen reader calls the grid until its window names it otherwise.
QString bankName(int bank) {
    // Bank 0 gives "Bank A", bank 1 gives "Bank B", and so on.
    return QStringLiteral("Bank %1").arg(QChar(u'A' + bank));
}

} // namespace

std::string bankNameFromText(const QString& text) {
    std::string name;
    name.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Everything below the space, and DEL through the C1 controls (0x7F..0x9F), becomes a
        // blank. A pasted tab (0x09) therefore turns into one space.
        if (u < kFirstPrintable || (u >= kDelete && u <= kLastControl)) {
            name.push_back(' ');
        } else if (u > kLastLatin1) {
            // Beyond Latin-1 there is no byte to store, so '€' (0x20AC) becomes '?'.
            name.push_back(kReplacement);
        } else {
            // The UTF-16 unit is the Latin-1 code here, so 'é' (0xE9) is stored as the single byte
            // 0xE9.
            name.push_back(static_cast<char>(static_cast<unsigned char>(u)));
        }
    }
    return padName(name);
}

BankGrid::BankGrid(ProgramDragSource source, int bank, QWidget* parent)
    : QTableView(parent), m_model(bank), m_source(source),
      m_selected(static_cast<std::size_t>(kSlotsPerBank), false) {
    // The model is a member, so it lives exactly as long as the grid and needs no parent.
    setModel(&m_model);
    // Selection is the grid's own business (anchor, hold, re-selection); the view only paints
    // what the selection model says.
    setSelectionMode(QAbstractItemView::NoSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setShowGrid(false);
    setCornerButtonEnabled(false);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have one fixed height, which keeps the PageUp/PageDown step in keyPressEvent exact.
    verticalHeader()->setDefaultSectionSize(theme::metrics().rowHeight + 2);
    horizontalHeader()->setStretchLastSection(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setDragEnabled(false); // drags start here, from the anchor row, not from Qt's own logic
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    setContextMenuPolicy(Qt::DefaultContextMenu);
    setFocusPolicy(Qt::StrongFocus);
    // The condensed face of the value fields: a 16-character name fits the narrow list.
    theme::setFontRole(this, theme::Font::Value);
    // 0 asks for the default name column width computed from the font.
    fitColumns(0);
    setAccessibleName(bankName(bank));
}

void BankGrid::setBank(int bank) {
    // The name is replaced only while it is still the default for the old bank, so a name the
    // window gave the grid survives a bank change.
    if (accessibleName() == bankName(m_model.bank())) {
        setAccessibleName(bankName(bank));
    }
    m_model.setBank(bank);
}

BankGrid::~BankGrid() {
    // The QPointer is null if the box was already deleted elsewhere. A shared box must stop
    // sending its events to this grid, but only a box the grid made itself is deleted.
    if (m_renameBox != nullptr) {
        m_renameBox->removeEventFilter(this);
        if (m_ownsRenameBox) {
            delete m_renameBox.data();
        }
    }
}

// --- selection ------------------------------------------------------------------------------

std::vector<int> BankGrid::selectedRows() const {
    std::vector<int> rows;
    for (int r = 0; r < kSlotsPerBank; ++r) {
        if (m_selected[static_cast<std::size_t>(r)]) {
            rows.push_back(r);
        }
    }
    return rows;
}

void BankGrid::selectRow(int row, int column) {
    if (!isValidRow(row)) {
        return;
    }
    // selectSingle does no range check of its own, so this is the checked entry point for callers.
    selectSingle(row, column);
}

void BankGrid::selectSingle(int row, int column) {
    // Both ends are reset, so a later Shift range starts at this row.
    m_anchor = row;
    m_extent = row;
    std::fill(m_selected.begin(), m_selected.end(), false);
    m_selected[static_cast<std::size_t>(row)] = true;
    applySelection();
    scrollTo(m_model.index(row, BankGridModel::kNameColumn));
    // rowEntered is emitted even when the row already was the selected one, and carries the hold
    // flag so the owner can tell whether to act.
    emit rowEntered(row, column, m_held);
}

void BankGrid::extendSelectionTo(int row) {
    // Without an anchor there is no selection to extend. Only this one row is added; the extent is
    // left alone and no signal is emitted.
    if (!isValidRow(row) || m_anchor < 0) {
        return;
    }
    m_selected[static_cast<std::size_t>(row)] = true;
    applySelection();
}

void BankGrid::clearSelectedRows() {
    // With no anchor, Shift and Ctrl clicks act as plain clicks, and the arrow keys start again
    // from row 0.
    m_anchor = -1;
    m_extent = -1;
    std::fill(m_selected.begin(), m_selected.end(), false);
    applySelection();
}

// The anchor stays where it is. For example, anchor 5 and to 2 select rows 2..5, and m_extent
// becomes 2 for the next Shift step.
void BankGrid::selectRange(int from, int to) {
    m_extent = to;
    std::fill(m_selected.begin(), m_selected.end(), false);
    for (int r = std::min(from, to); r <= std::max(from, to); ++r) {
        m_selected[static_cast<std::size_t>(r)] = true;
    }
    applySelection();
    emit selectionExtended();
}

void BankGrid::toggleRow(int row) {
    if (row == m_anchor) {
        return; // the slot the instrument follows stays selected
    }
    const auto i = static_cast<std::size_t>(row);
    m_selected[i] = !m_selected[i];
    m_extent = m_anchor; // a later Shift range starts at the anchor again
    applySelection();
    emit selectionExtended();
}

// Runs of adjacent selected rows are merged into one range each. For example, rows 3, 4, 5 and 9
// become the ranges 3..5 and 9..9.
void BankGrid::applySelection() {
    QItemSelection selection;
    const int last = m_model.columnCount() - 1;
    for (int r = 0; r < kSlotsPerBank;) {
        if (!m_selected[static_cast<std::size_t>(r)]) {
            ++r;
            continue;
        }
        int end = r;
        while (end + 1 < kSlotsPerBank && m_selected[static_cast<std::size_t>(end + 1)]) {
            ++end;
        }
        selection.select(m_model.index(r, 0), m_model.index(end, last));
        r = end + 1;
    }
    // ClearAndSelect replaces whatever Qt held, so the painted selection always equals m_selected.
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (m_anchor >= 0) {
        // NoUpdate moves the focus cell to the anchor without changing the selection that was just
        // set.
        selectionModel()->setCurrentIndex(m_model.index(m_anchor, BankGridModel::kNameColumn),
                                          QItemSelectionModel::NoUpdate);
    }
}

// --- mouse and keys -------------------------------------------------------------------------

void BankGrid::mousePressEvent(QMouseEvent* event) {
    const QModelIndex cell = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton) {
        // A right click opens the menu for the selection as it is.
        event->accept();
        return;
    }
    setFocus(Qt::MouseFocusReason);
    // Reset first, so a drag can start only from a plain press that selected a row, never from a
    // Shift or Ctrl click.
    m_pressed = false;
    if (!cell.isValid()) {
        return;
    }
    const int row = cell.row();
    const Qt::KeyboardModifiers mods = event->modifiers();
    // Shift is tested before Ctrl, so Shift+Ctrl+click selects a range.
    if (m_multi != MultiSelection::None && m_anchor >= 0 && mods.testFlag(Qt::ShiftModifier)) {
        selectRange(m_anchor, row);
        return;
    }
    if (m_multi == MultiSelection::Any && m_anchor >= 0 && mods.testFlag(Qt::ControlModifier)) {
        toggleRow(row);
        return;
    }
    m_pressed = true;
    // The press position is the reference for the drag threshold in mouseMoveEvent.
    m_pressPos = event->position().toPoint();
    selectSingle(row, cell.column());
}

void BankGrid::mouseMoveEvent(QMouseEvent* event) {
    if (!m_pressed || !event->buttons().testFlag(Qt::LeftButton)) {
        return;
    }
    // Movement below Qt's start-drag distance still counts as a click, not a drag.
    if ((event->position().toPoint() - m_pressPos).manhattanLength() <
        QApplication::startDragDistance()) {
        return;
    }
    // Cleared before the drag, so one press starts at most one drag.
    m_pressed = false;
    // The drag carries the anchor row, which the press has just made the clicked row.
    std::unique_ptr<QMimeData> mime = dragData();
    if (mime == nullptr) {
        return;
    }
    auto* drag = new QDrag(this);
    drag->setMimeData(mime.release());
    // Only a copy is offered; the grid never removes anything itself.
    drag->exec(Qt::CopyAction);
}

void BankGrid::mouseReleaseEvent(QMouseEvent* event) {
    // The event is accepted without the base class, so QTableView's own release handling never
    // touches the selection.
    m_pressed = false;
    event->accept();
}

void BankGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    const QModelIndex cell = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !cell.isValid()) {
        return;
    }
    // The first press of the double click already selected the row; clearing the flag stops a move
    // after the double click from starting a drag.
    m_pressed = false;
    if (m_renameEnabled) {
        startRename(cell.row());
    }
}

void BankGrid::keyPressEvent(QKeyEvent* event) {
    int target = -1;
    // Rows that fit in the viewport minus one, and at least 1. For example, a viewport of 300 px
    // with rows of 20 px gives a step of 14.
    const int page = std::max(1, viewport()->height() / std::max(1, rowHeight(0)) - 1);
    const bool extending = m_multi != MultiSelection::None && m_anchor >= 0 &&
                           event->modifiers().testFlag(Qt::ShiftModifier);
    // Shift moves the far end of the range; otherwise the anchor moves.
    const int from = m_anchor < 0 ? 0 : (extending ? m_extent : m_anchor);
    switch (event->key()) {
    case Qt::Key_Up:
        // With nothing selected, Up and Down both select row 0.
        target = m_anchor < 0 ? 0 : from - 1;
        break;
    case Qt::Key_Down:
        target = m_anchor < 0 ? 0 : from + 1;
        break;
    case Qt::Key_PageUp:
        target = from - page;
        break;
    case Qt::Key_PageDown:
        target = from + page;
        break;
    case Qt::Key_Home:
        target = 0;
        break;
    case Qt::Key_End:
        target = kSlotsPerBank - 1;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // What a double click on the selected row does.
        event->accept();
        if (m_renameEnabled && m_anchor >= 0) {
            startRename(m_anchor);
        }
        return;
    default:
        // Typed characters do nothing here; they are not a search.
        event->accept();
        return;
    }
    event->accept();
    // Clamped to the bank, so PageUp from row 3 lands on row 0.
    target = std::clamp(target, 0, kSlotsPerBank - 1);
    if (extending) {
        // Shift with the arrows widens the selection from the anchor; the instrument stays.
        selectRange(m_anchor, target);
        // selectRange does not scroll, so the moved end is brought into view here.
        scrollTo(m_model.index(target, BankGridModel::kNameColumn));
        return;
    }
    // A key that leaves the anchor where it was emits nothing. For example, Up on row 0 clamps
    // back to row 0.
    if (target != m_anchor) {
        selectSingle(target, BankGridModel::kNameColumn);
    }
}

void BankGrid::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    // The grid builds no menu; the owner shows one for the current selection at this screen
    // position.
    emit menuRequested(event->globalPos());
}

// --- rename ---------------------------------------------------------------------------------

void BankGrid::setRenameBox(QLineEdit* box) {
    // The previous box is detached first, and deleted only if this grid made it.
    if (m_renameBox != nullptr) {
        m_renameBox->removeEventFilter(this);
        if (m_ownsRenameBox) {
            delete m_renameBox.data();
        }
    }
    // A box given from outside is never owned; startRename sets the flag afterwards for a box it
    // makes itself.
    m_ownsRenameBox = false;
    m_renameBox = box;
    if (box != nullptr) {
        // The name goes to the instrument: the box takes only what it can store.
        NameRules::attach(box);
        box->installEventFilter(this);
        // A shared box is connected to every grid it was given to; only the grid whose rename is
        // open reacts.
        connect(box, &QLineEdit::returnPressed, this, [this] {
            if (isRenaming()) {
                endRename(true);
            }
        });
    }
}

void BankGrid::startRename(int row) {
    if (!isValidRow(row)) {
        return;
    }
    // A rename already open on this grid is kept before another row is opened.
    if (isRenaming()) {
        endRename(true);
    }
    if (m_renameBox == nullptr) {
        auto* box = new QLineEdit(viewport());
        box->setObjectName(QStringLiteral("RenTxT"));
        box->hide();
        setRenameBox(box);
        // Set after setRenameBox, because setRenameBox resets the flag to false.
        m_ownsRenameBox = true;
    }
    m_renameRow = row;
    const std::string& stored = m_model.name(row);
    m_renameBox->setText(
        QString::fromLatin1(stored.data(), static_cast<qsizetype>(stored.size())).trimmed());
    placeRenameBox();
    m_renameBox->selectAll();
    m_renameBox->raise();
    m_renameBox->show();
    m_renameBox->setFocus(Qt::OtherFocusReason);
}

void BankGrid::placeRenameBox() {
    const QModelIndex cell = m_model.index(m_renameRow, BankGridModel::kNameColumn);
    // Scrolled first, so visualRect gives the cell's place on screen.
    scrollTo(cell);
    const QRect r = visualRect(cell);
    QWidget* area = m_renameBox->parentWidget();
    // The box's parent may be another widget when the box is shared, so the cell's corner is
    // mapped from the viewport into the parent's coordinates.
    const QPoint topLeft =
        area != nullptr ? area->mapFromGlobal(viewport()->mapToGlobal(r.topLeft())) : r.topLeft();
    m_renameBox->setGeometry(QRect(topLeft, r.size()));
}

void BankGrid::finishRename() {
    if (isRenaming()) {
        endRename(true);
    }
}

void BankGrid::endRename(bool keep) {
    const int row = m_renameRow;
    // Without this, the FocusOut that hiding the box causes would reach eventFilter while the
    // rename still looked open and end it a second time.
    m_renameRow = -1; // before hiding: the focus leaving the box must not end it twice
    // The text is read before the box is hidden and before any signal handler can change it.
    const QString text = m_renameBox != nullptr ? m_renameBox->text() : QString();
    if (m_renameBox != nullptr) {
        const bool hadFocus = m_renameBox->hasFocus();
        m_renameBox->hide();
        // The focus is pulled back only if the box had it, so a click that moved the focus
        // elsewhere keeps it there.
        if (hadFocus) {
            setFocus(Qt::OtherFocusReason);
        }
    }
    // On Escape nothing is emitted and the stored name stays as it was.
    if (keep) {
        emit renameFinished(row, text);
    }
}

bool BankGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_renameBox && isRenaming()) {
        // Losing the focus keeps the typed name, as Enter does.
        if (event->type() == QEvent::FocusOut) {
            endRename(true);
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Escape) {
                endRename(false); // Escape leaves the name as it was
                return true;
            }
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Ended here: the box would pass the key on to the grid, which would open
                // the box again.
                endRename(true);
                return true;
            }
        }
    }
    // Events of any other object, and of the box while no rename is open, go on to the base class.
    return QTableView::eventFilter(watched, event);
}

// --- drag and drop --------------------------------------------------------------------------

void BankGrid::setDropHandler(DropHandler handler) {
    m_drop = std::move(handler);
}

std::unique_ptr<QMimeData> BankGrid::dragData() const {
    // Without a drag callback nothing may be dragged.
    if (m_anchor < 0 || !m_dragAllowed || !m_dragAllowed(m_anchor)) {
        return nullptr;
    }
    return programDragMime(ProgramDrag{m_source, m_model.bank(), m_anchor});
}

bool BankGrid::acceptsDrop(const QMimeData* mime) const {
    // Both a readable Program drag form and an owner that accepts it are needed.
    const std::optional<ProgramDrag> drag = programDragFrom(mime);
    return drag && m_drop.accepts && m_drop.accepts(*drag);
}

void BankGrid::dragEnterEvent(QDragEnterEvent* event) {
    if (acceptsDrop(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void BankGrid::dragMoveEvent(QDragMoveEvent* event) {
    // Checked on every move, so the pointer shows at once whether this grid takes the drop.
    if (acceptsDrop(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void BankGrid::dropEvent(QDropEvent* event) {
    const std::optional<ProgramDrag> drag = programDragFrom(event->mimeData());
    // Checked once more at the drop, and the drop also needs a handler to receive it.
    if (!drag || !m_drop.accepts || !m_drop.accepts(*drag) || !m_drop.dropped) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    const QModelIndex cell = indexAt(event->position().toPoint());
    // -1 tells the owner the drop landed below the last row.
    m_drop.dropped(*drag, cell.isValid() ? cell.row() : -1);
}

// --- columns --------------------------------------------------------------------------------

int BankGrid::labelColumnWidth() const {
    // "W000" serves as a wide sample of the label text, plus fixed padding.
    return fontMetrics().horizontalAdvance(QStringLiteral("W000")) + kLabelPadding;
}

void BankGrid::fitColumns(int nameWidth) {
    setColumnWidth(BankGridModel::kLabelColumn, labelColumnWidth());
    if (nameWidth > 0) {
        setColumnWidth(BankGridModel::kNameColumn, nameWidth);
    } else {
        // With no width given, the name column is sized for a stored name plus two average
        // characters of margin.
        setColumnWidth(BankGridModel::kNameColumn,
                       fontMetrics().averageCharWidth() * (kNameLength + 2));
    }
}

} // namespace veltrix
