#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <map>

#include "app/ui/action_table.h"
#include "app/ui/help_pages.h"
#include "editors/ui/program_editor_window.h"
#include "library/ui/program_bank_window.h"
#include "shell_fixture.h"

namespace veltrix::testing {
namespace {

using actions::ActionRow;
using actions::Place;

QString caption(const ActionRow& r) {
    return QString::fromUtf8(r.caption);
}

// Every row stands in the main window as it says: an item or toolbar action with that
// caption, keys and description, or a button with that name; the toolbar's buttons and the
// buttons beside it are read out by name and reached with Tab.
TEST_F(Shell, EveryActionRowIsTheMainWindowsControl) {
    MainWindow& main = startAndWait();
    auto* bar = main.findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    ASSERT_NE(bar, nullptr);
    for (const ActionRow& r : actions::mainWindowActions()) {
        const QString description = QString::fromUtf8(r.description);
        EXPECT_FALSE(description.isEmpty()) << r.code;
        if (r.place == Place::Button) {
            auto* b = main.findChild<QToolButton*>(QString::fromLatin1(r.code));
            ASSERT_NE(b, nullptr) << r.code;
            EXPECT_EQ(b->accessibleName(), actions::spokenCaption(r)) << r.code;
            EXPECT_EQ(b->accessibleDescription(), description) << r.code;
            EXPECT_TRUE(b->focusPolicy() & Qt::TabFocus) << r.code;
            continue;
        }
        QAction* a = action(r.code);
        ASSERT_NE(a, nullptr) << r.code;
        EXPECT_EQ(a->text(), caption(r)) << r.code;
        EXPECT_EQ(a->shortcut().toString(), QString::fromLatin1(r.keys)) << r.code;
        EXPECT_EQ(a->statusTip(), description) << r.code;
        if (r.place == Place::Key) {
            EXPECT_TRUE(main.actions().contains(a)) << r.code;
        }
        if (r.place == Place::Toolbar) {
            EXPECT_TRUE(bar->actions().contains(a)) << r.code;
            QWidget* button = bar->widgetForAction(a);
            ASSERT_NE(button, nullptr) << r.code;
            EXPECT_EQ(button->accessibleName(), actions::spokenCaption(r)) << r.code;
            EXPECT_EQ(button->accessibleDescription(), description) << r.code;
            EXPECT_TRUE(button->focusPolicy() & Qt::TabFocus) << r.code;
        }
    }
}

// The items of a menu and its submenus.
void collect(const QList<QAction*>& items, QList<QAction*>& out) {
    for (QAction* a : items) {
        out.push_back(a);
        if (a->menu() != nullptr) {
            collect(a->menu()->actions(), out);
        }
    }
}

// No key of the menu bar or the toolbar is missing from the table, and no two actions share
// one. (The bank pop-up menus and the tool windows keep keys of their own.)
TEST_F(Shell, EveryMainWindowShortcutComesFromTheTable) {
    MainWindow& main = startAndWait();
    QList<QAction*> all;
    collect(main.menuBar()->actions(), all);
    collect(main.findChild<QToolBar*>(QStringLiteral("Toolbar1"))->actions(), all);
    all += main.actions();
    std::map<QString, QString> owners;
    for (QAction* a : all) {
        if (a->shortcut().isEmpty()) {
            continue;
        }
        const ActionRow* r = actions::find(a->objectName().toStdString());
        ASSERT_NE(r, nullptr) << a->objectName().toStdString() << " has "
                              << a->shortcut().toString().toStdString()
                              << " but no row in the action table";
        EXPECT_EQ(a->shortcut(), actions::shortcutOf(*r)) << r->code;
        const QString keys = a->shortcut().toString();
        const auto [at, fresh] = owners.emplace(keys, a->objectName());
        EXPECT_TRUE(fresh) << keys.toStdString() << " is both " << at->second.toStdString()
                           << " and " << a->objectName().toStdString();
    }
}

// Access keys that two items of one menu share as their captions are given; pressing the
// letter again moves between them, so neither is out of reach.
const std::map<std::string, QSet<QChar>> kSharedAccessKeys = {
    {"menu bar", {QLatin1Char('w')}}, // "&WaveShape" and "&Window"
    {"mnuMidi", {QLatin1Char('m')}},  // "&Main Settings" and "&Midi Setup"
};

QChar accessKey(const QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == QLatin1Char('&')) {
            if (text[i + 1] != QLatin1Char('&')) {
                return text[i + 1].toLower();
            }
            ++i;
        }
    }
    return {};
}

