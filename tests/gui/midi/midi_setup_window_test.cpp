/*
 * Tests the MIDI setup window on its own, over a virtual MIDI backend whose first device is the
 * in-process simulator, so the window's polls get real device-inquiry replies. The fixture wires
 * the port layer to run every task at once and a manual scheduler that only moves when a test
 * advances it, so each port change and each delayed poll can be checked step by step. Hooks count
 * or record what the window hands back to the application: messages, notes-off, saves and key
 * presses. Each test calls start() with saved port indices before it touches the window, except
 * the caption test.
 */
#include "midi/ui/midi_setup_window.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "app/ui/theme.h"
#include "instrument/messages.h"
#include "midi/backends/virtual_backend.h"
#include "sim/in_process_simulator.h"

namespace veltrix {
namespace {

// The caption the window takes from the simulator's device-inquiry reply, compared exactly,
// leading space included.
const char* const kPolyCaption = " Ombrel - Poly-Veltrix Rom Software Version : PIC 5.2 / DSP 3.1";

// The members are built in declaration order, so the backend's devices, the port layer and the
// scheduler all exist before SetUp builds the window on top of them.
struct SetupWindowTest : ::testing::Test {
    VirtualMidiBackend backend;
    // Registered first, so the simulator is device 0 and fills index 0 of the input and keyboard
    // lists.
    InProcessSimulator simulator{backend}; // device 0
    int keys = backend.addDevice("Keys");
    // Every message sent out on this device is kept in synthGot, so tests can see exactly what
    // reached the output port.
    int synth = backend.addDevice("Synth", [this](const Bytes& m) { synthGot.push_back(m); });
    std::unique_ptr<InstrumentData> data = std::make_unique<InstrumentData>();
    Outgoing outgoing{data->state};
    // The task runner runs each port task at once, so opening and reopening ports has finished by
    // the time the window call returns.
    PortLayer ports{backend, *data, outgoing, [](PortLayer::Task t) { t(); }};
    ManualScheduler scheduler;
    std::vector<QString> messages;
    std::vector<Bytes> synthGot;
    int notesOff = 0;
    int saves = 0;
    std::vector<int> playerKeys;
    std::vector<int> shortcutKeys;
    // Declared last because it holds references to ports, data->state, outgoing and scheduler.
    std::unique_ptr<MidiSetupWindow> window;

    void SetUp() override {
        MidiSetupWindow::Hooks hooks;
        hooks.showMessage = [this](const QString& m) { messages.push_back(m); };
        hooks.allNotesOff = [this] { ++notesOff; };
        hooks.saveSettings = [this] { ++saves; };
        // Both key hooks report every key as handled, which is what stops the focused control from
        // acting on it in KeysGoToThePlayerBeforeTheControls.
        hooks.playerKeyDown = [this](QKeyEvent* e) {
            playerKeys.push_back(e->key());
            return true;
        };
        hooks.shortcutKey = [this](QKeyEvent* e) {
            shortcutKeys.push_back(e->key());
            return true;
        };
        window = std::make_unique<MidiSetupWindow>(ports, data->state, outgoing, scheduler, hooks);
        // The dispatcher hands inquiry replies to the window; here the port layer does.
        ports.callbacks().sysExFromInstrument = [this](const Bytes& m) {
            if (isDeviceInquiryReply(m)) {
                window->deviceInquiryReply(m);
            }
        };
        ports.callbacks().showMessage = [this](const std::string& m) {
            messages.push_back(QString::fromStdString(m));
        };
    }
    // Drops the window before the members it was built over are destroyed.
    void TearDown() override { window.reset(); }

