/*
 * Tests the message, question and notice boxes, the About box and the support window by answering
 * them from inside their own modal loops. Each test queues whenModalShown before the call that
 * opens a dialog, because that call blocks until the dialog closes; the queued action finds the
 * dialog by object name, checks it and presses a button or closes it. The Dialogs fixture swaps
 * the beep for a counter and, at teardown, clears both the beep handler and the URL opener so one
 * test's replacements never reach the next.
 */
#include "app/ui/message_dialogs.h"

#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/app_info.h"
#include "app/ui/about_box.h"
#include "app/ui/support_window.h"
#include "modal_helper.h"

namespace veltrix {
namespace {

using testing::clickButton;
using testing::whenModalShown;

// Returns the named label's text, or a marker string when the label is absent, so a missing label
// fails the comparison instead of crashing.
QString labelText(QWidget* dialog, const char* name = "lblText") {
    auto* l = dialog->findChild<QLabel*>(QString::fromLatin1(name));
    return l != nullptr ? l->text() : QStringLiteral("<missing>");
}

// Counts beeps instead of making them, for the length of one test.
class Dialogs : public ::testing::Test {
protected:
    void SetUp() override {
        setBeepHandler([this] { ++beeps; });
    }
    void TearDown() override {
        setBeepHandler({});
        setUrlOpener({});
    }
    int beeps = 0;
};

TEST_F(Dialogs, QuestionAnswersByButtonAndTitleBarClose) {
    // OK answers 1 and NO 2, while Cancel and the title bar's close both answer 0; a null button
    // name stands for closing the window.
    const std::pair<const char*, int> cases[] = {
        {"cmdOK", 1}, {"cmdNO", 2}, {"cmdCancel", 0}, {nullptr, 0}};
    for (const auto& [button, expected] : cases) {
        whenModalShown("MesQ", [button](QWidget* d) {
            EXPECT_EQ(d->windowTitle(), "Veltrix SoundEditor");
            EXPECT_EQ(labelText(d), "Would you like to save changes to the library?");
            if (button != nullptr) {
                clickButton(d, button);
            } else {
                d->close(); // the title bar's close button
            }
        });
        EXPECT_EQ(askQuestion(nullptr, "Would you like to save changes to the library?"), expected)
            << (button != nullptr ? button : "title bar");
    }
    // Each of the four questions beeps once.
    EXPECT_EQ(beeps, 4);
}

TEST_F(Dialogs, QuestionButtonsReadOkNoCancelFromLeftToRight) {
    whenModalShown("MesQ", [](QWidget* d) {
        const char* names[] = {"cmdOK", "cmdNO", "cmdCancel"};
        const char* captions[] = {"&OK", "&NO", "&Cancel"};
        // Each button must lie to the right of the one before; starting at -1 lets the first
        // button sit at x = 0.
        int lastX = -1;
        for (int i = 0; i < 3; ++i) {
            auto* b = d->findChild<QPushButton*>(names[i]);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->text(), captions[i]);
            EXPECT_GT(b->x(), lastX) << names[i];
            lastX = b->x();
        }
        clickButton(d, "cmdNO");
    });
    EXPECT_EQ(askQuestion(nullptr, "?"), kAnswerNo);
}

TEST_F(Dialogs, NoticeShowsTheButtonsTheCallerChose) {
    struct Case {
        NoticeButtons buttons;
        const char* press; // null: close by the title bar
        int expected;
    };
    // With OK alone, closing the box still answers 0, as Cancel does when it is shown.
    const Case cases[] = {{NoticeButtons::Ok, "cmdOK", 1},
                          {NoticeButtons::Ok, nullptr, 0},
                          {NoticeButtons::OkCancel, "cmdOK", 1},
                          {NoticeButtons::OkCancel, "cmdCancel", 0},
                          {NoticeButtons::OkCancel, nullptr, 0}};
    for (const auto& k : cases) {
        whenModalShown("msbo", [k](QWidget* d) {
            EXPECT_EQ(d->windowTitle(), "Veltrix SoundEditor");
            auto* text = d->findChild<QLabel*>("lblText");
            ASSERT_NE(text, nullptr);
            EXPECT_EQ(text->text(), "Program Bank not complete!");
            EXPECT_TRUE(text->font().bold());
            EXPECT_TRUE(text->wordWrap());
            // Cancel is visible only for OkCancel, and clickButton refuses to press a hidden
            // button.
            EXPECT_EQ(d->findChild<QPushButton*>("cmdCancel")->isVisible(),
                      k.buttons == NoticeButtons::OkCancel);
            if (k.press != nullptr) {
                clickButton(d, k.press);
            } else {
                d->close();
            }
        });
        EXPECT_EQ(showNotice(nullptr, "Program Bank not complete!", k.buttons), k.expected);
    }
    EXPECT_EQ(beeps, 0) << "the notice box is silent";
}

TEST_F(Dialogs, MessagesInARowEachWaitForTheirOk) {
    std::vector<QString> seen;
    auto pressOk = [&seen](QWidget* d) {
        seen.push_back(labelText(d));
        // Unlike the question and notice boxes, the message box has an empty title.
        EXPECT_TRUE(d->windowTitle().isEmpty());
        clickButton(d, "cmdOK");
    };
    whenModalShown("Mesx", pressOk);
    showMessage(nullptr, "Can't find file \r\nC:\\banks\\a.qbp");
    // showMessage must not return before its OK is pressed; the CRLF in its text is shown as a
    // single newline, as the check on seen[0] confirms.
    EXPECT_EQ(seen.size(), 1U) << "the first message returns only after its OK";
    whenModalShown("Mesx", pressOk);
    showMessage(nullptr, "Nothing to save!");
    ASSERT_EQ(seen.size(), 2U);
    EXPECT_EQ(seen[0], "Can't find file \nC:\\banks\\a.qbp");
    EXPECT_EQ(seen[1], "Nothing to save!");
    EXPECT_EQ(beeps, 2);
}

TEST_F(Dialogs, DialogsAboutBoxAndSupportWindowAreCentredOnTheScreen) {
    // The main window stands off-centre; its dialogs still open in the middle of the screen.
    QMainWindow main;
    // The window is placed near the top-left corner, and the assertion makes sure its centre is
    // more than 50 pixels from the screen's, so centring on the parent could not pass for centring
    // on the screen.
    main.setGeometry(20, 30, 500, 300);
    main.show();
    const QPoint screenCentre = main.screen()->availableGeometry().center();
    ASSERT_GT((main.frameGeometry().center() - screenCentre).manhattanLength(), 50);
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"Mesx", [&main] { showMessage(&main, "x"); }},
        {"MesQ", [&main] { askQuestion(&main, "x"); }},
        {"msbo", [&main] { showNotice(&main, "x"); }},
        {"About", [&main] { showAboutBox(&main); }},
        {"HowTo", [&main] { showSupportWindow(&main); }},
    };
    for (const auto& [name, show] : cases) {
        bool seen = false;
        // name = name copies the structured binding into the lambda, since a structured binding
        // can't be captured by name before C++20; each dialog must be modal, parented to the main
        // window and centred within 2 pixels, measured as Manhattan length.
        whenModalShown(name, [screenCentre, &seen, &main, name = name](QWidget* d) {
            seen = true;
            EXPECT_TRUE(d->isModal()) << name;
            EXPECT_EQ(d->parentWidget(), &main) << name;
            const QPoint c = d->frameGeometry().center();
            EXPECT_LE((c - screenCentre).manhattanLength(), 2) << name;
            d->close();
        });
        show();
        EXPECT_TRUE(seen) << name;
    }
}

