#pragma once

// `PhanSnd`, "Program Banks": fifteen Program banks that exist only on the computer. Programs
// come in from the instrument's banks, files, the edit buffer, the genetics window and drops;
// they are auditioned, sorted, renamed, saved as Programs files and finally dumped whole into
// one of the instrument's banks.

#include <QWidget>

#include <functional>
#include <optional>

#include "app/keyboard_routing.h"
#include "instrument/editor_context.h"
#include "instrument/program_store.h"
#include "instrument/views.h"
#include "library/program_drag.h"

class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QMenu;
class QMenuBar;

namespace veltrix {

class ProgramTableModel;
class ProgramTableView;
class RenameBox;

class PhantomBanksWindow : public QWidget, public PhantomBanksView {
    Q_OBJECT
public:
    struct Hooks {
        std::function<bool(int bank)> loadBank; // the dialog; the bank is emptied first
        // The dialog; setMinimised(true) before it and (false) after a save.
        std::function<bool(int bank, const std::function<void(bool)>& setMinimised)> saveBank;
        // The bulk transmit window, modal, sending the filled slots into instrument bank target.
        std::function<void(int bank, int target)> dumpToBank;
        std::function<void(const QString&)> message;
        std::function<void()> showHelp;
        // Undo (redo) of this window's last command, and its Edit menu caption ("Undo Paste
        // into S001"; the bare word when there is none). Unset, the items are disabled.
        std::function<void(bool redo)> undo;
        std::function<QString(bool redo)> undoCaption;
    };

    PhantomBanksWindow(EditorContext& context, ProgramStore& programs, Hooks hooks,
                       QWidget* parent = nullptr);
    ~PhantomBanksWindow() override;

    // PhantomBanksView
    [[nodiscard]] bool hasBeenOpened() const override { return m_opened; }
    [[nodiscard]] bool dragAndReplace() const override;
    [[nodiscard]] std::optional<ProgramRecord> selectedProgram() const override;

    // Each time the window is opened; the first time it sets hasBeenOpened.
    void opened();
    // After a file load or save: the bank list item takes the file name.
    void bankFileChanged(int bank, const QString& fileName);
    bool handleShortcut(int keyCode, KeyModifiers modifiers);

    // --- what the menus and buttons do ---
    void showBank(int bank);
    void addCurrent();
    void copyPrograms();
    void pastePrograms();
    void renameSlot();
    void insertInitial();
    void clearCurrentBank();
    void sortAToZ();
    void loadFromInstrumentBank(int bank);
    void loadTopOffspring();
    void loadFile();
    void saveFile();
    void dumpToBank(int target);
    bool dropOnGrid(const ProgramDrag& drag);

    [[nodiscard]] int currentBank() const { return m_bank; }
    [[nodiscard]] ProgramTableView* grid() const { return m_grid; }
    [[nodiscard]] QString bankListText(int bank) const;
    [[nodiscard]] QMenu* editMenu() const { return m_editMenu; }
    // The grid again from the bank in memory (after an undo).
    void bankChanged(int bank);

private:
    // One command on the current phantom bank: one undo step.
    [[nodiscard]] BankCommand bankCommand(const char* verb);
    void buildMenus();
    void slotChosen(int row);
    void selectHeld(int row);
    void refreshGrid();
    void updateEditMenu();
    [[nodiscard]] ProgramBank& bank();
    [[nodiscard]] const ProgramBank& bank() const;

    EditorContext& m_ctx;
    ProgramStore& m_programs;
    Hooks m_hooks;
    int m_bank = 0;
    int m_dragRow = -1; // the row the last drag from the grid began on
    bool m_opened = false;

    QMenuBar* m_bar = nullptr;
    QMenu* m_editMenu = nullptr;
    QAction* m_copy = nullptr;
    QAction* m_paste = nullptr;
    QAction* m_rename = nullptr;
    QAction* m_topOffspring = nullptr;
    QAction* m_undo = nullptr;
    QAction* m_redo = nullptr;
    QCheckBox* m_autoAudition = nullptr;
    QCheckBox* m_dragReplace = nullptr;
    QListWidget* m_bankList = nullptr;
    ProgramTableModel* m_model = nullptr;
    ProgramTableView* m_grid = nullptr;
    QLabel* m_statusBar = nullptr;
    RenameBox* m_renameBox = nullptr;
};

} // namespace veltrix
