/*
 * Tests FileCommands by playing the user at its dialogs and recording everything it reports. The
 * fixture's chooseFile hook records each FileDialogRequest and takes the next queued answer, and
 * the other hooks collect messages, notices, status text, recent-file entries, sent sounds and
 * redraws into plain fields. Each test queues its answers before calling a command, because the
 * command opens the dialog during the call. It then compares the files written, the InstrumentData
 * and CategoryNames it changed, and what the hooks saw.
 */
#include "files/file_commands.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>

#include "files/all_data_file.h"
#include "files/bank_files.h"
#include "files/file_io.h"
#include "files/library_files.h"
#include "files/patch_name_export.h"
#include "instrument/messages.h"
#include "test_support.h"

namespace veltrix {
namespace {

using test::readBytes;
using test::writeBytes;

// The user in front of the dialogs: answers queued in advance, every dialog recorded.
class FileCommandsTest : public ::testing::Test {
protected:
    // The hooks capture this and write into members declared above commands, so those members are
    // constructed before FileCommands is handed the hooks; keep commands as the last member.
    FileCommandsTest() : commands(data, categories, hooks()) {}

    FileCommandHooks hooks() {
        FileCommandHooks h;
        // Each call is recorded before the answer is taken, so dialogs.size() counts every time a
        // command asked, including a dialog reopened after a refused file.
        h.chooseFile =
            [this](const FileDialogRequest& request) -> std::optional<std::filesystem::path> {
            dialogs.push_back(request);
            // An empty queue returns nullopt, which commands treat as a cancel; a test that queues
            // nothing therefore cancels, and a command that reopens the dialog after a refusal
            // stops there.
            if (answers.empty()) {
                return std::nullopt;
            }
            auto a = answers.front();
            answers.pop_front();
            return a;
        };
        h.showMessage = [this](const std::string& m) { messages.push_back(m); };
        h.showNotice = [this](const std::string& m) { notices.push_back(m); };
        // Only the last status text is kept, so tests clear it first when they need to know a call
        // set it.
        h.showStatusA = [this](const std::string& m) { statusA = m; };
        h.addRecentAllData = [this](const std::string& p) { recentAllData.push_back(p); };
        h.addRecentLibrary = [this](const std::string& p) { recentLibrary.push_back(p); };
        h.sendProgramToEditBuffer = [this](const std::string& d, const std::string& n) {
            sentPrograms.emplace_back(d, n);
        };
        h.sendCombo = [this](const std::string& d, const std::string& n) {
            sentCombos.emplace_back(d, n);
        };
        // Bank indices arrive one per call, so a whole-data load shows up as one entry per bank,
        // e.g. {0, 1, 2, 3} for the program banks.
        h.programBankChanged = [this](int b) { programBanksShown.push_back(b); };
        h.comboBankChanged = [this](int b) { comboBanksShown.push_back(b); };
        // A counter rather than a flag, so tests can check the waves were redrawn exactly once per
        // load.
        h.userWavesChanged = [this] { ++wavesRedrawn; };
        h.libraryLoaded = [this](const std::string& name, bool ok) {
            libraryShown.emplace_back(name, ok);
        };
        // Receives the bank index and the bare file name, without folder, of a phantom bank that
        // was saved.
        h.phantomBankFileChanged = [this](int b, const std::string& name) {
            phantomNames.emplace_back(b, name);
        };
        return h;
    }

    // Every path a test writes goes inside the temporary folder, so nothing is left behind after
    // the test.
    std::filesystem::path file(const std::string& name) const { return dir / name; }
    void answer(std::optional<std::filesystem::path> p) { answers.push_back(std::move(p)); }

