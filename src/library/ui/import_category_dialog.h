#pragma once

// The question before Programs are imported into the library: which category they go into.
// Offers every named category (the one shown in the library first) and, while a category has
// no name yet, a new category named after the first file chosen.

#include <QDialog>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files/library_files.h"

class QComboBox;
class QLabel;

namespace veltrix {

struct ImportCategoryChoice {
    int category = 0;
    // Set when the Programs go into a category that had no name: the name it gets.
    std::optional<std::string> newName;
};

class ImportCategoryDialog : public QDialog {
    Q_OBJECT
public:
    ImportCategoryDialog(const CategoryNames& names, int current,
                         const std::vector<std::filesystem::path>& files,
                         QWidget* parent = nullptr);

    // Nothing when the user cancels.
    static std::optional<ImportCategoryChoice> ask(QWidget* parent, const CategoryNames& names,
                                                   int current,
                                                   const std::vector<std::filesystem::path>& files);

    [[nodiscard]] ImportCategoryChoice choice() const;
    [[nodiscard]] QComboBox* categories() const { return m_categories; }

private:
    QComboBox* m_categories = nullptr;
    int m_newCategory = -1; // the category the "new category" item fills, -1 when not offered
    std::string m_newName;
};

// The name a category made for an import gets: the file's name without its ending, cut to what
// a library file keeps of a category name.
std::string categoryNameFromFile(const std::filesystem::path& file);

} // namespace veltrix
