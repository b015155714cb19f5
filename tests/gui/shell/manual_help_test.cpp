// The user manual inside the editor: F1 in every window opens that window's page with its
// picture, the numbered topics open their pages, and the manual that ships holds together
// (every page has a picture, every picture and every page a link names is there).

#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QSet>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QToolButton>

#include <functional>
#include <set>

#include "app/ui/help_pages.h"
#include "app/ui/help_window.h"
#include "app/ui/message_dialogs.h"
#include "editors/ui/program_editor_window.h"
#include "instrument/instrument_data.h"
#include "midi/ui/bulk_transmit_window.h"
#include "tests/gui/dialogs/modal_helper.h"
#include "tests/gui/shell/shell_fixture.h"
#include "tests/support/screenshots.h"

namespace veltrix::testing {
namespace {

// How long pressF1In waits for the keyboard focus to arrive inside a window after activating it.
constexpr int kFocusWaitMs = 2000;

// The object names of the windows that F1 speaks about.
constexpr const char* kWindowsWithPages[] = {"SndM",           "CN_env1",
                                             "SeqF",           "SeqFun",
                                             "WavTab",         "M_REC",
                                             "M_TRN",          "md",
                                             "DebugSyx",       "Glb",
                                             "Combo",          "CmbB",
                                             "SndB",           "writesnd",
                                             "writeCMB",       "PatchView",
                                             "QBank",          "PhanSnd",
                                             "SNAP",           "Morpher",
                                             "SndMut",         "ProgramCompareWindow",
                                             "CompareVeltrix", "jsk",
                                             "CCEmu",          "CntSetup",
                                             "PianoG",         "helpWindow",
                                             "About"};

// Searches every widget of the application; with none visible under that name it returns null,
// which pressF1In reports as a window that did not open.
QWidget* visibleWindow(const QString& name) {
    for (QWidget* w : QApplication::allWidgets()) {
        if (w->objectName() == name && w->isVisible()) {
            return w;
        }
    }
    return nullptr;
}

// The first control of the window that takes the keyboard focus, else the window itself.
QWidget* focusTarget(QWidget* window) {
    // The children are taken in the order findChildren returns them. The TabFocus bit is set for
    // Tab and Strong focus policies but not for Click or No focus, so labels and other passive
    // widgets are skipped.
    for (QWidget* child : window->findChildren<QWidget*>()) {
        if (child->isVisible() && child->isEnabled() && (child->focusPolicy() & Qt::TabFocus)) {
            return child;
        }
    }
    return window;
}

// Every picture the page shown refers to, by the address it is loaded from.
std::vector<QImage> picturesOf(QTextBrowser* browser) {
    // An image that cannot be obtained is still added, as a null QImage, so expectPageWithPictures
    // can report it instead of missing it.
    std::vector<QImage> images;
    QTextDocument* doc = browser->document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat()) {
                continue;
            }
            // An image fragment refers to its picture by the resource name in its format; the
            // document is asked for that resource.
            const QUrl name(fragment.charFormat().toImageFormat().name());
            const QVariant data = doc->resource(QTextDocument::ImageResource, name);
            QImage image;
            // A resource can arrive as a QImage, a QPixmap or raw file bytes, depending on how the
            // browser loaded it; each form is turned into a QImage.
            if (data.canConvert<QImage>() && data.typeId() == QMetaType::QImage) {
                image = data.value<QImage>();
            } else if (data.typeId() == QMetaType::QPixmap) {
                image = data.value<QPixmap>().toImage();
            } else {
                // Raw bytes are decoded by content; bytes that do not decode give a null image.
                image = QImage::fromData(data.toByteArray());
            }
            images.push_back(image);
        }
    }
    return images;
}

// The widest picture of the page shown, as the window draws it.
qreal widestPictureDrawn(QTextBrowser* browser) {
    // Starts at 0, so a page without pictures reports a width of 0.
    qreal widest = 0;
    QTextDocument* doc = browser->document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat()) {
                continue;
            }
            const QTextImageFormat image = format.toImageFormat();
            // A width set on the image format is the size the window draws it at; without one the
            // picture is drawn at its natural width, read from the decoded resource bytes.
            qreal width = image.width();
            if (!image.hasProperty(QTextFormat::ImageWidth)) {
                const QVariant data = doc->resource(QTextDocument::ImageResource, image.name());
                width = QImage::fromData(data.toByteArray()).width();
            }
            widest = std::max(widest, width);
        }
    }
    return widest;
}

