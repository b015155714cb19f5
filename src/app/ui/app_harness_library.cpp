// The librarian windows in the application: the Program library (QBank), the phantom banks
// (PhanSnd) and the snapshots (SNAP), their main-window items, file-command refreshes and keys.

#include <QAction>

#include "app/ui/app_harness.h"
#include "app/ui/display_text.h"
#include "app/ui/keyboard_routing_filter.h"
#include "app/ui/main_window.h"
#include "app/ui/message_dialogs.h"
#include "files/file_io.h"
#include "instrument/messages.h"
#include "library/ui/phantom_banks_window.h"
#include "library/ui/program_library_window.h"
#include "library/ui/snapshots_window.h"
#include "midi/ui/bulk_transmit_window.h"

namespace veltrix {

// Points the main window's items at the library windows and the file commands' events at those
// windows. Each forwarding hook checks its window pointer, because the windows are made only when
// first opened and an event before then is dropped. A refused library is the exception: it is
// always reported as a message.
void AppHarness::wireLibrary() {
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
    files.phantomBankFileChanged = [this](int bank, const std::string& fileName) {
        if (m_phantomBanks != nullptr) {
            m_phantomBanks->bankFileChanged(bank, displayText(fileName));
        }
    };

    // Each key handler returns false while its window has not been made, so no key is taken in
    // that window's name.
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

// Makes the library window on the first call only, wiring its hooks and recent-file menus, then
// shows it and calls opened() on every call.
void AppHarness::openLibrary() {
    if (m_main == nullptr) {
        return;
    }
    if (m_library == nullptr) {
        ProgramLibraryWindow::Hooks h;
        h.ask = [this](const QString& text) {
            // Once the harness is closed, every question is answered Cancel without showing a
            // dialog.
            return m_closed ? kAnswerCancel : askQuestion(dialogParent(), text);
        };
        h.message = [this](const QString& text) { message(text.toStdString()); };
        h.loadAllData = [this] { return m_files->loadAllDataWithDialog(); };
        h.saveAllData = [this] { return m_files->saveAllData(); };
        h.showMidiSetup = [this] { m_main->showMidiSetup(); };
        h.showPatchView = [this] { openPatchView(); };
        h.openRecentAllData = [this](int position) { openRecentAllDataFile(position); };
        // Hands the recent-files list a loader that converts the UTF-8 path before loading it
        // through the file commands, and a message callback for its reports.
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
        h.importPrograms = [this](int category) { return m_files->importIntoLibrary(category); };
        // The library's view of the banks calls a slot up exactly as the Program bank window does.
        h.selectInstrumentSlot = [this](int bank, int slot) {
            if (m_views.programBank != nullptr) {
                m_views.programBank->selectSlot(bank, slot, false);
            }
        };
        // Making a bank current updates the stored state first, then each bank view that exists
        // shows or marks the same bank.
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
        m_library = new ProgramLibraryWindow(m_context, m_stores.program, m_settings.categoryNames,
                                             std::move(h));
        KeyboardRoutingFilter::setWindowKind(m_library, WindowKind::Library);
        // The new window's recent-file menus are handed to the recent list and filled at once, so
        // they list the files before the user opens them.
        m_recent.setLibraryWindowLibraryMenu(&m_library->recentLibraryMenu());
        m_recent.setLibraryWindowAllDataMenu(&m_library->recentAllDataMenu());
        m_recent.showLibraryFiles();
        m_recent.showAllDataFiles();
    }
    m_main->showChild(m_library);
    m_library->opened();
}

void AppHarness::openPhantomBanks() {
    if (m_main == nullptr) {
        return;
    }
    if (m_phantomBanks == nullptr) {
        PhantomBanksWindow::Hooks h;
        h.loadBank = [this](int bank) { return m_files->loadPhantomBank(bank); };
        h.saveBank = [this](int bank, const std::function<void(bool)>& setMinimised) {
            return m_files->savePhantomBank(bank, setMinimised);
        };
        // A dump runs only when the bulk-transmit window exists; the phantom bank's data is taken
        // by index from the data model, and transmitFinished follows the run.
        h.dumpToBank = [this](int bank, int target) {
            if (m_transmitWindow != nullptr) {
                m_transmitWindow->runPhantomDump(
                    m_data.phantomBanks[static_cast<std::size_t>(bank)], target);
                transmitFinished();
            }
        };
        h.message = [this](const QString& text) { message(text.toStdString()); };
        h.showHelp = [this] { showHelp(kHelpContents); };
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
        // Changing window flags hides a widget in Qt, so the frame is shown again right after; the
        // test lets this happen only while the frame still has the button.
        frame->setWindowFlags(frame->windowFlags() & ~Qt::WindowMaximizeButtonHint);
        frame->show();
    }
    m_phantomBanks->opened();
}

// Made once; later calls return at once, so both opening the window and taking a snapshot can call
// this first.
void AppHarness::createSnapshotsWindow() {
    if (m_snapshotsWindow != nullptr) {
        return;
    }
    SnapshotsWindow::Hooks h;
    h.beep = [] { dialogdetail::beep(); };
    h.showHelp = [this] { showHelp(kHelpContents); };
    // Builds a ProgramRecord from data and name for the edit buffer and for the snapshot, then
    // compares them under "Edit buffer" and "Snapshot <number>".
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

void AppHarness::openSnapshots() {
    if (m_main == nullptr) {
        return;
    }
    createSnapshotsWindow();
    m_main->showChild(m_snapshotsWindow);
    m_snapshotsWindow->activated();
}

void AppHarness::takeSnapshot() {
    // The window keeps the list's rows; made hidden so the first snapshot needs no window.
    createSnapshotsWindow();
    m_snapshotsWindow->takeSnapshot();
}

void AppHarness::deleteLibraryWindows() {
    // The recent list lets go of the library window's menus before the window that holds them is
    // deleted, so it keeps no pointer to them.
    m_recent.setLibraryWindowLibraryMenu(nullptr);
    m_recent.setLibraryWindowAllDataMenu(nullptr);
    // All three windows are deleted whether or not they were ever made; deleting a null pointer
    // does nothing.
    delete m_library.data();
    delete m_phantomBanks.data();
    delete m_snapshotsWindow.data();
}

ProgramLibraryWindow* AppHarness::libraryWindow() const {
    return m_library.data();
}

PhantomBanksWindow* AppHarness::phantomBanksWindow() const {
    return m_phantomBanks.data();
}

SnapshotsWindow* AppHarness::snapshotsWindow() const {
    return m_snapshotsWindow.data();
}

} // namespace veltrix
