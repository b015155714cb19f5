#pragma once

// "Categorise from Names…": what the name rules would do to the library, before anything
// changes. One row per entry a rule would move, with its category now, the category proposed
// and the rule that matched, and a tick; only ticked rows are moved, and the library window
// makes that one step of its undo. Entries the user filed by hand start unticked. The rules can
// be edited here; they are kept in their own file.

#include <QDialog>

#include <filesystem>
#include <vector>

#include "files/library_files.h"
#include "library/library_marks.h"
#include "library/name_categories.h"
#include "library/program_library.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace veltrix {

class CategoriseModel;

class CategoriseDialog : public QDialog {
    Q_OBJECT
public:
    // keep: the entries the proposal looks at (all but hidden ones while those are not shown).
    CategoriseDialog(const ProgramLibrary& library, const LibraryMarks& marks,
                     const CategoryNames& names, std::filesystem::path rulesFile, EntryFilter keep,
                     QWidget* parent = nullptr);
    ~CategoriseDialog() override;

    [[nodiscard]] const std::vector<CategoryRule>& rules() const { return m_rules; }
    [[nodiscard]] const std::vector<CategoryProposal>& proposals() const { return m_proposals; }
    [[nodiscard]] bool ticked(int row) const;
    void setTicked(int row, bool on);
    // The ticked proposals in library order: what Apply moves.
    [[nodiscard]] std::vector<CategoryProposal> tickedProposals() const;
    [[nodiscard]] QTableView* table() const { return m_table; }
    [[nodiscard]] QString summary() const;

    // The rules as text, as the editor holds them: kept in the file, bad lines reported; the
    // proposal is worked out again.
    void setRulesText(const QString& text);
    // The rules editor, modal over this dialog.
    void editRules();

private:
    void propose();
    void showProblems(const std::vector<RuleLineProblem>& problems);

    const ProgramLibrary& m_library;
    const LibraryMarks& m_marks;
    const CategoryNames& m_names;
    std::filesystem::path m_rulesFile;
    EntryFilter m_keep;
    std::vector<CategoryRule> m_rules;
    std::vector<CategoryProposal> m_proposals;
    std::vector<char> m_ticks; // one per proposal
    int m_byHand = 0;
    QString m_problems;

    QLabel* m_summary = nullptr;
    QTableView* m_table = nullptr;
    CategoriseModel* m_model = nullptr;
    QPushButton* m_apply = nullptr;
};

} // namespace veltrix
