#pragma once

// The rows of one bank as every bank list shows them: 128 rows of slot label ("A001") and name,
// the current slot in bold, and optionally more columns whose texts the owner supplies (the
// Combo bank window's part columns). Names are byte strings, one Latin-1 character each, exactly
// as stored.

#include <QAbstractTableModel>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <string>

#include "instrument/instrument_data.h"

namespace veltrix {

// What a screen reader says for a slot: "Bank A slot 001 Fat Bass", without a blank name.
[[nodiscard]] QString spokenSlot(int bank, int slot, const std::string& name);

class BankGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kLabelColumn = 0;
    static constexpr int kNameColumn = 1;
    static constexpr int kFixedColumns = 2;

    // Text of an extra column (0-based among the extras) of a row.
    using ExtraText = std::function<QString(int row, int extraColumn)>;

    explicit BankGridModel(int bank = 0, QObject* parent = nullptr);

    // The bank whose letter the labels carry; the names stay until they are set.
    void setBank(int bank);
    [[nodiscard]] int bank() const { return m_bank; }

    void setName(int row, const std::string& name);
    // Every row at once (one refresh for the whole list).
    void setNames(const std::function<std::string(int row)>& nameOf);
    [[nodiscard]] const std::string& name(int row) const;
    [[nodiscard]] QString label(int row) const;

    // The row shown in bold (the current slot), -1 for none.
    void setBoldRow(int row);
    [[nodiscard]] int boldRow() const { return m_boldRow; }

    // Extra columns after the name, centred; their texts are read when shown, so a caller
    // that changed what they show calls refreshExtraColumns().
    // headers name them for screen readers (an empty one for a spacer column).
    void setExtraColumns(int count, ExtraText text, QStringList headers = {});
    void refreshExtraColumns();
    [[nodiscard]] int extraColumnCount() const { return m_extraCount; }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    // Column names for screen readers ("Slot", "Name", "Part 1"..); the grids hide the header.
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role) const override;
    // What a screen reader says for a row: "Bank A slot 001 Fat Bass" (no name when blank).
    [[nodiscard]] QString spokenRow(int row) const;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    [[nodiscard]] static bool validRow(int row) { return row >= 0 && row < kSlotsPerBank; }
    void refreshRow(int row);

    int m_bank = 0;
    std::array<std::string, kSlotsPerBank> m_names;
    int m_boldRow = -1;
    int m_extraCount = 0;
    ExtraText m_extraText;
    QStringList m_extraHeaders;
};

} // namespace veltrix
