// Learning a controller in the running editor: from a slider's context menu in the Program
// editor (the next controller that arrives moves that parameter, is kept in the controller
// setup's file and named in the slider's tip) and from "Learn" in the controller setup window;
// Esc cancels either. The controllers come from the instrument's input, as a turned knob would.

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <QTimer>

#include "app/ui/editor_application.h"
#include "controllers/performance.h"
#include "controllers/ui/controller_setup_window.h"
#include "editors/ui/program_editor_window.h"
#include "midi/port_layer.h"
#include "tests/support/screenshots.h"
#include "tools_fixture.h"

namespace veltrix::testing {
namespace {

constexpr int kCutoff = 16;
constexpr int kWaitMs = 5000;

struct Learning : Tools {
    ControllerSetup& setup() { return harness->performance().setup; }
    QSlider* cutoff() { return in<QSlider>(harness->programEditor(), "qSv_16"); }
    // The instrument's controllers reach the editor while its MIDI thru is on.
    void controllerFromInstrument(int channel, int controller, int value) {
        harness->ports().settings().polyThru = true;
        backend.sendFromDevice(simulator->device(), Bytes{static_cast<std::uint8_t>(0xB0 | channel),
                                                          static_cast<std::uint8_t>(controller),
                                                          static_cast<std::uint8_t>(value)});
    }
    // Opens the slider's context menu and picks its entry `row` (0 "Learn Controller", 1 "Type
    // a Value") with the keyboard, as a user without a mouse would.
    QStringList pickFromSliderMenu(QSlider* slider, int row) {
        QStringList entries;
        QTimer::singleShot(50, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* a : menu->actions()) {
                entries << a->text();
            }
            for (int i = 0; i <= row; ++i) {
                QTest::keyClick(menu, Qt::Key_Down);
            }
            QTest::keyClick(menu, Qt::Key_Return);
        });
        const QPoint at = slider->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, at, slider->mapToGlobal(at));
        QApplication::sendEvent(slider, &event);
        return entries;
    }
    QString tipOf(QSlider* slider) {
        const QPoint at = slider->rect().center();
        QHelpEvent help(QEvent::ToolTip, at, slider->mapToGlobal(at));
        QApplication::sendEvent(slider, &help);
        // The window's own tip comes first; the slider's gestures follow on lines of their own.
        QString tip = slider->toolTip();
        const QString gestures = slider->accessibleDescription();
        EXPECT_FALSE(gestures.isEmpty()) << "the slider names its gestures";
        EXPECT_TRUE(tip.endsWith(gestures)) << tip.toStdString();
        tip.chop(gestures.size());
        return tip.trimmed();
    }
};

TEST_F(Learning, ASliderLearnsTheNextControllerKeepsItAndNamesItInItsTip) {
    QSlider* slider = cutoff();
    EXPECT_EQ(tipOf(slider), QString()) << "nothing moves it yet";

    const QStringList entries = pickFromSliderMenu(slider, 0);
    EXPECT_EQ(entries, (QStringList{"Learn Controller", "Type a Value"}));
    ASSERT_TRUE(setup().learner.learning());
    controllerFromInstrument(2, 74, 10);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !setup().learner.learning(); }, kWaitMs));

    const std::vector<int> rows = rowsMoving(setup().rows, kCutoff);
    ASSERT_EQ(rows.size(), 1U);
    const ControllerSetupRow& row = setup().rows[static_cast<std::size_t>(rows.front())];
    EXPECT_EQ(row.controller, 74);
    EXPECT_EQ(row.channel, 2);
    EXPECT_TRUE(setup().active);
    const auto kept = readControllerSetupFile(folder / kDefaultSetupFileName);
    ASSERT_TRUE(static_cast<bool>(kept));
    EXPECT_EQ(*kept, setup().rows) << "saved with the setup";
    EXPECT_EQ(tipOf(slider), QStringLiteral("Moved by ") +
                                 QString::fromStdString(Catalogue::controllerName(74)) +
                                 QStringLiteral(" (Chn. 3)"));

    // The learned controller now moves the cutoff, in the editor and on the instrument.
    const int before = slider->value();
    controllerFromInstrument(2, 74, before > 60 ? 0 : 127);
    ASSERT_TRUE(QTest::qWaitFor([&] { return slider->value() != before; }, kWaitMs));

    // The menu's other entry is the value typing the field's right-click offers.
    pickFromSliderMenu(slider, 1);
    EXPECT_TRUE(in<QWidget>(harness->programEditor(), "ValText")->isVisible());
}

TEST_F(Learning, EscCancelsAndTheNextControllerActsAsEver) {
    const ControllerSetupRows rowsBefore = setup().rows;
    pickFromSliderMenu(cutoff(), 0);
    ASSERT_TRUE(setup().learner.learning());
    QTest::keyClick(harness->programEditor(), Qt::Key_Escape);
    EXPECT_FALSE(setup().learner.learning());
    controllerFromInstrument(0, 75, 64);
    QTest::qWait(50);
    EXPECT_EQ(setup().rows, rowsBefore);
}

TEST_F(Learning, TheSetupWindowsLearnFillsTheClickedRow) {
    trigger("mnuControllerMap");
    ControllerSetupWindow* window = harness->controllerSetupWindow();
    ASSERT_NE(window, nullptr);
    auto* learn = in<QPushButton>(window, "cmdLearn");
    EXPECT_FALSE(learn->accessibleName().isEmpty() && learn->text().isEmpty());

    window->grid()->setCurrentIndex(window->grid()->model()->index(5, 1));
    learn->click();
    EXPECT_EQ(window->learnStatus(), QStringLiteral("Row 006: move a controller (Esc cancels)"));
    QTest::keyClick(window, Qt::Key_Escape);
    EXPECT_EQ(window->learnStatus(), QStringLiteral("Learning cancelled"));

    learn->click();
    controllerFromInstrument(3, 7, 100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !setup().learner.learning(); }, kWaitMs));
    EXPECT_EQ(setup().rows[5].controller, 7);
    EXPECT_EQ(setup().rows[5].channel, 3);
    EXPECT_TRUE(window->learnStatus().startsWith(QStringLiteral("Row 006 learned ")))
        << window->learnStatus().toStdString();
    QApplication::processEvents();
    saveManualPicture(window->grab().toImage(), QStringLiteral("midi_learn"));
}

} // namespace
} // namespace veltrix::testing
