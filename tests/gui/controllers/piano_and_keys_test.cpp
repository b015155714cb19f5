/*
 * Drives the running editor through its play controls and checks the MIDI bytes the instrument
 * receives, the status-bar labels and the piano's painted keys. Each test starts the editor with
 * startAndWait and calls clearReceived just before the action under test, so only that action's
 * traffic is compared through shortMessages, which leaves SysEx out. Mouse drags on the piano,
 * keys typed in a focused window, function keys and closing the editor all reach the same player,
 * so the tests share its channel, velocity and octave rules. The shownDown helper reads a key's
 * state back from a grab of the piano's pixels.
 */
#include <QLabel>
#include <QSlider>
#include <QTest>

#include "app/ui/theme.h"
#include "editors/ui/program_editor_window.h"
#include "instrument/messages.h"
#include "play_fixture.h"

namespace veltrix::testing {
namespace {

TEST_F(Play, ThePianoPlaysWhatTheMouseDragsAcrossOnThePlayChannel) {
    MainWindow& main = startAndWait();
    main.resize(1400, 900);
    // Opens the virtual piano through its menu action; processEvents lets it be shown and placed
    // in the main window's piano place before the checks below.
    trigger("mnuVPiano");
    QApplication::processEvents();
    PianoKeys* piano = harness->pianoKeys();
    ASSERT_NE(piano, nullptr);
    ASSERT_TRUE(piano->isVisible());
    EXPECT_EQ(piano->parentWidget(), main.pianoKeysPlace());
    // Slider value 2 is the third channel, as the label confirms, so each note-on below has status
    // 0x92, MIDI note-on for channel 3 (0x90 plus the zero-based channel), with the velocity
    // slider's 90 as its velocity.
    main.channelSlider()->setValue(2);
    main.velocitySlider()->setValue(90);
    EXPECT_EQ(main.findChild<QLabel*>(QStringLiteral("lblChannel"))->text(), "Ch. 3");
    clearReceived();

    // Every mouse event aims at the middle of a key's rectangle, so each point lands on that key
    // and not on a neighbour.
    const auto centre = [piano](int key) { return piano->keyRect(key).center().toPoint(); };
    QTest::mousePress(piano, Qt::LeftButton, {}, centre(60));
    for (int key : {61, 62, 64}) {
        // A move with the left button held and no button changing, as a real drag produces; each
        // key entered sounds a note, so 60, 61, 62 and 64 play and 63 is skipped.
        QMouseEvent move(QEvent::MouseMove, QPointF(centre(key)),
                         piano->mapToGlobal(QPointF(centre(key))), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(piano, &move);
    }
    QTest::mouseRelease(piano, Qt::LeftButton, {}, centre(64));
    // The status names the last key, 64: 64 % 12 = 4 is E and 64 / 12 - 2 = 3, giving E3.
    EXPECT_EQ(main.findChild<QLabel*>(QStringLiteral("StatA"))->text(), " Key: E3");
    const std::vector<Bytes> played = {threeBytes(0x92, 60, 90), threeBytes(0x92, 61, 90),
                                       threeBytes(0x92, 62, 90), threeBytes(0x92, 64, 90)};
    EXPECT_EQ(shortMessages(), played) << "the notes sound until the mouse moves on";
    // Moving away with no button held ends all four notes: four note-offs on channel 3 (0x82,
    // velocity 0) follow the note-ons, starting with 60 and ending with 64, and the player lists
    // no piano key as sounding.
    QTest::mouseMove(piano, centre(40));
    ASSERT_EQ(shortMessages().size(), 8U);
    EXPECT_EQ(shortMessages()[4], threeBytes(0x82, 60, 0));
    EXPECT_EQ(shortMessages()[7], threeBytes(0x82, 64, 0));
    EXPECT_TRUE(harness->performance().player.soundingPianoKeys().empty());
}

// Keys are typed into the program editor rather than the main window, to show that they reach the
// player from whichever window has the focus.
TEST_F(Play, KeysOfEveryWindowReachThePlayerAndAutoRepeatPlaysOnce) {
    MainWindow& main = startAndWait();
    QWidget* editor = harness->programEditor();
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    // Focus arrives asynchronously and may land on a child of the editor, so the wait accepts
    // either before the focus widget is taken as the key target.
    ASSERT_TRUE(QTest::qWaitFor(
        [editor] {
            return editor->isAncestorOf(QApplication::focusWidget()) || editor->hasFocus();
        },
        2000));
    QWidget* target = QApplication::focusWidget();
    clearReceived();
    QTest::keyPress(target, Qt::Key_X);
    QTest::keyPress(target, Qt::Key_X, Qt::NoModifier, -1); // held
    // A press flagged as auto-repeat and its matching repeat release are both ignored, so the held
    // X has sent one note-on, note 48 on channel 1 at velocity 100, and no note-off yet.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"), true);
    QApplication::sendEvent(target, &repeat);
    QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"),
                            true);
    QApplication::sendEvent(target, &repeatRelease);
    EXPECT_EQ(shortMessages(), std::vector<Bytes>{threeBytes(0x90, 48, 100)});
    // The real release ends X; of the two clicks that follow, only one note comes out, 107, sent
    // on and off, and 107 % 12 = 11 is B while 107 / 12 - 2 = 6, the B6 the status reports.
    QTest::keyRelease(target, Qt::Key_X);
    QTest::keyClick(target, Qt::Key_O);
    QTest::keyClick(target, Qt::Key_Comma);
    const std::vector<Bytes> expected = {threeBytes(0x90, 48, 100), threeBytes(0x80, 48, 0),
                                         threeBytes(0x90, 107, 100), threeBytes(0x80, 107, 0)};
    EXPECT_EQ(shortMessages(), expected);
    EXPECT_EQ(main.findChild<QLabel*>(QStringLiteral("StatA"))->text(),
              "Play Chn: 1 Key: B6 Vel: 100");

    // The channel keys move the piano's channel slider; Space silences every channel.
    QTest::keyClick(target, Qt::Key_Asterisk, Qt::KeypadModifier);
    // Keypad * raises the channel slider from 0 to 1, the second channel, and the saved play
    // channel follows it.
    EXPECT_EQ(main.channelSlider()->value(), 1);
    EXPECT_EQ(harness->settings().playChannel, 1);
    clearReceived();
    QTest::keyClick(target, Qt::Key_Space);
    // Space sends one message for each of the 16 MIDI channels; the status keeps the last, a
    // control change on channel 16 (0xBF) for controller 0x7B, which is 123, All Notes Off.
    EXPECT_EQ(shortMessages().size(), 16U);
    EXPECT_EQ(main.findChild<QLabel*>(QStringLiteral("StatC"))->text(), "CC# BF 7B 0");
}

TEST_F(Play, FunctionKeysOfThePlayerOpenTheirWindowsAndRunTheSequencer) {
    MainWindow& main = startAndWait();
    std::vector<std::string> calls;
    // The hooks replace the snapshot and sequencer-reset actions with entries in calls, so their
    // order can be checked against the key presses.
    main.hooks().addSnapshot = [&calls] { calls.push_back("add snapshot"); };
    main.hooks().viewSnapshots = [&calls] { calls.push_back("view snapshots"); };
    main.hooks().showSequencerReset = [&calls] { calls.push_back("sequencer reset picture"); };
    QWidget* editor = harness->programEditor();
    editor->setFocus();
    QApplication::processEvents();
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);

