// The pacing slider of the transfer windows from the keyboard: read as the window shows
// the pacing ("30 mS", not the slider's number), and stepped by the arrow and page keys, each
// step reaching the job's pacing.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QLabel>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

#include <vector>

#include "midi/ui/bulk_transmit_window.h"
#include "tests/gui/dialogs/modal_helper.h"
#include "tests/unit/midi/bulk_test_rig.h"

namespace veltrix::testing {
namespace {

TEST(PacingKeys, TheSliderIsNamedReadsTheShownPacingAndStepsByKey) {
    BulkRig r;
    r.transmitPacing.values = {0, 0, 1, 0};
    BulkTransmitWindow window(r.transmit);
    bool ran = false;
    whenModalShown("M_TRN", [&](QWidget* d) {
        ran = true;
        auto* slider = d->findChild<QSlider*>(QStringLiteral("sldPacing"));
        auto* label = d->findChild<QLabel*>(QStringLiteral("lblPacing"));
        ASSERT_NE(slider, nullptr);
        ASSERT_NE(label, nullptr);
        auto value = [slider] {
            return QAccessible::queryAccessibleInterface(slider)->text(QAccessible::Value);
        };
        EXPECT_FALSE(slider->accessibleName().isEmpty());
        EXPECT_EQ(value(), "10 mS");
        EXPECT_NE(slider->focusPolicy() & Qt::TabFocus, 0);
        struct Step {
            Qt::Key key;
            int value;
        };
        const std::vector<Step> steps = {{Qt::Key_Right, 2}, {Qt::Key_Left, 1}, {Qt::Key_Home, 0}};
        for (const Step& s : steps) {
            QTest::keyClick(slider, s.key);
            EXPECT_EQ(slider->value(), s.value) << "key " << s.key;
            EXPECT_EQ(r.transmitPacing.of(PacingKind::Everything), s.value);
            EXPECT_EQ(value(), label->text()) << "read as the window shows it";
            EXPECT_EQ(label->text(), QStringLiteral("%1 mS").arg(s.value * 10));
        }
        d->close();
    });
    window.runJob(bulkjob::kEverything);
    EXPECT_TRUE(ran);
}

} // namespace
} // namespace veltrix::testing
