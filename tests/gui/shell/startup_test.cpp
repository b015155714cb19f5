/*
 * Checks the editor's start-up through the Shell fixture: the settings file a first run writes,
 * settings read on later runs, the splash, the first request to the instrument, the embedded
 * editors and how an unusable MIDI system is reported. Tests prepare settings files with
 * settingsText, which writes kLines CRLF lines with chosen lines set. They read them back with the
 * fixture's settingsLines. Tests that start the editor more than once reset the harness at the end
 * of each round, so the next make() starts afresh on the same folder and simulator.
 */
#include <QLabel>
#include <QPixmap>

#include "alsa_missing_backend.h"
#include "app/ui/pick_menu.h"
#include "app/ui/splash_window.h"
#include "editors/ui/program_editor_window.h"
#include "instrument/messages.h"
#include "midi/backends/combined_backend.h"
#include "shell_fixture.h"

namespace veltrix::testing {
namespace {

constexpr std::size_t kLines = 104;

// A settings file as an earlier run would have left it, with some lines set.
std::string settingsText(const std::vector<std::pair<int, std::string>>& set) {
    std::vector<std::string> lines(kLines);
    lines[0] = "[Veltrix]";
    for (const auto& [line, text] : set) {
        lines[static_cast<std::size_t>(line)] = text;
    }
    std::string out;
    for (const auto& l : lines) {
        out += l + "\r\n";
    }
    return out;
}

QString labelText(QWidget* w, const char* name) {
    auto* l = w->findChild<QLabel*>(QString::fromLatin1(name));
    // A missing label gives a marker text, so the comparison fails with a readable value.
    return l != nullptr ? l->text() : QStringLiteral("<missing>");
}

TEST_F(Shell, FirstStartWritesAFreshSettingsFileAndOpensNoSetupWindow) {
    MainWindow& main = startAndWait();
    const auto lines = settingsLines(settingsFile());
    // A first run writes the full file; the lines checked below carry their meaning in the failure
    // text where it is known.
    ASSERT_EQ(lines.size(), kLines);
    EXPECT_EQ(lines[0], "[Veltrix]");
    EXPECT_EQ(lines[24], " 100") << "play velocity";
    EXPECT_EQ(lines[33], " 1") << "the setup window does not open by itself";
    EXPECT_EQ(lines[40], " 0") << "written before start-up chose the model";
    EXPECT_EQ(lines[8], " 11610");

    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    EXPECT_FALSE(harness->midiSetupWindow()->isVisible());
    EXPECT_EQ(main.windowTitle(), "Veltrix SoundEditor");
    // The fixture records every message window; on a first start none may appear.
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(Shell, StartsInThePolyModelWhateverTheSettingsFileSays) {
    writeText(settingsFile(), settingsText({{40, " 10"}}));
    MainWindow& main = startAndWait();
    EXPECT_EQ(harness->data().state.instrumentModel, InstrumentModel::PolyVeltrix);
    EXPECT_FALSE(action("mnuModelVeltrix")->isChecked());
    EXPECT_TRUE(action("mnuModelPoly")->isChecked());
    EXPECT_TRUE(action("modeML")->isVisible());
    auto* panel = main.findChild<QLabel*>(QStringLiteral("modelPanel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->text(), "VELTRIX-POLY  ");
}

TEST_F(Shell, AsksForTheEditBufferAtLoadOnlyWhenTheOutputIsOpen) {
    // With the output open, start-up sends one edit-buffer request; with it unavailable, none.
    const std::pair<bool, int> cases[] = {{true, 1}, {false, 0}};
    for (const auto& [available, requests] : cases) {
        received.clear();
        // Set before make(), so the ports are opened against the changed backend.
        backend.setUnavailable(simulator->device(), !available);
        make();
        startAndWait();
        EXPECT_EQ(harness->ports().outputOpen(), available);
        EXPECT_EQ(receivedCount(msg::requestEditBuffer()), requests) << "output open " << available;
        harness.reset();
    }
}

TEST_F(Shell, OpensTheMidiSetupAtTheFirstActivationWhenTheSettingsSaySo) {
    writeText(settingsFile(), settingsText({{33, " 0"}}));
    MainWindow& main = startAndWait();
    main.activateWindow();
    QWidget* setup = harness->midiSetupWindow();
    ASSERT_TRUE(QTest::qWaitFor([setup] { return setup->isVisible(); }, kStartTimeoutMs));
    EXPECT_EQ(setup->window(), &main) << "a child of the main window";

    // Hidden and activated again, the window must stay hidden: it opens once per run.
    setup->hide();
    main.activateWindow();
    QApplication::processEvents();
    EXPECT_FALSE(setup->isVisible()) << "once per run";
    harness->requestClose();
    EXPECT_EQ(settingsLines(settingsFile()).at(33), " 1");
}

TEST_F(Shell, SplashShowsPolyAndTheVersionUntilTheMainWindowIsShown) {
    EditorApplication::Options slow = fastOptions();
    // A slower splash tick keeps the splash up long enough to be checked before the main window
    // exists.
    slow.splashTickMs = 30;
    make(slow);
    harness->start();
    QWidget* splash = harness->splashWindow();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->objectName(), "intr");
    EXPECT_EQ(labelText(splash, "lblPoly"), "POLY");
    EXPECT_EQ(labelText(splash, "lblVersion"), "Version 0.1.0");
    EXPECT_TRUE(splash->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(harness->mainWindow(), nullptr) << "the main window comes from the splash timer";

    ASSERT_TRUE(QTest::qWaitFor([this] { return harness->mainWindowShown(); }, kStartTimeoutMs));
    EXPECT_TRUE(harness->mainWindow()->isVisible());
    EXPECT_FALSE(splash->isVisible());
}

TEST_F(Shell, ReceiveCurrentProgramBringsTheInstrumentsProgramIntoTheEditBuffer) {
    startAndWait();
    // Bytes (i * 7) % 100 fill the Program, e.g. 0, 7, 14 and 5 at i = 15; they go straight into
    // the simulated instrument, not through received.
    std::string data(kProgramDataSize, '\0');
    for (std::size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<char>((i * 7) % 100);
    }
    simulator->instrument().receive(msg::editBufferDump(data));
    // The editor must not already hold these bytes, or the later wait would prove nothing.
    ASSERT_NE(dataFromEditBuffer(harness->data().editBuffers[0]), data);

    trigger("getprgPL");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return dataFromEditBuffer(harness->data().editBuffers[0]) == data; }, 2000));
}

TEST_F(Shell, ProgramEditorShowsInsideTheMainWindowAndOpensTheEnvelopeEditors) {
    MainWindow& main = startAndWait();
    QWidget* editor = harness->programEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->objectName(), "SndM");
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->window(), &main);
    EXPECT_EQ(harness->views().programEditor, harness->programEditor());

