/*
 * Runs the editor from construction to exit and owns its data, its MIDI ports and every window.
 * The constructor only wires things together: port callbacks, key routing, file commands and a
 * splash sequence. start() reads the settings, installs the look, opens the ports through the MIDI
 * setup window and shows the splash, whose three steps then read the data, build the main window
 * with its editors and tools, and show it. Most windows are built on their first opening and kept
 * for later ones. closeRequest writes the data once and closes windows and ports, and the
 * destructor deletes what is left in a fixed order.
 */
#include "app/ui/editor_application.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "app/pick_menus.h"
#include "app/ui/accessibility.h"
#include "app/ui/display_text.h"
#include "app/ui/frame_pacer.h"
#include "app/ui/help_pages.h"
#include "app/ui/help_window.h"
#include "app/ui/keyboard_routing_filter.h"
#include "app/ui/main_window.h"
#include "app/ui/message_dialogs.h"
#include "app/ui/pick_menu.h"
#include "app/ui/splash_window.h"
#include "app/ui/termination_signals.h"
#include "app/ui/theme.h"
#include "app/ui/undo_gesture_filter.h"
#include "controllers/performance.h"
#include "editors/ui/combo_editor_window.h"
#include "editors/ui/envelope_editor_window.h"
#include "editors/ui/main_settings_window.h"
#include "editors/ui/program_compare_view.h"
#include "editors/ui/program_editor_window.h"
#include "editors/ui/sequencer_functions_window.h"
#include "editors/ui/sequencer_window.h"
#include "editors/ui/wave_editor_window.h"
#include "files/all_data_file.h"
#include "files/bank_files.h"
#include "files/file_io.h"
#include "files/store_hooks.h"
#include "files/ui/app_folders.h"
#include "files/ui/file_command_dialogs.h"
#include "files/ui/file_dialog.h"
#include "library/bank_history.h"
#include "library/ui/combo_bank_window.h"
#include "library/ui/patch_view_window.h"
#include "library/ui/program_bank_window.h"
#include "midi/ui/bulk_receive_window.h"
#include "midi/ui/bulk_transmit_window.h"
#include "midi/ui/midi_setup_window.h"
#include "midi/ui/os_update_window.h"
#include "midi/ui/sysex_monitor_window.h"
#include "midi/ui/ui_thread_post.h"
#include "tools/ui/genetics_window.h"
#include "tools/ui/morpher_window.h"

