#pragma once

// `QBank`, "Veltrix Program Banks": the categorised Program library beside the window's own
// view of the instrument's Program banks. The library itself lives in the instrument data;
// this window shows one category at a time, moves Programs between the banks, the library and
// the clipboard, and finds sounds by name and identical sounds across every category.

#include <QWidget>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/keyboard_routing.h"
#include "app/recent_files.h"
#include "files/file_commands.h"
#include "files/library_files.h"
#include "instrument/editor_context.h"
#include "instrument/program_store.h"
#include "instrument/views.h"
#include "library/library_marks.h"
#include "library/program_drag.h"
#include "library/program_library.h"
#include "library/similar_sounds.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;

namespace veltrix {

class BankGrid;
class ProgramTableModel;
class ProgramTableView;
class RenameBox;

inline constexpr const char* kLibrarySaveQuestion =
    "Would you like to save changes to the library?";

class ProgramLibraryWindow : public QWidget, public LibraryView {
    Q_OBJECT
public:
    struct Hooks {
        std::function<int(const QString&)> ask;      // question box: 1 OK, 2 NO, 0 Cancel
        std::function<void(const QString&)> message; // message window
        std::function<bool()> loadAllData;           // all-data file, dialog and all
        std::function<bool()> saveAllData;
        std::function<void()> showPatchView;                 // unset: item disabled
        std::function<void()> showMidiSetup;                 // modal
        std::function<void(int position)> openRecentAllData; // 0..7
        std::function<bool(int position)> openRecentLibrary; // 0..7; the loader tells failures
        std::function<bool()> saveLibrary;                   // "Nothing to save!" included
        std::function<bool()> loadLibrary;                   // the dialog; .qlr only
        // The import: its file dialog (several files; empty when cancelled), then the files
        // into a category, reporting what was imported, skipped and refused.
        std::function<std::vector<std::filesystem::path>()> chooseImportFiles;
        std::function<LibraryImportReport(const std::vector<std::filesystem::path>&, int)>
            importFiles;
        // The instrument switches to bank b, slot s and sends its dump, as a click in the
        // Program bank window does.
        std::function<void(int bank, int slot)> selectInstrumentSlot;
        // The Program bank window's bank b becomes current (highlighted, nothing sent).
        std::function<void(int bank)> makeCurrentBank;
        std::function<void(bool)> setBusy;
        std::function<void()> categoryNamesChanged; // kept in the settings
        // "Find Similar" (Ctrl+Shift+F) for a library entry or a bank slot.
        std::function<void(SoundLocation where)> findSimilar;
        // Undo (redo) of this window's last command, and its Edit menus' caption ("Undo Cut
        // from the library"; the bare word when there is none). Unset, the items are disabled.
        std::function<void(bool redo)> undo;
        std::function<QString(bool redo)> undoCaption;
        // The folder of the files kept beside the library: the entries' marks and the name
        // rules. Empty keeps them in memory only.
        std::filesystem::path keptFolder;
    };

    ProgramLibraryWindow(EditorContext& context, ProgramStore& programs, CategoryNames& names,
                         Hooks hooks, QWidget* parent = nullptr);
    ~ProgramLibraryWindow() override;

    // LibraryView
    void addEditBuffer() override;

    // Called each time the window is opened: the bank grid shows the current Program bank.
    void opened();
    // After an all-data load anywhere: the bank grid from memory.
    void refreshBankGrid();
    // After a library file was loaded (or refused): names, counts and the current category.
    void libraryLoaded(const QString& fileName, bool loaded);
    // After an import: the category of the library's last entry.
    void libraryImported();
    // After an undo or redo: the counts, the list and the bank grid from memory.
    void contentsChanged();
    [[nodiscard]] RecentFilesMenu& recentLibraryMenu();
    [[nodiscard]] RecentFilesMenu& recentAllDataMenu();

    // The keys the window takes before its controls (Ctrl and Shift combinations).
    bool handleShortcut(int keyCode, KeyModifiers modifiers);

    // --- what the menus and buttons do ---
    void showCategory(int category);
    void selectBank(int bank); // bank buttons "1".."4"
    void addBankSlotsToLibrary();
    void sendEntriesToBank();
    void copyBankSlots();
    void pasteIntoBank();
    void renameBankSlot();
    void copyEntries();
    void pasteIntoLibrary();
    void cutEntries();
    void deleteEntries();
    void renameEntry();
    void renameCategory(int category);
    void newLibrary();
    void loadLibrary();
    void saveLibrary();
    void importPrograms();
    void addTopOffspring();
    // Ranks every sound against the selected entry, or the selected bank slot when the bank
    // grid has the focus or the list has no selection.
    void findSimilar();
    void findDuplicates();
    // Stars (hides) the selected entries, or takes the star (hide mark) off when every one of
    // them has it; one undo step.
    void toggleFavourite();
    void toggleHidden();
    // The preview of filing entries by their names; the ticked rows move as one undo step.
    void categoriseFromNames();
    // The filters beside the category list.
    void setFavouritesOnly(bool on);
    void setShowHidden(bool on);
    [[nodiscard]] LibraryMarks& marks() { return m_marks; }
    // Whether the entry is left out of the list, the search, duplicates and Find Similar
    // because it is hidden and hidden entries are not shown.
    [[nodiscard]] bool hiddenAway(int index) const;
    // Drops as the category column and the list take them (row -1: below the rows).
    bool dropOnCategory(const ProgramDrag& drag, int category);
    bool dropOnList(const ProgramDrag& drag);

