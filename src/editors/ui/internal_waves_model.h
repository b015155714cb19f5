#pragma once

// The Wave Shape editor's "Internal Waves" list: one row per Wave Shape 0..127 with its name
// ("R-01".."R-96", "U-01".."U-32"), its number 1..128 and its thumbnail. The current row, the
// Wave Shape being edited, is bold. Rows can be dragged to the template list.

#include <QAbstractTableModel>

namespace veltrix {

class Catalogue;
struct InstrumentData;

inline const QString kWaveNumberMimeType = QStringLiteral("application/x-veltrix-wave-number");

class InternalWavesModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Name, Number, Thumbnail, ColumnCount };

    InternalWavesModel(const Catalogue& catalogue, const InstrumentData& data,
                       QObject* parent = nullptr);

    void setCurrentRow(int row);
    [[nodiscard]] int currentRow() const { return m_current; }
    // The row's thumbnail was drawn again.
    void thumbnailChanged(int row);

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    [[nodiscard]] QStringList mimeTypes() const override;
    [[nodiscard]] QMimeData* mimeData(const QModelIndexList& indexes) const override;

private:
    const Catalogue& m_catalogue;
    const InstrumentData& m_data;
    int m_current = -1;
};

} // namespace veltrix
