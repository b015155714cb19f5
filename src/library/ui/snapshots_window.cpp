/*
 * Builds the Snapshots window: a menu bar, a grid of number and name backed by a ProgramTableModel
 * whose callbacks read m_rows and the shared SnapshotList, a status line and an inline rename box.
 * m_rows holds only the number texts; names come from the SnapshotList each time a cell is read. A
 * snapshot taken while the window has been shown gets a "---" row on top, and the numbers are
 * rewritten by rebuild, which runs on activation when the row count no longer matches the list,
 * and after a paste or a clear. Choosing a row loads that snapshot into the edit buffer while Auto
 * Audition is checked.
 */
#include "library/ui/snapshots_window.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

#include "app/ui/display_text.h"
#include "library/ui/program_table.h"
#include "library/ui/rename_box.h"

namespace veltrix {

namespace {
// Pixel width of the number column.
constexpr int kNumberWidth = 48;
// handleShortcut compares its key code against these uppercase character codes.
constexpr int kKeyC = 'C';
constexpr int kKeyV = 'V';
constexpr int kKeyR = 'R';
} // namespace

SnapshotsWindow::SnapshotsWindow(EditorContext& context, ProgramStore& programs,
                                 SnapshotList& snapshots, Hooks hooks, QWidget* parent)
    : QWidget(parent), m_ctx(context), m_programs(programs), m_snapshots(snapshots),
      m_hooks(std::move(hooks)) {
    setObjectName(QStringLiteral("SNAP"));
    setWindowTitle(QStringLiteral("Snapshots"));

    m_bar = new QMenuBar(this);
    m_bar->setNativeMenuBar(false);
    QMenu* options = m_bar->addMenu(QStringLiteral("&Options"));
    options->setObjectName(QStringLiteral("mnuSnapOptions"));
    // The action does nothing when triggered; chosen() reads its checked state, which starts on.
    m_autoAudition =
        addMenuItem(options, QStringLiteral("&Auto Audition"), "mnuSnapAutoAudition", [] {});
    m_autoAudition->setCheckable(true);
    m_autoAudition->setChecked(true);
    addMenuItem(options, QStringLiteral("&Clear Snaps"), "mnuClearSnaps",
                [this] { clearSnapshots(); });
    m_editMenu = m_bar->addMenu(QStringLiteral("&Edit"));
    m_editMenu->setObjectName(QStringLiteral("mnuSnapEdit"));
    m_copy = addMenuItem(
        m_editMenu, QStringLiteral("&Copy"), "mnuSnapCopy", [this] { copySnapshot(); },
        Qt::CTRL | Qt::Key_C);
    m_paste = addMenuItem(
        m_editMenu, QStringLiteral("&Paste"), "mnuSnapPaste", [this] { pasteSnapshot(); },
        Qt::CTRL | Qt::Key_V);
    m_rename = addMenuItem(
        m_editMenu, QStringLiteral("&Rename"), "mnuSnapRename", [this] { renameSnapshot(); },
        Qt::CTRL | Qt::Key_R);
    // Without the hook m_compare stays null, and updateEditMenu checks for that.
    if (m_hooks.compareWithEditBuffer) {
        m_compare = addMenuItem(
            m_editMenu, QStringLiteral("Compare With Edit Buffer"), "mnuSnapCompare", [this] {
                // Only a row the SnapshotList reports as valid is compared, so no selection does
                // nothing.
                const int row = m_grid->firstSelectedRow();
                if (m_snapshots.valid(row)) {
                    m_hooks.compareWithEditBuffer(m_snapshots.at(row), numberText(row));
                }
            });
    }
    // Enabled states are worked out each time the menu opens, not on every selection change.
    connect(m_editMenu, &QMenu::aboutToShow, this, [this] { updateEditMenu(); });
    QAction* help = m_bar->addAction(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuSnapHelp"));
    // Help is disabled without a hook, and the handler checks the hook again before calling it.
    help->setEnabled(static_cast<bool>(m_hooks.showHelp));
    connect(help, &QAction::triggered, this, [this] {
        if (m_hooks.showHelp) {
            m_hooks.showHelp();
        }
    });

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->setMenuBar(m_bar);
    m_model = new ProgramTableModel(
        {QStringLiteral("No."), QStringLiteral("Name")},
        {[this] { return static_cast<int>(m_rows.size()); },
         [this](int row, int column) {
             // Column 0 is the number text kept in m_rows; any other column reads the name from
             // the SnapshotList, empty past its end.
             if (column == 0) {
                 return m_rows[static_cast<std::size_t>(row)];
             }
             return m_snapshots.valid(row) ? displayText(m_snapshots.at(row).name) : QString();
         },
         {},
         [this](int row) {
             // "Snapshot 003 Fat Bass"
             const QString name = m_snapshots.valid(row)
                                      ? displayText(m_snapshots.at(row).name).trimmed()
                                      : QString();
             // trimmed drops the trailing space when the name is empty: row text "2" with no name
             // gives "Snapshot 2".
             return (QStringLiteral("Snapshot ") + m_rows[static_cast<std::size_t>(row)] +
                     QLatin1Char(' ') + name)
                 .trimmed();
         }},
        this);
    m_grid = new ProgramTableView(this);
    m_grid->setObjectName(QStringLiteral("snapGrid"));
    m_grid->setAccessibleName(QStringLiteral("Snapshots"));
    m_grid->setModel(m_model);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setDragEnabled(false);
    m_grid->setAcceptDrops(false);
    m_grid->setColumnWidth(0, kNumberWidth);
    // A chosen row is auditioned, while a double click opens the rename box instead of loading.
    connect(m_grid, &ProgramTableView::rowChosen, this, [this](int row) { chosen(row); });
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] { renameSnapshot(); });
    root->addWidget(m_grid, 1);
    m_statusBar = new QLabel(this);
    m_statusBar->setObjectName(QStringLiteral("statusBar"));
    root->addWidget(m_statusBar);
    m_renameBox = new RenameBox(this);
    resize(300, 360);
}

