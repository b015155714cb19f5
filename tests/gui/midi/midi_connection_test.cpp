// The MIDI setup window says in plain words whether the instrument is reached: connected with
// its model and OS, no reply on a named port, ports released or OFF-LINE; the simulated
// instrument answers behind a 31,250-baud cable, so the answer comes when the cable brings it.
// A MIDI system that could not be used stops being shown once the instrument answers through
// another port.

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "instrument/messages.h"
#include "midi/backends/virtual_backend.h"
#include "midi/midi_wire.h"
#include "midi/ui/midi_setup_window.h"
#include "sim/in_process_simulator.h"
#include "tests/support/screenshots.h"

namespace veltrix {
namespace {

constexpr std::size_t kInquiryBytes = 6;
constexpr std::size_t kInquiryReplyBytes = 15;

// A virtual MIDI system beside which another one could not be used.
class BackendWithBrokenSystem : public VirtualMidiBackend {
public:
    std::vector<std::string> takeProblems() override {
        return std::exchange(m_told, true) ? std::vector<std::string>{}
                                           : std::vector<std::string>{"ALSA: no sequencer"};
    }

private:
    bool m_told = false;
};

// The window on a virtual backend: the simulator (device 0) behind a cable, a port where
// nothing answers (device 1).
struct Rig {
    BackendWithBrokenSystem backend;
    ManualScheduler scheduler;
    InProcessSimulator simulator{backend, &scheduler, SimTiming{}};
    int silent = backend.addDevice("Silent Port");
    std::unique_ptr<InstrumentData> data = std::make_unique<InstrumentData>();
    Outgoing outgoing{data->state};
    PortLayer ports{backend, *data, outgoing, [](PortLayer::Task t) { t(); }};
    std::vector<QString> messages;
    std::vector<LinkStatus> told;
    std::unique_ptr<MidiSetupWindow> window;

    Rig() {
        MidiSetupWindow::Hooks hooks;
        hooks.showMessage = [this](const QString& m) { messages.push_back(m); };
        window = std::make_unique<MidiSetupWindow>(ports, data->state, outgoing, scheduler, hooks);
        ports.callbacks().sysExFromInstrument = [this](const Bytes& m) {
            if (isDeviceInquiryReply(m)) {
                window->deviceInquiryReply(m);
            }
        };
        QObject::connect(window.get(), &MidiSetupWindow::connectionChanged,
                         [this](const LinkStatus& s) { told.push_back(s); });
    }

