/*
 * Shows the result of comparePrograms as a flat tree: an optional Name row, then for each
 * difference group a spanned title row followed by its indented parameter rows, with a one-line
 * summary label above. The comparison is kept in m_comparison so callers can read it after
 * compare; clear resets it together with the tree, the headers and the summary.
 * ProgramCompareWindow wraps one view with a Close button, and its compare sets the window title
 * from the two captions before handing both records to the view.
 */
#include "editors/ui/program_compare_view.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/ui/display_text.h"
#include "app/ui/theme.h"

namespace veltrix {

namespace {

// Column indices of the tree; kColumnCount is the number of columns set in the constructor.
enum Column { kParameterColumn = 0, kColumnA = 1, kColumnB = 2, kColumnCount = 3 };
constexpr int kMinimumWidth = 420;
constexpr int kMinimumHeight = 260;

// Names are shown without surrounding whitespace, as with every value text below.
QString trimmedName(const std::string& name) {
    return displayText(name).trimmed();
}

} // namespace

ProgramCompareView::ProgramCompareView(const Catalogue& catalogue, QWidget* parent)
    : QWidget(parent), m_catalogue(catalogue) {
    setObjectName(QStringLiteral("ProgramCompare"));
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("lblCompareSummary"));
    m_summary->setTextFormat(Qt::PlainText);
    m_summary->setWordWrap(true);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("trvCompare"));
    m_tree->setColumnCount(kColumnCount);
    m_tree->setRootIsDecorated(false);
    m_tree->setUniformRowHeights(true);
    m_tree->setSelectionMode(QAbstractItemView::NoSelection);
    m_tree->header()->setStretchLastSection(true);
    // Each column sizes to its content, and the last one also stretches to fill the remaining
    // width.
    m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_tree->setMinimumSize(kMinimumWidth, kMinimumHeight);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_summary);
    layout->addWidget(m_tree, 1);
    // Starts empty: a Parameter header with blank value captions and no summary.
    clear();
}

void ProgramCompareView::clear() {
    // Reset so that comparison() does not keep reporting an earlier pair after clear.
    m_comparison = ProgramComparison{};
    m_tree->clear();
    m_tree->setHeaderLabels({QStringLiteral("Parameter"), QString(), QString()});
    m_summary->setText(QString());
}

QString ProgramCompareView::summary() const {
    return m_summary->text();
}

void ProgramCompareView::compare(const ProgramRecord& a, const QString& captionA,
                                 const ProgramRecord& b, const QString& captionB) {
    m_comparison = comparePrograms(a, b, m_catalogue);
    const ProgramComparison& c = m_comparison;
    m_tree->clear();
    m_tree->setHeaderLabels({QStringLiteral("Parameter"), captionA, captionB});
    const QFont groupFont = theme::font(theme::Font::GroupTitle);

    // A Name row appears when the names differ or when exactly one slot is empty, so "(empty
    // slot)" can stand against a named Program.
    if (c.nameDiffers || c.emptyA != c.emptyB) {
        auto* name = new QTreeWidgetItem(m_tree);
        name->setText(kParameterColumn, QStringLiteral("Name"));
        name->setText(kColumnA, c.emptyA ? QStringLiteral("(empty slot)") : trimmedName(c.nameA));
        name->setText(kColumnB, c.emptyB ? QStringLiteral("(empty slot)") : trimmedName(c.nameB));
    }
    for (const DifferenceGroup& g : c.groups) {
        auto* title = new QTreeWidgetItem(m_tree);
        // Group captions are read as Latin-1 bytes.
        title->setText(kParameterColumn, QString::fromLatin1(g.caption.c_str()));
        title->setFont(kParameterColumn, groupFont);
        title->setFirstColumnSpanned(true);
        // Title rows are enabled but carry no selectable or editable flags.
        title->setFlags(Qt::ItemIsEnabled);
        for (const ParameterDifference& d : g.rows) {
            auto* row = new QTreeWidgetItem(m_tree);
            // The two leading spaces indent a parameter under its group title, since the tree
            // draws no root decoration.
            row->setText(kParameterColumn, QStringLiteral("  ") + displayText(d.name).trimmed());
            row->setText(kColumnA, displayText(d.textA).trimmed());
            row->setText(kColumnB, displayText(d.textB).trimmed());
            // The parameter index is stored under Qt::UserRole in the first column, so a caller
            // holding tree() can map a row back to its parameter.
            row->setData(kParameterColumn, Qt::UserRole, d.parameter);
        }
    }

    // The summary takes the first matching case: both slots empty, one empty (naming that slot's
    // caption), identical, no parameter differs, or a count. Three differing parameters with
    // different names give "3 parameters differ, and the names."
    const int n = c.parameterCount();
    QString text;
    if (c.emptyA && c.emptyB) {
        text = QStringLiteral("Both slots are empty.");
    } else if (c.emptyA || c.emptyB) {
        text = QStringLiteral("%1 holds no Program.").arg(c.emptyA ? captionA : captionB);
    } else if (c.identical()) {
        text = QStringLiteral("The two Programs are identical.");
    } else if (n == 0) {
        text = QStringLiteral("Only the names differ.");
    } else {
        // The singular wording is used for exactly one parameter.
        text = n == 1 ? QStringLiteral("1 parameter differs")
                      : QStringLiteral("%1 parameters differ").arg(n);
        if (c.nameDiffers) {
            text += QStringLiteral(", and the names");
        }
        text += QLatin1Char('.');
    }
    m_summary->setText(text);
}

ProgramCompareWindow::ProgramCompareWindow(const Catalogue& catalogue, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("ProgramCompareWindow"));
    setWindowTitle(QStringLiteral("Compare Programs"));
    m_view = new ProgramCompareView(catalogue, this);
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    // The lambda captures only this, so it works for either host: an MDI sub-window or a window of
    // its own.
    connect(close, &QPushButton::clicked, this, [this] {
        // Inside the main window the frame is what closes.
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()); frame != nullptr) {
            frame->close();
            return;
        }
        // this-> is needed because the local QPushButton is also named close.
        this->close();
    });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_view, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);
}

void ProgramCompareWindow::compare(const ProgramRecord& a, const QString& captionA,
                                   const ProgramRecord& b, const QString& captionB) {
    // The title names both captions, e.g. "Compare: X - Y" for captions X and Y.
    setWindowTitle(QStringLiteral("Compare: %1 - %2").arg(captionA, captionB));
    m_view->compare(a, captionA, b, captionB);
}

} // namespace veltrix