// The help window shows the page, and every picture of it is loaded.
void expectPageWithPictures(EditorApplication& harness, const char* page,
                            const std::string& where) {
    // The helpers in this function use ASSERT and EXPECT, and ASSERT ends only this function, not
    // the calling test.
    HelpWindow* help = harness.helpWindow();
    ASSERT_NE(help, nullptr) << where << ": F1 opened no help";
    EXPECT_TRUE(help->isVisible()) << where;
    EXPECT_EQ(help->currentPage().toStdString(), page) << where;
    const std::vector<QImage> images = picturesOf(help->browser());
    EXPECT_FALSE(images.empty()) << where << ": the page " << page << " shows no picture";
    for (const QImage& image : images) {
        EXPECT_FALSE(image.isNull()) << where << ": a picture of " << page << " did not load";
        // Width times height above zero rules out pictures that decoded to an empty size.
        EXPECT_GT(image.width() * image.height(), 0) << where;
    }
}

// Puts the focus inside the window and presses F1 where it is.
void pressF1In(QWidget* window, const std::string& where) {
    // An ASSERT here returns only from this helper; the caller goes on, and its own checks of the
    // help window then fail with the same "where" label.
    ASSERT_NE(window, nullptr) << where << ": the window did not open";
    // The top-level window is activated, because a child window inside the work area cannot take
    // the focus while its top level is inactive.
    window->window()->activateWindow();
    QWidget* target = focusTarget(window);
    target->setFocus(Qt::OtherFocusReason);
    // Focus arrives after the window activates, so the helper polls until the focus widget is the
    // window or one of its descendants.
    EXPECT_TRUE(QTest::qWaitFor(
        [window] {
            QWidget* f = QApplication::focusWidget();
            return f != nullptr && (f == window || window->isAncestorOf(f));
        },
        kFocusWaitMs))
        << where << ": no focus inside the window";
    QWidget* focused = QApplication::focusWidget();
    // F1 is sent to the widget that actually holds the focus, so the key travels the same route as
    // a user's key press; the chosen target is used only when nothing has the focus.
    QTest::keyClick(focused != nullptr ? focused : target, Qt::Key_F1);
}

// One row of the F1 test: the object name of the window to find, the manual page that F1 must
// show, and how to open the window.
struct WindowCase {
    const char* window; // object name
    const char* page;
    std::function<void(Shell&)> open;
    // A modal dialog's open() blocks inside its own event loop, so the checks run in the callback
    // while the dialog is up, and closing the dialog lets open() return.
    bool modal = false; // open() returns when the dialog has closed
};

