#pragma once

// Drives modal dialogs from inside their own event loop: the action runs once the dialog with
// the given object name is the active modal widget.

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>

namespace veltrix::testing {

inline constexpr int kModalPollMs = 5;
inline constexpr int kModalPollTries = 400;

inline void whenModalShown(const QString& name, std::function<void(QWidget*)> action,
                           int triesLeft = kModalPollTries) {
    QTimer::singleShot(kModalPollMs, [name, action, triesLeft] {
        QWidget* w = QApplication::activeModalWidget();
        if (w != nullptr && w->objectName() == name && w->isVisible()) {
            action(w);
            return;
        }
        if (triesLeft == 0) {
            ADD_FAILURE() << "no modal dialog named " << name.toStdString();
            if (w != nullptr) {
                w->close(); // never leave the test hanging in someone else's dialog
            }
            return;
        }
        whenModalShown(name, action, triesLeft - 1);
    });
}

inline void clickButton(QWidget* dialog, const char* buttonName) {
    auto* b = dialog->findChild<QPushButton*>(QString::fromLatin1(buttonName));
    ASSERT_NE(b, nullptr) << buttonName;
    ASSERT_TRUE(b->isVisible()) << buttonName;
    b->click();
}

} // namespace veltrix::testing
