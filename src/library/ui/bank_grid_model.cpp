/*
 * Serves one bank's slots to Qt views as a flat table. Each row is a slot with a label column, a
 * name column and any extra columns, whose text comes from a caller-supplied function when a view
 * asks. Names are stored as byte strings and become Latin-1 QStrings only when read. The bank
 * number is used only to build labels and spoken text. Each setter compares against the stored
 * state and reports only the cells and roles it touched; setExtraColumns alone resets the model,
 * and only when the column count changes.
 */
#include "library/ui/bank_grid_model.h"

#include <QFont>

namespace veltrix {

// The slot label is split after its first character, so "A001" is spoken as "Bank A slot 001". The
// name is trimmed, so a name of only spaces adds nothing and "Fat Bass  " appends " Fat Bass".
QString spokenSlot(int bank, int slot, const std::string& name) {
    const std::string label = slotLabel(bank, slot); // "A001"
    QString text = QStringLiteral("Bank %1 slot %2")
                       .arg(QString::fromLatin1(label.substr(0, 1).c_str()),
                            QString::fromLatin1(label.substr(1).c_str()));
    const QString trimmed =
        QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())).trimmed();
    if (!trimmed.isEmpty()) {
        text += QLatin1Char(' ') + trimmed;
    }
    return text;
}

BankGridModel::BankGridModel(int bank, QObject* parent) : QAbstractTableModel(parent) {
    m_bank = bank;
    // Every name starts as kNameLength spaces, not an empty string, so a new model shows blank
    // names of full width and spokenSlot trims them away.
    m_names.fill(std::string(kNameLength, ' '));
}

void BankGridModel::setBank(int bank) {
    // Only labels and spoken text depend on the bank, so the stored names stay and every row's
    // Display and AccessibleText roles are refreshed; fonts are left alone.
    if (bank == m_bank) {
        return;
    }
    m_bank = bank;
    emit dataChanged(index(0, 0), index(kSlotsPerBank - 1, columnCount() - 1),
                     {Qt::DisplayRole, Qt::AccessibleTextRole});
}

void BankGridModel::setName(int row, const std::string& name) {
    // An out-of-range row or an unchanged name is ignored, so setting the same name twice emits
    // nothing.
    if (!validRow(row) || m_names[static_cast<std::size_t>(row)] == name) {
        return;
    }
    m_names[static_cast<std::size_t>(row)] = name;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1),
                     {Qt::DisplayRole, Qt::AccessibleTextRole});
}

// nameOf is called once per row, from 0 to kSlotsPerBank - 1 in order, with no comparison. All
// names are replaced before a single dataChanged, so views repaint once instead of once per row.
void BankGridModel::setNames(const std::function<std::string(int row)>& nameOf) {
    for (int row = 0; row < kSlotsPerBank; ++row) {
        m_names[static_cast<std::size_t>(row)] = nameOf(row);
    }
    emit dataChanged(index(0, 0), index(kSlotsPerBank - 1, columnCount() - 1),
                     {Qt::DisplayRole, Qt::AccessibleTextRole});
}

const std::string& BankGridModel::name(int row) const {
    // An out-of-range row gets a function-local static empty string, so the returned reference
    // stays valid without any row behind it.
    static const std::string none;
    return validRow(row) ? m_names[static_cast<std::size_t>(row)] : none;
}

QString BankGridModel::spokenRow(int row) const {
    return validRow(row) ? spokenSlot(m_bank, row, m_names[static_cast<std::size_t>(row)])
                         : QString();
}

// Only horizontal DisplayRole headers exist. Sections past the two fixed columns index
// m_extraHeaders, and an extra without a header gives an empty string: with three headers and five
// extras, section 6 is extra 4 and gives "".
QVariant BankGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= columnCount()) {
        return {};
    }
    if (section == kLabelColumn) {
        return QStringLiteral("Slot");
    }
    if (section == kNameColumn) {
        return QStringLiteral("Name");
    }
    const int extra = section - kFixedColumns;
    return extra < m_extraHeaders.size() ? m_extraHeaders[extra] : QString();
}

QString BankGridModel::label(int row) const {
    return validRow(row) ? QString::fromLatin1(slotLabel(m_bank, row)) : QString();
}

// Any invalid row becomes -1, so every request for no bold compares equal. Both the old and the
// new row get a FontRole refresh, and refreshRow skips -1: going from none to row 5 refreshes only
// row 5.
void BankGridModel::setBoldRow(int row) {
    if (!validRow(row)) {
        row = -1;
    }
    if (row == m_boldRow) {
        return;
    }
    const int old = m_boldRow;
    m_boldRow = row;
    refreshRow(old);
    refreshRow(row);
}

// A negative count is clamped to 0. The text function and headers are replaced in every case. A
// new count resets the model so views ask for columnCount again; an unchanged count only repaints
// the extra cells.
void BankGridModel::setExtraColumns(int count, ExtraText text, QStringList headers) {
    count = std::max(0, count);
    m_extraText = std::move(text);
    m_extraHeaders = std::move(headers);
    if (count != m_extraCount) {
        beginResetModel();
        m_extraCount = count;
        endResetModel();
        return;
    }
    refreshExtraColumns();
}

void BankGridModel::refreshExtraColumns() {
    // With no extra columns, the range would end before it starts, so nothing is emitted.
    if (m_extraCount > 0) {
        emit dataChanged(index(0, kFixedColumns),
                         index(kSlotsPerBank - 1, kFixedColumns + m_extraCount - 1),
                         {Qt::DisplayRole});
    }
}

void BankGridModel::refreshRow(int row) {
    if (validRow(row)) {
        emit dataChanged(index(row, 0), index(row, columnCount() - 1), {Qt::FontRole});
    }
}

// Flat table: only the invisible root has rows, and a child index has none.
int BankGridModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kSlotsPerBank;
}

int BankGridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kFixedColumns + m_extraCount;
}

QVariant BankGridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !validRow(index.row())) {
        return {};
    }
    const int row = index.row();
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
        if (column == kLabelColumn) {
            return label(row);
        }
        if (column == kNameColumn) {
            const std::string& n = m_names[static_cast<std::size_t>(row)];
            return QString::fromLatin1(n.data(), static_cast<qsizetype>(n.size()));
        }
        return m_extraText ? m_extraText(row, column - kFixedColumns) : QString();
    case Qt::AccessibleTextRole:
        if (column >= kFixedColumns) {
            // An extra column reads as the row, its header and its text: "..., Part 1 A005".
            const int extra = column - kFixedColumns;
            const QString header = headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
            const QString text = m_extraText ? m_extraText(row, extra).trimmed() : QString();
            // If the header or the text is empty (a spacer column, or a slot whose extra text is
            // blank), the cell is read as its row alone.
            if (!header.isEmpty() && !text.isEmpty()) {
                return spokenRow(row) + QStringLiteral(", ") + header + QLatin1Char(' ') + text;
            }
        }
        return spokenRow(row);
    case Qt::TextAlignmentRole:
        return column == kNameColumn ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                     : QVariant(Qt::AlignCenter);
    case Qt::FontRole:
        // Only the bold row returns a font; other rows return nothing and keep the view's own
        // font.
        if (row == m_boldRow) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}

// The invalid index also accepts drops, so a view can take a drop on space that has no item.
Qt::ItemFlags BankGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::ItemIsDropEnabled;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

} // namespace veltrix
