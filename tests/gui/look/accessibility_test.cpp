// Every window of the editor, opened through the application as the user opens it, read the way a
// screen reader reads it: each control the user can work has a name and takes the keyboard focus,
// and Tab reaches every section (each titled group holding a control) of the window, one section
// after the other. A failure names the window, the control's class, object name and role.

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QDialog>
#include <QGroupBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTimer>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/ui/accessibility.h"
#include "tests/gui/shell/shell_fixture.h"

namespace veltrix::testing {
namespace {

// Roles of the things a user works, as opposed to text, pictures, panes and bars.
bool interactiveRole(QAccessible::Role role) {
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::Slider:
    case QAccessible::SpinBox:
    case QAccessible::Dial:
    case QAccessible::EditableText:
    case QAccessible::Table:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::PageTab:
    case QAccessible::PageTabList:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::Link:
        return true;
    default:
        return false;
    }
}

bool hasVisibleWidgetChild(const QWidget* w) {
    for (const QObject* o : w->children()) {
        const auto* c = qobject_cast<const QWidget*>(o);
        if (c != nullptr && !c->isWindow() && c->isVisible()) {
            return true;
        }
    }
    return false;
}

// A control is interactive when its role says so, when it takes the focus without saying what
// it is, or when it is one of the editor's own painted widgets (a leaf) that nobody described.
bool isInteractive(const QWidget* w, QAccessible::Role role) {
    if (interactiveRole(role)) {
        return true;
    }
    if (role != QAccessible::Client) {
        return false;
    }
    if (w->focusPolicy() != Qt::NoFocus) {
        return true;
    }
    return QByteArray(w->metaObject()->className()).startsWith("veltrix::") &&
           !hasVisibleWidgetChild(w);
}

// Buttons of an exclusive group share one Tab stop, the checked one, as radio buttons do; the
// arrow keys move between them.
bool arrowsReach(const QWidget* w) {
    const auto* b = qobject_cast<const QAbstractButton*>(w);
    return b != nullptr &&
           (b->autoExclusive() || (b->group() != nullptr && b->group()->exclusive()));
}

std::string describe(const QString& window, const QWidget* w, QAccessible::Role role) {
    return window.toStdString() + " | " + w->metaObject()->className() + " | " +
           w->objectName().toStdString() + " | role=0x" + QString::number(role, 16).toStdString();
}

struct Walk {
    QString window;
    std::vector<std::string>& faults;
    std::set<const QObject*> seen;