// The Program editor and Program bank are open from start-up, so their open functions do nothing.
TEST_F(Shell, F1InEveryWindowOpensItsPageOfTheManualWithItsPicture) {
    startAndWait();
    const WindowCase cases[] = {
        {"SndM", "program-editor", [](Shell&) {}},
        {"SndB", "program-bank", [](Shell&) {}},
        {"CN_env1", "envelope-editor", [](Shell& s) { s.harness->openEnvelopeEditor(1); }},
        {"CN_env3", "envelope-editor", [](Shell& s) { s.harness->openEnvelopeEditor(3); }},
        {"SeqF", "sequencer", [](Shell& s) { s.harness->openSequencer(); }},
        {"SeqFun", "sequencer-functions", [](Shell& s) { s.harness->openSequencerFunctions(1); }},
        {"WavTab", "wave-shape-editor", [](Shell& s) { s.harness->openWaveEditor(3); }},
        {"md", "midi-setup", [](Shell& s) { s.trigger("mnuMidiSetup"); }},
        {"DebugSyx", "sysex-monitor", [](Shell& s) { s.trigger("mnuSysexMonitor"); }},
        {"Glb", "main-settings", [](Shell& s) { s.harness->openMainSettings(); }},
        {"PatchView", "patch-view", [](Shell& s) { s.harness->openPatchView(); }},
        {"QBank", "library", [](Shell& s) { s.harness->openLibrary(); }},
        {"PhanSnd", "phantom-banks", [](Shell& s) { s.harness->openPhantomBanks(); }},
        {"SNAP", "snapshots", [](Shell& s) { s.harness->openSnapshots(); }},
        {"Morpher", "morpher", [](Shell& s) { s.harness->openMorpher(); }},
        {"SndMut", "genetics", [](Shell& s) { s.harness->openGenetics(); }},
        {"ProgramCompareWindow", "program-compare",
         [](Shell& s) {
             // Two empty records labelled A001 and A002 are enough to open the compare window.
             s.harness->openProgramCompare(ProgramRecord{}, QStringLiteral("A001"), ProgramRecord{},
                                           QStringLiteral("A002"));
         }},
        {"jsk", "joystick", [](Shell& s) { s.harness->openJoystick(); }},
        {"CCEmu", "cc-sliders", [](Shell& s) { s.harness->openCcSliders(); }},
        {"CntSetup", "controller-setup", [](Shell& s) { s.harness->openControllerSetup(); }},
        {"PianoG", "piano", [](Shell& s) { s.trigger("mnuVPiano"); }},
        {"helpWindow", "help",
         [](Shell& s) { s.harness->showHelpPage(QStringLiteral("sequencer")); }},
        {"M_REC", "receive", [](Shell& s) { s.trigger("mnuReceiveAll"); }, true},
        {"M_TRN", "transmit", [](Shell& s) { s.trigger("mnuTransmitAll"); }, true},
        {"writesnd", "write-program", [](Shell& s) { s.harness->openWriteProgramDialog(); }, true},
        {"writeCMB", "write-combo", [](Shell& s) { s.harness->openWriteComboDialog(); }, true},
        {"CompareVeltrix", "compare-with-veltrix",
         [](Shell& s) { s.harness->openCompareWithInstrument(); }, true},
        {"About", "about", [](Shell& s) { s.trigger("mnuAbout"); }, true},
        {"HowTo", "about", [](Shell& s) { s.trigger("mnuHowTo"); }, true},
        // Combo mode last: its windows take the place of the Program ones.
        {"Combo", "combo-editor", [](Shell& s) { s.trigger("modeML"); }},
        {"CmbB", "combo-bank", [](Shell&) {}},
    };
    for (const WindowCase& c : cases) {
        const std::string where = std::string(c.window) + " (" + c.page + ")";
        // Closing the help window before each case means its visibility and current page must come
        // from this case's F1, not from the case before.
        if (HelpWindow* help = harness->helpWindow()) {
            help->close();
        }
        // The callback is registered before the dialog opens, because open() does not return until
        // the dialog has closed.
        if (c.modal) {
            bool seen = false;
            whenModalShown(QString::fromLatin1(c.window), [&](QWidget* dialog) {
                seen = true;
                pressF1In(dialog, where);
                expectPageWithPictures(*harness, c.page, where);
                dialog->close();
            });
            c.open(*this);
            // Set only by the callback, so it catches a case where the expected dialog never
            // appeared.
            EXPECT_TRUE(seen) << where;
        } else {
            c.open(*this);
            // Pending show events are handled first, so the new window is visible when it is
            // looked up by name.
            QApplication::processEvents();
            pressF1In(visibleWindow(QString::fromLatin1(c.window)), where);
            expectPageWithPictures(*harness, c.page, where);
        }
    }
}

// The Transmit window also sends the instrument's operating system: then F1 speaks of that.
TEST_F(Shell, TransmitWindowSendingAnUpdateHasTheUpdatesPage) {
    // The Transmit window already exists at start-up and is found by its object name.
    MainWindow& main = startAndWait();
    auto* transmit = main.findChild<BulkTransmitWindow*>(QStringLiteral("M_TRN"));
    ASSERT_NE(transmit, nullptr);
    // The page belongs to the window's state, not only to its name: it changes once an update is
    // prepared.
    EXPECT_EQ(helpPageOf(transmit).toStdString(), "transmit");
    harness->bulkTransmit().prepareOsUpdate(Bytes{0xF0, 0x7E, 0xF7});
    EXPECT_EQ(helpPageOf(transmit).toStdString(), "os-update");
}

