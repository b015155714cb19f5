// The user manual against the program: the keyboard page names every shortcut of the main
// window's menus beside the item it runs, and the contents page reaches every page. And the
// pictures of the About box, the support window and the main window at the start of the
// getting-started page.

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>

#include "app/ui/about_box.h"
#include "app/ui/support_window.h"
#include "tests/gui/shell/shell_fixture.h"
#include "tests/support/screenshots.h"

namespace veltrix::testing {
namespace {

QString manualPage(const QString& name) {
    QFile f(QDir(QStringLiteral(VELTRIX_MANUAL_DIR)).filePath(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << name.toStdString();
    return QString::fromUtf8(f.readAll());
}

QString withoutAccessKey(QString caption) {
    caption.remove(QLatin1Char('&'));
    return caption.trimmed();
}

// Every item with a shortcut in the menu and its submenus.
void collectShortcuts(const QMenu* menu, QList<const QAction*>& out) {
    for (const QAction* a : menu->actions()) {
        if (a->menu() != nullptr) {
            collectShortcuts(a->menu(), out);
        } else if (!a->shortcut().isEmpty()) {
            out << a;
        }
    }
}

// A line of the page that names the key (as a whole: F1 is not F12) and the item's caption.
bool pageNames(const QStringList& lines, const QString& key, const QString& caption) {
    const QRegularExpression keyAlone(QStringLiteral("(^|[^A-Za-z0-9+])") +
                                      QRegularExpression::escape(key) +
                                      QStringLiteral("($|[^A-Za-z0-9+])"));
    for (const QString& line : lines) {
        if (line.contains(keyAlone) && line.contains(caption, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

TEST_F(Shell, KeyboardPageNamesEveryShortcutOfTheMainMenusBesideItsItem) {
    MainWindow& main = startAndWait();
    QList<const QAction*> items;
    for (const QAction* top : main.menuBar()->actions()) {
        if (top->menu() != nullptr) {
            collectShortcuts(top->menu(), items);
        }
    }
    // The menus have shortcuts; an empty list would prove nothing.
    ASSERT_GE(items.size(), 10);
    const QStringList lines = manualPage(QStringLiteral("keyboard-and-mouse.md")).split('\n');
    for (const QAction* a : items) {
        const QString key = a->shortcut().toString(QKeySequence::PortableText);
        const QString caption = withoutAccessKey(a->text());
        EXPECT_TRUE(pageNames(lines, key, caption))
            << "keyboard-and-mouse.md has no line with " << key.toStdString() << " and \""
            << caption.toStdString() << "\"";
    }
}

TEST(ManualPages, TheContentsPageReachesEveryPage) {
    const QDir manual(QStringLiteral(VELTRIX_MANUAL_DIR));
    const QStringList pages = manual.entryList({QStringLiteral("*.md")}, QDir::Files);
    ASSERT_TRUE(pages.contains(QStringLiteral("index.md")));
    const QString index = manualPage(QStringLiteral("index.md"));
    for (const QString& page : pages) {
        if (page == QLatin1String("index.md")) {
            continue;
        }
        EXPECT_TRUE(index.contains(QStringLiteral("](") + page + QLatin1Char(')')))
            << "index.md does not link " << page.toStdString();
    }
}

TEST(ManualPages, PagesOfThisManualShowPicturesThatExist) {
    const QDir manual(QStringLiteral(VELTRIX_MANUAL_DIR));
    static const QRegularExpression picture(QStringLiteral("!\\[[^\\]]*\\]\\((images/[^)]+)\\)"));
    // help.png is drawn by the help window's own test.
    for (const QString& page : {QStringLiteral("getting-started.md"),
                                QStringLiteral("snapshots.md"), QStringLiteral("cc-sliders.md"),
                                QStringLiteral("sysex-monitor.md"), QStringLiteral("about.md")}) {
        const QString text = manualPage(page);
        auto it = picture.globalMatch(text);
        int found = 0;
        while (it.hasNext()) {
            const QString file = it.next().captured(1);
            ++found;
            EXPECT_TRUE(QFileInfo::exists(manual.filePath(file)))
                << page.toStdString() << " shows " << file.toStdString();
        }
        EXPECT_GT(found, 0) << page.toStdString() << " has no picture";
    }
}

TEST_F(Shell, ManualPicturesOfTheAboutBoxAndTheSupportWindow) {
    AboutBox about(nullptr, {"/home/you/.local/share/Veltrix/Veltrix SoundEditor",
                             DataFolderReason::Installed});
    about.show();
    QApplication::processEvents();
    auto* ok = about.findChild<QPushButton*>(QStringLiteral("cmdOK"));
    ASSERT_NE(ok, nullptr);
    auto* version = about.findChild<QLabel*>(QStringLiteral("lblVersion"));
    ASSERT_NE(version, nullptr);
    EXPECT_TRUE(version->text().startsWith(QStringLiteral("Version ")));
    saveManualPicture(about.grab().toImage(), QStringLiteral("about"));
    ok->click();
    EXPECT_FALSE(about.isVisible());

    SupportWindow support;
    support.show();
    QApplication::processEvents();
    auto* exit = support.findChild<QPushButton*>(QStringLiteral("cmdExit"));
    ASSERT_NE(exit, nullptr);
    saveManualPicture(support.grab().toImage(), QStringLiteral("how-to"));
    exit->click();
    EXPECT_FALSE(support.isVisible());
}

TEST_F(Shell, ManualPictureOfTheMainWindowAfterStart) {
    MainWindow& main = startAndWait();
    main.resize(1280, 800);
    QApplication::processEvents();
    // After start the bank window stands in the work area, ready to choose a Program.
    ASSERT_FALSE(main.mdiArea()->subWindowList().isEmpty());
    saveManualPicture(main.grab().toImage(), QStringLiteral("getting-started"));
}

} // namespace
} // namespace veltrix::testing
