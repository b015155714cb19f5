/*
 * Tests closing the whole editor. Six ways are checked: the Exit item, the window's close, a close
 * request, and SIGTERM, SIGINT and SIGHUP. Each must write the settings file and both automatic
 * data files, release the simulator's MIDI ports and hide the main window. Other tests check that
 * banks written at exit are read back at the next start, and that closing before the banks are
 * read leaves veltr.dat of the last run untouched.
 */
#include <csignal>
#include <functional>

#include "shell_fixture.h"

namespace veltrix::testing {
namespace {

// The full sizes that veltr.dat and veltrc.dat must have after every close.
constexpr std::uintmax_t kAllDataSize = 145408;
constexpr std::uintmax_t kComboSize = 30720;

TEST_F(Shell, EveryWayOfClosingWritesTheSettingsAndBothAutomaticFiles) {
    struct Way {
        const char* name;
        std::function<void(Shell&)> close;
    };
    const Way ways[] = {
        {"Exit", [](Shell& s) { s.trigger("mnuExit"); }},
        {"title bar", [](Shell& s) { s.harness->mainWindow()->close(); }},
        {"request", [](Shell& s) { s.harness->requestClose(); }},
        {"SIGTERM", [](Shell&) { std::raise(SIGTERM); }},
        {"SIGINT", [](Shell&) { std::raise(SIGINT); }},
        {"SIGHUP", [](Shell&) { std::raise(SIGHUP); }},
    };
    for (const auto& way : ways) {
        // The files are deleted before each way, so what is found afterwards was written by that
        // close and not left over from the one before.
        for (const char* f : {"veltpro.ini", "veltr.dat", "veltrc.dat"}) {
            std::filesystem::remove(folder / f);
        }
        EditorApplication::Options options = fastOptions();
        // This makes the editor handle the raised signals itself and close normally.
        options.catchTerminationSignals = true;
        make(options);
        startAndWait();
        // Start-up has already written the settings file, so deleting it here makes the check
        // below prove that the close wrote it again.
        std::filesystem::remove(settingsFile()); // start-up wrote it; the close must too
        way.close(*this);
        ASSERT_TRUE(QTest::qWaitFor([this] { return harness->closed(); }, 2000)) << way.name;

        // A complete settings file has 104 lines.
        EXPECT_EQ(settingsLines(settingsFile()).size(), 104U) << way.name;
        EXPECT_EQ(sizeOf(folder / "veltr.dat"), kAllDataSize) << way.name;
        EXPECT_EQ(sizeOf(folder / "veltrc.dat"), kComboSize) << way.name;
        EXPECT_FALSE(backend.outputOpen(simulator->device())) << way.name;
        EXPECT_EQ(backend.openInputCount(simulator->device()), 0) << way.name;
        EXPECT_FALSE(harness->mainWindow()->isVisible()) << way.name;
        // The harness is dropped so that the next way starts from a fresh make().
        harness.reset();
    }
}

TEST_F(Shell, BanksSavedAtExitAreThereAtTheNextStart) {
    startAndWait();
    ProgramRecord program;
    program.data = std::string(kProgramDataSize, '\x2a');
    program.name = padName("Kept Between Runs");
    // Bank 2, slot 77 is set directly in the editor's data. It must survive the close, the reset
    // and a new start.
    harness->data().programBanks[2][77] = program;
    ComboRecord combo = initialCombo();
    // The combo's name is written both inside its data at the name offset and in its name field,
    // and both are compared after the restart.
    combo.data.replace(kComboNameOffset, kNameLength, padName("Kept Combo"));
    combo.name = padName("Kept Combo");
    harness->data().comboBanks[1][3] = combo;
    harness->requestClose();
    harness.reset();

    make();
    startAndWait();
    EXPECT_EQ(harness->data().programBanks[2][77].data, program.data);
    EXPECT_EQ(harness->data().programBanks[2][77].name, program.name);
    EXPECT_EQ(harness->data().comboBanks[1][3].data, combo.data);
    EXPECT_EQ(harness->data().comboBanks[1][3].name, combo.name);
}

TEST_F(Shell, ClosingBeforeTheBanksAreReadKeepsTheAutomaticFileOfTheLastRun) {
    const std::string previous(kAllDataSize, '\x11');
    writeText(folder / "veltr.dat", previous);
    EditorApplication::Options slow = fastOptions();
    // A 60-second splash tick keeps start-up from reaching the bank read before the close is
    // requested.
    slow.splashTickMs = 60000;
    make(slow);
    harness->start();
    harness->requestClose();
    EXPECT_TRUE(harness->closed());
    // veltr.dat keeps the previous run's bytes, while veltrc.dat is still written at full size.
    EXPECT_EQ(readText(folder / "veltr.dat"), previous);
    EXPECT_EQ(sizeOf(folder / "veltrc.dat"), kComboSize);
    EXPECT_EQ(settingsLines(settingsFile()).size(), 104U);
}

} // namespace
} // namespace veltrix::testing
