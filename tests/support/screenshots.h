#pragma once

// Where the GUI tests put the pictures of the windows they draw (build/screenshots), and what
// they check those windows by.

#include <QCoreApplication>
#include <QDir>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

namespace veltrix::testing {

inline QString screenshotFolder() {
    QDir dir(QCoreApplication::applicationDirPath());
    dir.cdUp(); // the tests live in build/tests
    dir.mkpath(QStringLiteral("screenshots"));
    return dir.filePath(QStringLiteral("screenshots"));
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
