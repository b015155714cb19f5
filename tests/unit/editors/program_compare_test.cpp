/*
 * Tests the comparison of two program records: differing parameters are grouped under the program
 * editor's groups with both values as text, name and empty-slot differences are reported on their
 * own, and a helper counts differing data cells.
 */
#include "editors/program_compare.h"

#include <gtest/gtest.h>

#include "editors/program_editor_layout.h"

namespace veltrix {
namespace {

// Starts from the initial program so that two copies differ only where a test writes, with the
// name padded to the stored form.
ProgramRecord program(const std::string& name) {
    ProgramRecord p = initialProgram();
    p.name = padName(name);
    return p;
}

// Writes one data cell by its index, the form the comparison reads.
void set(ProgramRecord& p, int cell, int value) {
    p.data[static_cast<std::size_t>(cell)] = static_cast<char>(value);
}

TEST(ProgramCompare, ListsEachDifferenceUnderItsEditorGroupWithBothValueTexts) {
    const Catalogue catalogue;
    ProgramRecord a = program("Alpha");
    ProgramRecord b = a;
    set(b, 16, 10);                       // low-pass filter frequency
    set(b, 2, 1);                         // oscillator 1 shape: a value with a text
    set(b, kFirstStepParameter + 5, 101); // a step: RST
    const ProgramComparison c = comparePrograms(a, b, catalogue);

    EXPECT_FALSE(c.nameDiffers);
    // Three changed cells land in three groups, one row each.
    EXPECT_EQ(c.parameterCount(), 3);
    // Groups come in the editor's order: the filter before the oscillators before the sequencer.
    ASSERT_EQ(c.groups.size(), 3U);
    EXPECT_EQ(c.groups[0].caption, "Low-Pass Filter");
    EXPECT_EQ(c.groups[1].caption, "OSC 1");
    EXPECT_EQ(c.groups[2].caption, "Sequencer");
    const ParameterDifference& shape = c.groups[1].rows.at(0);
    EXPECT_EQ(shape.parameter, 2);
    EXPECT_EQ(shape.name, catalogue.name(2));
    EXPECT_EQ(shape.textA, catalogue.textOfValue(2, static_cast<std::uint8_t>(a.data[2])).value());
    EXPECT_EQ(shape.textB, catalogue.textOfValue(2, 1).value());
    const ParameterDifference& step = c.groups[2].rows.at(0);
    EXPECT_EQ(step.parameter, kFirstStepParameter + 5);
    EXPECT_EQ(step.textB, catalogue.textOfValue(kFirstStepParameter + 5, 101).value());
    EXPECT_EQ(groupOfParameter(16), 1); // the layout the grouping follows
}

TEST(ProgramCompare, NamesEmptySlotsAndIdenticalRecords) {
    const Catalogue catalogue;
    const ProgramRecord a = program("Alpha");
    ProgramRecord renamed = a;
    // Set unpadded; the nameB check below shows the comparison reports it padded.
    renamed.name = "Beta";
    const ProgramComparison names = comparePrograms(a, renamed, catalogue);
    EXPECT_TRUE(names.nameDiffers);
    EXPECT_EQ(names.nameB, padName("Beta"));
    // A name change alone lists no parameters yet still keeps the records from counting as
    // identical.
    EXPECT_EQ(names.parameterCount(), 0);
    EXPECT_FALSE(names.identical());

    EXPECT_TRUE(comparePrograms(a, a, catalogue).identical());

    // A default record counts as an empty slot: the comparison flags it and lists no groups, even
    // though the names match.
    ProgramRecord empty;
    empty.name = a.name;
    const ProgramComparison halfEmpty = comparePrograms(a, empty, catalogue);
    EXPECT_TRUE(halfEmpty.emptyB);
    EXPECT_FALSE(halfEmpty.identical());
    EXPECT_TRUE(halfEmpty.groups.empty());
}

TEST(ProgramCompare, CountsDifferingValues) {
    ProgramRecord a = program("A");
    ProgramRecord b = a;
    EXPECT_EQ(differingValueCount(a.data, b.data), 0);
    set(b, 0, 99);
    set(b, 191, 7);
    EXPECT_EQ(differingValueCount(a.data, b.data), 2);
    // Against empty data every one of the kProgramDataSize cells counts as different, while two
    // empty buffers give 0.
    EXPECT_EQ(differingValueCount(a.data, ""), kProgramDataSize);
    EXPECT_EQ(differingValueCount("", ""), 0);
}

} // namespace
} // namespace veltrix
