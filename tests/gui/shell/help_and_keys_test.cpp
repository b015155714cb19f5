#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>

#include "app/ui/help_window.h"
#include "app/ui/keyboard_routing_filter.h"
#include "shell_fixture.h"

namespace veltrix::testing {
namespace {

TEST_F(Shell, HelpOpensTheShippedPageOfEachTopic) {
    startAndWait();
    struct Case {
        std::function<void(Shell&)> open;
        int topic;
        const char* heading;
    };
    const Case cases[] = {
        {[](Shell& s) { s.trigger("mnuHelpContents"); }, 0, "Veltrix SoundEditor"},
        {[](Shell& s) { s.trigger("mnuKeyboardAssignment"); }, 3, "Keyboard assignment"},
        {[](Shell& s) {
             s.harness->midiSetupWindow()
                 ->findChild<QPushButton*>(QStringLiteral("cmdHelp"))
                 ->click();
         },
         8, "MIDI setup"},
        {[](Shell& s) { s.harness->showHelp(42); }, 0, "Veltrix SoundEditor"},
    };
    for (const auto& c : cases) {
        c.open(*this);
        HelpWindow* help = harness->helpWindow();
        ASSERT_NE(help, nullptr);
        EXPECT_TRUE(help->isVisible());
        EXPECT_EQ(help->currentTopic(), c.topic);
        EXPECT_TRUE(help->browser()->toPlainText().startsWith(QString::fromLatin1(c.heading)))
            << help->browser()->toPlainText().left(60).toStdString();
    }
    emit harness->helpWindow()->browser()->anchorClicked(QUrl(QStringLiteral("topic_3.html")));
    EXPECT_EQ(harness->helpWindow()->currentTopic(), 3);
}

// A window of a kind with shortcuts of its own, as a bank window registers itself.
TEST_F(Shell, KeysGoToThePlayerOrTheShortcutsOfTheFocusedWindowsKind) {
    MainWindow& main = startAndWait();
    std::vector<std::string> log;
    harness->keyRouter().setPlayer(
        [&](int key) {
            log.push_back("play " + std::to_string(key));
            return true;
        },
        [&](int key) {
            log.push_back("release " + std::to_string(key));
            return true;
        });
    harness->keyRouter().setShortcutHandler(WindowKind::ProgramBank, [&](int key, KeyModifiers) {
        log.push_back("bank " + std::to_string(key));
        return true;
    });

    auto* bank = new QWidget();
    bank->setObjectName(QStringLiteral("SndB"));
    KeyboardRoutingFilter::setWindowKind(bank, WindowKind::ProgramBank);
    auto* grid = new QWidget(bank);
    grid->setFocusPolicy(Qt::StrongFocus);
    auto* rename = new QLineEdit(bank);
    main.showChild(bank);
    grid->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([grid] { return grid->hasFocus(); }, 1000));

    harness->data().programClipboard = {};
    QTest::keyClick(grid, Qt::Key_X);
    QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier); // not the main window's paste
    QTest::keyClick(grid, Qt::Key_V, Qt::ShiftModifier);   // Shift alone: ignored
    rename->setFocus();
    QTest::keyClick(rename, Qt::Key_A); // typing stays in the text field
    EXPECT_EQ(rename->text(), "a");

    // Every release reaches the player, whatever is held with it and wherever it comes up (the
    // text field keeps its own copy), so a note always ends; Ctrl, Shift and Alt alone are no
    // keys to play.
    const std::vector<std::string> expected = {"play 88",    "release 88", "bank 86",
                                               "release 86", "release 86", "release 65"};
    EXPECT_EQ(log, expected);

    // Keys with Ctrl that no menu item takes reach the main window's own shortcuts.
    trigger("mnuVPiano");
    QWidget* slider = main.findChild<QWidget*>(QStringLiteral("MidS"));
    slider->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([slider] { return slider->hasFocus(); }, 1000));
    int librarian = 0;
    main.hooks().showLibrarian = [&] { ++librarian; };
    QTest::keyClick(slider, Qt::Key_Y, Qt::AltModifier);
    EXPECT_EQ(librarian, 1) << "Alt+Y";
    QTest::keyClick(slider, Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(harness->data().programClipboard.hasContent) << "Alt+C copied the Program";
}

} // namespace
} // namespace veltrix::testing
