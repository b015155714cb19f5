// The picture of the controller sliders in the user manual: a few controllers moved, each
// sending its control change on the chosen channel.

#include <QImage>
#include <QSlider>

#include "play_fixture.h"
#include "tests/support/screenshots.h"

namespace veltrix::testing {
namespace {

TEST_F(Play, ManualPictureOfTheControllerSliders) {
    startAndWait();
    trigger("mnuCcSliders");
    CcSlidersWindow* w = harness->ccSlidersWindow();
    ASSERT_NE(w, nullptr);
    const std::pair<int, int> moves[] = {{0, 100}, {2, 64}, {5, 30}};
    for (const auto& [line, value] : moves) {
        auto* slider = w->findChild<QSlider*>(QStringLiteral("sldCC_%1").arg(line));
        ASSERT_NE(slider, nullptr);
        slider->setValue(value);
    }
    // The first moved slider's value stands beside it.
    auto* value = w->findChild<QLabel*>(QStringLiteral("lblValue_0"));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->text(), "100");
    QApplication::processEvents();
    saveManualPicture(w->grab().toImage(), QStringLiteral("cc-sliders"));
}

} // namespace
} // namespace veltrix::testing