    // A missing child is reported as a failure that names it, and null is returned.
    template <typename T> T* child(const char* name) {
        auto* w = window->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Input and keyboard indices count devices directly, while the output list has a default entry
    // first, so output index 1 is device 0. The defaults therefore put the instrument on the
    // simulator both ways and the keyboard on Keys.
    void start(int input = 0, int keyboard = 1, int output = 1, bool active = true) {
        PortSettings saved;
        saved.inputIndex = input;
        saved.keyboardIndex = keyboard;
        saved.outputIndex = output;
        saved.keyboardActive = active;
        window->initialise(saved);
    }
};

// No start() here: names, captions and tooltips must be right as soon as the window is built.
TEST_F(SetupWindowTest, CaptionsAndTooltips) {
    QWidget* found = nullptr;
    for (auto* w : QApplication::topLevelWidgets()) {
        // The window's own object name is "md", and it must be the only top-level widget with that
        // name.
        if (w->objectName() == "md") {
            found = w;
        }
    }
    ASSERT_EQ(found, window.get());
    EXPECT_EQ(window->windowTitle(), " Midi Setup ");
    struct Case {
        const char* name;
        const char* caption;
        const char* tip;
    };
    const Case buttons[] = {
        {"cmdEnable", "Enable ", "Enable Editor to access the MIDI port"},
        {"cmdDisable", "Disable",
         "Release the MIDI port (for use by non-multitasking MIDI software)"},
        {"cmdPoll", "Poll Veltrix",
         "Sends a device inquiry to the Veltrix. Reply includes OS rev."},
        {"cmdClose", "Close", "Closes this window"},
        {"cmdHelp", "Help", ""},
    };
    // Captions and tooltips are compared exactly, including trailing spaces and spelling, and an
    // empty tip means the control must have none.
    for (const auto& c : buttons) {
        auto* b = child<QPushButton>(c.name);
        EXPECT_EQ(b->text(), c.caption);
        EXPECT_EQ(b->toolTip(), c.tip);
    }
    const Case boxes[] = {
        {"chkActivate", "Activate", "Enable remapping of keybaord data to the Veltrix"},
        {"chkChannelThru", "Midi Channel Thru", ""},
        {"chkStatus", "Status",
         "Notes played will be displayed on Status Bar - Disable if you have slow interface."},
        {"chkClockSensing", "Enable Midi Clock sensing", ""},
        {"chkPolyThru", "Midi In -> Midi Out for Poly Keyboards", ""},
    };
    for (const auto& c : boxes) {
        auto* b = child<QCheckBox>(c.name);
        EXPECT_EQ(b->text(), c.caption);
        EXPECT_EQ(b->toolTip(), c.tip);
    }
    EXPECT_EQ(child<QComboBox>("lstMidiIn")->toolTip(),
              "Select MIDI port which will receive data from the Veltrix");
    EXPECT_EQ(child<QComboBox>("lstMidiOut")->toolTip(),
              "Select MIDI port which will transmit data to the Veltrix");
    EXPECT_EQ(child<QComboBox>("lstKeyboardIn")->toolTip(),
              "Select MIDI port from which Editor will remap keyboard data (for auditioning)");
    QStringList labels;
    for (auto* l : window->findChildren<QLabel*>()) {
        labels << l->text();
    }
    for (const char* text : {"MIDI In ", "MIDI Out ", "Midi Port Access"}) {
        EXPECT_TRUE(labels.contains(text)) << text;
    }
}

// Saved output 3 is device 2 plus the default entry, which is Synth.
TEST_F(SetupWindowTest, StartUpSelectsTheSavedPortsAndOpensThem) {
    start(0, 1, 3, true);
    EXPECT_TRUE(messages.empty());
    auto* out = child<QComboBox>("lstMidiOut");
    // Default entry plus the three devices: simulator, Keys, Synth.
    ASSERT_EQ(out->count(), 4);
    EXPECT_EQ(out->itemText(0), kDefaultOutputName);
    EXPECT_EQ(out->currentText(), "Synth");
    EXPECT_EQ(child<QComboBox>("lstMidiIn")->currentText(), "Veltrix Simulator");
    EXPECT_EQ(child<QComboBox>("lstKeyboardIn")->currentText(), "Keys");
    EXPECT_TRUE(child<QCheckBox>("chkActivate")->isChecked());
    EXPECT_TRUE(ports.inputOpen() && ports.keyboardOpen() && ports.outputOpen());
    EXPECT_FALSE(data->state.displayOnly);
    outgoing.sendSysEx(msg::requestEditBuffer());
    // The instrument is asked at once who it is, then the request follows on the same port.
    EXPECT_EQ(synthGot, (std::vector<Bytes>{msg::deviceInquiry(), msg::requestEditBuffer()}));
    EXPECT_EQ(window->settings().outputIndex, 3);
}

// Index 9 is past the end of every list, so each port falls back to index 0.
TEST_F(SetupWindowTest, InvalidSavedPortsFallBackWithAMessage) {
    start(9, 9, 9, true);
    EXPECT_EQ(
        messages,
        (std::vector<QString>{
            "MIDI IN -Veltrix- Sysex\nMidi IN Interface not set! Default to Veltrix Simulator",
            "MIDI OUT -Veltrix- Sysex\nMidi OUT Interface not set! Default to Default MIDI Out"}));
    EXPECT_EQ(child<QComboBox>("lstMidiIn")->currentIndex(), 0);
    EXPECT_EQ(child<QComboBox>("lstMidiOut")->currentIndex(), 0);
    // The keyboard's fallback is to stay off, so Keys is never opened.
    EXPECT_FALSE(child<QCheckBox>("chkActivate")->isChecked());
    const PortSettings s = window->settings();
    EXPECT_EQ(s.inputIndex, 0);
    EXPECT_EQ(s.outputIndex, 0);
    EXPECT_FALSE(s.keyboardActive);
    // Default output: the first device, the simulator.
    EXPECT_TRUE(ports.outputOpen());
    EXPECT_EQ(backend.openInputCount(keys), 0);
}

// With no devices there is nothing to fall back to, so the message ends with an empty device name
// and no input is opened.
TEST(SetupWindowNoDevices, ShowsTheMidiInMessageAndLeavesTheListEmpty) {
    VirtualMidiBackend empty;
    auto data = std::make_unique<InstrumentData>();
    Outgoing outgoing(data->state);
    PortLayer ports(empty, *data, outgoing, [](PortLayer::Task t) { t(); });
    ManualScheduler scheduler;
    std::vector<QString> messages;
    MidiSetupWindow::Hooks hooks;
    hooks.showMessage = [&](const QString& m) { messages.push_back(m); };
    MidiSetupWindow window(ports, data->state, outgoing, scheduler, hooks);
    window.initialise(PortSettings{});
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), "MIDI IN -Veltrix- Sysex\nMidi IN Interface not set! Default to ");
    EXPECT_EQ(window.findChild<QComboBox*>("lstMidiIn")->count(), 0);
    EXPECT_FALSE(ports.inputOpen());
}

// Showing the window polls the instrument; the reply comes back through the sysExFromInstrument
// hook set in SetUp and becomes the title.
TEST_F(SetupWindowTest, ShowingPollsAndTheReplyBecomesTheCaption) {
    start();
    window->show();
    EXPECT_EQ(window->windowTitle(), kPolyCaption);

    // With the model byte overridden, the next reply gives the generic "Device Unknown" title
    // instead of the model caption.
    simulator.instrument().setModelByteOverride(0x25);
    QTest::mouseClick(child<QPushButton>("cmdPoll"), Qt::LeftButton);
    EXPECT_EQ(window->windowTitle(), "Device Unknown");
    window->hide();
}

TEST_F(SetupWindowTest, DisableReleasesAndEnableReopensAndPollsLater) {
    start();
    auto* enableButton = child<QPushButton>("cmdEnable");
    auto* disableButton = child<QPushButton>("cmdDisable");

    QTest::mouseClick(disableButton, Qt::LeftButton);
    EXPECT_FALSE(ports.inputOpen() || ports.outputOpen() || ports.keyboardOpen());
    // With every port closed, the inquiry cannot go out, so the title stays at its plain value.
    EXPECT_EQ(window->windowTitle(), "Midi Setup"); // the poll could not leave
    // "Disable" red, "Enable " in the plain caption colour; the other way round after Enable.
    const QColor plain = QApplication::palette().color(QPalette::ButtonText);
    EXPECT_EQ(disableButton->palette().color(QPalette::ButtonText),
              theme::colour(theme::Colour::PortDisabledText));
    EXPECT_EQ(enableButton->palette().color(QPalette::ButtonText), plain);

    // Enabling reopens all three ports and saves the settings once, but it does not poll at once:
    // the poll is scheduled kPollDelayMs later.
    QTest::mouseClick(enableButton, Qt::LeftButton);
    EXPECT_TRUE(ports.inputOpen() && ports.outputOpen() && ports.keyboardOpen());
    EXPECT_EQ(enableButton->palette().color(QPalette::ButtonText),
              theme::colour(theme::Colour::PortEnabledText));
    EXPECT_EQ(disableButton->palette().color(QPalette::ButtonText), plain);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(window->windowTitle(), "Midi Setup");
    // One millisecond short of the delay nothing has happened, and the next millisecond brings the
    // reply into the title.
    scheduler.advance(kPollDelayMs - 1);
    EXPECT_EQ(window->windowTitle(), "Midi Setup");
    scheduler.advance(1);
    EXPECT_EQ(window->windowTitle(), kPolyCaption);
}

TEST_F(SetupWindowTest, ChoosingAnotherOutputReopensThePorts) {
    start();
    // synth + 1 because of the default entry at the top of the output list.
    child<QComboBox>("lstMidiOut")->setCurrentIndex(synth + 1);
    EXPECT_EQ(window->settings().outputIndex, synth + 1);
    outgoing.sendSysEx(msg::requestEditBuffer());
    // Exactly one message reaches Synth after the switch, and the change is saved once.
    EXPECT_EQ(synthGot.size(), 1U);
    EXPECT_EQ(saves, 1);
}

TEST_F(SetupWindowTest, ActivateRefusesTheInstrumentPort) {
    // Keyboard index 0 is the same port as the instrument input, so the window refuses to activate
    // it: the box unticks itself, no port opens and no notes-off is sent.
    start(0, 0, 1, false);
    auto* activate = child<QCheckBox>("chkActivate");
    QTest::mouseClick(activate, Qt::LeftButton);
    EXPECT_FALSE(activate->isChecked());
    EXPECT_FALSE(ports.keyboardOpen());
    EXPECT_EQ(notesOff, 0);

    // Index 1 is Keys, a port of its own, so activation now opens it and first sends all-notes-off
    // once.
    child<QComboBox>("lstKeyboardIn")->setCurrentIndex(keys);
    QTest::mouseClick(activate, Qt::LeftButton);
    EXPECT_TRUE(activate->isChecked());
    EXPECT_TRUE(ports.keyboardOpen());
    EXPECT_EQ(notesOff, 1);
    EXPECT_TRUE(window->settings().keyboardActive);
}

TEST_F(SetupWindowTest, ClockSensingWarnsWhenSwitchedOnAndSetsTheFilter) {
    start();
    auto* box = child<QCheckBox>("chkClockSensing");
    // MIDI clock on the instrument input is filtered out until clock sensing is switched on.
    EXPECT_TRUE(ports.filtered(Connection::InstrumentInput, kMidiClock));
    // Switching it on lifts the filter and shows two warnings; switching it off brings the filter
    // back without any message.
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(ports.settings().clockSensing);
    EXPECT_FALSE(ports.filtered(Connection::InstrumentInput, kMidiClock));
    EXPECT_EQ(messages,
              (std::vector<QString>{
                  "If Midi Interface looses connection with the editor - Do not use this feature. "
                  "Some Midi Interfaces do not reset correctly after receiving these type of "
                  "messages.",
                  "This feature will work only if Global setting MIDI SETTING SELECT is set "
                  "to\n-INTERNAL w/Clock-"}));
    messages.clear();
    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(ports.filtered(Connection::InstrumentInput, kMidiClock));

    QTest::mouseClick(child<QCheckBox>("chkPolyThru"), Qt::LeftButton);
    EXPECT_TRUE(window->settings().polyThru);
}

// The timing switch exists in every window but is shown only when the simulatorInstant hook is
// set.
TEST_F(SetupWindowTest, SimulatorSwitchIsOfferedOnlyWithABuiltInInstrument) {
    start();
    window->show();
    EXPECT_FALSE(child<QCheckBox>("chkSimInstant")->isVisible()); // the fixture has no hook
    window->hide();

    std::vector<bool> switched;
    MidiSetupWindow::Hooks hooks;
    hooks.simulatorInstant = [&switched](bool instant) { switched.push_back(instant); };
    // A second window over the same port layer, given only the simulator hook and never
    // initialised, is enough to check the switch.
    MidiSetupWindow withSimulator(ports, data->state, outgoing, scheduler, hooks);
    withSimulator.show();
    auto* box = withSimulator.findChild<QCheckBox*>(QStringLiteral("chkSimInstant"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible() && box->isEnabled());
    EXPECT_EQ(box->text(), "Built-in simulator answers at once (instant timing)");
    EXPECT_TRUE(box->toolTip().contains("MIDI cable"));
    EXPECT_TRUE(box->toolTip().contains("built-in \"Veltrix Simulator\""));
    EXPECT_FALSE(box->isChecked()); // the simulator starts at cable timing
    EXPECT_TRUE(box->focusPolicy() & Qt::TabFocus);
    // Reached from the keyboard: Tab from the box above it.
    withSimulator.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&withSimulator));
    auto* above = withSimulator.findChild<QCheckBox*>(QStringLiteral("chkPolyThru"));
    // The switch comes right after chkPolyThru in the tab order.
    above->setFocus(Qt::TabFocusReason);
    QTest::keyClick(above, Qt::Key_Tab);
    EXPECT_TRUE(box->hasFocus());