namespace veltrix {

namespace {

// Stored as the window geometry whenever prepareSettings runs before the main window has loaded;
// the values are in twips, like the geometry converted by twipsFromPixels.
constexpr int kDefaultWindowTop = 0;
constexpr int kDefaultWindowLeft = 0;
constexpr int kDefaultWindowWidth = 11610; // twips
constexpr int kDefaultWindowHeight = 8550;

} // namespace

// Only wires objects together; settings, data and windows come later, from start() and the splash
// steps.
EditorApplication::EditorApplication(std::filesystem::path dataFolder, MidiBackend& backend,
                                     Options options)
    : m_folder(std::move(dataFolder)), m_options(std::move(options)),
      m_ports(backend, m_data, m_outgoing, uiThreadPost(this)) {
    accessibility::install();
    m_dialogs = std::make_unique<FileDialogFrame>();
    // While a file dialog is open the MIDI inputs are suspended, and they are resumed once it
    // closes.
    m_dialogs->setInputSuspender([this](bool suspended) {
        if (suspended) {
            m_ports.suspendInputs();
        } else {
            m_ports.resumeInputs();
        }
    });
    // fileHooks runs before the main window exists, so its dialogs have no parent yet;
    // createMainWindow copies in the parented hooks later.
    m_files = std::make_unique<FileCommands>(m_data, m_settings.categoryNames, fileHooks());
    // The three steps run in this order: the data first, then the main window that shows it, then
    // showing that window.
    m_splash = std::make_unique<SplashSequence>(
        m_scheduler, m_options.splashTickMs,
        SplashSequence::Steps{[this] { loadData(); }, [this] { createMainWindow(); },
                              [this] { showMainWindow(); }});
    // Each window kind gets its own shortcut handler; a handler returns false while its window
    // does not exist, so the key is not taken.
    m_keys.setShortcutHandler(WindowKind::Main, [this](int key, KeyModifiers mods) {
        return m_main != nullptr && m_main->handleShortcut(key, mods);
    });
    m_keys.setShortcutHandler(WindowKind::WaveEditor, [this](int key, KeyModifiers mods) {
        return m_waveEditor != nullptr && m_waveEditor->handleShortcut(key, mods);
    });
    // Installed on the whole application, so the routing filter sees key events before the widget
    // they are meant for.
    m_keyFilter = std::make_unique<KeyboardRoutingFilter>(m_keys);
    qApp->installEventFilter(m_keyFilter.get());
    // The help key filter is parented to this object and goes with it, so the destructor does not
    // remove it.
    qApp->installEventFilter(
        new HelpKeyFilter([this](const QString& page) { showHelpPage(page); }, this));
    // Signals are caught only when the options ask for it; a termination signal then takes the
    // same path as closing the main window.
    if (m_options.catchTerminationSignals) {
        m_signals = std::make_unique<TerminationSignals>();
        connect(m_signals.get(), &TerminationSignals::terminationRequested, this,
                [this] { requestClose(); });
    }
    // connectPorts has to run before wirePlay: wirePlay wraps the keyboardLevel callback installed
    // here and still calls it first.
    connectPorts();
    wirePlay();
    m_trace.step("editor application made");
}

EditorApplication::~EditorApplication() {
    // Stopped first so that no splash step runs while members are being destroyed.
    m_splash->stop();
    qApp->removeEventFilter(m_keyFilter.get());
    // The functions work on the sequencer window's sliders: they go first.
    delete m_sequencerFunctions.data();
    deleteLibraryWindows();
    // The main window takes the windows shown inside it; the others were never parented.
    delete m_main.data();
    delete m_sequencer.data();
    delete m_waveEditor.data();
    delete m_morpher.data();
    delete m_genetics.data();
    delete m_programEditor.data();
    delete m_comboEditor.data();
    delete m_comboBank.data();
    delete m_mainSettings.data();
    delete m_programBank.data();
    delete m_patchView.data();
    for (const auto& editor : m_envelopes) {
        delete editor.data();
    }
    delete m_midiSetup.data();
    delete m_monitorWindow.data();
    delete m_help.data();
    delete m_splashWindow.data();
    delete m_programCompare.data();
    if (m_gestureFilter != nullptr) {
        qApp->removeEventFilter(m_gestureFilter.get());
    }
    // The ports close only after every window is gone; the outgoing log has pointed at m_monitor
    // since start(), and clearing it keeps later sends from writing there.
    m_ports.closePorts();
    m_outgoing.setLog(nullptr);
}

// --- Start-up ---------------------------------------------------------------------------------

void EditorApplication::start() {
    // start() runs once; a second call returns at once.
    if (m_started) {
        return;
    }
    m_started = true;
    // Set by wirePlay; it is an empty function until then, hence the check.
    if (resetControllerMap) {
        resetControllerMap();
    }
    // The clock tables are part of the port layer's clock follower, filled when it is built.
    m_outgoing.setLog(&m_monitor);
    m_monitorWindow = new SysExMonitorWindow(m_monitor);
    m_monitorWindow->hide();
    m_trace.step("SysEx monitor window made");
    // These values are set before loadSettings, which can replace them with those the settings
    // file holds.
    m_settings.playVelocity = kStartPlayVelocity;
    m_values.keyboardBaseNote = kKeyboardBaseNote;
    // File dialogs start in the process's current folder.
    m_dialogs->setLastFolder(pathFromQString(QDir::currentPath()));
    m_values.lineBreak = kLineBreak;
    loadSettings(m_folder / kSettingsFileName, m_settings);
    m_trace.step("settings read");
    // The look comes from one settings line, so it can only be installed after the settings are
    // read, and it is in place before the splash and main windows are made.
    theme::install(lookChoiceFromLine(m_settings.lines[kLookChoiceLine]));
    m_trace.step("look installed");
    takePacingFromSettings();
    // The model starts as PolyVeltrix, and the catalogue's entries are rebuilt for it.
    m_data.state.instrumentModel = InstrumentModel::PolyVeltrix;
    m_catalogue.rebuildModelEntries(InstrumentModel::PolyVeltrix);
    m_trace.step("catalogue built");
    // Every message builder opens with the family's header; there is nothing to set.
    createMidiSetupWindow();
    m_trace.step("MIDI setup window made, ports open");
    if (m_closed) {
        return; // closed while a message of the port selection waited for its OK
    }
    m_splashWindow = new SplashWindow();
    // Pictures are found through readOnlyFile, so one in the data folder wins over one in the
    // read-only folders.
    m_pictures.load(m_settings.background, [this](const char* name) { return readOnlyFile(name); });
    m_trace.step("pictures loaded");
    m_splashWindow->show();
    // The splash sequence now calls loadData, createMainWindow and showMainWindow in turn.
    m_splash->start();
    m_trace.step("splash window shown");
}

void EditorApplication::createMidiSetupWindow() {
    MidiSetupWindow::Hooks hooks;
    hooks.showMessage = [this](const QString& text) {
        // Messages from the setup window are dropped once closing has begun.
        if (!m_closed) {
            veltrix::showMessage(dialogParent(), text);
        }
    };
    hooks.allNotesOff = [this] {
        if (releaseHeldNotes) {
            releaseHeldNotes();
        }
    };
    hooks.saveSettings = [this] { writeSettings(); };
    hooks.openHelp = [this](int topic) { showHelp(topic); };
    hooks.simulatorInstant = m_options.setSimulatorInstant;
    m_midiSetup =
        new MidiSetupWindow(m_ports, m_data.state, m_outgoing, m_scheduler, std::move(hooks));
    // The saved port choices are handed over as they were stored; each flag that is not zero
    // counts as on.
    PortSettings saved;
    saved.inputIndex = m_settings.midiInPort;
    saved.outputIndex = m_settings.midiOutPort;
    saved.keyboardIndex = m_settings.keyboardInPort;
    saved.keyboardActive = m_settings.keyboardInputActive != 0;
    saved.clockSensing = m_settings.midiClockSensing != 0;
    saved.polyThru = m_settings.midiThru != 0;
    m_midiSetup->initialise(saved);
}

void EditorApplication::connectPorts() {
    PortLayer::Callbacks cb;
    // SysEx from the instrument goes to the dispatcher, while short messages are queued as
    // controller changes.
    cb.sysExFromInstrument = [this](const Bytes& m) { m_dispatcher.dispatch(m); };
    cb.queueShortMessage = [this](std::uint8_t s, std::uint8_t d1, std::uint8_t d2) {
        m_queues.queueController(s, d1, d2);
    };
    // The status view may not exist yet when the first levels arrive, hence the check.
    cb.keyboardLevel = [this](int level) {
        if (m_views.status != nullptr) {
            m_views.status->setLevel(level);
        }
    };
    // The markers follow the clock once the main window has loaded, as its windows exist then.
    cb.stepPointerMoved = [this](int step) {
        if (m_main != nullptr && m_main->isLoaded()) {
            m_views.moveStepPointers(step);
        }
    };
    cb.stepPointersShown = [this](bool shown) {
        if (m_main != nullptr && m_main->isLoaded()) {
            m_views.showStepPointers(shown);
        }
    };
    // Called when the port layer releases the reset buttons; ignored before the main window
    // exists.
    cb.resetButtonsReleased = [this] {
        if (m_main != nullptr) {
            m_main->releaseResetButtons();
        }
    };
    cb.showMessage = [this](const std::string& text) { message(text); };
    cb.systemsUnusable = [this](const std::string&) { showUnusableSystems(); };
    m_ports.setCallbacks(std::move(cb));
    // Replies that nobody asked for end in the same m_strays, whether the dispatcher or a bulk
    // receive meets them.
    m_dispatcher.setStrayReplies(&m_strays);
    m_bulkReceive.setStrayReplies(&m_strays);
    // An OS update replaces this handler with one that also calls its watcher; see
    // connectBulkTransfers.
    m_dispatcher.setDeviceInquiryHandler([this](const Bytes& reply) {
        if (m_midiSetup != nullptr) {
            m_midiSetup->deviceInquiryReply(reply);
        }
    });
}

// Looks in the data folder first, then in each read-only folder in order, and returns the first
// path that exists. Example: name x is missing from the data folder and present in the first
// read-only folder, so that folder's x is returned. An error from exists counts as absent, and
// when no folder has the file the data-folder path comes back, so the caller gets a path that does
// not open.
std::filesystem::path EditorApplication::readOnlyFile(std::string_view name) const {
    std::error_code ec;
    const std::filesystem::path inData = m_folder / name;
    if (std::filesystem::exists(inData, ec)) {
        return inData;
    }
    for (const auto& folder : m_options.readOnlyFolders) {
        const std::filesystem::path candidate = folder / name;
        if (std::filesystem::exists(candidate, ec)) {
            return candidate;
        }
    }
    return inData;
}

// The first splash step, or called from closeRequest when the close came before it; m_dataLoaded
// records that it has run.
void EditorApplication::loadData() {
    m_trace.step("splash: reading data");
    readFactoryWaveShapes(readOnlyFile(kFactoryWaveFileName), m_data.waveShapes);
    m_trace.step("factory Wave Shapes read");
    // The notice is kept and shown in the status bar's field A by showMainWindow.
    m_startNotice =
        automaticFileNotice(readAutomaticSaveFile(m_folder / kAutomaticSaveFileName, m_data));
    m_trace.step("automatic save file read");
    readKeptFiles();
    m_trace.step("kept files read");
    m_dataLoaded = true;
    drawWaveThumbnails();
    m_trace.step("Wave Shape thumbnails drawn");
}

// Each shape is loaded into the wave store's working wave to draw its thumbnail; the working
// points are copied first and put back after, so the wave being edited survives.
void EditorApplication::drawWaveThumbnails() {
    const WavePoints working = m_data.wavePoints;
    for (int w = 0; w < kWaveCount; ++w) {
        m_stores.wave.loadWorkingWave(m_data.waveShapes[static_cast<std::size_t>(w)]);
        m_stores.wave.drawThumbnail(w);
    }
    m_data.wavePoints = working;
}

// Redraws all thumbnails and, if the wave editor is open, its small displays from the first user
// wave to the last.
void EditorApplication::userWavesChanged() {
    drawWaveThumbnails();
    if (WaveEditorView* editor = m_views.openWaveEditor(); editor != nullptr) {
        for (int w = kFirstUserWave; w < kWaveCount; ++w) {
            editor->redrawSmallDisplay(w);
        }
    }
}

// The four receive and four transmit pacings are read from the settings here and written back by
// putPacingIntoSettings, the exact mirror.
void EditorApplication::takePacingFromSettings() {
    const Settings& s = m_settings;
    m_receivePacing.of(PacingKind::Programs) = s.receivePacingPrograms;
    m_receivePacing.of(PacingKind::Waves) = s.receivePacingWaves;
    m_receivePacing.of(PacingKind::Combos) = s.receivePacingCombos;
    m_receivePacing.of(PacingKind::Everything) = s.receivePacingAll;
    m_transmitPacing.of(PacingKind::Programs) = s.transmitPacingPrograms;
    m_transmitPacing.of(PacingKind::Waves) = s.transmitPacingWaves;
    m_transmitPacing.of(PacingKind::Combos) = s.transmitPacingCombos;
    m_transmitPacing.of(PacingKind::Everything) = s.transmitPacingAll;
}

void EditorApplication::putPacingIntoSettings() {
    Settings& s = m_settings;
    s.receivePacingPrograms = m_receivePacing.of(PacingKind::Programs);
    s.receivePacingWaves = m_receivePacing.of(PacingKind::Waves);
    s.receivePacingCombos = m_receivePacing.of(PacingKind::Combos);
    s.receivePacingAll = m_receivePacing.of(PacingKind::Everything);
    s.transmitPacingPrograms = m_transmitPacing.of(PacingKind::Programs);
    s.transmitPacingWaves = m_transmitPacing.of(PacingKind::Waves);
    s.transmitPacingCombos = m_transmitPacing.of(PacingKind::Combos);
    s.transmitPacingAll = m_transmitPacing.of(PacingKind::Everything);
}

// Both bulk windows are parented to the main window, so this runs only once it exists.
void EditorApplication::connectBulkTransfers() {
    m_receiveWindow = new BulkReceiveWindow(m_bulkReceive, m_main);
    m_transmitWindow = new BulkTransmitWindow(m_bulkTransmit, m_main);
    MainWindowHooks& hooks = m_main->hooks();
    hooks.bulkReceive = [this](int kind) {
        if (m_receiveWindow != nullptr) {
            // The window closes itself (accepted) only when the job has received everything.
            const int result = m_receiveWindow->runJob(kind);
            // Accepted is the only result that counts as a completed receive.
            receiveFinished(kind, result == QDialog::Accepted);
        }
    };
    hooks.bulkTransmit = [this](int kind) {
        if (m_transmitWindow != nullptr) {
            m_transmitWindow->runJob(kind);
            transmitFinished();
        }
    };
    hooks.osUpdate = [this] {
        if (m_transmitWindow == nullptr) {
            return;
        }
        // The OS update gets its own hooks each time: messages, a file chooser, the model, a
        // sender and a watcher of inquiry replies.
        OsUpdateCommand::Hooks update;
        update.showMessage = [this](const QString& text) { message(text.toStdString()); };
        // Returns an empty string when no chooser is set or the user cancels.
        update.chooseFile = [this](const QString& title, const QString& filter,
                                   const QString& extension) {
            FileDialogRequest request;
            request.mode = FileDialogRequest::Mode::Open;
            request.title = title.toStdString();
            request.filter = filter.toStdString();
            request.defaultExtension = extension.toStdString();
            const FileChooser& choose = m_files->hooks().chooseFile;
            const auto path = choose ? choose(request) : std::nullopt;
            return path ? qStringFromPath(*path) : QString();
        };
        update.model = [this] { return m_data.state.instrumentModel; };
        update.sendToInstrument = [this](const Bytes& m) { return m_outgoing.sendSysEx(m); };
        // The new handler keeps feeding the MIDI setup window first, so it still sees inquiry
        // replies while the update watches them.
        update.watchInquiryReplies = [this](std::function<void(const Bytes&)> watcher) {
            m_dispatcher.setDeviceInquiryHandler([this, watcher](const Bytes& reply) {
                if (m_midiSetup != nullptr) {
                    m_midiSetup->deviceInquiryReply(reply);
                }
                if (watcher) {
                    watcher(reply);
                }
            });
        };
        // Runs to its end on a temporary command built for this call.
        OsUpdateCommand(*m_transmitWindow, std::move(update)).run();
    };
}

void EditorApplication::receiveFinished(int kind, bool completed) {
    // Nothing is shown once closing has begun, and an incomplete receive shows its last status
    // only when there is one.
    if (m_main == nullptr || m_closed) {
        return;
    }
    if (!completed) {
        const std::string& status = m_bulkReceive.display().status;
        if (!status.empty()) {
            m_main->showFeedback(QStringLiteral("Receive stopped before the end. Last: ") +
                                 displayText(status).trimmed());
        }
        return;
    }
    // Combos are added to the text of the all-programs and all-data jobs only for a poly
    // instrument.
    const bool poly = m_data.state.isPoly();
    const QString programs = QStringLiteral("%1 Programs with their names");
    const QString allCombos = QStringLiteral("%1 Combos").arg(kComboBankCount * kSlotsPerBank);
    const int allPrograms = kProgramBankCount * kSlotsPerBank;
    const int userWaves = kWaveCount - kFirstUserWave;
    QString text;
    // Bank kinds form ranges that start at the bank A constant; the offset picks the letter.
    // Example: kind kProgramBankA + 2 gives "Program Bank C received: " followed by kSlotsPerBank
    // Programs with their names.
    if (kind >= bulkjob::kProgramBankA && kind < bulkjob::kProgramBankA + kProgramBankCount) {
        text = QStringLiteral("Program Bank %1 received: ")
                   .arg(QLatin1Char(static_cast<char>('A' + kind - bulkjob::kProgramBankA))) +
               programs.arg(kSlotsPerBank);
    } else if (kind >= bulkjob::kComboBankA && kind < bulkjob::kComboBankA + kComboBankCount) {
        text = QStringLiteral("Combo Bank %1 received: %2 Combos")
                   .arg(QLatin1Char(static_cast<char>('A' + kind - bulkjob::kComboBankA)))
                   .arg(kSlotsPerBank);
    } else if (kind == bulkjob::kAllPrograms) {
        text = QStringLiteral("Program Banks A - D received: ") + programs.arg(allPrograms) +
               (poly ? QStringLiteral(", and ") + allCombos : QString());
    } else if (kind == bulkjob::kAllCombos) {
        text = QStringLiteral("Combo Banks A - C received: ") + allCombos;
    } else if (kind == bulkjob::kUserWaves) {
        text = QStringLiteral("WaveShape Bank received: %1 user Wave Shapes").arg(userWaves);
    } else if (kind == bulkjob::kEverything) {
        text = QStringLiteral("All data received: %1 user Wave Shapes, ").arg(userWaves) +
               programs.arg(allPrograms) + (poly ? QStringLiteral(", ") + allCombos : QString());
    }
    // A kind that matches none of the cases leaves the text empty, so nothing is shown.
    if (!text.isEmpty()) {
        m_main->showFeedback(text);
    }
}

void EditorApplication::transmitFinished() {
    if (m_main == nullptr || m_closed) {
        return;
    }
    const BulkDisplay& d = m_bulkTransmit.display();
    // A status ending in "Sent!" or beginning "Verified:" counts as finished; otherwise a transfer
    // with some progress reports how far it got, and one with none shows nothing.
    const QString status = displayText(d.status).trimmed();
    if (status.endsWith(QStringLiteral("Sent!")) ||
        status.startsWith(QStringLiteral("Verified:"))) {
        m_main->showFeedback(QStringLiteral("Transmit finished: ") + status);
    } else if (d.progress > 0) {
        m_main->showFeedback(QStringLiteral("Transmit stopped after %1 of %2 items")
                                 .arg(d.progress)
                                 .arg(m_bulkTransmit.queue().size()));
    }
}

void EditorApplication::createEditors() {
    // Keys reach the player through the application's key routing, not the editors' own.
    m_programEditor = new ProgramEditorWindow(m_context, m_stores.program, {}, *m_pickMenus);
    ProgramEditorWindow::Openers openers;
    openers.envelopeEditor = [this](int number) { openEnvelopeEditor(number); };
    openers.waveEditor = [this](int oscillator) { openWaveEditor(oscillator); };
    openers.sequencer = [this] {
        if (m_main != nullptr && m_main->hooks().showSequencer) {
            m_main->hooks().showSequencer();
        }
    };
    m_programEditor->setOpeners(std::move(openers));
    m_programEditor->setFindSimilar([this] { findSimilar(std::nullopt); });
    m_pickMenus->setEnvelopeEditorOpener([this](int number) { openEnvelopeEditor(number); });
    MainWindowHooks& hooks = m_main->hooks();
    hooks.showSequencer = [this] { openSequencer(); };
    hooks.showWaveEditor = [this] { openWaveEditor(3); };
    hooks.showSequencerReset = [this] {
        if (m_sequencer != nullptr) {
            m_sequencer->showResetReleased();
        }
    };
    // Inside the main window the editors get no activation of their own: the area tells them.
    connect(m_main->mdiArea(), &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        editorActivated(sub != nullptr ? sub->widget() : nullptr);
    });
}