    // F2 from an editing window is the joystick, not the main window's MIDI setup item.
    QTest::keyClick(target, Qt::Key_F2);
    ASSERT_NE(harness->joystickWindow(), nullptr);
    EXPECT_TRUE(harness->joystickWindow()->isVisible());
    EXPECT_FALSE(harness->midiSetupWindow()->isVisible());

    // Opening the joystick window took the focus, so the editor is focused again and the key
    // target looked up anew.
    editor->setFocus();
    QApplication::processEvents();
    target = QApplication::focusWidget();
    // The saved piano setting is read before F3, to show that F3 toggles only the panel while the
    // menu action also changes the setting.
    const int pianoShown = harness->settings().virtualPianoShown;
    QWidget* panel = main.findChild<QWidget*>(QStringLiteral("pianoPanel"));
    const bool visible = panel->isVisible();
    QTest::keyClick(target, Qt::Key_F3);
    EXPECT_NE(panel->isVisible(), visible);
    QTest::keyClick(target, Qt::Key_F3);
    EXPECT_EQ(panel->isVisible(), visible);
    EXPECT_EQ(harness->settings().virtualPianoShown, pianoShown) << "F3 is not remembered";
    trigger("mnuVPiano");
    EXPECT_NE(panel->isVisible(), visible);
    EXPECT_NE(harness->settings().virtualPianoShown, pianoShown) << "the menu item is";

