/*
 * A flat, read-only table of the internal waves for a Qt view, with one row for each of kWaveCount
 * waves. The names come from the catalogue's value texts. The current row is shown in bold, and
 * dragging rows hands out a zero-based wave number as MIME data.
 */
#include "editors/ui/internal_waves_model.h"

#include <QFont>
#include <QMimeData>

#include "instrument/catalogue.h"
#include "instrument/instrument_data.h"

namespace veltrix {

namespace {
constexpr int kOsc3Shape = 10; // its value texts name every Wave Shape
} // namespace

InternalWavesModel::InternalWavesModel(const Catalogue& catalogue, const InstrumentData& data,
                                       QObject* parent)
    : QAbstractTableModel(parent), m_catalogue(catalogue), m_data(data) {}

void InternalWavesModel::setCurrentRow(int row) {
    const int old = m_current;
    m_current = row;
    // Both the old and the new row are refreshed so the bold moves. Rows outside the table, such
    // as -1 for no current row, are skipped.
    for (int r : {old, row}) {
        if (r >= 0 && r < kWaveCount) {
            emit dataChanged(index(r, 0), index(r, ColumnCount - 1));
        }
    }
}

void InternalWavesModel::thumbnailChanged(int row) {
    if (row >= 0 && row < kWaveCount) {
        // Only the thumbnail cell is refreshed.
        emit dataChanged(index(row, Thumbnail), index(row, Thumbnail));
    }
}

int InternalWavesModel::rowCount(const QModelIndex& parent) const {
    // Child indexes have no rows, which keeps the table flat.
    return parent.isValid() ? 0 : kWaveCount;
}

int InternalWavesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant InternalWavesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    if (role == Qt::FontRole && index.row() == m_current) {
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    if (role == Qt::AccessibleTextRole) {
        // The row whole: "Wave 17 SAW".
        return QStringLiteral("Wave %1 %2")
            .arg(index.row() + 1)
            .arg(QString::fromLatin1(
                m_catalogue.textOfValueOrNoText(kOsc3Shape, index.row()).c_str()));
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    switch (index.column()) {
    case Name:
        return QString::fromLatin1(
            m_catalogue.textOfValueOrNoText(kOsc3Shape, index.row()).c_str());
    case Number:
        // The shown number counts from 1, while the row index and the MIME data count from 0.
        return index.row() + 1;
    default:
        return {};
    }
}

Qt::ItemFlags InternalWavesModel::flags(const QModelIndex& index) const {
    return QAbstractTableModel::flags(index) | Qt::ItemIsDragEnabled;
}

QStringList InternalWavesModel::mimeTypes() const {
    return {kWaveNumberMimeType};
}

// Only the first index's row is sent, so a multi-row drag carries a single wave.
QMimeData* InternalWavesModel::mimeData(const QModelIndexList& indexes) const {
    if (indexes.isEmpty()) {
        return nullptr;
    }
    auto* mime = new QMimeData;
    // The row is written as decimal text; for example, row 16 (shown as wave 17) sends 16.
    mime->setData(kWaveNumberMimeType, QByteArray::number(indexes.front().row()));
    return mime;
}

} // namespace veltrix
