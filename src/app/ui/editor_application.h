#pragma once

// The whole editor in one object: it owns the instrument data, the catalogue, the stores, the
// MIDI port layer with the dispatcher and queues, the settings and every long-lived window,
// and it runs start-up and the close request. main() is a thin wrapper around it; tests start
// it in-process with a data folder of their own and a virtual MIDI backend.

#include <QObject>
#include <QPointer>

#include <array>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/keyboard_routing.h"
#include "app/recent_files.h"
#include "app/settings_file.h"
#include "app/startup.h"
#include "app/ui/shared_pictures.h"
#include "app/ui/startup_trace.h"
#include "editors/random_source.h"
#include "files/file_commands.h"
#include "files/kept_files.h"
#include "instrument/catalogue.h"
#include "instrument/edit_history.h"
#include "instrument/editor_context.h"
#include "instrument/instrument_data.h"
#include "instrument/outgoing.h"
#include "instrument/stores.h"
#include "instrument/views.h"
#include "library/similar_sounds.h"
#include "library/snapshots.h"
#include "midi/bulk_pacing.h"
#include "midi/bulk_receive.h"
#include "midi/bulk_transmit.h"
#include "midi/dispatcher.h"
#include "midi/incoming_queues.h"
#include "midi/midi_backend.h"
#include "midi/port_layer.h"
#include "midi/scratch_fetch.h"
#include "midi/stray_replies.h"
#include "midi/sysex_monitor.h"
#include "midi/ui/qt_scheduler.h"

class QWidget;

namespace veltrix {

class BulkReceiveWindow;
class ComboBankWindow;
class ComboEditorWindow;
class MainSettingsWindow;
class GeneticsWindow;
class MorpherWindow;
class CompareWithInstrumentWindow;
class ProgramCompareWindow;
class UndoGestureFilter;
class CcSlidersWindow;
class ControllerSetupWindow;
class JoystickWindow;
class PianoKeys;
struct PerformanceControls;
class SequencerFunctionsWindow;
class SequencerWindow;
class WaveEditorWindow;
class EnvelopeEditorWindow;
class ProgramEditorWindow;
class BulkTransmitWindow;
class FileDialogFrame;
class HelpWindow;
class KeyboardRoutingFilter;
class MainWindow;
class MidiSetupWindow;
class PatchViewWindow;
class PickMenuHolder;
class ProgramBankWindow;
class SplashWindow;
class SysExMonitorWindow;
class TerminationSignals;
class ProgramLibraryWindow;
class PhantomBanksWindow;
class SnapshotsWindow;
class SimilarSoundsWindow;
class BankHistory;
class BankUndo;
struct BankStep;

// Asked at exit while the library holds changes that no file has.
inline constexpr const char* kLibraryExitQuestion =
    "The library has changes that are not saved.\r\nSave the library before closing?";

class EditorApplication : public QObject {
    Q_OBJECT
public:
    struct Options {
        // The pause between the splash window's steps.
        int splashTickMs = kSplashTickMs;
        // SIGTERM, SIGINT and SIGHUP run the close request (the application does this; tests that
        // run several editors in one process leave it off).
        bool catchTerminationSignals = false;
        // Folders searched, after the data folder, for the read-only files shipped with the
        // program (the factory Wave Shapes).
        std::vector<std::filesystem::path> readOnlyFolders;
        // Makes the built-in simulated instrument answer at once (true) or through a MIDI
        // cable's time (false), for the MIDI setup window's switch; unset when there is no
        // built-in instrument, and the window then offers no switch.
        std::function<void(bool)> setSimulatorInstant;
    };

    EditorApplication(std::filesystem::path dataFolder, MidiBackend& backend, Options options);
    EditorApplication(std::filesystem::path dataFolder, MidiBackend& backend)
        : EditorApplication(std::move(dataFolder), backend, Options{}) {}
    ~EditorApplication() override;
    EditorApplication(const EditorApplication&) = delete;
    EditorApplication& operator=(const EditorApplication&) = delete;

