#include "editors/ui/clickable_picture.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "editors/ui/envelope_thumbnail.h"
#include "editors/ui/step_cell.h"
#include "editors/ui/wave_picture.h"

namespace veltrix {
namespace {

// Each picture of the Program editor opens its editor on a left click released over it, and
// on nothing else.
TEST(ClickablePicture, OnlyALeftClickReleasedInsideCounts) {
    std::unique_ptr<ClickablePicture> pictures[] = {std::make_unique<EnvelopeThumbnail>(),
                                                    std::make_unique<WavePicture>(),
                                                    std::make_unique<StepCell>()};
    for (auto& picture : pictures) {
        const char* kind = picture->metaObject()->className();
        picture->resize(40, 30);
        picture->show();
        QSignalSpy spy(picture.get(), &ClickablePicture::clicked);
        const QPoint inside = picture->rect().center();

        QTest::mouseClick(picture.get(), Qt::RightButton, {}, inside);
        EXPECT_EQ(spy.count(), 0) << kind << ": right button";

        QTest::mousePress(picture.get(), Qt::LeftButton, {}, inside);
        QTest::mouseRelease(picture.get(), Qt::LeftButton, {},
                            QPoint(picture->width() + 5, inside.y()));
        EXPECT_EQ(spy.count(), 0) << kind << ": released outside";

        QTest::mouseClick(picture.get(), Qt::LeftButton, {}, inside);
        EXPECT_EQ(spy.count(), 1) << kind << ": left click";
    }
}

} // namespace
} // namespace veltrix
