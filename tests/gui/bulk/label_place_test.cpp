// A label in a LabelPlace is not laid out with every new text, but it must still show all of
// it: a wrapping status line that needs more lines gets them and gives them back, a one-line
// field that starts empty is a whole line high once it has a text, and a bigger font makes
// the place higher.

#include "app/ui/label_place.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace veltrix {
namespace {

const QString kShort = QStringLiteral("Receiving Bank A Program: 17");
const QString kLong = QStringLiteral(
    "The instrument is a Veltrix, but the editor is set to the Poly-Veltrix: choose Options, "
    "Veltrix Model, Veltrix and press Start again. Nothing was received.");

// A window laid out as the transfer windows are: of the size its layout asks for.
struct FixedWindow {
    explicit FixedWindow(bool wrap, const QString& before = {}) {
        label = new QLabel;
        label->setWordWrap(wrap);
        label->setMinimumWidth(320);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new LabelPlace(label, &window));
        layout->addWidget(new QProgressBar(&window));
        layout->setSizeConstraint(QLayout::SetFixedSize);
        label->setText(before);
        window.show();
        settle();
    }
    void show(const QString& text) {
        label->setText(text);
        settle();
    }
    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
        }
    }
    // The label holds its whole text at the width it was given.
    [[nodiscard]] bool showsAll() const {
        const int needed =
            label->wordWrap() ? label->heightForWidth(label->width()) : label->sizeHint().height();
        return label->height() >= needed &&
               (label->wordWrap() || label->width() >= label->minimumWidth());
    }

    QDialog window;
    QLabel* label = nullptr;
};

TEST(LabelPlace, TheLabelAlwaysShowsItsWholeText) {
    struct Case {
        const char* what;
        bool wrap;
        std::vector<QString> texts;
        QString before; // set while the window is hidden
    };
    const Case cases[] = {
        {"a wrapping line grows", true, {kShort, kLong}, {}},
        {"and shrinks back", true, {kShort, kLong, kShort}, {}},
        {"an empty one-line field gets a text", false, {QString(), kShort}, {}},
        {"a one-line field keeps its line when emptied", false, {kShort, QString(), kShort}, {}},
        {"a wrapping line given its text before the window showed", true, {kLong}, kLong},
        {"a one-line field given its text before the window showed", false, {kShort}, kShort},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FixedWindow w(c.wrap, c.before);
        int shortHeight = 0;
        for (const QString& text : c.texts) {
            w.show(text);
            EXPECT_TRUE(w.showsAll())
                << text.toStdString() << " in " << w.label->width() << "x" << w.label->height();
            if (text == kShort) {
                if (shortHeight == 0) {
                    shortHeight = w.label->height();
                }
                EXPECT_EQ(w.label->height(), shortHeight) << "back to one line";
            }
        }
    }
}

TEST(LabelPlace, ABiggerFontMakesThePlaceHigher) {
    FixedWindow w(false);
    w.show(kShort);
    const int before = w.label->height();
    QFont big = w.label->font();
    big.setPointSizeF(big.pointSizeF() * 2);
    w.label->setFont(big);
    FixedWindow::settle();
    EXPECT_GT(w.label->height(), before);
    EXPECT_TRUE(w.showsAll());
}

} // namespace
} // namespace veltrix
