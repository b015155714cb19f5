// Exit: the question about a library with unsaved changes, what is kept for the next start
// besides the banks, and files that cannot be written.
#include <QLabel>
#include <QPushButton>

#include <deque>

#include "app/ui/message_dialog_frame.h"
#include "editors/ui/sequencer_window.h"
#include "editors/ui/wave_editor_window.h"
#include "files/file_dialog_request.h"
#include "files/kept_files.h"
#include "files/library_files.h"
#include "files/template_files.h"
#include "library/ui/phantom_banks_window.h"
#include "library/ui/program_library_window.h"
#include "shell_fixture.h"
#include "tests/support/screenshots.h"

namespace veltrix::testing {
namespace {

// Answers the modal question dialogs (question box, files-not-written box) by the object name
// of a button, in order, and keeps each dialog's text.
class DialogAnswers {
public:
    // messages: the message window too, which the fixture otherwise answers.
    explicit DialogAnswers(bool messages = false) {
        // A 2 ms repeating timer polls for the active modal dialog, so it answers from inside that
        // dialog's own exec loop. Nothing is done when no dialog is shown. The Mesx message window
        // is skipped unless messages is true, which leaves it to the fixture's answerer.
        QObject::connect(&m_timer, &QTimer::timeout, [this, messages] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible() || (!messages && box->objectName() == "Mesx")) {
                return;
            }
            // The picture is grabbed before any button is pressed, then cleared, so only the next
            // dialog is saved.
            if (!picture.isEmpty()) {
                saveManualPicture(box->grab().toImage(), picture);
                picture.clear();
            }
            // Records the dialog's object name with the text of lblText, or an empty text when the
            // dialog has no such label.
            auto* label = box->findChild<QLabel*>(QStringLiteral("lblText"));
            asked.push_back({box->objectName().toStdString(),
                             label != nullptr ? label->text().toStdString() : std::string()});
            // Button names are used front first. When the list is empty or no button has that
            // name, the dialog is closed instead, and it is still recorded as asked.
            QPushButton* button = nullptr;
            if (!buttons.empty()) {
                button = box->findChild<QPushButton*>(QString::fromLatin1(buttons.front()));
                buttons.pop_front();
            }
            if (button != nullptr) {
                button->click();
            } else {
                box->close();
            }
        });
        m_timer.start(2);
    }

    struct Asked {
        std::string dialog;
        std::string text;
    };
    std::deque<const char*> buttons;
    std::vector<Asked> asked;
    QString picture; // the next dialog's picture for the manual

private:
    QTimer m_timer;
};

// Each call of the chooser returns the next scripted answer. When the answers run out, it returns
// nullopt, the same result as a cancelled file dialog. The lambda captures this, so the object
// must outlive every use of the chooser.
struct ScriptedFiles {
    std::deque<std::optional<std::filesystem::path>> answers;
    FileChooser chooser() {
        return [this](const FileDialogRequest&) -> std::optional<std::filesystem::path> {
            if (answers.empty()) {
                return std::nullopt;
            }
            auto a = answers.front();
            answers.pop_front();
            return a;
        };
    }
};

// A Program whose data bytes all equal fill and whose name is padded. Every other field keeps its
// default.
ProgramRecord namedProgram(const char* name, char fill) {
    ProgramRecord r;
    r.data = std::string(kProgramDataSize, fill);
    r.name = padName(name);
    return r;
}

// Events are processed after the exit item, so a close that has been queued can happen before
// closed() is read.
bool exitByMenu(Shell& s) {
    s.trigger("mnuExit");
    QApplication::processEvents();
    return s.harness->closed();
}

