// The Program editor against the simulated instrument over the whole MIDI link: port layer,
// dispatcher, queues and stores. What reaches the instrument is tapped at the output port.

#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

#include "app/ui/pick_menu.h"
#include "editors/ui/program_editor_window.h"
#include "editors/ui/value_field.h"
#include "instrument/catalogue.h"
#include "instrument/editor_context.h"
#include "instrument/messages.h"
#include "instrument/stores.h"
#include "midi/backends/virtual_backend.h"
#include "midi/dispatcher.h"
#include "midi/incoming_queues.h"
#include "midi/port_layer.h"
#include "midi/scheduler.h"
#include "sim/in_process_simulator.h"
#include "tests/unit/instrument/recording_views.h"

namespace veltrix {
namespace {

// Records like the tests' port, and passes everything on to the real output.
struct Tap : testing::RecordingPort {
    MidiOutputPort* next = nullptr;
    bool send(const Bytes& m) override {
        RecordingPort::send(m);
        return next->send(m);
    }
};

struct LinkedEditor : ::testing::Test {
    VirtualMidiBackend backend;
    InProcessSimulator simulator{backend};
    std::unique_ptr<InstrumentData> data = std::make_unique<InstrumentData>();
    Catalogue catalogue;
    Outgoing outgoing{data->state};
    Views views;
    EditorContext context{*data, catalogue, outgoing, views};
    Stores stores{context};
    ManualScheduler scheduler;
    IncomingQueues queues{context, stores, scheduler};
    Dispatcher dispatcher{context, stores, queues};
    PortLayer ports{backend, *data, outgoing, [](PortLayer::Task t) { t(); }};
    PickMenuHolder menus{catalogue};
    Tap tap;
    std::unique_ptr<ProgramEditorWindow> window;

    void SetUp() override {
        ports.callbacks().sysExFromInstrument = [this](const Bytes& m) { dispatcher.dispatch(m); };
        ports.settings().inputIndex = simulator.device();
        ports.settings().outputIndex = simulator.device() + 1; // 0 is the default entry
        ports.openPorts();
        ASSERT_TRUE(ports.outputOpen());
        tap.next = outgoing.output();
        outgoing.setOutput(&tap);
        window = std::make_unique<ProgramEditorWindow>(context, stores.program,
                                                       KeyboardPlayerCallbacks{}, menus);
        window->resize(1366, 768);
        window->show();
    }

    QSlider* slider(int p) { return window->findChild<QSlider*>(QStringLiteral("qSv_%1").arg(p)); }
    ValueField* field(int p) {
        return window->findChild<ValueField*>(QStringLiteral("qSp_%1").arg(p));
    }
    QString text(int p, int v) const {
        return QString::fromLatin1(catalogue.textOfValueOrNoText(p, v).c_str());
    }
};

TEST_F(LinkedEditor, ReceivedProgramFillsTheWindowAndNothingGoesBack) {
    ProgramRecord sound = initialProgram();
    for (int p = 0; p < kProgramParameterCount; ++p) {
        const int lo = catalogue.minimum(p);
        sound.data[static_cast<std::size_t>(p)] =
            static_cast<char>(lo + (p * 29 + 3) % (catalogue.maximum(p) - lo + 1));
    }
    for (int s = 0; s < kStepCount; ++s) {
        sound.data[static_cast<std::size_t>(kFirstStepParameter + s)] = static_cast<char>(s);
    }
    simulator.instrument().setProgram(2, 9, sound);

    outgoing.sendIfOnline(msg::requestProgram(2, 9));
    EXPECT_EQ(tap.sent, std::vector<Bytes>{msg::requestProgram(2, 9)}); // the request only
    for (int p = 0; p < kProgramParameterCount; ++p) {
        const int v = static_cast<unsigned char>(sound.data[static_cast<std::size_t>(p)]);
        if (QSlider* s = slider(p)) {
            EXPECT_EQ(s->value(), v) << p;
        }
        if (ValueField* f = field(p)) {
            EXPECT_EQ(f->text(), text(p, v)) << p;
        }
    }
    EXPECT_FALSE(data->state.displayOnly);
}

TEST_F(LinkedEditor, EachSliderMoveIsOneMessageAndTheInstrumentFollows) {
    for (const auto& [p, v] : std::vector<std::pair<int, int>>{{16, 77}, {66, 120}, {110, 150}}) {
        tap.sent.clear();
        slider(p)->setValue(v);
        EXPECT_EQ(tap.sent, std::vector<Bytes>{msg::parameterChange(p, v)}) << p;
        EXPECT_EQ(simulator.instrument().editBuffer(0)[static_cast<std::size_t>(p)], v) << p;
        EXPECT_EQ(field(p)->text(), text(p, v));
    }
}

// The user moves a slider while a knob move from the instrument still waits for its queue's
// handler: the move is not lost to the guard against echoes. The knob's change lands first,
// then the user's, which reaches the instrument; the knob's value is not sent back.
TEST_F(LinkedEditor, ASliderMovedWhileAKnobMoveIsQueuedStillReachesTheInstrument) {
    tap.sent.clear();
    simulator.instrument().turnParameter(22, 99);
    simulator.instrument().turnParameter(16, 40);
    slider(16)->setValue(77);
    EXPECT_EQ(tap.sent, std::vector<Bytes>{msg::parameterChange(16, 77)});
    EXPECT_EQ(simulator.instrument().editBuffer(0)[16], 77);
    EXPECT_EQ(slider(22)->value(), 99); // applied before the user's move, as it came first
    scheduler.advance(kQueueIntervalMs);
    EXPECT_EQ(slider(16)->value(), 77);
    EXPECT_EQ(data->editBuffers[0][16], 77);
    EXPECT_EQ(tap.sent.size(), 1U);
}

TEST_F(LinkedEditor, KnobMovesOnTheInstrumentMoveTheSlidersSilently) {
    tap.sent.clear();
    simulator.instrument().turnParameter(22, 99);
    simulator.instrument().turnParameter(31, 12);
    scheduler.advance(kQueueIntervalMs);
    EXPECT_EQ(slider(22)->value(), 99);
    EXPECT_EQ(field(31)->text(), QStringLiteral("12"));
    EXPECT_TRUE(tap.sent.empty());
}

} // namespace
} // namespace veltrix
