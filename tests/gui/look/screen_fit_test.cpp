// Every window of the editor opens within a laptop's 1366x768 screen and can be used there:
// what does not fit its place can be scrolled to. The screen is the offscreen platform's,
// configured to that size in a second run of this program, since a running application
// cannot change its screen.

#include <QAbstractScrollArea>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <set>

#include "tests/gui/shell/shell_fixture.h"
#include "tests/support/screenshots.h"

namespace veltrix::testing {
namespace {

// The size the second run gives its only screen, written into its configuration below; the
// ScreenFit test asserts the primary screen's available geometry equals it, so one change here
// moves both.
constexpr QSize kLaptop(1366, 768);
// Set only in the child process: ScreenFit skips unless it is set and ScreenFitRun skips when it
// is, so the child never starts another child.
const char* const kScreenRun = "VELTRIX_SCREEN_RUN";

// Whether the part of a scroll area's content that its viewport cannot show can be scrolled to.
QString unreachable(const QAbstractScrollArea* area) {
    // Only a QScrollArea's widget is measured against the viewport; any other scroll area, or a
    // QScrollArea without a widget, returns an empty string and so never counts as a problem.
    const QWidget* view = area->viewport();
    QSize content;
    if (const auto* scroll = qobject_cast<const QScrollArea*>(area);
        scroll != nullptr && scroll->widget() != nullptr) {
        content = scroll->widget()->size();
    } else {
        return {};
    }
    QString why;
    // Each axis is judged alone and both reasons can be appended: content 900 wide in an 800-wide
    // viewport with the horizontal bar hidden gives the first text.
    if (content.width() > view->width() && !area->horizontalScrollBar()->isVisible()) {
        why += QStringLiteral(" cut at the right without a scroll bar");
    }
    if (content.height() > view->height() && !area->verticalScrollBar()->isVisible()) {
        why += QStringLiteral(" cut at the bottom without a scroll bar");
    }
    return why;
}

// The name is given without its extension; ".png" is added here and the file goes to the shared
// screenshot folder.
void saveShot(QWidget& w, const QString& name) {
    EXPECT_TRUE(w.grab().toImage().save(QDir(screenshotFolder()).filePath(name + ".png")));
}

class ScreenFit : public Shell {
protected:
    // Skipping here returns before Shell::SetUp, so the outer process never starts the editor for
    // these tests.
    void SetUp() override {
        if (!qEnvironmentVariableIsSet(kScreenRun)) {
            GTEST_SKIP() << "run by ScreenFitRun.EveryWindowFitsALaptopScreen on a 1366x768 "
                            "screen";
        }
        Shell::SetUp();
    }

    // Linear search of the main window's MDI frames; null for dialogs and other top-level windows,
    // which problemsOf then judges against the screen instead.
    QMdiSubWindow* frameOf(const QWidget* w) const {
        for (QMdiSubWindow* sub : harness->mainWindow()->mdiArea()->subWindowList()) {
            if (sub->widget() == w) {
                return sub;
            }
        }
        return nullptr;
    }

    // What keeps the window from being used on this screen; empty when nothing does.
    QString problemsOf(QWidget* w) const {
        QString problems;
        const QRect screen = w->screen()->availableGeometry();
        // A window inside the work area may extend past its right or bottom edge only while the
        // matching scroll bar of the MDI area is shown; its left and top edges are not checked.
        if (QMdiSubWindow* frame = frameOf(w); frame != nullptr) {
            QMdiArea* mdi = harness->mainWindow()->mdiArea();
            const QRect area = mdi->viewport()->rect();
            const QRect place = frame->geometry();
            if (place.right() > area.right() && !mdi->horizontalScrollBar()->isVisible()) {
                problems += QStringLiteral(" wider than the work area, no scroll bar;");
            }
            if (place.bottom() > area.bottom() && !mdi->verticalScrollBar()->isVisible()) {
                problems += QStringLiteral(" taller than the work area, no scroll bar;");
            }
        } else if (w->isWindow() && !screen.contains(w->frameGeometry())) {
            problems += QStringLiteral(" at %1,%2 %3x%4 outside the screen;")
                            .arg(w->frameGeometry().x())
                            .arg(w->frameGeometry().y())
                            .arg(w->frameGeometry().width())
                            .arg(w->frameGeometry().height());
        }
        // Every visible scroll area inside the window, nested ones included, adds its own entry,
        // each ended by a semicolon.
        for (const QAbstractScrollArea* area : w->findChildren<QAbstractScrollArea*>()) {
            if (area->isVisible()) {
                const QString why = unreachable(area);
                if (!why.isEmpty()) {
                    problems += QLatin1Char(' ') + area->objectName() + why + QLatin1Char(';');
                }
            }
        }
        return problems;
    }
};

TEST_F(ScreenFit, EveryWindowOpensWithinTheScreenAndItsContentsCanBeReached) {
    // Without the configured screen every later fit check would run against the wrong size, so the
    // test stops here.
    ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry().size(), kLaptop);
    MainWindow& main = startAndWait();
    const QRect screen = main.screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(main.frameGeometry()))
        << "the main window opens at " << main.frameGeometry().width() << "x"
        << main.frameGeometry().height();
    main.showMaximized();
    QApplication::processEvents();
    EXPECT_LE(main.frameGeometry().height(), screen.height()) << "maximised, still taller";
    EXPECT_LE(main.frameGeometry().width(), screen.width()) << "maximised, still wider";

