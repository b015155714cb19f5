// The Main Settings window against the simulated instrument: it asks on every activation,
// shows the instrument's values in their own forms, and sends one message per change.

#include <QCheckBox>
#include <QGroupBox>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>

#include "app/ui/theme.h"
#include "combo_fixture.h"
#include "editors/ui/main_settings_window.h"
#include "editors/ui/value_field.h"
#include "tests/support/screenshots.h"

namespace veltrix::testing {
namespace {

// Fixture for the Main Settings window. Each setting index has a text field named qSp_ and a
// slider named qSv_, both followed by that index.
class MainSettings : public ComboShell {
public:
    // The processEvents call lets the window appear and send its request, so the first test can
    // count exactly one request right after opening.
    MainSettingsWindow& open() {
        trigger("mnuMainSettings");
        QApplication::processEvents();
        MainSettingsWindow* w = harness->mainSettingsWindow();
        EXPECT_NE(w, nullptr);
        return *w;
    }
    // Returns "(no field)" when no field has that index, so a failed lookup shows as a readable
    // mismatch instead of a crash.
    static QString fieldText(MainSettingsWindow& w, int index) {
        auto* f = w.findChild<ValueField*>(QStringLiteral("qSp_%1").arg(index));
        return f != nullptr ? f->text() : QStringLiteral("(no field)");
    }
    static QSlider* slider(MainSettingsWindow& w, int index) {
        return w.findChild<QSlider*>(QStringLiteral("qSv_%1").arg(index));
    }
    // The tests read this as a running total: 1 after the first activation, 2 after the second.
    int requests() const { return receivedCount(msg::requestMainSettings()); }
};

TEST_F(MainSettings, ActivationAsksTheInstrumentAndShowsItsValuesInTheirForms) {
    startAndWait();
    SimulatedInstrument& sim = simulator->instrument();
    // These are the raw values the simulator holds, and each field shows them in its own form. For
    // example, index 0 value 4 shows "005", index 3 value 36 shows "0" (40 shows "4" in the next
    // test), index 11 value 50 shows "0" and index 16 value 9 shows "010".
    const std::pair<int, int> values[] = {{0, 4},  {2, 77}, {3, 36}, {4, 120}, {5, 3},
                                          {6, 1},  {7, 4},  {9, 1},  {10, 8},  {11, 50},
                                          {14, 0}, {16, 9}, {1, 2},  {17, 1}};
    for (const auto& [index, value] : values) {
        sim.changeMainSetting(index, value);
    }
    // Only what the window asks for counts: drop the knob moves the editor heard.
    QApplication::processEvents();
    // Marks how much had been received so far, so the check further down looks only at changes
    // sent after the window opened.
    const std::size_t before = received.size();
    MainSettingsWindow& w = open();
    EXPECT_EQ(requests(), 1);
    // Field 14 reaching "ALL CHN" (value 0) is taken as the sign that the answer has been shown,
    // and the other fields are read only after that.
    ASSERT_TRUE(settle([&] { return fieldText(w, 14) == QStringLiteral("ALL CHN"); }));
    EXPECT_EQ(fieldText(w, 0), QStringLiteral("005"));
    EXPECT_EQ(fieldText(w, 2), QStringLiteral("77"));
    EXPECT_EQ(fieldText(w, 3), QStringLiteral("0"));
    EXPECT_EQ(fieldText(w, 4), QStringLiteral("120 BPM"));
    EXPECT_EQ(fieldText(w, 5), QStringLiteral("1/8  Note 1/2 swing"));
    EXPECT_EQ(fieldText(w, 7), QStringLiteral("EXTERNAL-SEQENCER"));
    EXPECT_EQ(fieldText(w, 9), QStringLiteral("ALL MIDI ECHOED"));
    EXPECT_EQ(fieldText(w, 10), QStringLiteral("24 dB"));
    EXPECT_EQ(fieldText(w, 11), QStringLiteral("0"));
    EXPECT_EQ(fieldText(w, 16), QStringLiteral("010"));
    // The values moved the controls and nothing went back.
    EXPECT_EQ(slider(w, 2)->value(), 77);
    EXPECT_EQ(slider(w, 4)->value(), 120);
    EXPECT_TRUE(w.findChild<QCheckBox*>(QStringLiteral("Check_6"))->isChecked());
    EXPECT_FALSE(w.findChild<QCheckBox*>(QStringLiteral("Check_8"))->isChecked());
    EXPECT_TRUE(receivedChanges(MessageKind::MainSettingsChange, before).empty());
    // The chosen banks are red, the others black.
    const QColor red = theme::colour(theme::Colour::BankIndicatorChosen);
    const QColor black = theme::colour(theme::Colour::BankIndicatorOther);
    // Index 1 value 2 marks PrgBank_3 and index 17 value 1 marks CmbBank_2, because the buttons
    // count from one and the values count from zero.
    for (int n = 1; n <= 4; ++n) {
        auto* b = w.findChild<QPushButton*>(QStringLiteral("PrgBank_%1").arg(n));
        EXPECT_EQ(b->palette().color(QPalette::ButtonText), n == 3 ? red : black) << n;
    }
    for (int n = 1; n <= 3; ++n) {
        auto* b = w.findChild<QPushButton*>(QStringLiteral("CmbBank_%1").arg(n));
        EXPECT_EQ(b->palette().color(QPalette::ButtonText), n == 2 ? red : black) << n;
    }

    // Another window in front, then this one again: a second request.
    MainWindow& main = *harness->mainWindow();
    main.showMidiSetup();
    QApplication::processEvents();
    main.bringToFront(&w);
    QApplication::processEvents();
    // Showing another window and then bringing this one forward counts as a new activation, which
    // sends a second request.
    EXPECT_EQ(requests(), 2);
}

TEST_F(MainSettings, EachControlSendsExactlyOneChange) {
    startAndWait();
    MainSettingsWindow& w = open();
    ASSERT_TRUE(settle([&] { return !fieldText(w, 14).isEmpty(); }));
    QApplication::processEvents();

    // One control per case. act drives the control as a user would, and index and value give the
    // single change that must be sent.
    struct Case {
        const char* what;
        std::function<void()> act;
        int index;
        int value;
        QString text; // what the field then shows; empty for none
    };
    // Examples: slider 3 set to 40 shows "4", and the unchecked box sends 1. PrgBank_4 sends index
    // 1 value 3 and CmbBank_3 sends index 17 value 2, one below the button's number.
    const Case cases[] = {
        {"slider", [&] { slider(w, 3)->setValue(40); }, 3, 40, QStringLiteral("4")},
        {"upright slider", [&] { slider(w, 2)->setValue(64); }, 2, 64, QStringLiteral("64")},
        {"channel slider", [&] { slider(w, 14)->setValue(5); }, 14, 5, QStringLiteral("5 Chn.")},
        {"check box",
         [&] { w.findChild<QCheckBox*>(QStringLiteral("Check_8"))->click(); },
         8,
         1,
         {}},
        {"menu item", [&] { w.choiceMenu(5)->actions().at(12)->trigger(); }, 5, 12,
         QStringLiteral("1/64 Notes triplets")},
        {"Program bank",
         [&] { w.findChild<QPushButton*>(QStringLiteral("PrgBank_4"))->click(); },
         1,
         3,
         {}},
        {"Combo bank",
         [&] { w.findChild<QPushButton*>(QStringLiteral("CmbBank_3"))->click(); },
         17,
         2,
         {}},
    };
    // Each case takes a fresh mark in received, so only the change caused by that one action is
    // counted.
    for (const Case& c : cases) {
        const std::size_t before = received.size();
        c.act();
        QApplication::processEvents();
        const auto sent = receivedChanges(MessageKind::MainSettingsChange, before);
        ASSERT_EQ(sent.size(), 1U) << c.what;
        EXPECT_EQ(sent[0], std::make_pair(c.index, c.value)) << c.what;
        // The simulator's own copy must hold the new value too, which shows the message reached it
        // in a form it applies.
        EXPECT_EQ(simulator->instrument().mainSettings()[static_cast<std::size_t>(c.index)],
                  c.value)
            << c.what;
        if (!c.text.isEmpty()) {
            EXPECT_EQ(fieldText(w, c.index), c.text) << c.what;
        }
    }
    // The bank buttons also move the editor's state and colour the main window's own PrgBank_4 as
    // chosen.
    EXPECT_EQ(harness->data().state.currentProgramBank, 3);
    EXPECT_EQ(harness->data().state.currentComboBank, 2);
    EXPECT_EQ(harness->mainWindow()
                  ->findChild<QPushButton*>(QStringLiteral("PrgBank_4"))
                  ->palette()
                  .color(QPalette::ButtonText),
              theme::colour(theme::Colour::BankIndicatorChosen));
    // The hidden third Poly Chain item is not offered; Midi Channel has its 17 positions.
    EXPECT_EQ(w.choiceMenu(9)->actions().size(), 2);
    // Midi Channel runs from 0 to 16, where 0 is "ALL CHN" and 5 is "5 Chn.". Tempo runs from 20
    // to 250 BPM.
    EXPECT_EQ(slider(w, 14)->maximum(), 16);
    EXPECT_EQ(slider(w, 4)->minimum(), 20);
    EXPECT_EQ(slider(w, 4)->maximum(), 250);
}

TEST_F(MainSettings, TheModelDecidesTheCombiGroupAndTheMidiReceiveRows) {
    MainWindow& main = startAndWait();
    // With the model the program starts in, the Combi group and field 14 are shown while fields 12
    // and 13 stay hidden; the other model reverses this and disables slider 16.
    MainSettingsWindow& poly = open();
    auto* combi = poly.findChild<QGroupBox*>(QStringLiteral("grpCombi"));
    EXPECT_TRUE(combi->isEnabled());
    EXPECT_FALSE(poly.findChild<QWidget*>(QStringLiteral("qSp_12"))->isVisible());
    EXPECT_FALSE(poly.findChild<QWidget*>(QStringLiteral("qSp_13"))->isVisible());
    EXPECT_TRUE(poly.findChild<QWidget*>(QStringLiteral("qSp_14"))->isVisible());

    main.selectModel(InstrumentModel::Veltrix);
    QApplication::processEvents();
    EXPECT_FALSE(poly.isVisible()); // a model switch closes it
    MainSettingsWindow& mono = open();
    EXPECT_FALSE(combi->isEnabled());
    EXPECT_FALSE(mono.findChild<QSlider*>(QStringLiteral("qSv_16"))->isEnabled());
    EXPECT_TRUE(mono.findChild<QWidget*>(QStringLiteral("qSp_12"))->isVisible());
    EXPECT_TRUE(mono.findChild<QWidget*>(QStringLiteral("qSp_13"))->isVisible());
    // Its receive choice still sends.
    const std::size_t before = received.size();
    // Item 2 of field 12's menu is sent as value 2 and shown as "ONLY MIDI PROGRAM".
    mono.choiceMenu(12)->actions().at(2)->trigger();
    EXPECT_EQ(receivedChanges(MessageKind::MainSettingsChange, before),
              (std::vector<std::pair<int, int>>{{12, 2}}));
    EXPECT_EQ(fieldText(mono, 12), QStringLiteral("ONLY MIDI PROGRAM"));
}

TEST_F(MainSettings, RendersIntoAPicture) {
    MainWindow& main = startAndWait();
    main.resize(1480, 940);
    simulator->instrument().changeMainSetting(4, 132);
    MainSettingsWindow& w = open();
    // The tempo is set before opening, and the test waits until the field shows it so that the
    // picture holds the answered value.
    ASSERT_TRUE(settle([&] { return fieldText(w, 4) == QStringLiteral("132 BPM"); }));
    // Fits the window to its contents before it is grabbed into Glb.png.
    w.adjustSize();
    QApplication::processEvents();
    const QImage image = w.grab().toImage();
    EXPECT_TRUE(image.save(screenshotFolder() + QStringLiteral("/Glb.png")));
}

} // namespace
} // namespace veltrix::testing