// Each item of a menu is reached from the keyboard: by its keys or by its access key, and no
// access key leads to two items where the captions do not ask for it.
void checkReach(const QString& where, const QList<QAction*>& items) {
    std::map<QChar, QString> taken;
    const auto shared = kSharedAccessKeys.find(where.toStdString());
    for (QAction* a : items) {
        // Separators, the recent files and the open windows are made as the editor runs.
        if (a->isSeparator() || a->text().isEmpty() ||
            a->objectName().startsWith(QStringLiteral("mnuWindow_")) ||
            a->objectName() == QStringLiteral("mnuWindowNone")) {
            continue;
        }
        const std::string item = (where + QStringLiteral(" > ") + a->text()).toStdString();
        const QChar key = accessKey(a->text());
        EXPECT_TRUE(!key.isNull() || !a->shortcut().isEmpty())
            << item << " has neither keys nor an access key";
        if (!key.isNull()) {
            const auto [at, fresh] = taken.emplace(key, a->text());
            const bool allowed = shared != kSharedAccessKeys.end() && shared->second.contains(key);
            EXPECT_TRUE(fresh || allowed)
                << item << " shares its access key with " << at->second.toStdString();
        }
        if (a->menu() != nullptr) {
            checkReach(a->menu()->objectName(), a->menu()->actions());
        }
    }
}

TEST_F(Shell, EveryMenuItemHasKeysOrAnAccessKey) {
    MainWindow& main = startAndWait();
    // Combo mode shows the items that Program mode hides; both are checked.
    checkReach(QStringLiteral("menu bar"), main.menuBar()->actions());
    main.switchMode(1);
    checkReach(QStringLiteral("menu bar"), main.menuBar()->actions());
}

// Tab cannot leave a window of the work area; Ctrl+F10 leads from any of them to the toolbar.
TEST_F(Shell, CtrlF10LeadsFromAToolWindowToTheToolbar) {
    MainWindow& main = startAndWait();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    auto* bar = main.findChild<QToolBar*>(QStringLiteral("Toolbar1"));
    const std::pair<const char*, std::function<QWidget*()>> from[] = {
        {"Program editor", [&]() -> QWidget* { return harness->programEditor(); }},
        {"Program bank window", [&]() -> QWidget* { return harness->programBank(); }},
    };
    for (const auto& [what, window] : from) {
        QWidget* w = window();
        ASSERT_NE(w, nullptr) << what;
        QWidget* start = nullptr;
        for (QWidget* c : w->findChildren<QWidget*>()) {
            if (c->isVisible() && c->isEnabled() && (c->focusPolicy() & Qt::TabFocus) != 0) {
                start = c;
                break;
            }
        }
        ASSERT_NE(start, nullptr) << what;
        start->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        ASSERT_TRUE(w->isAncestorOf(QApplication::focusWidget())) << what;
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10, Qt::ControlModifier);
        QApplication::processEvents();
        QWidget* now = QApplication::focusWidget();
        ASSERT_NE(now, nullptr) << what;
        EXPECT_TRUE(bar->isAncestorOf(now))
            << what << ": the focus is on " << now->objectName().toStdString();
    }
}

// The part of the keyboard page between the markers, as it stands in the file.
QString pageKeys(const QString& page, bool& found) {
    const qsizetype begin = page.indexOf(QString::fromLatin1(actions::kKeysBegin));
    const qsizetype end = page.indexOf(QString::fromLatin1(actions::kKeysEnd));
    found = begin >= 0 && end > begin;
    if (!found) {
        return {};
    }
    const qsizetype from = begin + qsizetype(qstrlen(actions::kKeysBegin)) + 1;
    return page.mid(from, end - from);
}

QString readText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(f.readAll())
                                                         : QString();
}

// The keyboard page lists the keys the table gives. With VELTRIX_MANUAL_TEXT set the page is
// written again from the table; otherwise a stale line is named.
TEST(ActionTable, KeyboardPageListsTheTablesKeys) {
    const QString path = QStringLiteral(VELTRIX_MANUAL_DIR "/keyboard-and-mouse.md");
    QString page = readText(path);
    ASSERT_FALSE(page.isEmpty()) << path.toStdString();
    bool found = false;
    const QString written = pageKeys(page, found);
    ASSERT_TRUE(found) << "the keyboard page has lost its markers";
    const QString expected = actions::keyboardPageKeys();
    if (!qEnvironmentVariableIsEmpty("VELTRIX_MANUAL_TEXT") && written != expected) {
        const qsizetype from = page.indexOf(QString::fromLatin1(actions::kKeysBegin)) +
                               qsizetype(qstrlen(actions::kKeysBegin)) + 1;
        page.replace(from, written.size(), expected);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate));
        f.write(page.toUtf8());
        return;
    }
    const QStringList want = expected.split(QLatin1Char('\n'));
    const QStringList have = written.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < std::max(want.size(), have.size()); ++i) {
        const QString w = want.value(i);
        const QString h = have.value(i);
        if (w != h) {
            ADD_FAILURE() << "keyboard-and-mouse.md line " << i + 1 << " of the keys reads '"
                          << h.toStdString() << "', the action table says '" << w.toStdString()
                          << "' (run with VELTRIX_MANUAL_TEXT=1 to write it again)";
            break;
        }
    }
    // F1 and "Keyboard Assignment" show the page the program carries: the same keys.
    const QString shipped = readText(manualPageAddress(QStringLiteral("keyboard-and-mouse")));
    EXPECT_TRUE(shipped.contains(expected)) << "the page inside the program is not the table's";
}

} // namespace
} // namespace veltrix::testing
