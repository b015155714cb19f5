// The pause between the items of a bulk receive runs from the reply's arrival, checked at cable
// timing in virtual time with a window that takes a while to draw what came in: the drawing
// falls within the pause instead of adding to it, and the next request never leaves sooner
// than the pause after the reply's last byte.

#include <gtest/gtest.h>

#include <set>

#include "tests/unit/midi/bulk_test_rig.h"

namespace veltrix {
namespace {

using testing::BulkRig;

constexpr auto kMono = InstrumentModel::Veltrix;
constexpr auto kPoly = InstrumentModel::PolyVeltrix;

// Draws slowly what just came in (a reply taken, the next request not yet sent): the clock
// moves on while it draws, as a real window's drawing takes time.
struct SlowWindow : BulkWindowView {
    SlowWindow(ManualScheduler& scheduler, const BulkReceiveEngine& engine, std::int64_t drawUs)
        : scheduler(scheduler), engine(engine), drawUs(drawUs) {}
    void displayChanged() override {
        const ReceiveJob& job = engine.job();
        if (job.phase == ReceivePhase::Requesting && !job.awaited) {
            scheduler.spend(drawUs);
        }
    }
    void closeWindow() override {}

    ManualScheduler& scheduler;
    const BulkReceiveEngine& engine;
    std::int64_t drawUs;
};

// The instrument behind its cable; each message it sends is stamped as its last byte comes in.
struct StampedRig : BulkRig {
    explicit StampedRig(InstrumentModel model) : BulkRig(model, false, SimTiming{}) {
        link->setDelivery([this](const Bytes& m) {
            arrivals.push_back(scheduler.nowUs());
            backend.sendFromDevice(device, m);
        });
    }

    // For every request but the first: how long after the last message from the instrument
    // it left.
    [[nodiscard]] std::set<std::int64_t> gapsAfterReplies() const {
        std::set<std::int64_t> gaps;
        bool first = true;
        for (const auto& s : wire) {
            const bool request =
                s.bytes.size() > 4 &&
                (s.bytes[4] == opcode::kRequestProgram || s.bytes[4] == opcode::kRequestName ||
                 s.bytes[4] == opcode::kRequestWave || s.bytes[4] == opcode::kRequestCombo);
            if (!request) {
                continue;
            }
            if (!first) {
                std::int64_t last = -1;
                for (const std::int64_t a : arrivals) {
                    if (a <= s.atUs) {
                        last = a;
                    }
                }
                gaps.insert(s.atUs - last);
            }
            first = false;
        }
        return gaps;
    }

    std::vector<std::int64_t> arrivals;
};

TEST(BulkReceivePause, TheNextRequestLeavesThePauseAfterTheReplyCameInNotAfterItWasDrawn) {
    struct Case {
        const char* what;
        InstrumentModel model;
        int job;
        int pacing;
        std::int64_t drawUs;
        std::int64_t gapUs; // from the reply's last byte to the next request
    };
    const Case cases[] = {
        {"mono Program bank, dumps then names", kMono, bulkjob::kProgramBankA + 1, 1, 4000, 11000},
        {"Poly Program bank, from the name's arrival", kPoly, bulkjob::kProgramBankA + 3, 1, 4000,
         11000},
        {"Combo bank at the shortest pause", kPoly, bulkjob::kComboBankA, 0, 600, 1000},
        {"user Wave Shapes", kMono, bulkjob::kUserWaves, 1, 4000, 11000},
        {"the longest pause", kPoly, bulkjob::kComboBankA + 2, 100, 4000, 1001000},
        // The pause has passed when the drawing ends: nothing more to wait for.
        {"drawing longer than the pause", kMono, bulkjob::kProgramBankA, 1, 15000, 15000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StampedRig r(c.model);
        SlowWindow slow(r.scheduler, r.receive, c.drawUs);
        r.receive.setView(&slow);
        r.receivePacing.values.fill(c.pacing);
        r.receive.prepareJob(c.job);
        r.receive.open();
        r.receive.start();
        r.scheduler.runUntilIdle();

        EXPECT_FALSE(r.receive.isOpen()) << r.receive.display().status;
        EXPECT_EQ(r.receive.job().repeatsAsked, 0);
        EXPECT_EQ(r.gapsAfterReplies(), std::set<std::int64_t>{c.gapUs});
    }
}

} // namespace
} // namespace veltrix
