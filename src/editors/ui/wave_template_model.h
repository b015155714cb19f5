#pragma once

// The Wave Shape editor's "Wave Templates" list: position ("001"), name and thumbnail of each
// template. A Wave Shape dropped from the "Internal Waves" list becomes a new first template.

#include <QAbstractTableModel>
#include <functional>
#include <vector>

#include "files/template_files.h"

namespace veltrix {

class WaveTemplateModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Position, Name, Thumbnail, ColumnCount };
    // The stored data of a Wave Shape, for a dropped row.
    using StoredWave = std::function<std::string(int wave)>;

    explicit WaveTemplateModel(StoredWave storedWave, QObject* parent = nullptr)
        : QAbstractTableModel(parent), m_storedWave(std::move(storedWave)) {}

    [[nodiscard]] const std::vector<WaveTemplate>& templates() const { return m_list; }
    void replace(std::vector<WaveTemplate> list);
    // A new first template with a blank name, every position renumbered.
    void prepend(const std::string& wave);
    [[nodiscard]] const WaveThumbnail* thumbnail(int row) const;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] Qt::ItemFlags flags(const QModelIndex& index) const override;
    [[nodiscard]] QStringList mimeTypes() const override;
    [[nodiscard]] Qt::DropActions supportedDropActions() const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

private:
    StoredWave m_storedWave;
    std::vector<WaveTemplate> m_list;
    std::vector<WaveThumbnail> m_thumbnails;
};

} // namespace veltrix