// Rows outside the grid give an empty string; this text is what the compare hook receives.
QString SnapshotsWindow::numberText(int row) const {
    return row >= 0 && row < gridRows() ? m_rows[static_cast<std::size_t>(row)] : QString();
}

void SnapshotsWindow::takeSnapshot() {
    // The snapshot is stored even if the window has never been shown; the grid then stays as it
    // was, and the count mismatch makes the next activation rebuild it.
    m_snapshots.take(m_programs.editBufferData(), m_programs.currentName());
    // Once shown, a "---" row goes on top so m_rows keeps the list's count and activated does not
    // rebuild; older rows keep their old numbers until the next rebuild.
    if (m_shown) {
        m_model->beginInsert(0);
        m_rows.insert(m_rows.begin(), QStringLiteral("---"));
        m_model->endInsert();
    }
    m_statusBar->setText(QStringLiteral("%1 snapshots").arg(m_snapshots.count()));
    if (m_hooks.beep) {
        m_hooks.beep();
    }
}

// Both showing and activating call activated before the base class handles the event.
bool SnapshotsWindow::event(QEvent* e) {
    if (e->type() == QEvent::Show || e->type() == QEvent::WindowActivate) {
        activated();
    }
    return QWidget::event(e);
}

void SnapshotsWindow::activated() {
    m_shown = true;
    // Only counts are compared: a list changed elsewhere but with the same count is not
    // renumbered.
    if (gridRows() != m_snapshots.count()) {
        rebuild();
    }
}

// Numbers run from 0 in list order, replacing every "---".
void SnapshotsWindow::rebuild() {
    m_rows.clear();
    for (int i = 0; i < m_snapshots.count(); ++i) {
        m_rows.push_back(QString::number(i));
    }
    m_model->reset();
    m_statusBar->setText(QStringLiteral("%1 snapshots").arg(m_snapshots.count()));
}

void SnapshotsWindow::chosen(int row) {
    // Any rename in progress is finished first, so moving to another row ends the edit even when
    // nothing is auditioned.
    m_renameBox->finish();
    if (!m_autoAudition->isChecked() || !m_snapshots.valid(row)) {
        return;
    }
    const Snapshot& s = m_snapshots.at(row);
    m_programs.sendProgramToEditBuffer(s.data, s.name, true);
}

void SnapshotsWindow::updateEditMenu() {
    // Copy and rename need a selected row; paste needs a clipboard holding at least one entry.
    const bool selected = gridRows() > 0 && m_grid->firstSelectedRow() >= 0;
    m_copy->setEnabled(selected);
    m_rename->setEnabled(selected);
    if (m_compare != nullptr) {
        m_compare->setEnabled(selected && m_snapshots.valid(m_grid->firstSelectedRow()));
    }
    m_paste->setEnabled(m_ctx.data.programClipboard.hasContent &&
                        m_ctx.data.programClipboard.count > 0);
}

void SnapshotsWindow::copySnapshot() {
    const int row = m_grid->firstSelectedRow();
    if (!m_snapshots.valid(row)) {
        return;
    }
    ProgramClipboard& clip = m_ctx.data.programClipboard;
    // Only entry 0 is written and count is set to 1, so later entries in the vector are no longer
    // counted.
    if (clip.entries.empty()) {
        clip.entries.resize(1);
    }
    clip.entries[0].data = m_snapshots.at(row).data;
    clip.entries[0].name = m_snapshots.at(row).name;
    clip.entries[0].valid = -1;
    clip.count = 1;
    clip.hasContent = true;
}

void SnapshotsWindow::pasteSnapshot() {
    const ProgramClipboard& clip = m_ctx.data.programClipboard;
    // A paste becomes a new snapshot through take, then a full rebuild renumbers every row.
    if (!clip.hasContent || clip.count <= 0 || clip.entries.empty() || clip.entries[0].isEmpty()) {
        return;
    }
    m_snapshots.take(clip.entries[0].data, clip.entries[0].name);
    rebuild();
}

void SnapshotsWindow::renameSnapshot() {
    const int row = m_grid->firstSelectedRow();
    if (!m_snapshots.valid(row)) {
        return;
    }
    // The rename box is placed over the name cell: visualRect is in viewport coordinates, so it is
    // mapped into this window's coordinates.
    const QRect cell = m_grid->visualRect(m_model->index(row, 1));
    const QRect area(m_grid->viewport()->mapTo(this, cell.topLeft()), cell.size());
    m_renameBox->open(area, displayText(m_snapshots.at(row).name), [this, row](const QString& t) {
        // The new name is stored as Latin-1 for the row captured when the box opened.
        m_snapshots.rename(row, t.toLatin1().toStdString());
        m_model->rowsChanged(row, row);
    });
}

void SnapshotsWindow::clearSnapshots() {
    m_snapshots.clear();
    rebuild();
}

bool SnapshotsWindow::handleShortcut(int keyCode, KeyModifiers m) {
    // Shortcuts are ignored while the rename box is open so typing goes to it; either Ctrl or Alt
    // is enough, so Alt+C copies as Ctrl+C does. Returning true marks the key as handled.
    if (m_renameBox->isOpen() || !(m.ctrl || m.alt)) {
        return false;
    }
    switch (keyCode) {
    case kKeyC:
        copySnapshot();
        return true;
    case kKeyV:
        pasteSnapshot();
        return true;
    case kKeyR:
        renameSnapshot();
        return true;
    default:
        return false;
    }
}

} // namespace veltrix
