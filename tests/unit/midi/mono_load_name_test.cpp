// A Program loaded into the editor on the mono Veltrix keeps its own name. The mono instrument
// sends no name with its dumps, so a dump from it makes the editor ask for the slot's name;
// a Program the editor loads itself (library, paste, Morpher) must not ask, or the reply,
// arriving over the cable after the load, would rename the loaded sound after the slot.

#include <gtest/gtest.h>

#include "bulk_test_rig.h"

namespace veltrix::testing {
namespace {

std::string programData(int seed) {
    std::string d(kProgramDataSize, '\0');
    for (int i = 0; i < kProgramParameterCount; ++i) {
        d[static_cast<std::size_t>(i)] = static_cast<char>((i * 7 + seed) % 100);
    }
    return d;
}

TEST(MonoLoad, ALoadedProgramKeepsItsNameWhileADumpFromTheInstrumentTakesTheSlotsName) {
    BulkRig rig{InstrumentModel::Veltrix, false, SimTiming{}};
    rig.data.state.currentProgramBank = 1;
    rig.data.state.currentProgramSlot = 4;
    ProgramRecord slot;
    slot.data = programData(3);
    slot.name = padName("Slot Name");
    rig.sim.setProgram(1, 4, slot);

    rig.stores.program.sendProgramToEditBuffer(programData(9), "Loaded Sound", true);
    rig.scheduler.runUntilIdle();
    ASSERT_TRUE(rig.link->idle());
    EXPECT_EQ(rig.stores.program.currentName(), padName("Loaded Sound"));
    EXPECT_EQ(rig.sim.editBuffer(0), editBufferFromData(programData(9)));
    EXPECT_TRUE(rig.requests().empty()) << "a load asks the instrument for nothing";

    // The instrument's own edit buffer still comes with the slot's name, asked for and
    // answered over the same cable.
    rig.wire.clear();
    rig.out.sendIfOnline(msg::requestEditBuffer());
    rig.scheduler.runUntilIdle();
    EXPECT_EQ(rig.requests(), std::vector<Bytes>{msg::requestName(1, 4)});
    EXPECT_EQ(rig.stores.program.currentName(), padName("Slot Name"));
}

} // namespace
} // namespace veltrix::testing
