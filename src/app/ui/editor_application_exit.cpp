// Exit: the question about a library with unsaved changes, and everything written at exit (the
// settings, the automatic save files and the files kept beside them), with the user told which
// file could not be written and why.

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>

#include <cstdio>

#include "app/ui/editor_application.h"
#include "app/ui/main_window.h"
#include "app/ui/message_dialogs.h"
#include "app/ui/unwritten_files_box.h"
#include "editors/ui/sequencer_window.h"
#include "editors/ui/wave_editor_window.h"
#include "files/all_data_file.h"
#include "files/file_io.h"
#include "files/kept_files.h"
#include "files/ui/app_folders.h"

namespace veltrix {

namespace {

// A Programs file of snapshots holds far fewer in practice; this only bounds a strange file.
constexpr std::size_t kMostSnapshotsRead = 100000;

// Sees the main window's close before the window does, so that the user can still stay.
class ExitGuard : public QObject {
public:
    ExitGuard(EditorApplication& app, QObject* parent) : QObject(parent), m_app(app) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Close && !m_app.closed() && !m_app.confirmClose()) {
            event->ignore();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    EditorApplication& m_app;
};

QString unwrittenText(const std::vector<KeptFileFailure>& failures) {
    QString text = QStringLiteral("These files could not be written:\r\n");
    for (const auto& f : failures) {
        text += qStringFromPath(f.file) + QStringLiteral("\r\n    ") +
                QString::fromStdString(f.reason) + QStringLiteral("\r\n");
    }
    return text + QStringLiteral("\r\nWithout them the next start shows what an earlier run "
                                 "left. Retry, choose another folder for them, or quit anyway.");
}

} // namespace

void EditorApplication::guardExit() {
    m_main->installEventFilter(new ExitGuard(*this, m_main));
}

bool EditorApplication::confirmClose() {
    if (m_closed) {
        return true;
    }
    if (m_files->libraryHasUnsavedChanges()) {
        const int answer = askQuestion(dialogParent(), QString::fromLatin1(kLibraryExitQuestion));
        // A save that did not happen (cancelled, a short name, a failed write) keeps the
        // editor open: the library is still only in memory.
        if (answer == kAnswerCancel || (answer == kAnswerOk && !m_files->saveLibrary())) {
            return false;
        }
    }
    m_userClosing = true;
    return true;
}

void EditorApplication::readKeptFiles() {
    if (const auto bytes = readWholeFile(m_folder / kPhantomBanksFileName, kMaxOpenEndedFileSize)) {
        applyPhantomBanksFile(*bytes, m_data.phantomBanks);
    }
    if (const auto bytes = readWholeFile(m_folder / kSnapshotsFileName, kMaxOpenEndedFileSize)) {
        if (const auto records = parseProgramsFile(*bytes, kMostSnapshotsRead)) {
            std::vector<Snapshot> list;
            for (const auto& r : *records) {
                list.push_back({r.data, r.name});
            }
            m_snapshots.replace(std::move(list));
        }
    }
    if (const auto bytes =
            readWholeFile(m_folder / kSequenceTemplatesFileName, kMaxOpenEndedFileSize)) {
        if (auto list = parseSequenceTemplateFile(*bytes)) {
            m_keptSequenceTemplates = std::move(*list);
        }
    }
    if (const auto bytes =
            readWholeFile(m_folder / kWaveTemplatesFileName, kMaxOpenEndedFileSize)) {
        if (auto list = parseWaveTemplateFile(*bytes)) {
            m_keptWaveTemplates = std::move(*list);
        }
    }
}

bool EditorApplication::templatesInMemory(const char* windowAction, QWidget* window) {
    auto* action = window != nullptr
                       ? window->findChild<QAction*>(QString::fromLatin1(windowAction))
                       : nullptr;
    if (action == nullptr) {
        return false;
    }
    m_templatesInMemory = true;
    action->trigger();
    m_templatesInMemory = false;
    return true;
}

std::vector<KeptFile> EditorApplication::filesWrittenAtExit() {
    // The template lists live in their windows once those are made; until then in memory.
    if (m_sequencer != nullptr) {
        m_keptSequenceTemplates = m_sequencer->templates();
    }
    templatesInMemory("mnuSaveWaveTemplates", m_waveEditor);
    std::vector<ProgramRecord> snapshots;
    for (const auto& s : m_snapshots.all()) {
        ProgramRecord r;
        r.data = s.data;
        r.name = s.name;
        snapshots.push_back(std::move(r));
    }
    return {
        {std::string(kSettingsFileName), toBytes(settingsFileText(m_settings))},
        {std::string(kAutomaticSaveFileName), buildAllDataFile(m_data)},
        {std::string(kComboSaveFileName), buildComboSection(m_data.comboBanks)},
        {std::string(kPhantomBanksFileName), buildPhantomBanksFile(m_data.phantomBanks)},
        {std::string(kSnapshotsFileName), buildProgramsFile(snapshots)},
        {std::string(kSequenceTemplatesFileName),
         buildSequenceTemplateFile(m_keptSequenceTemplates)},
        {std::string(kWaveTemplatesFileName), buildWaveTemplateFile(m_keptWaveTemplates)},
    };
}

void EditorApplication::writeAtExit() {
    prepareSettings();
    std::vector<KeptFile> files = filesWrittenAtExit();
    // Ended without a question (a signal, a logout): the library's unsaved changes go to a
    // file of their own rather than nowhere.
    const bool keepLibrary = !m_userClosing && m_files->libraryHasUnsavedChanges();
    if (keepLibrary) {
        files.push_back({std::string(kUnsavedLibraryFileName),
                         buildLibraryFile(m_settings.categoryNames, m_data.library,
                                          static_cast<std::size_t>(m_data.libraryCount))});
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    std::vector<KeptFileFailure> failures = writeKeptFiles(m_folder, files);
    QApplication::restoreOverrideCursor();
    if (keepLibrary) {
        std::fprintf(stderr, "veltrix-editor: the library's unsaved changes are in %s\n",
                     pathToUtf8(m_folder / kUnsavedLibraryFileName).c_str());
    }
    while (!failures.empty()) {
        if (!m_userClosing) {
            // A signal or a logout: nobody may be there to answer, so it goes where a terminal
            // or the session's log shows it.
            for (const auto& f : failures) {
                std::fprintf(stderr, "veltrix-editor: could not write %s: %s\n",
                             pathToUtf8(f.file).c_str(), f.reason.c_str());
            }
            return;
        }
        const int answer = askAboutUnwrittenFiles(dialogParent(), unwrittenText(failures));
        if (answer == kUnwrittenQuitAnyway) {
            return;
        }
        std::filesystem::path folder = m_folder;
        if (answer == kUnwrittenOtherFolder) {
            const auto chosen = chooseExitFolder ? chooseExitFolder() : askForExitFolder();
            if (!chosen) {
                continue;
            }
            folder = *chosen;
        }
        std::vector<KeptFile> again;
        for (const auto& f : failures) {
            for (const auto& k : files) {
                if (f.file.filename() == pathFromUtf8(k.name)) {
                    again.push_back(k);
                }
            }
        }
        failures = writeKeptFiles(folder, again);
    }
}

std::optional<std::filesystem::path> EditorApplication::askForExitFolder() {
    m_ports.suspendInputs();
    const QString chosen = QFileDialog::getExistingDirectory(
        dialogParent(), QStringLiteral("Choose a Folder for the Files Not Written"),
        qStringFromPath(m_folder));
    m_ports.resumeInputs();
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    return pathFromQString(chosen);
}

} // namespace veltrix