    struct Opened {
        const char* objectName; // the window's design name
        std::function<void()> open;
    };
    EditorApplication& app = *harness;
    const Opened windows[] = {
        {"SndM", [] {}}, // the Program editor and its bank window are open from the start
        {"SndB", [] {}},
        {"SeqF", [&] { app.openSequencer(); }},
        {"SeqFun", [&] { app.openSequencerFunctions(0); }},
        {"CN_env1", [&] { app.openEnvelopeEditor(1); }},
        {"WavTab", [&] { app.openWaveEditor(3); }},
        {"QBank", [&] { app.openLibrary(); }},
        {"PhanSnd", [&] { app.openPhantomBanks(); }},
        {"SNAP", [&] { app.openSnapshots(); }},
        {"PatchView", [&] { app.openPatchView(); }},
        {"Morpher", [&] { app.openMorpher(); }},
        {"SndMut", [&] { app.openGenetics(); }},
        {"Glb", [&] { app.openMainSettings(); }},
        {"md", [&] { main.showMidiSetup(); }},
        {"jsk", [&] { app.openJoystick(); }},
        {"CCEmu", [&] { app.openCcSliders(); }},
        {"CntSetup", [&] { app.openControllerSetup(); }},
        {"CompareVeltrix", [&] { app.openCompareWithInstrument(); }},
        {"Combo", [&] { main.switchMode(1); }},
        {"CmbB", [] {}},
    };
    // Returns the first visible widget of that name; a window hidden at the end of an earlier pass
    // is not found again unless its opener shows it.
    const auto find = [](const char* objectName) -> QWidget* {
        for (QWidget* w : QApplication::allWidgets()) {
            if (w->objectName() == QLatin1String(objectName) && w->isVisible()) {
                return w;
            }
        }
        return nullptr;
    };
    // Windows that stay open throughout, shown from the start or by the switch to Combo mode; all
    // others are hidden after their check.
    const std::set<QString> fixed = {"SndM", "SndB", "Combo", "CmbB"};
    for (const Opened& o : windows) {
        // A window that runs modally is looked at while it runs, then closed.
        bool modal = false;
        QString modalProblems;
        // Queued before open(): when open() runs a modal loop the timer fires inside it, lets the
        // dialog show, checks it and closes it so open() returns; otherwise it fires during the
        // processEvents below and finds no matching modal widget.
        QTimer::singleShot(0, [&] {
            QApplication::processEvents();
            QWidget* m = QApplication::activeModalWidget();
            if (m != nullptr && m->objectName() == QLatin1String(o.objectName)) {
                modal = true;
                modalProblems = problemsOf(m);
                m->close();
            }
        });
        o.open();
        QApplication::processEvents();
        // A modal window was already judged and closed while it ran, so it is not looked up by
        // name.
        if (modal) {
            EXPECT_TRUE(modalProblems.isEmpty())
                << o.objectName << ":" << modalProblems.toStdString();
            continue;
        }
        QWidget* w = find(o.objectName);
        // An assertion, not an expectation: the first window that fails to open ends the test.
        ASSERT_NE(w, nullptr) << o.objectName << " did not open";
        const QString problems = problemsOf(w);
        EXPECT_TRUE(problems.isEmpty()) << o.objectName << ":" << problems.toStdString();
        if (QLatin1String(o.objectName) == QLatin1String("SeqF")) {
            saveShot(main, QStringLiteral("SeqF_1366x768"));
        }
        // Tool windows go again, so each is seen as it opens; the fixed ones stay.
        if (fixed.count(QString::fromLatin1(o.objectName)) == 0) {
            // Both the MDI frame and the widget are hidden, so the next window is judged without
            // this one in the work area.
            if (QMdiSubWindow* frame = frameOf(w); frame != nullptr) {
                frame->hide();
            }
            w->hide();
        }
    }
}

} // namespace

// Runs the tests above in a second process whose screen is a laptop's.
TEST(ScreenFitRun, EveryWindowFitsALaptopScreen) {
    if (qEnvironmentVariableIsSet(kScreenRun)) {
        GTEST_SKIP() << "the run itself";
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString config = dir.filePath(QStringLiteral("screen.json"));
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The offscreen platform's screen list: one screen at the origin with the laptop size, 96 dpi
    // and a pixel ratio of 1.
    file.write(QStringLiteral(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": %1,
        "height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                   .arg(kLaptop.width())
                   .arg(kLaptop.height())
                   .toUtf8());
    file.close();
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform reads its screens from the file named after "configfile=", which is
    // why the size can only be set when the process starts.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen:configfile=") + config);
    env.insert(QString::fromLatin1(kScreenRun), QStringLiteral("1"));
    run.setProcessEnvironment(env);
    // Standard output and error arrive as one stream, so the failure message shows everything the
    // child printed.
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=ScreenFit.*")});
    // A wait of -1 has no timeout; the outer test waits for the child however long it runs.
    ASSERT_TRUE(run.waitForFinished(-1));
    const QString output = QString::fromLocal8Bit(run.readAll());
    EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
    // A child whose ScreenFit test was skipped or filtered out still exits with 0, so the summary
    // line must report exactly one passed test.
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

} // namespace veltrix::testing