    [[nodiscard]] int currentCategory() const { return m_category; }
    [[nodiscard]] int windowBank() const { return m_windowBank; }
    // Library indices of the rows of the list.
    [[nodiscard]] const std::vector<int>& listedEntries() const { return m_rows; }
    [[nodiscard]] QString categoryLabel(int category) const;
    [[nodiscard]] QString countLabel(int category) const;
    [[nodiscard]] BankGrid* bankGrid() const { return m_bankGrid; }
    // The bank grid's selection as the window sets it (nothing is sent).
    void selectBankRows(int first, int last);
    [[nodiscard]] std::vector<int> selectedBankRows() const;
    [[nodiscard]] ProgramTableView* list() const { return m_list; }
    [[nodiscard]] ProgramTableView* categoryList() const { return m_categories; }
    [[nodiscard]] ProgramTableView* searchResults() const { return m_results; }
    [[nodiscard]] RenameBox* renameBox() const { return m_rename; }
    [[nodiscard]] QString statusText() const;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    class RecentMenu;

    void buildMenus();
    void addUndoItems(QMenu* menu, const char* prefix, int first);
    // Which entries the list and the search show, and which the duplicate finder looks at.
    [[nodiscard]] EntryFilter listedFilter() const;
    [[nodiscard]] EntryFilter notHiddenFilter() const;
    void toggleMark(bool favourite);
    void saveMarks();
    void buildLayout();
    void updateCounts();
    void refreshList();
    void markWindowBank(int bank);
    void scrollListToEnd();
    void bankRowChosen(int row);
    void entryChosen(int row);
    void audition(const ProgramRecord& record);
    void addAndShow(const std::vector<ProgramRecord>& records, int category,
                    const char* verb = "Add to");
    // The selected list rows as library indices, top to bottom.
    [[nodiscard]] std::vector<int> selectedEntries() const;
    // The records of those entries, in the same order.
    [[nodiscard]] std::vector<ProgramRecord> selectedRecords() const;
    void toClipboard(const std::vector<ProgramRecord>& records);
    [[nodiscard]] std::vector<ProgramRecord> clipboardRecords() const;
    // The question, then the records into slots r.. of the window bank; false when cancelled.
    bool sendRecordsToBank(const std::vector<ProgramRecord>& records, const char* verb);
    // Asks to save a library with entries: false when the user cancels.
    bool offerToSave();
    void dragOverCategory(int row);
    void runSearch(const QString& text);
    void searchResultChosen(int row);
    void endRename();
    void bankSlotRenamed(int row, const QString& text);
    [[nodiscard]] ProgramRecord bankRecord(int slot) const;

    EditorContext& m_ctx;
    ProgramStore& m_programs;
    CategoryNames& m_names;
    ProgramLibrary m_library;
    Hooks m_hooks;
    LibraryMarks m_marks;

    int m_category = 0;
    int m_windowBank = 0;
    std::vector<int> m_rows;   // library indices of the list's rows
    std::vector<int> m_found;  // library indices of the search results
    CategoryCounts m_counts{}; // as shown by the count labels
    int m_dragOverCategory = -1;
    bool m_pasteEnabled = false;
    QString m_fileStatus;

    QMenuBar* m_bar = nullptr;
    QAction* m_bankPaste = nullptr;
    QAction* m_libraryPaste = nullptr;
    QAction* m_patchView = nullptr;
    QAction* m_topOffspring = nullptr;
    QMenu* m_bankEditMenu = nullptr;
    QMenu* m_libraryEditMenu = nullptr;
    std::array<QAction*, 4> m_undoItems{}; // undo, redo in each of the two Edit menus
    void updateUndoItems();
    std::unique_ptr<RecentMenu> m_recentLibraries;
    std::unique_ptr<RecentMenu> m_recentAllData;
    QLabel* m_status = nullptr;
    QLabel* m_preview = nullptr;
    std::array<QPushButton*, kProgramBankCount> m_bankButtons{};
    QCheckBox* m_autoDump = nullptr;
    QCheckBox* m_useLoaded = nullptr;
    QCheckBox* m_favouritesOnly = nullptr;
    QCheckBox* m_showHidden = nullptr;
    BankGrid* m_bankGrid = nullptr;
    QPushButton* m_toLibrary = nullptr;
    QPushButton* m_toBank = nullptr;
    ProgramTableModel* m_categoryModel = nullptr;
    ProgramTableView* m_categories = nullptr;
    ProgramTableModel* m_listModel = nullptr;
    ProgramTableView* m_list = nullptr;
    QLineEdit* m_search = nullptr;
    ProgramTableModel* m_resultsModel = nullptr;
    ProgramTableView* m_results = nullptr;
    RenameBox* m_rename = nullptr;
};

} // namespace veltrix
