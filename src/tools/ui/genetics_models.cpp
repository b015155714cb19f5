/*
 * Provides the Qt item models behind the genetics window. The first is a list of one Program
 * bank's slots. The second is a list of offspring records whose rows can be dragged out as Program
 * drags and which takes drops only while a callback is set. The third is a three-column table of
 * data indices with their exclusion mark and catalogue name. Each model holds references to data
 * owned by the window or context, so the owner must call showBank, refreshNames, refill or
 * marksChanged after changing that data for the views to redraw.
 */
#include "tools/ui/genetics_models.h"

#include <QMimeData>

#include "app/ui/display_text.h"
#include "library/ui/program_drag_mime.h"

namespace veltrix {

namespace {

// The columns are index, mark and parameter name.
constexpr int kExclusionColumns = 3;

// Zero-pads the position to three digits: position 7 with a three-blank gap gives "007" and the
// three blanks, then the padded name.
QString numbered(int position, const char* gap, const std::string& name) {
    return QStringLiteral("%1").arg(position, 3, 10, QLatin1Char('0')) + QLatin1String(gap) +
           displayText(padName(name));
}

} // namespace

// --- ParentListModel --------------------------------------------------------------------------

ParentListModel::ParentListModel(const ProgramBanks& banks, QObject* parent)
    : QAbstractListModel(parent), m_banks(banks) {}

void ParentListModel::showBank(int bank) {
    // A reset rather than dataChanged, since every row changes at once. A model reset also clears
    // the view's selection.
    beginResetModel();
    m_bank = bank;
    endResetModel();
}

void ParentListModel::refreshNames() {
    // Only the display role of every slot's row is reported as changed, so the view keeps its
    // current row.
    emit dataChanged(index(0), index(kSlotsPerBank - 1), {Qt::DisplayRole});
}

int ParentListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: only the invisible root has children.
    return parent.isValid() ? 0 : kSlotsPerBank;
}

QVariant ParentListModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) {
        return {};
    }
    const ProgramRecord& r =
        m_banks[static_cast<std::size_t>(m_bank)][static_cast<std::size_t>(index.row())];
    return displayText(slotLabel(m_bank, index.row()) + "  " + padName(r.name));
}

// --- OffspringListModel -----------------------------------------------------------------------

OffspringListModel::OffspringListModel(const std::vector<ProgramRecord>& records,
                                       ProgramDragSource source, QObject* parent)
    : QAbstractListModel(parent), m_records(records), m_source(source) {
    refill();
}

void OffspringListModel::refill() {
    beginResetModel();
    // Counts records up to the first empty one. A record after an empty one is not listed even if
    // it holds data, so row r always maps to record r.
    m_count = 0;
    for (const ProgramRecord& r : m_records) {
        if (r.isEmpty()) {
            break;
        }
        ++m_count;
    }
    endResetModel();
}

int OffspringListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_count;
}

QVariant OffspringListModel::data(const QModelIndex& index, int role) const {
    // Rows at or past m_count return nothing.
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= m_count) {
        return {};
    }
    const char* gap = m_source == ProgramDragSource::Kid ? "   " : "  ";
    return numbered(index.row() + 1, gap, m_records[static_cast<std::size_t>(index.row())].name);
}

Qt::ItemFlags OffspringListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractListModel::flags(index);
    if (index.isValid()) {
        f |= Qt::ItemIsDragEnabled;
    }
    // Drops are allowed only while the dropped callback is set; an empty std::function tests
    // false.
    if (dropped) {
        f |= Qt::ItemIsDropEnabled;
    }
    return f;
}

QStringList OffspringListModel::mimeTypes() const {
    return {QString::fromLatin1(kProgramDragMimeType)};
}

QMimeData* OffspringListModel::mimeData(const QModelIndexList& indexes) const {
    if (indexes.isEmpty()) {
        // Qt's drag machinery takes ownership of the returned QMimeData, hence release().
        return nullptr;
    }
    ProgramDrag drag;
    drag.source = m_source;
    // Only the first index's row is carried.
    drag.index = indexes.front().row();
    return programDragMime(drag).release();
}

Qt::DropActions OffspringListModel::supportedDragActions() const {
    return Qt::CopyAction;
}

Qt::DropActions OffspringListModel::supportedDropActions() const {
    // Without a callback the list refuses drops outright.
    return dropped ? Qt::CopyAction : Qt::IgnoreAction;
}

bool OffspringListModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int, int,
                                         const QModelIndex&) const {
    // Accepted only when the MIME data decodes as a Program drag.
    return dropped && programDragFrom(data).has_value();
}

bool OffspringListModel::dropMimeData(const QMimeData* data, Qt::DropAction, int, int,
                                      const QModelIndex&) {
    const auto drag = programDragFrom(data);
    // The callback decides, and its return value becomes the result of the drop.
    return drag && dropped && dropped(*drag);
}

// --- ExclusionModel ---------------------------------------------------------------------------

ExclusionModel::ExclusionModel(const Exclusions& excluded, const Catalogue& catalogue,
                               QObject* parent)
    : QAbstractTableModel(parent), m_excluded(excluded), m_catalogue(catalogue) {}

void ExclusionModel::marksChanged(const std::vector<int>& indices) {
    // An empty list means all: the mark column is refreshed for every data index.
    if (indices.empty()) {
        emit dataChanged(index(0, 1), index(kProgramDataSize - 1, 1), {Qt::DisplayRole});
        return;
    }
    for (int j : indices) {
        // One signal per index, since the indices need not be contiguous.
        emit dataChanged(index(j, 1), index(j, 1), {Qt::DisplayRole});
    }
}

int ExclusionModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kProgramDataSize;
}

int ExclusionModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kExclusionColumns;
}

QVariant ExclusionModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    // The index and mark columns are centred; the name column keeps the default alignment.
    if (role == Qt::TextAlignmentRole && index.column() < 2) {
        return Qt::AlignCenter;
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    const int j = index.row();
    switch (index.column()) {
    case 0:
        return QStringLiteral("%1").arg(j, 3, 10, QLatin1Char('0'));
    case 1:
        // "X" when the bit is set, empty otherwise.
        return m_excluded.test(static_cast<std::size_t>(j)) ? QStringLiteral("X") : QString();
    default:
        return displayText(m_catalogue.name(j));
    }
}

QVariant ExclusionModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) {
        return {};
    }
    switch (section) {
    case 0:
        return QStringLiteral("No.");
    case 1:
        return QStringLiteral("Excl.");
    default:
        return QStringLiteral("Parameter");
    }
}

} // namespace veltrix