// Deactivates every active envelope editor other than the current window, then activates the
// current one if it is an envelope editor and not yet active. The sequencer and the wave editor
// are activated when they become current but never deactivated here.
void EditorApplication::editorActivated(QWidget* current) {
    for (const auto& editor : m_envelopes) {
        if (editor != nullptr && editor != current && editor->isActive()) {
            editor->deactivate();
        }
    }
    if (auto* editor = qobject_cast<EnvelopeEditorWindow*>(current);
        editor != nullptr && !editor->isActive()) {
        editor->activate();
    }
    if (current != nullptr && current == m_sequencer) {
        m_sequencer->activate();
    }
    if (current != nullptr && current == m_waveEditor) {
        m_waveEditor->activate();
    }
}

// Needs the pick menus as well as the main window, since the sequencer is built with them.
void EditorApplication::openSequencer() {
    if (m_main == nullptr || m_pickMenus == nullptr) {
        return;
    }
    if (m_sequencer == nullptr) {
        SequencerWindow::Hooks hooks;
        hooks.start = [this] { m_ports.sequencerStart(); };
        hooks.stop = [this] { m_ports.sequencerStop(); };
        hooks.resume = [this] { m_ports.sequencerContinue(); };
        hooks.reset = [this] { m_ports.sequencerReset(); };
        hooks.openFunctions = [this](int row) { openSequencerFunctions(row); };
        // Templates are taken from memory when m_templatesInMemory is set, otherwise read through
        // the file commands.
        hooks.loadTemplates = [this](std::vector<SequenceTemplate>& list) {
            if (m_templatesInMemory) {
                list = m_keptSequenceTemplates;
                return true;
            }
            return m_files->loadSequenceTemplates(list);
        };
        hooks.saveTemplates = [this](const std::vector<SequenceTemplate>& list) {
            return m_files->saveSequenceTemplates(list);
        };
        hooks.showHelp = [this] { showHelp(kHelpSequencer); };
        m_sequencer =
            new SequencerWindow(m_context, m_stores.program, *m_pickMenus, std::move(hooks));
        templatesInMemory("mnuLoadTemplates", m_sequencer);
    }
    m_main->showChild(m_sequencer);
    // The form is refreshed and the window activated on every opening, not only the first.
    m_sequencer->Update_Form();
    m_sequencer->activate();
}

