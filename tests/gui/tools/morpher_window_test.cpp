// The Morpher in the running editor: the main window's item, the target from a bank, the
// slider sending whole Programs the simulated instrument takes, the options, the controller
// hook the controller map calls, "Add to Lib" and the settings it keeps.

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include "app/ui/main_window.h"
#include "editors/ui/on_off_picture.h"
#include "instrument/program_store.h"
#include "tools/ui/morpher_window.h"
#include "tools_fixture.h"

namespace veltrix::testing {
namespace {

constexpr int kWaitMs = 5000;

struct FakeLibrary : LibraryView {
    int added = 0;
    void addEditBuffer() override { ++added; }
};

struct Morphing : Tools {
    MorpherWindow* morpher = nullptr;

    void SetUp() override {
        Tools::SetUp();
        trigger("mnuMorpher");
        morpher = harness->morpherWindow();
        ASSERT_NE(morpher, nullptr);
        received.clear();
    }
    void TearDown() override {
        harness->views().library = nullptr;
        Tools::TearDown();
    }
    QSlider* slider() const { return in<QSlider>(morpher, "sldMorph"); }
    // Bank B, slot 6 ("B006"): the high Program.
    void chooseHighTarget() {
        harness->data().programBanks[1][0] = low;
        in<QPushButton>(morpher, "cmdBank_2")->click(); // takes B001 at once
        waitForTheCable();                              // B001 goes first
        received.clear();
        auto* list = in<QComboBox>(morpher, "cboProgram");
        list->setCurrentIndex(5);
        emit list->activated(5);
        waitForTheCable();
    }
    // Until the last position asked for has gone and the instrument holds it.
    void waitForTheCable() const {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const MorphSender& s = morpher->sender();
                return !s.inFlight() && s.waiting() < 0 &&
                       instrumentData() ==
                           morpher->morpher().entry(morpher->morpher().lastSent()).data;
            },
            kWaitMs));
    }
    bool optionOn(int o) const {
        return in<OnOffPicture>(morpher, QStringLiteral("picOption_%1").arg(o).toLatin1())->isOn();
    }
};

TEST_F(Morphing, OpensFromTheMenuWithItsBaseAndTheSequencerKept) {
    EXPECT_TRUE(morpher->isVisible());
    EXPECT_EQ(morpher->objectName(), QStringLiteral("Morpher"));
    EXPECT_EQ(morpher->windowTitle(), QStringLiteral("Morpher"));
    EXPECT_EQ(harness->views().morpher, morpher);
    EXPECT_EQ(in<QLabel>(morpher, "lblMorph")->text(), QStringLiteral("Morph"));
    EXPECT_EQ(in<QLabel>(morpher, "lblPercent")->text(), QStringLiteral("0 %"));
    EXPECT_EQ(morpher->morpher().base().data, low.data);
    EXPECT_TRUE(morpher->morpher().option(kPreserveSequencer));
    EXPECT_FALSE(morpher->isExpanded());
    EXPECT_EQ(in<QComboBox>(morpher, "cboProgram")->itemText(0),
              QStringLiteral("A001  Low Base        "));
    EXPECT_EQ(in<QComboBox>(morpher, "cboController")->currentIndex(), kDefaultMorphController);
    EXPECT_EQ(wholeProgramSends(), 0);
}

