/*
 * Proposes moving library entries to new categories by name rules, lets the user tick which moves
 * to keep, and edits the rules file. The constructor loads the rules and calls propose(), which
 * runs proposeCategories, starts one tick per proposal and resets the table model. The model
 * stores no rows of its own: it reads the dialog's m_proposals, m_ticks and m_rules through
 * callbacks each time a view asks. A click on a tick goes through setData into m_ticks and the
 * summary. Saving edited rules writes the file, parses the text again and proposes again.
 * tickedProposals() collects the rows still ticked.
 */
#include "library/ui/categorise_dialog.h"

#include <QAbstractTableModel>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

#include "app/ui/display_text.h"
#include "files/atomic_write.h"
#include "files/file_io.h"

namespace veltrix {

namespace {

// Column order of the table. kColumnCount is the column count and matches the five entries of the
// header table in headerData.
enum Column { kTick, kEntry, kCurrent, kProposed, kRule, kColumnCount };

// Falls back to a 1-based label when the stored name is blank: category 0 with a blank name reads
// "Category 1".
QString categoryText(const CategoryNames& names, int category) {
    const QString name = displayText(names[static_cast<std::size_t>(category)]).trimmed();
    return name.isEmpty() ? QStringLiteral("Category %1").arg(category + 1) : name;
}

// The accessible name is the caption without the mnemonic '&' and the ellipsis character, so "Edit
// &Rules…" is read as "Edit Rules". StrongFocus lets both Tab and a click give the button focus.
QPushButton* namedButton(QDialogButtonBox* box, const QString& caption, const char* name,
                         QDialogButtonBox::ButtonRole role) {
    QPushButton* b = box->addButton(caption, role);
    b->setObjectName(QString::fromLatin1(name));
    b->setAccessibleName(QString(caption).remove(QLatin1Char('&')).remove(QChar(0x2026)));
    b->setFocusPolicy(Qt::StrongFocus);
    return b;
}

} // namespace

// The rows of the proposal, read from the dialog as they are painted.
class CategoriseModel : public QAbstractTableModel {
public:
    // Four callbacks into the dialog: the row count, a cell's text, a row's tick and a tick
    // setter. Because nothing is copied, the owner must call reset() whenever the callbacks start
    // describing different rows.
    struct Source {
        std::function<int()> rows;
        std::function<QString(int row, int column)> text;
        std::function<bool(int row)> ticked;
        std::function<void(int row, bool on)> setTicked;
    };
    CategoriseModel(Source source, QObject* parent)
        : QAbstractTableModel(parent), m_source(std::move(source)) {}

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : m_source.rows();
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : kColumnCount;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) {
            return {};
        }
        if (index.column() == kTick) {
            // The tick column answers only CheckStateRole and an accessible "ticked" or "not
            // ticked"; it has no display text.
            if (role == Qt::CheckStateRole) {
                return m_source.ticked(index.row()) ? Qt::Checked : Qt::Unchecked;
            }
            if (role == Qt::AccessibleTextRole) {
                return m_source.ticked(index.row()) ? QStringLiteral("ticked")
                                                    : QStringLiteral("not ticked");
            }
            return {};
        }
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
            return m_source.text(index.row(), index.column());
        }
        return {};
    }
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        // Only the tick column's check state is writable. The value arrives as an int and is
        // compared with Qt::Checked, so a partial check counts as not ticked.
        if (!index.isValid() || index.column() != kTick || role != Qt::CheckStateRole) {
            return false;
        }
        // The dialog's setter updates its tick and summary before views are told the cell changed.
        m_source.setTicked(index.row(), static_cast<Qt::CheckState>(value.toInt()) == Qt::Checked);
        emit dataChanged(index, index, {Qt::CheckStateRole});
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        // ItemIsUserCheckable lets the view toggle the tick by click or key and call setData with
        // the new state.
        if (index.column() == kTick) {
            f |= Qt::ItemIsUserCheckable;
        }
        return f;
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal || role != Qt::DisplayRole) {
            return QAbstractTableModel::headerData(section, o, role);
        }
        static const char* const kHeaders[] = {"Move", "Entry", "Category now", "Proposed category",
                                               "Rule"};
        // Horizontal display headers come from kHeaders in column order.
        return QString::fromLatin1(kHeaders[section]);
    }
    // Begin and end with nothing between: the dialog has already rebuilt its vectors, and this
    // only makes views re-read the row count and every cell.
    void reset() {
        beginResetModel();
        endResetModel();
    }
    // After all ticks change at once, one range covering the tick column is reported. It is
    // skipped with no rows, because index(-1, kTick) would be invalid.
    void allChanged() {
        if (rowCount() > 0) {
            emit dataChanged(index(0, kTick), index(rowCount() - 1, kTick), {Qt::CheckStateRole});
        }
    }