void EditorApplication::openSequencerFunctions(int row) {
    if (m_main == nullptr || m_sequencer == nullptr) {
        return;
    }
    if (m_sequencerFunctions == nullptr) {
        // The functions window works on the sequencer window, so it can only open after it; the
        // destructor deletes it first for the same reason.
        m_sequencerFunctions = new SequencerFunctionsWindow(*m_sequencer, m_random);
    }
    m_main->showChild(m_sequencerFunctions);
    m_sequencerFunctions->open(row);
}

void EditorApplication::openWaveEditor(int oscillator) {
    if (m_main == nullptr) {
        return;
    }
    if (m_waveEditor == nullptr) {
        WaveEditorWindow::Hooks hooks;
        hooks.showMessage = [this](const std::string& text) { message(text); };
        // After a whole bank the editor shows the Wave Shape it edits again.
        auto thenShowEdited = [this] {
            if (m_waveEditor != nullptr) {
                m_waveEditor->activate();
            }
        };
        hooks.loadBank = [this, thenShowEdited] {
            m_files->loadWaveBank();
            thenShowEdited();
        };
        hooks.saveBank = [this] { m_files->saveWaveBank(); };
        hooks.receiveBank = [this, thenShowEdited] {
            // Once the receive call returns, the editor shows its edited Wave Shape again.
            m_main->bulkReceive(bulkjob::kUserWaves);
            thenShowEdited();
        };
        hooks.transmitBank = [this] { m_main->bulkTransmit(bulkjob::kUserWaves); };
        hooks.loadTemplates = [this](std::vector<WaveTemplate>& list) {
            if (m_templatesInMemory) {
                list = m_keptWaveTemplates;
                return true;
            }
            return m_files->loadWaveTemplates(list);
        };
        hooks.saveTemplates = [this](const std::vector<WaveTemplate>& list) {
            if (m_templatesInMemory) {
                m_keptWaveTemplates = list;
                return true;
            }
            return m_files->saveWaveTemplates(list);
        };
        hooks.showHelp = [this] { showHelp(kHelpWaveEditor); };
        m_waveEditor =
            new WaveEditorWindow(m_context, m_stores.program, m_stores.wave, std::move(hooks));
        templatesInMemory("mnuLoadWaveTemplates", m_waveEditor);
        // Marks the wave editor, so the routing filter gives its keys to the WaveEditor handler
        // set in the constructor.
        KeyboardRoutingFilter::setWindowKind(m_waveEditor, WindowKind::WaveEditor);
    }
    m_main->showChild(m_waveEditor);
    // The oscillator is set on every opening, so the editor always follows the oscillator it was
    // opened for.
    m_waveEditor->setOscillator(oscillator);
}

