#pragma once

// `Qmain`: the application frame. Every editing, librarian and tool window opens inside its
// multiple-document area; it carries the menus, the toolbar with the transport buttons, the
// virtual piano's panel and the status line, and it owns the Program/Combo mode switch, the
// model switch, OFF-LINE editing, SysEx logging and the clipboards of the Edit menu.

#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>

#include <array>
#include <functional>
#include <string>

#include "app/keyboard_routing.h"
#include "app/recent_files.h"
#include "instrument/instrument_data.h"
#include "instrument/views.h"

class QAction;
class QActionGroup;
class QLabel;
class QMdiArea;
class QMenu;
class QProgressBar;
class QSlider;
class QToolBar;
class QToolButton;

namespace veltrix {

class AppHarness;

// Windows and jobs that other parts of the editor provide. The menu items, toolbar buttons and
// shortcuts that lead to them are always there; a hook that is not set does nothing.
struct MainWindowHooks {
    std::function<void()> showLibrarian;     // "Program Librarian"
    std::function<void()> showPhantomBanks;  // "Program Phantom Banks"
    std::function<void()> showPatchView;     // "&Patch View"
    std::function<void()> osUpdate;          // "&Veltrix OS Update"
    std::function<void()> showMainSettings;  // "&Main Settings"
    std::function<void()> showSequencer;     // "Sequencer" and the label beside the toolbar
    std::function<void()> showWaveEditor;    // "OSC Wave Shapes"
    std::function<void()> showGenetics;      // "Program G&enetics"
    std::function<void()> showMorpher;       // "Morpher"
    std::function<void()> showJoystick;      // "&CC Joystick"
    std::function<void()> showCcSliders;     // "CC Sliders"
    std::function<void()> showControllerMap; // "Contoller Map"
    std::function<void()> addSnapshot;       // "&Add Snapshot" and the snapshot button
    std::function<void()> viewSnapshots;     // "&View Snapshots"
    std::function<void()> writeCombo;        // toolbar "writeM", the write-Combo dialog
    std::function<void()> writeProgram;      // toolbar "writeS", the write-Program dialog
    // Bulk jobs of a transfer kind (bulkjob::...). The main window has already set the kind
    // in the editor state; the hook shows the receive or transmit window modal.
    std::function<void(int kind)> bulkReceive;
    std::function<void(int kind)> bulkTransmit;
    // The sequencer window's reset button shows its reset picture too.
    std::function<void()> showSequencerReset;
};

class MainWindow : public QMainWindow,
                   public StatusView,
                   public MainWindowView,
                   public RecentFilesMenu {
    Q_OBJECT
public:
    explicit MainWindow(AppHarness& app, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The load handler: model-dependent items, captions, recent files, piano panel, and the
    // edit-buffer request when the output port is open.
    void load();
    [[nodiscard]] bool isLoaded() const { return m_loaded; }

    [[nodiscard]] MainWindowHooks& hooks() { return m_hooks; }
    [[nodiscard]] QMdiArea* mdiArea() const { return m_mdi; }
    // The pop-up the Combo editor shows on a right click in its part grid.
    [[nodiscard]] QMenu* comboPartMenu() const { return m_comboPartMenu; }
    // Where the virtual piano's keys go.
    [[nodiscard]] QWidget* pianoKeysPlace() const { return m_pianoKeys; }
    [[nodiscard]] QSlider* velocitySlider() const { return m_velocity; }
    [[nodiscard]] QSlider* channelSlider() const { return m_channel; }

    // Shows a window inside the multiple-document area (adding it on first use).
    void showChild(QWidget* window);
    // A child without a frame that the user cannot move; it fills the work area and follows
    // its size (the Program editor).
    void showFixedChild(QWidget* window);
    // Closes a child or tool window by its object name; nothing when there is none.
    void closeWindowNamed(const QString& objectName);

    // Menu and toolbar commands.
    void switchMode(int comboMode);
    void selectModel(InstrumentModel model);
    void toggleOfflineEditing();
    void toggleSysExLogging();
    void receiveCurrentProgram();
    void sendCurrentProgram();
    void copyProgram();
    void pasteProgram();
    void initializeProgram();
    void copyCombo();
    void pasteCombo();
    void initializeCombo();
    void copyPart();
    void pastePart();
    void initializePart();
    void initializeProgramBank(int bank);
    void initializeComboBank(int bank);
    void bulkReceive(int kind);
    void bulkTransmit(int kind);
    void toggleVirtualPiano();
    void showHelp(int topic);
    void showMidiSetup();
    void showSysExMonitor();
    void sequencerStart();
    void sequencerStop();
    void sequencerContinue();
    void sequencerReset();
    // The reset pictures of the main and sequencer windows go back to their released look.
    void releaseResetButtons();
    void openRecentFile(int position);

    // Ctrl and Alt keys that no menu item took.
    bool handleShortcut(int keyCode, KeyModifiers modifiers);

    void showFieldC(const std::string& text);

    // StatusView
    void showFieldA(const std::string& text) override;
    void showFieldB(const std::string& text) override;
    void setLevel(int value) override;
    // MainWindowView
    void arrangeForMode(int comboMode) override;
    void setBusy(bool busy) override;
    // RecentFilesMenu
    void showRecentFiles(const RecentMenuItems& items) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenus();
    void buildFileMenu();
    void buildEditMenu();
    void buildMidiMenu();
    void buildComboMenu();
    void buildProgramMenu();
    void buildWaveMenu();
    void buildOptionsMenu();
    void buildSnapshotMenu();
    void buildHelpMenu();
    void buildToolbar();
    void buildTransport(QToolBar* bar);
    void buildPianoPanel();
    void buildStatusBar();
    QAction* addItem(QMenu* menu, const QString& caption, const char* name,
                     const QKeySequence& shortcut, std::function<void()> action);
    QMenu* addSubmenu(QMenu* menu, const QString& caption, const char* name);
    QAction* addTool(QToolBar* bar, const char* key, const QString& tooltip,
                     std::function<void()> action);
    static void run(const std::function<void()>& hook);
    void updateEditMenu();
    void showModelPanel(bool afterSwitch);
    void activated();

    AppHarness& m_app;
    InstrumentData& m_data;
    MainWindowHooks m_hooks;
    bool m_loaded = false;
    bool m_closing = false;
    std::string m_partClipboard; // the 16 values of one Combo part, empty until copied

    QMdiArea* m_mdi = nullptr;
    QPointer<QMdiSubWindow> m_fixedFrame;
    QMenu* m_comboMenu = nullptr;
    QMenu* m_comboPartMenu = nullptr;
    QAction* m_comboSeparator = nullptr;
    QAction* m_copyCombo = nullptr;
    QAction* m_pasteCombo = nullptr;
    QAction* m_initCombo = nullptr;
    QAction* m_pasteProgram = nullptr;
    QAction* m_pastePart = nullptr;
    QAction* m_modelVeltrix = nullptr;
    QAction* m_modelPoly = nullptr;
    QAction* m_offline = nullptr;
    QAction* m_sysExCommands = nullptr;
    QAction* m_sysExMonitorMenu = nullptr;
    std::array<QAction*, kRecentFileCount> m_history{};
    QAction* m_historySeparator = nullptr;

    QAction* m_toComboMode = nullptr;
    QAction* m_toProgramMode = nullptr;
    QAction* m_receiveProgram = nullptr;
    QAction* m_sendProgram = nullptr;
    QAction* m_writeCombo = nullptr;
    QAction* m_writeProgram = nullptr;
    QToolButton* m_resetButton = nullptr;

    QWidget* m_pianoPanel = nullptr;
    QWidget* m_pianoKeys = nullptr;
    QSlider* m_velocity = nullptr;
    QSlider* m_channel = nullptr;
    QLabel* m_velocityLabel = nullptr;
    QLabel* m_channelLabel = nullptr;

    QLabel* m_statA = nullptr;
    QLabel* m_statB = nullptr;
    QLabel* m_statC = nullptr;
    QProgressBar* m_level = nullptr;
    QLabel* m_modelPanel = nullptr;
};

} // namespace veltrix
