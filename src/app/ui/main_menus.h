#pragma once

// The main window's menus. Each menu builds its own items into the menu bar and carries out
// what they do (main_menu_<name>.cpp); the main window lays them out, in the order of the menu
// bar, and wires its toolbar, keys and hooks to them.

#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <string>

#include "app/look_choice.h"
#include "app/recent_files.h"
#include "instrument/instrument_data.h"

class QAction;
class QKeySequence;
class QMenu;
class QMenuBar;
class QPoint;

namespace veltrix {

class EditorApplication;
class MainWindow;
struct MainWindowHooks;

// What every menu works on.
struct MenuContext {
    EditorApplication& app;
    InstrumentData& data;
    MainWindowHooks& hooks;
    MainWindow& main;
};

namespace menus {

// An item of the action table, with its caption, keys and description from there; a trigger
// runs the action for as long as owner lives.
QAction* addItem(QObject* owner, QMenu* menu, const char* code, std::function<void()> action);
// An item made while the editor runs (a bank of a submenu, a look), with its object name and
// shortcut.
QAction* addItem(QObject* owner, QMenu* menu, const QString& caption, const char* name,
                 const QKeySequence& shortcut, std::function<void()> action);
// A submenu whose menu and item both carry the name.
QMenu* addSubmenu(QMenu* menu, const QString& caption, const char* name);
// A top-level menu of the menu bar, named.
QMenu* addMenu(QMenuBar* bar, const QString& caption, const char* name);

// Runs a hook that another part of the editor may not have set yet.
template <typename Hook> void run(const Hook& hook) {
    if (hook) {
        hook();
    }
}

// A Program or Combo name in a menu caption: "&" in a name is no access key.
QString nameInCaption(const std::string& name);
// A Program or Combo name for a sentence, without its padding.
QString latin1Name(const std::string& name);
// "A" for bank 0.
QString bankLetter(int bank);
// A caption in UTF-8 (a path, a window title) whose "&" must not become an access key.
QString menuText(const std::string& caption);

// Runs a file command; when it did its work, tells so with the chosen file's name.
void fileCommand(const MenuContext& ctx, const std::function<bool()>& command,
                 const std::function<QString(const QString& fileName)>& feedback);
// Loads or saves a Program (or Combo) bank file and says so; a load is one undo step of the
// bank window.
void bankFile(const MenuContext& ctx, bool program, bool save, int bank);

} // namespace menus

// "&File": all-data files, the librarian windows, the OS update, the recent files, Exit.
class FileMenu : public QObject {
public:
    FileMenu(const MenuContext& ctx, QMenuBar* bar);
    void loadAllData();
    void saveAllData();
    void showRecentFiles(const RecentMenuItems& items);

private:
    MenuContext m_ctx;
    std::array<QAction*, kRecentFileCount> m_history{};
    QAction* m_historySeparator = nullptr;
};

// "&Edit": Undo and Redo of the window in front, the Program, Combo and Combo part clipboards,
// Initialize Program and Combo. The "Combo Part" submenu is also the Combo editor's and the
// Combo bank window's pop-up.
class EditMenu : public QObject {
public:
    EditMenu(const MenuContext& ctx, QMenuBar* bar);
    [[nodiscard]] QMenu* comboPartMenu() const { return m_comboPartMenu; }
    // Opens the "Combo Part" menu at a screen position; "&Copy Part" then copies partValues
    // (16 values). From a bank window only the copy is offered.
    void showComboPartMenu(const QPoint& at, const std::string& partValues, bool fromBank);
    // The Combo items are there in Combo mode only.
    void arrangeForMode(bool combo);
    // Captions and enabled states from the clipboards and the edit history.
    void update();

    void copyProgram();
    void pasteProgram();
    void initializeProgram();
    void copyCombo();
    void pasteCombo();
    void initializeCombo();

private:
    void copyPart();
    void pastePart();
    void initializePart();

