/*
 * Grids for the librarian windows: ProgramTableModel keeps no rows of its own and asks its Source
 * callbacks for the count and each cell, so reset() or rowsChanged() must follow every change to
 * what those callbacks return. ProgramTableView reports each user choice once through rowChosen
 * and stays quiet for its own selectRange moves. It carries drags as ProgramDrag data, hands drops
 * to onDrop and tells onDragOver which row a drag is over.
 */
#include "library/ui/program_table.h"

#include <QAction>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFont>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>

#include "app/ui/theme.h"
#include "library/ui/program_drag_mime.h"

namespace veltrix {

// Qt::WidgetShortcut makes the keys fire only while the menu widget itself has the focus, so the
// caption shows them without competing with window-wide shortcuts of the same keys.
QAction* addMenuItem(QMenu* menu, const QString& caption, const char* name,
                     std::function<void()> action, const QKeySequence& keys) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    if (!keys.isEmpty()) {
        a->setShortcut(keys);
        a->setShortcutContext(Qt::WidgetShortcut);
    }
    QObject::connect(a, &QAction::triggered, menu, [action = std::move(action)] { action(); });
    return a;
}

ProgramTableModel::ProgramTableModel(QStringList headers, Source source, QObject* parent)
    : QAbstractTableModel(parent), m_headers(std::move(headers)), m_source(std::move(source)) {}

int ProgramTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_source.rows();
}

int ProgramTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_headers.size());
}

QVariant ProgramTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return m_source.text(index.row(), index.column());
    case Qt::AccessibleTextRole:
        return spokenRow(index.row());
    case Qt::FontRole:
        // bold is optional, so it is checked for being set before it is called; cells that are not
        // bold keep the view's font.
        if (m_source.bold && m_source.bold(index.row())) {
            QFont f = theme::font(theme::Font::Body);
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::TextAlignmentRole:
        return index.column() == 0 && m_centred ? QVariant(Qt::AlignCenter)
                                                : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

// Without a spoken callback the non-blank cells are trimmed and joined by single spaces, so cells
// "001", " " and "Fat Bass " read as "001 Fat Bass".
QString ProgramTableModel::spokenRow(int row) const {
    if (m_source.spoken) {
        return m_source.spoken(row);
    }
    QStringList parts;
    for (int c = 0; c < columnCount(); ++c) {
        const QString t = m_source.text(row, c).trimmed();
        if (!t.isEmpty()) {
            parts << t;
        }
    }
    return parts.join(QLatin1Char(' '));
}

QVariant ProgramTableModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section < m_headers.size()) {
        return m_headers[section];
    }
    return {};
}

// Nothing changes between the two calls because the rows live in the source; the reset makes
// attached views drop their cached rows and selection and ask rowCount again.
void ProgramTableModel::reset() {
    beginResetModel();
    endResetModel();
}

void ProgramTableModel::rowsChanged(int first, int last) {
    // An empty or negative range, such as rowsChanged(3, 1), emits nothing.
    if (first > last || first < 0) {
        return;
    }
    emit dataChanged(index(first, 0), index(last, columnCount() - 1));
}

ProgramTableView::ProgramTableView(QWidget* parent) : QTableView(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DragDrop);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(theme::metrics().rowHeight + 2);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setHighlightSections(false);
    setShowGrid(false);
    setAlternatingRowColors(true);
    setWordWrap(false);
}

bool ProgramTableView::dropProgram(const ProgramDrag& drag, int row) {
    return onDrop && onDrop(drag, row);
}

std::vector<int> ProgramTableView::selectedRowList() const {
    std::vector<int> rows;
    if (selectionModel() == nullptr) {
        return rows;
    }
    for (const QModelIndex& i : selectionModel()->selectedRows()) {
        rows.push_back(i.row());
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

int ProgramTableView::firstSelectedRow() const {
    const auto rows = selectedRowList();
    return rows.empty() ? -1 : rows.front();
}

void ProgramTableView::selectRange(int first, int last) {
    if (model() == nullptr || first < 0 || first >= model()->rowCount()) {
        clearSelection();
        return;
    }
    // first must be a valid row, else the selection is cleared; last is then clamped into
    // first..rowCount-1, so with 10 rows selectRange(8, 20) selects 8..9 and selectRange(5, 2)
    // selects only 5.
    last = std::clamp(last, first, model()->rowCount() - 1);
    // Raised around the selection change so currentChanged does not report this move as the user's
    // choice.
    m_programMove = true;
    const QItemSelection range(model()->index(first, 0),
                               model()->index(last, model()->columnCount() - 1));
    selectionModel()->setCurrentIndex(model()->index(first, 0), QItemSelectionModel::NoUpdate);
    selectionModel()->select(range, QItemSelectionModel::ClearAndSelect);
    scrollTo(model()->index(first, 0));
    m_programMove = false;
}

void ProgramTableView::mousePressEvent(QMouseEvent* event) {
    // Raised while the base class handles the press so currentChanged stays quiet; the press is
    // then reported once below, also when the row was already current.
    m_pressing = true;
    QTableView::mousePressEvent(event);
    m_pressing = false;
    const QModelIndex at = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && at.isValid()) {
        emit rowChosen(at.row());
    }
}

void ProgramTableView::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The keypad flag is dropped so the numeric keypad's Enter counts like the main Enter key.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (enter && mods == Qt::NoModifier && currentIndex().isValid() &&
        state() != QAbstractItemView::EditingState) {
        event->accept();
        emit doubleClicked(currentIndex());
        return;
    }
    QTableView::keyPressEvent(event);
}

void ProgramTableView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    // Only moves made with the keys get through: presses are reported by mousePressEvent,
    // selectRange moves are silent, and a move to another column of the same row is not a new
    // choice.
    if (!m_pressing && !m_programMove && current.isValid() && current.row() != previous.row()) {
        emit rowChosen(current.row());
    }
}

// The offered actions are ignored: the drag always comes from the current row and runs as a copy;
// an unset dragFor, or a row it refuses, starts nothing.
void ProgramTableView::startDrag(Qt::DropActions /*actions*/) {
    const QModelIndex current = currentIndex();
    if (!dragFor || !current.isValid()) {
        return;
    }
    const auto drag = dragFor(current.row());
    if (!drag) {
        return;
    }
    auto* d = new QDrag(this);
    d->setMimeData(programDragMime(*drag).release());
    d->exec(Qt::CopyAction);
}

void ProgramTableView::dragEnterEvent(QDragEnterEvent* event) {
    if (onDrop && programDragFrom(event->mimeData())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void ProgramTableView::dragMoveEvent(QDragMoveEvent* event) {
    if (!onDrop || !programDragFrom(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    if (onDragOver) {
        // indexAt gives an invalid index below the last row, so the window is told -1 there as
        // well as when the drag leaves.
        onDragOver(indexAt(event->position().toPoint()).row());
    }
}

void ProgramTableView::dragLeaveEvent(QDragLeaveEvent* event) {
    if (onDragOver) {
        onDragOver(-1);
    }
    QTableView::dragLeaveEvent(event);
}

void ProgramTableView::dropEvent(QDropEvent* event) {
    const auto drag = programDragFrom(event->mimeData());
    // The hover mark is cleared before the drop is judged, so it goes whether the drop is taken or
    // refused.
    if (onDragOver) {
        onDragOver(-1);
    }
    if (!drag) {
        event->ignore();
        return;
    }
    if (dropProgram(*drag, indexAt(event->position().toPoint()).row())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

} // namespace veltrix