TEST_F(Morphing, TheSliderSendsWholeProgramsAndTheInstrumentEndsOnItsLastPosition) {
    // The sequencer is morphed too, so 0 % and 100 % are the two Programs themselves.
    in<QPushButton>(morpher, "cmdMore")->click();
    QTest::mouseClick(in<QLabel>(morpher, "lblOption_0"), Qt::LeftButton);
    ASSERT_FALSE(morpher->morpher().option(kPreserveSequencer));
    EXPECT_EQ(wholeProgramSends(), 0) << "an option sends nothing";

    chooseHighTarget();
    EXPECT_EQ(in<QLabel>(morpher, "lblMorph")->text(),
              QStringLiteral("Low Base to -> B006  High Target"));
    EXPECT_EQ(slider()->value(), 100);
    EXPECT_EQ(wholeProgramSends(), 1);
    EXPECT_EQ(instrumentData(), high.data);
    EXPECT_EQ(harness->stores().program.currentName(), high.name);

    // A whole drag: its first position goes at once, the ones it passes while that is on the
    // cable are not queued behind it, and the one it ends on follows once the cable is free.
    for (int v = 99; v >= 0; --v) {
        slider()->setValue(v);
    }
    EXPECT_EQ(in<QLabel>(morpher, "lblPercent")->text(), QStringLiteral("0 %"));
    EXPECT_EQ(wholeProgramSends(), 2);
    waitForTheCable();
    EXPECT_EQ(instrumentData(), low.data);
    EXPECT_EQ(wholeProgramSends(), 3);
    EXPECT_EQ(harness->stores().program.currentName(), low.name);

    // Back and forth ending where it started from: the last position wins.
    for (int v : {1, 1, 0, 0, 1}) {
        slider()->setValue(v);
    }
    waitForTheCable();
    EXPECT_EQ(wholeProgramSends(), 4);
    EXPECT_EQ(instrumentData(), morpher->morpher().entry(1).data);
    // The editor's own buffer follows what was sent.
    EXPECT_EQ(harness->stores().program.editBufferData(), morpher->morpher().entry(1).data);
}

TEST_F(Morphing, AnEmptyTargetIsRefusedWithAMessage) {
    harness->data().programBanks[1][0] = ProgramRecord{};
    in<QPushButton>(morpher, "cmdBank_2")->click(); // B001 is empty too
    messages.clear();
    auto* list = in<QComboBox>(morpher, "cboProgram");
    list->setCurrentIndex(6);
    emit list->activated(6);
    QApplication::processEvents();
    EXPECT_EQ(wholeProgramSends(), 0);
    EXPECT_FALSE(morpher->morpher().hasTarget());
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "No Data, Dump the Program first!");
}

TEST_F(Morphing, OptionsToggleByPictureAndCaptionAndSwitchEachOtherOff) {
    in<QPushButton>(morpher, "cmdMore")->click();
    EXPECT_TRUE(morpher->isExpanded());
    EXPECT_TRUE(in<QWidget>(morpher, "fraOptions")->isVisible());
    for (int o : {1, 2, 3, 4}) {
        QTest::mouseClick(in<QLabel>(morpher, QStringLiteral("lblOption_%1").arg(o).toLatin1()),
                          Qt::LeftButton);
        EXPECT_TRUE(optionOn(o)) << o;
    }
    QTest::mouseClick(in<OnOffPicture>(morpher, "picOption_5"), Qt::LeftButton);
    EXPECT_TRUE(optionOn(5));
    for (int o : {1, 2, 3, 4}) {
        EXPECT_FALSE(optionOn(o)) << o;
    }
    QTest::mouseClick(in<OnOffPicture>(morpher, "picOption_2"), Qt::LeftButton);
    EXPECT_TRUE(optionOn(2));
    EXPECT_FALSE(optionOn(5));
    EXPECT_EQ(in<QWidget>(morpher, "picOption_0")->toolTip(), QStringLiteral("ON/OFF"));
    // From the keyboard: the option takes the focus and Space toggles it.
    auto* freqTune = in<OnOffPicture>(morpher, "picOption_6");
    EXPECT_EQ(freqTune->accessibleName(), QStringLiteral("Preserve Freq/Tune"));
    EXPECT_NE(freqTune->focusPolicy() & Qt::TabFocus, 0);
    QTest::keyClick(freqTune, Qt::Key_Space);
    EXPECT_TRUE(optionOn(6));
    in<QPushButton>(morpher, "cmdHide")->click();
    EXPECT_FALSE(morpher->isExpanded());
    EXPECT_FALSE(in<QWidget>(morpher, "fraOptions")->isVisible());
}

