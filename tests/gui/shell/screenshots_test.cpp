// Renders every window of the running editor into PNG files under build/screenshots, so the
// look of each can be checked without a display. Each picture must show something: a window
// that renders blank fails.

#include <QDir>
#include <QImage>
#include <QWidget>

#include "app/ui/about_box.h"
#include "app/ui/help_window.h"
#include "app/ui/splash_window.h"
#include "shell_fixture.h"
#include "tests/support/screenshots.h"

namespace veltrix::testing {
namespace {

QWidget* topLevelNamed(const QString& name) {
    for (QWidget* w : QApplication::allWidgets()) {
        if (w->objectName() == name) {
            return w;
        }
    }
    return nullptr;
}

// A picture with fewer than a handful of colours is a window that drew nothing.
bool showsSomething(const QImage& image) {
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            colours.insert(image.pixel(x, y));
            if (colours.size() > 4) {
                return true;
            }
        }
    }
    return false;
}

void save(QWidget* window, const QString& name) {
    ASSERT_NE(window, nullptr) << name.toStdString();
    window->show();
    QApplication::processEvents();
    const QImage image = window->grab().toImage();
    EXPECT_TRUE(showsSomething(image)) << name.toStdString();
    EXPECT_TRUE(image.save(screenshotFolder() + QLatin1Char('/') + name + QStringLiteral(".png")));
}

TEST_F(Shell, EveryWindowRendersIntoAPicture) {
    MainWindow& main = startAndWait();
    main.resize(1480, 940);
    QApplication::processEvents();
    save(&main, QStringLiteral("Qmain"));

    const char* windows[] = {"md", "DebugSyx", "M_TRN", "M_REC"};
    for (const char* name : windows) {
        save(topLevelNamed(QString::fromLatin1(name)), QString::fromLatin1(name));
        if (QWidget* w = topLevelNamed(QString::fromLatin1(name))) {
            w->hide();
        }
    }

    harness->showHelp(0);
    save(harness->helpWindow(), QStringLiteral("help"));

    SplashWindow splash;
    save(&splash, QStringLiteral("intr"));
    AboutBox about(&main);
    save(&about, QStringLiteral("About"));
}

} // namespace
} // namespace veltrix::testing
