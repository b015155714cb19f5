// The control that has the keyboard focus wears a ring in the focus colour, in the light and the
// dark look, whatever kind of control it is; the manual's pictures of it come from here.

#include <QApplication>
#include <QGroupBox>
#include <QLineEdit>
#include <QPainter>
#include <QSlider>
#include <QToolBar>

#include "app/ui/theme.h"
#include "editors/ui/program_editor_window.h"
#include "library/ui/program_bank_window.h"
#include "tests/gui/shell/shell_fixture.h"
#include "tests/support/screenshots.h"

namespace veltrix::testing {
namespace {

constexpr int kRingOffset = 2; // the ring's line runs this far outside its control

bool near(QColor a, QColor b) {
    constexpr int kTolerance = 48;
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue()) <
           kTolerance;
}

class FocusMark : public Shell {
public:
    MainWindow& arrange(LookChoice look) {
        MainWindow& main = startAndWait();
        main.chooseLook(look);
        harness->stores().program.showName("Glass Harp Pad");
        QApplication::setActiveWindow(&main);
        QApplication::processEvents();
        return main;
    }

    void TearDown() override {
        harness.reset();
        theme::install(LookChoice::FollowDesktop);
        Shell::TearDown();
    }

    // The first slider of the Program editor that is on screen.
    QSlider* editorSlider() const {
        for (QSlider* s : harness->programEditor()->findChildren<QSlider*>()) {
            if (s->isVisible() && s->width() > 20) {
                return s;
            }
        }
        return nullptr;
    }

    static QWidget* toolbarButton(MainWindow& main, const char* code) {
        auto* bar = main.findChild<QToolBar*>(QStringLiteral("Toolbar1"));
        QAction* a = bar != nullptr ? main.findChild<QAction*>(QString::fromLatin1(code)) : nullptr;
        return a != nullptr ? bar->widgetForAction(a) : nullptr;
    }

    static void focus(QWidget* w) {
        w->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }

    // The colour just above the middle of w's top edge, as the window shows it.
    static QColor aboveTop(MainWindow& main, const QWidget* w) {
        const QImage shot = main.grab().toImage();
        const QPoint p = w->mapTo(&main, QPoint(w->width() / 2, -kRingOffset));
        return shot.pixelColor(p);
    }
};

TEST_F(FocusMark, TheFocusedControlWearsTheRingInBothLooks) {
    struct Case {
        LookChoice look;
        const char* control;
        std::function<QWidget*(FocusMark&, MainWindow&)> find;
    };
    const Case cases[] = {
        {LookChoice::Light, "Program editor slider",
         [](FocusMark& t, MainWindow&) -> QWidget* { return t.editorSlider(); }},
        {LookChoice::Dark, "Program editor slider",
         [](FocusMark& t, MainWindow&) -> QWidget* { return t.editorSlider(); }},
        {LookChoice::Light, "toolbar button",
         [](FocusMark&, MainWindow& m) { return toolbarButton(m, "openPL"); }},
        {LookChoice::Dark, "toolbar button",
         [](FocusMark&, MainWindow& m) { return toolbarButton(m, "openPL"); }},
        {LookChoice::Dark, "bank list filter",
         [](FocusMark& t, MainWindow&) -> QWidget* {
             return t.harness->programBank()->findChild<QLineEdit*>(QStringLiteral("BankFilter"));
         }},
    };
    MainWindow& main = arrange(LookChoice::Light);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        main.chooseLook(c.look);
        QApplication::processEvents();
        QWidget* control = c.find(*this, main);
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(control->isVisible());
        const QColor ring = theme::colour(theme::Colour::Focus);
        QWidget* other = toolbarButton(main, "savePL");
        ASSERT_NE(other, nullptr);
        focus(other);
        EXPECT_FALSE(near(aboveTop(main, control), ring)) << "a ring where there is no focus";
        focus(control);
        ASSERT_EQ(QApplication::focusWidget(), control);
        EXPECT_TRUE(near(aboveTop(main, control), ring))
            << "no ring above the focused " << c.control << ": "
            << aboveTop(main, control).name().toStdString();
    }
}

// The pictures of the keyboard page: a toolbar button focused, and below it a slider of the
// Program editor focused, in each look.
TEST_F(FocusMark, PicturesForTheManual) {
    const std::pair<LookChoice, const char*> looks[] = {{LookChoice::Light, "focus_light"},
                                                        {LookChoice::Dark, "focus_dark"}};
    MainWindow& main = arrange(LookChoice::Light);
    for (const auto& [look, name] : looks) {
        main.chooseLook(look);
        QApplication::processEvents();
        QWidget* button = toolbarButton(main, "openPL");
        ASSERT_NE(button, nullptr);
        focus(button);
        auto* bar = main.findChild<QToolBar*>(QStringLiteral("Toolbar1"));
        const QImage top =
            main.grab(QRect(bar->mapTo(&main, QPoint(0, 0)), QSize(bar->width(), bar->height())))
                .toImage();
        QSlider* slider = editorSlider();
        ASSERT_NE(slider, nullptr);
        focus(slider);
        // The slider's section with its neighbours, as much of the editor as the toolbar is
        // wide.
        const QWidget* section = slider;
        while (section->parentWidget() != nullptr &&
               qobject_cast<QGroupBox*>(const_cast<QWidget*>(section)) == nullptr) {
            section = section->parentWidget();
        }
        const QPoint corner = section->mapTo(&main, QPoint(0, 0)) - QPoint(6, 6);
        const QRect around =
            QRect(corner, QSize(std::min(top.width(), 760), 280)).intersected(main.rect());
        const QImage bottom = main.grab(around).toImage();
        QImage picture(std::max(top.width(), bottom.width()), top.height() + bottom.height() + 8,
                       QImage::Format_RGB32);
        picture.fill(main.palette().color(QPalette::Window));
        QPainter p(&picture);
        p.drawImage(0, 0, top);
        p.drawImage(0, top.height() + 8, bottom);
        p.end();
        saveManualPicture(picture, QString::fromLatin1(name));
    }
}

} // namespace
} // namespace veltrix::testing
