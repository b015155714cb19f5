#pragma once

// The sequencer window's template list as a table: the 1-based position in three digits and
// the template's name. The list itself is owned here and lives while the program runs.

#include <QAbstractTableModel>
#include <vector>

#include "files/template_files.h"

namespace veltrix {

class SequenceTemplateModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    [[nodiscard]] const std::vector<SequenceTemplate>& templates() const { return m_list; }
    // Replaces the whole list (a bank or a file), or appends one ("ADD").
    void replace(std::vector<SequenceTemplate> list);
    void append(SequenceTemplate t);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role) const override;

private:
    std::vector<SequenceTemplate> m_list;
};

} // namespace veltrix
