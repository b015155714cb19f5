#include "library/program_filter.h"

#include <gtest/gtest.h>

namespace veltrix {
namespace {

TEST(ProgramFilter, FindsNamesInEveryBankRegardlessOfCase) {
    auto banks = std::make_unique<ProgramBanks>();
    (*banks)[0][5].name = padName("Fat Bass");
    (*banks)[1][0].name = padName("BASSLINE");
    (*banks)[3][127].name = padName("sub bass");
    (*banks)[2][9].name = padName("Lead");
    (*banks)[3][3].name = padName("\xc9TUDE"); // capital E acute
    (*banks)[3][4].name = padName("x\xd7y");   // the multiplication sign has no lower case

    EXPECT_EQ(slotsMatching(*banks, "bass"), (std::vector<SlotRef>{{0, 5}, {1, 0}, {3, 127}}));
    EXPECT_EQ(slotsMatching(*banks, "LEAD"), (std::vector<SlotRef>{{2, 9}}));
    EXPECT_EQ(slotsMatching(*banks, "\xe9tu"), (std::vector<SlotRef>{{3, 3}}));
    EXPECT_EQ(slotsMatching(*banks, "\xf7"), std::vector<SlotRef>{})
        << "x and / are not one letter";
    EXPECT_EQ(slotsMatching(*banks, "\xd7"), (std::vector<SlotRef>{{3, 4}}));
    EXPECT_TRUE(slotsMatching(*banks, "").empty());
    EXPECT_TRUE(slotsMatching(*banks, "Strings").empty());
    // A blank matches the padding of every named slot; the filter box trims nothing itself.
    EXPECT_EQ(slotsMatching(*banks, "t b").size(), 1U);
}

} // namespace
} // namespace veltrix
