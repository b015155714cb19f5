/*
 * Checks the shell's file menus against real files in the fixture's folder, with the file dialogs
 * answered by script instead of by a user. Each test puts a ScriptedDialogs chooser into the
 * harness and queues the paths the next dialogs should return. It then triggers menu actions by
 * their object names and checks file sizes, the instrument data, the status line, the message
 * boxes and the recent-file entries. The chooser records every dialog's title, so a test can also
 * check which dialogs were asked for and in what order.
 */
#include <QLabel>

#include <deque>

#include "files/file_dialog_request.h"
#include "shell_fixture.h"

namespace veltrix::testing {
namespace {

// Answers the file dialogs with the paths given, in order; nothing (cancel) when none is left.
struct ScriptedDialogs {
    // Taken from the front, so the first queued path answers the first dialog that opens.
    std::deque<std::filesystem::path> answers;
    std::vector<std::string> titles;

    // The returned function keeps a pointer to this object, so the object must outlive every call
    // the harness makes; each test keeps it on the stack for the whole test body.
    FileChooser chooser() {
        return [this](const FileDialogRequest& r) -> std::optional<std::filesystem::path> {
            // The title is recorded before the queue is looked at, so a dialog answered with a
            // cancel is counted as well.
            titles.push_back(r.title);
            if (answers.empty()) {
                return std::nullopt;
            }
            auto path = answers.front();
            answers.pop_front();
            return path;
        };
    }
};

TEST_F(Shell, SaveAndLoadAllDataGoThroughTheRecentFileList) {
    MainWindow& main = startAndWait();
    ScriptedDialogs dialogs;
    harness->setFileChooser(dialogs.chooser());
    InstrumentData& data = harness->data();

    // The space in the name checks that the recent-list entry shows the path exactly as saved.
    const std::filesystem::path saved = folder / "set one.qvl";
    data.programBanks[0][1].name = padName("Saved Name");
    dialogs.answers = {saved};
    trigger("mnuSaveAll");
    // 145408 is the larger of the two all-data sizes that loading accepts; the refused-file test
    // below names 114688 as the other.
    EXPECT_EQ(sizeOf(saved), 145408U);
    QAction* first = action("mnuHistory_0");
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->text().toStdString(), saved.string());

    // The name is changed before loading, so only a real read from the file can bring "Saved Name"
    // back.
    data.programBanks[0][1].name = padName("Changed");
    dialogs.answers = {saved};
    trigger("openPL");
    EXPECT_EQ(data.programBanks[0][1].name, padName("Saved Name"));
    EXPECT_EQ(main.findChild<QLabel*>(QStringLiteral("StatA"))->text().toStdString(),
              " Loaded: " + saved.string());
    // By this point exactly one save dialog and one load dialog have been asked for.
    const std::vector<std::string> titles = {"Save Veltrix Data", "Load Veltrix Data"};
    EXPECT_EQ(dialogs.titles, titles);

    data.programBanks[0][1].name = padName("Changed Again");
    // The queue is empty now, so any dialog would cancel; getting the name back shows the recent
    // entry loads its file without asking.
    trigger("mnuHistory_0");
    EXPECT_EQ(data.programBanks[0][1].name, padName("Saved Name"));

    // With the file gone, the recent entry must report it and drop itself, rather than load
    // anything.
    std::filesystem::remove(saved);
    trigger("mnuHistory_0");
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages.front(), "Can't find file " + saved.string());
    EXPECT_FALSE(action("mnuHistory_0")->isVisible()) << "the missing file left the list";
}