    void visit(QAccessibleInterface* a) {
        if (a == nullptr || !a->isValid()) {
            return;
        }
        auto* w = qobject_cast<QWidget*>(a->object());
        if (w == nullptr || !w->isVisible() || seen.count(w) != 0) {
            return;
        }
        seen.insert(w);
        const QAccessible::Role role = a->role();
        if (isInteractive(w, role)) {
            const bool named = !a->text(QAccessible::Name).trimmed().isEmpty();
            const bool focusable = (w->focusPolicy() & Qt::TabFocus) != 0 ||
                                   accessibility::isReachedThrough(w) || arrowsReach(w);
            if (!named) {
                faults.push_back(describe(window, w, role) + " has no accessible name");
            }
            if (!focusable) {
                faults.push_back(describe(window, w, role) + " cannot take the Tab focus");
            }
        }
        for (int i = 0; i < a->childCount(); ++i) {
            QAccessibleInterface* c = a->child(i);
            auto* cw = c != nullptr ? qobject_cast<QWidget*>(c->object()) : nullptr;
            // Items of lists and tables have no widget; windows inside the main window (the
            // MDI children) are walked as windows of their own.
            if (cw == nullptr || cw == w || qobject_cast<QMdiSubWindow*>(cw) != nullptr) {
                continue;
            }
            visit(c);
        }
    }
};

// The titled group a control sits in, innermost first; null outside any.
const QGroupBox* sectionOf(const QWidget* w, const QWidget* root) {
    for (const QWidget* p = w->parentWidget(); p != nullptr && p != root; p = p->parentWidget()) {
        if (const auto* box = qobject_cast<const QGroupBox*>(p); box != nullptr) {
            return box;
        }
    }
    return nullptr;
}

// Whether the control belongs to a window inside the root (an MDI child of the main window).
bool inInnerWindow(const QWidget* w, const QWidget* root) {
    for (const QWidget* p = w->parentWidget(); p != nullptr && p != root; p = p->parentWidget()) {
        if (qobject_cast<const QMdiSubWindow*>(p) != nullptr) {
            return true;
        }
    }
    return false;
}

bool tabStops(const QWidget* w, const QWidget* root) {
    return w != root && root->isAncestorOf(w) && w->isVisibleTo(root) && w->isEnabled() &&
           (w->focusPolicy() & Qt::TabFocus) != 0 && w->focusProxy() == nullptr &&
           !inInnerWindow(w, root);
}

QString sectionName(const QGroupBox* box) {
    return box->title().isEmpty() ? box->objectName() : box->title();
}

// Follows the focus chain as Tab does, from the root round to it again, and checks that every
// section holding a control is visited and left only once it is done.
void checkTabOrder(const QString& window, QWidget* root, std::vector<std::string>& faults) {
    std::set<const QGroupBox*> wanted;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (tabStops(w, root)) {
            if (const QGroupBox* box = sectionOf(w, root)) {
                wanted.insert(box);
            }
        }
    }
    std::set<const QGroupBox*> left;
    const QGroupBox* current = nullptr;
    std::set<const QWidget*> passed;
    for (QWidget* w = root->nextInFocusChain(); w != root && passed.insert(w).second;
         w = w->nextInFocusChain()) {
        if (!tabStops(w, root)) {
            continue;
        }
        const QGroupBox* box = sectionOf(w, root);
        if (box == current) {
            continue;
        }
        if (current != nullptr) {
            left.insert(current);
        }
        if (box != nullptr && left.count(box) != 0) {
            faults.push_back(window.toStdString() + " | Tab comes back to section \"" +
                             sectionName(box).toStdString() + "\" at " +
                             w->metaObject()->className() + " " + w->objectName().toStdString() +
                             " after leaving it");
        }
        wanted.erase(box);
        current = box;
    }
    for (const QGroupBox* box : wanted) {
        faults.push_back(window.toStdString() + " | Tab never reaches section \"" +
                         sectionName(box).toStdString() + "\"");
    }
}

void walkWindow(const QString& name, QWidget* root, std::vector<std::string>& faults) {
    Walk walk{name, faults, {}};
    walk.visit(QAccessible::queryAccessibleInterface(root));
    checkTabOrder(name, root, faults);
}

QWidget* visibleByName(const QString& name) {
    for (QWidget* w : QApplication::allWidgets()) {
        if (w->objectName() == name && w->isVisible()) {
            return w;
        }
    }
    return nullptr;
}

// Any action of the running editor by its object name, wherever its window hangs.
QAction* anyAction(const char* name) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* a = top->findChild<QAction*>(QString::fromLatin1(name))) {
            return a;
        }
    }
    return nullptr;
}

class Accessibility : public Shell {};

