/*
 * Checks the program editor layout, groups of columns of rows of fields, against the parameter
 * set: every parameter shown once, the group lookup, captionless destination fields, envelope
 * groups and their thumbnails, and the bar drawn for a sequencer step value.
 */
#include "editors/program_editor_layout.h"

#include <gtest/gtest.h>

#include <map>

#include "editors/envelope_kind.h"
#include "editors/step_cell.h"
#include "instrument/instrument_data.h"

namespace veltrix {
namespace {

TEST(ProgramEditorLayout, EveryParameterHasExactlyOneField) {
    std::map<int, int> seen;
    for (const auto& group : programEditorGroups()) {
        for (const auto& column : group.columns) {
            for (const auto& row : column) {
                ASSERT_FALSE(row.empty());
                EXPECT_FALSE(row.front().caption.empty()) << "row of " << row.front().parameter;
                for (const auto& field : row) {
                    ++seen[field.parameter];
                }
            }
        }
    }
    for (int p = 0; p < kProgramParameterCount; ++p) {
        EXPECT_EQ(seen[p], 1) << "parameter " << p;
    }
    // The seen[p] reads above insert a zero for any missing parameter, so the size only exceeds
    // the count when a field names a parameter outside 0..kProgramParameterCount-1.
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kProgramParameterCount));
}

TEST(ProgramEditorLayout, EachParameterBelongsToTheGroupThatShowsIt) {
    // Parameter 31 sits in a group whose caption is empty.
    const std::pair<int, const char*> cases[] = {
        {0, "OSC 1"},       {15, "OSC 4"},     {16, "Low-Pass Filter"},  {31, ""},
        {49, "Envelope 3"}, {56, "Sequencer"}, {74, "Osc 3 and 4 Mods"}, {87, "Modulation"},
        {111, "LFO 4"},     {119, "Controls"}, {115, "External Input"},  {102, "Delay"},
    };
    const auto& groups = programEditorGroups();
    for (const auto& [parameter, caption] : cases) {
        const int g = groupOfParameter(parameter);
        ASSERT_GE(g, 0) << parameter;
        EXPECT_EQ(groups[static_cast<std::size_t>(g)].caption, caption) << parameter;
    }
    // Below 0, at the count and among the step parameters the lookup returns -1.
    for (const int outside : {-1, kProgramParameterCount, kFirstStepParameter + 3}) {
        EXPECT_EQ(groupOfParameter(outside), -1) << outside;
    }
}

TEST(ProgramEditorLayout, FieldsWithoutCaptionAreDestinations) {
    // A second field without caption on a row is the destination of the row's amount.
    for (const auto& group : programEditorGroups()) {
        for (const auto& column : group.columns) {
            for (const auto& row : column) {
                // Starts at 1: the first field carries the row's caption and, when a later field
                // has none, must itself be a slider.
                for (std::size_t i = 1; i < row.size(); ++i) {
                    if (row[i].caption.empty()) {
                        EXPECT_EQ(parameterKind(row[i].parameter), ParameterKind::Destination);
                        EXPECT_EQ(parameterKind(row[0].parameter), ParameterKind::Slider);
                    }
                }
            }
        }
    }
}

TEST(ProgramEditorLayout, EnvelopeGroupsMatchTheirEditors) {
    int groups = 0;
    for (const auto& group : programEditorGroups()) {
        // Envelope 0 marks a group without an envelope editor.
        if (group.envelope == 0) {
            continue;
        }
        ++groups;
        const EnvelopeKind& kind = envelopeKind(group.envelope);
        // Only the first column is searched; each parameter from the kind's attack through its
        // release must show the group's envelope as its thumbnail.
        for (const auto& row : group.columns.front()) {
            for (const auto& field : row) {
                const int p = field.parameter;
                if (p >= kind.attack && p <= kind.release()) {
                    EXPECT_EQ(thumbnailOfParameter(p), group.envelope);
                }
            }
        }
    }
    // The groups that have an envelope must number exactly as many as the envelope kinds.
    EXPECT_EQ(groups, kEnvelopeKindCount);
}

TEST(EnvelopeKind, SnapshotHoldsEveryParameterTheEditorShows) {
    for (int n = 1; n <= kEnvelopeKindCount; ++n) {
        const EnvelopeKind& k = envelopeKind(n);
        auto shown = k.parameters();
        // Sorted first, so the snapshot must be kept in ascending order to compare equal.
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(shown, k.snapshot) << k.caption;
        for (int p : shown) {
            EXPECT_EQ(envelopeEditorOfParameter(p), n) << p;
        }
    }
    // Parameter 22 maps to no envelope editor, 17 to no thumbnail and 29 to thumbnail 2.
    EXPECT_EQ(envelopeEditorOfParameter(22), 0);
    EXPECT_EQ(thumbnailOfParameter(17), 0);
    EXPECT_EQ(thumbnailOfParameter(29), 2);
}

TEST(StepBar, HeightsAndSpecialValues) {
    EXPECT_EQ(stepBar(102).kind, StepBarKind::Hidden);
    // 101 draws a reset bar 30 high and 102 is hidden; 50 gives a level bar 125 high, and 200 is
    // drawn like 100, so values from a dump stay within the row pitch.
    EXPECT_EQ(stepBar(101), (StepBar{StepBarKind::Reset, 30}));
    EXPECT_EQ(stepBar(50), (StepBar{StepBarKind::Level, 125}));
    EXPECT_EQ(stepBar(0), (StepBar{StepBarKind::Level, 0}));
    EXPECT_LT(stepBar(100).height, kStepRowPitch);
    EXPECT_EQ(stepBar(200), stepBar(100)); // a stray value from a dump stays in its row
}

} // namespace
} // namespace veltrix