WaveEditorWindow* EditorApplication::waveEditor() const {
    return m_waveEditor.data();
}

SequencerWindow* EditorApplication::sequencer() const {
    return m_sequencer.data();
}

SequencerFunctionsWindow* EditorApplication::sequencerFunctions() const {
    return m_sequencerFunctions.data();
}

void EditorApplication::openEnvelopeEditor(int number) {
    // Numbers run from 1 to kEnvelopeEditorCount, and anything outside is ignored; number 1 uses
    // slot 0.
    if (number < 1 || number > kEnvelopeEditorCount || m_main == nullptr) {
        return;
    }
    QPointer<EnvelopeEditorWindow>& editor = m_envelopes[static_cast<std::size_t>(number - 1)];
    if (editor == nullptr) {
        editor = new EnvelopeEditorWindow(number, m_context, m_stores.program, {}, *m_pickMenus);
    }
    m_main->showChild(editor);
    editor->open();
}

// The second splash step. The order matters: the dialogs take the main window as parent, the pick
// menus come before the editors built with them, and the bulk windows before the pacer that
// watches them, and load() runs last.
void EditorApplication::createMainWindow() {
    m_trace.step("splash: creating the main window");
    m_main = new MainWindow(*this);
    m_trace.step("main window made");
    // Dialogs and messages belong to the main window from now on.
    m_dialogs->setParent(m_main);
    const FileCommandHooks withParent = fileHooks();
    FileCommandHooks& hooks = m_files->hooks();
    hooks.showMessage = withParent.showMessage;
    hooks.showNotice = withParent.showNotice;
    // A chooser set through setFileChooser wins over the dialog one; either way it is wrapped so
    // the last choice is remembered.
    hooks.chooseFile = rememberingChooser(m_chooser ? m_chooser : withParent.chooseFile);
    m_pickMenus = new PickMenuHolder(m_catalogue, m_main);
    m_pickMenus->hide();
    m_pickMenus->setApplyParameter([this](int parameter, int value) {
        m_stores.program.applyParameter(m_data.state.currentPart, parameter, value);
    });
    connectBulkTransfers();
    // A bulk job changes the status line, the progress bar and the bank rows with every item:
    // the windows show them once a frame.
    auto* pacer = new FramePacer([this] { return m_data.state.bulkTransfer; }, this);
    pacer->watch(m_main);
    pacer->watch(m_receiveWindow);
    pacer->watch(m_transmitWindow);
    createEditors();
    m_trace.step("editors made");
    wireBank();
    m_trace.step("bank window made");
    wireCombo();
    m_trace.step("Combo windows wired");
    wireTools();
    m_trace.step("tools wired");
    wireTrust();
    m_trace.step("trust wired");
    wireLibrary();
    m_trace.step("library wired");
    guardExit();
    m_main->load();
    m_trace.step("main window loaded");
    // Shows the systems found unusable while the ports opened, when there was no main window yet.
    showUnusableSystems();
}

