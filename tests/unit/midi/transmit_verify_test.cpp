/*
 * Tests bulk transmit with verification. After a bank or phantom dump goes out, the transmitter
 * asks each sent slot back through a ScratchFetch, compares the replies with what it sent, and
 * reports the result in its display. VerifyRig builds on BulkRig's simulated instrument and
 * scheduler and makes bank B differ from the instrument before each send. Tests drive time through
 * the scheduler and inspect sent messages by opcode and send time.
 */
#include <gtest/gtest.h>

#include "midi/bulk_transmit.h"
#include "midi/scratch_fetch.h"
#include "tests/unit/midi/bulk_test_rig.h"

namespace veltrix {
namespace {

using testing::BulkRig;

constexpr int kBankB = 1;
// Program bank jobs are numbered from bulkjob::kProgramBankA, so bank B is the next job.
constexpr int kJobBankB = bulkjob::kProgramBankA + kBankB;

struct VerifyRig : BulkRig {
    explicit VerifyRig(InstrumentModel model = InstrumentModel::PolyVeltrix) : BulkRig(model) {
        // The editor holds what the instrument holds, renamed, so a send changes every slot.
        sim.copyMemoryTo(data);
        for (int s = 0; s < kSlotsPerBank; ++s) {
            ProgramRecord& p = data.programBanks[kBankB][s];
            p.name = padName("Mine " + slotLabel(kBankB, s));
            // A data byte changes as well as the name, so both parts of every slot differ from
            // what the instrument held.
            p.data[3] = static_cast<char>(s % 100);
        }
        // Replies go to fetch's scratch memory; receivePacing sets the pause after each reply.
        transmit.setVerifier(&fetch, &receivePacing);
        receivePacing.of(PacingKind::Programs) = 2; // 21 ms after each reply
    }
    // Verify is switched on before the job is prepared, then the window opens and the transfer
    // starts.
    void transmitWithVerify(int job) {
        transmit.setVerify(true);
        transmit.prepareJob(job);
        transmit.open();
        transmit.start();
    }
    [[nodiscard]] const BulkDisplay& shown() const { return transmit.display(); }