TEST_F(Dialogs, AboutBoxShowsTheVersionAndClosesOnOk) {
    bool shown = false;
    whenModalShown("About", [&shown](QWidget* d) {
        shown = true;
        // The About box has no frame, and its size equals its picture's pixmap size.
        EXPECT_TRUE(d->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(labelText(d, "lblVersion"), QStringLiteral("Version %1.%2.%3")
                                                  .arg(appinfo::kVersionMajor)
                                                  .arg(appinfo::kVersionMinor)
                                                  .arg(appinfo::kVersionRevision));
        EXPECT_EQ(labelText(d, "lblStars"), "*  *  *  *  *  ");
        auto* picture = d->findChild<QLabel*>("picture");
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(d->size(), picture->pixmap().size()) << "sized to its picture";
        clickButton(d, "cmdOK");
    });
    showAboutBox(nullptr);
    EXPECT_TRUE(shown);
}

TEST_F(Dialogs, SupportLinkOpensTheHomePageInTheBrowser) {
    std::vector<QUrl> opened;
    // Records each address instead of opening a browser, and reports success.
    setUrlOpener([&opened](const QUrl& u) {
        opened.push_back(u);
        return true;
    });
    whenModalShown("HowTo", [](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), "How to get support and future release information...");
        EXPECT_EQ(labelText(d, "lblHomePageCaption"), "Veltrix Internet Home Page:");
        EXPECT_TRUE(labelText(d, "lblSupport").contains(appinfo::kSupportEmail));
        auto* link = d->findChild<QLabel*>("lblHomePage");
        ASSERT_NE(link, nullptr);
        EXPECT_TRUE(link->text().contains(appinfo::kHomePage));
        // Emits the link's activation directly, as a click on it would, then leaves by cmdExit;
        // exactly one address, the home page, must have reached the opener.
        emit link->linkActivated(QString::fromLatin1(appinfo::kHomePage));
        clickButton(d, "cmdExit");
    });
    showSupportWindow(nullptr);
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_EQ(opened[0], QUrl(appinfo::kHomePage));
}

TEST_F(Dialogs, OnlyWebAddressesAreOpened) {
    std::vector<QUrl> opened;
    setUrlOpener([&opened](const QUrl& u) {
        opened.push_back(u);
        return true;
    });
    // The scheme is matched without regard to case; file paths, Windows paths, script and mail
    // schemes, an address with no host and an empty string are all refused, and a refused address
    // never reaches the opener.
    const std::pair<const char*, bool> cases[] = {{"https://veltrix-soundeditor.example/", true},
                                                  {"HTTP://veltrix-soundeditor.example/news", true},
                                                  {"file:///etc/passwd", false},
                                                  {"C:\\Windows\\system32\\cmd.exe", false},
                                                  {"javascript:alert(1)", false},
                                                  {"mailto:someone@example.org", false},
                                                  {"https://", false},
                                                  {"", false}};
    for (const auto& [address, ok] : cases) {
        opened.clear();
        EXPECT_EQ(openWebAddress(address), ok) << address;
        EXPECT_EQ(opened.size(), ok ? 1U : 0U) << address;
    }
}

TEST_F(Dialogs, SupportWindowClosesWhenItLosesTheFocus) {
    // A second shown window takes the activation away, and the support window must then hide
    // itself.
    QWidget other;
    other.show();
    SupportWindow window;
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
    ASSERT_TRUE(window.isActiveWindow());
    QApplication::setActiveWindow(&other);
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.isVisible());
}

} // namespace
} // namespace veltrix
