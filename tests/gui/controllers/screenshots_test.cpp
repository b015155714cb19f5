// Pictures of the performance windows under build/screenshots: the main window with the
// virtual piano, the joystick, the controller sliders and the controller setup.

#include <QImage>
#include <QTableView>

#include "play_fixture.h"
#include "tests/support/screenshots.h"

namespace veltrix::testing {
namespace {

// Fails when the window is missing, then flushes pending paints before grabbing. Sampling every
// third pixel both ways and requiring more than four distinct colours catches a window that drew
// nothing or only its background, before the picture is written as name.png into the screenshot
// folder.
void save(QWidget* window, const QString& name) {
    ASSERT_NE(window, nullptr) << name.toStdString();
    QApplication::processEvents();
    const QImage image = window->grab().toImage();
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            colours.insert(image.pixel(x, y));
        }
    }
    EXPECT_GT(colours.size(), 4) << name.toStdString() << " drew nothing";
    EXPECT_TRUE(image.save(screenshotFolder() + QLatin1Char('/') + name + QStringLiteral(".png")));
}

TEST_F(Play, PerformanceWindowsRenderIntoPictures) {
    MainWindow& main = startAndWait();
    main.resize(1480, 940);
    trigger("mnuVPiano");
    QApplication::processEvents();
    PianoKeys* piano = harness->pianoKeys();
    ASSERT_NE(piano, nullptr);
    // Four piano keys and one typed key are sounded directly through the player so the grab shows
    // them pressed; M is released once both pictures are taken.
    for (int key : {48, 52, 55, 60}) {
        harness->performance().player.pianoDraggedOver(key);
    }
    harness->performance().player.keyPressed('M'); // A3 held on the computer keyboard
    piano->update();
    save(&main, QStringLiteral("piano"));
    QWidget* panel = main.findChild<QWidget*>(QStringLiteral("pianoPanel"));
    ASSERT_NE(panel, nullptr);
    QApplication::processEvents();
    saveManualPicture(panel->grab().toImage(), QStringLiteral("piano"));
    harness->performance().player.keyReleased('M');

    // The joystick's controllers are set before its window opens, and the drag with both buttons
    // held moves the pad for the picture.
    harness->settings().joystickLeftController = 1;
    harness->settings().joystickRightController = 74;
    trigger("mnuJoystick");
    JoystickWindow* jsk = harness->joystickWindow();
    ASSERT_NE(jsk, nullptr);
    jsk->padDragged(QPointF(80, 40), Qt::LeftButton | Qt::RightButton);
    save(jsk, QStringLiteral("jsk"));
    saveManualPicture(jsk->grab().toImage(), QStringLiteral("joystick"));

    trigger("mnuCcSliders");
    ASSERT_NE(harness->ccSlidersWindow(), nullptr);
    save(harness->ccSlidersWindow(), QStringLiteral("CCEmu"));

    // Three setup rows are filled before the window opens; updating the grid's viewport makes the
    // table repaint them before the grab.
    ControllerSetupRows& rows = harness->performance().setup.rows;
    rows[0] = {1, 0, {17, 0, 0, 0}, true};
    rows[1] = {74, 1, {21, 23, 0, 0}, true};
    rows[2] = {2, 0, {129, 0, 0, 0}, false};
    trigger("mnuControllerMap");
    ASSERT_NE(harness->controllerSetupWindow(), nullptr);
    harness->controllerSetupWindow()->grid()->viewport()->update();
    save(harness->controllerSetupWindow(), QStringLiteral("CntSetup"));
}

} // namespace
} // namespace veltrix::testing