TEST_F(Shell, SingleProgramAndBankFilesFromTheProgramMenu) {
    startAndWait();
    ScriptedDialogs dialogs;
    harness->setFileChooser(dialogs.chooser());
    InstrumentData& data = harness->data();
    // Each byte is its position modulo 77, so every value stays below 0x80 and a shifted or cut
    // copy would not compare equal.
    std::string program(kProgramDataSize, '\0');
    for (std::size_t i = 0; i < program.size(); ++i) {
        program[i] = static_cast<char>(i % 77);
    }
    data.editBuffers[0] = editBufferFromData(program);
    harness->stores().program.showName("Lead");

    dialogs.answers = {folder / "lead.syx"};
    trigger("mnuSaveSingleProgram");
    // 226 bytes is the size of a saved single-Program file.
    EXPECT_EQ(sizeOf(folder / "lead.syx"), 226U);

    // Every slot of bank B is reset to the initial Program, so only slot 3 carries the test
    // pattern.
    data.programBanks[1] = {};
    for (auto& slot : data.programBanks[1]) {
        slot = initialProgram();
    }
    data.programBanks[1][3].data = program;
    dialogs.answers = {folder / "bank b.qbp"};
    trigger("mnuProgramSaveBank_1");
    // 32256 bytes is the size of a saved bank file.
    EXPECT_EQ(sizeOf(folder / "bank b.qbp"), 32256U);

    dialogs.answers = {folder / "bank b.qbp"};
    // The file saved from bank B is loaded into bank index 3, so a bank file is not tied to the
    // bank it came from.
    trigger("mnuProgramLoadBank_3");
    EXPECT_EQ(data.programBanks[3][3].data, program);

    data.editBuffers[0] = {};
    // Received messages are cleared so that the count below holds only what this load sends.
    received.clear();
    dialogs.answers = {folder / "lead.syx"};
    trigger("mnuLoadSingleProgram");
    EXPECT_EQ(dataFromEditBuffer(data.editBuffers[0]), program);
    EXPECT_EQ(data.editName[0], padName("lead"));
    EXPECT_EQ(received.size(), 1U) << "the loaded Program goes to the instrument";
}

// Text of the main window's "StatA" label, the status line that the refused-file tests read.
std::string statusA(MainWindow& main) {
    return main.findChild<QLabel*>(QStringLiteral("StatA"))->text().toStdString();
}

TEST_F(Shell, RefusedFilesSayWhyAndTheRecentListNamesTheRealReason) {
    MainWindow& main = startAndWait();
    ScriptedDialogs dialogs;
    harness->setFileChooser(dialogs.chooser());
    InstrumentData& data = harness->data();
    // A copy taken before the refused load, used to show the bank is left untouched.
    const auto bankBefore = data.programBanks[1];

    // A bank file has no message of its own: the status line says why.
    writeText(folder / "blanks.qbp", std::string(5000, ' '));
    dialogs.answers = {folder / "blanks.qbp"};
    trigger("mnuProgramLoadBank_1");
    EXPECT_EQ(statusA(main), " Not loaded: no Program dumps or names in the file - blanks.qbp");
    EXPECT_EQ(data.programBanks[1], bankBefore);

    // A listed all-data file that no longer fits is named with its reason and leaves the list.
    const std::filesystem::path shrunk = folder / "shrunk.qvl";
    dialogs.answers = {shrunk};
    trigger("mnuSaveAll");
    ASSERT_TRUE(action("mnuHistory_0")->isVisible());
    // One byte short of 145408, so the file matches neither accepted size.
    std::filesystem::resize_file(shrunk, 145407);
    messages.clear();
    trigger("mnuHistory_0");
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages.front(), "Can't load file " + shrunk.string() +
                                    "\nwrong size: 145407 bytes, the file must have 114688 or "
                                    "145408 bytes");
    EXPECT_FALSE(action("mnuHistory_0")->isVisible());
}

TEST_F(Shell, ADamagedAutomaticFileIsKeptBesideAndTheUserIsToldWithoutABox) {
    // 145407 bytes of one repeated value, one byte short of a valid all-data file, written before
    // start-up reads it.
    const std::string damaged(145407, '\x11');
    writeText(folder / "veltr.dat", damaged);
    MainWindow& main = startAndWait();
    EXPECT_TRUE(messages.empty()) << "start-up is not held up by a box";
    const std::string notice = statusA(main);
    // rfind with position 0 is a starts-with test; only the beginning of the notice is fixed,
    // because the kept file's name ends in a suffix that varies.
    EXPECT_EQ(notice.rfind(" veltr.dat was damaged (wrong size: 145407 bytes", 0), 0U) << notice;
    std::filesystem::path kept;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // The kept copy is found by its "veltr.dat.damaged-" prefix, because the rest of its name
        // is not fixed in advance.
        if (entry.path().filename().string().rfind("veltr.dat.damaged-", 0) == 0) {
            kept = entry.path();
        }
    }
    ASSERT_FALSE(kept.empty());
    EXPECT_NE(notice.find("kept as " + kept.filename().string()), std::string::npos) << notice;
    // After the damaged file is set aside, bank A's first slot holds the initial Program.
    EXPECT_EQ(harness->data().programBanks[0][0], initialProgram());

    // Closing writes the automatic file anew at full size, while the kept copy still holds the
    // damaged bytes.
    harness->requestClose();
    EXPECT_EQ(sizeOf(folder / "veltr.dat"), 145408U);
    EXPECT_EQ(readText(kept), damaged) << "the exit's write leaves the kept file alone";
}

} // namespace
} // namespace veltrix::testing
