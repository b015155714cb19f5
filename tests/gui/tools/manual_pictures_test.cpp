// The picture of the Program genetics window for the user manual (docs/manual): two named
// parents, 128 kids morphed from one to the other with the sequences kept from the mother,
// renamed, and two favourites among the top offspring.

#include <QListView>

#include "../shell/manual_content.h"
#include "tests/support/screenshots.h"
#include "tools/ui/genetics_window.h"

namespace veltrix::testing {
namespace {

constexpr int kMother = 0; // the parent lists: mother, father
constexpr int kFather = 1;
constexpr int kMotherSlot = 0;  // Warm Poly Pad
constexpr int kFatherSlot = 14; // Slow Strings
constexpr int kFirstSequenceGroup = 8;
constexpr int kSequenceGroups = 4;

TEST_F(Shell, GeneticsDrawsItsManualPicture) {
    MainWindow& main = startAndWait();
    main.resize(1480, 1000);
    nameAndReadBanks(*harness, simulator->instrument());
    harness->openGenetics();
    GeneticsWindow* genetics = harness->geneticsWindow();
    ASSERT_NE(genetics, nullptr);
    genetics->refreshParentNames();
    genetics->selectParent(kMother, kMotherSlot);
    genetics->selectParent(kFather, kFatherSlot);
    for (int g = kFirstSequenceGroup; g < kFirstSequenceGroup + kSequenceGroups; ++g) {
        genetics->setGroupExcluded(g, true);
    }
    genetics->breedKids(BreedRule::Morph);
    genetics->renameAllKids(QStringLiteral("Pad to Str"));
    for (const int kid : {40, 90}) {
        genetics->selectKid(kid);
        genetics->moveToTopOffspring();
    }
    const std::vector<ProgramRecord> top = genetics->topOffspring();
    ASSERT_EQ(top.size(), 2U);
    EXPECT_EQ(top[0].name, padName("Pad to Str   041"));
    // The kids keep the mother's sequences.
    const std::string& mother = harness->data().programBanks[0][kMotherSlot].data;
    EXPECT_EQ(top[1].data.substr(kFirstStepParameter), mother.substr(kFirstStepParameter));
    genetics->parentWidget()->resize(1100, 760);
    saveManualPicture(framedPicture(genetics), QStringLiteral("genetics"));
}

} // namespace
} // namespace veltrix::testing