TEST_F(Morphing, TheControllerMovesItOnlyWhileItIsActiveAndFollowing) {
    chooseHighTarget();
    MorpherView* view = harness->views().morpher;
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->followsController(0, kDefaultMorphController)) << "Use Controller is off";
    morpher->setOption(kUseController, true);
    EXPECT_TRUE(view->followsController(0, kDefaultMorphController));
    EXPECT_FALSE(view->followsController(1, kDefaultMorphController));
    EXPECT_FALSE(view->followsController(0, kDefaultMorphController + 1));

    view->setMorphPosition(50); // the controller map's position for value 64
    EXPECT_EQ(slider()->value(), 50);
    EXPECT_EQ(in<QLabel>(morpher, "lblPercent")->text(), QStringLiteral("50 %"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return instrumentData() == morpher->morpher().entry(50).data; }, kWaitMs));

    // Another window in front: the Morpher no longer follows.
    trigger("mnuSequencer");
    QApplication::processEvents();
    EXPECT_FALSE(morpher->isActive());
    EXPECT_FALSE(view->followsController(0, kDefaultMorphController));
    trigger("mnuMorpher");
    EXPECT_TRUE(view->followsController(0, kDefaultMorphController));
    // Closed, it follows nothing either, and it keeps its morph for the next time.
    in<QPushButton>(morpher, "cmdClose")->click();
    EXPECT_FALSE(morpher->isVisible());
    EXPECT_FALSE(view->followsController(0, kDefaultMorphController));
    trigger("mnuMorpher");
    EXPECT_EQ(slider()->value(), 50);
    EXPECT_TRUE(morpher->morpher().hasTarget());
}

TEST_F(Morphing, TheChosenControllerAndChannelAreKeptInTheSettings) {
    in<QPushButton>(morpher, "cmdMore")->click();
    in<QComboBox>(morpher, "cboController")->setCurrentIndex(7);
    auto* channel = in<QComboBox>(morpher, "cboChannel");
    EXPECT_EQ(channel->itemText(15), QStringLiteral("Chn. 16"));
    channel->setCurrentIndex(3);
    EXPECT_EQ(in<QComboBox>(morpher, "cboController")->itemText(7), QStringLiteral("Main Volume"));
    ASSERT_TRUE(harness->writeSettings());
    const auto lines = settingsLines(settingsFile());
    ASSERT_GE(lines.size(), 104U);
    EXPECT_EQ(lines[102], " 7");
    EXPECT_EQ(lines[103], " 3");
}

TEST_F(Morphing, AddToLibWorksWhetherOrNotTheLibraryWasOpened) {
    chooseHighTarget();
    auto* add = in<QPushButton>(morpher, "cmdAddToLib");
    ASSERT_EQ(harness->views().library, nullptr);
    EXPECT_TRUE(add->isEnabled());
    const int before = harness->data().libraryCount;
    add->click();
    ASSERT_EQ(harness->data().libraryCount, before + 1);
    const ProgramRecord& added =
        harness->data().library[static_cast<std::size_t>(harness->data().libraryCount - 1)];
    EXPECT_EQ(added.data, morpher->morpher().entry(100).data);
    EXPECT_EQ(added.name, high.name);

    // With the library open, it adds there, under the category shown.
    FakeLibrary library;
    harness->views().library = &library;
    add->click();
    EXPECT_EQ(library.added, 1);
}

TEST_F(Morphing, ControllerZeroIsKeptThroughTheSettings) {
    in<QPushButton>(morpher, "cmdMore")->click();
    in<QComboBox>(morpher, "cboController")->setCurrentIndex(0);
    ASSERT_TRUE(harness->writeSettings());
    const auto lines = settingsLines(settingsFile());
    ASSERT_GE(lines.size(), 104U);
    EXPECT_NE(lines[102], " 0") << "0 on this line means none chosen";
    // A Morpher made from the settings as kept follows controller 0.
    MorpherWindow again(harness->context(), harness->stores().program, harness->scheduler(),
                        harness->settings().morpherController, harness->settings().morpherChannel);
    again.setOption(kUseController, true);
    again.activate();
    EXPECT_EQ(again.controller(), 0);
    EXPECT_TRUE(again.followsController(0, 0));
}

TEST_F(Morphing, GetTakesTheEditBufferAsTheNewBase) {
    chooseHighTarget();
    harness->stores().program.sendProgramToEditBuffer(high.data, "Fresh Base", true);
    in<QPushButton>(morpher, "cmdGet")->click();
    EXPECT_EQ(morpher->morpher().base().name, padName("Fresh Base"));
    EXPECT_EQ(in<QLabel>(morpher, "lblMorph")->text(),
              QStringLiteral("Fresh Base to -> B006  High Target"));
    EXPECT_EQ(morpher->morpher().entry(0).data, high.data);
}

} // namespace
} // namespace veltrix::testing
