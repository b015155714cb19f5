// The MIDI setup window inside the running editor: the switch of the built-in simulator's
// timing reaches what the application gave for it, and the window's picture for the manual.
//
// The picture goes to build/screenshots/manual/midi-setup.png on every run. To refresh the
// manual's copy, run ManualPictureOfTheMidiSetupWindow in veltrix_gui_midi with the
// environment variable VELTRIX_MANUAL_IMAGES=$PWD/docs/manual/images.

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "instrument/messages.h"
#include "midi/backends/combined_backend.h"

#include "tests/gui/shell/alsa_missing_backend.h"
#include "tests/gui/shell/shell_fixture.h"
#include "tests/support/screenshots.h"

namespace veltrix::testing {
namespace {

QCheckBox* simulatorSwitch(EditorApplication& app) {
    QWidget* setup = app.midiSetupWindow();
    return setup != nullptr ? setup->findChild<QCheckBox*>(QStringLiteral("chkSimInstant"))
                            : nullptr;
}

TEST_F(Shell, TheSimulatorSwitchReachesTheApplicationsBuiltInInstrument) {
    std::vector<bool> switched;
    EditorApplication::Options options = fastOptions();
    options.setSimulatorInstant = [&switched](bool instant) { switched.push_back(instant); };
    make(std::move(options));
    startAndWait();
    QCheckBox* box = simulatorSwitch(*harness);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isHidden());
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_EQ(switched, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(box->isChecked());
}

TEST_F(Shell, WithoutABuiltInInstrumentThereIsNoSimulatorSwitch) {
    startAndWait();
    QCheckBox* box = simulatorSwitch(*harness);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isHidden());
}

TEST_F(Shell, ManualPictureOfTheMidiSetupWindow) {
    EditorApplication::Options options = fastOptions();
    options.setSimulatorInstant = [](bool) {};
    make(std::move(options));
    MainWindow& main = startAndWait();
    main.showMidiSetup();
    QWidget* setup = harness->midiSetupWindow();
    ASSERT_NE(setup, nullptr);
    // As the manual advises a user without an instrument: the simulator both ways.
    auto* out = setup->findChild<QComboBox*>(QStringLiteral("lstMidiOut"));
    ASSERT_NE(out, nullptr);
    out->setCurrentIndex(out->findText(QString::fromLatin1(kSimulatorName)));
    // The picture shows the answer of the poll that follows the reconnection.
    auto* line = setup->findChild<QLabel*>(QStringLiteral("lblConnection"));
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([line] { return line->text().startsWith("Connected: "); }));
    QApplication::processEvents();
    const QImage image = setup->grab().toImage();
    EXPECT_TRUE(showsSomething(image));

    QDir shots(screenshotFolder());
    shots.mkpath(QStringLiteral("manual"));
    EXPECT_TRUE(image.save(shots.filePath(QStringLiteral("manual/midi-setup.png"))));
    const QString manual = qEnvironmentVariable("VELTRIX_MANUAL_IMAGES");
    if (!manual.isEmpty()) {
        QDir().mkpath(manual);
        EXPECT_TRUE(image.save(QDir(manual).filePath(QStringLiteral("midi-setup.png"))));
    }
    setup->hide();
}

QToolButton* connectionField(MainWindow& main) {
    return main.findChild<QToolButton*>(QStringLiteral("StatLink"));
}

TEST_F(Shell, TheStatusBarSaysWhetherTheInstrumentIsReached) {
    MainWindow& main = startAndWait();
    QToolButton* field = connectionField(main);
    ASSERT_NE(field, nullptr);
    // Asked at start-up: the built-in instrument answers with its model and OS.
    EXPECT_EQ(field->text(), "Connected: Poly-Veltrix, OS 5.2 / DSP 3.1");
    EXPECT_EQ(receivedCount(msg::deviceInquiry()), 1);
    EXPECT_TRUE(field->focusPolicy() & Qt::TabFocus);
    EXPECT_EQ(field->accessibleName(), field->text());

    // The field leads to the window where the connection is made.
    QWidget* setup = harness->midiSetupWindow();
    ASSERT_NE(setup, nullptr);
    QTest::mouseClick(field, Qt::LeftButton);
    EXPECT_TRUE(setup->isVisible());

    trigger("mnuOffline");
    EXPECT_EQ(field->text(), "Not connected: OFF-LINE editing is on");
    trigger("mnuOffline");
    EXPECT_EQ(field->text(), "MIDI ports open on Veltrix Simulator: instrument not asked yet");

    QTest::mouseClick(setup->findChild<QPushButton*>(QStringLiteral("cmdDisable")), Qt::LeftButton);
    EXPECT_EQ(field->text(), "Not connected: ports disabled");
    EXPECT_FALSE(field->toolTip().isEmpty()) << "what to do about it";
    setup->hide();
}

TEST_F(Shell, AnUnusableMidiSystemIsNotShownAsAFaultWhileTheInstrumentAnswers) {
    AlsaMissingBackend alsa;
    CombinedMidiBackend both(&backend, &alsa);
    harness = std::make_unique<EditorApplication>(folder, both, fastOptions());
    MainWindow& main = startAndWait();
    EXPECT_EQ(connectionField(main)->text(), "Connected: Poly-Veltrix, OS 5.2 / DSP 3.1");
    auto* fieldC = main.findChild<QLabel*>(QStringLiteral("StatC"));
    ASSERT_NE(fieldC, nullptr);
    EXPECT_FALSE(fieldC->text().contains("ALSA")) << "a stale error beside a working link";
    main.showMidiSetup();
    auto* note =
        harness->midiSetupWindow()->findChild<QLabel*>(QStringLiteral("lblUnusableSystems"));
    ASSERT_NE(note, nullptr);
    EXPECT_FALSE(note->isVisible());
    harness->midiSetupWindow()->hide();
}

} // namespace
} // namespace veltrix::testing