    QTest::mouseClick(box, Qt::LeftButton);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(switched, std::vector<bool>{true});

    // A screen reader finds it by name and can switch it back.
    QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(box);
    ASSERT_NE(a11y, nullptr);
    EXPECT_EQ(a11y->text(QAccessible::Name), "Built-in simulator answers at once");
    EXPECT_TRUE(a11y->state().checked);
    ASSERT_NE(a11y->actionInterface(), nullptr);
    a11y->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(a11y->state().checked);
    EXPECT_EQ(switched, (std::vector<bool>{true, false}));
    withSimulator.hide();
}

// Keys typed in a control go to the hooks first: plain S to the player, Shift+F to the shortcuts.
// Since both hooks say they handled the key, the output list keeps its selection rather than
// jumping to an item starting with S.
TEST_F(SetupWindowTest, KeysGoToThePlayerBeforeTheControls) {
    start();
    window->show();
    auto* list = child<QComboBox>("lstMidiOut");
    const int before = list->currentIndex();
    QTest::keyClick(list, Qt::Key_S);
    QTest::keyClick(list, Qt::Key_F, Qt::ShiftModifier);
    EXPECT_EQ(playerKeys, std::vector<int>{Qt::Key_S});
    ASSERT_FALSE(shortcutKeys.empty());
    EXPECT_EQ(shortcutKeys.back(), Qt::Key_F);
    EXPECT_EQ(list->currentIndex(), before);
    window->hide();
}

} // namespace
} // namespace veltrix
