#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QUrl>

#include "app/ui/help_pages.h"
#include "app/ui/help_window.h"
#include "app/ui/keyboard_routing_filter.h"
#include "library/ui/patch_view_window.h"
#include "shell_fixture.h"

namespace veltrix::testing {
namespace {

// The first-level heading of a page of the manual as the program carries it.
QString headingOfPage(const QString& page) {
    QFile f(manualPageAddress(page));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    const QString text = QString::fromUtf8(f.readAll());
    const auto match =
        QRegularExpression(QStringLiteral("^# (.+)$"), QRegularExpression::MultilineOption)
            .match(text);
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

TEST_F(Shell, HelpOpensTheShippedPageOfEachTopic) {
    startAndWait();
    struct Case {
        std::function<void(Shell&)> open;
        const char* page;
    };
    const Case cases[] = {
        {[](Shell& s) { s.trigger("mnuHelpContents"); }, "index"},
        {[](Shell& s) { s.trigger("mnuKeyboardAssignment"); }, "keyboard-and-mouse"},
        {[](Shell& s) {
             s.harness->midiSetupWindow()
                 ->findChild<QPushButton*>(QStringLiteral("cmdHelp"))
                 ->click();
         },
         "midi-setup"},
        {[](Shell& s) { s.harness->showHelp(kHelpSequencer); }, "sequencer"},
        {[](Shell& s) { s.harness->showHelp(kHelpWaveEditor); }, "wave-shape-editor"},
        {[](Shell& s) { s.harness->showHelp(42); }, "index"},
        // F1 in the main window itself is its Help menu's "&Help Contents".
        {[](Shell& s) {
             s.harness->helpWindow()->close();
             MainWindow* m = s.harness->mainWindow();
             m->activateWindow();
             m->setFocus();
             QTest::keyClick(m, Qt::Key_F1);
         },
         "index"},
    };
    for (const auto& c : cases) {
        c.open(*this);
        HelpWindow* help = harness->helpWindow();
        ASSERT_NE(help, nullptr) << c.page;
        EXPECT_TRUE(help->isVisible()) << c.page;
        EXPECT_EQ(help->currentPage().toStdString(), c.page);
        const QString heading = headingOfPage(QString::fromLatin1(c.page));
        if (!heading.isEmpty()) {
            EXPECT_TRUE(help->browser()->toPlainText().startsWith(heading))
                << help->browser()->toPlainText().left(60).toStdString();
        }
    }
    // The numbers the windows open the help with, each to its page; a number without a page
    // is the contents.
    const std::pair<int, const char*> topics[] = {
        {kHelpContents, "index"},
        {kHelpKeyboardAssignment, "keyboard-and-mouse"},
        {kHelpMidiSetup, "midi-setup"},
        {kHelpSequencer, "sequencer"},
        {kHelpWaveEditor, "wave-shape-editor"},
        {kHelpPatchView, "patch-view"},
        {42, "index"},
    };
    for (const auto& [topic, page] : topics) {
        EXPECT_EQ(helpPageOfTopic(topic).toStdString(), page) << topic;
    }
    // A link to another page stays in the window.
    emit harness->helpWindow()->browser()->anchorClicked(
        QUrl(QStringLiteral("keyboard-and-mouse.md")));
    EXPECT_EQ(harness->helpWindow()->currentPage().toStdString(), "keyboard-and-mouse");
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
