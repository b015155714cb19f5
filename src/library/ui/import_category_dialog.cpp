/*
 * Asks which library category imported Programs go into, using a modal combo box. The constructor
 * fills the box in a fixed order: the category shown in the library, then every other named
 * category, then at most one offer to fill a blank category with a name taken from the first file.
 * Each item's data is a category index. choice() reads the selected item back and adds the new
 * name only for the new-category item, and ask() wraps construction, exec and choice() so a cancel
 * yields nothing.
 */
#include "library/ui/import_category_dialog.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#include "app/ui/display_text.h"
#include "files/ui/app_folders.h"

namespace veltrix {

namespace {

// True for an empty string as well as one of spaces only; other whitespace counts as text.
bool isBlank(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}

QString trimmedName(const std::string& name) {
    return displayText(name).trimmed();
}

// One file is named by its file name alone; any other count, e.g. 3, becomes "these 3 files".
QString question(const std::vector<std::filesystem::path>& files) {
    if (files.size() == 1) {
        return QStringLiteral("Import the Programs of %1 into which category?")
            .arg(QFileInfo(qStringFromPath(files.front())).fileName());
    }
    return QStringLiteral("Import the Programs of these %1 files into which category?")
        .arg(files.size());
}

} // namespace

std::string categoryNameFromFile(const std::filesystem::path& file) {
    // completeBaseName drops only the last ending, so "bass.set.syx" gives "bass.set", which is
    // then cut to kCategoryFieldSize characters.
    const QString base = QFileInfo(qStringFromPath(file)).completeBaseName().trimmed();
    return base.left(static_cast<qsizetype>(kCategoryFieldSize)).toLatin1().toStdString();
}

ImportCategoryDialog::ImportCategoryDialog(const CategoryNames& names, int current,
                                           const std::vector<std::filesystem::path>& files,
                                           QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("ImportCategory"));
    setWindowTitle(QStringLiteral("Import Programs"));
    setAccessibleName(windowTitle());

    auto* text = new QLabel(question(files), this);
    text->setObjectName(QStringLiteral("lblText"));
    text->setWordWrap(true);

    m_categories = new QComboBox(this);
    m_categories->setObjectName(QStringLiteral("cboCategory"));
    m_categories->setAccessibleName(QStringLiteral("Category"));
    m_categories->setFocusPolicy(Qt::StrongFocus);
    text->setBuddy(m_categories);
    // A negative current wraps to a huge size_t, so it fails the range check below and no first
    // item is added.
    const auto currentIndex = static_cast<std::size_t>(current);
    if (currentIndex < names.size()) {
        const QString name = trimmedName(names[currentIndex]);
        // A blank current category still comes first, labelled by its 1-based number: current 2
        // shows as "Category 3".
        m_categories->addItem(
            name.isEmpty() ? QStringLiteral("Category %1").arg(current + 1) : name, current);
    }
    for (std::size_t c = 0; c < names.size(); ++c) {
        // The current category is skipped here because it was added above; blank ones are skipped
        // because only the new-category item may fill them.
        if (c != currentIndex && !isBlank(names[c])) {
            m_categories->addItem(trimmedName(names[c]), static_cast<int>(c));
        }
    }
    m_newName = files.empty() ? std::string() : categoryNameFromFile(files.front());
    // A file named like a category already there gets no second category of that name.
    const bool named = std::any_of(names.begin(), names.end(), [this](const std::string& n) {
        // Existing names are compared after trimming and without regard to case, so a file
        // "pads.syx" is not offered when a category "PADS " exists.
        return trimmedName(n).compare(displayText(m_newName), Qt::CaseInsensitive) == 0;
    });
    if (!isBlank(m_newName) && !named) {
        // Only the first blank slot other than the current one is offered, and its item is always
        // last in the box.
        for (std::size_t c = 0; c < names.size(); ++c) {
            if (c != currentIndex && isBlank(names[c])) {
                m_newCategory = static_cast<int>(c);
                m_categories->addItem(
                    QStringLiteral("New category: %1").arg(displayText(m_newName)), m_newCategory);
                break;
            }
        }
    }

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setAccessibleName(QStringLiteral("OK"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setAccessibleName(QStringLiteral("Cancel"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(m_categories);
    layout->addLayout(buttons);
    m_categories->setFocus();
}

ImportCategoryChoice ImportCategoryDialog::choice() const {
    ImportCategoryChoice out;
    out.category = m_categories->currentData().toInt();
    // The selection must both carry m_newCategory and be the last item before the name is passed
    // on; when nothing was offered, m_newCategory is -1 and no index matches.
    if (out.category == m_newCategory &&
        m_categories->currentIndex() == m_categories->count() - 1) {
        out.newName = m_newName;
    }
    return out;
}

std::optional<ImportCategoryChoice>
ImportCategoryDialog::ask(QWidget* parent, const CategoryNames& names, int current,
                          const std::vector<std::filesystem::path>& files) {
    ImportCategoryDialog dialog(names, current, files, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.choice();
}

} // namespace veltrix
