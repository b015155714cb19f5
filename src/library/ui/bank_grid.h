#pragma once

// One bank of 128 slots as a list the user moves around in: a click selects a slot (and tells
// the owner, also when the slot already was selected, so the owner can call it up again),
// Shift+click and Ctrl+click extend the selection around an anchor without telling anything
// but that the selection grew, a double click opens the rename box over the name, a drag from
// a slot carries the one Program drag form, and drops are offered to the owner. The grid
// itself never stores or sends anything.
//
//   auto* grid = new BankGrid(ProgramDragSource::BankGrid, bank, parent);
//   grid->setObjectName("PrGrid_1");
//   connect(grid, &BankGrid::rowEntered, this, [](int row, int column, bool held) {...});
//   grid->setDragAllowed([this](int row) { return isFilled(row); });
//   grid->setDropHandler({canTake, take});

#include <QLineEdit>
#include <QPointer>
#include <QTableView>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "library/program_drag.h"
#include "library/ui/bank_grid_model.h"

class QMimeData;

namespace veltrix {

// A typed name as a bank stores it: one Latin-1 byte per character, a character Latin-1 has
// no code for as '?', control characters (a pasted tab or line break) as blanks, cut or padded
// with blanks to 16 characters.
[[nodiscard]] std::string bankNameFromText(const QString& text);

class BankGrid : public QTableView {
    Q_OBJECT
public:
    struct DropHandler {
        // Whether a drag of this form may be dropped here (the pointer shows it).
        std::function<bool(const ProgramDrag& drag)> accepts;
        // The drop itself; rowUnderPointer is -1 below the last row.
        std::function<void(const ProgramDrag& drag, int rowUnderPointer)> dropped;
    };

    BankGrid(ProgramDragSource source, int bank, QWidget* parent = nullptr);
    ~BankGrid() override;

    [[nodiscard]] BankGridModel& rows() { return m_model; }
    [[nodiscard]] const BankGridModel& rows() const { return m_model; }
    [[nodiscard]] int bank() const { return m_model.bank(); }
    // The library's bank grid shows one bank after another.
    void setBank(int bank);

    // --- selection ---
    // The row of the last single selection (the one the instrument follows), -1 for none.
    [[nodiscard]] int anchorRow() const { return m_anchor; }
    // Every selected row, top to bottom; the anchor is always among them.
    [[nodiscard]] std::vector<int> selectedRows() const;
    // Selects one row as a click on it does (rowEntered follows), and shows it.
    void selectRow(int row, int column = BankGridModel::kNameColumn);
    // Selects first..last (anchor first) without telling anyone: for owners that extend the
    // selection themselves (the library fills rows one after the other).
    void extendSelectionTo(int row);
    void clearSelectedRows();
    // While held, entering a row still moves the selection and tells the owner, with held set,
    // so that the owner sends nothing: other parts move the selection this way.
    void setSelectionHold(bool held) { m_held = held; }
    [[nodiscard]] bool selectionHeld() const { return m_held; }
    // What Shift+click (and Shift with the arrow keys) and Ctrl+click may do.
    enum class MultiSelection {
        None,  // every click selects one row
        Range, // Shift selects the rows from the anchor to the clicked one
        Any,   // and Ctrl adds or removes single rows
    };
    void setMultiSelection(MultiSelection kind) { m_multi = kind; }

    // --- rename ---
    // The box the grid lays over a name while it is renamed (Enter opens it over the anchor row
    // as a double click does). Several grids of one window may share one box; without one the
    // grid makes its own on first use (object name "RenTxT").
    void setRenameBox(QLineEdit* box);
    void setRenameEnabled(bool on) { m_renameEnabled = on; }
    // Opens the box over the row's name, filled with it without surrounding blanks.
    void startRename(int row);
    [[nodiscard]] bool isRenaming() const { return m_renameRow >= 0; }
    // Ends an open rename as Enter does.
    void finishRename();
    [[nodiscard]] QLineEdit* renameBox() const { return m_renameBox; }

    // --- drag and drop ---
    // Whether a drag may start from a row (an empty slot has nothing to carry).
    void setDragAllowed(std::function<bool(int row)> allowed) {
        m_dragAllowed = std::move(allowed);
    }
    void setDropHandler(DropHandler handler);
    // What a drag from the anchor row carries; nothing when no drag may start there.
    [[nodiscard]] std::unique_ptr<QMimeData> dragData() const;

    // Column widths for a given name column width (the label column takes what it needs).
    void fitColumns(int nameWidth);
    [[nodiscard]] int labelColumnWidth() const;

signals:
    // A row was selected alone (by a click, the arrow keys or selectRow), also when it already
    // was the selected one; column is the clicked cell's.
    void rowEntered(int row, int column, bool held);
    // Shift or Ctrl widened or narrowed the selection; the anchor stayed.
    void selectionExtended();
    // Enter or the box losing the focus ended a rename; text as typed.
    void renameFinished(int row, const QString& text);
    // A right click: the selection stays as it is.
    void menuRequested(const QPoint& globalPos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void selectSingle(int row, int column);
    void selectRange(int from, int to);
    void toggleRow(int row);
    void applySelection();
    void placeRenameBox();
    void endRename(bool keep);
    [[nodiscard]] bool acceptsDrop(const QMimeData* mime) const;

    BankGridModel m_model;
    ProgramDragSource m_source;
    int m_anchor = -1;
    int m_extent = -1; // the far end of a Shift range
    std::vector<bool> m_selected;
    bool m_held = false;
    MultiSelection m_multi = MultiSelection::Any;
    bool m_renameEnabled = true;
    QPointer<QLineEdit> m_renameBox;
    bool m_ownsRenameBox = false;
    int m_renameRow = -1;
    std::function<bool(int row)> m_dragAllowed;
    DropHandler m_drop;
    QPoint m_pressPos;
    bool m_pressed = false;
};

} // namespace veltrix
