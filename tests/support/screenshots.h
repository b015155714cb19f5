#pragma once

// Where the GUI tests put the pictures of the windows they draw (build/screenshots), and what
// they check those windows by.

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QRect>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QWidget>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace veltrix::testing {

inline QString screenshotFolder() {
    QDir dir(QCoreApplication::applicationDirPath());
    dir.cdUp(); // the tests live in build/tests
    dir.mkpath(QStringLiteral("screenshots"));
    return dir.filePath(QStringLiteral("screenshots"));
}

// A picture with fewer than a handful of colours is a window that drew nothing.
inline bool showsSomething(const QImage& image) {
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

// Shows the window, draws it into screenshots/<name>.png and checks that it drew something.
inline void saveScreenshot(QWidget* window, const QString& name) {
    ASSERT_NE(window, nullptr) << name.toStdString();
    window->show();
    QApplication::processEvents();
    const QImage image = window->grab().toImage();
    EXPECT_TRUE(showsSomething(image)) << name.toStdString();
    EXPECT_TRUE(image.save(screenshotFolder() + QLatin1Char('/') + name + QStringLiteral(".png")));
}

// A window's picture for the user manual: build/screenshots/manual/<name>.png on every run, and
// with VELTRIX_MANUAL_IMAGES set (to docs/manual/images) the manual's own copy as well.
inline void saveManualPicture(const QImage& image, const QString& name) {
    EXPECT_TRUE(showsSomething(image)) << name.toStdString();
    QDir shots(screenshotFolder());
    shots.mkpath(QStringLiteral("manual"));
    const QString file = name + QStringLiteral(".png");
    EXPECT_TRUE(image.save(shots.filePath(QStringLiteral("manual/") + file)));
    const QString manual = qEnvironmentVariable("VELTRIX_MANUAL_IMAGES");
    if (!manual.isEmpty()) {
        QDir().mkpath(manual);
        EXPECT_TRUE(image.save(QDir(manual).filePath(file)));
    }
}

// The visible named controls of the Program editor (captions, values, sliders, switches,
// pictures and step cells), in the coordinates of the page they stand on.
inline std::vector<std::pair<QString, QRect>> namedControls(QWidget* page) {
    static const QRegularExpression kNamed(QStringLiteral("^(qSd|qSp|qSv|qSo|qSw|envThumb|qSH)_"));
    std::vector<std::pair<QString, QRect>> out;
    for (QWidget* w : page->findChildren<QWidget*>(kNamed)) {
        if (w->isVisible()) {
            out.emplace_back(w->objectName(), QRect(w->mapTo(page, QPoint(0, 0)), w->size()));
        }
    }
    return out;
}

} // namespace veltrix::testing