void EditorApplication::showUnusableSystems() {
    // At start-up the lists are made before the main window exists; it shows them when made.
    const std::string& text = m_ports.unusableSystems();
    // Once the instrument answers through another system, that one is no fault of the link.
    const bool connected =
        m_midiSetup != nullptr && m_midiSetup->connection().state == LinkState::Connected;
    if (m_main != nullptr && !text.empty() && !connected) {
        std::string line;
        // Splits on CRLF and joins the parts with "; ". Example: "A\r\nB" gives "A" with from
        // moving to 3, then no CRLF is found, end is 4 and the line becomes "A; B".
        for (std::size_t from = 0; from <= text.size();) {
            const std::size_t end = std::min(text.find("\r\n", from), text.size());
            line += (line.empty() ? "" : "; ") + text.substr(from, end - from);
            from = end + 2;
        }
        m_main->showFieldC("Not usable: " + line);
    }
}

namespace {

// Moves and shrinks a shown top-level window so that it lies, frame and all, on its screen.
void keepOnScreen(QWidget* window) {
    // The size asked for leaves the frame out; a window as large as the screen then reaches
    // past its edge, and a laptop's taskbar covers the status bar.
    const QRect available = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    if (available.contains(frame)) {
        return;
    }
    const QSize border = frame.size() - window->size();
    // The client size shrinks by the frame border so that the frame fits. Example: with 1920
    // available, a border of 16 and a width of 1924, the width becomes 1904 and the frame 1920.
    window->resize(std::min(window->width(), available.width() - border.width()),
                   std::min(window->height(), available.height() - border.height()));
    const QRect placed = window->frameGeometry();
    // std::max keeps the clamp's lower bound at or below its upper one when the window still does
    // not fit; it then sits at the left or top edge.
    window->move(std::clamp(placed.x(), available.left(),
                            std::max(available.left(), available.right() + 1 - placed.width())),
                 std::clamp(placed.y(), available.top(),
                            std::max(available.top(), available.bottom() + 1 - placed.height())));
}

} // namespace