    MenuContext m_ctx;
    std::string m_partClipboard;  // the 16 values of one Combo part, empty until copied
    std::string m_partCopySource; // what "&Copy Part" takes; empty: the current part
    bool m_partMenuFromBank = false;
    QMenu* m_comboPartMenu = nullptr;
    QAction* m_comboSeparator = nullptr;
    QAction* m_copyCombo = nullptr;
    QAction* m_pasteCombo = nullptr;
    QAction* m_initCombo = nullptr;
    QAction* m_pasteProgram = nullptr;
    QAction* m_pastePart = nullptr;
    QAction* m_initPart = nullptr;
    QAction* m_undo = nullptr;
    QAction* m_redo = nullptr;
};

// "M&idi": all data to and from the instrument, the comparison, Main Settings, MIDI setup,
// panic.
class MidiMenu : public QObject {
public:
    MidiMenu(const MenuContext& ctx, QMenuBar* bar);

private:
    MenuContext m_ctx;
};

// "&Combo" (Combo mode only): Combo banks to and from the instrument and files, single Combos,
// initialized banks.
class ComboMenu : public QObject {
public:
    ComboMenu(const MenuContext& ctx, QMenuBar* bar);
    void arrangeForMode(bool combo);
    void initializeBank(int bank);

private:
    MenuContext m_ctx;
    QMenu* m_menu = nullptr;
};

// "&Program": the sequencer, Program banks to and from the instrument and files, single
// Programs, initialized banks; and the current Program to and from the instrument, which the
// toolbar offers.
class ProgramMenu : public QObject {
public:
    ProgramMenu(const MenuContext& ctx, QMenuBar* bar);
    void initializeBank(int bank);
    void receiveCurrentProgram();
    void sendCurrentProgram();

private:
    MenuContext m_ctx;
};

// "&WaveShape": the Wave Shape editor and the user wave bank to and from the instrument.
class WaveShapeMenu : public QObject {
public:
    WaveShapeMenu(const MenuContext& ctx, QMenuBar* bar);

private:
    MenuContext m_ctx;
};

// "&Options": the model, the tool windows, the piano and controllers, OFF-LINE editing, the
// background, SysEx logging (with the "SYSEX COMMANDS" item of the menu bar) and the look.
class OptionsMenu : public QObject {
public:
    OptionsMenu(const MenuContext& ctx, QMenuBar* bar);
    // The menu bar's own "SYSEX COMMANDS" item, shown while SysEx logging is on; it stands
    // after every menu.
    void addSysExMonitorItem(QMenuBar* bar);
    // The ticked model follows the editor state.
    void showModel();
    void selectModel(InstrumentModel model);
    // Switches the look and keeps the choice in the settings.
    void chooseLook(LookChoice choice);

private:
    void buildLookMenu(QMenu* options);
    void toggleOfflineEditing();
    void toggleSysExLogging();

    MenuContext m_ctx;
    QAction* m_modelVeltrix = nullptr;
    QAction* m_modelPoly = nullptr;
    QAction* m_offline = nullptr;
    QAction* m_sysExCommands = nullptr;
    QAction* m_sysExMonitorItem = nullptr;
    std::array<QAction*, 3> m_lookActions{};
};

// "&Snapshots": add the current Program, view them.
class SnapshotMenu : public QObject {
public:
    SnapshotMenu(const MenuContext& ctx, QMenuBar* bar);

private:
    MenuContext m_ctx;
};

// "&Window": the tool windows open now, front to back; a click brings one to the front.
class WindowMenu : public QObject {
public:
    WindowMenu(const MenuContext& ctx, QMenuBar* bar);

private:
    void update();

    MenuContext m_ctx;
    QMenu* m_menu = nullptr;
};

// "&Help": the manual, the support window, the keyboard page, About.
class HelpMenu : public QObject {
public:
    HelpMenu(const MenuContext& ctx, QMenuBar* bar);

private:
    MenuContext m_ctx;
};

} // namespace veltrix
