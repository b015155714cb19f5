#pragma once

// `SNAP`, "Snapshots": the copies of the edit buffer taken while working on a sound, newest
// first, to go back to an earlier state; auditioned, renamed and exchanged with the Program
// clipboard. They live for the run only.

#include <QWidget>

#include <functional>

#include "app/keyboard_routing.h"
#include "instrument/editor_context.h"
#include "instrument/program_store.h"
#include "library/snapshots.h"

class QAction;
class QLabel;
class QMenu;
class QMenuBar;

namespace veltrix {

class ProgramTableModel;
class ProgramTableView;
class RenameBox;

class SnapshotsWindow : public QWidget {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void()> beep;
        std::function<void()> showHelp;
        // "Compare With Edit Buffer": the chosen snapshot against the edit buffer. Unset, the
        // item is not shown.
        std::function<void(const Snapshot& snapshot, const QString& number)> compareWithEditBuffer;
    };

    SnapshotsWindow(EditorContext& context, ProgramStore& programs, SnapshotList& snapshots,
                    Hooks hooks, QWidget* parent = nullptr);

    // F7, "&Add Snapshot" and the snapshot button: the edit buffer under the editor's name.
    void takeSnapshot();
    // Each time the window is shown or activated: the grid is refilled when its rows differ.
    void activated();
    bool handleShortcut(int keyCode, KeyModifiers modifiers);

    void copySnapshot();
    void pasteSnapshot();
    void renameSnapshot();
    void clearSnapshots();

    [[nodiscard]] ProgramTableView* grid() const { return m_grid; }
    [[nodiscard]] int gridRows() const { return static_cast<int>(m_rows.size()); }
    [[nodiscard]] QString numberText(int row) const;
    [[nodiscard]] QAction* autoAudition() const { return m_autoAudition; }
    [[nodiscard]] QMenu* editMenu() const { return m_editMenu; }

protected:
    bool event(QEvent* event) override;

private:
    void rebuild();
    void chosen(int row);
    void updateEditMenu();

    EditorContext& m_ctx;
    ProgramStore& m_programs;
    SnapshotList& m_snapshots;
    Hooks m_hooks;
    bool m_shown = false;
    // The grid's rows: the number shown ("---" for one taken since the last rebuild).
    std::vector<QString> m_rows;

    QMenuBar* m_bar = nullptr;
    QMenu* m_editMenu = nullptr;
    QAction* m_autoAudition = nullptr;
    QAction* m_copy = nullptr;
    QAction* m_paste = nullptr;
    QAction* m_rename = nullptr;
    QAction* m_compare = nullptr; // only while the comparison hook is set
    ProgramTableModel* m_model = nullptr;
    ProgramTableView* m_grid = nullptr;
    QLabel* m_statusBar = nullptr;
    RenameBox* m_renameBox = nullptr;
};

} // namespace veltrix