// The third splash step; a close during the splash leaves the main window unshown.
void EditorApplication::showMainWindow() {
    if (m_main == nullptr || m_closed) {
        return;
    }
    m_trace.step("splash: showing the main window");
    m_main->show();
    keepOnScreen(m_main);
    if (m_programEditor != nullptr) {
        m_main->showFixedChild(m_programEditor);
    }
    m_main->activateWindow();
    if (m_splashWindow != nullptr) {
        m_splashWindow->close();
    }
    if (!m_startNotice.empty() && m_views.status != nullptr) {
        m_views.status->showFieldA(m_startNotice);
    }
    m_mainShown = true;
    m_trace.step("main window shown");
    // Listeners of mainWindowReady add what needs the shown main window.
    emit mainWindowReady();
}

// --- Close request ------------------------------------------------------------------------

bool EditorApplication::writeSettings() {
    // Gathers the current state into m_settings before writing; the result is the write's success.
    prepareSettings();
    return writeSettingsFile(m_folder / kSettingsFileName, m_settings);
}

void EditorApplication::prepareSettings() {
    Settings& s = m_settings;
    const PortSettings ports = m_ports.settings();
    s.midiInPort = ports.inputIndex;
    s.midiOutPort = ports.outputIndex;
    s.keyboardInPort = ports.keyboardIndex;
    s.keyboardInputActive = ports.keyboardActive ? 1 : 0;
    s.midiClockSensing = ports.clockSensing ? 1 : 0;
    s.midiThru = ports.polyThru ? 1 : 0;
    s.model = static_cast<int>(m_data.state.instrumentModel);
    putPacingIntoSettings();
    putTrustIntoSettings();
    // Always written as 1.
    s.midiSetupShown = 1;
    // The geometry is taken only from a loaded main window, converted from pixels to twips with
    // the horizontal logical DPI for all four values; otherwise the defaults are stored.
    if (m_main != nullptr && m_main->isLoaded()) {
        const QRect g = m_main->geometry();
        const double dpi = m_main->logicalDpiX();
        s.windowTop = twipsFromPixels(g.top(), dpi);
        s.windowLeft = twipsFromPixels(g.left(), dpi);
        s.windowWidth = twipsFromPixels(g.width(), dpi);
        s.windowHeight = twipsFromPixels(g.height(), dpi);
    } else {
        s.windowTop = kDefaultWindowTop;
        s.windowLeft = kDefaultWindowLeft;
        s.windowWidth = kDefaultWindowWidth;
        s.windowHeight = kDefaultWindowHeight;
    }
}