    // The start routine: returns once the splash window shows; its timer does the rest.
    void start();
    // The main window's close request: notes released, settings and automatic save files
    // written, every window and the ports closed. Runs once; later calls do nothing.
    void closeRequest();
    // What "E&xit", a logout or a termination signal does: close the main window (which runs
    // the close request), or run the close request alone while there is no main window yet.
    void requestClose();
    // Before the main window closes at the user's wish ("E&xit", the title bar): asks whether
    // to save a library with unsaved changes. False when the editor stays open (Cancel, or a
    // save that did not happen). From then on a file that exit cannot write is asked about.
    bool confirmClose();
    // Where files that exit could not write go instead; unset, a folder dialog asks.
    std::function<std::optional<std::filesystem::path>()> chooseExitFolder;

    [[nodiscard]] bool mainWindowShown() const { return m_mainShown; }
    [[nodiscard]] bool closed() const { return m_closed; }

    // Writes veltpro.ini from the values in memory.
    bool writeSettings();
    // Draws the thumbnail of every Wave Shape from its data.
    void drawWaveThumbnails();
    // Puts the MIDI systems that cannot be used into the main window's status line.
    void showUnusableSystems();
    // The History item at a position of the main window's File menu.
    bool openRecentAllDataFile(int position);
    void showHelp(int topic);
    // The manual's page by name ("program-editor"); the contents when there is none.
    void showHelpPage(const QString& page);
    // After the model switch rebuilt the catalogue: windows take the new parameter ranges.
    void modelRangesChanged();

    // Hooks of parts that other windows provide; unset, the step is skipped.
    std::function<void()> releaseHeldNotes;   // the computer keyboard's all-notes-off
    std::function<void()> resetControllerMap; // the controller map's empty state

    // File dialogs; tests replace the toolkit's dialog with their own chooser.
    void setFileChooser(FileChooser chooser);
    // The file the user chose in the last file dialog (nothing when it was cancelled).
    [[nodiscard]] const std::optional<std::filesystem::path>& lastChosenFile() const {
        return m_lastChosen;
    }

    [[nodiscard]] const std::filesystem::path& dataFolder() const { return m_folder; }
    [[nodiscard]] InstrumentData& data() { return m_data; }
    [[nodiscard]] Catalogue& catalogue() { return m_catalogue; }
    [[nodiscard]] Outgoing& outgoing() { return m_outgoing; }
    [[nodiscard]] Views& views() { return m_views; }
    [[nodiscard]] EditorContext& context() { return m_context; }
    [[nodiscard]] Stores& stores() { return m_stores; }
    [[nodiscard]] Scheduler& scheduler() { return m_scheduler; }
    [[nodiscard]] IncomingQueues& queues() { return m_queues; }
    [[nodiscard]] Dispatcher& dispatcher() { return m_dispatcher; }
    [[nodiscard]] PortLayer& ports() { return m_ports; }
    [[nodiscard]] SysExMonitor& monitor() { return m_monitor; }
    [[nodiscard]] BulkReceiveEngine& bulkReceive() { return m_bulkReceive; }
    [[nodiscard]] BulkTransmitEngine& bulkTransmit() { return m_bulkTransmit; }
    [[nodiscard]] BulkPacing& receivePacing() { return m_receivePacing; }
    [[nodiscard]] BulkPacing& transmitPacing() { return m_transmitPacing; }
    [[nodiscard]] Settings& settings() { return m_settings; }
    [[nodiscard]] RecentFiles& recentFiles() { return m_recent; }
    [[nodiscard]] ShellValues& values() { return m_values; }
    [[nodiscard]] KeyRouter& keyRouter() { return m_keys; }
    [[nodiscard]] FileCommands& fileCommands() { return *m_files; }
    [[nodiscard]] const SharedPictures& pictures() const { return m_pictures; }