// Four answers are tried in turn. Cancel stays. OK with the save dialog cancelled stays. OK with
// the name "ab" stays, because that name is too short to save under. OK with a real path saves the
// library and closes. Each attempt asks exactly one MesQ question. At the end, the saved file is
// read back to check the record's name and its category "5".
TEST_F(Shell, ExitAsksAboutALibraryWithUnsavedChangesAndStaysUnlessItWasSaved) {
    startAndWait();
    DialogAnswers answers;
    ScriptedFiles files;
    harness->setFileChooser(files.chooser());
    InstrumentData& data = harness->data();
    data.library[0] = namedProgram("Categorised", 'c');
    data.library[0].category = "5";
    data.libraryCount = 1;
    const std::filesystem::path saved = folder / "kept.qlr";

    struct Step {
        const char* button;
        std::optional<std::filesystem::path> file; // the save dialog's answer
        bool closes;
    };
    const Step steps[] = {
        {"cmdCancel", std::nullopt, false}, // stay
        {"cmdOK", std::nullopt, false},     // the save dialog cancelled: nothing saved, stay
        {"cmdOK", std::filesystem::path("ab"), false}, // a name too short to save under: stay
        {"cmdOK", saved, true},                        // saved: the editor closes
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.button + (step.file ? " " + step.file->string() : std::string()));
        answers.asked.clear();
        answers.buttons = {step.button};
        answers.picture = step.closes ? QStringLiteral("exit-library-question") : QString();
        // One answer for the single save dialog of this step.
        files.answers = {step.file};
        EXPECT_EQ(exitByMenu(*this), step.closes);
        ASSERT_EQ(answers.asked.size(), 1U);
        EXPECT_EQ(answers.asked[0].dialog, "MesQ");
        EXPECT_EQ(answers.asked[0].text,
                  "The library has changes that are not saved.\nSave the library before closing?");
        EXPECT_EQ(harness->mainWindow()->isVisible(), !step.closes);
    }
    // Reads back the file written by the last, closing step.
    const Bytes file = toBytes(readText(saved));
    const auto library = parseLibraryFile(file, 10);
    ASSERT_TRUE(library);
    ASSERT_EQ(library->records.size(), 1U);
    EXPECT_EQ(library->records[0].name, padName("Categorised"));
    EXPECT_EQ(library->records[0].category, "5");
}

// Just after the library is saved, exit asks nothing. A fresh harness with an unsaved library asks
// once, and No closes without a library file. answers keeps polling across the new harness because
// it looks only at the active modal widget.
TEST_F(Shell, ExitAsksNothingForALibraryThatIsSavedOrLeftAsNo) {
    startAndWait();
    DialogAnswers answers;
    ScriptedFiles files;
    harness->setFileChooser(files.chooser());
    InstrumentData& data = harness->data();
    data.library[0] = namedProgram("Saved Already", 's');
    data.library[0].category = "0";
    data.libraryCount = 1;
    files.answers = {folder / "lib.qlr"};
    ASSERT_TRUE(harness->fileCommands().saveLibrary());
    EXPECT_TRUE(exitByMenu(*this));
    EXPECT_TRUE(answers.asked.empty());

    // NO closes without a library file.
    harness.reset();
    make();
    startAndWait();
    harness->setFileChooser(files.chooser());
    harness->data().library[0] = namedProgram("Let Go", 'l');
    harness->data().libraryCount = 1;
    answers.buttons = {"cmdNO"};
    EXPECT_TRUE(exitByMenu(*this));
    EXPECT_EQ(answers.asked.size(), 1U);
}

// In the library window, New and Load first offer to save. When that save is cancelled or fails,
// the library in memory stays as it is, even though a file to load is ready. Once the save
// succeeds, Load goes ahead and replaces the library.
TEST_F(Shell, ASaveBeforeANewOrLoadedLibraryThatDidNotHappenReplacesNothing) {
    startAndWait();
    DialogAnswers answers;
    ScriptedFiles files;
    harness->setFileChooser(files.chooser());
    harness->openLibrary();
    InstrumentData& data = harness->data();
    data.library[0] = namedProgram("Only In Memory", 'm');
    data.library[0].category = "0";
    data.libraryCount = 1;
    // Another library on disk, which "Load" would otherwise bring in.
    data.library[1] = namedProgram("On Disk", 'd');
    data.library[1].category = "0";
    // Writes other.qlr holding only "On Disk", then clears slot 1, so that memory again holds just
    // the one library record.
    writeText(folder / "other.qlr",
              toString(buildLibraryFile(harness->settings().categoryNames, {data.library[1]}, 1)));
    data.library[1] = ProgramRecord{};

    struct Case {
        const char* item;
        std::optional<std::filesystem::path> saveAs;
    };
    const Case cases[] = {
        {"mnuNewLibrary", std::nullopt},
        {"mnuNewLibrary", std::filesystem::path("ab")},
        {"mnuLoadLibrary", std::nullopt},
        {"mnuLoadLibrary", std::filesystem::path("ab")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.item) + (c.saveAs ? " ab" : " cancelled"));
        answers.buttons = {"cmdOK"};
        // The first answer is for the save dialog and the second for Load's open dialog. If New
        // leaves the second unused, it is replaced on the next assignment.
        files.answers = {c.saveAs, folder / "other.qlr"};
        auto* item = harness->libraryWindow()->findChild<QAction*>(QString::fromLatin1(c.item));
        ASSERT_NE(item, nullptr);
        item->trigger();
        EXPECT_EQ(data.libraryCount, 1);
        EXPECT_EQ(data.library[0].name, padName("Only In Memory"));
    }
    // Saved, the library goes as asked.
    answers.buttons = {"cmdOK"};
    files.answers = {folder / "saved.qlr", folder / "other.qlr"};
    harness->libraryWindow()->findChild<QAction*>("mnuLoadLibrary")->trigger();
    // saved.qlr exists with the expected size, so the save happened before Load replaced the
    // library.
    EXPECT_EQ(sizeOf(folder / "saved.qlr"), 1024U + 230U);
    EXPECT_EQ(data.libraryCount, 1);
    EXPECT_EQ(data.library[0].name, padName("On Disk"));
}

