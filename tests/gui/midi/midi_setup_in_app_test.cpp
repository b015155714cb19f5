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

#include "tests/gui/shell/shell_fixture.h"
#include "tests/support/screenshots.h"

namespace veltrix::testing {
namespace {

QCheckBox* simulatorSwitch(AppHarness& app) {
    QWidget* setup = app.midiSetupWindow();
    return setup != nullptr ? setup->findChild<QCheckBox*>(QStringLiteral("chkSimInstant"))
                            : nullptr;
}

TEST_F(Shell, TheSimulatorSwitchReachesTheApplicationsBuiltInInstrument) {
    std::vector<bool> switched;
    AppHarness::Options options = fastOptions();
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
    AppHarness::Options options = fastOptions();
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

} // namespace
} // namespace veltrix::testing
