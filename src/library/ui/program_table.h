#pragma once

// The grids of the librarian windows: a model that asks its window for each cell, so a list of
// a hundred thousand entries costs nothing until its rows are painted, and a view that starts
// and takes Program drags in the one shared form.

#include <QAbstractTableModel>
#include <QKeySequence>
#include <QTableView>

#include <functional>
#include <optional>
#include <vector>

#include "library/program_drag.h"

class QAction;
class QMenu;

namespace veltrix {

// A menu item of a librarian window, named for the tests. Its keys are only shown: the
// window's own key handling runs them, so the main window's shortcuts of the same keys stay
// unambiguous.
QAction* addMenuItem(QMenu* menu, const QString& caption, const char* name,
                     std::function<void()> action, const QKeySequence& keys = {});

class ProgramTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Source {
        std::function<int()> rows;
        std::function<QString(int row, int column)> text;
        std::function<bool(int row)> bold; // optional
        // What a screen reader says for a row ("Bank A slot 001 Fat Bass"); optional, the
        // row's texts one after the other without it.
        std::function<QString(int row)> spoken;
    };
    ProgramTableModel(QStringList headers, Source source, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    [[nodiscard]] QString spokenRow(int row) const;

    // The source changed its rows (count and all): the view reads them again.
    void reset();
    // One row comes in at `row` between these two calls.
    void beginInsert(int row) { beginInsertRows({}, row, row); }
    void endInsert() { endInsertRows(); }
    // Only the texts of these rows changed.
    void rowsChanged(int first, int last);
    // Column 0 is centred (slot labels, running numbers).
    void setCentredFirstColumn(bool centred) { m_centred = centred; }

private:
    QStringList m_headers;
    Source m_source;
    bool m_centred = true;
};

// Enter on the current row does what a double click on it does (doubleClicked is emitted).
class ProgramTableView : public QTableView {
    Q_OBJECT
public:
    explicit ProgramTableView(QWidget* parent = nullptr);

    // Where a drag from this grid begins: nothing when the row cannot be dragged.
    std::function<std::optional<ProgramDrag>(int row)> dragFor;
    // A Program dropped on a row (-1 below the last row); returns whether it was taken.
    std::function<bool(const ProgramDrag& drag, int row)> onDrop;
    // Told while a drag moves over a row, and -1 when it leaves.
    std::function<void(int row)> onDragOver;

    // What a drop does, also for tests that cannot drag offscreen.
    bool dropProgram(const ProgramDrag& drag, int row);
    // Selected rows in order; a contiguous range in these grids.
    [[nodiscard]] std::vector<int> selectedRowList() const;
    [[nodiscard]] int firstSelectedRow() const;
    // Selects rows first..last and makes first current, without moving the scroll position
    // more than needed to show first. Tells nobody: the caller does what the choice means.
    void selectRange(int first, int last);

signals:
    // The user chose a row: a press on it (also on the row already chosen) or a move of the
    // current row with the keys. Moves made by the program are not told.
    void rowChosen(int row);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void startDrag(Qt::DropActions actions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    bool m_pressing = false;
    bool m_programMove = false;
};

} // namespace veltrix