    test::TempFolder dir;
    InstrumentData data;
    CategoryNames categories;
    std::deque<std::optional<std::filesystem::path>> answers;
    std::vector<FileDialogRequest> dialogs;
    std::vector<std::string> messages, notices, recentAllData, recentLibrary;
    std::string statusA;
    std::vector<std::pair<std::string, std::string>> sentPrograms, sentCombos;
    std::vector<int> programBanksShown, comboBanksShown;
    int wavesRedrawn = 0;
    std::vector<std::pair<std::string, bool>> libraryShown;
    std::vector<std::pair<int, std::string>> phantomNames;
    FileCommands commands;
};

// The first answer is the relative name "a.qv": the save returns false, adds no recent entry and
// leaves nothing in the working directory.
TEST_F(FileCommandsTest, SaveAllDataRefusesShortNamesAndWritesTheFile) {
    test::fillRandom(data, 1);
    answer(std::filesystem::path("a.qv"));
    EXPECT_FALSE(commands.saveAllData());
    EXPECT_TRUE(recentAllData.empty());
    EXPECT_FALSE(std::filesystem::exists("a.qv"));

    answer(file("all.qvl"));
    EXPECT_TRUE(commands.saveAllData());
    // The written bytes must equal buildAllDataFile(data) exactly, and only a successful save adds
    // the full path to the recent list.
    EXPECT_EQ(readBytes(file("all.qvl")), buildAllDataFile(data));
    EXPECT_EQ(recentAllData, std::vector<std::string>{pathToUtf8(file("all.qvl"))});
    // Compares the whole request: Save mode, title, the pipe-separated filter, "qvl" and an empty
    // fourth string.
    EXPECT_EQ(dialogs.back(), (FileDialogRequest{FileDialogRequest::Mode::Save, "Save Veltrix Data",
                                                 "Veltrix (*.qvl)|*.qvl|", "qvl", ""}));
}

TEST_F(FileCommandsTest, LoadAllDataAsksAgainUntilTheSizeFits) {
    InstrumentData source;
    test::fillRandom(source, 2);
    Bytes full = buildAllDataFile(source);
    writeBytes(file("short.qvl"), Bytes(full.begin(), full.end() - 1));
    writeBytes(file("programs.qvl"), Bytes(full.begin(), full.begin() + kAllDataWithoutCombosSize));
    test::fillRandom(data, 3);
    const auto combos = data.comboBanks;

    answer(file("short.qvl"));
    answer(file("programs.qvl"));
    // The short file is refused by its size and the dialog comes back for the second answer, with
    // no message box, which makes two dialogs.
    EXPECT_TRUE(commands.loadAllDataWithDialog());
    EXPECT_EQ(dialogs.size(), 2U);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(data.programBanks, source.programBanks);
    // A file without combos leaves the combo banks as they were, and no combo bank is reported as
    // changed.
    EXPECT_EQ(data.comboBanks, combos);
    EXPECT_EQ(programBanksShown, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(comboBanksShown.empty());
    EXPECT_EQ(wavesRedrawn, 1);
    EXPECT_EQ(statusA, " Loaded: " + pathToUtf8(file("programs.qvl")));
    EXPECT_EQ(recentAllData, std::vector<std::string>{pathToUtf8(file("programs.qvl"))});

    // Loads by path never open a dialog: a wrong-sized or missing file just returns false.
    EXPECT_FALSE(commands.loadAllDataFromPath(file("short.qvl")));
    EXPECT_FALSE(commands.loadAllDataFromPath(file("missing.qvl")));
    writeBytes(file("full.qvl"), full);
    EXPECT_TRUE(commands.loadAllDataFromPath(file("full.qvl")));
    // Only the full-size file brings combos, reported as banks 0 to 2.
    EXPECT_EQ(comboBanksShown, (std::vector<int>{0, 1, 2}));
}

// Each bank is made incomplete in a different way: a program with no data, a combo one byte short
// of 80, and one empty user wave.
TEST_F(FileCommandsTest, IncompleteBanksAreNotSaved) {
    struct Case {
        std::function<bool()> save;
        const char* notice;
    };
    data.programBanks[2][9].data.clear();
    data.comboBanks[1][0].data.resize(79);
    data.waveShapes[127].clear();
    for (const Case& c :
         {Case{[&] { return commands.saveProgramBank(2); }, "Program Bank not complete!"},
          Case{[&] { return commands.saveComboBank(1); }, "Combo Bank not complete!"},
          Case{[&] { return commands.saveWaveBank(); }, "Wave Bank not complete!"}}) {
        notices.clear();
        EXPECT_FALSE(c.save());
        EXPECT_EQ(notices, std::vector<std::string>{c.notice});
    }
    // The completeness check comes before the dialog, so an incomplete bank never asks for a path.
    EXPECT_TRUE(dialogs.empty());
}

// The name "bank.txt" is neither refused on save nor on load: the file's size and content decide
// what it holds.
TEST_F(FileCommandsTest, ProgramBankSavedUnderAnyExtensionLoadsIntoAnotherBank) {
    test::fillRandom(data, 4);
    test::RandomBytes rnd(40);
    for (auto& r : data.programBanks[0]) {
        r.name = rnd.name();
    }
    answer(file("bank.txt"));
    ASSERT_TRUE(commands.saveProgramBank(0));
    EXPECT_EQ(readBytes(file("bank.txt")).size(), kProgramBankFileSize);

    answer(file("bank.txt"));
    // A bank file carries no target: it is loaded into bank 3 although it was saved from bank 0.
    ASSERT_TRUE(commands.loadProgramBank(3));
    EXPECT_EQ(data.programBanks[3], data.programBanks[0]);
    EXPECT_EQ(programBanksShown, std::vector<int>{3});
    EXPECT_EQ(dialogs.back().title, "Load Veltrix Program Bank");

    // Two single-program dumps for slots 5 and 9; the dumps carry no names.
    std::string d(192, 'x');
    Bytes syx = msg::programDump(0, 5, d);
    const Bytes second = msg::programDump(0, 9, d);
    syx.insert(syx.end(), second.begin(), second.end());
    writeBytes(file("two.syx"), syx);
    answer(file("two.syx"));
    ASSERT_TRUE(commands.loadProgramBank(1));
    // A dump without a name gets one built from the target bank and the 1-based slot: bank 1, slot
    // 5 gives "SYSEX B-006", padded to 16 characters; slot 9 gives B-010.
    EXPECT_EQ(data.programBanks[1][5].name, "SYSEX B-006     ");
    EXPECT_EQ(data.programBanks[1][9].name, "SYSEX B-010     ");
}

TEST_F(FileCommandsTest, ComboAndWaveBanks) {
    test::fillRandom(data, 5);
    answer(file("c.qbc"));
    ASSERT_TRUE(commands.saveComboBank(2));
    // The combo bank file must equal buildComboBankFile for bank 2, and it then loads into bank 0
    // unchanged.
    EXPECT_EQ(readBytes(file("c.qbc")), buildComboBankFile(data.comboBanks[2], 2));
    answer(file("c.qbc"));
    ASSERT_TRUE(commands.loadComboBank(0));
    EXPECT_EQ(data.comboBanks[0], data.comboBanks[2]);
    EXPECT_EQ(comboBanksShown, std::vector<int>{0});

    answer(file("w.qwb"));
    ASSERT_TRUE(commands.saveWaveBank());
    const Bytes waveFile = readBytes(file("w.qwb"));
    EXPECT_EQ(waveFile.size(), kWaveBankFileSize);
    // 8193 bytes is one byte more than 8192 and is refused by its size before its content is read.
    writeBytes(file("odd.qwb"), Bytes(8193, 0));
    const auto waves = data.waveShapes;
    // Only the user waves, from kFirstUserWave up, are cleared, so the load has to restore exactly
    // those.
    for (int k = kFirstUserWave; k < kWaveCount; ++k) {
        data.waveShapes[k].clear();
    }
    answer(file("odd.qwb"));
    answer(file("w.qwb"));
    ASSERT_TRUE(commands.loadWaveBank());
    // Five dialogs: the combo save and load, the wave save, the refused odd file and the accepted
    // w.qwb.
    EXPECT_EQ(dialogs.size(), 5U); // the 8193-byte file brought the dialog back
    EXPECT_EQ(data.waveShapes, waves);
    EXPECT_EQ(wavesRedrawn, 1);
}

TEST_F(FileCommandsTest, SingleProgramSavedAsSysExLoadsBackUnderTheFileName) {
    test::RandomBytes rnd(6);
    const std::string program = rnd.text(192);
    answer(file("lead.syx"));
    // The proposed file name is the program name with its trailing blanks dropped.
    ASSERT_TRUE(commands.saveSingleProgram(program, "Lead Sound      "));
    EXPECT_EQ(dialogs.back().proposedName, "Lead Sound");
    const Bytes written = readBytes(file("lead.syx"));
    ASSERT_EQ(written.size(), 226U);
    // The file starts with the SysEx start byte and carries a 226-byte single message.
    EXPECT_EQ(Bytes(written.begin(), written.begin() + 5), (Bytes{0xF0, 1, 0x20, 1, 3}));

    writeBytes(file("wrong.qvp"), Bytes(500, 1));
    // A 500-byte .qvp file fits no single-program form, so the dialog comes back for lead.syx.
    answer(file("wrong.qvp"));
    answer(file("lead.syx"));
    ASSERT_TRUE(commands.loadSingleProgram());
    ASSERT_EQ(sentPrograms.size(), 1U);
    EXPECT_EQ(sentPrograms[0].first, program);
    // A loaded single program is sent to the edit buffer, named after the file's name without its
    // extension, padded to 16 characters.
    EXPECT_EQ(sentPrograms[0].second, "lead            ");

    // Data that is not 192 bytes long is turned down before any dialog opens.
    EXPECT_FALSE(commands.saveSingleProgram(rnd.text(10), "x"));
    EXPECT_EQ(dialogs.size(), 3U); // no dialog for data that is not a Program
}

TEST_F(FileCommandsTest, SingleComboAllItsForms) {
    test::RandomBytes rnd(7);
    const std::string combo = rnd.text(80);
    answer(file("split.syx"));
    // A combo saved as .syx is written as a 98-byte SysEx file; the .qvc save below writes the
    // other form.
    ASSERT_TRUE(commands.saveSingleCombo(combo, ""));
    EXPECT_EQ(readBytes(file("split.syx")).size(), 98U);
    answer(file("split.qvc"));
    ASSERT_TRUE(commands.saveSingleCombo(combo, ""));
    for (const char* name : {"split.syx", "split.qvc"}) {
        answer(file(name));
        ASSERT_TRUE(commands.loadSingleCombo());
        EXPECT_EQ(sentCombos.back().first, combo);
        // Both forms load back to the same 80 bytes; the expected name is padName of the whole
        // file name, extension included.
        EXPECT_EQ(sentCombos.back().second, padName(name));
    }
}

TEST_F(FileCommandsTest, LibrarySaveLoadAndRecentList) {
    answer(file("empty.qlr"));
    // With libraryCount at 0 the save stops with a message before asking; the queued answer is
    // removed below.
    EXPECT_FALSE(commands.saveLibrary());
    EXPECT_EQ(messages, std::vector<std::string>{"Nothing to save!"});
    EXPECT_TRUE(dialogs.empty());

    test::RandomBytes rnd(8);
    answers.clear();
    for (int i = 0; i < 3; ++i) {
        data.library[i] = rnd.program();
        // Categories are stored as text, here "4", "5" and "6", to check they survive the round
        // trip.
        data.library[i].category = std::to_string(i + 4);
    }
    data.libraryCount = 3;
    categories[0] = "Bass";
    answer(file("lib.qlr"));
    ASSERT_TRUE(commands.saveLibrary());
    // Both the records and the category names are written, and the saved path goes onto the recent
    // library list.
    EXPECT_EQ(readBytes(file("lib.qlr")).size(), 1714U);
    EXPECT_EQ(recentLibrary, std::vector<std::string>{pathToUtf8(file("lib.qlr"))});

    const auto saved = std::vector<ProgramRecord>(data.library.begin(), data.library.begin() + 3);
    // The library is changed after saving, a count of 7, a record in slot 5 and a renamed
    // category, so the load has to undo all three.
    data.libraryCount = 7;
    data.library[5] = rnd.program();
    categories[0] = "changed";
    answer(file("lib.qlr"));
    ASSERT_TRUE(commands.loadLibraryWithDialog());
    EXPECT_EQ(data.libraryCount, 3);
    EXPECT_EQ(std::vector<ProgramRecord>(data.library.begin(), data.library.begin() + 3), saved);
    // Slots beyond the loaded count are reset to an empty record, not left with old content.
    EXPECT_EQ(data.library[5], ProgramRecord{});
    // Category names come back padded to 32 characters: "Bass" plus 28 blanks.
    EXPECT_EQ(categories[0], "Bass" + std::string(28, ' '));
    EXPECT_EQ(libraryShown.back(), std::make_pair(std::string("lib.qlr"), true));
    // A successful load adds the path to the recent list again, giving two entries.
    EXPECT_EQ(recentLibrary.size(), 2U);

    // Only a ".qlr" name is a library.
    std::filesystem::copy_file(file("lib.qlr"), file("lib.qls"));
    answer(file("lib.qls"));
    EXPECT_FALSE(commands.loadLibraryWithDialog());
    EXPECT_FALSE(commands.loadLibraryFromPath(file("lib.qls")));
    // A load by path that fails still reports the bare file name with false to libraryLoaded.
    EXPECT_EQ(libraryShown.back(), std::make_pair(std::string("lib.qls"), false));
    EXPECT_FALSE(commands.loadLibraryFromPath(file("gone.qlr")));
    EXPECT_EQ(data.libraryCount, 3);
    EXPECT_EQ(recentLibrary.size(), 2U);
}

// An all-data file holds 4 program banks of 128 programs, so importing it appends 512 records
// after the 2 already there.
TEST_F(FileCommandsTest, ImportAppendsInTheCurrentCategoryUpToTheLibrarySize) {
    InstrumentData source;
    test::fillRandom(source, 9);
    writeBytes(file("all.qvl"), buildAllDataFile(source));
    data.libraryCount = 2;
    answer(file("all.qvl"));
    EXPECT_EQ(commands.importIntoLibrary(6), 512);
    EXPECT_EQ(data.libraryCount, 514);
    EXPECT_EQ(data.library[2].data, source.programBanks[0][0].data);
    // Every imported record takes the chosen category, given as 6 and stored as "6".
    EXPECT_EQ(data.library[2].category, "6");
    // Records go in bank by bank: slot 2 is bank 0, program 0, and slot 513 is bank 3, program
    // 127.
    EXPECT_EQ(data.library[513].name, source.programBanks[3][127].name);

    // Other sounds this time: the ones above are in the library already.
    InstrumentData other;
    test::fillRandom(other, 10);
    writeBytes(file("other.qvl"), buildAllDataFile(other));
    // Capacity equals the library size and ten slots are free, so only 10 of the 512 programs are
    // taken and the library ends full.
    data.libraryCapacity = data.library.size();
    data.libraryCount = static_cast<int>(data.library.size()) - 10;
    answer(file("other.qvl"));
    EXPECT_EQ(commands.importIntoLibrary(1), 10);
    EXPECT_EQ(data.libraryCount, static_cast<int>(data.library.size()));

    // A 208-byte text file with a .txt name is not an importable program file: nothing is added.
    writeBytes(file("notes.txt"), Bytes(208, 'a'));
    answer(file("notes.txt"));
    EXPECT_EQ(commands.importIntoLibrary(1), 0);
}

TEST_F(FileCommandsTest, PhantomBanks) {
    test::RandomBytes rnd(10);
    for (auto& r : data.phantomBanks[4]) {
        r = rnd.program();
    }
    // Slot 0 is left empty to show how empty slots are saved and loaded.
    data.phantomBanks[4][0] = ProgramRecord{};
    std::vector<bool> minimised;
    // Records every call, so the tests can see the window minimised (true) and then restored
    // (false).
    const auto setMinimised = [&minimised](bool m) { minimised.push_back(m); };

    // The window comes back however the dialog ends.
    EXPECT_FALSE(commands.savePhantomBank(4, setMinimised)); // cancelled
    EXPECT_EQ(minimised, (std::vector<bool>{true, false}));
    // A folder that does not exist makes the write fail after the dialog has returned a path.
    answer(dir / "no such folder" / "ph.qls");
    EXPECT_FALSE(commands.savePhantomBank(4, setMinimised)); // the write failed
    EXPECT_EQ(minimised, (std::vector<bool>{true, false, true, false}));
    minimised.clear();

    answer(file("ph.qls"));
    ASSERT_TRUE(commands.savePhantomBank(4, setMinimised));
    EXPECT_EQ(minimised, (std::vector<bool>{true, false}));
    // Only the 127 filled slots are written, 208 bytes each; the empty slot 0 takes no space.
    EXPECT_EQ(readBytes(file("ph.qls")).size(), 127U * 208U);
    EXPECT_EQ(phantomNames.back(), std::make_pair(4, std::string("ph.qls")));

    answer(file("ph.qls"));
    ASSERT_TRUE(commands.loadPhantomBank(0));
    // Loading fills from slot 0, so each record moves down one slot and the last slot stays empty.
    EXPECT_EQ(data.phantomBanks[0][0], data.phantomBanks[4][1]);
    EXPECT_EQ(data.phantomBanks[0][127], ProgramRecord{});

    writeBytes(file("one.syx"), msg::programDump(0, 2, rnd.text(192)));
    answer(file("one.syx"));
    ASSERT_TRUE(commands.loadPhantomBank(2));
    // A SysEx load builds the name from the target bank and slot: bank 2, slot 2 gives "PROGRAM
    // C-003".
    EXPECT_EQ(data.phantomBanks[2][2].name, "PROGRAM C-003   ");
    // The rest of the bank is cleared, so a phantom load replaces the whole bank rather than
    // merging into it.
    EXPECT_EQ(data.phantomBanks[2][0], ProgramRecord{});

    answer(file("ph.qlr"));
    const auto before = data.phantomBanks[2];
    // A .qlr name is not accepted as a phantom bank, and the bank stays as it was.
    EXPECT_FALSE(commands.loadPhantomBank(2));
    EXPECT_EQ(data.phantomBanks[2], before);

    // A refused file leaves the bank as it was.
    writeBytes(file("blank.syx"), Bytes(5000, ' '));
    answer(file("blank.syx"));
    EXPECT_FALSE(commands.loadPhantomBank(2));
    EXPECT_EQ(data.phantomBanks[2], before);
    EXPECT_EQ(statusA, " Not loaded: no Program dumps or names in the file - blank.syx");
}

// Files that are not what they claim: the load says why in the status line, where the
// commands have no message of their own, and changes nothing.
TEST_F(FileCommandsTest, RefusedFilesSayWhyAndChangeNothing) {
    test::fillRandom(data, 13);
    for (int i = 0; i < 3; ++i) {
        data.library[i] = test::RandomBytes(14 + i).program();
    }
    // The library, category names and banks all hold known content, so notSaved can show that no
    // refused load touched any of them.
    data.libraryCount = 3;
    categories[0] = "Mine";
    const auto programs = data.programBanks;
    const auto combos = data.comboBanks;
    const auto library = std::vector<ProgramRecord>(data.library.begin(), data.library.begin() + 3);
    const auto names = categories;
    const auto notSaved = [&] {
        EXPECT_EQ(data.programBanks, programs);
        EXPECT_EQ(data.comboBanks, combos);
        EXPECT_EQ(data.libraryCount, 3);
        EXPECT_EQ(std::vector<ProgramRecord>(data.library.begin(), data.library.begin() + 3),
                  library);
        EXPECT_EQ(categories, names);
        EXPECT_TRUE(sentPrograms.empty());
        EXPECT_TRUE(sentCombos.empty());
    };
    // An end-of-message byte put inside a program dump splits it into a damaged message.
    Bytes cutDump = msg::programDump(0, 1, std::string(192, 'x'));
    cutDump[100] = 0xF7;
    Bytes combo100 = msg::comboDump(0, 1, std::string(80, 'c'));
    // One header byte of a combo dump is changed, so its size still looks like a combo dump but
    // its header does not.
    combo100[4] = 0x02;
    struct Case {
        const char* name;
        Bytes bytes;
        std::function<bool()> load;
        std::string status;
    };
    const std::vector<Case> cases = {
        {"blanks.qbp", Bytes(5000, ' '), [&] { return commands.loadProgramBank(1); },
         "no Program dumps or names in the file"},
        {"blanks.qbc", Bytes(5000, ' '), [&] { return commands.loadComboBank(1); },
         "no Combo dumps in the file"},
        {"zeros.qvp", Bytes(228, 0), [&] { return commands.loadSingleProgram(); },
         "no dump header at offset 0 where the size promises a Program dump"},
        {"letters.syx", Bytes(226, 'A'), [&] { return commands.loadSingleProgram(); },
         "no dump header at offset 0 where the size promises an edit-buffer dump"},
        {"cut.syx", cutDump, [&] { return commands.loadSingleProgram(); },
         "bad message at offset 0 (byte F7 at offset 100 inside it)"},
        {"notcombo.qvc", combo100, [&] { return commands.loadSingleCombo(); },
         "no dump header at offset 0 where the size promises a Combo dump"},
        {"zees.qlr", Bytes(1253, 'Z'), [&] { return commands.loadLibraryWithDialog(); },
         "the file is too short: 1253 bytes, at least 1254 needed"},
        {"blanks.qwb", Bytes(9600, ' '), [&] { return commands.loadWaveBank(); },
         "no dump header at offset 0 where the size promises a Wave Shape dump"},
    };
    // Each case queues one answer and clears the status first, so the status checked comes from
    // this load alone.
    for (const auto& c : cases) {
        writeBytes(file(c.name), c.bytes);
        answer(file(c.name));
        statusA.clear();
        EXPECT_FALSE(c.load()) << c.name;
        // Status format: " Not loaded: " + reason + " - " + the bare file name, with no folder.
        EXPECT_EQ(statusA, " Not loaded: " + c.status + " - " + c.name);
        notSaved();
    }
    // No refusal opens a message box, and a failed library load adds nothing to the recent list.
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(recentLibrary.empty());
}

TEST_F(FileCommandsTest, ADamagedSlotByteSkipsOneMessageAndTheRestLoads) {
    const std::string d(192, 'p');
    // Byte 6 is the slot byte; 0x90 (144) is outside the slot range, so this message alone is
    // skipped.
    Bytes bad = msg::programDump(0, 4, d);
    bad[6] = 0x90;
    Bytes syx = msg::programDump(0, 1, d);
    syx.insert(syx.end(), bad.begin(), bad.end());
    const Bytes after = msg::programDump(0, 7, d);
    syx.insert(syx.end(), after.begin(), after.end());
    writeBytes(file("mixed.syx"), syx);
    answer(file("mixed.syx"));
    // One bad message does not refuse the file: the load still succeeds with the other dumps.
    ASSERT_TRUE(commands.loadProgramBank(2));
    EXPECT_EQ(data.programBanks[2][1].data, d);
    EXPECT_EQ(data.programBanks[2][7].data, d);
    // The skipped slot keeps the value a fresh InstrumentData has.
    EXPECT_EQ(data.programBanks[2][4], InstrumentData().programBanks[2][4]);
    // Offset 228 is where the second dump starts, since each program dump is 228 bytes long.
    EXPECT_EQ(statusA, " Loaded 2 Programs, skipped 1 message: bad message at offset 228 (slot "
                       "byte 144 out of range) - mixed.syx");
}

TEST_F(FileCommandsTest, AWrongSizedFileThatBringsTheDialogBackSaysWhy) {
    writeBytes(file("odd.qvl"), Bytes(1000, 0));
    answer(file("odd.qvl"));
    // The wrong size brings the dialog back; the queue is then empty, so the second dialog cancels
    // and the load returns false.
    EXPECT_FALSE(commands.loadAllDataWithDialog());
    EXPECT_EQ(dialogs.size(), 2U);
    EXPECT_EQ(statusA, " Not loaded: wrong size: 1000 bytes, the file must have 114688 or 145408 "
                       "bytes - odd.qvl");
    EXPECT_TRUE(messages.empty());
    // The result of a load by path is false on failure and carries the reason, which separates a
    // wrong size from a missing file.
    const auto byPath = commands.loadAllDataFromPath(file("odd.qvl"));
    ASSERT_FALSE(byPath);
    EXPECT_EQ(byPath.refusal().reason, FileRefusal::Reason::WrongSize);
    EXPECT_EQ(commands.loadAllDataFromPath(file("gone.qvl")).refusal().reason,
              FileRefusal::Reason::Missing);
}

TEST_F(FileCommandsTest, Templates) {
    std::vector<SequenceTemplate> sequences;
    // An empty template list is turned down with a message before any dialog.
    EXPECT_FALSE(commands.saveSequenceTemplates(sequences));
    EXPECT_EQ(messages, std::vector<std::string>{"Nothing to save!"});

    test::RandomBytes rnd(11);
    for (const char* n : {"One", "Two", "Three"}) {
        sequences.push_back(sequenceTemplateFromProgram(n, rnd.text(192)));
    }
    answer(file("s.qsq"));
    ASSERT_TRUE(commands.saveSequenceTemplates(sequences));
    // Three sequence templates give 258 bytes, 86 bytes each.
    EXPECT_EQ(readBytes(file("s.qsq")).size(), 258U);
    std::filesystem::copy_file(file("s.qsq"), file("s.txt"));

    std::vector<SequenceTemplate> loaded;
    // A sequence template file is accepted only under its own name, so the same bytes as s.txt are
    // refused.
    answer(file("s.txt")); // refused by its name: the dialog comes back
    answer(file("s.qsq"));
    ASSERT_TRUE(commands.loadSequenceTemplates(loaded));
    EXPECT_EQ(loaded, sequences);

    test::fillRandom(data, 12);
    answer(file("bank.qwb"));
    ASSERT_TRUE(commands.saveWaveBank());
    writeBytes(file("junk.qwb"), Bytes(500, 0));
    std::vector<WaveTemplate> waves{{"old", ""}};
    answer(file("junk.qwb")); // neither a bank size nor a template name
    answer(file("bank.qwb"));
    // Wave templates can be read from a wave bank file; the one-entry list is replaced, not
    // appended to.
    ASSERT_TRUE(commands.loadWaveTemplates(waves));
    ASSERT_EQ(waves.size(), 32U);
    EXPECT_EQ(waves[0].wave, data.waveShapes[96]);
    // Templates read from a bank start at wave 96 and have blank 16-character names, since the
    // bank file carries no names.
    EXPECT_EQ(waves[0].name, std::string(16, ' '));
}

TEST_F(FileCommandsTest, PatchNameFiles) {
    std::string cubase;
    answer(file("Poly Veltrix .txt"));
    // The returned text is what was written, and the chosen path is stored into cubase.
    const auto text = commands.createCubaseScript(cubase);
    ASSERT_TRUE(text);
    EXPECT_EQ(dialogs.back().proposedName, "Poly Veltrix .txt");
    EXPECT_EQ(dialogs.back().title, "Create Cubase Patchname File");
    EXPECT_EQ(cubase, pathToUtf8(file("Poly Veltrix .txt")));
    EXPECT_EQ(toString(readBytes(file("Poly Veltrix .txt"))), *text);
    // Two messages, a hint about the target folder before the dialog and the created path after
    // writing.
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "Cubase script should be created in \r\n...\\CubaseXX\\Scripts\\"
                            "patchnames folder",
                            "Cubase script created in: \r\n" + cubase}));

