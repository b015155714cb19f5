/*
 * Serves a two-column table of bank and slot references, reading each slot's label and name from
 * the shared Program banks at every call instead of copying them. setEntries swaps the whole list
 * under a model reset, and nameChanged asks views to redraw only the name cell of rows that point
 * at a renamed slot. Column numbers come from BankGridModel, so this list uses the same label and
 * name columns as the bank grid.
 */
#include "library/ui/slot_list_model.h"

#include "library/ui/bank_grid_model.h"

namespace veltrix {

void SlotListModel::setEntries(std::vector<SlotRef> entries) {
    beginResetModel();
    m_slots = std::move(entries);
    endResetModel();
}

// The same slot can appear on several rows, so every match is signalled, not just the first; a
// slot that is not listed signals nothing.
void SlotListModel::nameChanged(int bank, int slot) {
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i] == SlotRef{bank, slot}) {
            const QModelIndex cell = index(static_cast<int>(i), BankGridModel::kNameColumn);
            emit dataChanged(cell, cell, {Qt::DisplayRole});
        }
    }
}

int SlotListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_slots.size());
}

QVariant SlotListModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
        if (section == BankGridModel::kLabelColumn) {
            return QStringLiteral("Slot");
        }
        if (section == BankGridModel::kNameColumn) {
            return QStringLiteral("Name");
        }
    }
    return {};
}

int SlotListModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : BankGridModel::kFixedColumns;
}

// Each ref's bank and slot index m_banks directly, so setEntries must only be given refs inside
// the banks. Any column other than the label column is treated as the name.
QVariant SlotListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const SlotRef& ref = m_slots[static_cast<std::size_t>(index.row())];
    const bool label = index.column() == BankGridModel::kLabelColumn;
    if (role == Qt::DisplayRole) {
        if (label) {
            return QString::fromLatin1(slotLabel(ref.bank, ref.slot));
        }
        // The name is read from the banks on each call, so a rename shows after nameChanged
        // without a reset.
        const std::string& name =
            m_banks[static_cast<std::size_t>(ref.bank)][static_cast<std::size_t>(ref.slot)].name;
        return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    }
    if (role == Qt::AccessibleTextRole) {
        return spokenSlot(
            ref.bank, ref.slot,
            m_banks[static_cast<std::size_t>(ref.bank)][static_cast<std::size_t>(ref.slot)].name);
    }
    if (role == Qt::TextAlignmentRole) {
        return label ? QVariant(Qt::AlignCenter) : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    }
    return {};
}

} // namespace veltrix
