/*
 * Tests the recall engine through a RecallRig that joins it to a simulated instrument, advances it
 * block by block with run and runUntilIdle, and collects its outgoing MIDI in a sink. They check
 * that nothing is sent unless asked, that Send on play fires once per transport start, that
 * Program fetch and verified send work on both models, and that verify reports a difference. Combo
 * fetch with its parts, recall in Combo mode, a fetch with no answer and a Combo fetch from the
 * Veltrix model are covered as well.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "recall_rig.h"

namespace veltrix::recall {
namespace {

using testing::RecallRig;

// The edit buffer's data in the same string form that held Programs use, so the two compare
// directly.
std::string dataOf(const EditBuffer& buffer) {
    return dataFromEditBuffer(buffer);
}

// Even with Send on play and Verify both on, neither creation nor restore nor a transport that is
// already rolling sends anything within 200 blocks.
TEST(RecallEngine, SendsNothingUntilAskedNorOnCreationRestoreOrARollingTransport) {
    RecallRig source;
    source.engine.hold(programSound(InstrumentModel::PolyVeltrix, std::string(192, '\x11'), "A"),
                       "");
    // The state is saved by a separate engine so the restore cases receive a real Program.
    const Bytes saved = source.engine.saveState();
    struct Case {
        const char* what;
        bool restore;
        bool playing;
    };
    for (const Case& c : std::vector<Case>{{"created, transport stopped", false, false},
                                           {"created, transport rolling", false, true},
                                           {"restored, transport stopped", true, false},
                                           {"restored, transport rolling", true, true}}) {
        SCOPED_TRACE(c.what);
        RecallRig rig;
        rig.engine.setControl(Control::SendOnPlay, 1.0F);
        rig.engine.setControl(Control::Verify, 1.0F);
        rig.playing = c.playing;
        if (c.restore) {
            // Runs a few blocks first so the state reaches an engine that is already running.
            rig.run(3);
            ASSERT_TRUE(rig.engine.restoreState(saved));
        }
        rig.run(200);
        EXPECT_TRUE(rig.sink.events.empty());
    }
}

TEST(RecallEngine, SendOnPlaySendsOnceEachTimeTheTransportStarts) {
    RecallRig rig;
    rig.engine.hold(programSound(InstrumentModel::Veltrix, std::string(192, '\x22'), "B"), "");
    rig.engine.setControl(Control::SendOnPlay, 1.0F);
    rig.run(10);
    // Counts only messages of edit buffer dump length, so other traffic from the engine is not
    // counted.
    auto dumps = [&] {
        return std::count_if(rig.sink.events.begin(), rig.sink.events.end(), [](const auto& e) {
            return e.bytes.size() == msglen::kEditBufferDump;
        });
    };
    // The first start sends once, a stop sends nothing, a restart sends again, and with the switch
    // off a restart sends nothing.
    rig.playing = true;
    rig.run(500);
    EXPECT_EQ(dumps(), 1);
    rig.playing = false;
    rig.run(20);
    EXPECT_EQ(dumps(), 1);
    rig.playing = true;
    rig.run(20);
    EXPECT_EQ(dumps(), 2);
    rig.engine.setControl(Control::SendOnPlay, 0.0F);
    rig.playing = false;
    rig.run(20);
    rig.playing = true;
    rig.run(200);
    EXPECT_EQ(dumps(), 2);
}

TEST(RecallEngine, FetchesTheProgramAtCableTimingAndSendsItBackVerified) {
    for (const InstrumentModel model : {InstrumentModel::Veltrix, InstrumentModel::PolyVeltrix}) {
        SCOPED_TRACE(modelText(model));
        RecallRig rig(model);
        rig.sim.changeMainSetting(1, 2); // bank C
        rig.sim.changeMainSetting(0, 5); // slot 6
        rig.run(50);
        // What the instrument's edit buffer holds after selecting slot 6 of bank C is what Fetch
        // must bring back.
        const std::string wanted = dataOf(rig.sim.editBuffer(0));
        ASSERT_FALSE(rig.sim.program(2, 5).isEmpty());

        rig.press(Control::Fetch);
        EXPECT_TRUE(rig.engine.busy());
        rig.runUntilIdle();
        const RecallSound held = rig.engine.sound();
        ASSERT_EQ(held.kind, SoundKind::Program) << rig.engine.view().status;
        EXPECT_EQ(held.model, model);
        EXPECT_EQ(held.program.data, wanted);
        // The held name keeps the 16-character padding the instrument stores.
        EXPECT_EQ(held.name(), padName(rig.sim.program(2, 5).name));
        EXPECT_EQ(rig.engine.view().status, "Fetched: " + held.shownName());

        // Changes the edit buffer so the send has something to restore; the ASSERT_NE makes sure
        // the later equality comes from the send.
        rig.sim.turnParameter(10, 99);
        rig.sim.changeStep(3, 17);
        rig.run(20);
        ASSERT_NE(dataOf(rig.sim.editBuffer(0)), wanted);

        rig.engine.setControl(Control::Verify, 1.0F);
        rig.press(Control::Send);
        rig.runUntilIdle();
        EXPECT_EQ(dataOf(rig.sim.editBuffer(0)), wanted);
        EXPECT_EQ(rig.engine.view().status, "Recalled: " + held.shownName() + " (verified)");
        // Nothing may be lost on the link during fetch or send.
        EXPECT_EQ(rig.link.counters().messagesLost, 0);
    }
}

TEST(RecallEngine, VerifySaysWhatDiffersWhenTheInstrumentHoldsSomethingElse) {
    RecallRig rig;
    rig.press(Control::Fetch);
    rig.runUntilIdle();
    ASSERT_EQ(rig.engine.sound().kind, SoundKind::Program);
    rig.engine.setControl(Control::Verify, 1.0F);
    // The test expects the rig to make the instrument end up one value off what was sent, and
    // verify to report that one value.
    rig.alter = true;
    rig.press(Control::Send);
    rig.runUntilIdle();
    const std::string status = rig.engine.view().status;
    EXPECT_EQ(status.rfind("Not recalled: ", 0), 0U) << status;
    EXPECT_NE(status.find("1 value differs"), std::string::npos) << status;
}

TEST(RecallEngine, FetchesACombosWithItsPartsAndRecallsItInComboMode) {
    RecallRig rig;
    rig.sim.changeMainSetting(16, 7); // Combo slot 8
    rig.sim.changeMainSetting(17, 1); // bank B
    rig.run(20);
    const ComboRecord combo = rig.sim.combo(1, 7);
    ASSERT_FALSE(combo.isEmpty());

    rig.engine.setControl(Control::FetchCombo, 1.0F);
    rig.press(Control::Fetch);
    rig.runUntilIdle();
    const RecallSound held = rig.engine.sound();
    ASSERT_EQ(held.kind, SoundKind::Combo) << rig.engine.view().status;
    EXPECT_EQ(held.comboData, combo.data);
    // Each part's Program is looked up by the bank and slot bytes in that part's settings, in the
    // same layout that readSoundsFromFile uses.
    for (int part = 0; part < kPartCount; ++part) {
        const auto settings = static_cast<std::size_t>(part * kComboSettingsPerPart);
        const int bank = static_cast<unsigned char>(combo.data[settings + combo::kProgramBank]);
        const int slot = static_cast<unsigned char>(combo.data[settings + combo::kProgramSlot]);
        const auto& p = held.parts[static_cast<std::size_t>(part)];
        EXPECT_EQ(p.data, rig.sim.program(bank, slot).data) << "part " << part + 1;
        EXPECT_EQ(p.name, padName(rig.sim.program(bank, slot).name)) << "part " << part + 1;
    }

    // The instrument moves on: Program mode, another Combo, a knob on part 1.
    rig.sim.pressMode(1);
    rig.sim.changeMainSetting(16, 0);
    rig.sim.pressPart(0);
    rig.sim.turnParameter(20, 3);
    rig.sim.pressMode(0);
    rig.run(20);

    rig.engine.setControl(Control::Verify, 1.0F);
    rig.press(Control::Send);
    rig.runUntilIdle(60000);
    // The send must put the instrument back into Combo mode.
    EXPECT_EQ(rig.sim.comboMode(), 1);
    std::string comboNow;
    // Flattens the Combo edit buffer's sections into one string to compare with the held Combo
    // data.
    for (const auto& section : rig.sim.comboEditBuffer()) {
        for (const auto v : section) {
            comboNow.push_back(static_cast<char>(v));
        }
    }
    EXPECT_EQ(comboNow, held.comboData);
    for (int part = 0; part < kPartCount; ++part) {
        EXPECT_EQ(dataOf(rig.sim.editBuffer(part)), held.parts[static_cast<std::size_t>(part)].data)
            << "part " << part + 1;
    }
    EXPECT_EQ(rig.engine.view().status, "Recalled: " + held.shownName() + " (verified)");
    EXPECT_EQ(rig.link.counters().messagesLost, 0);
}

TEST(RecallEngine, FetchWithNoAnswerEndsWithItsMessageAndKeepsTheSound) {
    // With no connection the instrument never answers.
    RecallRig rig(InstrumentModel::PolyVeltrix, /*connected=*/false);
    const RecallSound before =
        programSound(InstrumentModel::PolyVeltrix, std::string(192, '\x05'), "Kept");
    rig.engine.hold(before, "");
    // Both kinds of fetch must end not busy, with the no-answer text, and leave the held sound
    // unchanged.
    for (const bool combo : {false, true}) {
        SCOPED_TRACE(combo ? "Combo" : "Program");
        rig.engine.setControl(Control::FetchCombo, combo ? 1.0F : 0.0F);
        rig.press(Control::Fetch);
        rig.runUntilIdle();
        EXPECT_FALSE(rig.engine.busy());
        EXPECT_NE(rig.engine.view().status.find(kNoAnswerText), std::string::npos)
            << rig.engine.view().status;
        EXPECT_EQ(rig.engine.sound(), before);
    }
}

// Fetching a Combo from the Veltrix model holds nothing and says it has no Combos.
TEST(RecallEngine, AComboFetchFromTheMonoModelSaysItHasNone) {
    RecallRig rig(InstrumentModel::Veltrix);
    rig.engine.setControl(Control::FetchCombo, 1.0F);
    rig.press(Control::Fetch);
    rig.runUntilIdle();
    EXPECT_TRUE(rig.engine.sound().empty());
    EXPECT_NE(rig.engine.view().status.find("no Combos"), std::string::npos);
}

} // namespace
} // namespace veltrix::recall
