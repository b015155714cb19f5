// Pictures of the Morpher and the genetics window at work, in build/screenshots.

#include <QCheckBox>
#include <QImage>
#include <QPushButton>
#include <QSlider>

#include "tests/support/screenshots.h"
#include "tools/ui/genetics_window.h"
#include "tools/ui/morpher_window.h"
#include "tools_fixture.h"

namespace veltrix::testing {
namespace {

// Processes pending events first, so that resizes and value changes made just before are painted
// into the grab. Unlike saveScreenshot, it neither shows the window nor checks that the picture
// has colours; it only asserts that the grab is not null.
void save(QWidget* window, const QString& name) {
    QApplication::processEvents();
    const QImage image = window->grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(image.save(screenshotFolder() + QLatin1Char('/') + name + QStringLiteral(".png")));
}

TEST_F(Tools, ScreenshotsOfTheMorpherAndTheGeneticsWindow) {
    main->resize(1480, 940);
    trigger("mnuMorpher");
    MorpherWindow* morpher = harness->morpherWindow();
    ASSERT_NE(morpher, nullptr);
    morpher->chooseBank(1);
    morpher->chooseTarget(5);
    morpher->setExpanded(true);
    morpher->setOption(kPreserveFreqTune, true);
    in<QSlider>(morpher, "sldMorph")->setValue(40);
    save(morpher, QStringLiteral("Morpher"));
    // The same grab also goes to the manual folder, where saveManualPicture fails the test if it
    // has too few colours.
    saveManualPicture(morpher->grab().toImage(), QStringLiteral("morpher"));
    morpher->close();

    trigger("mnuGenetics");
    GeneticsWindow* genetics = harness->geneticsWindow();
    ASSERT_NE(genetics, nullptr);
    genetics->parentWidget()->resize(1240, 760);
    genetics->selectParent(0, 0);
    genetics->showParentBank(1, 1);
    genetics->selectParent(1, 5);
    genetics->breedKids(BreedRule::Morph);
    genetics->renameAllKids(QStringLiteral("Morphling"));
    // Each of the three kids is selected and moved to the top of the offspring in turn. Kid 40 is
    // selected again before the picture is taken.
    for (int kid : {12, 40, 90}) {
        genetics->selectKid(kid);
        genetics->moveToTopOffspring();
    }
    in<QCheckBox>(genetics, "chkExclude_5")->setChecked(true);
    in<QCheckBox>(genetics, "chkExclude_8")->setChecked(true);
    genetics->selectKid(40);
    save(genetics, QStringLiteral("SndMut"));
}

} // namespace
} // namespace veltrix::testing
