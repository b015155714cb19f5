/*
 * Checks the bulk receive engine end to end against the simulated instrument. Each test prepares,
 * opens and starts a job on a BulkRig, moves the manual scheduler on in virtual milliseconds, and
 * then reads the requests recorded on the wire, the engine's display, the editor's stores and the
 * rig's window. The helpers build the exact request chain a job should send, bank by bank, so a
 * whole run can be compared in one step. With answering off the instrument stays silent, and a
 * test plays the replies itself through fromInstrument, or hands a request straight to the
 * simulator, which answers without that request being recorded on the wire.
 */
#include "midi/bulk_receive.h"

#include <gtest/gtest.h>

#include "tests/unit/midi/bulk_test_rig.h"

namespace veltrix {
namespace {

using testing::BulkRig;

// Prepare, open, start is the order every test here uses. The first-request test shows that Start
// sends the job's first request at once, before any virtual time passes.
void startJob(BulkRig& r, int job) {
    r.receive.prepareJob(job);
    r.receive.open();
    r.receive.start();
}

// One request per user wave slot, from kFirstUserWave up to but not including kWaveCount. The
// first-request test expects the first of them to be requestWave(96).
std::vector<Bytes> waveRequests() {
    std::vector<Bytes> out;
    for (int w = kFirstUserWave; w < kWaveCount; ++w) {
        out.push_back(msg::requestWave(w));
    }
    return out;
}

// The mono instrument's banks come as 128 dumps, then 128 requested names; the Poly-Veltrix
// sends each name with its Program, so nothing is asked for names.
std::vector<Bytes> programRequests(InstrumentModel model) {
    // The bank-major order matters because chains are compared element by element. The mono
    // all-programs job asks for A's 128 dumps, then A's 128 names, then B's dumps, which is why
    // the status test finds Bank B's first Program at 256 ms with a 1 ms pause.
    std::vector<Bytes> out;
    for (int b = 0; b < kProgramBankCount; ++b) {
        for (int s = 0; s < kSlotsPerBank; ++s) {
            out.push_back(msg::requestProgram(b, s));
        }
        if (model == InstrumentModel::Veltrix) {
            for (int s = 0; s < kSlotsPerBank; ++s) {
                out.push_back(msg::requestName(b, s));
            }
        }
    }
    return out;
}

// One request per slot of each Combo bank, in bank order; only Poly-Veltrix cases expect them.
std::vector<Bytes> comboRequests() {
    std::vector<Bytes> out;
    for (int b = 0; b < kComboBankCount; ++b) {
        for (int s = 0; s < kSlotsPerBank; ++s) {
            out.push_back(msg::requestCombo(b, s));
        }
    }
    return out;
}

// Joins the parts in the order given, which must be the order the chain follows on the wire.
std::vector<Bytes> concat(std::initializer_list<std::vector<Bytes>> parts) {
    std::vector<Bytes> out;
    for (const auto& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

// Each case runs a job to its end with the instrument answering. It then checks the whole request
// chain, that the engine closed its own window once and cleared the bulk state, and that every
// store the job fills now matches the simulator.
TEST(BulkReceive, ChainsFillTheEditorWithTheInstrumentsMemory) {
    struct Case {
        InstrumentModel model;
        int job;
        std::vector<Bytes> requests;
        bool waves;
        bool combos;
    };
    const auto mono = InstrumentModel::Veltrix;
    const auto poly = InstrumentModel::PolyVeltrix;
    // On the Poly-Veltrix both Everything and All Programs go on to the Combo banks. On the mono
    // instrument neither asks for combos, and in both models only Everything asks for waves.
    const Case cases[] = {
        {mono, bulkjob::kEverything, concat({waveRequests(), programRequests(mono)}), true, false},
        {poly, bulkjob::kEverything,
         concat({waveRequests(), programRequests(poly), comboRequests()}), true, true},
        {poly, bulkjob::kAllPrograms, concat({programRequests(poly), comboRequests()}), false,
         true},
        {mono, bulkjob::kAllPrograms, programRequests(mono), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.model)) + " job " + std::to_string(c.job));
        BulkRig r(c.model);
        startJob(r, c.job);
        r.scheduler.runUntilIdle();

        const std::vector<Bytes> requests = r.requests();
        // The size is asserted first, so a chain of the wrong length stops here with two counts
        // rather than a long vector comparison.
        ASSERT_EQ(requests.size(), c.requests.size());
        EXPECT_EQ(requests, c.requests);
        // At the end of a chain the engine closes itself: the window's closeWindow runs once, the
        // transfer flag and job are reset, and the engine is no longer the registered bulk receive
        // view.
        EXPECT_FALSE(r.receive.isOpen());
        EXPECT_EQ(r.window.closes, 1);
        EXPECT_FALSE(r.data.state.bulkTransfer);
        EXPECT_EQ(r.data.state.bulkJob, bulkjob::kNone);
        EXPECT_EQ(r.views.bulkReceive, nullptr);

        // Every case fetches all Program banks, so each slot's data and name must equal the
        // simulator's.
        for (int b = 0; b < kProgramBankCount; ++b) {
            for (int s = 0; s < kSlotsPerBank; ++s) {
                ASSERT_EQ(r.data.programBanks[b][s].data, r.sim.program(b, s).data);
                ASSERT_EQ(r.data.programBanks[b][s].name, r.sim.program(b, s).name);
            }
        }
        for (int w = kFirstUserWave; w < kWaveCount; ++w) {
            // A job without wave requests must leave every user wave slot empty, and a job with
            // them must fill every one.
            EXPECT_EQ(r.data.waveShapes[static_cast<std::size_t>(w)].empty(), !c.waves);
            if (c.waves) {
                ASSERT_EQ(r.data.waveShapes[static_cast<std::size_t>(w)], r.sim.userWave(w));
            }
        }
        for (int b = 0; b < kComboBankCount; ++b) {
            for (int s = 0; s < kSlotsPerBank; ++s) {
                // Data and name both, as the Combo bank window shows it.
                const ComboRecord expected = c.combos ? r.sim.combo(b, s) : ComboRecord{};
                ASSERT_EQ(r.data.comboBanks[b][s], expected) << slotLabel(b, s);
            }
        }
        // Nothing went to the edit buffers or the current selection.
        EXPECT_EQ(r.data.editBuffers[0], EditBuffer{});
        EXPECT_EQ(r.data.state.currentProgramSlot, 0);
    }
}

// Pacing value v gives a pause of v × 10 + 1 ms between a reply and the next request: 0 → 1, 5 →
// 51, 100 → 1001. The instrument answers at once, so with a 51 ms pause the requests leave at 0,
// 51, 102 and 153 ms. Advancing exactly 3 × 51 ms includes the fourth, because timers due at the
// end of an advance fire.
TEST(BulkReceive, ThePauseBetweenReplyAndNextRequestFollowsThePacing) {
    struct Case {
        int value;
        int pauseMs;
    };
    for (const Case c : {Case{0, 1}, Case{100, 1001}, Case{5, 51}}) {
        SCOPED_TRACE(c.value);
        BulkRig r;
        r.receivePacing.of(PacingKind::Waves) = c.value;
        startJob(r, bulkjob::kUserWaves);
        EXPECT_EQ(r.receive.display().pacing, c.value);
        r.scheduler.advance(3LL * c.pauseMs);
        const auto sent = r.sentWith(opcode::kRequestWave);
        ASSERT_EQ(sent.size(), 4U);
        for (std::size_t i = 0; i < sent.size(); ++i) {
            EXPECT_EQ(sent[i].at, static_cast<std::int64_t>(i) * c.pauseMs); // the first at once
        }
    }
}

// Each job reads the pacing of its own kind from the shared BulkPacing, and its pause is 10 × that
// value + 1 ms. After setPacing(70), the pause already running takes the new length, so the third
// request comes 701 ms after the second.
TEST(BulkReceive, EachKindOfJobHasItsOwnPacingAndTheSliderKeepsIt) {
    const std::pair<int, PacingKind> cases[] = {
        {bulkjob::kProgramBankA, PacingKind::Programs},
        {bulkjob::kAllPrograms, PacingKind::Programs},
        {bulkjob::kUserWaves, PacingKind::Waves},
        {bulkjob::kEverything, PacingKind::Everything},
        {bulkjob::kComboBankA + 2, PacingKind::Combos},
        {bulkjob::kAllCombos, PacingKind::Combos},
    };
    for (const auto& [job, kind] : cases) {
        SCOPED_TRACE(job);
        BulkRig r;
        r.receivePacing.values = {2, 3, 4, 5};
        startJob(r, job);
        const int before = r.receivePacing.of(kind);
        EXPECT_EQ(r.receive.display().pacing, before);
        r.scheduler.advance(before * 10); // one short of the pause
        EXPECT_EQ(r.requests().size(), 1U);
        r.scheduler.advance(1);
        EXPECT_EQ(r.requests().size(), 2U);

        r.receive.setPacing(70);
        // Only the job's own kind is rewritten; the other three entries keep their values.
        std::array<int, kPacingKindCount> expected = {2, 3, 4, 5};
        expected[static_cast<std::size_t>(kind)] = 70;
        EXPECT_EQ(r.receivePacing.values, expected);
        r.scheduler.advance(700);
        EXPECT_EQ(r.requests().size(), 2U);
        r.scheduler.advance(1);
        EXPECT_EQ(r.requests().size(), 3U);
    }
}

// Times are virtual ms after Start. Mono job 3 (Bank C) has its 128 dumps in by 127 ms, asks for
// names from 128 ms and takes the last name at 255 ms, when the window is shut. The Poly-Veltrix's
// bank job 2 ends after its 128 dumps alone, because no names are asked for.
TEST(BulkReceive, StatusAndProgressAlongTheJobs) {
    // Pacing 0: every millisecond one more reply is in.
    struct Case {
        InstrumentModel model;
        int job;
        std::int64_t afterMs;
        std::string status;
        int progressMinimum;
        int progress;
        bool open;
    };
    const auto mono = InstrumentModel::Veltrix;
    const auto poly = InstrumentModel::PolyVeltrix;
    const Case cases[] = {
        {mono, 3, 0, "Receiving Bank C Program: 1", 0, 1, true},
        {mono, 3, 126, "Receiving Bank C Program: 127", 0, 127, true},
        {mono, 3, 127, "Bank C Received", 0, 128, true},
        {mono, 3, 129, "Receiving Names C : 2", 0, 2, true},
        {mono, 3, 255, "Bank C Received", 0, 128, false},
        {poly, 2, 127, "Bank B Received", 0, 128, false},
        {mono, 7, 127, "Receiving Bank A Program: 128", 0, 128, true},
        {mono, 7, 256, "Receiving Bank B Program: 1", 0, 1, true},
        {poly, 7, 128, "Receiving Bank B Program: 1", 0, 1, true},
        {poly, 7, 512, "Receiving Bank A Combo: 1", 0, 1, true},
        {poly, 6, 0, "Receiving Wave Shape: 97", 96, 97, true},
        {poly, 6, 31, "Bank Wave Bank Received", 96, 128, false},
        {poly, 8, 31, "Receiving Bank A Program: 1", 0, 1, true},
        {poly, 10, 5, "Receiving Bank B Combo: 6", 0, 6, true},
        {poly, 10, 127, "Bank B Received", 0, 128, false},
        {poly, 12, 127, "Receiving Bank A Combo: 128", 0, 128, true},
        {poly, 12, 383, "Receiving Bank C Combo: 127", 0, 128, false},
    };
    // A fresh rig for each case, so afterMs always counts from this job's own Start.
    for (const auto& c : cases) {
        SCOPED_TRACE("job " + std::to_string(c.job) + " after " + std::to_string(c.afterMs));
        BulkRig r(c.model);
        startJob(r, c.job);
        r.scheduler.advance(c.afterMs);
        const BulkDisplay& d = r.receive.display();
        EXPECT_EQ(d.status, c.status);
        EXPECT_EQ(d.progressMinimum, c.progressMinimum);
        // The progress range ends at 128 in every case; the wave jobs start it at 96 instead of 0.
        EXPECT_EQ(d.progressMaximum, 128);
        EXPECT_EQ(d.progress, c.progress);
        EXPECT_EQ(r.receive.isOpen(), c.open);
    }
}

// Each case starts a job whose instrument stays silent and checks the display and the single
// request sent. It then lets that request time out to follow the three resends and the final stop.
TEST(BulkReceive, TheFirstRequestAndItsStatusWhileNothingAnswers) {
    struct Case {
        int job;
        std::string status;
        int progressMinimum;
        Bytes request;
        std::string waitingFor;
    };
    const Case cases[] = {
        {4, "Requesting Program Bank D", 0, msg::requestProgram(3, 0), "Waiting for Program D001"},
        {6, "Requesting WaveShape Bank ", 96, msg::requestWave(96), "Waiting for Wave Shape U-01"},
        {8, "Requesting WaveShape Bank ", 96, msg::requestWave(96), "Waiting for Wave Shape U-01"},
        {7, "Requesting All Program Banks ", 0, msg::requestProgram(0, 0),
         "Waiting for Program A001"},
        {11, "Requesting Combo Bank C", 0, msg::requestCombo(2, 0), "Waiting for Combo C001"},
        {12, "Requesting All Combo Banks ", 0, msg::requestCombo(0, 0), "Waiting for Combo A001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.job);
        BulkRig r;
        r.answering = false;
        startJob(r, c.job);
        EXPECT_TRUE(r.data.state.bulkTransfer);
        EXPECT_EQ(r.receive.display().status, c.status);
        EXPECT_EQ(r.receive.display().progressMinimum, c.progressMinimum);
        EXPECT_EQ(r.receive.display().progress, c.progressMinimum);
        EXPECT_EQ(r.receive.display().waitingFor, c.waitingFor);
        EXPECT_EQ(r.requests(), std::vector<Bytes>{c.request});
        // The status bar's first field shows the outgoing request as hex text.
        EXPECT_EQ(r.status.fieldA, Outgoing::hexText(c.request));

        // Unanswered, the request goes out again after its time, three times, then the job
        // stops with the item named; the window stays up with the reason.
        const std::string item = c.waitingFor.substr(std::string("Waiting for ").size());
        // Rebuilds the BulkRequest from the request bytes: byte 4 is the opcode and byte 5 the
        // bank or wave. Only requests longer than 7 bytes carry a slot in byte 6, so a wave
        // request counts as slot 0.
        const int timeout = replyTimeoutMs(
            BulkRequest{c.request[4], c.request[5], c.request.size() > 7 ? c.request[6] : 0},
            r.data.state.instrumentModel);
        // Each round waits one tick short of the timeout to show nothing is resent early. One more
        // tick brings the same request again, and the status names which attempt it is.
        for (int retry = 1; retry <= kReplyRetries; ++retry) {
            SCOPED_TRACE(retry);
            r.scheduler.advance(timeout - 1);
            EXPECT_EQ(r.requests().size(), static_cast<std::size_t>(retry));
            r.scheduler.advance(1);
            EXPECT_EQ(r.requests(),
                      std::vector<Bytes>(static_cast<std::size_t>(retry) + 1, c.request));
            const std::string asking =
                "No reply for " + item + ", asking again (" + std::to_string(retry) + " of 3)";
            EXPECT_EQ(r.receive.display().status, asking);
            EXPECT_EQ(r.status.fieldB, asking);
            EXPECT_EQ(r.receive.display().waitingFor, c.waitingFor);
        }
        // A fourth timeout ends the job after four requests in all. The window stays open with the
        // reason, and nothing more is sent even a minute later.
        r.scheduler.advance(timeout);
        const std::string stopped = "No reply for " + item + " after 4 requests: transfer stopped";
        EXPECT_EQ(r.receive.display().status, stopped);
        EXPECT_EQ(r.status.fieldB, stopped);
        EXPECT_TRUE(r.receive.display().waitingFor.empty());
        EXPECT_FALSE(r.data.state.bulkTransfer);
        EXPECT_TRUE(r.receive.isOpen());
        EXPECT_EQ(r.window.closes, 0);
        r.scheduler.advance(60'000);
        EXPECT_EQ(r.requests().size(), 4U);

        // Start begins the job again from its first item.
        r.answering = true;
        // Start after a stopped job sends the first request again at once and sets the transfer
        // flag again.
        r.receive.start();
        EXPECT_EQ(r.requests()[4], c.request);
        EXPECT_TRUE(r.data.state.bulkTransfer);
    }
}

// The expected times round each byte count × 0.32 ms up to whole milliseconds before doubling. A
// mono Program is 236 bytes: 236 × 0.32 = 75.52 → 76, so 2000 + 152 = 2152 ms. A name request is
// 32 bytes: 10.24 → 11 → 22, where doubling first would give 21.
TEST(BulkReceive, TheTimeForAReplyCoversItsTimeOnTheCableWithAMargin) {
    // 31.25 kbaud: 0.32 ms a byte, counted twice, plus the margin.
    const auto mono = InstrumentModel::Veltrix;
    const auto poly = InstrumentModel::PolyVeltrix;
    struct Case {
        BulkRequest request;
        InstrumentModel model;
        int ms;
    };
    const Case cases[] = {
        {{opcode::kRequestProgram, 0, 0}, mono, 2000 + 2 * 76}, // 8 + 228 bytes
        {{opcode::kRequestProgram, 0, 0}, poly, 2000 + 2 * 84}, // and the 24-byte name
        {{opcode::kRequestName, 3, 127}, mono, 2000 + 2 * 11},  // 8 + 24
        {{opcode::kRequestWave, 100, 0}, poly, 2000 + 2 * 99},  // 7 + 300
        {{opcode::kRequestCombo, 2, 5}, poly, 2000 + 2 * 35},   // 8 + 100
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(describeRequest(c.request));
        EXPECT_EQ(replyTimeoutMs(c.request, c.model), c.ms);
    }
}

TEST(BulkReceive, ALostReplyIsAskedForAgainAndALateCopyMovesNothing) {
    for (const auto model : {InstrumentModel::Veltrix, InstrumentModel::PolyVeltrix}) {
        SCOPED_TRACE(static_cast<int>(model));
        BulkRig r(model);
        startJob(r, bulkjob::kProgramBankA + 1);
        // With one request per millisecond, the requests for B001 to B021 have been answered by 20
        // ms. The 22nd request, for B022, is recorded on the wire, but with answering off it never
        // reaches the instrument.
        r.scheduler.advance(20); // 21 Programs in
        r.answering = false;     // the request for B022 is lost on the way
        r.scheduler.advance(1);
        ASSERT_EQ(r.requests().back(), msg::requestProgram(1, 21));
        r.scheduler.advance(replyTimeoutMs({opcode::kRequestProgram, 1, 21}, model));
        // The timeout resends B022's request, and that copy is lost too, making 23 requests.
        ASSERT_EQ(r.requests().size(), 23U); // asked again, and lost again
        r.answering = true;
        // One answer arrives after all; the next Program is asked for and answered ...
        r.sim.receive(msg::requestProgram(1, 21));
        r.scheduler.advance(1);
        ASSERT_EQ(r.requests().back(), msg::requestProgram(1, 22));
        // ... before the answer to the other copy turns up: it must not take the job back.
        r.sim.receive(msg::requestProgram(1, 21));
        r.scheduler.runUntilIdle();

        // sim.receive reaches the simulator without passing the wire, so the expected chain holds
        // B022's request exactly twice: the lost one and its resend.
        std::vector<Bytes> expected;
        for (int s = 0; s < kSlotsPerBank; ++s) {
            expected.push_back(msg::requestProgram(1, s));
            if (s == 21) {
                expected.push_back(msg::requestProgram(1, s));
            }
        }
        if (model == InstrumentModel::Veltrix) {
            for (int s = 0; s < kSlotsPerBank; ++s) {
                expected.push_back(msg::requestName(1, s));
            }
        }
        EXPECT_EQ(r.requests(), expected);
        // The stale second answer did not disturb the chain; the job ended normally and closed its
        // window once.
        EXPECT_FALSE(r.receive.isOpen());
        EXPECT_EQ(r.window.closes, 1);
        for (int s = 0; s < kSlotsPerBank; ++s) {
            ASSERT_EQ(r.data.programBanks[1][s], r.sim.program(1, s)) << s;
        }
    }
}

// With offline editing on, the job takes its first step and shows it, but nothing reaches the
// wire, and the window stays open waiting.
TEST(BulkReceive, OfflineEditingHoldsTheRequestsBackAndTheJobWaits) {
    BulkRig r;
    r.data.state.offlineEditing = true;
    startJob(r, bulkjob::kComboBankA + 2);
    EXPECT_TRUE(r.wire.empty());
    EXPECT_EQ(r.receive.display().status, "Requesting Combo Bank C");
    EXPECT_EQ(r.status.fieldA, Outgoing::hexText(msg::requestCombo(2, 0)));
    EXPECT_TRUE(r.receive.isOpen());
}

// A reply that does not answer the request outstanding is the instrument's data and is stored
// where its own bank and slot say, but it moves nothing: taking the job on from it would ask
// for a slot twice (once from it, once from the real answer).
TEST(BulkReceive, AReplyForAnotherSlotIsStoredThereButMovesNothing) {
    BulkRig r(InstrumentModel::Veltrix);
    r.answering = false;
    startJob(r, bulkjob::kProgramBankA);
    const std::string program = testing::sampleProgram(9);
    // A dump for C051 (bank 2, slot 50) arrives while the job is waiting for A001.
    r.fromInstrument(msg::programDump(2, 50, program));
    EXPECT_EQ(r.data.programBanks[2][50].data, program);
    EXPECT_EQ(r.receive.display().status, "Requesting Program Bank A");
    EXPECT_EQ(r.receive.display().progress, 0);
    EXPECT_EQ(r.receive.display().waitingFor, "Waiting for Program A001");
    // 100 ms later the job has still sent only its first request, so the stray reply neither moved
    // it on nor counted toward progress.
    r.scheduler.advance(100);
    EXPECT_EQ(r.requests().size(), 1U);

    // A reply of a wrong length is not taken either.
    Bytes tooLong = msg::programDump(0, 0, program);
    // One extra byte just before the closing byte makes the dump one byte too long. It is neither
    // stored in A001 nor taken as the answer.
    tooLong.insert(tooLong.end() - 1, 0);
    r.fromInstrument(tooLong);
    r.scheduler.advance(100);
    EXPECT_EQ(r.requests().size(), 1U);
    EXPECT_TRUE(r.data.programBanks[0][0].isEmpty());

    // The real answer moves the job on.
    r.fromInstrument(msg::programDump(0, 0, program));
    // Status and progress follow at once. With the rig's default pacing here, the next request
    // leaves 1 ms later.
    EXPECT_EQ(r.receive.display().status, "Receiving Bank A Program: 1");
    r.scheduler.advance(1);
    EXPECT_EQ(r.requests().back(), msg::requestProgram(0, 1));
}

// B001's dump arrives at 0 ms and its name at 60 ms. The 101 ms pause counts from the name, so the
// next request leaves at 161 ms rather than 101, and the name is stored with the Program.
TEST(BulkReceive, ThePolyNameReplacesTheWaitingProgramRequestAndRestartsThePause) {
    BulkRig r(InstrumentModel::PolyVeltrix);
    r.answering = false;
    r.receivePacing.of(PacingKind::Programs) = 10; // 101 ms
    startJob(r, bulkjob::kProgramBankA + 1);
    r.fromInstrument(msg::programDump(1, 0, testing::sampleProgram(1)));
    r.scheduler.advance(60);
    r.fromInstrument(msg::programName(1, 0, "Late Name       "));
    r.scheduler.advance(100);
    EXPECT_EQ(r.requests().size(), 1U);
    r.scheduler.advance(1);
    EXPECT_EQ(r.requests(),
              (std::vector<Bytes>{msg::requestProgram(1, 0), msg::requestProgram(1, 1)}));
    EXPECT_EQ(r.data.programBanks[1][0].name, "Late Name       ");
}

// After B001's dump and name the job asks for B002. A name alone for B002 does not count as its
// answer, so only the timeout resends B002's request, and the job moves on once the dump and the
// name have both arrived.
TEST(BulkReceive, APolyNameWhoseDumpWasLostMovesNothingAndTheProgramIsAskedForAgain) {
    BulkRig r(InstrumentModel::PolyVeltrix);
    r.answering = false;
    startJob(r, bulkjob::kProgramBankA + 1);
    r.fromInstrument(msg::programDump(1, 0, testing::sampleProgram(1)));
    r.fromInstrument(msg::programName(1, 0, "First           "));
    r.scheduler.advance(1000);
    ASSERT_EQ(r.requests().back(), msg::requestProgram(1, 1));

    // The dump for B002 is lost on the way; only its name arrives.
    r.fromInstrument(msg::programName(1, 1, "Second          "));
    r.scheduler.advance(1000);
    EXPECT_EQ(r.requests().size(), 2U) << "the job went on without B002's dump";
    r.scheduler.advance(
        replyTimeoutMs({opcode::kRequestProgram, 1, 1}, r.data.state.instrumentModel));
    ASSERT_EQ(r.requests().size(), 3U);
    EXPECT_EQ(r.requests().back(), msg::requestProgram(1, 1));

    const std::string second = testing::sampleProgram(2);
    r.fromInstrument(msg::programDump(1, 1, second));
    r.fromInstrument(msg::programName(1, 1, "Second          "));
    r.scheduler.advance(1000);
    EXPECT_EQ(r.requests().back(), msg::requestProgram(1, 2));
    EXPECT_EQ(r.data.programBanks[1][1].data, second);
    EXPECT_EQ(r.data.programBanks[1][1].name, "Second          ");
}

// The first 40 ms bring 41 answered Programs, and the 42nd request is lost. Start then sends
// A001's request again at once, and the instrument's immediate answer shows as the first Program
// received.
TEST(BulkReceive, StartAgainRestartsFromTheFirstRequest) {
    BulkRig r(InstrumentModel::Veltrix);
    startJob(r, bulkjob::kProgramBankA);
    r.scheduler.advance(40);
    r.answering = false;
    r.scheduler.advance(1);
    const std::size_t asked = r.requests().size();
    r.answering = true;
    r.receive.start();
    EXPECT_EQ(r.requests()[asked], msg::requestProgram(0, 0));
    EXPECT_EQ(r.receive.display().status, "Receiving Bank A Program: 1");
}

// Pacing 50 makes a 501 ms pause, so by 1503 ms the requests at 0, 501, 1002 and 1503 ms have
// gone. Opening filters the MIDI clock on the instrument input and registers the engine as the
// bulk receive view. Closing undoes both, leaving the clock filtered only when clock sensing is
// off.
TEST(BulkReceive, ClosingEndsTheJobAndPutsTheClockFilterBack) {
    for (const bool clockSensing : {false, true}) {
        SCOPED_TRACE(clockSensing);
        BulkRig r(InstrumentModel::PolyVeltrix, clockSensing);
        r.receivePacing.of(PacingKind::Combos) = 50;
        r.receive.prepareJob(bulkjob::kAllCombos);
        r.receive.open();
        EXPECT_TRUE(r.clockFiltered());
        EXPECT_EQ(r.views.bulkReceive, &r.receive);
        r.receive.start();
        r.scheduler.advance(501 * 3);
        const std::size_t asked = r.requests().size();
        EXPECT_EQ(asked, 4U);

        // close returns true here and stops the chain: no request goes out over the next ten
        // seconds, and the bulk state and view are cleared.
        EXPECT_TRUE(r.receive.close());
        r.scheduler.advance(10'000);
        EXPECT_EQ(r.requests().size(), asked);
        EXPECT_FALSE(r.data.state.bulkTransfer);
        EXPECT_EQ(r.data.state.bulkJob, bulkjob::kNone);
        EXPECT_EQ(r.views.bulkReceive, nullptr);
        EXPECT_EQ(r.clockFiltered(), !clockSensing);
        EXPECT_EQ(r.window.closes, 0); // the user closed it; the engine has nothing to close

        // A late reply is an ordinary one again: it goes to the editor, not into a bank job.
        r.fromInstrument(msg::comboDump(0, 9, r.sim.combo(0, 9).data));
        // Outside a job, the dump for Combo slot 9 is handled as an ordinary reply and makes slot
        // 9 the current Combo.
        EXPECT_EQ(r.data.state.currentComboSlot, 9);
    }
}

} // namespace
} // namespace veltrix
