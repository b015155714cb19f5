/*
 * Tests the simulated instrument directly: requests go into receive, and every reply the simulator
 * sends is collected through its sender. The cases check reply lengths and opcodes for both models
 * and that dumps are stored and returned byte for byte. They also check that dumps of a wrong
 * length are ignored and that edits are routed by mode and part. Further cases cover panel moves
 * echoed as messages the editor parses, the device inquiry, sequencer transport and the demo
 * memory's contents. A last test reaches a simulator through the in-process wrapper and the port
 * layer.
 */
#include "sim/simulated_instrument.h"

#include <gtest/gtest.h>
#include <random>

#include "instrument/messages.h"
#include "midi/device_inquiry.h"
#include "midi/port_layer.h"
#include "sim/in_process_simulator.h"

namespace veltrix {
namespace {

// One simulator per test, its replies recorded; the generator is seeded so random data is the same
// on every run.
struct SimTest : ::testing::Test {
    SimulatedInstrument sim;
    std::vector<Bytes> replies;
    std::mt19937 rng{1234};

    // The sender is set before any test sends a message, so no reply is missed.
    void SetUp() override {
        sim.setSender([this](const Bytes& m) { replies.push_back(m); });
    }
    // The first reply (the Poly-Veltrix follows a Program with its name).
    Bytes ask(const Bytes& request) {
        replies.clear();
        sim.receive(request);
        // An empty Bytes means the request drew no reply.
        return replies.empty() ? Bytes{} : replies.front();
    }
    std::string randomData(std::size_t n) {
        std::string s(n, '\0');
        for (auto& c : s) {
            // Each byte takes the generator's low eight bits, so the data covers every byte value
            // from 0 to 255.
            c = static_cast<char>(rng() & 0xFF);
        }
        return s;
    }
};

// Each row gives the model, the request, the opcode expected at reply byte 4 and the reply's full
// length.
TEST_F(SimTest, EveryRequestIsAnsweredWithTheExactLength) {
    struct Case {
        InstrumentModel model;
        Bytes request;
        std::uint8_t opcode;
        std::size_t length;
    };
    const auto poly = InstrumentModel::PolyVeltrix;
    const auto mono = InstrumentModel::Veltrix;
    const Case cases[] = {
        {poly, msg::requestProgram(3, 127), opcode::kProgramDump, 228},
        {mono, msg::requestProgram(0, 0), opcode::kProgramDump, 228},
        {poly, msg::requestEditBuffer(), opcode::kEditBufferDump, 226},
        {poly, msg::requestName(2, 9), opcode::kProgramName, 24},
        {poly, msg::requestWave(96), opcode::kWaveDump, 300},
        {poly, msg::requestWave(127), opcode::kWaveDump, 300},
        {poly, msg::requestMainSettings(), opcode::kMainSettingsDump, 42},
        {mono, msg::requestMainSettings(), opcode::kMainSettingsDump, 38},
        {poly, msg::requestCombo(2, 127), opcode::kComboDump, 100},
    };
    for (const auto& c : cases) {
        sim.setModel(c.model);
        const Bytes r = ask(c.request);
        // The opcode is printed on failure to tell the rows apart.
        ASSERT_EQ(r.size(), c.length) << int(c.opcode);
        EXPECT_EQ(r.front(), kSysExStart);
        EXPECT_EQ(r.back(), kSysExEnd);
        EXPECT_EQ(r[4], c.opcode);
        // The editor's own classifier accepts every reply.
        const auto kind = parseMessage(r).kind;
        EXPECT_NE(kind, MessageKind::WrongLength);
        EXPECT_NE(kind, MessageKind::Unknown);
    }
    // Nothing to answer: factory waves, the Combo banks of the mono model, a fourth Combo bank.
    sim.setModel(mono);
    EXPECT_TRUE(ask(msg::requestCombo(0, 0)).empty());
    sim.setModel(poly);
    EXPECT_TRUE(ask(msg::requestWave(95)).empty());
    EXPECT_TRUE(ask(msg::requestCombo(3, 0)).empty());
    // A fifth Program bank, index 4, also draws no reply.
    EXPECT_TRUE(ask(msg::requestProgram(4, 0)).empty());
}

// The Poly-Veltrix sends a name message after the Program dump; the Veltrix sends the dump alone.
TEST_F(SimTest, OnlyThePolyFollowsAProgramWithItsName) {
    for (const auto model : {InstrumentModel::PolyVeltrix, InstrumentModel::Veltrix}) {
        sim.setModel(model);
        replies.clear();
        sim.receive(msg::requestProgram(2, 40));
        std::vector<Bytes> expected = {msg::programDump(2, 40, sim.program(2, 40).data)};
        if (model == InstrumentModel::PolyVeltrix) {
            // Demo names use the bank letter and the one-based slot: bank 2, slot 40 gives C041.
            expected.push_back(msg::programName(2, 40, "Sim Program C041"));
        }
        EXPECT_EQ(replies, expected);
    }
}

// Each dump is received, then the matching request must bring back the identical message.
TEST_F(SimTest, DumpsSentAreStoredAndComeBackByteIdentical) {
    const std::string program = randomData(kProgramDataSize);
    const std::string name = "Round Trip Name!";
    const std::string wave = randomData(kWaveDataSize);
    // The combo name fills the last kNameLength data bytes, so random data fills the rest.
    const std::string combo = randomData(kComboDataSize - kNameLength) + "Combo  Trip Name";
    const std::pair<Bytes, Bytes> cases[] = {
        {msg::programDump(1, 77, program), msg::requestProgram(1, 77)},
        {msg::programName(1, 77, name), msg::requestName(1, 77)},
        {msg::waveDump(101, wave), msg::requestWave(101)},
        {msg::comboDump(2, 3, combo), msg::requestCombo(2, 3)},
        {msg::editBufferDump(program), msg::requestEditBuffer()},
    };
    for (const auto& [dump, request] : cases) {
        sim.receive(dump);
        // dump[4] is the opcode, printed to tell the cases apart.
        EXPECT_EQ(ask(request), dump) << int(dump[4]);
    }
    EXPECT_EQ(sim.program(1, 77).data, program);
    EXPECT_EQ(sim.program(1, 77).name, name);
    EXPECT_EQ(sim.userWave(101), wave);
    EXPECT_EQ(sim.combo(2, 3).name, "Combo  Trip Name");
    // None of the dumps counts as ignored.
    EXPECT_EQ(sim.ignoredMessages(), 0);
}

TEST_F(SimTest, DumpsOfAWrongLengthAreIgnored) {
    const ProgramRecord before = sim.program(0, 1);
    Bytes shortDump = msg::programDump(0, 1, randomData(kProgramDataSize));
    // Cutting the last three bytes also removes the end marker.
    shortDump.erase(shortDump.end() - 3, shortDump.end());
    sim.receive(shortDump);
    sim.receive(msg::programDump(0, 1, "")); // an empty slot in a bulk send: no data bytes
    // Neither dump changes the slot, and each one adds to the ignored count.
    EXPECT_EQ(sim.program(0, 1), before);
    EXPECT_EQ(sim.ignoredMessages(), 2);
}

TEST_F(SimTest, ChangesGoToTheEditBufferOfTheSelectedPart) {
    sim.receive(msg::parameterChange(66, 250));
    sim.receive(msg::stepChange(63, 101));
    // Step changes land at kFirstStepParameter plus the step index, in the same buffer.
    EXPECT_EQ(sim.editBuffer(0)[66], 250);
    EXPECT_EQ(sim.editBuffer(0)[kFirstStepParameter + 63], 101);

    // Mode 1 with part 2 selected sends parameter changes to part 2's buffer instead of part 0's.
    sim.receive(msg::switchMode(1));
    sim.receive(msg::selectComboPart(2));
    sim.receive(msg::parameterChange(5, 77));
    EXPECT_EQ(sim.comboMode(), 1);
    EXPECT_EQ(sim.currentPart(), 2);
    EXPECT_EQ(sim.editBuffer(2)[5], 77);
    EXPECT_NE(sim.editBuffer(0)[5], 77);

    // The first argument picks the row of the combo edit buffer and the second the field in it.
    sim.receive(msg::comboChange(2, combo::kTranspose, 40));
    sim.receive(msg::comboChange(4, 0, 'Q'));
    EXPECT_EQ(sim.comboEditBuffer()[2][combo::kTranspose], 40);
    EXPECT_EQ(sim.comboEditBuffer()[4][0], 'Q');

    sim.receive(msg::mainSettingsChange(4, 133));
    EXPECT_EQ(sim.mainSettings()[4], 133);

    // Leaving mode 1 puts the current part back to 0.
    sim.receive(msg::switchMode(0));
    EXPECT_EQ(sim.currentPart(), 0);
}

// Main setting 1 picks the bank and setting 0 the slot; setting the slot loads that Program into
// edit buffer 0.
TEST_F(SimTest, SelectingAProgramOnTheMainSettingsLoadsItsEditBuffer) {
    sim.receive(msg::mainSettingsChange(1, 2)); // bank C
    sim.receive(msg::mainSettingsChange(0, 40));
    EXPECT_EQ(dataFromEditBuffer(sim.editBuffer(0)), sim.program(2, 40).data);
    // The edit-buffer dump then carries the loaded Program's data.
    EXPECT_EQ(ask(msg::requestEditBuffer()), msg::editBufferDump(sim.program(2, 40).data));
}

TEST_F(SimTest, AnswersTheDeviceInquiryAsEitherModel) {
    const Bytes inquiry = msg::deviceInquiry();
    EXPECT_EQ(deviceInquiryCaption(ask(inquiry)),
              " Ombrel - Poly-Veltrix Rom Software Version : PIC 5.2 / DSP 3.1");
    sim.setModel(InstrumentModel::Veltrix);
    // The four version numbers show as PIC 8.9 / DSP 6.7, so each pair is printed second number
    // first.
    sim.setVersion({9, 8, 7, 6});
    const Bytes r = ask(inquiry);
    EXPECT_EQ(r.size(), msglen::kDeviceInquiryReply);
    EXPECT_EQ(deviceInquiryCaption(r),
              " Ombrel - Veltrix Rom Software Version : PIC 8.9 / DSP 6.7");
    // With a model byte the caption does not recognise, the editor shows Device Unknown.
    sim.setModelByteOverride(0x40);
    EXPECT_EQ(deviceInquiryCaption(ask(inquiry)), "Device Unknown");
    // Another instrument's device number is not ours to answer.
    EXPECT_TRUE(ask({0xF0, 0x7E, 0x05, 0x06, 0x01, 0xF7}).empty());
}

TEST_F(SimTest, PanelMovesApplyAndAreSentAsTheEditorParsesThem) {
    sim.turnParameter(12, 200);
    sim.changeStep(3, 101);
    EXPECT_EQ(sim.editBuffer(0)[12], 200);
    EXPECT_EQ(sim.editBuffer(0)[kFirstStepParameter + 3], 101);
    sim.changeMainSetting(14, 9);
    sim.changeCombo(3, 5, 1);
    sim.pressMode(1);
    sim.pressPart(3);
    // Each of the six panel moves sends exactly one message, in call order.
    ASSERT_EQ(replies.size(), 6U);
    const auto p = parseMessage(replies[0]);
    EXPECT_EQ(p.kind, MessageKind::ParameterChange);
    EXPECT_EQ(p.index, 12);
    EXPECT_EQ(p.value, 200);
    EXPECT_EQ(replies[1], msg::stepChange(3, 101));
    EXPECT_EQ(replies[2], msg::mainSettingsChange(14, 9));
    // The combo change for part 3, field 5 is sent under index 53.
    EXPECT_EQ(parseMessage(replies[3]).index, 53);
    EXPECT_EQ(parseMessage(replies[4]).kind, MessageKind::ComboMode);
    EXPECT_EQ(parseMessage(replies[5]).kind, MessageKind::SelectPart);
    EXPECT_EQ(sim.comboEditBuffer()[3][5], 1);
    EXPECT_EQ(sim.currentPart(), 3);
}

TEST_F(SimTest, FollowsTheSequencerTransport) {
    // Start and Stop are single real-time bytes, not SysEx.
    sim.receive({kMidiStart});
    EXPECT_TRUE(sim.sequencerRunning());
    sim.receive({kMidiStop});
    EXPECT_FALSE(sim.sequencerRunning());
    sim.receive(msg::sequencerReset());
    EXPECT_EQ(sim.sequencerResets(), 1);
}

TEST_F(SimTest, DemoMemoryIsValidForTheEditor) {
    for (int b = 0; b < kProgramBankCount; ++b) {
        for (int s = 0; s < kSlotsPerBank; ++s) {
            const auto& p = sim.program(b, s);
            ASSERT_FALSE(p.isEmpty());
            ASSERT_EQ(p.name.size(), static_cast<std::size_t>(kNameLength));
            for (int step = 0; step < kStepCount; ++step) {
                // Step values are read unsigned and must not exceed that step's maximum.
                ASSERT_LE(static_cast<unsigned char>(p.data[kFirstStepParameter + step]),
                          stepMaximum(step));
            }
        }
    }
    // The last slot of bank D is numbered 128.
    EXPECT_EQ(sim.program(3, 127).name, "Sim Program D128");
    // A combo's name is the tail of its data from kComboNameOffset.
    EXPECT_EQ(sim.combo(1, 0).data.substr(kComboNameOffset), sim.combo(1, 0).name);
}

// The in-process device behind the virtual backend, reached through the port layer.
TEST(InProcessSimulator, AnswersThroughThePortLayer) {
    VirtualMidiBackend backend;
    InProcessSimulator simulator(backend);
    auto data = std::make_unique<InstrumentData>();
    Outgoing outgoing(data->state);
    // The task runner runs each task at once, so replies arrive inside sendSysEx.
    PortLayer ports(backend, *data, outgoing, [](PortLayer::Task t) { t(); });
    std::vector<Bytes> received;
    ports.callbacks().sysExFromInstrument = [&](const Bytes& m) { received.push_back(m); };
    // The virtual backend lists the simulator's input as its only device.
    EXPECT_EQ(ports.inputDeviceNames(), std::vector<std::string>{"Veltrix Simulator"});
    ports.openPorts(); // input 0, default output: both the simulator
    outgoing.sendSysEx(msg::requestProgram(0, 3));
    outgoing.sendSysEx(msg::deviceInquiry());
    // Three replies come back: the Program dump and its name, then the inquiry reply.
    ASSERT_EQ(received.size(), 3U);
    EXPECT_EQ(received[0], msg::programDump(0, 3, simulator.instrument().program(0, 3).data));
    EXPECT_EQ(received[1], msg::programName(0, 3, simulator.instrument().program(0, 3).name));
    EXPECT_FALSE(deviceInquiryCaption(received[2]).empty());
}

} // namespace
} // namespace veltrix