// A close with nobody to ask writes the unsaved library to veltlib-unsaved.qlr without a question.
// A fresh run with nothing unsaved writes no such file.
TEST_F(Shell, ALibraryWithUnsavedChangesIsKeptWhenNobodyCanBeAsked) {
    startAndWait();
    DialogAnswers answers;
    harness->data().library[0] = namedProgram("Signalled", 's');
    harness->data().library[0].category = "2";
    harness->data().libraryCount = 1;
    harness->requestClose(); // what a signal or a logout does
    EXPECT_TRUE(harness->closed());
    EXPECT_TRUE(answers.asked.empty());
    const auto library = parseLibraryFile(toBytes(readText(folder / "veltlib-unsaved.qlr")), 10);
    ASSERT_TRUE(library);
    ASSERT_EQ(library->records.size(), 1U);
    EXPECT_EQ(library->records[0].name, padName("Signalled"));

    // Nothing unsaved: no such file is written.
    std::filesystem::remove(folder / "veltlib-unsaved.qlr");
    harness.reset();
    make();
    startAndWait();
    harness->requestClose();
    // sizeOf gives an empty optional for a missing file, so false means the file was not written.
    EXPECT_FALSE(sizeOf(folder / "veltlib-unsaved.qlr"));
}

// Run 1 stores a phantom bank record, a snapshot, sequence templates and wave templates, then
// closes. Runs 2 and 3 must find them all. Run 2 never opens the sequencer or wave editor, so the
// templates must still be kept on exit when those windows were never open. Run 3 opens the windows
// and saves the wave templates to compare the bytes.
TEST_F(Shell, PhantomBanksSnapshotsAndTemplatesAreThereAfterExitAndAFreshStart) {
    const ProgramRecord phantom = namedProgram("Phantom Slot", 'p');
    const std::vector<SequenceTemplate> sequences{
        sequenceTemplateFromProgram("Arp Kept", std::string(kProgramDataSize, '\x05'))};
    WaveTemplate wave;
    wave.name = padName("Wave Kept");
    wave.wave = std::string(kWaveDataSize, '\x33');
    writeText(folder / "in.qsq", toString(buildSequenceTemplateFile(sequences)));
    writeText(folder / "in.qwt", toString(buildWaveTemplateFile({wave})));
    ScriptedFiles files;

    startAndWait();
    harness->setFileChooser(files.chooser());
    harness->data().phantomBanks[4][17] = phantom;
    // The phantom Program is put in the edit buffer before the snapshot is taken, so the snapshot
    // holds it.
    harness->stores().program.sendProgramToEditBuffer(phantom.data, phantom.name, true);
    harness->takeSnapshot();
    ASSERT_EQ(harness->snapshots().count(), 1);
    const Snapshot snapshot = harness->snapshots().at(0);
    harness->openSequencer();
    files.answers = {folder / "in.qsq"};
    harness->sequencer()->findChild<QAction*>("mnuLoadTemplates")->trigger();
    ASSERT_EQ(harness->sequencer()->templates(), sequences);
    harness->openWaveEditor(3);
    files.answers = {folder / "in.qwt"};
    harness->waveEditor()->findChild<QAction*>("mnuLoadWaveTemplates")->trigger();
    harness->requestClose();

    // The second run never opens the windows; the third finds everything all the same.
    for (int run = 2; run <= 3; ++run) {
        SCOPED_TRACE(run);
        harness.reset();
        make();
        startAndWait();
        harness->setFileChooser(files.chooser());
        EXPECT_EQ(harness->data().phantomBanks[4][17], phantom);
        // The neighbouring slot stays empty, so only the slot that was written is kept.
        EXPECT_TRUE(harness->data().phantomBanks[4][16].data.empty());
        ASSERT_EQ(harness->snapshots().count(), 1);
        EXPECT_EQ(harness->snapshots().at(0), snapshot);
        if (run == 3) {
            harness->openSequencer();
            EXPECT_EQ(harness->sequencer()->templates(), sequences);
            harness->openWaveEditor(3);
            files.answers = {folder / "out.qwt"};
            harness->waveEditor()->findChild<QAction*>("mnuSaveWaveTemplates")->trigger();
            EXPECT_EQ(readText(folder / "out.qwt"), toString(buildWaveTemplateFile({wave})));
        }
        harness->requestClose();
    }
}