    messages.clear();
    // A bare relative name is refused as an invalid path and nothing is created in the working
    // directory.
    commands.writeCubaseScript("123456789");
    EXPECT_EQ(messages,
              std::vector<std::string>{
                  "Invalid Path\r\nUse PatchView's File Menu to set new path to Cubase script"});
    EXPECT_FALSE(std::filesystem::exists("123456789"));

    messages.clear();
    commands.writeCakewalkFile(pathToUtf8(dir / "no-such-folder" / "x.ins"));
    // The system's error text sits between the Invalid Path line and the hint to set a new path.
    EXPECT_EQ(messages, std::vector<std::string>{"Invalid Path\r\nNo such file or directory\r\n"
                                                 "Use PatchView's File Menu to set new path to "
                                                 "Cakewalk INS"});

    messages.clear();
    std::string cakewalk = "abc";
    EXPECT_FALSE(commands.createCakewalkFile(cakewalk)); // cancelled
    // A remembered value of "abc" is not proposed: the dialog offers the default name instead.
    EXPECT_EQ(dialogs.back().proposedName, "Ombrel Veltrix.ins");
    EXPECT_EQ(dialogs.back().title, "Create Cakewalk Instrument file");
    EXPECT_TRUE(messages.empty());
}

TEST_F(FileCommandsTest, EverySaveThatFailsSaysWhichFileAndWhy) {
    test::fillRandom(data, 31);
    test::RandomBytes rnd(32);
    data.library[0] = rnd.program();
    data.libraryCount = 1;
    data.phantomBanks[2][5] = rnd.program();
    const ProgramRecord& single = data.programBanks[0][0];
    const std::vector<SequenceTemplate> sequences{sequenceTemplateFromProgram("Arp", single.data)};
    const std::vector<WaveTemplate> waves{{padName("Saw"), data.waveShapes[96]}};
    // A folder that is a file: the write fails whoever runs the test, root included.
    writeBytes(file("plain"), Bytes{1});
    struct Case {
        const char* name;
        std::function<bool()> save;
    };
    const std::vector<Case> cases{
        {"all.qvl", [&] { return commands.saveAllData(); }},
        {"bank.qbp", [&] { return commands.saveProgramBank(1); }},
        {"bank.qbc", [&] { return commands.saveComboBank(0); }},
        {"bank.qwb", [&] { return commands.saveWaveBank(); }},
        {"one.qvp", [&] { return commands.saveSingleProgram(single.data, single.name); }},
        {"one.qvc",
         [&] {
             return commands.saveSingleCombo(data.comboBanks[0][0].data,
                                             data.comboBanks[0][0].name);
         }},
        {"lib.qlr", [&] { return commands.saveLibrary(); }},
        {"phantom.qls", [&] { return commands.savePhantomBank(2); }},
        {"top.qls", [&] { return commands.saveTopOffspring({single}); }},
        {"waves.qwt", [&] { return commands.saveWaveTemplates(waves); }},
        {"steps.qsq", [&] { return commands.saveSequenceTemplates(sequences); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        answer(file("plain") / c.name);
        EXPECT_FALSE(c.save());
        EXPECT_EQ(messages, std::vector<std::string>{std::string("Could not save ") + c.name +
                                                     ":\r\nNot a directory\r\n"
                                                     "A file of that name is as it was."});
    }
    EXPECT_TRUE(recentAllData.empty());
    EXPECT_TRUE(recentLibrary.empty());
    EXPECT_TRUE(phantomNames.empty());
}

TEST_F(FileCommandsTest, ACancelledFirstDialogRemembersNoPath) {
    // What the dialog proposes the first time is no path the user chose: cancelled, nothing is
    // remembered, so the next command asks again instead of writing there.
    struct Case {
        // Pointers to member functions let one loop run the same checks on each create command.
        std::optional<std::string> (FileCommands::*create)(std::string&);
        std::string remembered;
        std::string proposed;
    };
    const std::vector<Case> cases{
        {&FileCommands::createCubaseScript, "", "Poly Veltrix .txt"},
        {&FileCommands::createCubaseScript, "a.t", "Poly Veltrix .txt"},
        {&FileCommands::createCakewalkFile, "", "Ombrel Veltrix.ins"},
        {&FileCommands::createMidnamFile, "", "Ombrel Veltrix.midnam"},
        {&FileCommands::createReabankFile, "", "Ombrel Veltrix.reabank"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.proposed + " from \"" + c.remembered + "\"");
        std::string remembered = c.remembered;
        // Cancelled: false, the default name was proposed, and the remembered string is unchanged,
        // "a.t" included.
        EXPECT_FALSE((commands.*c.create)(remembered));
        EXPECT_EQ(dialogs.back().proposedName, c.proposed);
        EXPECT_EQ(remembered, c.remembered);
        const std::size_t asked = dialogs.size();
        answer(file("chosen.out"));
        EXPECT_TRUE((commands.*c.create)(remembered));
        // The second call asks exactly once more rather than writing to the proposed name.
        EXPECT_EQ(dialogs.size(), asked + 1);
        EXPECT_EQ(remembered, pathToUtf8(file("chosen.out")));
    }
}

TEST_F(FileCommandsTest, MidnamAndReabankFilesAreAskedForAndWrittenWhole) {
    test::fillRandom(data, 21);
    struct Case {
        std::optional<std::string> (FileCommands::*create)(std::string&);
        std::string proposed, title, filter, created;
        // The function that builds the expected text from the program banks and the list of banks
        // to include.
        std::string (*build)(const ProgramBanks&, const ListedBanks&);
    };
    const std::vector<Case> cases{
        {&FileCommands::createMidnamFile, "Ombrel Veltrix.midnam", "Create MIDI Name Document",
         "MIDI Name Document (*.midnam)|*.midnam|",
         "MIDI Name Document created in: ", &midnamDocument},
        {&FileCommands::createReabankFile, "Ombrel Veltrix.reabank", "Create REAPER Bank File",
         "REAPER Bank File (*.reabank)|*.reabank|", "REAPER Bank File created in: ", &reabankFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        messages.clear();
        std::string remembered;
        answer(file("hosts.out"));
        const auto text = (commands.*c.create)(remembered);
        ASSERT_TRUE(text);
        EXPECT_EQ(dialogs.back().proposedName, c.proposed);
        EXPECT_EQ(dialogs.back().title, c.title);
        EXPECT_EQ(dialogs.back().filter, c.filter);
        EXPECT_EQ(dialogs.back().mode, FileDialogRequest::Mode::Save);
        // The whole text covers every program bank, built the same way the test's builder does it.
        EXPECT_EQ(*text, c.build(data.programBanks, kEveryProgramBank));
        EXPECT_EQ(toString(readBytes(file("hosts.out"))), *text);
        EXPECT_EQ(remembered, pathToUtf8(file("hosts.out")));
        EXPECT_EQ(messages, std::vector<std::string>{c.created + "\r\n" + remembered});

        // The remembered path is proposed next time; a cancelled dialog writes nothing.
        EXPECT_FALSE((commands.*c.create)(remembered));
        // After a successful create the remembered full path is proposed; cancelling writes
        // nothing and adds no message.
        EXPECT_EQ(dialogs.back().proposedName, pathToUtf8(file("hosts.out")));
        EXPECT_EQ(messages.size(), 1U);

        // A folder that does not exist: the user is told, nothing half-written stays behind.
        answer(dir / "no-such-folder" / "x.out");
        messages.clear();
        // The text is still returned when the write fails; the only sign of failure is one message
        // starting "Invalid Path".
        ASSERT_TRUE((commands.*c.create)(remembered));
        ASSERT_EQ(messages.size(), 1U);
        EXPECT_EQ(messages[0].rfind("Invalid Path\r\n", 0), 0U) << messages[0];
    }
}

} // namespace
} // namespace veltrix