    // Built before the constructor body runs, so setVerifier receives a constructed fetch.
    ScratchFetch fetch{ctx, scheduler, dispatcher};
};

TEST(TransmitVerify, ABankSentWithVerifyEndsIdenticalAndTheBarCoversBothPhases) {
    VerifyRig r;
    r.transmitWithVerify(kJobBankB);
    // The bar counts one unit per slot sent and one per slot checked.
    EXPECT_EQ(r.shown().progressMaximum, 2 * kSlotsPerBank);
    r.scheduler.runUntilIdle();

    EXPECT_EQ(r.shown().status, "Verified: 128 of 128 identical");
    EXPECT_TRUE(r.shown().differences.empty());
    EXPECT_EQ(r.shown().progress, r.shown().progressMaximum);
    EXPECT_TRUE(r.shown().startEnabled);
    EXPECT_FALSE(r.shown().stopEnabled);
    // Every slot was asked for once, after the whole bank had gone out.
    const auto asked = r.sentWith(opcode::kRequestProgram);
    ASSERT_EQ(asked.size(), static_cast<std::size_t>(kSlotsPerBank));
    EXPECT_GT(asked.front().at, r.sentWith(opcode::kProgramName).back().at);
    // Requests keep the receive pause after each reply.
    EXPECT_GE(asked[1].at - asked[0].at, pacingIntervalMs(2));
    EXPECT_TRUE(r.state().bulkTransfer) << "the window is still open";
}

TEST(TransmitVerify, ACorruptedSlotIsNamedAndTheEditorKeepsItsOwnRecord) {
    for (const auto model : {InstrumentModel::PolyVeltrix, InstrumentModel::Veltrix}) {
        VerifyRig r(model);
        r.sim.corruptSlot(kBankB, 4);
        const ProgramBank before = r.data.programBanks[kBankB];
        r.transmitWithVerify(kJobBankB);
        r.scheduler.runUntilIdle();

        EXPECT_EQ(r.shown().status, "Verified: 127 of 128 identical");
        // Slot index 4 is shown one-based as B005, followed by the editor's name for it.
        EXPECT_EQ(r.shown().differences, std::vector<std::string>{"B005 Mine B005"});
        EXPECT_EQ(r.data.programBanks[kBankB], before) << "replies stay in scratch memory";
        // The mono Veltrix is asked for each name apart.
        const std::size_t names = model == InstrumentModel::Veltrix ? kSlotsPerBank : 0;
        EXPECT_EQ(r.sentWith(opcode::kRequestName).size(), names);
    }
}

TEST(TransmitVerify, StopDuringTheCheckLeavesTablesAloneAndAsksNothingMore) {
    VerifyRig r;
    r.transmitWithVerify(kJobBankB);
    // Time moves one unit at a time until ten requests are out, so the stop lands inside the check
    // phase.
    while (r.sentWith(opcode::kRequestProgram).size() < 10) {
        r.scheduler.advance(1);
    }
    const InstrumentData& d = r.data;
    const ProgramBanks banks = d.programBanks;
    const EditBuffers buffers = d.editBuffers;
    r.transmit.stop();
    const std::size_t asked = r.sentWith(opcode::kRequestProgram).size();
    r.scheduler.runUntilIdle();

    EXPECT_EQ(r.sentWith(opcode::kRequestProgram).size(), asked);
    EXPECT_EQ(r.shown().status.rfind("Verify stopped after ", 0), 0U) << r.shown().status;
    EXPECT_TRUE(r.shown().startEnabled);
    EXPECT_EQ(d.programBanks, banks);
    EXPECT_EQ(d.editBuffers, buffers);
}

TEST(TransmitVerify, StopWhileSendingAndAPhantomDumpIsCheckedAgainstWhatWasSent) {
    VerifyRig r;
    r.transmit.setVerify(true);
    r.transmit.prepareJob(kJobBankB);
    r.transmit.open();
    r.transmit.start();
    // Stopped 100 units into sending: the status starts "Stopped after", and no check follows.
    r.scheduler.advance(100);
    r.transmit.stop();
    EXPECT_EQ(r.shown().status.rfind("Stopped after ", 0), 0U) << r.shown().status;
    r.scheduler.runUntilIdle();
    EXPECT_TRUE(r.sentWith(opcode::kRequestProgram).empty()) << "no check of a stopped send";
    r.transmit.close();

    // Three slots copied from bank 0 and renamed, then dumped to bank 2. Only those three are
    // checked.
    ProgramBank phantom;
    for (const int slot : {2, 40, 127}) {
        phantom[static_cast<std::size_t>(slot)] = r.data.programBanks[0][slot];
        phantom[static_cast<std::size_t>(slot)].name = padName("Ghost " + std::to_string(slot));
    }
    r.transmit.preparePhantomDump(phantom, 2);
    r.transmit.open();
    r.transmit.start();
    r.scheduler.runUntilIdle();
    EXPECT_EQ(r.shown().status, "Verified: 3 of 3 identical");
    EXPECT_EQ(r.sentWith(opcode::kRequestProgram).size(), 3U);
    EXPECT_EQ(r.sim.program(2, 40).name, padName("Ghost 40"));
}

TEST(TransmitVerify, NoReplyStopsTheCheckWithAMessageAndOffItSendsAsBefore) {
    VerifyRig r;
    r.transmitWithVerify(kJobBankB);
    // Requests go unanswered. The first slot, B001, is asked four times, then the check stops with
    // that text.
    r.answering = false; // the instrument went away after storing the bank
    r.scheduler.runUntilIdle();
    EXPECT_EQ(r.shown().status, "No reply for Program B001 after 4 requests: check stopped");

    VerifyRig plain;
    plain.transmit.prepareJob(kJobBankB);
    plain.transmit.open();
    plain.transmit.start();
    plain.scheduler.runUntilIdle();
    EXPECT_EQ(plain.shown().status, "Program Bank B Sent!");
    // Without verify the bar has one unit per slot plus one more, and no slot is requested back.
    EXPECT_EQ(plain.shown().progressMaximum, kSlotsPerBank + 1);
    EXPECT_TRUE(plain.sentWith(opcode::kRequestProgram).empty());
}

} // namespace
} // namespace veltrix