// A directory named veltr.dat makes writing that file fail. The ExitWrite dialog must name that
// path and must not name veltrc.dat, which is written as usual. Retry fails again, and Other
// Folder then writes to the folder given by chooseExitFolder. Quit Anyway writes nothing
// elsewhere. Exit closes in both cases.
TEST_F(Shell, AFileExitCannotWriteIsNamedAndCanGoToAnotherFolder) {
    const std::filesystem::path elsewhere = folder / "elsewhere";
    std::filesystem::create_directory(elsewhere);
    struct Case {
        std::vector<const char*> buttons;
        bool writtenElsewhere;
    };
    const Case cases[] = {
        {{"cmdRetry", "cmdOtherFolder"}, true},
        {{"cmdQuitAnyway"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.buttons.back());
        // remove_all is needed because the previous case left a directory at that path.
        std::filesystem::remove_all(folder / "veltr.dat");
        std::filesystem::remove(elsewhere / "veltr.dat");
        make();
        startAndWait();
        harness->chooseExitFolder = [&] { return std::optional(elsewhere); };
        // A folder where the automatic save file belongs: no rename can replace it, not even
        // for root.
        std::filesystem::create_directories(folder / "veltr.dat" / "in the way");
        // veltrc.dat is removed so that its size check below reflects this run only.
        std::filesystem::remove(folder / "veltrc.dat");
        DialogAnswers answers;
        answers.buttons.assign(c.buttons.begin(), c.buttons.end());
        answers.picture = c.writtenElsewhere ? QStringLiteral("exit-files-not-written") : QString();
        EXPECT_TRUE(exitByMenu(*this));
        // Each button pressed is one dialog shown, since Retry brings the same dialog back.
        ASSERT_EQ(answers.asked.size(), c.buttons.size());
        for (const auto& a : answers.asked) {
            EXPECT_EQ(a.dialog, "ExitWrite");
            EXPECT_NE(a.text.find((folder / "veltr.dat").string()), std::string::npos) << a.text;
            EXPECT_EQ(a.text.find("veltrc.dat"), std::string::npos) << a.text;
        }
        EXPECT_EQ(sizeOf(folder / "veltrc.dat"), 30720U); // the others are written as ever
        EXPECT_EQ(sizeOf(elsewhere / "veltr.dat"),
                  c.writtenElsewhere ? std::optional<std::uintmax_t>(145408) : std::nullopt);
        EXPECT_FALSE(sizeOf(elsewhere / "veltrc.dat"));
        harness.reset();
    }
}

TEST_F(Shell, AFailedSaveFromTheMenuSaysWhichFileAndWhy) {
    startAndWait();
    // The fixture's message answerer is stopped so that DialogAnswers(true) answers the Mesx
    // window and grabs its picture.
    messageAnswerer.stop(); // answered here, with its picture taken
    DialogAnswers answers(true);
    answers.picture = QStringLiteral("save-failed");
    ScriptedFiles files;
    harness->setFileChooser(files.chooser());
    // A plain file named Sounds makes the chosen file's parent fail as a folder, so the save fails
    // with the system's "Not a directory" text.
    writeText(folder / "Sounds", "a file, not a folder");
    files.answers = {folder / "Sounds" / "Live Set.qvl"};
    trigger("mnuSaveAll");
    ASSERT_EQ(answers.asked.size(), 1U);
    EXPECT_EQ(answers.asked[0].dialog, "Mesx");
    EXPECT_EQ(answers.asked[0].text,
              "Could not save Live Set.qvl:\nNot a directory\nA file of that name is as it was.");
    EXPECT_FALSE(action("mnuHistory_0")->isVisible()); // no recent file that was not written
}

} // namespace
} // namespace veltrix::testing
