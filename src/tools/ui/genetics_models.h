#pragma once

// The lists of the genetics window: a parent list (the 128 slots of one Program bank), the
// kids and the top offspring (numbered Programs that start Program drags), and the exclusion
// grid (index, mark, parameter name).

#include <QAbstractListModel>
#include <QAbstractTableModel>

#include <functional>
#include <vector>

#include "instrument/catalogue.h"
#include "instrument/instrument_data.h"
#include "library/program_drag.h"
#include "tools/genetics.h"

namespace veltrix {

// One Program bank as the bank window lists it: slot label, two blanks, name.
class ParentListModel : public QAbstractListModel {
    Q_OBJECT
public:
    ParentListModel(const ProgramBanks& banks, QObject* parent = nullptr);

    void showBank(int bank);
    [[nodiscard]] int bank() const { return m_bank; }
    // The names may have changed since the list was filled; the selection stays.
    void refreshNames();

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;

private:
    const ProgramBanks& m_banks;
    int m_bank = 0;
};

// Kids ("001   name") or top offspring ("001  name"). Only records that hold a Program are
// listed; a drag carries the source and the row where it began.
class OffspringListModel : public QAbstractListModel {
    Q_OBJECT
public:
    OffspringListModel(const std::vector<ProgramRecord>& records, ProgramDragSource source,
                       QObject* parent = nullptr);

    // Refills the list from the records.
    void refill();
    // A Program drag dropped on the list; unset: the list takes no drops.
    std::function<bool(const ProgramDrag& drag)> dropped;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    [[nodiscard]] QStringList mimeTypes() const override;
    [[nodiscard]] QMimeData* mimeData(const QModelIndexList& indexes) const override;
    [[nodiscard]] Qt::DropActions supportedDragActions() const override;
    [[nodiscard]] Qt::DropActions supportedDropActions() const override;
    [[nodiscard]] bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row,
                                       int column, const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

private:
    const std::vector<ProgramRecord>& m_records;
    ProgramDragSource m_source;
    int m_count = 0;
};

// "000".."191", "X" when excluded, the catalogue name.
class ExclusionModel : public QAbstractTableModel {
    Q_OBJECT
public:
    ExclusionModel(const Exclusions& excluded, const Catalogue& catalogue,
                   QObject* parent = nullptr);

    // The marks of these indices (all when empty) are shown again.
    void marksChanged(const std::vector<int>& indices = {});

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role) const override;

private:
    const Exclusions& m_excluded;
    const Catalogue& m_catalogue;
};

} // namespace veltrix
