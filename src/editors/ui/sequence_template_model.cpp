/*
 * Shows the sequencer's template list as a two-column table: the 1-based position in three digits
 * and the template's name, plus one spoken string per row for screen readers. replace() resets the
 * whole model, while append() announces one row at the end so views keep their selection and
 * scroll position.
 */
#include "editors/ui/sequence_template_model.h"

namespace veltrix {

namespace {
constexpr int kColumns = 2; // position, name
} // namespace

void SequenceTemplateModel::replace(std::vector<SequenceTemplate> list) {
    // The reset brackets make attached views drop their indexes and read everything again after
    // the swap.
    beginResetModel();
    m_list = std::move(list);
    endResetModel();
}

void SequenceTemplateModel::append(SequenceTemplate t) {
    // The new row's index is the old size. With 5 templates the new row is 5, shown as "006".
    const int row = static_cast<int>(m_list.size());
    beginInsertRows({}, row, row);
    m_list.push_back(std::move(t));
    endInsertRows();
}

int SequenceTemplateModel::rowCount(const QModelIndex& parent) const {
    // A flat table: a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_list.size());
}

int SequenceTemplateModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumns;
}

QVariant SequenceTemplateModel::data(const QModelIndex& index, int role) const {
    // Only the display and accessible-text roles answer. Every other role gets an empty QVariant.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole)) {
        return {};
    }
    if (role == Qt::AccessibleTextRole) {
        // A reader hears the row whole: "Template 003 Up Down".
        const std::string& name = m_list[static_cast<std::size_t>(index.row())].name;
        return QStringLiteral("Template %1 %2")
            .arg(index.row() + 1, 3, 10, QLatin1Char('0'))
            .arg(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())).trimmed());
    }
    if (index.column() == 0) {
        return QStringLiteral("%1").arg(index.row() + 1, 3, 10, QLatin1Char('0'));
    }
    const std::string& name = m_list[static_cast<std::size_t>(index.row())].name;
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

QVariant SequenceTemplateModel::headerData(int section, Qt::Orientation orientation,
                                           int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole) {
        return {};
    }
    // Any section other than 0 is captioned "Name".
    return section == 0 ? QStringLiteral("No.") : QStringLiteral("Name");
}

} // namespace veltrix
