/*
 * Keeps the template list and a thumbnail vector side by side, so thumbnail i always belongs to
 * template i. replace rebuilds both inside a model reset, and prepend inserts into both at row 0.
 * A drop carries only a wave number as text; the wave's stored data is fetched through the
 * StoredWave callback and becomes the new first template.
 */
#include "editors/ui/wave_template_model.h"

#include <QMimeData>

#include "editors/ui/internal_waves_model.h"
#include "editors/ui/wave_thumbnail_painter.h"

namespace veltrix {

void WaveTemplateModel::replace(std::vector<WaveTemplate> list) {
    beginResetModel();
    m_list = std::move(list);
    // Thumbnails are recomputed from each template's wave rather than kept from before, so they
    // cannot drift from the list.
    m_thumbnails.clear();
    for (const WaveTemplate& t : m_list) {
        m_thumbnails.push_back(thumbnailOfWave(t.wave));
    }
    endResetModel();
}

void WaveTemplateModel::prepend(const std::string& wave) {
    // A template always holds a whole Wave Shape; an empty one is silence.
    const std::string data = wave.size() == kWaveDataSize ? wave : std::string(kWaveDataSize, '\0');
    beginInsertRows({}, 0, 0);
    // The blank name is kNameLength spaces, the width the Name column shows untrimmed.
    m_list.insert(m_list.begin(), WaveTemplate{std::string(kNameLength, ' '), data});
    m_thumbnails.insert(m_thumbnails.begin(), thumbnailOfWave(data));
    endInsertRows();
    // Each older row moved down one, so its Position text changed ("001" became "002"); only that
    // column is reported. With three rows after the insert, rows 1 to 2 are signalled, and a first
    // template alone needs no signal.
    if (m_list.size() > 1) {
        emit dataChanged(index(1, Position), index(rowCount() - 1, Position));
    }
}

const WaveThumbnail* WaveTemplateModel::thumbnail(int row) const {
    // An out-of-range row gives null, which paintWaveThumbnail draws as a card and centre line
    // only.
    return row >= 0 && row < rowCount() ? &m_thumbnails[static_cast<std::size_t>(row)] : nullptr;
}

int WaveTemplateModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_list.size());
}

int WaveTemplateModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant WaveTemplateModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) {
        return {};
    }
    if (role == Qt::AccessibleTextRole) {
        const std::string& name = m_list[static_cast<std::size_t>(index.row())].name;
        // The accessible text joins the zero-padded position with the trimmed name, so row 6 named
        // "Bell" with trailing blanks reads "Template 007 Bell".
        return QStringLiteral("Template %1 %2")
            .arg(index.row() + 1, 3, 10, QLatin1Char('0'))
            .arg(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())).trimmed());
    }
    if (index.column() == Position) {
        return QStringLiteral("%1").arg(index.row() + 1, 3, 10, QLatin1Char('0'));
    }
    if (index.column() == Name) {
        const std::string& name = m_list[static_cast<std::size_t>(index.row())].name;
        return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    }
    // The Thumbnail column returns no text; its picture is painted by the delegate.
    return {};
}

Qt::ItemFlags WaveTemplateModel::flags(const QModelIndex& index) const {
    // Every index, including the invalid root index, accepts drops, so a drop onto empty space
    // below the rows also lands.
    return QAbstractTableModel::flags(index) | Qt::ItemIsDropEnabled;
}

QStringList WaveTemplateModel::mimeTypes() const {
    return {kWaveNumberMimeType};
}

Qt::DropActions WaveTemplateModel::supportedDropActions() const {
    return Qt::CopyAction | Qt::MoveAction;
}

bool WaveTemplateModel::dropMimeData(const QMimeData* data, Qt::DropAction, int, int,
                                     const QModelIndex&) {
    if (data == nullptr || !data->hasFormat(kWaveNumberMimeType)) {
        return false;
    }
    bool ok = false;
    // The payload must parse as a decimal integer within 0..kWaveCount-1; anything else refuses
    // the drop.
    const int wave = data->data(kWaveNumberMimeType).toInt(&ok);
    if (!ok || wave < 0 || wave >= kWaveCount) {
        return false;
    }
    // The drop's row, column and action are ignored: the wave always becomes template 001. Without
    // a callback an empty string is passed, which prepend replaces with zero bytes.
    prepend(m_storedWave ? m_storedWave(wave) : std::string());
    return true;
}

} // namespace veltrix
