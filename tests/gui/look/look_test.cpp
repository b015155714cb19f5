// The whole editor as a musician sees it on a laptop, an ordinary monitor and a large one:
// nothing overlaps or is cut, sliders are long enough to play, the page grows with the screen,
// and pictures of each arrangement go to build/screenshots.

#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QToolBar>

#include "app/ui/theme.h"
#include "editors/ui/program_editor_window.h"
#include "library/ui/program_bank_window.h"
#include "tests/gui/shell/shell_fixture.h"
#include "tests/support/screenshots.h"

namespace veltrix::testing {
namespace {

void saveShot(QWidget* widget, const QString& name) {
    const QImage image = widget->grab().toImage();
    EXPECT_TRUE(image.save(QDir(screenshotFolder()).filePath(name))) << name.toStdString();
}

// The toolbar's buttons, without the empty rest of its row.
void saveToolbar(QMainWindow& main, const QString& name) {
    auto* bar = main.findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    ASSERT_NE(bar, nullptr);
    QRect used;
    for (const QWidget* w : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (w->isVisible() && w->objectName() != QStringLiteral("qt_toolbar_ext_button")) {
            used |= w->geometry();
        }
    }
    used = used.adjusted(-4, -2, 4, 2).intersected(bar->rect());
    EXPECT_TRUE(bar->grab(used).save(QDir(screenshotFolder()).filePath(name)));
}

class Look : public Shell {
protected:
    // The main window at a screen's size in Program mode, the piano hidden, a Program with a
    // value in every field, the Program bank window at the left in its narrow width and the
    // filter envelope editor open.
    MainWindow& arrange(const QSize& screen, LookChoice look) {
        EditorApplication::Options options = fastOptions();
        options.readOnlyFolders = {std::filesystem::path(VELTRIX_DATA_DIR)};
        make(options);
        MainWindow& main = startAndWait();
        main.chooseLook(look);
        EXPECT_EQ(harness->programBank()->width(), theme::metrics().bankNarrowWidth);
        harness->stores().program.showName("Glass Harp Pad");
        main.resize(screen);
        harness->openEnvelopeEditor(1);
        QApplication::processEvents();
        QApplication::processEvents();
        return main;
    }

    void TearDown() override {
        harness.reset();
        theme::install(LookChoice::FollowDesktop);
        Shell::TearDown();
    }

    ProgramEditorWindow* editor() const { return harness->programEditor(); }
    QScrollArea* editorScroll() const { return editor()->findChild<QScrollArea*>(); }
    QWidget* page() const { return editor()->findChild<QWidget*>(QStringLiteral("SndMPage")); }
};

TEST_F(Look, NoControlOverlapsOrIsCutFromLaptopToLargeMonitor) {
    struct Case {
        QSize screen;
        LookChoice look;
        const char* shot;
    };
    const Case cases[] = {
        {{1366, 768}, LookChoice::Light, "look_light_1366x768.png"},
        {{1920, 1080}, LookChoice::Dark, "look_dark_1920x1080.png"},
        {{2560, 1440}, LookChoice::Dark, "look_dark_2560x1440.png"},
    };
    double lastScale = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shot);
        MainWindow& main = arrange(c.screen, c.look);
        QWidget* p = page();
        ASSERT_NE(p, nullptr);

        // The editor stands right of the bank window.
        EXPECT_GE(editor()->mapTo(&main, QPoint(0, 0)).x(), theme::metrics().bankNarrowWidth);

        const auto controls = namedControls(p);
        ASSERT_GT(controls.size(), 2U * kProgramParameterCount);
        for (std::size_t i = 0; i < controls.size(); ++i) {
            EXPECT_TRUE(p->rect().contains(controls[i].second))
                << controls[i].first.toStdString() << " cut";
            for (std::size_t j = i + 1; j < controls.size(); ++j) {
                EXPECT_FALSE(controls[i].second.intersects(controls[j].second))
                    << controls[i].first.toStdString() << " overlaps "
                    << controls[j].first.toStdString();
            }
        }
        // Never wider than the window: nothing needs a sideways scroll.
        EXPECT_FALSE(editorScroll()->horizontalScrollBar()->isVisible());
        EXPECT_LE(p->width(), editorScroll()->viewport()->width());
        if (c.screen.width() == 1366) {
            for (QSlider* s : p->findChildren<QSlider*>()) {
                EXPECT_GE(s->width(), 120) << s->objectName().toStdString();
            }
        } else {
            // Large screens show the whole page, filled, with larger type.
            EXPECT_FALSE(editorScroll()->verticalScrollBar()->isVisible());
            EXPECT_GT(editor()->scale(), lastScale);
            int bottom = 0;
            for (const auto& [name, rect] : controls) {
                bottom = std::max(bottom, rect.bottom());
            }
            EXPECT_GT(bottom, editorScroll()->viewport()->height() * 2 / 3) << "an empty third";
        }
        lastScale = editor()->scale();
        saveShot(&main, QString::fromLatin1(c.shot));
        if (c.screen.width() == 1366) {
            saveToolbar(main, QStringLiteral("toolbar.png"));
        }
        harness.reset();
    }
}

// Run by ctest with QT_SCALE_FACTOR=2: icons and drawings come from their vectors at the
// doubled resolution instead of being enlarged.
TEST_F(Look, AtPixelRatioTwoIconsAreDrawnAtTheirFullResolution) {
    MainWindow& main = arrange({1366, 768}, LookChoice::Light);
    const qreal ratio = main.devicePixelRatioF();
    const QImage shot = main.grab().toImage();
    EXPECT_EQ(shot.size(), (QSize(1366, 768) * ratio));
    auto* open = main.findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    ASSERT_NE(open, nullptr);
    const QAction* load = action("openPL");
    const int icon = open->iconSize().width();
    const QPixmap drawn = load->icon().pixmap(open->iconSize(), ratio);
    EXPECT_EQ(drawn.width(), static_cast<int>(icon * ratio));
    if (ratio == 2.0) {
        EXPECT_TRUE(shot.save(QDir(screenshotFolder()).filePath(QStringLiteral("look_hidpi.png"))));
        saveToolbar(main, QStringLiteral("toolbar_hidpi.png"));
    }
}

} // namespace
} // namespace veltrix::testing
