#include "editors/ui/clickable_picture.h"

#include <QImage>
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

TEST(WavePicture, TheClosingSegmentEndsOnTheRightEdge) {
    // A wave at the top everywhere but its first (and so its closing) point, at the bottom:
    // the last segment falls from point 127 to the right edge of a 128-unit canvas.
    WaveThumbnail points;
    points.fill(65535);
    points.front() = 0;
    points.back() = 0;
    WavePicture picture;
    picture.setFixedSize(256, 64);
    picture.setWave(&points);
    const QImage image = picture.grab().toImage();
    const int row = 16; // a quarter down: the falling segment is at x = 254.5 there
    EXPECT_LT(qGray(image.pixel(254, row)), 128) << "no closing segment at the right edge";
    EXPECT_GT(qGray(image.pixel(250, row)), 200) << "the wave's top line is not at the top";
    EXPECT_LT(qGray(image.pixel(1, row)), 128) << "no rising first segment at the left edge";
}

} // namespace
} // namespace veltrix