    [[nodiscard]] MainWindow* mainWindow() const;
    [[nodiscard]] QWidget* splashWindow() const;
    [[nodiscard]] QWidget* midiSetupWindow() const;
    [[nodiscard]] QWidget* sysExMonitorWindow() const;
    [[nodiscard]] HelpWindow* helpWindow() const;
    [[nodiscard]] PickMenuHolder* pickMenus() const;
    [[nodiscard]] ProgramEditorWindow* programEditor() const;
    // Envelope editor 1 (filter), 2 (VCA) or 3, created on first use and shown in front.
    void openEnvelopeEditor(int number);
    // The sequencer window, created on first use, refilled from the store and shown in front.
    void openSequencer();
    // The sequencer functions for a row of the sequencer window.
    void openSequencerFunctions(int row);
    [[nodiscard]] SequencerWindow* sequencer() const;
    [[nodiscard]] SequencerFunctionsWindow* sequencerFunctions() const;
    // The Wave Shape editor for oscillator 3 or 4, created on first use and shown in front.
    void openWaveEditor(int oscillator);
    [[nodiscard]] WaveEditorWindow* waveEditor() const;
    // --- librarian: the Program library, the phantom banks and the snapshots ---
    // Each is created on first use and shown in front.
    void openLibrary();
    void openPhantomBanks();
    void openSnapshots();
    // F7, "&Add Snapshot" and the snapshot button.
    void takeSnapshot();
    [[nodiscard]] ProgramLibraryWindow* libraryWindow() const;
    [[nodiscard]] PhantomBanksWindow* phantomBanksWindow() const;
    [[nodiscard]] SnapshotsWindow* snapshotsWindow() const;
    [[nodiscard]] SnapshotList& snapshots() { return m_snapshots; }
    // "Find Similar" (Ctrl+Shift+F) for a library entry or bank slot, or without a place for
    // the Program being edited: the window ranks every other sound against it.
    void findSimilar(std::optional<SoundLocation> where);
    [[nodiscard]] SimilarSoundsWindow* similarSoundsWindow() const;
    // Undo and redo of the commands that change banks, phantom banks and the library, each in
    // the window it was given in. False when the window has no step to take back (forward).
    bool undoBankCommand(BankWindow window, bool redo);
    // "Undo Paste into A001...A004"; the bare "Undo" ("Redo") when the window has no step.
    [[nodiscard]] std::string bankUndoCaption(BankWindow window, bool redo) const;
    [[nodiscard]] BankHistory& bankHistory() { return *m_bankHistory; }
    // Where the editing tools take their chance from; seeded from the clock.
    [[nodiscard]] RandomSource& random() { return m_random; }

    // Program bank window, write dialogs, patch view.
    [[nodiscard]] ProgramBankWindow* programBank() const;
    // The write dialogs, modal; OK has written when they return.
    void openWriteProgramDialog();
    void openWriteComboDialog();
    // The patch view, created on first use and shown in front with the current bank.
    void openPatchView();
    [[nodiscard]] PatchViewWindow* patchView() const;