    clearReceived();
    // Five keys give three real-time bytes, 0xFA Start, 0xFC Stop and 0xFB Continue, while the
    // other two reach the snapshot hooks; the marker pushed afterwards proves both hooks ran
    // before F10.
    for (Qt::Key key : {Qt::Key_F7, Qt::Key_F8, Qt::Key_F9, Qt::Key_F11, Qt::Key_F12}) {
        QTest::keyClick(target, key);
    }
    const std::vector<Bytes> transport = {Bytes{0xFA}, Bytes{0xFC}, Bytes{0xFB}};
    EXPECT_EQ(shortMessages(), transport);
    calls.push_back("--");
    QTest::keyClick(target, Qt::Key_F10);
    // F10 sends the sequencer-reset message once, writes the status text and calls the picture
    // hook, whose entry lands after the marker.
    EXPECT_EQ(receivedCount(msg::sequencerReset()), 1);
    EXPECT_EQ(main.findChild<QLabel*>(QStringLiteral("StatA"))->text(), "Seqencer RESET");
    const std::vector<std::string> expected = {"add snapshot", "view snapshots", "--",
                                               "sequencer reset picture"};
    EXPECT_EQ(calls, expected);
}

TEST_F(Play, ClosingTheEditorSilencesEveryChannel) {
    startAndWait();
    // keyPressed leaves X sounding, yet closing yields exactly 16 messages, control change 123
    // from channel 1 (0xB0) to channel 16 (0xBF), with no separate note-off for the held key.
    harness->performance().player.keyPressed('X');
    clearReceived();
    harness->requestClose();
    const std::vector<Bytes> sent = shortMessages();
    ASSERT_EQ(sent.size(), 16U);
    EXPECT_EQ(sent.front(), threeBytes(0xB0, 123, 0));
    EXPECT_EQ(sent.back(), threeBytes(0xBF, 123, 0));
}

// Whether the piano shows key k pressed down: the colour just below the black keys, where no
// black key lies over a white one and above the octave's name written on its C.
bool shownDown(PianoKeys* piano, int key) {
    // Reads what the widget paints now, so the answer reflects the drawn keys rather than the
    // player's lists.
    const QImage picture = piano->grab().toImage();
    const QRectF r = piano->keyRect(key);
    // The sample point is 65% down the key's centre line, truncated to whole pixels; the colour
    // must equal the theme's sounding colour exactly, so any other shade reads as up.
    const QPoint at(static_cast<int>(r.center().x()),
                    static_cast<int>(r.top() + r.height() * 0.65));
    return QColor(picture.pixel(at)) == theme::colour(theme::Colour::PianoKeySounding);
}

TEST_F(Play, KeysTypedOnTheComputerKeyboardShowOnThePiano) {
    MainWindow& main = startAndWait();
    main.resize(1400, 900);
    trigger("mnuVPiano");
    QApplication::processEvents();
    PianoKeys* piano = harness->pianoKeys();
    ASSERT_NE(piano, nullptr);
    piano->setFocus();
    // Key presses must reach the piano itself, so the test waits up to two seconds for it to take
    // the focus.
    ASSERT_TRUE(QTest::qWaitFor([piano] { return piano->hasFocus(); }, 2000));
    // X is the octave's C, C its D; the octave starts at 48 ("Octave 2").
    enum class End { KeyUp, Space, Panic, OctaveChangedThenKeyUp };
    // Each way of ending the held notes runs in turn on the same piano, so every case has to leave
    // X and C released for the next pass.
    const std::pair<End, const char*> ends[] = {
        {End::KeyUp, "key released"},
        {End::Space, "all notes off"},
        {End::Panic, "panic"},
        {End::OctaveChangedThenKeyUp, "octave changed while held"},
    };
    for (const auto& [end, what] : ends) {
        SCOPED_TRACE(what);
        QTest::keyPress(piano, Qt::Key_T); // back to octave 2
        EXPECT_FALSE(shownDown(piano, 48));
        QTest::keyPress(piano, Qt::Key_X);
        QTest::keyPress(piano, Qt::Key_C);
        // X and C light 48 and 50; 49 lies between them and must keep its own colour.
        EXPECT_TRUE(shownDown(piano, 48));
        EXPECT_TRUE(shownDown(piano, 50));
        EXPECT_FALSE(shownDown(piano, 49)) << "a black key between stays up";
        switch (end) {
        case End::KeyUp:
            QTest::keyRelease(piano, Qt::Key_X);
            EXPECT_FALSE(shownDown(piano, 48));
            EXPECT_TRUE(shownDown(piano, 50)) << "C is still held";
            QTest::keyRelease(piano, Qt::Key_C);
            break;
        case End::Space:
            // Space clears the display even though both keys are still held on the keyboard.
            QTest::keyClick(piano, Qt::Key_Space);
            EXPECT_FALSE(shownDown(piano, 48));
            // The keys are still down: their repeats start nothing, their release ends it.
            QTest::keyPress(piano, Qt::Key_X, Qt::NoModifier, -1);
            EXPECT_FALSE(shownDown(piano, 48));
            QTest::keyRelease(piano, Qt::Key_X);
            QTest::keyRelease(piano, Qt::Key_C);
            break;
        case End::Panic:
            // The menu's panic clears the display while X and C are held, and their later releases
            // must not light them again.
            trigger("mnuPanic");
            EXPECT_FALSE(shownDown(piano, 48));
            QTest::keyRelease(piano, Qt::Key_X);
            QTest::keyRelease(piano, Qt::Key_C);
            break;
        case End::OctaveChangedThenKeyUp:
            QTest::keyPress(piano, Qt::Key_Y); // octave 3: what sounds stays where it is
            // 48 stays lit after the octave change, and 60, where X would now sound, stays dark.
            EXPECT_TRUE(shownDown(piano, 48));
            EXPECT_FALSE(shownDown(piano, 60));
            QTest::keyRelease(piano, Qt::Key_X);
            QTest::keyRelease(piano, Qt::Key_C);
            EXPECT_FALSE(shownDown(piano, 48));
            QTest::keyPress(piano, Qt::Key_X);
            EXPECT_TRUE(shownDown(piano, 60)) << "the next X plays the new octave";
            QTest::keyRelease(piano, Qt::Key_X);
            EXPECT_FALSE(shownDown(piano, 60));
            break;
        }
        // Every ending must leave both keys dark, which is also what the next pass checks at its
        // start.
        EXPECT_FALSE(shownDown(piano, 48));
        EXPECT_FALSE(shownDown(piano, 50));
    }
}

} // namespace
} // namespace veltrix::testing