    // Start-up with the simulator as MIDI In and the given device as MIDI Out.
    void start(int outputDevice) {
        PortSettings saved;
        saved.inputIndex = simulator.device();
        saved.outputIndex = outputDevice + 1; // list entry 0 is the default output
        window->initialise(saved);
    }
    [[nodiscard]] QString shown() const {
        return window->findChild<QLabel*>(QStringLiteral("lblConnection"))->text();
    }
    [[nodiscard]] QLabel* unusableNote() const {
        return window->findChild<QLabel*>(QStringLiteral("lblUnusableSystems"));
    }
};

// Time the inquiry and its answer take on the cable, in whole milliseconds rounded up.
int cableMs() {
    const std::int64_t us = wireUs(kInquiryBytes) + wireUs(kInquiryReplyBytes);
    return static_cast<int>((us + kUsPerMs - 1) / kUsPerMs);
}

TEST(MidiConnection, TheAnswerOrItsAbsenceIsSaidWhenTheCableBringsIt) {
    struct Case {
        const char* what;
        InstrumentModel model;
        SimulatedInstrument::Version version;
        int modelByte; // -1: the model's own
        bool silentPort;
        int answerMs; // when the state changes after the poll
        LinkState state;
        const char* text;
    };
    const Case cases[] = {
        {"Poly-Veltrix", InstrumentModel::PolyVeltrix, SimulatedInstrument::kDefaultVersion, -1,
         false, cableMs(), LinkState::Connected, "Connected: Poly-Veltrix, OS 5.2 / DSP 3.1"},
        {"mono Veltrix",
         InstrumentModel::Veltrix,
         {4, 1, 0, 2},
         -1,
         false,
         cableMs(),
         LinkState::Connected,
         "Connected: Veltrix, OS 1.4 / DSP 2.0"},
        {"another device", InstrumentModel::PolyVeltrix, SimulatedInstrument::kDefaultVersion, 0x25,
         false, cableMs(), LinkState::OtherDevice,
         "Device Unknown on Veltrix Simulator: the device that answered is not a Veltrix"},
        {"a port where nothing answers", InstrumentModel::PolyVeltrix,
         SimulatedInstrument::kDefaultVersion, -1, true, kInquiryTimeoutMs, LinkState::NoReply,
         "No reply from the instrument on Silent Port"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig rig;
        rig.simulator.instrument().setModel(c.model);
        rig.simulator.instrument().setVersion(c.version);
        if (c.modelByte >= 0) {
            rig.simulator.instrument().setModelByteOverride(c.modelByte);
        }
        const int output = c.silentPort ? rig.silent : rig.simulator.device();
        rig.start(output); // asks at once
        const std::string port = c.silentPort ? "Silent Port" : kSimulatorName;
        EXPECT_EQ(rig.window->connection().state, LinkState::Asking);
        EXPECT_EQ(rig.shown().toStdString(), "Asking the instrument on " + port + "...");
        rig.scheduler.advance(c.answerMs - 1);
        EXPECT_EQ(rig.window->connection().state, LinkState::Asking) << "before the answer";
        rig.scheduler.advance(1);
        EXPECT_EQ(rig.window->connection().state, c.state);
        EXPECT_EQ(rig.shown().toStdString(), c.text);
        ASSERT_FALSE(rig.told.empty());
        EXPECT_EQ(rig.told.back().text, c.text) << "the status bar is told too";
        const bool wrong = c.state != LinkState::Connected;
        EXPECT_EQ(rig.window->findChild<QLabel*>(QStringLiteral("lblConnectionAdvice"))
                      ->isVisibleTo(rig.window.get()),
                  wrong)
            << "what to do, when something is wrong";
        // A late answer still counts, and nothing is left waiting to undo it.
        rig.scheduler.runUntilIdle();
        EXPECT_EQ(rig.window->connection().state, c.state);
    }
}

TEST(MidiConnection, ReleasedFailedAndOfflinePortsAreSaidInWords) {
    Rig rig;
    rig.start(rig.simulator.device());
    rig.scheduler.runUntilIdle();
    ASSERT_EQ(rig.window->connection().state, LinkState::Connected);

    QTest::mouseClick(rig.window->findChild<QPushButton*>(QStringLiteral("cmdDisable")),
                      Qt::LeftButton);
    EXPECT_EQ(rig.shown(), "Not connected: ports disabled");
    QTest::mouseClick(rig.window->findChild<QPushButton*>(QStringLiteral("cmdPoll")),
                      Qt::LeftButton);
    EXPECT_EQ(rig.shown(), "Not connected: ports disabled") << "the poll cannot leave";

    QTest::mouseClick(rig.window->findChild<QPushButton*>(QStringLiteral("cmdEnable")),
                      Qt::LeftButton);
    EXPECT_EQ(rig.shown(), "MIDI ports open on Veltrix Simulator: instrument not asked yet");
    rig.scheduler.advance(kPollDelayMs + cableMs());
    EXPECT_EQ(rig.shown(), "Connected: Poly-Veltrix, OS 5.2 / DSP 3.1");

    rig.data->state.offlineEditing = true;
    rig.window->offlineChanged();
    EXPECT_EQ(rig.shown(), "Not connected: OFF-LINE editing is on");
    rig.window->poll();
    rig.scheduler.runUntilIdle();
    EXPECT_EQ(rig.shown(), "Not connected: OFF-LINE editing is on")
        << "an answer is not taken while OFF-LINE";
    rig.data->state.offlineEditing = false;
    rig.window->offlineChanged();
    EXPECT_EQ(rig.shown(), "MIDI ports open on Veltrix Simulator: instrument not asked yet");

    // A MIDI Out that cannot be opened (busy or gone) is named.
    rig.backend.setUnavailable(rig.silent, true);
    rig.window->findChild<QComboBox*>(QStringLiteral("lstMidiOut"))
        ->setCurrentIndex(rig.silent + 1);
    EXPECT_EQ(rig.shown(), "Not connected: MIDI Out Silent Port could not be opened");
    EXPECT_EQ(rig.window->connection().state, LinkState::PortFailed);
}

TEST(MidiConnection, ASystemThatCouldNotBeUsedIsNoLongerShownOnceAnotherPortWorks) {
    Rig rig;
    rig.start(rig.silent);
    rig.window->show();
    rig.scheduler.advance(kInquiryTimeoutMs);
    EXPECT_EQ(rig.shown(), "No reply from the instrument on Silent Port");
    ASSERT_NE(rig.unusableNote(), nullptr);
    EXPECT_TRUE(rig.unusableNote()->isVisible());
    EXPECT_EQ(rig.unusableNote()->text(), "Not usable: ALSA: no sequencer");

    // Another port: the instrument answers there.
    rig.window->findChild<QComboBox*>(QStringLiteral("lstMidiOut"))
        ->setCurrentIndex(rig.simulator.device() + 1);
    rig.scheduler.advance(kPollDelayMs + cableMs());
    EXPECT_EQ(rig.shown(), "Connected: Poly-Veltrix, OS 5.2 / DSP 3.1");
    EXPECT_FALSE(rig.unusableNote()->isVisible()) << "a stale error stays on screen";

    // Back to a port without an answer: the note matters again.
    rig.window->findChild<QComboBox*>(QStringLiteral("lstMidiOut"))
        ->setCurrentIndex(rig.silent + 1);
    rig.scheduler.advance(kPollDelayMs + kInquiryTimeoutMs);
    EXPECT_EQ(rig.shown(), "No reply from the instrument on Silent Port");
    EXPECT_TRUE(rig.unusableNote()->isVisible());
    rig.window->hide();
}

TEST(MidiConnection, TheStateIsReadInFullAndReachedFromTheKeyboard) {
    Rig rig;
    rig.start(rig.simulator.device());
    rig.window->show(); // asks again
    rig.scheduler.runUntilIdle();
    QApplication::processEvents();
    auto* line = rig.window->findChild<QLabel*>(QStringLiteral("lblConnection"));
    ASSERT_NE(line, nullptr);
    // A screen reader reads the state itself, and reaches it with Tab.
    QAccessibleInterface* a11y = QAccessible::queryAccessibleInterface(line);
    ASSERT_NE(a11y, nullptr);
    EXPECT_EQ(a11y->text(QAccessible::Name), "Connected: Poly-Veltrix, OS 5.2 / DSP 3.1");
    EXPECT_TRUE(line->focusPolicy() & Qt::TabFocus);
    // Not cut: the label is as high as its wrapped text needs.
    EXPECT_GE(line->height(), line->heightForWidth(line->width()));
    testing::saveScreenshot(rig.window.get(), QStringLiteral("midi_connected"));
    rig.window->hide();
}

} // namespace
} // namespace veltrix
