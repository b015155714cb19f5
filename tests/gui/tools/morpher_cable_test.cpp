// The Morpher moved by a mod wheel, against the simulated instrument behind a 31,250-baud cable
// in virtual time: the controller path (controller map -> Morpher window) with the window's
// sends paced on the same clock. Whatever the burst, one Program (or in Combo mode one part's
// set of values) is on the cable at a time, nothing is lost, and once the wheel stops the
// instrument holds exactly the position it stopped on.

#include <gtest/gtest.h>

#include <memory>

#include "controllers/controller_map.h"
#include "controllers/controller_setup.h"
#include "tests/unit/midi/bulk_test_rig.h"
#include "tests/unit/tools/tools_fixture.h"
#include "tools/ui/morpher_window.h"

namespace veltrix::testing {
namespace {

constexpr int kWheel = kDefaultMorphController;
constexpr std::size_t kComboSetMessages = 2 * kProgramDataSize; // a part selection before each

struct Burst {
    const char* what;
    bool combo;
    int messages;       // controller messages in the burst
    std::int64_t gapUs; // between two of them
};

class MorphOverTheCable : public ::testing::TestWithParam<Burst> {
protected:
    void SetUp() override {
        const Catalogue& catalogue = rig.ctx.catalogue;
        low = programAt(catalogue, false, "Low Base");
        high = programAt(catalogue, true, "High Target");
        rig.data.programBanks[1][5] = high;
        if (GetParam().combo) {
            rig.enterComboMode(kPart);
            rig.sim.receive(msg::switchMode(1));
        }
        rig.stores.program.sendProgramToEditBuffer(low.data, low.name, true);
        rig.scheduler.runUntilIdle();

        window = std::make_unique<MorpherWindow>(rig.ctx, rig.stores.program, rig.scheduler, 0, 0);
        window->setOption(kPreserveSequencer, false);
        window->setOption(kUseController, true);
        window->activate();
        window->chooseBank(1);
        window->chooseTarget(5);
        rig.scheduler.runUntilIdle();
        ASSERT_EQ(instrumentHolds(), high.data);
        rig.wire.clear();
        sendsBefore = window->sender().sends();
    }

    [[nodiscard]] std::string instrumentHolds() const {
        return dataFromEditBuffer(rig.sim.editBuffer(GetParam().combo ? kPart : 0));
    }

    // The wheel sweeps up and down between 0 and 127, one message every gapUs; returns the
    // position of the last value.
    int playWheel() {
        const Burst& b = GetParam();
        const std::int64_t startUs = rig.scheduler.nowUs();
        int value = 0;
        for (int i = 0; i < b.messages; ++i) {
            const int phase = i % 254;
            value = phase < 127 ? phase : 254 - phase;
            rig.scheduler.startOneShotUs(i * b.gapUs,
                                         [this, value] { map.apply(0, kWheel, value); });
        }
        burstEndUs = startUs + (b.messages - 1) * b.gapUs;
        return morphPositionOf(value);
    }

    // The sets the editor put on the cable, each with the time its first byte went and the
    // time its last byte left the cable.
    struct Set {
        std::int64_t startUs;
        std::int64_t endUs;
    };
    [[nodiscard]] std::vector<Set> setsOnTheCable() const {
        const std::size_t perSet = GetParam().combo ? kComboSetMessages : 1;
        std::vector<Set> sets;
        std::int64_t cableFreeUs = 0;
        for (std::size_t i = 0; i < rig.wire.size(); ++i) {
            const Sent& s = rig.wire[i];
            cableFreeUs = std::max(cableFreeUs, s.atUs) + wireUs(s.bytes.size());
            if (i % perSet == 0) {
                sets.push_back({s.atUs, 0});
            }
            sets.back().endUs = cableFreeUs;
        }
        return sets;
    }

    static constexpr int kPart = 2;
    BulkRig rig{InstrumentModel::PolyVeltrix, false, SimTiming{}};
    ControllerSetup setup;
    ControllerMap map{rig.ctx, rig.stores, setup};
    ProgramRecord low;
    ProgramRecord high;
    std::unique_ptr<MorpherWindow> window;
    std::int64_t burstEndUs = 0;
    int sendsBefore = 0;
};

TEST_P(MorphOverTheCable, OneSetInFlightAndTheInstrumentEndsOnTheLastPosition) {
    const int last = playWheel();
    rig.scheduler.runUntilIdle();

    ASSERT_TRUE(rig.link->idle());
    EXPECT_EQ(rig.link->counters().messagesLost, 0);
    EXPECT_EQ(window->morpher().lastSent(), last);
    EXPECT_EQ(instrumentHolds(), window->morpher().entry(last).data);
    EXPECT_EQ(rig.stores.program.editBufferData(), window->morpher().entry(last).data);

    const std::vector<Set> sets = setsOnTheCable();
    ASSERT_FALSE(sets.empty());
    if (GetParam().combo) {
        ASSERT_EQ(rig.wire.size() % kComboSetMessages, 0U) << "a part's set was cut short";
    }
    EXPECT_EQ(static_cast<int>(sets.size()), window->sender().sends() - sendsBefore);
    for (std::size_t k = 1; k < sets.size(); ++k) {
        EXPECT_GE(sets[k].startUs, sets[k - 1].endUs)
            << "set " << k << " went while set " << k - 1 << " was still on the cable";
    }
    // The wheel's last position arrives within two sets' cable time of the wheel stopping,
    // not after a backlog of every position it passed.
    const std::int64_t setUs = sets.front().endUs - sets.front().startUs;
    EXPECT_LE(sets.back().endUs, burstEndUs + 2 * setUs + 2 * kMorphSettleMs * kUsPerMs);
}

INSTANTIATE_TEST_SUITE_P(
    Bursts, MorphOverTheCable,
    ::testing::Values(Burst{"ProgramModeTenThousandInOneSecond", false, 10000, 100},
                      Burst{"ComboModeTenThousandInOneSecond", true, 10000, 100},
                      Burst{"ProgramModeOneSweep", false, 128, 1000},
                      Burst{"ComboModeOneSweep", true, 128, 1000}),
    [](const ::testing::TestParamInfo<Burst>& info) { return std::string(info.param.what); });

} // namespace
} // namespace veltrix::testing
