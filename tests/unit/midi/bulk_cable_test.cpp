// Bulk jobs against an instrument behind a real MIDI cable: 31,250 baud each way, a store time
// after every dump, a small input buffer that loses what overflows. Everything runs in virtual
// time, so whole banks take milliseconds of the test's time and the outcome is the same on
// every run. An instrument that answers at once hides the faults these catch: requests asked
// twice when the Poly-Veltrix's name arrives after the next request went out, items sent
// faster than the cable carries them, late answers landing after the job.

#include <gtest/gtest.h>

#include "tests/unit/midi/bulk_test_rig.h"

namespace veltrix {
namespace {

using testing::BulkRig;

constexpr auto kMono = InstrumentModel::Veltrix;
constexpr auto kPoly = InstrumentModel::PolyVeltrix;
constexpr std::int64_t kAfterwardsMs = 60'000;

std::string modelName(InstrumentModel m) {
    return m == kPoly ? "Poly" : "mono";
}

struct CableRig : BulkRig {
    explicit CableRig(InstrumentModel model) : BulkRig(model, false, SimTiming{}) {}
    [[nodiscard]] const LinkCounters& counters() const { return link->counters(); }
    // What the instrument sends, with a chance to lose a message on the way.
    void loseOnTheWay(std::function<bool(const Bytes&)> lose) {
        link->setDelivery([this, lose = std::move(lose)](const Bytes& m) {
            if (!lose(m)) {
                backend.sendFromDevice(device, m);
            }
        });
    }
};

// What the editor keeps of a receive: the tables a job fills, and what it must leave alone.
struct Snapshot {
    ProgramBanks programs;
    ComboBanks combos;
    std::array<std::string, kWaveCount> waves;
    EditBuffers edit;
    std::array<std::string, kPartCount> editName;
    int bank = 0;
    int slot = 0;
    std::size_t sent = 0;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(const BulkRig& r) {
    return {r.data.programBanks,
            r.data.comboBanks,
            r.data.waveShapes,
            r.data.editBuffers,
            r.data.editName,
            r.data.state.currentProgramBank,
            r.data.state.currentProgramSlot,
            r.wire.size()};
}

struct Covers {
    std::vector<int> programBanks;
    bool waves = false;
    std::vector<int> comboBanks;
    int requests = 0; // items asked for, each exactly once
};

Covers coverage(InstrumentModel model, int job) {
    const int perProgramBank = model == kPoly ? kSlotsPerBank : 2 * kSlotsPerBank;
    const std::vector<int> allPrograms = {0, 1, 2, 3};
    const std::vector<int> allCombos =
        model == kPoly ? std::vector<int>{0, 1, 2} : std::vector<int>{};
    const int comboRequests = static_cast<int>(allCombos.size()) * kSlotsPerBank;
    switch (job) {
    case bulkjob::kUserWaves:
        return {{}, true, {}, kUserWaveCount};
    case bulkjob::kAllPrograms:
        return {allPrograms, false, allCombos, 4 * perProgramBank + comboRequests};
    case bulkjob::kEverything:
        return {allPrograms, true, allCombos, kUserWaveCount + 4 * perProgramBank + comboRequests};
    case bulkjob::kAllCombos:
        return {{}, false, {0, 1, 2}, 3 * kSlotsPerBank};
    default:
        if (job >= bulkjob::kComboBankA) {
            return {{}, false, {job - bulkjob::kComboBankA}, kSlotsPerBank};
        }
        return {{job - bulkjob::kProgramBankA}, false, {}, perProgramBank};
    }
}

void expectHolds(const BulkRig& r, const Covers& c) {
    for (const int b : c.programBanks) {
        for (int s = 0; s < kSlotsPerBank; ++s) {
            ASSERT_EQ(r.data.programBanks[b][s].data, r.sim.program(b, s).data) << slotLabel(b, s);
            ASSERT_EQ(r.data.programBanks[b][s].name, r.sim.program(b, s).name) << slotLabel(b, s);
        }
    }
    for (const int b : c.comboBanks) {
        for (int s = 0; s < kSlotsPerBank; ++s) {
            ASSERT_EQ(r.data.comboBanks[b][s], r.sim.combo(b, s)) << "Combo " << slotLabel(b, s);
        }
    }
    if (c.waves) {
        for (int w = kFirstUserWave; w < kWaveCount; ++w) {
            ASSERT_EQ(r.data.waveShapes[static_cast<std::size_t>(w)], r.sim.userWave(w)) << w;
        }
    }
}

void startReceive(BulkRig& r, int job) {
    r.receive.prepareJob(job);
    r.receive.open();
    r.receive.start();
}

TEST(BulkOverTheCable, EveryReceiveJobLandsWholeAskingForEachItemOnce) {
    struct Case {
        InstrumentModel model;
        int job;
    };
    const Case cases[] = {
        {kMono, bulkjob::kProgramBankA + 1}, {kMono, bulkjob::kUserWaves},
        {kMono, bulkjob::kAllPrograms},      {kMono, bulkjob::kEverything},
        {kPoly, bulkjob::kProgramBankA + 3}, {kPoly, bulkjob::kUserWaves},
        {kPoly, bulkjob::kAllPrograms},      {kPoly, bulkjob::kEverything},
        {kPoly, bulkjob::kComboBankA + 1},   {kPoly, bulkjob::kAllCombos},
    };
    for (const int pacing : {0, 1, 100}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(modelName(c.model) + " job " + std::to_string(c.job) + " pacing " +
                         std::to_string(pacing));
            CableRig r(c.model);
            r.receivePacing.values.fill(pacing);
            const Snapshot before = snapshot(r);
            startReceive(r, c.job);
            r.scheduler.runUntilIdle();

            EXPECT_FALSE(r.receive.isOpen());
            EXPECT_EQ(r.window.closes, 1);
            const Covers covers = coverage(c.model, c.job);
            expectHolds(r, covers);
            EXPECT_EQ(r.counters().totalRequests(), covers.requests);
            EXPECT_EQ(r.counters().mostRequestsForOneItem(), 1);
            EXPECT_EQ(r.counters().bytesLost, 0);
            EXPECT_EQ(r.receive.job().repeatsAsked, 0);
            // Nothing went to the edit buffers or the selection.
            EXPECT_EQ(r.data.editBuffers, before.edit);
            EXPECT_EQ(r.data.editName, before.editName);

            const Snapshot after = snapshot(r);
            r.scheduler.advance(kAfterwardsMs);
            EXPECT_EQ(snapshot(r), after);
        }
    }
}

TEST(BulkOverTheCable, EveryTransmitJobArrivesWholeWithNothingLostInTheBuffer) {
    struct Case {
        InstrumentModel model;
        int job;
        int dumps;
    };
    const Case cases[] = {
        {kMono, bulkjob::kProgramBankA + 2, 128}, {kMono, bulkjob::kEverything, 544},
        {kPoly, bulkjob::kProgramBankA, 128},     {kPoly, bulkjob::kUserWaves, 32},
        {kPoly, bulkjob::kAllPrograms, 512},      {kPoly, bulkjob::kEverything, 928},
        {kPoly, bulkjob::kComboBankA + 2, 128},   {kPoly, bulkjob::kAllCombos, 384},
    };
    for (const int pacing : {1, 100}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(modelName(c.model) + " job " + std::to_string(c.job) + " pacing " +
                         std::to_string(pacing));
            CableRig r(c.model);
            // The editor holds the instrument's own memory, one Program changed in every bank,
            // so what arrives is checked against something that differs from what was there.
            r.sim.copyMemoryTo(r.data);
            for (int b = 0; b < kProgramBankCount; ++b) {
                r.data.programBanks[b][b + 7].data = testing::sampleProgram(b + 40);
            }
            r.transmitPacing.values.fill(pacing);
            r.transmit.prepareJob(c.job);
            r.transmit.open();
            r.transmit.start();
            r.scheduler.runUntilIdle();

            EXPECT_NE(r.transmit.display().status.find("Sent!"), std::string::npos)
                << r.transmit.display().status;
            EXPECT_EQ(r.counters().dumpsStored, c.dumps);
            EXPECT_EQ(r.counters().bytesLost, 0);
            EXPECT_TRUE(r.link->idle());
            for (const int b : coverage(c.model, c.job).programBanks) {
                for (int s = 0; s < kSlotsPerBank; ++s) {
                    ASSERT_EQ(r.sim.program(b, s).data, r.data.programBanks[b][s].data)
                        << slotLabel(b, s);
                    ASSERT_EQ(r.sim.program(b, s).name, r.data.programBanks[b][s].name)
                        << slotLabel(b, s);
                }
            }
        }
    }
}

// A dump or a name lost on the cable is asked for again, and only that.
TEST(BulkOverTheCable, ALostDumpOrNameIsAskedAgain) {
    struct Case {
        InstrumentModel model;
        std::uint8_t lost; // opcode of the reply lost once, for slot B006
        std::uint8_t askedTwice;
        int requests;
    };
    const Case cases[] = {
        {kPoly, opcode::kProgramDump, opcode::kRequestProgram, 129},
        // The Poly's name is asked for on its own, once, when it does not follow the dump.
        {kPoly, opcode::kProgramName, 0, 129},
        {kMono, opcode::kProgramDump, opcode::kRequestProgram, 257},
        {kMono, opcode::kProgramName, opcode::kRequestName, 257},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(modelName(c.model) + " loses opcode " + std::to_string(c.lost));
        CableRig r(c.model);
        bool lostOnce = false;
        r.loseOnTheWay([&](const Bytes& m) {
            if (!lostOnce && m[4] == c.lost && m[5] == 1 && m[6] == 5) {
                lostOnce = true;
                return true;
            }
            return false;
        });
        startReceive(r, bulkjob::kProgramBankA + 1);
        r.scheduler.runUntilIdle();
        EXPECT_TRUE(lostOnce);
        EXPECT_FALSE(r.receive.isOpen());
        expectHolds(r, coverage(c.model, bulkjob::kProgramBankA + 1));
        EXPECT_EQ(r.counters().totalRequests(), c.requests);
        if (c.askedTwice != 0) {
            EXPECT_EQ(r.counters().requestsFor(c.askedTwice, 1, 5), 2);
            EXPECT_EQ(r.counters().mostRequestsForOneItem(), 2);
        } else {
            EXPECT_EQ(r.counters().requestsFor(opcode::kRequestProgram, 1, 5), 1);
            EXPECT_EQ(r.counters().requestsFor(opcode::kRequestName, 1, 5), 1);
        }
    }
}

TEST(BulkOverTheCable, TheWrongModelStopsTheJobWithAPlainMessage) {
    struct Case {
        InstrumentModel chosen;
        InstrumentModel attached;
        bool inquiryAnswered;
    };
    const Case cases[] = {
        {kMono, kPoly, false},
        {kPoly, kMono, false},
        {kMono, kPoly, true},
        {kPoly, kMono, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("chosen " + modelName(c.chosen) + (c.inquiryAnswered ? ", inquiry" : ""));
        CableRig r(c.chosen);
        r.sim.setModel(c.attached);
        if (c.inquiryAnswered) {
            r.out.sendSysEx(msg::deviceInquiry());
            r.scheduler.runUntilIdle();
            ASSERT_EQ(r.data.state.reportedModel, c.attached);
        }
        const Snapshot before = snapshot(r);
        startReceive(r, bulkjob::kProgramBankA);
        r.scheduler.runUntilIdle();
        const std::string text = wrongModelText(c.attached, c.chosen);
        EXPECT_EQ(r.receive.display().status, text);
        EXPECT_TRUE(r.receive.isOpen()); // the window stays with the reason
        EXPECT_FALSE(r.data.state.bulkTransfer);
        // An inquiry already told: nothing is asked. Otherwise the first Program shows it; the
        // mono setting may have asked for the second before the Poly's name came, no more.
        EXPECT_EQ(r.counters().totalRequests(), c.inquiryAnswered ? 0 : 2);
        EXPECT_EQ(r.data.editBuffers, before.edit);
        EXPECT_EQ(r.data.editName, before.editName);
        for (int s = 1; s < kSlotsPerBank; ++s) {
            ASSERT_EQ(r.data.programBanks[0][s], before.programs[0][s]) << s;
        }
        // Ports opened anew may lead to another instrument: what the last one said is forgotten.
        r.ports.openPorts();
        EXPECT_FALSE(r.data.state.reportedModel.has_value());
    }
}

// Closing the window while a request is on the cable: the answer comes all the same, tens of
// milliseconds later, and must change nothing (it used to load into the edit buffer, and a
// name rename the Program being edited).
TEST(BulkOverTheCable, AnswersArrivingAfterTheJobChangeNothing) {
    for (const auto model : {kMono, kPoly}) {
        SCOPED_TRACE(modelName(model));
        CableRig r(model);
        r.data.editName[0] = padName("My Own Sound");
        startReceive(r, bulkjob::kProgramBankA + 2);
        r.scheduler.advance(500);
        ASSERT_TRUE(r.data.state.bulkTransfer);
        // Close right after a request went out.
        const std::size_t asked = r.requests().size();
        while (r.requests().size() == asked) {
            r.scheduler.advance(1);
        }
        r.receive.close();
        const Snapshot closed = snapshot(r);
        r.scheduler.advance(kAfterwardsMs);
        EXPECT_EQ(snapshot(r), closed);
        EXPECT_EQ(r.data.editName[0], padName("My Own Sound"));

        // An ordinary request afterwards is answered as usual.
        r.out.sendSysEx(msg::requestName(2, 3));
        r.scheduler.runUntilIdle();
        EXPECT_EQ(r.data.editName[0], r.sim.program(2, 3).name);
    }
}

TEST(BulkOverTheCable, TransmitToAClosedOutputSaysSoAndNeverSent) {
    CableRig r(kPoly);
    r.sim.copyMemoryTo(r.data);
    r.transmitPacing.values.fill(1);
    r.transmit.prepareJob(bulkjob::kProgramBankA + 1);
    r.transmit.open();
    r.transmit.start();
    r.scheduler.advance(300); // a few items out
    r.ports.closePorts();
    r.scheduler.runUntilIdle();
    const std::string& status = r.transmit.display().status;
    EXPECT_EQ(status.find("Sent!"), std::string::npos);
    EXPECT_EQ(status.rfind("Program B00", 0), 0U) << status;
    EXPECT_NE(status.find("was not sent: no MIDI output is open"), std::string::npos) << status;
    EXPECT_TRUE(r.transmit.display().startEnabled);
    EXPECT_FALSE(r.data.state.bulkTransfer);
    EXPECT_EQ(r.status.fieldB, status);
}

} // namespace
} // namespace veltrix
