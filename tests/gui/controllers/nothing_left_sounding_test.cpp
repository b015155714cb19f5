// Nothing the performance windows start is left sounding or bent: the springs of the joystick
// return to rest after every kind of gesture, every note-on meets its note-off on its own
// channel and note, and the panic clears the instrument from every play window.

#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>

#include "editors/ui/program_editor_window.h"
#include "play_fixture.h"
#include "tests/support/screenshots.h"
#include "tests/unit/controllers/note_pairs.h"

namespace veltrix::testing {
namespace {

// Upper bound, in milliseconds, for each wait on activation, focus or a spring's return.
constexpr int kWaitMs = 3000;

class NothingLeft : public Play {
public:
    // Sets only the play channel and leaves the record of sent messages for the caller to clear.
    JoystickWindow* openJoystick(int channel) {
        harness->settings().playChannel = channel;
        trigger("mnuJoystick");
        JoystickWindow* jsk = harness->joystickWindow();
        EXPECT_NE(jsk, nullptr);
        return jsk;
    }
    // Gives a control of a window the keyboard, the window made active first.
    static void focus(QWidget* control) {
        // The window is activated first because focus set inside an inactive window does not reach
        // the keyboard. Both waits fail the test at once if a step does not happen.
        control->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(control->window()));
        control->setFocus(Qt::OtherFocusReason);
        EXPECT_TRUE(QTest::qWaitFor([control] { return control->hasFocus(); }, kWaitMs));
    }
    // unendedNotes pairs the recorded note-ons with note-offs; anything left over is a note still
    // sounding.
    [[nodiscard]] bool noteHangs() const { return !unendedNotes(shortMessages()).empty(); }
};

// --- the joystick's springs --------------------------------------------------------------------

struct SpringCase {
    // Object name of the slider in the joystick window.
    const char* slider;
    // Slider value the spring returns to.
    int rest;
    Bytes restMessage; // on channel 4 (index 3)
};

// Pitch bend rests at its centre, 64, and pressure and breath rest at 0. All three messages are on
// channel index 3, matching openJoystick(3) below.
const SpringCase kSprings[] = {
    {"sldPitchBend", 64, Bytes{0xE3, 0, 64}},
    {"sldPressure", 0, Bytes{0xD3, 0}},
    {"sldBreath", 0, Bytes{0xB3, 2, 0}},
};

// Each way a slider can be moved or abandoned: mouse, wheel, keys, losing focus mid-press, and the
// window going away by its Exit button or by close.
enum class Gesture { GrooveClick, WheelThenIdle, ArrowKeys, WindowLosesFocus, Exit, Close };

// The labels feed SCOPED_TRACE so a failure names the gesture.
const std::pair<Gesture, const char*> kGestures[] = {
    {Gesture::GrooveClick, "groove click"},
    {Gesture::WheelThenIdle, "wheel, then idle"},
    {Gesture::ArrowKeys, "arrow keys"},
    {Gesture::WindowLosesFocus, "window loses the focus"},
    {Gesture::Exit, "Exit"},
    {Gesture::Close, "window closed"},
};

TEST_F(NothingLeft, EveryGestureOnASpringEndsWithItsRestValue) {
    startAndWait();
    // Each of the 3 springs meets each of the 6 gestures, 18 rounds, and every round opens the
    // window afresh.
    for (const SpringCase& spring : kSprings) {
        for (const auto& [gesture, what] : kGestures) {
            SCOPED_TRACE(std::string(spring.slider) + ", " + what);
            JoystickWindow* jsk = openJoystick(3);
            ASSERT_NE(jsk, nullptr);
            QSlider* slider = child<QSlider>(spring.slider, jsk);
            ASSERT_NE(slider, nullptr);
            // Cleared after opening so only the gesture's messages are checked.
            clearReceived();
            switch (gesture) {
            case Gesture::GrooveClick: {
                // Far from the handle, in the groove's top end: the slider pages up.
                const QPoint groove(slider->width() / 2, 4);
                QTest::mousePress(slider, Qt::LeftButton, {}, groove);
                // Checked while the button is still down, so the value is away from rest before
                // the release brings it back.
                EXPECT_NE(slider->value(), spring.rest) << "the click moved it";
                QTest::mouseRelease(slider, Qt::LeftButton, {}, groove);
                break;
            }
            case Gesture::WheelThenIdle: {
                const QPointF at(slider->width() / 2.0, slider->height() / 2.0);
                for (int notch = 0; notch < 3; ++notch) {
                    // 120 is one wheel notch in Qt's eighths of a degree. Three notches move the
                    // slider with no press or release, so only idle time can bring it back.
                    QWheelEvent wheel(at, slider->mapToGlobal(at), {}, QPoint(0, 120), Qt::NoButton,
                                      Qt::NoModifier, Qt::NoScrollPhase, false);
                    QApplication::sendEvent(slider, &wheel);
                }
                EXPECT_NE(slider->value(), spring.rest) << "the wheel moved it";
                // The return comes from time alone, so this waits up to kWaitMs for it.
                EXPECT_TRUE(QTest::qWaitFor(
                    [slider, &spring] { return slider->value() == spring.rest; }, kWaitMs));
                break;
            }
            case Gesture::ArrowKeys:
                focus(slider);
                // Two presses and a single release: the value moves twice, and the one release
                // must still return it.
                QTest::keyPress(slider, Qt::Key_Up);
                QTest::keyPress(slider, Qt::Key_Up);
                EXPECT_NE(slider->value(), spring.rest);
                QTest::keyRelease(slider, Qt::Key_Up);
                break;
            case Gesture::WindowLosesFocus: {
                focus(slider);
                QTest::keyPress(slider, Qt::Key_PageUp); // and no release comes
                EXPECT_NE(slider->value(), spring.rest);
                QWidget elsewhere; // another application's window, say
                elsewhere.resize(200, 100);
                elsewhere.show();
                elsewhere.activateWindow();
                EXPECT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
                // The key release never arrives, so the spring has to return on the focus loss
                // alone.
                EXPECT_TRUE(QTest::qWaitFor([slider] { return !slider->hasFocus(); }, kWaitMs));
                break;
            }
            case Gesture::Exit:
            case Gesture::Close:
                focus(slider);
                QTest::keyPress(slider, Qt::Key_PageUp);
                EXPECT_NE(slider->value(), spring.rest);
                // Exit and Close share the setup and differ only in how the window goes away.
                if (gesture == Gesture::Exit) {
                    child<QPushButton>("cmdExit", jsk)->click();
                } else {
                    jsk->close();
                }
                break;
            }
            const std::vector<Bytes> sent = shortMessages();
            // Together the checks require that the first message is away from rest, the last is
            // the rest message, and the rest message goes out exactly once, so there is no doubled
            // reset.
            ASSERT_GE(sent.size(), 2U) << "a value away from rest, then the rest value";
            EXPECT_NE(sent.front(), spring.restMessage);
            EXPECT_EQ(sent.back(), spring.restMessage);
            EXPECT_EQ(std::count(sent.begin(), sent.end(), spring.restMessage), 1)
                << "the rest value goes out once";
            // A closed joystick window is destroyed, so the slider pointer may dangle and is not
            // read.
            if (gesture != Gesture::Close) {
                EXPECT_EQ(slider->value(), spring.rest);
            }
            // Closing whatever is still open, and letting its events run, makes the next round
            // build the window anew.
            if (harness->joystickWindow() != nullptr) {
                harness->joystickWindow()->close();
                QApplication::processEvents();
            }
        }
    }
}

TEST_F(NothingLeft, HidingAJoystickAtRestSendsNothing) {
    startAndWait();
    JoystickWindow* jsk = openJoystick(0);
    clearReceived();
    // With every spring already at rest, hiding must not send rest messages.
    jsk->hide();
    EXPECT_TRUE(shortMessages().empty());
}

// --- notes -----------------------------------------------------------------------------------

TEST_F(NothingLeft, PianoNotesEndOnTheirChannelAfterTheChannelChanged) {
    MainWindow& main = startAndWait();
    // Enlarged so the piano has room for the keys used below.
    main.resize(1400, 900);
    trigger("mnuVPiano");
    QApplication::processEvents();
    PianoKeys* piano = harness->pianoKeys();
    ASSERT_NE(piano, nullptr);
    // Centre of a key's rectangle, in piano coordinates.
    const auto centre = [piano](int key) { return piano->keyRect(key).center().toPoint(); };
    clearReceived();
    QTest::mousePress(piano, Qt::LeftButton, {}, centre(60));
    // Channel index 6 from here on, while note 60 still sounds on channel index 0.
    main.channelSlider()->setValue(6); // while 60 sounds
    // A move with the left button held slides from key 60 to key 64 without a new press.
    QMouseEvent drag(QEvent::MouseMove, QPointF(centre(64)), piano->mapToGlobal(centre(64)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(piano, &drag);
    QTest::mouseRelease(piano, Qt::LeftButton, {}, centre(64));
    // A move after the release, with no button, must not play key 30.
    QTest::mouseMove(piano, centre(30));
    // Note 64 starts on channel index 6 (0x96) before 60 ends. Each note-off uses its note-on's
    // channel: 0x80 for 60 and 0x86 for 64.
    const std::vector<Bytes> expected = {threeBytes(0x90, 60, 100), threeBytes(0x96, 64, 100),
                                         threeBytes(0x80, 60, 0), threeBytes(0x86, 64, 0)};
    EXPECT_EQ(shortMessages(), expected);
}

TEST_F(NothingLeft, AKeyHeldWhileTheJoystickChangesTheChannelEndsOnItsOwnChannel) {
    startAndWait();
    JoystickWindow* jsk = openJoystick(0);
    QComboBox* channel = child<QComboBox>("cboChannel", jsk);
    // Keys typed while the channel box has the keyboard still play; X gives note 48.
    focus(channel);
    clearReceived();
    QTest::keyPress(channel, Qt::Key_X);
    // Channel 9 is chosen while note 48 sounds on channel index 0.
    choose(channel, 9);
    QTest::keyRelease(channel, Qt::Key_X);
    // The note-off goes to channel index 0, where the note began, and nothing is sent on channel
    // 9.
    const std::vector<Bytes> expected = {threeBytes(0x90, 48, 100), threeBytes(0x80, 48, 0)};
    EXPECT_EQ(shortMessages(), expected);
}

enum class Release { Ctrl, Alt, CtrlShift, InTextField, ApplicationLosesFocus, PianoHidden };

TEST_F(NothingLeft, AComputerKeyNoteEndsHoweverItsKeyIsLetGo) {
    MainWindow& main = startAndWait();
    QWidget* editor = harness->programEditor();
    ASSERT_NE(editor, nullptr);
    // A text field in the main window, so a release can arrive in a widget where keys are not
    // played.
    QLineEdit field(&main);
    field.setObjectName(QStringLiteral("someTextField"));
    field.setAccessibleName(QStringLiteral("Some text field"));
    field.move(400, 300);
    field.show();
    // The six ways a held key can end; each must still send note-offs for both held notes.
    const std::pair<Release, const char*> cases[] = {
        {Release::Ctrl, "released with Ctrl"},
        {Release::Alt, "released with Alt"},
        {Release::CtrlShift, "released with Ctrl and Shift"},
        {Release::InTextField, "released in a text field"},
        {Release::ApplicationLosesFocus, "the application loses the keyboard"},
        {Release::PianoHidden, "the piano is hidden"},
    };
    for (const auto& [how, what] : cases) {
        SCOPED_TRACE(what);
        // Each round starts with the main window active and the keyboard in the program editor,
        // where computer keys play.
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        editor->setFocus();
        ASSERT_TRUE(QTest::qWaitFor(
            [editor] {
                // The focus may land on a child of the editor, so either counts.
                return editor->isAncestorOf(QApplication::focusWidget()) || editor->hasFocus();
            },
            kWaitMs));
        // Key events go to whichever widget ended up with the focus.
        QWidget* target = QApplication::focusWidget();
        if (how == Release::PianoHidden) {
            // The piano panel is shown first so that hiding it later is a real change.
            main.findChild<QWidget*>(QStringLiteral("pianoPanel"))->show();
        }
        clearReceived();
        // X plays 48 and V plays 52, both at velocity 100 on channel index 0, as the expected
        // messages below show.
        QTest::keyPress(target, Qt::Key_X);
        QTest::keyPress(target, Qt::Key_V);
        // Two note-ons, one for each key, before any release.
        ASSERT_EQ(shortMessages().size(), 2U);
        switch (how) {
        case Release::Ctrl:
            QTest::keyRelease(target, Qt::Key_X, Qt::ControlModifier);
            QTest::keyRelease(target, Qt::Key_V, Qt::ControlModifier);
            break;
        case Release::Alt:
            QTest::keyRelease(target, Qt::Key_X, Qt::AltModifier);
            QTest::keyRelease(target, Qt::Key_V, Qt::AltModifier);
            break;
        case Release::CtrlShift:
            QTest::keyRelease(target, Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier);
            QTest::keyRelease(target, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
            break;
        case Release::InTextField: {
            field.setFocus();
            ASSERT_TRUE(QTest::qWaitFor([&field] { return field.hasFocus(); }, kWaitMs));
            QTest::keyRelease(&field, Qt::Key_X);
            QTest::keyRelease(&field, Qt::Key_V);
            break;
        }
        case Release::ApplicationLosesFocus:
            // The state signal is emitted directly, inactive then active, for the application
            // losing and regaining the keyboard.
            emit qApp->applicationStateChanged(Qt::ApplicationInactive);
            emit qApp->applicationStateChanged(Qt::ApplicationActive);
            break;
        case Release::PianoHidden:
            main.findChild<QWidget*>(QStringLiteral("pianoPanel"))->hide();
            break;
        }
        // Whatever the case, the same two note-offs follow, in the order the keys were pressed.
        const std::vector<Bytes> expected = {threeBytes(0x90, 48, 100), threeBytes(0x90, 52, 100),
                                             threeBytes(0x80, 48, 0), threeBytes(0x80, 52, 0)};
        EXPECT_EQ(shortMessages(), expected);
        // The keys play again once they are pressed again.
        QTest::keyRelease(target, Qt::Key_X);
        QTest::keyRelease(target, Qt::Key_V);
        editor->setFocus();
        QApplication::processEvents();
        clearReceived();
        // A click is a press and a release, so it must give exactly one note-on and one note-off.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
        EXPECT_EQ(shortMessages().size(), 2U);
        EXPECT_FALSE(noteHangs());
    }
}

// --- the panic -------------------------------------------------------------------------------

std::vector<Bytes> panicMessages(int channel) {
    // On each of the 16 channels, controllers 123, 120 and 121 are set to 0 in that order, 48
    // messages.
    std::vector<Bytes> out;
    for (int n = 0; n < 16; ++n) {
        for (int controller : {123, 120, 121}) {
            out.push_back(threeBytes(0xB0 + n, controller, 0));
        }
    }
    // Then four resets on the play channel only: pitch bend to its centre, pressure to 0, and
    // controllers 1 and 2 to 0, for 52 messages in all.
    out.push_back(threeBytes(0xE0 + channel, 0, 64));
    // Pressure has one data byte, so this message is built by hand.
    out.push_back(Bytes{static_cast<std::uint8_t>(0xD0 + channel), 0});
    out.push_back(threeBytes(0xB0 + channel, 1, 0));
    out.push_back(threeBytes(0xB0 + channel, 2, 0));
    return out;
}

TEST_F(NothingLeft, ThePanicMenuItemAndToolbarButtonClearTheInstrument) {
    MainWindow& main = startAndWait();
    // Channel index 5, so the last four panic messages use status bytes 0xE5, 0xD5 and 0xB5.
    harness->settings().playChannel = 5;
    QAction* item = action("mnuPanic");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isEnabled());
    auto* midi = main.findChild<QMenu*>(QStringLiteral("mnuMidi"));
    ASSERT_NE(midi, nullptr);
    EXPECT_TRUE(midi->actions().contains(item));
    // A note is left sounding so the panic has something to clear.
    harness->performance().player.keyPressed('X');
    clearReceived();
    item->trigger();
    // The whole sequence is compared in order.
    EXPECT_EQ(shortMessages(), panicMessages(5));

    auto* bar = main.findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    QAction* tool = action("panic");
    ASSERT_NE(tool, nullptr);
    // widgetForAction gives the button the toolbar made for the action; the cast yields null if it
    // is not a tool button.
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(tool));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(button->toolTip().isEmpty());
    clearReceived();
    button->click();
    // The toolbar button sends the same sequence as the menu item.
    EXPECT_EQ(shortMessages(), panicMessages(5));
}

TEST_F(NothingLeft, EscInEveryPlayWindowIsThePanicAndNowhereElse) {
    MainWindow& main = startAndWait();
    main.resize(1400, 900);
    // All play windows use channel index 2 here, so every panic is panicMessages(2).
    harness->settings().playChannel = 2;
    trigger("mnuVPiano");
    JoystickWindow* jsk = openJoystick(2);
    ASSERT_NE(jsk, nullptr);
    trigger("mnuCcSliders");
    ASSERT_NE(harness->ccSlidersWindow(), nullptr);
    // Lets the windows just opened finish showing before they are focused.
    QApplication::processEvents();

    // One control from each play window; Esc must reach the panic from whichever one has the
    // keyboard.
    const std::pair<QWidget*, const char*> places[] = {
        {child<QSlider>("sldPitchBend", jsk), "joystick"},
        {child<QSlider>("sldCC_0", harness->ccSlidersWindow()), "controller sliders"},
        {harness->pianoKeys(), "piano"},
        {main.channelSlider(), "piano's channel slider"},
    };
    for (const auto& [control, where] : places) {
        SCOPED_TRACE(where);
        ASSERT_NE(control, nullptr);
        focus(control);
        clearReceived();
        // Sent to the focused widget, which may be a child of the control and not the control
        // itself.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_EQ(shortMessages(), panicMessages(2));
    }
    // The joystick shows its springs at rest after the panic.
    QSlider* bend = child<QSlider>("sldPitchBend", jsk);
    focus(bend);
    // PageUp moves the bend away from 64, with no release.
    QTest::keyPress(bend, Qt::Key_PageUp);
    ASSERT_NE(bend->value(), 64);
    // Esc sends the panic and also puts the slider back on its centre.
    QTest::keyClick(bend, Qt::Key_Escape);
    EXPECT_EQ(bend->value(), 64);

    // Esc in an editing window is that window's own.
    QWidget* editor = harness->programEditor();
    focus(editor);
    editor->setFocus();
    QApplication::processEvents();
    clearReceived();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    // Esc here belongs to the editor, so nothing at all is sent.
    EXPECT_TRUE(shortMessages().empty());
}

TEST_F(NothingLeft, ThePanicPictureShowsTheMidiMenuAndTheToolbarButton) {
    MainWindow& main = startAndWait();
    // This size fixes the layout of the saved picture.
    main.resize(1180, 560);
    QApplication::processEvents();
    auto* midi = main.findChild<QMenu*>(QStringLiteral("mnuMidi"));
    ASSERT_NE(midi, nullptr);
    auto* bar = main.findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    ASSERT_NE(bar, nullptr);
    // Emitted as a real opening would, so anything connected to it runs before the grab.
    emit midi->aboutToShow();
    // Highlights the panic entry in the grabbed menu.
    midi->setActiveAction(action("mnuPanic"));
    // Opened at the main window's corner only to be grabbed; the picture places the menu image
    // itself.
    midi->popup(main.mapToGlobal(QPoint(0, 0)));
    QApplication::processEvents();
    const QImage menu = midi->grab().toImage();
    midi->hide();
    // The top of the main window with its menu bar and toolbar, the open Midi menu below the
    // Midi title, and the panic button framed.
    const QImage top = main.grab(QRect(0, 0, main.width(), bar->geometry().bottom() + 4)).toImage();
    // Room for the top strip, the menu under it and an 8-pixel margin, filled with the window's
    // background colour.
    QImage picture(top.width(), top.height() + menu.height() + 8, QImage::Format_ARGB32);
    picture.fill(main.palette().color(QPalette::Window));
    QPainter p(&picture);
    p.drawImage(0, 0, top);
    QMenuBar* menuBar = main.menuBar();
    const QRect title = menuBar->actionGeometry(midi->menuAction());
    // The menu image starts at the Midi title's left edge, right under the strip.
    p.drawImage(title.left(), top.height(), menu);
    QWidget* button = bar->widgetForAction(action("panic"));
    ASSERT_NE(button, nullptr);
    // The button's rectangle in main-window coordinates, the reference for the frame.
    const QRect at(button->mapTo(&main, QPoint(0, 0)), button->size());
    p.setPen(QPen(QColor(0xc8, 0x30, 0x2a), 2));
    // A 2-pixel red frame grown 2 pixels on every side, with corners of radius 4, so it sits
    // around the button and not on it.
    p.drawRoundedRect(at.adjusted(-2, -2, 2, 2), 4, 4);
    p.end();
    saveManualPicture(picture, QStringLiteral("panic"));
}

} // namespace
} // namespace veltrix::testing
