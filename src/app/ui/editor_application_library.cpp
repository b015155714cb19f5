// The librarian windows in the application: the Program library (QBank), the phantom banks
// (PhanSnd) and the snapshots (SNAP), their main-window items, file-command refreshes and keys.

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "app/ui/display_text.h"
#include "app/ui/editor_application.h"
#include "app/ui/keyboard_routing_filter.h"
#include "app/ui/main_window.h"
#include "app/ui/message_dialogs.h"
#include "files/file_io.h"
#include "files/ui/file_dialog.h"
#include "instrument/messages.h"
#include "instrument/undo_redo.h"
#include "library/bank_history.h"
#include "library/ui/combo_bank_window.h"
#include "library/ui/phantom_banks_window.h"
#include "library/ui/program_bank_window.h"
#include "library/ui/program_library_window.h"
#include "library/ui/snapshots_window.h"
#include "midi/ui/bulk_transmit_window.h"

namespace veltrix {

// Wires the three librarian windows into the main window's items, the file commands'
// notifications, the bank undo, and the keyboard routing. The notification hooks may fire before
// any librarian window exists, so each one checks for its window and does nothing without it.
void EditorApplication::wireLibrary() {
    MainWindowHooks& hooks = m_main->hooks();
    hooks.showLibrarian = [this] { openLibrary(); };
    hooks.showPhantomBanks = [this] { openPhantomBanks(); };
    hooks.addSnapshot = [this] { takeSnapshot(); };
    hooks.viewSnapshots = [this] { openSnapshots(); };

    FileCommandHooks& files = m_files->hooks();
    files.libraryBankGridChanged = [this] {
        if (m_library != nullptr) {
            m_library->refreshBankGrid();
        }
    };
    // The file name is turned into display text before the library window sees it. The flag passes
    // on whether the load succeeded.
    files.libraryLoaded = [this](const std::string& fileName, bool loaded) {
        if (m_library != nullptr) {
            m_library->libraryLoaded(displayText(fileName), loaded);
        }
    };
    files.libraryImported = [this] {
        if (m_library != nullptr) {
            m_library->libraryImported();
        }
    };
    files.libraryRefused = [this](const std::string& text) { message(text); };
    // Several files at once from the real dialog; a chooser put in by a test picks one.
    files.chooseFiles = [this](const FileDialogRequest& request) {
        if (m_chooser) {
            const auto one = m_files->hooks().chooseFile(request);
            return one ? std::vector<std::filesystem::path>{*one}
                       : std::vector<std::filesystem::path>{};
        }
        // Otherwise the dialogs object runs its multi-file dialog.
        return m_dialogs->runSeveral(request);
    };
    files.phantomBankFileChanged = [this](int bank, const std::string& fileName) {
        if (m_phantomBanks != nullptr) {
            m_phantomBanks->bankFileChanged(bank, displayText(fileName));
        }
    };

    // Sets up the bank history and undo. It also replaces the main window's undo, redo and caption
    // hooks, so those bank-aware versions are the ones in effect after this call.
    wireBankUndo();

    // Each window kind sends its keys to its own window. A handler reports the key as unhandled
    // while its window does not exist.
    m_keys.setShortcutHandler(WindowKind::Library, [this](int key, KeyModifiers mods) {
        return m_library != nullptr && m_library->handleShortcut(key, mods);
    });
    m_keys.setShortcutHandler(WindowKind::PhantomBanks, [this](int key, KeyModifiers mods) {
        return m_phantomBanks != nullptr && m_phantomBanks->handleShortcut(key, mods);
    });
    m_keys.setShortcutHandler(WindowKind::Snapshots, [this](int key, KeyModifiers mods) {
        return m_snapshotsWindow != nullptr && m_snapshotsWindow->handleShortcut(key, mods);
    });
}

// Builds the library window on the first call, then shows it and calls opened() on every call.
void EditorApplication::openLibrary() {
    if (m_main == nullptr) {
        return;
    }
    if (m_library == nullptr) {
        ProgramLibraryWindow::Hooks h;
        // Once the application has closed, questions are answered Cancel without a dialog.
        h.ask = [this](const QString& text) {
            if (m_closed) {
                return kAnswerCancel;
            }
            return askQuestion(dialogParent(), text);
        };
        h.message = [this](const QString& text) { message(text.toStdString()); };
        h.loadAllData = [this] { return m_files->loadAllDataWithDialog(); };
        h.saveAllData = [this] { return m_files->saveAllData(); };
        h.showMidiSetup = [this] { m_main->showMidiSetup(); };
        h.showPatchView = [this] { openPatchView(); };
        h.openRecentAllData = [this](int position) { openRecentAllDataFile(position); };
        // m_recent turns the menu position into a path, loads it through the file commands, and
        // reports problems through message.
        h.openRecentLibrary = [this](int position) {
            return m_recent.openLibraryFile(
                position,
                [this](const std::string& path) {
                    return m_files->loadLibraryFromPath(pathFromUtf8(path));
                },
                [this](const std::string& text) { message(text); });
        };
        h.saveLibrary = [this] { return m_files->saveLibrary(); };
        h.loadLibrary = [this] { return m_files->loadLibraryWithDialog(); };
        h.chooseImportFiles = [this] { return m_files->chooseImportFiles(); };
        h.importFiles = [this](const std::vector<std::filesystem::path>& files, int category) {
            return m_files->importIntoLibrary(files, category);
        };
        // The library's view of the banks calls a slot up exactly as the Program bank window does.
        h.selectInstrumentSlot = [this](int bank, int slot) {
            // The false argument is passed the same way as in the Program bank window's own
            // selection.
            if (m_views.programBank != nullptr) {
                m_views.programBank->selectSlot(bank, slot, false);
            }
        };
        // Changes the current bank in the shared state first, then updates the Program bank view
        // and the Main Settings mark, each only if that view exists.
        h.makeCurrentBank = [this](int bank) {
            m_data.state.currentProgramBank = bank;
            if (m_views.programBank != nullptr) {
                m_views.programBank->showCurrentBank(bank);
            }
            if (m_views.mainSettings != nullptr) {
                m_views.mainSettings->markProgramBank(bank);
            }
        };
        h.setBusy = [this](bool busy) { m_main->setBusy(busy); };
        h.findSimilar = [this](SoundLocation where) { findSimilar(where); };
        h.undo = [this](bool redo) { undoBankCommand(BankWindow::Library, redo); };
        h.undoCaption = [this](bool redo) {
            return displayText(bankUndoCaption(BankWindow::Library, redo));
        };
        h.keptFolder = m_folder;
        m_library = new ProgramLibraryWindow(m_context, m_stores.program, m_settings.categoryNames,
                                             std::move(h));
        // The entries' marks change with the library's commands and go back with their undo.
        m_bankUndo->setLibrarySideState(&m_library->marks());
        KeyboardRoutingFilter::setWindowKind(m_library, WindowKind::Library);
        // The recent-file menus are handed to m_recent first and only then filled, so the showing
        // calls can reach the new menus.
        m_recent.setLibraryWindowLibraryMenu(&m_library->recentLibraryMenu());
        m_recent.setLibraryWindowAllDataMenu(&m_library->recentAllDataMenu());
        m_recent.showLibraryFiles();
        m_recent.showAllDataFiles();
    }
    m_main->showChild(m_library);
    // opened() runs on every opening, not only the first.
    m_library->opened();
}

void EditorApplication::openPhantomBanks() {
    if (m_main == nullptr) {
        return;
    }
    if (m_phantomBanks == nullptr) {
        PhantomBanksWindow::Hooks h;
        h.loadBank = [this](int bank) { return m_files->loadPhantomBank(bank); };
        h.saveBank = [this](int bank, const std::function<void(bool)>& setMinimised) {
            return m_files->savePhantomBank(bank, setMinimised);
        };
        // The dump runs only when a transmit window exists; otherwise the request is dropped
        // without a message. The bank index goes into m_data.phantomBanks unchecked.
        h.dumpToBank = [this](int bank, int target) {
            if (m_transmitWindow != nullptr) {
                m_transmitWindow->runPhantomDump(
                    m_data.phantomBanks[static_cast<std::size_t>(bank)], target);
                transmitFinished();
            }
        };
        h.message = [this](const QString& text) { message(text.toStdString()); };
        h.showHelp = [this] { showHelpPage(QStringLiteral("phantom-banks")); };
        h.undo = [this](bool redo) { undoBankCommand(BankWindow::PhantomBanks, redo); };
        h.undoCaption = [this](bool redo) {
            return displayText(bankUndoCaption(BankWindow::PhantomBanks, redo));
        };
        m_phantomBanks = new PhantomBanksWindow(m_context, m_stores.program, std::move(h));
        KeyboardRoutingFilter::setWindowKind(m_phantomBanks, WindowKind::PhantomBanks);
        // The first opening checks the main-window item for good: phantom drags can come now.
        if (auto* item = m_main->findChild<QAction*>(QStringLiteral("mnuPhantomBanks"))) {
            item->setCheckable(true);
            item->setChecked(true);
        }
    }
    m_main->showChild(m_phantomBanks);
    // Resizable, but not to be maximised over the other windows: its frame has no such button.
    if (QWidget* frame = m_phantomBanks->parentWidget();
        frame != nullptr && frame->windowFlags().testFlag(Qt::WindowMaximizeButtonHint)) {
        frame->setWindowFlags(frame->windowFlags() & ~Qt::WindowMaximizeButtonHint);
        frame->show();
    }
    m_phantomBanks->opened();
}

// Safe to call repeatedly: the window is made at most once and is not shown here. openSnapshots
// shows it, while takeSnapshot uses it even if hidden.
void EditorApplication::createSnapshotsWindow() {
    if (m_snapshotsWindow != nullptr) {
        return;
    }
    SnapshotsWindow::Hooks h;
    h.beep = [] { dialogdetail::beep(); };
    h.showHelp = [this] { showHelpPage(QStringLiteral("snapshots")); };
    h.compareWithEditBuffer = [this](const Snapshot& snapshot, const QString& number) {
        ProgramRecord buffer;
        buffer.data = m_stores.program.editBufferData();
        buffer.name = m_stores.program.currentName();
        ProgramRecord taken;
        taken.data = snapshot.data;
        taken.name = snapshot.name;
        openProgramCompare(buffer, QStringLiteral("Edit buffer"), taken,
                           QStringLiteral("Snapshot ") + number);
    };
    m_snapshotsWindow = new SnapshotsWindow(m_context, m_stores.program, m_snapshots, std::move(h));
    KeyboardRoutingFilter::setWindowKind(m_snapshotsWindow, WindowKind::Snapshots);
}

void EditorApplication::openSnapshots() {
    if (m_main == nullptr) {
        return;
    }
    createSnapshotsWindow();
    m_main->showChild(m_snapshotsWindow);
    // Called after showChild on every opening, whether or not the window was newly made.
    m_snapshotsWindow->activated();
}

void EditorApplication::takeSnapshot() {
    // The window keeps the list's rows; made hidden so the first snapshot needs no window.
    createSnapshotsWindow();
    // A snapshot goes through the window even when the user never opened it.
    m_snapshotsWindow->takeSnapshot();
}

// Clears the undo context pointer, the bank undo's library state and the recent-menu links before
// deleting the windows, so nothing keeps pointing into them. Deleting a null pointer does nothing,
// so windows never opened are fine.
void EditorApplication::deleteLibraryWindows() {
    m_context.history.banks = nullptr;
    if (m_bankUndo) {
        m_bankUndo->setLibrarySideState(nullptr);
    }
    m_recent.setLibraryWindowLibraryMenu(nullptr);
    m_recent.setLibraryWindowAllDataMenu(nullptr);
    delete m_library.data();
    delete m_phantomBanks.data();
    delete m_snapshotsWindow.data();
}

// --- undo of bank, phantom bank and library commands ---------------------------------------------

void EditorApplication::wireBankUndo() {
    // The history and the undo object belong to the application. m_context.history.banks only
    // receives a raw pointer to the undo.
    m_bankHistory = std::make_unique<BankHistory>();
    m_bankUndo = std::make_unique<BankUndo>(m_data, *m_bankHistory);
    m_context.history.banks = m_bankUndo.get();

    // Ctrl+Z and Ctrl+Shift+Z: the window in front takes back its own last command. The two
    // bank windows are part of the main window: without a step of their own the keys go on to
    // the Program (Combo) being edited, as before. Ctrl+Y keeps opening the library.
    m_keys.setUndoHandler([this](bool redoKey) {
        // The undo keys try the bank window in front first. If it has no step and it is the
        // library or phantom banks, the key is still consumed with feedback. For the Program or
        // Combo bank, or no bank window at all, the key falls through to the edit undo or redo.
        const std::optional<BankWindow> window = bankWindowInFront();
        if (window && undoBankCommand(*window, redoKey)) {
            return true;
        }
        if (window == BankWindow::Library || window == BankWindow::PhantomBanks) {
            m_main->showFeedback(redoKey ? QStringLiteral("Nothing to redo")
                                         : QStringLiteral("Nothing to undo"));
            return true;
        }
        return redoKey ? redo() : undo();
    });
    MainWindowHooks& hooks = m_main->hooks();
    // A window counts only if its caption is more than the bare word, which means bankUndoCaption
    // found a step. Unlike the key handler, the menu commands always fall through to the editor
    // when there is no bank step, even for the library.
    const auto bankWindowWithStep = [this](bool redoWanted) -> std::optional<BankWindow> {
        const std::optional<BankWindow> window = bankWindowInFront();
        if (window && bankUndoCaption(*window, redoWanted) !=
                          (redoWanted ? std::string("Redo") : std::string("Undo"))) {
            return window;
        }
        return std::nullopt;
    };
    hooks.undo = [this, bankWindowWithStep] {
        if (const auto window = bankWindowWithStep(false)) {
            undoBankCommand(*window, false);
        } else {
            undo();
        }
    };
    hooks.redo = [this, bankWindowWithStep] {
        if (const auto window = bankWindowWithStep(true)) {
            undoBankCommand(*window, true);
        } else {
            redo();
        }
    };
    hooks.undoCaption = [this, bankWindowWithStep](bool redoWanted) {
        if (const auto window = bankWindowWithStep(redoWanted)) {
            return bankUndoCaption(*window, redoWanted);
        }
        // With no bank step, the caption comes from the editor history chosen by undoTarget.
        const HistoryId id = undoTarget();
        return redoWanted ? redoCaption(m_context, id) : undoCaption(m_context, id);
    };
}

// Walks from the focus widget up through its parents, and the first match decides: the library,
// the phantom banks, or the object names "SndB" and "CmbB". If focus is in none of them, the
// active MDI subwindow's widget is tried the same way.
std::optional<BankWindow> EditorApplication::bankWindowInFront() const {
    const auto windowOf = [this](const QWidget* w) -> std::optional<BankWindow> {
        for (; w != nullptr; w = w->parentWidget()) {
            if (w == m_library.data()) {
                return BankWindow::Library;
            }
            if (w == m_phantomBanks.data()) {
                return BankWindow::PhantomBanks;
            }
            if (w->objectName() == QStringLiteral("SndB")) {
                return BankWindow::ProgramBank;
            }
            if (w->objectName() == QStringLiteral("CmbB")) {
                return BankWindow::ComboBank;
            }
        }
        return std::nullopt;
    };
    if (const auto window = windowOf(QApplication::focusWidget())) {
        return window;
    }
    const QMdiSubWindow* sub = m_main != nullptr ? m_main->mdiArea()->activeSubWindow() : nullptr;
    return sub != nullptr ? windowOf(sub->widget()) : std::nullopt;
}

std::string EditorApplication::bankUndoCaption(BankWindow window, bool redo) const {
    // For a step named "Paste" this gives "Undo Paste" or "Redo Paste". With no step it gives only
    // the word, which bankWindowWithStep relies on.
    const BankStep* step = redo ? m_bankHistory->nextRedo(window) : m_bankHistory->nextUndo(window);
    const std::string word = redo ? "Redo" : "Undo";
    return step != nullptr ? word + " " + step->name : word;
}

// Returns true when the command is consumed, including when the step is refused because the slots
// changed since. It returns false only without an undo object or without a step, so the caller can
// fall back to the editor.
bool EditorApplication::undoBankCommand(BankWindow window, bool redo) {
    if (m_bankUndo == nullptr) {
        return false;
    }
    bool refused = false;
    const std::optional<BankStep> step =
        redo ? m_bankUndo->redo(window, &refused) : m_bankUndo->undo(window, &refused);
    if (refused) {
        message(std::string("The slots have changed since (received, loaded or edited "
                            "elsewhere): that step can no longer be ") +
                (redo ? "redone." : "undone."));
        return true;
    }
    if (!step) {
        return false;
    }
    showBankStep(*step);
    m_main->showFeedback(displayText((redo ? "Redone: " : "Undone: ") + step->name));
    // Phantom-bank and library steps, and steps that never sent anything, end after the view
    // refresh with no offer to send.
    if (!step->sent || step->container.kind == BankContainerKind::PhantomBank ||
        step->container.kind == BankContainerKind::Library) {
        return true;
    }
    // The command had sent its slots: the instrument still holds what it sent. Offer to send
    // what is in the editor now; nothing goes out without a yes.
    const std::size_t first = step->firstIndex();
    const std::size_t count = step->count(!redo);
    // A count of zero leaves nothing to send, so no question is asked.
    if (count == 0) {
        return true;
    }
    const std::string range = describeRange(step->container, first, count);
    // After close no dialog is shown, and the answer is treated as Cancel.
    const int answer = m_closed
                           ? kAnswerCancel
                           : askQuestion(dialogParent(), QStringLiteral("Send the restored ") +
                                                             displayText(range) +
                                                             QStringLiteral(" to the Veltrix?"));
    if (answer != kAnswerOk) {
        return true;
    }
    const int bank = step->container.index;
    // The loop stops at the end of the bank. With 64 slots per bank, a first of 60 and a count of
    // 10 sends slots 60 to 63 only.
    for (std::size_t i = first; i < first + count && i < static_cast<std::size_t>(kSlotsPerBank);
         ++i) {
        const int slot = static_cast<int>(i);
        // Any kind other than ProgramBank that reaches this point is sent as a combo bank.
        if (step->container.kind == BankContainerKind::ProgramBank) {
            const ProgramRecord record = m_data.programBanks[static_cast<std::size_t>(bank)][i];
            // Empty records are skipped, so those slots on the instrument keep what they hold.
            if (!record.isEmpty()) {
                m_stores.program.writeProgramToSlot(record, bank, slot);
            }
        } else {
            const ComboRecord record = m_data.comboBanks[static_cast<std::size_t>(bank)][i];
            if (!record.isEmpty()) {
                m_stores.combo.writeComboToSlot(record, bank, slot);
            }
        }
    }
    return true;
}

// Refreshes only the views of the step's container. For the Program and Combo banks, every row
// name of that bank is rewritten, not only the slots the step changed.
void EditorApplication::showBankStep(const BankStep& step) {
    const int bank = step.container.index;
    switch (step.container.kind) {
    case BankContainerKind::ProgramBank:
        for (int slot = 0; slot < kSlotsPerBank; ++slot) {
            if (m_views.programBank != nullptr) {
                m_views.programBank->setRowName(bank, slot,
                                                m_data
                                                    .programBanks[static_cast<std::size_t>(bank)]
                                                                 [static_cast<std::size_t>(slot)]
                                                    .name);
            }
        }
        // The library's bank grid also shows the Program banks, so it is refreshed here too.
        if (m_library != nullptr) {
            m_library->refreshBankGrid();
        }
        break;
    case BankContainerKind::ComboBank:
        for (int slot = 0; slot < kSlotsPerBank; ++slot) {
            if (m_views.comboBank != nullptr) {
                m_views.comboBank->setRowName(
                    bank, slot,
                    m_data
                        .comboBanks[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)]
                        .name);
            }
        }
        break;
    case BankContainerKind::PhantomBank:
        // The phantom banks window is told only the bank number and redraws that bank itself.
        if (m_phantomBanks != nullptr) {
            m_phantomBanks->bankChanged(bank);
        }
        break;
    case BankContainerKind::Library:
        if (m_library != nullptr) {
            // Library steps only tell the window that its contents changed.
            m_library->contentsChanged();
        }
        break;
    }
}

ProgramLibraryWindow* EditorApplication::libraryWindow() const {
    return m_library.data();
}

PhantomBanksWindow* EditorApplication::phantomBanksWindow() const {
    return m_phantomBanks.data();
}

SnapshotsWindow* EditorApplication::snapshotsWindow() const {
    return m_snapshotsWindow.data();
}

} // namespace veltrix
