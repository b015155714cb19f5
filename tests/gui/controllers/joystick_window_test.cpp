/*
 * Drives the joystick window through the Play fixture, which starts the application, opens windows
 * by menu action name and records the short MIDI messages they send. Each test opens the window
 * through Joystick::open. It writes the controller, channel and auto-reset settings, triggers the
 * menu and then clears the record, so the expectations count only what the gestures send. Pad
 * gestures are built as Qt mouse events, and sliders are moved through their slider-down state.
 * The PC joystick cases bring up SDL's joystick subsystem themselves, one of them with a virtual
 * stick, and shut it down at the end.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTest>

#include <SDL.h>

#include <algorithm>

#include "play_fixture.h"

namespace veltrix::testing {
namespace {

// Drags over the pad with the given buttons held, in pad coordinates.
void padDrag(JoystickWindow* jsk, double x, double y, Qt::MouseButtons buttons) {
    XyPad* pad = jsk->pad();
    const QPoint at = pad->widgetPoint(x, y);
    // The event is a move with buttons held and no button changing, as in a drag; the global
    // position is derived from the same widget point so the two agree.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), pad->mapToGlobal(QPointF(at)), Qt::NoButton,
                     buttons, Qt::NoModifier);
    QApplication::sendEvent(pad, &move);
}

class Joystick : public Play {
public:
    // The defaults give LM controller 1, RM controller 74 and channel index 2, which the window
    // shows as "Channel 3".
    JoystickWindow* open(int lm = 1, int rm = 74, int channel = 2, bool autoReset = true) {
        harness->settings().joystickLeftController = lm;
        harness->settings().joystickRightController = rm;
        // The setting is stored as an int flag, 1 or 0.
        harness->settings().joystickAutoReset = autoReset ? 1 : 0;
        harness->settings().playChannel = channel;
        trigger("mnuJoystick");
        JoystickWindow* jsk = harness->joystickWindow();
        EXPECT_NE(jsk, nullptr);
        // Clearing after the window is built keeps any messages sent while opening out of the
        // expectations.
        clearReceived();
        return jsk;
    }
};

TEST_F(Joystick, PadDragsSendTheAssignedControllersAndReleasesResetThem) {
    startAndWait();
    JoystickWindow* jsk = open();
    ASSERT_NE(jsk, nullptr);
    EXPECT_EQ(jsk->windowTitle(), "Joystick Controls");
    EXPECT_EQ(child<QPushButton>("pnlLM", jsk)->text(), " LM: 1:Modulation Wh\"");
    EXPECT_EQ(child<QComboBox>("cboChannel", jsk)->currentText(), "Channel 3");

    QTest::mousePress(jsk->pad(), Qt::LeftButton, {}, jsk->pad()->widgetPoint(30, 100));
    // The expected LM values follow 127 minus the pad y: y=1 gives 126 here and y=27 gives 100
    // below, while x=64 gives 64 on RM.
    padDrag(jsk, 30, 1, Qt::LeftButton);
    padDrag(jsk, 30, 200, Qt::LeftButton); // outside the pad: nothing
    // Only the left button is held, so only LM, controller 1, goes out as a control change (0xB0
    // plus channel index 2).
    EXPECT_EQ(shortMessages().back(), threeBytes(0xB2, 1, 126));
    // The value line reads RM/LM, so the untouched RM shows 0.
    EXPECT_EQ(jsk->valueLine(), "0/126");
    EXPECT_TRUE(jsk->pad()->hasVerticalLine());
    QTest::mouseRelease(jsk->pad(), Qt::LeftButton, {}, jsk->pad()->widgetPoint(30, 1));
    // With auto reset on, releasing the left button sends LM back to 0.
    EXPECT_EQ(shortMessages().back(), threeBytes(0xB2, 1, 0));
    EXPECT_FALSE(jsk->pad()->hasVerticalLine());

    // Both buttons: the RM controller first, then the LM one.
    clearReceived();
    padDrag(jsk, 64, 27, Qt::LeftButton | Qt::RightButton);
    // The vector is compared in order, so the RM message must come first.
    const std::vector<Bytes> both = {threeBytes(0xB2, 74, 64), threeBytes(0xB2, 1, 100)};
    EXPECT_EQ(shortMessages(), both);
    EXPECT_EQ(jsk->valueLine(), "64/100");
    EXPECT_EQ(harness->mainWindow()->findChild<QLabel*>(QStringLiteral("StatC"))->text(),
              "CC# B2 1 64");

    // With "JS Auto Reset" off a release sends nothing.
    child<QCheckBox>("chkAutoReset", jsk)->click();
    // The checkbox writes straight through to the settings.
    EXPECT_EQ(harness->settings().joystickAutoReset, 0);
    clearReceived();
    // Called directly, without a mouse event, since no press is in progress.
    jsk->padReleased(Qt::LeftButton);
    EXPECT_TRUE(shortMessages().empty());
}

TEST_F(Joystick, SlidersSendTheirMessagesAndReturnOnRelease) {
    startAndWait();
    // LM controller 7, RM controller 10 and channel index 0, so every status byte below is for the
    // first channel.
    JoystickWindow* jsk = open(7, 10, 0);
    QSlider* bend = child<QSlider>("sldPitchBend", jsk);
    // Pitch bend rests at its centre, 64, carried in the second data byte with the first at 0.
    EXPECT_EQ(bend->value(), 64);
    bend->setSliderDown(true);
    bend->setValue(100);
    // Releasing the slider sends the rest value, so exactly two messages are recorded: the moved
    // value and the return.
    bend->setSliderDown(false); // the release
    std::vector<Bytes> expected = {threeBytes(0xE0, 0, 100), threeBytes(0xE0, 0, 64)};
    EXPECT_EQ(shortMessages(), expected);
    EXPECT_EQ(bend->value(), 64);

    clearReceived();
    QSlider* pressure = child<QSlider>("sldPressure", jsk);
    pressure->setSliderDown(true);
    pressure->setValue(50);
    pressure->setSliderDown(false);
    // Channel pressure has one data byte, so Bytes is built directly and not with threeBytes.
    expected = {Bytes{0xD0, 50}, Bytes{0xD0, 0}};
    EXPECT_EQ(shortMessages(), expected);

    clearReceived();
    QSlider* breath = child<QSlider>("sldBreath", jsk);
    breath->setSliderDown(true);
    breath->setValue(90);
    breath->setSliderDown(false);
    // Breath goes out as controller 2, whatever LM and RM are set to.
    expected = {threeBytes(0xB0, 2, 90), threeBytes(0xB0, 2, 0)};
    EXPECT_EQ(shortMessages(), expected);

    clearReceived();
    // Moving the LM slider sends nothing by itself. The button beside it shows the value, and
    // clicking it sends 33 on controller 7, then 0, and resets the slider.
    child<QSlider>("sldLM", jsk)->setValue(33);
    EXPECT_EQ(child<QPushButton>("lblLM", jsk)->text(), "33");
    child<QPushButton>("lblLM", jsk)->click();
    expected = {threeBytes(0xB0, 7, 33), threeBytes(0xB0, 7, 0)};
    EXPECT_EQ(shortMessages(), expected);
    EXPECT_EQ(child<QSlider>("sldLM", jsk)->value(), 0);
}

TEST_F(Joystick, ItsChannelIsThePlayChannelAndItsListComesFromJoycnt) {
    // Three names with CRLF line ends. The list grows from 100 entries to 103, so the file's lines
    // take indices 100 to 102.
    writeText(folder / "joycnt.ini", "Cutoff\r\nResonance\r\nDecay\r\n");
    MainWindow& main = startAndWait();
    JoystickWindow* jsk = open();
    ASSERT_EQ(jsk->controllerList().size(), 103U);
    EXPECT_EQ(jsk->controllerList()[102], "Decay");
    // false picks the RM side; index 100 is the first name read from the file.
    jsk->chooseController(false, 100);
    EXPECT_EQ(child<QPushButton>("pnlRM", jsk)->text(), " RM: Cutoff");
    EXPECT_EQ(harness->settings().joystickRightController, 100);

    QComboBox* channel = child<QComboBox>("cboChannel", jsk);
    // Opening the popup is what puts this hint on the hint line.
    channel->showPopup();
    EXPECT_EQ(jsk->hintLine(), "Current Transmiting Channel Change");
    channel->hidePopup();
    // Choosing index 5 changes the shared play channel, which the main window's channel slider
    // follows.
    choose(channel, 5);
    EXPECT_EQ(harness->settings().playChannel, 5);
    EXPECT_EQ(main.channelSlider()->value(), 5);
    harness->performance().player.keyPressed('X');
    // 'X' plays note 48 at velocity 100, so status 0x95 shows the keyboard now uses channel index
    // 5.
    EXPECT_EQ(shortMessages().back(), threeBytes(0x95, 48, 100)) << "the keyboard plays there";

    // A tool window of the main window, which keeps it above the editor without raising it
    // again; opening other tool windows leaves it shown. It shows what the keyboard input plays.
    EXPECT_TRUE(jsk->isWindow());
    EXPECT_EQ(jsk->parentWidget(), &main);
    EXPECT_EQ(jsk->windowType(), Qt::Tool);
    EXPECT_FALSE(jsk->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(jsk->testAttribute(Qt::WA_ShowWithoutActivating));
    trigger("mnuCcSliders");
    QApplication::processEvents();
    EXPECT_TRUE(jsk->isVisible());
    const auto children = main.mdiArea()->subWindowList();
    EXPECT_TRUE(std::none_of(children.begin(), children.end(), [jsk](QMdiSubWindow* w) {
        return w->widget() == jsk;
    })) << "not a child of the work area, where it would sink behind the window activated";
    // The level reported through the ports' keyboard callback appears on the window's progress
    // bar.
    harness->ports().callbacks().keyboardLevel(77);
    EXPECT_EQ(child<QProgressBar>("prgLevel", jsk)->value(), 77);

    // Closing unloads it; the next opening builds it again from the file.
    QPointer<JoystickWindow> was = jsk;
    jsk->close();
    // Deletion runs on the event loop, so the wait lets it happen.
    EXPECT_TRUE(QTest::qWaitFor([&was] { return was.isNull(); }, 2000));
    trigger("mnuJoystick");
    ASSERT_NE(harness->joystickWindow(), nullptr);
    // The RM choice of 100 stayed in the settings, so the rebuilt window names it again from
    // joycnt.ini.
    EXPECT_EQ(child<QPushButton>("pnlRM", harness->joystickWindow())->text(), " RM: Cutoff");
}

TEST_F(Joystick, WithoutAJoystickTheBoxSaysSoAndTheWindowWorksOn) {
    startAndWait();
    JoystickWindow* jsk = open();
    // Keeps SDL from installing its own signal handlers in the test process.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    // The count needs the subsystem up; it is shut down again before the window is asked to enable
    // the joystick.
    const bool none = SDL_NumJoysticks() == 0;
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    if (!none) {
        GTEST_SKIP() << "a joystick is plugged into this machine";
    }
    QCheckBox* enable = child<QCheckBox>("chkJoystick", jsk);
    enable->click();
    // With no device, enabling fails: the box unchecks itself but stays enabled for another try.
    EXPECT_FALSE(enable->isChecked());
    EXPECT_EQ(jsk->hintLine(), "No PC joystick found");
    EXPECT_TRUE(enable->isEnabled());
    // The pad keeps working: a right-button drag at x=10 sends 10 on RM controller 74.
    padDrag(jsk, 10, 10, Qt::RightButton);
    EXPECT_EQ(shortMessages().back(), threeBytes(0xB2, 74, 10));
}

TEST_F(Joystick, APcJoystickIsReadThroughSdlWhileAButtonIsHeld) {
    startAndWait();
    JoystickWindow* jsk = open();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    // A flight stick with two axes, two buttons and no hats. The window reads device index 0, so
    // the virtual stick must be the first.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_FLIGHT_STICK, 2, 2, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    ASSERT_EQ(index, 0) << "the window reads the first joystick";
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr);

    QCheckBox* enable = child<QCheckBox>("chkJoystick", jsk);
    enable->click();
    // On failure the hint line is printed to show why enabling did not take.
    ASSERT_TRUE(enable->isChecked()) << jsk->hintLine().toStdString();

    // Moves without a button count for nothing.
    SDL_JoystickSetVirtualAxis(stick, 0, SDL_JOYSTICK_AXIS_MAX);
    SDL_JoystickSetVirtualAxis(stick, 1, SDL_JOYSTICK_AXIS_MIN);
    // Polled by hand to read the new state without waiting for the timer.
    jsk->pollJoystick();
    EXPECT_TRUE(shortMessages().empty());

    // Button 1: the whole travel; right and up is 127/127.
    SDL_JoystickSetVirtualButton(stick, 0, 1);
    jsk->pollJoystick();
    std::vector<Bytes> expected = {threeBytes(0xB2, 74, 127), threeBytes(0xB2, 1, 127)};
    EXPECT_EQ(shortMessages(), expected);
    EXPECT_EQ(jsk->valueLine(), "127/127");
    // A second poll of the same state sends nothing, so the count stays at 2.
    jsk->pollJoystick();
    EXPECT_EQ(shortMessages().size(), 2U) << "an unchanged position is not sent again";

    // Released with "JS Auto Reset" on: both controllers back to 0.
    clearReceived();
    SDL_JoystickSetVirtualButton(stick, 0, 0);
    jsk->pollJoystick();
    // RM first, then LM, the same order as the moves.
    expected = {threeBytes(0xB2, 74, 0), threeBytes(0xB2, 1, 0)};
    EXPECT_EQ(shortMessages(), expected);
    EXPECT_EQ(jsk->valueLine(), "0/0");

    // Button 2 spans the lower-left quarter from the centre outwards.
    clearReceived();
    SDL_JoystickSetVirtualAxis(stick, 0, SDL_JOYSTICK_AXIS_MIN);
    SDL_JoystickSetVirtualAxis(stick, 1, SDL_JOYSTICK_AXIS_MAX);
    // Axis 0 at minimum and axis 1 at maximum is the left-down corner, which button 2 maps to
    // 127/127 as button 1 maps the right-up one.
    SDL_JoystickSetVirtualButton(stick, 1, 1);
    // The poll timer reads it on the event loop as well.
    EXPECT_TRUE(QTest::qWaitFor([this] { return shortMessages().size() >= 2; }, 2000));
    expected = {threeBytes(0xB2, 74, 127), threeBytes(0xB2, 1, 127)};
    EXPECT_EQ(shortMessages(), expected);

    // Disabling the window, then closing and detaching the stick before the subsystem quits,
    // leaves no device open for later tests.
    enable->click();
    EXPECT_FALSE(enable->isChecked());
    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

} // namespace
} // namespace veltrix::testing
