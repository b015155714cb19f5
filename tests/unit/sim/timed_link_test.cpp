/*
 * Tests the timed link between the editor and the simulated instrument on a manual clock. Every
 * message delivered back to the editor is recorded with its arrival time. The cases check that the
 * request's cable time counts one way and the reply's the other, and that messages queue behind
 * earlier bytes. They also check that bytes arriving during a store wait in a bounded buffer whose
 * overflow is lost, that Instant timing delivers at once, and that per-item request counters add
 * up.
 */
#include "sim/timed_link.h"

#include <gtest/gtest.h>

#include "instrument/messages.h"

namespace veltrix {
namespace {

// One delivery to the editor, stamped with the clock's time in microseconds.
struct Arrival {
    std::int64_t atUs;
    Bytes message;
};

struct LinkTest : ::testing::Test {
    ManualScheduler clock;
    SimulatedInstrument sim{InstrumentModel::PolyVeltrix};
    // Members are built in declaration order, so clock and sim exist when the link is constructed
    // from them.
    TimedLink link{sim, clock};
    std::vector<Arrival> got;

    void SetUp() override {
        link.setDelivery([this](const Bytes& m) { got.push_back({clock.nowUs(), m}); });
    }
    // Program data of kProgramDataSize bytes all set to one value, easy to compare once stored.
    static std::string programData(char fill) { return std::string(kProgramDataSize, fill); }
};

TEST_F(LinkTest, ARequestIsAnsweredAfterBothWaysOfTheCable) {
    const Bytes request = msg::requestProgram(1, 5);
    link.fromEditor(request);
    clock.runUntilIdle();
    ASSERT_EQ(got.size(), 2U); // the Poly-Veltrix sends the name after the dump
    // The request is in at requestUs, the dump arrives its own wire time later, and the name
    // follows the dump's last byte by the name's wire time.
    const std::int64_t requestUs = wireUs(request.size());
    EXPECT_EQ(got[0].atUs, requestUs + wireUs(msglen::kProgramDump));
    EXPECT_EQ(got[1].atUs, got[0].atUs + wireUs(msglen::kProgramName));
    EXPECT_EQ(got[1].message.size(), msglen::kProgramName);
    // Counters are kept per opcode, bank and slot.
    EXPECT_EQ(link.counters().requestsFor(opcode::kRequestProgram, 1, 5), 1);
    EXPECT_TRUE(link.idle());
}

TEST_F(LinkTest, MessagesLeaveInOrderEachAfterTheBytesBeforeIt) {
    // Three requests sent at once queue on the cable; the replies queue on the way back.
    for (int slot = 0; slot < 3; ++slot) {
        link.fromEditor(msg::requestCombo(0, slot));
    }
    clock.runUntilIdle();
    ASSERT_EQ(got.size(), 3U);
    // Only the first request's arrival shows in the timing, because later replies wait behind the
    // longer dumps already going out.
    const std::int64_t firstIn = wireUs(msglen::kRequestSlot);
    EXPECT_EQ(got[0].atUs, firstIn + wireUs(msglen::kComboDump));
    for (std::size_t i = 1; i < got.size(); ++i) {
        // Byte 6 is the slot, so replies come back in request order.
        EXPECT_EQ(got[i].message[6], i);
        // The replies leave back to back: each one's bytes follow the one before.
        EXPECT_EQ(got[i].atUs, got[i - 1].atUs + wireUs(msglen::kComboDump));
    }
}

TEST_F(LinkTest, WhatArrivesWhileStoringWaitsInTheBufferAndWhatOverflowsIsLost) {
    SimTiming t;
    t.programStoreMs = 100;
    // Each name is 24 bytes: 60 bytes hold two of them and 12 bytes of the third.
    t.bufferBytes = 60;
    link.setTiming(t);
    link.fromEditor(msg::programDump(0, 0, programData(1)));
    // Two names (24 bytes each) fit the 60-byte buffer; the third's bytes overflow.
    link.fromEditor(msg::programName(0, 0, padName("One")));
    link.fromEditor(msg::programName(0, 1, padName("Two")));
    link.fromEditor(msg::programName(0, 2, padName("Three")));
    clock.runUntilIdle();
    EXPECT_EQ(sim.program(0, 0).data, programData(1));
    EXPECT_EQ(sim.program(0, 0).name, padName("One"));
    EXPECT_EQ(sim.program(0, 1).name, padName("Two"));
    // The third name never reaches its slot.
    EXPECT_NE(sim.program(0, 2).name, padName("Three"));
    EXPECT_EQ(link.counters().messagesLost, 1);
    // 72 bytes of names against a 60-byte buffer loses 12 bytes, all from the third message.
    EXPECT_EQ(link.counters().bytesLost, 3 * 24 - 60);
    EXPECT_EQ(link.counters().dumpsStored, 1);
}

TEST_F(LinkTest, ADumpSentAfterTheStoreTimeIsTakenWhole) {
    // Two Program items paced by their cable time plus a pause longer than the store time.
    SimTiming t;
    t.programStoreMs = 10;
    // The buffer is far smaller than a Program dump, so the second dump is only taken whole if it
    // arrives after the store ends.
    t.bufferBytes = 8;
    link.setTiming(t);
    const Bytes first = msg::programDump(0, 0, programData(2));
    link.fromEditor(first);
    // Waiting the first dump's wire time plus 11 ms passes both its arrival and the 10 ms store.
    clock.advance(wireMs(first.size()) + 11);
    link.fromEditor(msg::programDump(0, 1, programData(3)));
    clock.runUntilIdle();
    EXPECT_EQ(sim.program(0, 1).data, programData(3));
    EXPECT_EQ(link.counters().bytesLost, 0);
}

TEST_F(LinkTest, InstantTimingPassesEverythingAtOnce) {
    SimTiming t;
    t.mode = SimTiming::Mode::Instant;
    link.setTiming(t);
    link.fromEditor(msg::requestName(2, 3));
    ASSERT_EQ(got.size(), 1U);
    // The reply is delivered inside fromEditor, with the clock still at 0.
    EXPECT_EQ(got[0].atUs, 0);
}

TEST_F(LinkTest, SwitchedToInstantWhileMessagesAreOnTheCableKeepsTheirOrder) {
    link.fromEditor(msg::requestName(0, 1));
    link.fromEditor(msg::requestName(0, 2));
    clock.advance(1); // the first request is still arriving
    SimTiming t;
    t.mode = SimTiming::Mode::Instant;
    link.setTiming(t);
    link.fromEditor(msg::requestName(0, 3));
    clock.runUntilIdle();
    ASSERT_EQ(got.size(), 3U);
    for (std::size_t i = 0; i < got.size(); ++i) {
        // Slots come back 1, 2, 3 in send order, though the third was sent after the switch.
        EXPECT_EQ(got[i].message[6], i + 1);
    }
}

TEST_F(LinkTest, CountsEveryRequestPerItem) {
    SimTiming t;
    t.mode = SimTiming::Mode::Instant;
    link.setTiming(t);
    link.fromEditor(msg::requestWave(100));
    link.fromEditor(msg::requestWave(100));
    link.fromEditor(msg::requestName(0, 7));
    const LinkCounters& c = link.counters();
    EXPECT_EQ(c.requestsFor(opcode::kRequestWave, 100, 0), 2);
    EXPECT_EQ(c.requestsFor(opcode::kRequestName, 0, 7), 1);
    EXPECT_EQ(c.totalRequests(), 3);
    // Wave 100, asked for twice, is the most-requested item and the only repeated one.
    EXPECT_EQ(c.mostRequestsForOneItem(), 2);
    EXPECT_EQ(c.repeatedItems(), 1);
    EXPECT_NE(c.summary().find("3 requests for 2 items"), std::string::npos);
}

} // namespace
} // namespace veltrix
