#pragma once

// `SndB`: the instrument's four Program banks at the left edge of the main window, beside the
// Program editor. Selecting a slot makes the instrument switch to that Program (and the editor
// load it); the window also renames slots, owns the bank's right-click menu (copy, paste, save,
// load, initialise), takes Programs dropped from the phantom banks and the genetics window, and
// finds Programs by name across all four banks with its filter box. It exists for the whole run.

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/keyboard_routing.h"
#include "instrument/editor_context.h"
#include "instrument/stores.h"
#include "instrument/views.h"
#include "library/program_drag.h"
#include "library/program_filter.h"

class QLabel;
class QLineEdit;
class QTableView;
class QToolButton;

namespace veltrix {

class BankGrid;
class PickMenuHolder;
class SlotListModel;

class ProgramBankWindow : public QWidget, public ProgramBankView {
    Q_OBJECT
public:
    // What the window needs from the rest of the editor; an unset hook skips its step.
    struct Hooks {
        // The main window lays its fixed children out again (the editor moves to the new edge).
        std::function<void()> widthChanged;
        // The width mode for the settings file: 0 narrow, 1 wide.
        std::function<void(int mode)> widthModeChanged;
        // Ctrl and Alt keys this window does not take.
        std::function<bool(int keyCode, KeyModifiers modifiers)> mainShortcuts;
        // Single-Program files.
        std::function<void(const std::string& data, const std::string& name)> saveProgram;
        std::function<void()> loadProgram;
        // A note in the status bar for an action without a visible result of its own.
        std::function<void(const QString& text)> feedback;
        // Questions; tests answer them. Unset, the message dialogs ask.
        std::function<int(const QString& text)> askQuestion; // OK 1, NO 2, Cancel 0
        std::function<bool(const QString& text)> askOkCancel;
        // "Compare With…": the edit buffer against a stored slot. Unset, the item is not shown.
        std::function<void(int bank, int slot)> compareWithEditBuffer;
        // "Find Similar" (Ctrl+Shift+F) for a stored slot. Unset, the item is not shown.
        std::function<void(int bank, int slot)> findSimilar;
    };

    enum class WidthMode { Narrow = 0, Wide = 1 };

    ProgramBankWindow(EditorContext& context, Stores& stores, PickMenuHolder& menus, Hooks hooks,
                      QWidget* parent = nullptr);
    ~ProgramBankWindow() override;

    // ProgramBankView
    void setRowName(int bank, int slot, const std::string& name) override;
    void showCurrentBank(int bank) override;
    void selectSlot(int bank, int slot, bool hold) override;

    // Every name again from the banks in memory.
    void fillFromBanks();
    [[nodiscard]] BankGrid* grid(int bank) const;
    [[nodiscard]] int frontBank() const { return m_front; }

    // --- width ---
    void setWidthMode(WidthMode mode);
    [[nodiscard]] WidthMode widthMode() const { return m_mode; }
    void toggleWidth();
    void toggleCollapsed();
    [[nodiscard]] bool isCollapsed() const { return m_collapsed; }
    [[nodiscard]] QSize sizeHint() const override;

    // --- the Sound menu and the keys ---
    // Enables and captions the menu's items for a grid, as before it opens.
    void prepareSoundMenu(int bank);
    void copyPrograms();
    // Menu "&Paste Program": one entry goes in without a question, several after it.
    void pastePrograms();
    void saveProgram();
    void loadProgram();
    void initializeProgram();
    // Ctrl and Alt keys of this window; the others go to the main window.
    bool handleShortcut(int keyCode, KeyModifiers modifiers);

    // --- filter ---
    void setFilterText(const QString& text);
    [[nodiscard]] const std::vector<SlotRef>& filterMatches() const;
    // Selects the match on a row of the filter list as a click on its slot does.
    void chooseMatch(int row);

    // --- drops ---
    // Whether a drag of this form may be dropped on a grid, and the drop itself.
    [[nodiscard]] bool acceptsDrop(const ProgramDrag& drag) const;
    void dropOnGrid(int bank, const ProgramDrag& drag);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildGrids();
    void buildBar();
    void layOut();
    // Finds the filter's matches again once the event that renamed slots is over.
    void refreshFilterLater();
    [[nodiscard]] int gridWidth() const;
    [[nodiscard]] int windowWidth() const;
    void updateWidthPictures();
    void markBank(int bank);
    void bankButtonClicked(int bank);
    void rowEntered(int bank, int row, bool held);
    void selectAgain(int bank);
    void renamed(int bank, int row, const QString& text);
    [[nodiscard]] ProgramRecord clipboardEntryFor(int bank, int slot) const;
    // Writes clipboard entries from the current slot on; sends them unless `send` is false.
    void writeClipboard(bool send);
    // Several entries always ask first, as the library does; a single one asks only when
    // singleNeedsQuestion (Ctrl+V).
    void pasteWithQuestion(bool singleNeedsQuestion);
    [[nodiscard]] QString slotRangeText(int first, int count) const;
    [[nodiscard]] bool slotFilled(int bank, int slot) const;
    [[nodiscard]] int ask(const QString& text);
    [[nodiscard]] bool askOkCancel(const QString& text);
    void tell(const QString& text) const;

    EditorContext& m_ctx;
    Stores& m_stores;
    PickMenuHolder& m_menus;
    Hooks m_hooks;
    QAction* m_compare = nullptr;     // "Compare With…" in the Sound menu, when the hook is set
    QAction* m_findSimilar = nullptr; // "Find Similar" in the Sound menu, likewise

    std::array<BankGrid*, kProgramBankCount> m_grids{};
    std::array<QToolButton*, kProgramBankCount> m_bankButtons{};
    QLabel* m_bankLabel = nullptr;
    QToolButton* m_widthButton = nullptr;
    QToolButton* m_collapseButton = nullptr;
    QLineEdit* m_renameBox = nullptr;
    QLineEdit* m_filter = nullptr;
    QTableView* m_filterList = nullptr;
    SlotListModel* m_filterModel = nullptr;
    bool m_filterRefreshDue = false;

    WidthMode m_mode = WidthMode::Narrow;
    bool m_collapsed = false;
    int m_front = 0;
    int m_menuBank = -1; // the grid the Sound menu was last prepared for
};

} // namespace veltrix
