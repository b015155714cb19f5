/*
 * Checks how the About box shows the folder the user's files are kept in. The first test builds a
 * box for each reason a folder can be chosen, with short and long paths, and checks that the whole
 * path stays readable in the tooltip and accessibility text while the shown line fits its width
 * and overlaps no other control. The second checks a box built without arguments against the
 * folder and reason this run uses.
 */
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <set>

#include "app/ui/about_box.h"
#include "files/ui/app_folders.h"

namespace veltrix {
namespace {

// Returns null when no label has that object name, which the callers check before use.
QLabel* label(const QWidget& box, const char* name) {
    return box.findChild<QLabel*>(QString::fromLatin1(name));
}

// The About box tells where the user's files are, and why there, whatever the folder's length.
TEST(AboutBoxFolder, SaysWhereTheFilesAreKeptAndWhy) {
    struct Case {
        DataFolderReason reason;
        const char* folder;
    };
    const Case cases[] = {
        {DataFolderReason::Installed, "/home/ann/.local/share/Veltrix/Veltrix SoundEditor"},
        {DataFolderReason::ProgramFolder,
         "/home/ann/music/synthesizers/veltrix/editor builds/2024 autumn/release with the new "
         "library/build"},
        {DataFolderReason::ReadOnlyFolder, "/media/ann/CDROM/../home/ann/.local/share/V"},
    };
    std::set<QString> captions;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        AboutBox box(nullptr, {c.folder, c.reason});
        box.show();
        QLabel* caption = label(box, "lblDataFolderCaption");
        QLabel* where = label(box, "lblDataFolder");
        QLabel* version = label(box, "lblVersion");
        auto* ok = box.findChild<QPushButton*>(QStringLiteral("cmdOK"));
        // All four controls must exist before their geometry is read.
        ASSERT_TRUE(caption && where && version && ok);
        captions.insert(caption->text());

        // The whole path is there to read, even when the line shows it shortened.
        EXPECT_EQ(where->toolTip(), QString::fromUtf8(c.folder));
        EXPECT_TRUE(where->accessibleDescription().endsWith(QString::fromUtf8(c.folder)));
        EXPECT_FALSE(where->accessibleName().isEmpty());
        // The shown text may be shortened, but it must fit the label's width, and the label must
        // lie inside the box.
        EXPECT_LE(where->fontMetrics().horizontalAdvance(where->text()), where->width())
            << where->text().toStdString();
        EXPECT_TRUE(box.rect().contains(where->geometry()));
        for (const QWidget* other : {static_cast<QWidget*>(caption), static_cast<QWidget*>(version),
                                     static_cast<QWidget*>(ok)}) {
            EXPECT_FALSE(where->geometry().intersects(other->geometry()))
                << other->objectName().toStdString();
        }
        EXPECT_FALSE(caption->geometry().intersects(version->geometry()));
        box.close();
    }
    // Three cases must give three different captions; a reason sharing another's caption would
    // shrink the set.
    EXPECT_EQ(captions.size(), std::size(cases)) << "each reason is said in its own words";
}

// Opened from the Help menu, the box shows the folder this run of the editor uses.
TEST(AboutBoxFolder, ShowsTheDataFolderInUse) {
    AboutBox box;
    QLabel* where = label(box, "lblDataFolder");
    ASSERT_NE(where, nullptr);
    EXPECT_EQ(where->toolTip(), qStringFromPath(dataFolder()));
    EXPECT_EQ(label(box, "lblDataFolderCaption")->text(),
              AboutBox::dataFolderCaption(dataFolderChoice().reason));
}

} // namespace
} // namespace veltrix
