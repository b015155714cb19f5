#pragma once

// `Qmain`: the application frame. Every editing, librarian and tool window opens inside its
// multiple-document area; it carries the menus (each built and carried out by its own class,
// main_menus.h), the toolbar with the transport buttons, the virtual piano's panel and the
// status line, and it owns the Program/Combo mode switch.

#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>

#include <functional>
#include <string>
#include <vector>

#include "app/keyboard_routing.h"
#include "app/look_choice.h"
#include "app/recent_files.h"
#include "instrument/instrument_data.h"
#include "instrument/views.h"
#include "midi/connection_status.h"

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QProgressBar;
class QSlider;
class QToolBar;
class QTimer;
class QToolButton;

namespace veltrix {

class Announcer;
class EditorApplication;
class EditMenu;
class FileMenu;
class OptionsMenu;
class ProgramMenu;
class ComboMenu;

// A window or job that another part of the editor provides. Setting it is all a new window
// does to its menu items and buttons: the main window hears of it and enables them.
template <typename Signature> class MainWindowHook;
template <typename R, typename... Args> class MainWindowHook<R(Args...)> {
public:
    using Function = std::function<R(Args...)>;

    MainWindowHook& operator=(Function function) {
        m_function = std::move(function);
        if (m_changed) {
            m_changed();
        }
        return *this;
    }
    explicit operator bool() const { return static_cast<bool>(m_function); }
    R operator()(Args... args) const { return m_function(std::forward<Args>(args)...); }
    // The main window's own business: told whenever the hook is set or cleared.
    void onChange(std::function<void()> changed) { m_changed = std::move(changed); }

private:
    Function m_function;
    std::function<void()> m_changed;
};

// Windows and jobs that other parts of the editor provide. The menu items, toolbar buttons and
// shortcuts that lead to them are always there, and disabled while their hook is not set.
struct MainWindowHooks {
    MainWindowHook<void()> showLibrarian;     // "Program Librarian"
    MainWindowHook<void()> showPhantomBanks;  // "Program Phantom Banks"
    MainWindowHook<void()> showPatchView;     // "&Patch View"
    MainWindowHook<void()> osUpdate;          // "&Veltrix OS Update"
    MainWindowHook<void()> showMainSettings;  // "&Main Settings"
    MainWindowHook<void()> showSequencer;     // "Sequencer" and the label beside the toolbar
    MainWindowHook<void()> showWaveEditor;    // "OSC Wave Shapes"
    MainWindowHook<void()> showGenetics;      // "Program G&enetics"
    MainWindowHook<void()> showMorpher;       // "Morpher"
    MainWindowHook<void()> showJoystick;      // "&CC Joystick"
    MainWindowHook<void()> showCcSliders;     // "CC Sliders"
    MainWindowHook<void()> showControllerMap; // "Contoller Map"
    MainWindowHook<void()> addSnapshot;       // "&Add Snapshot" and the snapshot button
    MainWindowHook<void()> viewSnapshots;     // "&View Snapshots"
    MainWindowHook<void()> writeCombo;        // toolbar "writeM", the write-Combo dialog
    MainWindowHook<void()> writeProgram;      // toolbar "writeS", the write-Program dialog
    // Bulk jobs of a transfer kind (bulkjob::...). The main window has already set the kind
    // in the editor state; the hook shows the receive or transmit window modal.
    MainWindowHook<void(int kind)> bulkReceive;
    MainWindowHook<void(int kind)> bulkTransmit;
    // The sequencer window's reset button shows its reset picture too.
    MainWindowHook<void()> showSequencerReset;
    // Combo mode shows the Combo bank window and the Combo editor (made when first needed);
    // Program mode hides them.
    MainWindowHook<void(bool comboMode)> showComboWindows;
    MainWindowHook<void()> compareWithInstrument; // "Compare With Veltrix…"
    // "Undo" and "Redo" of the Edit menu: the edit history of the window in front. The caption
    // hook names the entry ("Undo Cutoff"), or gives the bare word when there is none.
    MainWindowHook<void()> undo;
    MainWindowHook<void()> redo;
    MainWindowHook<std::string(bool redo)> undoCaption;
    // "&Panic (All Notes Off)" and its toolbar button: every note and controller off.
    MainWindowHook<void()> panic;
};

// Where a fixed child stands in the main window's work area.
enum class FixedPlace {
    Left,    // at the left edge, as wide as it asks to be (the bank windows)
    Rest,    // the rest of the area (the Program editor)
    TopLeft, // the top of the left column, above the Left ones (the Combo bank window)
    Top,     // the top of the rest, above the Rest one, as high as it asks (the Combo editor)
};

class MainWindow : public QMainWindow,
                   public StatusView,
                   public MainWindowView,
                   public RecentFilesMenu {
    Q_OBJECT
public:
    explicit MainWindow(EditorApplication& app, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The load handler: model-dependent items, captions, recent files, piano panel, and the
    // edit-buffer request when the output port is open.
    void load();
    [[nodiscard]] bool isLoaded() const { return m_loaded; }

    [[nodiscard]] MainWindowHooks& hooks() { return m_hooks; }
    [[nodiscard]] QMdiArea* mdiArea() const { return m_mdi; }
    // The pop-up the Combo editor shows on a right click in its part grid.
    [[nodiscard]] QMenu* comboPartMenu() const;
    // Opens the "Combo Part" menu at a screen position; "&Copy Part" then copies partValues
    // (16 values). From a bank window only the copy is offered.
    void showComboPartMenu(const QPoint& at, const std::string& partValues, bool fromBank);
    // Where the virtual piano's keys go.
    [[nodiscard]] QWidget* pianoKeysPlace() const { return m_pianoKeys; }
    [[nodiscard]] QSlider* velocitySlider() const { return m_velocity; }
    [[nodiscard]] QSlider* channelSlider() const { return m_channel; }

    // Shows a tool window inside the multiple-document area (adding it on first use): it gets
    // the application's icon, stays in front of the fixed children and is listed in the
    // "Window" menu while it is open.
    void showChild(QWidget* window);
    // A child without a frame that the user cannot move, placed by the main window and kept
    // behind the tool windows (the Program editor, the bank windows).
    void showFixedChild(QWidget* window, FixedPlace place = FixedPlace::Rest);
    // Lays the fixed children out again (after one of them changed its width).
    void placeFixedChildren();
    // The tool windows open now, front to back.
    [[nodiscard]] QList<QWidget*> openToolWindows() const;
    // Brings a tool window to the front and makes it the active one.
    void bringToFront(QWidget* window);

    // A note in the status bar for a few seconds, for an action that shows no result of its
    // own; the status fields keep what they show.
    void showFeedback(const QString& text);
    // Switches the look and keeps the choice in the settings.
    void chooseLook(LookChoice choice);
    // Closes a child or tool window by its object name; nothing when there is none.
    void closeWindowNamed(const QString& objectName);

    // Commands that menus, toolbar and keys share.
    void switchMode(int comboMode);
    void selectModel(InstrumentModel model);
    // The toolbar's Combo mode button and the status bar's model field follow the model; after
    // a switch from the menu the mono model's field reads differently.
    void showModel(bool afterSwitch);
    // Sets the transfer kind in the editor state and runs the bulk hook.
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

    // Ctrl and Alt keys that no menu item took.
    bool handleShortcut(int keyCode, KeyModifiers modifiers);

    void showFieldC(const std::string& text);
    // Whether the instrument is reached, in the status bar's connection field.
    void showConnection(const LinkStatus& status);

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
    void buildToolbar();
    void buildTransport(QToolBar* bar);
    void buildPianoPanel();
    void buildStatusBar();
    // An action of the toolbar as the action table describes it; its button takes Tab focus.
    QAction* addTool(QToolBar* bar, const char* code, std::function<void()> action);
    // Items and buttons that lead to a hook are enabled exactly while it is set.
    void dependsOn(QObject* itemOrButton, std::function<bool()> hookSet);
    void updateHookedItems();
    void watchHooks();
    void lowerFixedChildren();
    [[nodiscard]] QMdiSubWindow* frameOf(const QWidget* window) const;
    QMdiSubWindow* addFrame(QWidget* window);
    [[nodiscard]] bool isFixedFrame(const QObject* object) const;
    void applyLook();
    template <typename Hook> static void run(const Hook& hook) {
        if (hook) {
            hook();
        }
    }
    void showModelPanel(bool afterSwitch);
    void activated();

    EditorApplication& m_app;
    InstrumentData& m_data;
    MainWindowHooks m_hooks;
    bool m_loaded = false;
    bool m_closing = false;

    // The menus, children of this window.
    FileMenu* m_fileMenu = nullptr;
    EditMenu* m_editMenu = nullptr;
    ComboMenu* m_comboMenu = nullptr;
    ProgramMenu* m_programMenu = nullptr;
    OptionsMenu* m_optionsMenu = nullptr;

    QMdiArea* m_mdi = nullptr;
    struct FixedChild {
        QPointer<QMdiSubWindow> frame;
        FixedPlace place = FixedPlace::Rest;
    };
    std::vector<FixedChild> m_fixed;
    bool m_lowering = false;
    struct HookedItem {
        QPointer<QObject> item;
        std::function<bool()> hookSet;
    };
    std::vector<HookedItem> m_hooked;
    QLabel* m_feedback = nullptr;
    QTimer* m_feedbackTimer = nullptr;
    Announcer* m_announcer = nullptr; // says the status line's messages to a screen reader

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
    QToolButton* m_connection = nullptr;
    QLabel* m_modelPanel = nullptr;
};

} // namespace veltrix