    // Combo mode and the instrument's global settings.
    // The Main Settings window, created on first use and shown in front (it then asks the
    // instrument for its values).
    void openMainSettings();
    [[nodiscard]] MainSettingsWindow* mainSettingsWindow() const;
    [[nodiscard]] ComboEditorWindow* comboEditor() const;
    [[nodiscard]] ComboBankWindow* comboBankWindow() const;
    // Sound-design tools: the Morpher and the genetics window, created on first use and shown
    // in front.
    void openMorpher();
    void openGenetics();
    [[nodiscard]] MorpherWindow* morpherWindow() const;
    [[nodiscard]] GeneticsWindow* geneticsWindow() const;
    // --- Trust: verified transmit, comparisons, undo ---
    // The parameter-level difference of two Programs in a tool window of its own, for the
    // Program bank window's "Compare With…" (edit buffer against a slot) and the snapshots.
    void openProgramCompare(const ProgramRecord& a, const QString& captionA, const ProgramRecord& b,
                            const QString& captionB);
    [[nodiscard]] ProgramCompareWindow* programCompareWindow() const;
    // "Compare With Veltrix…": runs the comparison window modally until it is closed.
    void openCompareWithInstrument();
    [[nodiscard]] CompareWithInstrumentWindow* compareWithInstrumentWindow() const;
    // The history that "Undo" and "Redo" work on: the window in front decides.
    [[nodiscard]] HistoryId undoTarget() const;
    bool undo();
    bool redo();
    // Playing: the computer-keyboard player, the piano, the controller map and setup, the
    // joystick and the controller sliders.
    [[nodiscard]] PerformanceControls& performance() { return *m_performance; }
    [[nodiscard]] PianoKeys* pianoKeys() const;
    // The joystick window, created on first use; F2, Ctrl+J, the menu and the toolbar.
    void openJoystick();
    void openCcSliders();
    void openControllerSetup();
    [[nodiscard]] JoystickWindow* joystickWindow() const;
    [[nodiscard]] CcSlidersWindow* ccSlidersWindow() const;
    [[nodiscard]] ControllerSetupWindow* controllerSetupWindow() const;

signals:
    void mainWindowReady(); // shown, the splash window closed
    void finished();        // the close request has run: the program may end

private:
    void loadData();
    void createMainWindow();
    void showMainWindow();
    void createMidiSetupWindow();
    void connectPorts();
    void connectBulkTransfers();
    void createEditors();
    void wireCombo();
    void showComboWindows(bool comboMode);
    void wireTools();
    void editorActivated(QWidget* window);
    void takePacingFromSettings();
    void putPacingIntoSettings();
    FileCommandHooks fileHooks();
    std::filesystem::path readOnlyFile(std::string_view name) const;
    void userWavesChanged();
    void closeAllWindows();
    void message(const std::string& text);
    QWidget* dialogParent() const;
    // The chooser as the file commands see it: it remembers what was chosen.
    FileChooser rememberingChooser(FileChooser chooser);
    void receiveFinished(int kind, bool completed);
    void transmitFinished();
    void wireBank();
    void wireTrust();
    void putTrustIntoSettings();
    // Playing (editor_application_play.cpp).
    void wirePlay();
    void wirePlayWindows();
    void togglePianoWithoutRecording();
    // Librarian windows: main-window hooks, file-command refreshes and keys.
    void wireLibrary();
    void wireLearning();
    void createSnapshotsWindow();
    void deleteLibraryWindows();
    // Exit (editor_application_exit.cpp).
    void guardExit();
    void prepareSettings();
    void readKeptFiles();
    std::vector<KeptFile> filesWrittenAtExit();
    void writeAtExit();
    std::optional<std::filesystem::path> askForExitFolder();
    // Runs a template command of a window with the list held here instead of a file.
    bool templatesInMemory(const char* windowAction, QWidget* window);
    void wireBankUndo();
    // The librarian window that has the focus or is the active child, if any.
    [[nodiscard]] std::optional<BankWindow> bankWindowInFront() const;
    void showBankStep(const BankStep& step);

    StartupTrace m_trace; // first: its clock starts with the editor application
    std::filesystem::path m_folder;
    Options m_options;
    // What start-up must tell once the main window shows (a damaged automatic file).
    std::string m_startNotice;

