/*
 * Checks the bulk transmit engine against the simulated instrument. fillEditor gives the editor a
 * memory unlike the simulator's; each test then prepares, opens and starts a job or a phantom bank
 * dump and moves the manual scheduler on in virtual time. Results are read from the wire as
 * recorded with microsecond times, from the engine's display and queue, from the bank-window
 * refreshes in the rig's log, and from the simulator's memory afterwards. Each item leaves only
 * after a pause and after the previous item has crossed the cable, so the timing helpers rebuild
 * the expected send times from the engine's own queue and wireUs.
 */
#include "midi/bulk_transmit.h"

#include <gtest/gtest.h>

#include "tests/unit/midi/bulk_test_rig.h"

namespace veltrix {
namespace {

using testing::BulkRig;

// B006 (bank 1, slot 5) is the one Program slot fillEditor leaves without data. Its dump is at
// index 128 + 5 among the dumps, because bank A's 128 come first.
constexpr int kEmptyBank = 1;
constexpr int kEmptySlot = 5;

// Each slot gets a name carrying its own label, so a name sent to the wrong slot fails the
// comparison.
std::string editorName(const char* kind, int bank, int slot) {
    return padName(std::string(kind) + " " + slotLabel(bank, slot));
}

// A Combo built from initialCombo, with slot-derived bytes and the editor's name written into the
// data at kComboNameOffset. With 128 slots a bank, bank 2 slot 43 gets Program slot (43 × 5 + 2) %
// 128 = 89 and volume 43.
std::string comboData(int bank, int slot) {
    std::string d = initialCombo().data;
    d[combo::kProgramSlot] = static_cast<char>((slot * 5 + bank) % kSlotsPerBank);
    d[combo::kVolume] = static_cast<char>(slot % 128);
    d.replace(kComboNameOffset, kNameLength, editorName("Editor Combo", bank, slot));
    return d;
}

ProgramRecord program(std::string data, const std::string& name) {
    ProgramRecord p;
    p.data = std::move(data);
    p.name = name;
    return p;
}

// A byte pattern that differs from wave to wave: byte i of wave w is (13i + 7w) & 0xFF, so wave 96
// begins with 672 & 0xFF = 160.
std::string waveData(int wave) {
    std::string w(kWaveDataSize, '\0');
    for (int i = 0; i < kWaveDataSize; ++i) {
        w[static_cast<std::size_t>(i)] = static_cast<char>((i * 13 + wave * 7) & 0xFF);
    }
    return w;
}

// The editor's memory, different from the simulator's own, with one empty Program slot.
void fillEditor(BulkRig& r) {
    for (int b = 0; b < kProgramBankCount; ++b) {
        for (int s = 0; s < kSlotsPerBank; ++s) {
            r.data.programBanks[b][s] =
                program(testing::sampleProgram(b * 31 + s), editorName("Editor", b, s));
        }
    }
    // Empty data with a padded name: the test expects this dump to go out with no data bytes while
    // the name still reaches the instrument.
    r.data.programBanks[kEmptyBank][kEmptySlot] = program({}, padName("Empty Slot"));
    for (int c = 0; c < kComboBankCount; ++c) {
        for (int s = 0; s < kSlotsPerBank; ++s) {
            r.data.comboBanks[c][s] = {comboData(c, s), editorName("Editor Combo", c, s)};
        }
    }
    for (int w = kFirstUserWave; w < kWaveCount; ++w) {
        r.data.waveShapes[static_cast<std::size_t>(w)] = waveData(w);
    }
}

// Start arms the first send one pause later, so nothing leaves until the scheduler moves.
void startJob(BulkRig& r, int job) {
    r.transmit.prepareJob(job);
    r.transmit.open();
    r.transmit.start();
}

// When item n (from 0) of the queue leaves: one pause after Start, then each item after the one
// before it has crossed the cable and the pause has passed.
std::int64_t itemLeavesUs(const BulkRig& r, std::size_t n, int pauseMs) {
    // With an 11 ms pause and Program items of 80,640 µs, item 0 leaves at 11,000 µs and item 1 at
    // 11,000 + 80,640 + 11,000 = 102,640 µs. The helper reads the engine's queue, so prepareJob
    // must have run first.
    std::int64_t us = pauseMs * 1000LL;
    for (std::size_t i = 0; i < n; ++i) {
        us += wireUs(r.transmit.queue()[i].size()) + pauseMs * 1000LL;
    }
    return us;
}

// Virtual milliseconds after Start by which n items have gone out.
std::int64_t msForItems(const BulkRig& r, std::size_t n, int pauseMs) {
    // Rounds up to whole milliseconds: two Program items at an 11 ms pause are out by 103 ms.
    return n == 0 ? 0 : (itemLeavesUs(r, n - 1, pauseMs) + 999) / 1000;
}

// Returns the wire's size when no message has the opcode, so a missing kind compares as coming
// last.
std::size_t firstIndexWith(const BulkRig& r, std::uint8_t op) {
    for (std::size_t i = 0; i < r.wire.size(); ++i) {
        if (r.wire[i].bytes[4] == op) {
            return i;
        }
    }
    return r.wire.size();
}

// Everything runs to its end, after which the simulator must hold the editor's Programs, names and
// user waves, and on the Poly-Veltrix its Combos too.
TEST(BulkTransmit, AllDataLeavesTheInstrumentHoldingTheEditorsMemory) {
    struct Case {
        InstrumentModel model;
        bool offline; // OFF-LINE editing does not hold back a bulk transmit
        std::size_t combos;
    };
    for (const Case c : {Case{InstrumentModel::Veltrix, true, 0},
                         Case{InstrumentModel::PolyVeltrix, false, 384}}) {
        SCOPED_TRACE(static_cast<int>(c.model));
        BulkRig r(c.model);
        fillEditor(r);
        r.data.state.offlineEditing = c.offline;
        const ProgramRecord untouched = r.sim.program(kEmptyBank, kEmptySlot);
        startJob(r, bulkjob::kEverything);
        r.scheduler.runUntilIdle();

        EXPECT_EQ(r.sentWith(opcode::kProgramDump).size(), 512U);
        EXPECT_EQ(r.sentWith(opcode::kProgramName).size(), 512U);
        EXPECT_EQ(r.sentWith(opcode::kWaveDump).size(), 32U);
        EXPECT_EQ(r.sentWith(opcode::kComboDump).size(), c.combos);
        // Waves go out before Combos.
        EXPECT_LT(firstIndexWith(r, opcode::kWaveDump), firstIndexWith(r, opcode::kComboDump));
        // A Program's dump and name leave as one item, in the same millisecond.
        EXPECT_EQ(r.sentWith(opcode::kProgramDump).back().at,
                  r.sentWith(opcode::kProgramName).back().at);

        for (int b = 0; b < kProgramBankCount; ++b) {
            for (int s = 0; s < kSlotsPerBank; ++s) {
                const ProgramRecord& mine = r.data.programBanks[b][s];
                if (b == kEmptyBank && s == kEmptySlot) {
                    // Sent without data bytes, which the instrument ignores; the name goes.
                    EXPECT_EQ(r.sim.program(b, s).data, untouched.data);
                    EXPECT_EQ(r.sim.program(b, s).name, mine.name);
                    continue;
                }
                ASSERT_EQ(r.sim.program(b, s).data, mine.data) << slotLabel(b, s);
                ASSERT_EQ(r.sim.program(b, s).name, mine.name) << slotLabel(b, s);
            }
        }
        // The empty slot's dump is eight bytes, carrying bank and slot but no data bytes.
        EXPECT_EQ(r.sentWith(opcode::kProgramDump)[128 + kEmptySlot].bytes,
                  (Bytes{0xF0, 1, 0x20, 1, 2, kEmptyBank, kEmptySlot, 0xF7}));
        for (int w = kFirstUserWave; w < kWaveCount; ++w) {
            ASSERT_EQ(r.sim.userWave(w), waveData(w)) << w;
        }
        if (c.combos > 0) {
            for (int b = 0; b < kComboBankCount; ++b) {
                for (int s = 0; s < kSlotsPerBank; ++s) {
                    ASSERT_EQ(r.sim.combo(b, s), r.data.comboBanks[b][s]) << slotLabel(b, s);
                }
            }
        }
        // The data-less dump is the only message the simulator ignored in the whole run.
        EXPECT_EQ(r.sim.ignoredMessages(), 1); // the empty slot's dump
    }
}

// On the mono instrument, Everything ends with the waves, and the engine closes its window and
// resets job and transfer flag. On the Poly-Veltrix it ends at the Combo stage with the window
// open, Start enabled and the job left as All Combos.
TEST(BulkTransmit, EndOfEverythingDependsOnTheModel) {
    BulkRig mono(InstrumentModel::Veltrix);
    startJob(mono, bulkjob::kEverything);
    mono.scheduler.runUntilIdle();
    EXPECT_FALSE(mono.transmit.isOpen());
    EXPECT_EQ(mono.window.closes, 1);
    EXPECT_EQ(mono.transmit.display().status, "Wave Shape Bank Sent!");
    EXPECT_EQ(mono.data.state.bulkJob, bulkjob::kNone);
    EXPECT_FALSE(mono.data.state.bulkTransfer);

    BulkRig poly(InstrumentModel::PolyVeltrix);
    startJob(poly, bulkjob::kEverything);
    poly.scheduler.runUntilIdle();
    EXPECT_TRUE(poly.transmit.isOpen());
    EXPECT_EQ(poly.window.closes, 0);
    EXPECT_EQ(poly.transmit.display().status, "Combo Banks A - B - C  Sent!");
    EXPECT_TRUE(poly.transmit.display().startEnabled);
    EXPECT_EQ(poly.data.state.bulkJob, bulkjob::kAllCombos);
}

// The pause comes on top of the item's time on the cable: a Program item (dump and name, 252
// bytes) takes 80.64 ms at 31,250 baud, and the next one may not leave before it is through.
TEST(BulkTransmit, PacingSetsThePauseAfterEachItemHasCrossedTheCable) {
    // The pause is 10 × value + 1 ms with the value raised to at least 1, and 250 gives the same
    // 1001 ms as 100, so the pause is capped while the stored value is kept. Opening rewrites each
    // kind's value of 0 or below to 1, hence {kept, 1, 1, 1}. With 37, dumps leave at 371,000,
    // 822,640 and 1,274,280 µs.
    struct Case {
        int value;
        int pauseMs;
        int keptValue; // opening raises 0 and below to 1; the slider shows at most 100
    };
    for (const Case c : {Case{1, 11, 1}, Case{100, 1001, 100}, Case{0, 11, 1}, Case{-4, 11, 1},
                         Case{37, 371, 37}, Case{250, 1001, 250}}) {
        SCOPED_TRACE(c.value);
        BulkRig r;
        fillEditor(r);
        r.transmitPacing.values = {c.value, 0, -1, 0};
        startJob(r, bulkjob::kProgramBankA + 1);
        EXPECT_EQ(r.transmitPacing.values,
                  (std::array<int, kPacingKindCount>{c.keptValue, 1, 1, 1}));
        EXPECT_EQ(r.transmit.display().pacing, std::min(c.keptValue, kPacingMaximum));
        r.scheduler.advance(3LL * (c.pauseMs + 81));
        const auto dumps = r.sentWith(opcode::kProgramDump);
        ASSERT_EQ(dumps.size(), 3U);
        const std::int64_t item = wireUs(msglen::kProgramDump + msglen::kProgramName);
        ASSERT_EQ(item, 80640);
        for (std::size_t i = 0; i < dumps.size(); ++i) {
            EXPECT_EQ(dumps[i].atUs, c.pauseMs * 1000LL + static_cast<std::int64_t>(i) *
                                                              (item + c.pauseMs * 1000LL));
        }
    }
}

// The first item waits one pause after Start. With values {2, 3, 4, 5}, Program jobs wait 21 ms,
// waves 31 ms, Everything 41 ms and Combos 51 ms.
TEST(BulkTransmit, EachKindOfJobHasItsOwnPacing) {
    const std::pair<int, int> cases[] = {
        {bulkjob::kProgramBankA, 21}, {bulkjob::kAllPrograms, 21}, {bulkjob::kUserWaves, 31},
        {bulkjob::kEverything, 41},   {bulkjob::kComboBankA, 51},  {bulkjob::kAllCombos, 51},
    };
    for (const auto& [job, interval] : cases) {
        SCOPED_TRACE(job);
        BulkRig r;
        r.transmitPacing.values = {2, 3, 4, 5};
        startJob(r, job);
        r.scheduler.advance(interval - 1);
        EXPECT_TRUE(r.wire.empty());
        r.scheduler.advance(1);
        EXPECT_FALSE(r.wire.empty());
    }
}

// The slider moves at 120 ms, while the second wave is on the cable until 214 ms. The new 501 ms
// pause follows that, so the third wave leaves at 715 ms rather than at 225.
TEST(BulkTransmit, MovingTheSliderRepacesARunningJobAndKeepsTheValue) {
    BulkRig r;
    r.transmitPacing.values = {1, 1, 1, 1};
    startJob(r, bulkjob::kUserWaves);
    // A Wave Shape dump (300 bytes) takes 96 ms on the cable: waves leave at 11 and 118 ms.
    r.scheduler.advance(120);
    ASSERT_EQ(r.sentWith(opcode::kWaveDump).size(), 2U);
    r.transmit.setPacing(50);
    EXPECT_EQ(r.transmitPacing.of(PacingKind::Waves), 50);
    EXPECT_EQ(r.transmit.display().pacing, 50);
    r.scheduler.advance(714 - 120);
    EXPECT_EQ(r.sentWith(opcode::kWaveDump).size(), 2U);
    r.scheduler.advance(1);
    ASSERT_EQ(r.sentWith(opcode::kWaveDump).size(), 3U);
    EXPECT_EQ(r.sentWith(opcode::kWaveDump)[2].at, 118 + 96 + 501);
}

// Before any item has gone, the status asks to check MIDI communication, Start is disabled and the
// progress range is one more than the queue. After n items the status and progress name the nth
// item, and the last row refresh is for its slot: item 130 of All Programs is B002 (128 + 2), and
// item 300 of All Combos is C044 (300 − 256).
TEST(BulkTransmit, StatusAndBankRowFollowTheItemsSent) {
    struct Case {
        int job;
        int items;
        std::string status;
        std::string row; // the last bank-window refresh, or none
    };
    const std::string b001 = editorName("Editor", 1, 0);
    const std::string b002 = editorName("Editor", 1, 1);
    const std::string d128 = editorName("Editor", 3, 127);
    const std::string combo = editorName("Editor Combo", 1, 2);
    const std::string c044 = editorName("Editor Combo", 2, 43);
    const Case cases[] = {
        {2, 1, "Transmiting Program: B001 " + b001, "sndb.row 1 0 [" + b001 + "]"},
        {7, 130, "Transmiting Program: B002 " + b002, "sndb.row 1 1 [" + b002 + "]"},
        {8, 512, "Transmiting Program: D128 " + d128, "sndb.row 3 127 [" + d128 + "]"},
        {10, 3, "Transmiting Combo: B003 " + combo, "cmbb.row 1 2 [" + combo + "]"},
        {12, 300, "Transmiting Combo: C044 " + c044, "cmbb.row 2 43 [" + c044 + "]"},
        {6, 32, "Transmiting User Wave - 032", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.job);
        BulkRig r;
        fillEditor(r);
        r.transmitPacing.values = {1, 1, 1, 1};
        startJob(r, c.job);
        EXPECT_EQ(r.transmit.display().status, kCheckMidiCommunication);
        EXPECT_EQ(r.transmit.display().progressMaximum,
                  static_cast<int>(r.transmit.queue().size()) + 1);
        EXPECT_FALSE(r.transmit.display().startEnabled);
        // Clearing the log keeps only this job's refreshes.
        r.log.clear();
        r.scheduler.advance(msForItems(r, static_cast<std::size_t>(c.items), 11));
        EXPECT_EQ(r.transmit.display().status, c.status);
        EXPECT_EQ(r.transmit.display().progress, c.items);
        const auto sndb = r.log.with("sndb.row");
        const auto cmbb = r.log.with("cmbb.row");
        const std::string last = !sndb.empty() ? sndb.back() : !cmbb.empty() ? cmbb.back() : "";
        EXPECT_EQ(last, c.row);
        // A job refreshes at most one of the two bank windows, and the wave job refreshes neither.
        EXPECT_TRUE(sndb.empty() || cmbb.empty());
    }
}

// This test runs without fillEditor. Program jobs (numbers up to 7) send two messages per item,
// dump and name, while Combo jobs send one. After the end the window stays open with Start
// enabled, the queue is kept and no timer is left pending.
TEST(BulkTransmit, EveryJobFinishesWithItsOwnWordsAndCanBeSentAgain) {
    struct Case {
        int job;
        std::size_t items;
        std::string status;
    };
    const Case cases[] = {
        {1, 128, "Program Bank A Sent!"},
        {4, 128, "Program Bank D Sent!"},
        {7, 512, "Program Banks A - B - C - D Sent!"},
        {9, 128, "Combo Bank A Sent!"},
        {11, 128, "Combo Bank C Sent!"},
        {12, 384, "Combo Banks A - B - C  Sent!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.job);
        BulkRig r;
        startJob(r, c.job);
        r.scheduler.runUntilIdle();
        EXPECT_EQ(r.transmit.queue().size(), c.items);
        EXPECT_EQ(r.wire.size(), c.job <= 7 ? 2 * c.items : c.items);
        EXPECT_EQ(r.transmit.display().status, c.status);
        EXPECT_TRUE(r.transmit.display().startEnabled);
        EXPECT_TRUE(r.transmit.isOpen());
        EXPECT_EQ(r.scheduler.pending(), 0U);

        // The queue stays; Start sends it again from its first item.
        const Bytes first = r.wire.front().bytes;
        r.wire.clear();
        r.transmit.start();
        r.scheduler.runUntilIdle();
        ASSERT_FALSE(r.wire.empty());
        EXPECT_EQ(r.wire.front().bytes, first);
        EXPECT_EQ(r.wire.size(), c.job <= 7 ? 2 * c.items : c.items);
    }
}

// 384 refreshes are three Combo banks of 128 rows each, with no Program bank window refresh at
// all.
TEST(BulkTransmit, AllComboBanksRefreshOnlyTheComboBankWindow) {
    BulkRig r;
    fillEditor(r);
    startJob(r, bulkjob::kAllCombos);
    r.scheduler.runUntilIdle();
    EXPECT_TRUE(r.log.with("sndb.").empty());
    EXPECT_EQ(r.log.with("cmbb.row").size(), 384U);
}

// With inputs suspended before opening, open resumes them and filters the clock. Closing after
// five items stops the job with nothing pending and restores the clock filter according to clock
// sensing.
TEST(BulkTransmit, ClosingStopsTheJobAndANewOpeningStartsFromItemOne) {
    for (const bool clockSensing : {false, true}) {
        SCOPED_TRACE(clockSensing);
        BulkRig r(InstrumentModel::PolyVeltrix, clockSensing);
        fillEditor(r);
        r.transmitPacing.values = {1, 1, 1, 1};
        r.ports.suspendInputs();
        r.transmit.prepareJob(bulkjob::kProgramBankA + 2);
        r.transmit.open();
        EXPECT_FALSE(r.ports.inputsSuspended());
        EXPECT_TRUE(r.clockFiltered());
        r.transmit.start();
        r.scheduler.advance(msForItems(r, 5, 11));
        ASSERT_EQ(r.sentWith(opcode::kProgramDump).size(), 5U);

        EXPECT_TRUE(r.transmit.close());
        // 920 ms leaves room for ten more items of 80.64 ms plus an 11 ms pause each, yet none
        // goes out.
        r.scheduler.advance(10 * 92);
        EXPECT_EQ(r.sentWith(opcode::kProgramDump).size(), 5U);
        EXPECT_FALSE(r.transmit.isOpen());
        EXPECT_FALSE(r.data.state.bulkTransfer);
        EXPECT_EQ(r.data.state.bulkJob, bulkjob::kNone);
        EXPECT_EQ(r.clockFiltered(), !clockSensing);
        EXPECT_EQ(r.scheduler.pending(), 0U);

        r.wire.clear();
        // A new opening starts again from C001, one 11 ms pause after Start.
        startJob(r, bulkjob::kProgramBankA + 2);
        r.scheduler.advance(11);
        ASSERT_EQ(r.sentWith(opcode::kProgramDump).size(), 1U);
        EXPECT_EQ(r.sentWith(opcode::kProgramDump)[0].bytes,
                  msg::programDump(2, 0, r.data.programBanks[2][0].data));
    }
}

TEST(BulkTransmit, NamesWithBytesSysExCannotCarryArriveWithQuestionMarks) {
    // An F7 in a name used to end the name message early and send the rest as a fragment.
    const std::string typed = padName("Lead\xF7\xE9tude");
    const std::string arrived = padName("Lead??tude");
    for (const bool phantom : {false, true}) {
        SCOPED_TRACE(phantom);
        BulkRig r;
        fillEditor(r);
        r.transmitPacing.values = {1, 1, 1, 1};
        if (phantom) {
            ProgramBank bank{};
            bank[6] = program(testing::sampleProgram(5), typed);
            bank[7] = program(testing::sampleProgram(6), padName("After It"));
            r.transmit.preparePhantomDump(bank, 3);
            r.transmit.open();
            r.transmit.start();
        } else {
            r.data.programBanks[3][6].name = typed;
            startJob(r, bulkjob::kProgramBankA + 3);
        }
        r.scheduler.runUntilIdle();
        EXPECT_EQ(r.sim.program(3, 6).name, arrived);
        EXPECT_EQ(r.sim.program(3, 7).name,
                  phantom ? padName("After It") : editorName("Editor", 3, 7));
        EXPECT_EQ(r.sim.ignoredMessages(), 0);
    }
}

// preparePhantomDump marks the main window busy and then idle, and queues only the slots that hold
// data. It writes them to the target bank, bank C (2) here, without changing the editor's own
// banks.
TEST(BulkTransmit, PhantomBankSendsOnlyItsFilledProgramsToTheTargetBank) {
    BulkRig r;
    fillEditor(r);
    const ProgramBanks before = r.data.programBanks;
    ProgramBank phantom{};
    phantom[3] = program(testing::sampleProgram(77), "Phantom Three");
    phantom[70] = program(testing::sampleProgram(78), padName("Phantom Seventy"));
    r.transmitPacing.values = {1, 1, 1, 1};
    r.log.clear();
    r.transmit.preparePhantomDump(phantom, 2);
    EXPECT_EQ(r.log.with("main.busy"), (std::vector<std::string>{"main.busy 1", "main.busy 0"}));
    r.transmit.open();
    r.transmit.start();
    r.scheduler.advance(11);
    // The count of items sent names the slot shown, not the phantom slot.
    EXPECT_EQ(r.transmit.display().status,
              "Transmiting Program: C001 " + r.data.programBanks[2][0].name);
    r.scheduler.runUntilIdle();

    // "Phantom Three" was set without padding, yet it goes out padded with spaces like the other
    // name.
    const std::vector<Bytes> expected = {
        msg::programDump(2, 3, phantom[3].data), msg::programName(2, 3, "Phantom Three   "),
        msg::programDump(2, 70, phantom[70].data), msg::programName(2, 70, "Phantom Seventy ")};
    std::vector<Bytes> sent;
    for (const auto& s : r.wire) {
        sent.push_back(s.bytes);
    }
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(r.sim.program(2, 70).data, phantom[70].data);
    EXPECT_EQ(r.data.programBanks, before);
    EXPECT_EQ(r.transmit.display().status, "Program Bank C Sent!");
}

// An empty phantom bank leaves the queue empty, so the progress range is 0 + 1. The first tick,
// one 11 ms pause after Start, finishes the job as Bank D with nothing sent and nothing pending.
TEST(BulkTransmit, AnEmptyQueueFinishesAtTheFirstTick) {
    BulkRig r;
    r.transmitPacing.values = {1, 1, 1, 1};
    r.transmit.preparePhantomDump(ProgramBank{}, 3);
    r.transmit.open();
    r.transmit.start();
    EXPECT_EQ(r.transmit.display().progressMaximum, 1);
    r.scheduler.advance(11);
    EXPECT_TRUE(r.wire.empty());
    EXPECT_EQ(r.transmit.display().status, "Program Bank D Sent!");
    EXPECT_EQ(r.scheduler.pending(), 0U);
}

} // namespace
} // namespace veltrix
