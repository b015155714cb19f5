// The picture of the snapshots window in the user manual: a few takes of one sound, the newest
// at the top, one of them chosen.

#include <QImage>

#include "library/ui/program_table.h"
#include "library/ui/snapshots_window.h"
#include "tests/gui/shell/shell_fixture.h"
#include "tests/support/screenshots.h"

namespace veltrix::testing {
namespace {

TEST_F(Shell, ManualPictureOfTheSnapshotsWindow) {
    startAndWait();
    ProgramStore& store = harness->stores().program;
    const char* const takes[] = {"Warm Pad", "Warm Pad brighter", "Warm Pad slow LFO",
                                 "Pad with delay"};
    int value = 10;
    for (const char* name : takes) {
        store.applyParameter(0, 5, value);
        value += 20;
        store.showName(name);
        trigger("mnuAddSnapshot");
    }
    trigger("mnuViewSnapshots");
    SnapshotsWindow* w = harness->snapshotsWindow();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->gridRows(), 4);
    // The newest take heads the list.
    EXPECT_EQ(w->grid()->model()->index(0, 1).data().toString().trimmed(), "Pad with delay");
    w->grid()->selectRange(1, 1);
    w->resize(320, 260);
    QApplication::processEvents();
    saveManualPicture(w->grab().toImage(), QStringLiteral("snapshots"));
}

} // namespace
} // namespace veltrix::testing
