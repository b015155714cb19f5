// The controller sliders from the keyboard: a focused slider is named after its parameter, and
// the arrow and page keys step it, each step sending its controller as a drag does.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QSlider>
#include <QTest>

#include <vector>

#include "controllers/ui/cc_sliders_window.h"
#include "play_fixture.h"

namespace veltrix::testing {
namespace {

TEST_F(Play, CcSliderKeysStepTheValueAndSendTheController) {
    startAndWait();
    trigger("mnuCcSliders");
    CcSlidersWindow* sliders = harness->ccSlidersWindow();
    ASSERT_NE(sliders, nullptr);
    sliders->setOffset(19 - 11); // row 20 (controller 52, parameter 16) is the twelfth line
    auto* slider = child<QSlider>("sldCC_11", sliders);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(slider)->text(QAccessible::Name).toStdString(),
              harness->catalogue().name(16) + ", CC# 52");

    sliders->activateWindow();
    slider->setFocus();
    QApplication::processEvents();
    struct Step {
        Qt::Key key;
        int value;
    };
    const std::vector<Step> steps = {
        {Qt::Key_Right, 1}, {Qt::Key_Up, 2},    {Qt::Key_PageUp, 15}, // a tenth of 0..127
        {Qt::Key_Left, 14}, {Qt::Key_End, 127}, {Qt::Key_PageDown, 114}, {Qt::Key_Home, 0},
    };
    for (const Step& s : steps) {
        clearReceived();
        QTest::keyClick(slider, s.key);
        QApplication::processEvents();
        EXPECT_EQ(slider->value(), s.value) << "key " << s.key;
        EXPECT_EQ(shortMessages(), std::vector<Bytes>{threeBytes(0xB0, 52, s.value)})
            << "key " << s.key;
        EXPECT_EQ(child<QLabel>("lblValue_11", sliders)->text(), QString::number(s.value));
    }
    sliders->setOffset(0);
    EXPECT_EQ(slider->accessibleName().toStdString(), harness->catalogue().name(6) + ", CC# 29")
        << "the name follows the row shown (row 12)";
}

} // namespace
} // namespace veltrix::testing