TEST_F(Accessibility, EveryControlOfEveryWindowIsNamedTakesTheFocusAndTabVisitsEverySection) {
    MainWindow& main = startAndWait();
    main.resize(1480, 940);
    EditorApplication& app = *harness;
    std::vector<std::string> faults;

    // Modal windows run their own loop: they are walked while they run, then closed.
    std::set<QWidget*> walkedModals;
    std::set<QString> modalNames;
    QTimer modalWalker;
    QObject::connect(&modalWalker, &QTimer::timeout, [&] {
        QWidget* m = QApplication::activeModalWidget();
        if (m == nullptr || !m->isVisible()) {
            return;
        }
        if (walkedModals.insert(m).second) {
            modalNames.insert(m->objectName());
            walkWindow(m->objectName().isEmpty() ? QString::fromLatin1(m->metaObject()->className())
                                                 : m->objectName(),
                       m, faults);
        }
        // Until it has gone: a dialog that ignores one close still ends on a rejection.
        if (auto* dialog = qobject_cast<QDialog*>(m)) {
            dialog->reject();
        } else {
            m->close();
        }
    });
    modalWalker.start(5);

    struct Opened {
        const char* name; // the window's object name; empty: the one that opens is found
        std::function<void()> open;
    };
    auto triggerAny = [](const char* name) {
        return [name] {
            QAction* a = anyAction(name);
            ASSERT_NE(a, nullptr) << name;
            a->trigger();
        };
    };
    const Opened windows[] = {
        {"SndM", [] {}},
        {"SndB", [] {}},
        {"SeqF", [&] { app.openSequencer(); }},
        {"SeqFun", [&] { app.openSequencerFunctions(0); }},
        {"CN_env1", [&] { app.openEnvelopeEditor(1); }},
        {"CN_env2", [&] { app.openEnvelopeEditor(2); }},
        {"CN_env3", [&] { app.openEnvelopeEditor(3); }},
        {"WavTab", [&] { app.openWaveEditor(3); }},
        {"QBank", [&] { app.openLibrary(); }},
        {"PhanSnd", [&] { app.openPhantomBanks(); }},
        {"SNAP", [&] { app.openSnapshots(); }},
        {"PatchView", [&] { app.openPatchView(); }},
        {"Morpher", [&] { app.openMorpher(); }},
        {"SndMut", [&] { app.openGenetics(); }},
        {"Glb", [&] { app.openMainSettings(); }},
        {"md", [&] { main.showMidiSetup(); }},
        {"DebugSyx", [&] { main.showSysExMonitor(); }},
        {"jsk", [&] { app.openJoystick(); }},
        {"CCEmu", [&] { app.openCcSliders(); }},
        {"CntSetup", [&] { app.openControllerSetup(); }},
        {"CompareVeltrix", [&] { app.openCompareWithInstrument(); }},
        {"M_REC", [&] { trigger("mnuReceiveAll"); }},
        {"M_TRN", [&] { trigger("mnuTransmitAll"); }},
        {"pianoPanel", [&] { trigger("mnuVPiano"); }},
        {"helpWindow", [&] { app.showHelp(0); }},
        {"HowTo", [&] { trigger("mnuHowTo"); }},
        {"", [&] { trigger("mnuAbout"); }},
        {"", [&] { trigger("mnuOsUpdate"); }},
        {"", [&] { app.openWriteProgramDialog(); }},
        {"SimilarSounds", [&] { app.findSimilar(std::nullopt); }},
        {"", triggerAny("mnuCategorise")},
        {"Combo", [&] { main.switchMode(1); }},
        {"CmbB", [] {}},
        {"", [&] { app.openWriteComboDialog(); }},
    };
    for (const Opened& o : windows) {
        SCOPED_TRACE(o.name);
        std::set<QWidget*> before;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible()) {
                before.insert(w);
            }
        }
        o.open();
        QApplication::processEvents();
        if (*o.name == '\0') {
            // A window without a fixed name: whatever top-level window it showed.
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->isVisible() && before.count(w) == 0 && walkedModals.count(w) == 0) {
                    walkWindow(w->objectName().isEmpty()
                                   ? QString::fromLatin1(w->metaObject()->className())
                                   : w->objectName(),
                               w, faults);
                }
            }
            continue;
        }
        QWidget* found = visibleByName(QString::fromLatin1(o.name));
        if (found == nullptr && modalNames.count(QString::fromLatin1(o.name)) != 0) {
            continue; // a modal window, walked while it ran
        }
        EXPECT_NE(found, nullptr) << "window " << o.name << " did not open";
        if (found != nullptr) {
            walkWindow(QString::fromLatin1(o.name), found, faults);
        }
    }
    // The main window itself: menus, tool bar, status line (its MDI children were walked above).
    walkWindow(QStringLiteral("Qmain"), &main, faults);
    modalWalker.stop();

    std::string all;
    for (const std::string& f : faults) {
        all += f + '\n';
    }
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << all;
}

} // namespace
} // namespace veltrix::testing
