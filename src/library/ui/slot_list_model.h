#pragma once

// A list of Program slots from any of the four banks (slot label and name), as the bank
// window's filter shows what it found.

#include <QAbstractTableModel>

#include <vector>

#include "instrument/instrument_data.h"
#include "library/program_filter.h"

namespace veltrix {

class SlotListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SlotListModel(const ProgramBanks& banks, QObject* parent = nullptr)
        : QAbstractTableModel(parent), m_banks(banks) {}

    void setEntries(std::vector<SlotRef> entries);
    [[nodiscard]] const std::vector<SlotRef>& entries() const { return m_slots; }
    // A slot's name changed: its row shows the new one.
    void nameChanged(int bank, int slot);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role) const override;

private:
    const ProgramBanks& m_banks;
    std::vector<SlotRef> m_slots;
};

} // namespace veltrix