private:
    Source m_source;
};

CategoriseDialog::CategoriseDialog(const ProgramLibrary& library, const LibraryMarks& marks,
                                   const CategoryNames& names, std::filesystem::path rulesFile,
                                   EntryFilter keep, QWidget* parent)
    : QDialog(parent), m_library(library), m_marks(marks), m_names(names),
      m_rulesFile(std::move(rulesFile)), m_keep(std::move(keep)) {
    setObjectName(QStringLiteral("categoriseDialog"));
    setWindowTitle(QStringLiteral("Categorise from Names"));
    setAccessibleName(windowTitle());
    auto* layout = new QVBoxLayout(this);

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("lblSummary"));
    m_summary->setWordWrap(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    m_summary->setAccessibleName(QStringLiteral("Summary"));
    m_summary->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(m_summary);

    // These lambdas read the dialog directly. p.rule indexes m_rules, so m_proposals must always
    // come from the current m_rules; propose() runs after every assignment to m_rules.
    m_model = new CategoriseModel(
        {[this] { return static_cast<int>(m_proposals.size()); },
         [this](int row, int column) {
             const CategoryProposal& p = m_proposals[static_cast<std::size_t>(row)];
             switch (column) {
             case kEntry:
                 return displayText(m_library.entry(p.index).name).trimmed();
             case kCurrent:
                 return categoryText(m_names, p.current);
             case kProposed:
                 return categoryText(m_names, p.proposed);
             case kRule:
                 return displayText(m_rules[static_cast<std::size_t>(p.rule)].pattern);
             default:
                 return QString();
             }
         },
         [this](int row) { return ticked(row); },
         [this](int row, bool on) {
             // Ticks are stored as 1 or 0, and the summary is rewritten so its ticked count
             // follows every click.
             m_ticks[static_cast<std::size_t>(row)] = on ? 1 : 0;
             m_summary->setText(summary());
         }},
        this);
    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("proposalTable"));
    m_table->setAccessibleName(QStringLiteral("Proposed categories"));
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(20);
    m_table->setColumnWidth(kTick, 48);
    m_table->setColumnWidth(kEntry, 140);
    m_table->setColumnWidth(kCurrent, 120);
    m_table->setColumnWidth(kProposed, 130);
    // The last column, Rule, takes the width left over.
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setFocusPolicy(Qt::StrongFocus);
    layout->addWidget(m_table, 1);

    auto* buttons = new QDialogButtonBox(this);
    auto* tickAll = namedButton(buttons, QStringLiteral("Tick &All"), "cmdTickAll",
                                QDialogButtonBox::ActionRole);
    auto* untickAll = namedButton(buttons, QStringLiteral("&Untick All"), "cmdUntickAll",
                                  QDialogButtonBox::ActionRole);
    auto* rules = namedButton(buttons, QStringLiteral("Edit &Rules\u2026"), "cmdEditRules",
                              QDialogButtonBox::ActionRole);
    m_apply = namedButton(buttons, QStringLiteral("&Move Ticked"), "cmdApply",
                          QDialogButtonBox::AcceptRole);
    auto* cancel =
        namedButton(buttons, QStringLiteral("Cancel"), "cmdCancel", QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    // Sets every tick, then reports one range and rewrites the summary once.
    const auto tickEvery = [this](bool on) {
        std::fill(m_ticks.begin(), m_ticks.end(), on ? 1 : 0);
        m_model->allChanged();
        m_summary->setText(summary());
    };
    connect(tickAll, &QPushButton::clicked, this, [tickEvery] { tickEvery(true); });
    connect(untickAll, &QPushButton::clicked, this, [tickEvery] { tickEvery(false); });
    connect(rules, &QPushButton::clicked, this, [this] { editRules(); });
    // Move Ticked only accepts the dialog; no entry is moved here.
    connect(m_apply, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Rules are loaded before propose(), so the first summary already lists the lines that failed
    // to parse.
    const ParsedCategoryRules loaded = loadCategoryRules(m_rulesFile, m_names);
    m_rules = loaded.rules;
    showProblems(loaded.problems);
    propose();
    resize(640, 460);
}

CategoriseDialog::~CategoriseDialog() = default;

void CategoriseDialog::propose() {
    // The lambda is true only when a filter is set and that filter rejects the entry; with no
    // filter it is false for every entry.
    m_proposals = proposeCategories(m_library.records(), m_library.count(), m_rules,
                                    [this](int index) { return m_keep && !m_keep(index); });
    // Every proposal starts ticked. Entries the marks record as moved by hand are then unticked
    // and counted for the summary. The loop is skipped when there are no marks.
    m_ticks.assign(m_proposals.size(), 1);
    m_byHand = 0;
    if (m_marks.size() > 0) {
        for (std::size_t i = 0; i < m_proposals.size(); ++i) {
            if (m_marks.of(m_library.entry(m_proposals[i].index)).movedByHand) {
                m_ticks[i] = 0;
                ++m_byHand;
            }
        }
    }
    // The reset comes after both vectors are rebuilt, so views never see a row count that
    // disagrees with m_ticks.
    m_model->reset();
    m_summary->setText(summary());
}

// Out-of-range rows read as unticked instead of indexing past m_ticks.
bool CategoriseDialog::ticked(int row) const {
    return row >= 0 && row < static_cast<int>(m_ticks.size()) &&
           m_ticks[static_cast<std::size_t>(row)] != 0;
}

// Goes through the model so views are told, the same path as a click on the tick.
void CategoriseDialog::setTicked(int row, bool on) {
    m_model->setData(m_model->index(row, kTick), on ? Qt::Checked : Qt::Unchecked,
                     Qt::CheckStateRole);
}

// Keeps proposal order: ticks 1, 0, 1 return proposals 0 and 2.
std::vector<CategoryProposal> CategoriseDialog::tickedProposals() const {
    std::vector<CategoryProposal> out;
    for (std::size_t i = 0; i < m_proposals.size(); ++i) {
        if (m_ticks[i] != 0) {
            out.push_back(m_proposals[i]);
        }
    }
    return out;
}

QString CategoriseDialog::summary() const {
    QString text;
    // Three cases: no rules; rules that move nothing; or a count. For example, 12 proposals with 3
    // moved by hand and untouched ticks give "would move 12 entries; 9 ticked will move. 3 of them
    // …". Problems are appended on a new line in every case.
    if (m_rules.empty()) {
        text = QStringLiteral("There are no rules: Edit Rules to write some.");
    } else if (m_proposals.empty()) {
        text = QStringLiteral("The rules move no entry: each one they match is in its category.");
    } else {
        const auto ticks =
            static_cast<int>(std::count(m_ticks.begin(), m_ticks.end(), static_cast<char>(1)));
        text = QStringLiteral("The rules would move %1 entries; %2 ticked will move.")
                   .arg(m_proposals.size())
                   .arg(ticks);
        if (m_byHand > 0) {
            text += QStringLiteral(" %1 of them you moved to their category by hand: they start "
                                   "unticked.")
                        .arg(m_byHand);
        }
    }
    if (!m_problems.isEmpty()) {
        text += QStringLiteral("\nThese lines of the rules are not rules and were left out:\n") +
                m_problems.trimmed();
    }
    return text;
}

void CategoriseDialog::showProblems(const std::vector<RuleLineProblem>& problems) {
    m_problems = displayText(describeRuleProblems(problems));
}

void CategoriseDialog::setRulesText(const QString& text) {
    // The typed text becomes Latin-1 bytes, the form both the file and the parser take.
    const std::string bytes = text.toLatin1().toStdString();
    // The text is kept as written, bad lines and all: nothing typed is lost, and the next
    // reading reports the same lines again.
    if (const auto failure = atomicWriteFailure(m_rulesFile, std::string_view(bytes))) {
        m_problems = QStringLiteral("The rules could not be kept in %1: %2")
                         .arg(displayText(pathToUtf8(m_rulesFile)), displayText(*failure));
    } else {
        m_problems.clear();
    }
    // The typed text is parsed even if the write failed, so the proposal follows what the editor
    // held.
    const ParsedCategoryRules parsed = parseCategoryRules(bytes, m_names);
    m_rules = parsed.rules;
    // Parse problems are shown only after a successful write, so they never replace the message
    // about the failed write.
    if (m_problems.isEmpty()) {
        showProblems(parsed.problems);
    }
    propose();
}

void CategoriseDialog::editRules() {
    // The editor lives on the stack and runs modally. Its widgets belong to it, so the text
    // pointer stays valid in the lambda below, which has the editor as context, and until this
    // function returns.
    QDialog editor(this);
    editor.setObjectName(QStringLiteral("categoryRulesEditor"));
    editor.setWindowTitle(QStringLiteral("Name Rules"));
    editor.setAccessibleName(editor.windowTitle());
    auto* layout = new QVBoxLayout(&editor);
    auto* help = new QLabel(
        QStringLiteral("One rule a line: a pattern, \"->\", and the category's number (0 to 31) "
                       "or name. The first rule whose pattern starts a word of the name wins; "
                       "\"pad|pd\" is either, letter case does not count. Lines starting with # "
                       "are notes."),
        &editor);
    help->setWordWrap(true);
    layout->addWidget(help);
    auto* text = new QPlainTextEdit(&editor);
    text->setObjectName(QStringLiteral("rulesText"));
    text->setAccessibleName(QStringLiteral("Rules"));
    text->setTabChangesFocus(true);
    // The file as it stands (bad lines included), or the built-in rules written out.
    QString current = displayText(formatCategoryRules(m_rules, m_names));
    // When the file can be read, its own text replaces the formatted rules, so lines the parser
    // dropped still appear for editing. A failed read keeps the formatted rules.
    if (fileSize(m_rulesFile)) {
        if (auto bytes = readWholeFile(m_rulesFile, 1024U * 1024U); bytes.ok()) {
            current = displayText(std::string(bytes->begin(), bytes->end()));
        }
    }
    text->setPlainText(current);
    layout->addWidget(text, 1);
    auto* box = new QDialogButtonBox(&editor);
    auto* builtIn = namedButton(box, QStringLiteral("&Built-in Rules"), "cmdBuiltInRules",
                                QDialogButtonBox::ResetRole);
    auto* save =
        namedButton(box, QStringLiteral("&Save"), "cmdSaveRules", QDialogButtonBox::AcceptRole);
    auto* cancel =
        namedButton(box, QStringLiteral("Cancel"), "cmdCancelRules", QDialogButtonBox::RejectRole);
    layout->addWidget(box);
    // Built-in Rules only replaces the editor's text; nothing is kept until Save.
    connect(builtIn, &QPushButton::clicked, &editor, [this, text] {
        text->setPlainText(
            displayText(formatCategoryRules(builtInCategoryRules(m_names), m_names)));
    });
    connect(save, &QPushButton::clicked, &editor, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, &editor, &QDialog::reject);
    editor.resize(520, 380);
    // Only Save accepts. Cancel or closing the editor leaves the rules, the file and the proposal
    // untouched.
    if (editor.exec() == QDialog::Accepted) {
        setRulesText(text->toPlainText());
    }
}

} // namespace veltrix