// Runs once: stops the splash so no further step runs, releases held notes, writes the data if
// start() ran, closes the windows and the ports, and emits finished.
void EditorApplication::closeRequest() {
    if (m_closed) {
        return;
    }
    m_closed = true;
    m_splash->stop();
    if (releaseHeldNotes) {
        releaseHeldNotes();
    }
    // Before start-up has read anything, the files on disk are all there is: nothing is
    // written over them.
    if (m_started) {
        // A close that comes while the splash window still counts (a logout, a signal) would
        // otherwise replace the banks of the last run with empty ones.
        if (!m_dataLoaded) {
            loadData();
        }
        writeAtExit();
    }
    closeAllWindows();
    m_ports.closePorts();
    emit finished();
}

void EditorApplication::closeAllWindows() {
    // A transfer still running ends here; its window may then close like any other.
    m_bulkTransmit.shutDown();
    if (m_main != nullptr) {
        m_main->mdiArea()->closeAllSubWindows();
    }
    // Every visible top-level window except the main window is closed; requestClose closes the
    // main window itself.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != m_main.data() && w->isVisible()) {
            w->close();
        }
    }
    if (m_midiSetup != nullptr) {
        // Closed even when not visible, which the loop above skips.
        m_midiSetup->close();
    }
}

void EditorApplication::requestClose() {
    // With a main window, the close request runs first and then the main window closes; otherwise
    // only closeRequest runs, which returns at once if it has run before.
    if (m_main != nullptr && !m_closed) {
        closeRequest();
        m_main->close();
        return;
    }
    closeRequest();
}

// --- Files, help, messages -----------------------------------------------------------------

QWidget* EditorApplication::dialogParent() const {
    // Null until the main window exists, so early messages and dialogs have no parent.
    return m_main != nullptr ? static_cast<QWidget*>(m_main.data()) : nullptr;
}

void EditorApplication::message(const std::string& text) {
    // Once the close request has run the program is ending: nobody is left to answer.
    if (m_closed) {
        return;
    }
    showMessage(dialogParent(), displayText(text));
}

void EditorApplication::setFileChooser(FileChooser chooser) {
    m_chooser = std::move(chooser);
    // The new chooser is wrapped at once, so the file commands remember its choices.
    m_files->hooks().chooseFile = rememberingChooser(m_chooser);
}

FileChooser EditorApplication::rememberingChooser(FileChooser chooser) {
    // Every result is stored in m_lastChosen, including nullopt for a cancel or a missing chooser.
    return [this, chooser = std::move(chooser)](const FileDialogRequest& request) {
        m_lastChosen = chooser ? chooser(request) : std::nullopt;
        return m_lastChosen;
    };
}

FileCommandHooks EditorApplication::fileHooks() {
    FileCommandHooks h;
    connectStores(h, m_stores, m_context);
    // The dialog parent is read when this runs, so hooks built before the main window have none.
    installDialogHooks(h, *m_dialogs, dialogParent());
    h.addRecentAllData = [this](const std::string& path) { m_recent.addAllDataFile(path); };
    h.addRecentLibrary = [this](const std::string& path) { m_recent.addLibraryFile(path); };
    return h;
}

bool EditorApplication::openRecentAllDataFile(int position) {
    // The file is loaded through the file commands, and any message from the recent list is shown
    // through message().
    return m_recent.openAllDataFile(
        position,
        [this](const std::string& path) {
            return m_files->loadAllDataFromPath(pathFromUtf8(path));
        },
        [this](const std::string& text) { message(text); });
}

void EditorApplication::modelRangesChanged() {
    if (m_programEditor != nullptr) {
        m_programEditor->updateModelRanges();
    }
}

void EditorApplication::showHelp(int topic) {
    showHelpPage(helpPageOfTopic(topic));
}

void EditorApplication::showHelpPage(const QString& page) {
    // The help window is built on first use and not parented to the main window.
    if (m_help == nullptr) {
        m_help = new HelpWindow();
    }
    m_help->showPage(page);
}

MainWindow* EditorApplication::mainWindow() const {
    return m_main.data();
}

HelpWindow* EditorApplication::helpWindow() const {
    return m_help.data();
}

PickMenuHolder* EditorApplication::pickMenus() const {
    return m_pickMenus.data();
}

ProgramEditorWindow* EditorApplication::programEditor() const {
    return m_programEditor.data();
}

QWidget* EditorApplication::splashWindow() const {
    return m_splashWindow.data();
}

QWidget* EditorApplication::midiSetupWindow() const {
    return m_midiSetup.data();
}

QWidget* EditorApplication::sysExMonitorWindow() const {
    return m_monitorWindow.data();
}

} // namespace veltrix