// The window itself: a page that is not there opens the contents, links between pages stay in
// the window and walk back and forth, and the title names the page.
TEST_F(Shell, HelpWindowFollowsLinksBackAndForwardAndNamesThePage) {
    startAndWait();
    // An unknown page name falls back to the contents page rather than showing an empty window.
    harness->showHelpPage(QStringLiteral("no-such-page"));
    HelpWindow* help = harness->helpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->currentPage().toStdString(), kHelpContentsPage);
    EXPECT_FALSE(help->browser()->toPlainText().trimmed().isEmpty()) << "a blank window";

    help->showPage(QStringLiteral("sequencer"));
    EXPECT_TRUE(help->windowTitle().startsWith(QStringLiteral("Sequencer")))
        << help->windowTitle().toStdString();
    // Its picture is wider than a narrow window: shown at the window's width, then at its own
    // once there is room.
    const qreal natural = widestPictureDrawn(help->browser());
    // Each width is checked against the viewport, not the window. The picture may never be wider
    // than the room, but it must reach its natural width or the room less 40 pixels of slack,
    // whichever is smaller. For example, a picture 900 wide in a 460-wide viewport must be drawn
    // between 420 and 460 wide, and in a 1560-wide viewport at its full 900.
    for (const int width : {480, 1600}) {
        help->resize(width, 600);
        QApplication::processEvents();
        const int room = help->browser()->viewport()->width();
        EXPECT_LE(widestPictureDrawn(help->browser()), room) << width;
        EXPECT_GE(widestPictureDrawn(help->browser()), std::min<qreal>(natural, room - 40))
            << width;
    }
    // A relative ".md" link opens that page in the same window and adds it to the history that
    // Back walks.
    help->followLink(QUrl(QStringLiteral("midi-setup.md")));
    EXPECT_EQ(help->currentPage().toStdString(), "midi-setup");
    EXPECT_TRUE(help->windowTitle().contains(QStringLiteral("MIDI")))
        << help->windowTitle().toStdString();
    auto* back = help->findChild<QToolButton*>(QStringLiteral("helpBack"));
    auto* forward = help->findChild<QToolButton*>(QStringLiteral("helpForward"));
    auto* contents = help->findChild<QToolButton*>(QStringLiteral("helpContents"));
    ASSERT_TRUE(back != nullptr && forward != nullptr && contents != nullptr);
    // Each button needs an accessible name and Tab focus, so that keyboard and screen-reader users
    // can reach and identify it.
    for (QToolButton* b : {back, forward, contents}) {
        EXPECT_FALSE(b->accessibleName().isEmpty()) << b->objectName().toStdString();
        EXPECT_TRUE(b->focusPolicy() & Qt::TabFocus) << b->objectName().toStdString();
    }
    back->click();
    EXPECT_EQ(help->currentPage().toStdString(), "sequencer");
    // After Back, Forward must be enabled, because the page left is still ahead in the history.
    ASSERT_TRUE(forward->isEnabled());
    // The window is activated with the focus in the browser, so the Alt+arrow key presses reach
    // the window's shortcuts.
    help->resize(720, 640);
    help->activateWindow();
    help->browser()->setFocus();
    EXPECT_TRUE(QTest::qWaitForWindowActive(help));
    // The buttons' keys press them as a click does, which lands once the events are handled.
    QTest::keyClick(help->browser(), Qt::Key_Right, Qt::AltModifier);
    // Alt+Right works as Forward; qWaitFor covers the delay before the press lands.
    EXPECT_TRUE(QTest::qWaitFor([help] { return help->currentPage() == "midi-setup"; }))
        << help->currentPage().toStdString();
    QTest::keyClick(help->browser(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([help] { return help->currentPage() == "sequencer"; }))
        << help->currentPage().toStdString();
    // Contents returns to the contents page from anywhere in the history.
    contents->click();
    EXPECT_EQ(help->currentPage().toStdString(), kHelpContentsPage);

    // A web address goes to the browser, not into the window.
    std::vector<QUrl> opened;
    // The opener is replaced so that no real browser starts, and the address is recorded instead.
    setUrlOpener([&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    help->showPage(QStringLiteral("sequencer"));
    help->followLink(QUrl(QStringLiteral("https://example.org/veltrix")));
    // Cleared straight away, so that the lambda, which refers to the local vector, is not kept
    // after this test.
    setUrlOpener({});
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_EQ(opened[0].host().toStdString(), "example.org");
    // An outside address leaves the shown page where it was.
    EXPECT_EQ(help->currentPage().toStdString(), "sequencer");
}

// The manual as it ships: the page of every window shows at least one picture, and every
// picture and every page that a link names is in the program.
TEST(ManualAsShipped, EveryPageHasPicturesAndEveryLinkResolves) {
    (void)manualPageAddress(QStringLiteral("index")); // makes sure the resource is registered
    // ":/manual" is a path into the Qt resource system, so the pages checked are the ones built
    // into the program.
    const QDir manual(QStringLiteral(":/manual"));
    const QStringList pages = manual.entryList({QStringLiteral("*.md")}, QDir::Files);
    ASSERT_FALSE(pages.isEmpty()) << "no manual in the program";
    // Pages that some window opens with F1; only these must carry a picture.
    QSet<QString> windowPages;
    for (const char* name : kWindowsWithPages) {
        windowPages.insert(helpPageOfWindowName(QString::fromLatin1(name)));
    }
    // Matches Markdown images such as "![alt](shot.png)" and captures the target up to the closing
    // parenthesis or the first space.
    const QRegularExpression picture(QStringLiteral(R"(!\[[^\]]*\]\(([^)\s]+)\))"));
    // The negative lookbehind skips images, and only targets ending in ".md" count, with any
    // "#fragment" left out of the capture; "[MIDI](midi-setup.md#ports)" captures "midi-setup.md".
    const QRegularExpression link(QStringLiteral(R"((?<!!)\[[^\]]*\]\(([^)\s#]+\.md)(#[^)]*)?\))"));
    for (const QString& file : pages) {
        QFile f(manual.filePath(file));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << file.toStdString();
        const QString text = QString::fromUtf8(f.readAll());
        int pictures = 0;
        for (auto it = picture.globalMatch(text); it.hasNext();) {
            const QString target = it.next().captured(1);
            ++pictures;
            // Loaded from the same resource folder as the page; a missing or undecodable file
            // gives a null image.
            const QImage image(manual.filePath(target));
            EXPECT_FALSE(image.isNull())
                << file.toStdString() << " shows " << target.toStdString() << ", not shipped";
        }
        // completeBaseName drops the ".md", so "midi-setup.md" is compared as "midi-setup".
        if (windowPages.contains(QFileInfo(file).completeBaseName())) {
            EXPECT_GT(pictures, 0) << file.toStdString() << " has no picture of its window";
        }
        for (auto it = link.globalMatch(text); it.hasNext();) {
            const QString target = it.next().captured(1);
            EXPECT_TRUE(QFileInfo::exists(manual.filePath(target)))
                << file.toStdString() << " links to " << target.toStdString()
                << ", which is not a page";
        }
    }
}

// The help window with the Program editor's page: for the screenshots and the help page.
TEST_F(Shell, PictureOfTheHelpWindow) {
    // F1 is pressed in the Program editor as a user would, so the picture shows the page that F1
    // actually opens.
    startAndWait();
    ProgramEditorWindow* editor = harness->programEditor();
    ASSERT_NE(editor, nullptr);
    pressF1In(editor, "SndM");
    HelpWindow* help = harness->helpWindow();
    ASSERT_NE(help, nullptr);
    // A fixed size keeps the saved pictures the same from run to run.
    help->resize(720, 640);
    saveScreenshot(help, QStringLiteral("help_program_editor"));
    saveManualPicture(help->grab().toImage(), QStringLiteral("help"));
}

} // namespace
} // namespace veltrix::testing
