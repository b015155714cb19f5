#include "library/ui/bank_grid_model.h"

#include <QFont>

namespace veltrix {

BankGridModel::BankGridModel(int bank, QObject* parent) : QAbstractTableModel(parent) {
    m_bank = bank;
    m_names.fill(std::string(kNameLength, ' '));
}

void BankGridModel::setBank(int bank) {
    if (bank == m_bank) {
        return;
    }
    m_bank = bank;
    emit dataChanged(index(0, kLabelColumn), index(kSlotsPerBank - 1, kLabelColumn),
                     {Qt::DisplayRole});
}

void BankGridModel::setName(int row, const std::string& name) {
    if (!validRow(row) || m_names[static_cast<std::size_t>(row)] == name) {
        return;
    }
    m_names[static_cast<std::size_t>(row)] = name;
    const QModelIndex cell = index(row, kNameColumn);
    emit dataChanged(cell, cell, {Qt::DisplayRole});
}

void BankGridModel::setNames(const std::function<std::string(int row)>& nameOf) {
    for (int row = 0; row < kSlotsPerBank; ++row) {
        m_names[static_cast<std::size_t>(row)] = nameOf(row);
    }
    emit dataChanged(index(0, kNameColumn), index(kSlotsPerBank - 1, kNameColumn),
                     {Qt::DisplayRole});
}

const std::string& BankGridModel::name(int row) const {
    static const std::string none;
    return validRow(row) ? m_names[static_cast<std::size_t>(row)] : none;
}

QString BankGridModel::label(int row) const {
    return validRow(row) ? QString::fromLatin1(slotLabel(m_bank, row)) : QString();
}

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

void BankGridModel::setExtraColumns(int count, ExtraText text) {
    count = std::max(0, count);
    m_extraText = std::move(text);
    if (count != m_extraCount) {
        beginResetModel();
        m_extraCount = count;
        endResetModel();
        return;
    }
    refreshExtraColumns();
}

void BankGridModel::refreshExtraColumns() {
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
    case Qt::TextAlignmentRole:
        return column == kNameColumn ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                     : QVariant(Qt::AlignCenter);
    case Qt::FontRole:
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

Qt::ItemFlags BankGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::ItemIsDropEnabled;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsDropEnabled;
}

} // namespace veltrix