    // Envelope editor 20 is expected to open CN_env2 inside the main window.
    harness->pickMenus()->showEnvelopeEditor(20);
    auto* vca = main.findChild<QWidget*>(QStringLiteral("CN_env2"));
    ASSERT_NE(vca, nullptr);
    EXPECT_TRUE(vca->isVisible());
    EXPECT_EQ(vca->window(), &main);
}

TEST_F(Shell, BitmapBackgroundChoiceTakesTheTileFilesThatExist) {
    QPixmap tile(10, 7);
    tile.fill(Qt::red);
    // Only tileB.bmp exists, 10 by 7 pixels, so each background's size shows whether a file was
    // read.
    ASSERT_TRUE(tile.save(QString::fromStdString((folder / "tileB.bmp").string()), "BMP"));
    // Choice " 0" keeps the 64 by 64 default for the second background; choice " 3" takes the
    // tile.
    const std::pair<const char*, QSize> cases[] = {{" 0", QSize(64, 64)}, {" 3", QSize(10, 7)}};
    for (const auto& [choice, second] : cases) {
        writeText(settingsFile(), settingsText({{41, choice}}));
        make();
        startAndWait();
        const SharedPictures& pictures = harness->pictures();
        EXPECT_EQ(pictures.backgrounds[1].size(), second) << "choice" << choice;
        EXPECT_EQ(pictures.backgrounds[0].size(), QSize(64, 64)) << "tileA.bmp is missing";
        EXPECT_FALSE(pictures.on.isNull());
        harness.reset();
    }
}

TEST_F(Shell, AnUnusableMidiSystemIsToldWithoutHoldingUpTheStart) {
    // A computer without an ALSA sequencer: only when no MIDI system at all is left does a
    // message wait for OK; otherwise the start goes on and opens the ports unattended.
    for (const bool noneUsable : {false, true}) {
        SCOPED_TRACE(noneUsable);
        messages.clear();
        AlsaMissingBackend system;
        system.noneUsable = noneUsable;
        // The combined backend lets the virtual backend open the output while the other one
        // reports itself unusable.
        CombinedMidiBackend both(&backend, &system);
        // No instrument answers, so what could not be used may be the reason and stays shown.
        backend.setReceiver(simulator->device(), [](const Bytes&) {});
        harness = std::make_unique<EditorApplication>(folder, both, fastOptions());
        MainWindow& main = startAndWait();
        EXPECT_TRUE(harness->ports().outputOpen());
        auto* field = main.findChild<QLabel*>(QStringLiteral("StatC"));
        ASSERT_NE(field, nullptr);
        // The status field and the setup window show the unusable system in both cases; only when
        // no system is usable does a message also wait for OK.
        EXPECT_EQ(field->text(), QStringLiteral("Not usable: ALSA: no sequencer"));
        auto* note =
            harness->midiSetupWindow()->findChild<QLabel*>(QStringLiteral("lblUnusableSystems"));
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->text(), QStringLiteral("Not usable: ALSA: no sequencer"));
        EXPECT_EQ(messages, noneUsable ? std::vector<std::string>{"ALSA: no sequencer"}
                                       : std::vector<std::string>{});
        harness.reset();
    }
}

} // namespace
} // namespace veltrix::testing