    InstrumentData m_data;
    Catalogue m_catalogue;
    Outgoing m_outgoing{m_data.state};
    Views m_views;
    EditorContext m_context{m_data, m_catalogue, m_outgoing, m_views};
    Stores m_stores{m_context};
    QtScheduler m_scheduler;
    StrayReplies m_strays{m_scheduler};
    IncomingQueues m_queues{m_context, m_stores, m_scheduler};
    Dispatcher m_dispatcher{m_context, m_stores, m_queues};
    PortLayer m_ports;
    BulkPacing m_receivePacing;
    BulkPacing m_transmitPacing;
    BulkReceiveEngine m_bulkReceive{m_context, m_scheduler, m_receivePacing, &m_ports};
    BulkTransmitEngine m_bulkTransmit{m_context, m_scheduler, m_transmitPacing, &m_ports};
    SysExMonitor m_monitor;
    Settings m_settings;
    RecentFiles m_recent{m_settings};
    ShellValues m_values;
    SharedPictures m_pictures;
    SeededRandomSource m_random = SeededRandomSource::fromClock();
    KeyRouter m_keys;
    std::unique_ptr<FileDialogFrame> m_dialogs;
    FileChooser m_chooser; // set by tests in place of the dialog
    std::optional<std::filesystem::path> m_lastChosen;
    std::unique_ptr<FileCommands> m_files;
    std::unique_ptr<SplashSequence> m_splash;
    std::unique_ptr<KeyboardRoutingFilter> m_keyFilter;
    std::unique_ptr<TerminationSignals> m_signals;

    // Windows. Each is created once and lives until the editor application goes; the main window
    // goes first, taking the windows shown inside it.
    QPointer<SplashWindow> m_splashWindow;
    QPointer<MainWindow> m_main;
    QPointer<MidiSetupWindow> m_midiSetup;
    QPointer<SysExMonitorWindow> m_monitorWindow;
    QPointer<HelpWindow> m_help;
    QPointer<PickMenuHolder> m_pickMenus;
    QPointer<ProgramEditorWindow> m_programEditor;
    std::array<QPointer<EnvelopeEditorWindow>, kEnvelopeEditorCount> m_envelopes;
    QPointer<SequencerWindow> m_sequencer;
    QPointer<SequencerFunctionsWindow> m_sequencerFunctions;
    QPointer<WaveEditorWindow> m_waveEditor;
    QPointer<BulkReceiveWindow> m_receiveWindow;   // shown modal over the main window
    QPointer<BulkTransmitWindow> m_transmitWindow; // also sends the OS update
    // Combo mode and the instrument's global settings.
    QPointer<MainSettingsWindow> m_mainSettings;
    QPointer<ComboEditorWindow> m_comboEditor;
    QPointer<ComboBankWindow> m_comboBank;

    // Sound-design tools.
    QPointer<MorpherWindow> m_morpher;
    QPointer<GeneticsWindow> m_genetics;

    // Trust: verified transmit, comparisons, undo.
    std::unique_ptr<ScratchFetch> m_verifyFetch;
    std::unique_ptr<UndoGestureFilter> m_gestureFilter;
    QPointer<ProgramCompareWindow> m_programCompare;
    QPointer<CompareWithInstrumentWindow> m_compareInstrument; // while it is open
    // Program bank window and patch view.
    QPointer<ProgramBankWindow> m_programBank; // made with the main window, lives as long
    QPointer<PatchViewWindow> m_patchView;

    // Playing: the core lives as long as the editor application; the windows belong to the main
    // window.
    std::unique_ptr<PerformanceControls> m_performance;
    QPointer<PianoKeys> m_piano;
    QPointer<JoystickWindow> m_joystick;
    QPointer<CcSlidersWindow> m_ccSliders;
    QPointer<ControllerSetupWindow> m_controllerSetup;
    // Librarian.
    SnapshotList m_snapshots;
    QPointer<ProgramLibraryWindow> m_library;
    QPointer<SimilarSoundsWindow> m_similarSounds;
    QPointer<PhantomBanksWindow> m_phantomBanks;
    QPointer<SnapshotsWindow> m_snapshotsWindow;
    std::unique_ptr<BankHistory> m_bankHistory;
    std::unique_ptr<BankUndo> m_bankUndo;

    // Kept between runs; the windows take them when they are made.
    std::vector<SequenceTemplate> m_keptSequenceTemplates;
    std::vector<WaveTemplate> m_keptWaveTemplates;
    bool m_templatesInMemory = false;
    bool m_userClosing = false; // the user closes, and can answer questions

    bool m_started = false;
    bool m_dataLoaded = false;
    bool m_mainShown = false;
    bool m_closed = false;
};

} // namespace veltrix
