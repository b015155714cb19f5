// One whole job with the keyboard alone, as a user who does not use the mouse does it: the
// Program menu by its mnemonics, Start by Enter, the bank list by the arrow keys, a parameter
// by Tab and the arrow keys, and the Write Program dialog by Tab, the arrow keys and Enter.
// Every key goes to the widget that has the focus; nothing is clicked and no slot is called.
// The instrument sits behind its cable, and the wire shows what the user's instrument gets.

#include <QAbstractItemView>
#include <QComboBox>
#include <QSlider>

#include <algorithm>
#include <functional>
#include <string>

#include "cable_shell.h"
#include "instrument/messages.h"
#include "tests/gui/dialogs/modal_helper.h"

namespace veltrix::testing {
namespace {

constexpr int kAttack = 18; // "Filter Envelope Attack"
constexpr int kAttackBefore = 40;
constexpr int kSlot = 4; // A005
constexpr int kMostTabs = 400;
constexpr int kMostWindows = 6;
constexpr int kReplyWaitMs = 5000;

QWidget* focused() {
    return QApplication::focusWidget();
}

// Where a key goes: the open menu, else the focus widget, else the active window itself.
QWidget* keyTarget() {
    if (QWidget* popup = QApplication::activePopupWidget()) {
        return popup;
    }
    return focused() != nullptr ? focused() : QApplication::activeWindow();
}

void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = keyTarget();
    ASSERT_NE(target, nullptr) << "no widget has the focus";
    QTest::keyClick(target, key, modifiers);
    QApplication::processEvents();
}

// Tab until the focus is on a widget that fits. Tab goes round the controls of one window of
// the work area; Ctrl+Tab goes on to the next window, as in any multiple-document program. A
// control neither reaches fails the test.
bool tabTo(const std::function<bool(QWidget*)>& fits, const std::string& what) {
    std::string visited;
    for (int window = 0; window < kMostWindows; ++window) {
        QWidget* first = nullptr;
        for (int i = 0; i < kMostTabs; ++i) {
            QWidget* now = focused();
            if (now != nullptr && fits(now)) {
                return true;
            }
            if (now != nullptr && now == first) {
                break; // round this window once
            }
            if (first == nullptr) {
                first = now;
            }
            QWidget* target = keyTarget();
            if (target == nullptr) {
                ADD_FAILURE() << "no window to type into on the way to " << what;
                return false;
            }
            QTest::keyClick(target, Qt::Key_Tab);
            QApplication::processEvents();
        }
        visited += " " + (first != nullptr ? first->objectName().toStdString() : "(none)");
        press(Qt::Key_Tab, Qt::ControlModifier);
    }
    ADD_FAILURE() << "Tab and Ctrl+Tab never reached " << what << "; windows began at" << visited;
    return false;
}

void backToMain(MainWindow& main) {
    if (QApplication::activeWindow() == nullptr) {
        main.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    }
}

bool named(QWidget* w, const QString& name) {
    return w->accessibleName() == name || w->objectName() == name;
}

struct KeyboardJob : CableShell {
    // Receives bank A, moves to A005 and steps "Filter Envelope Attack" three times up, with
    // keys alone.
    void receiveChooseAndStep() {
        // A005 differs from its neighbours, so the editor is seen to load it.
        ProgramRecord a005 = simulator->instrument().program(0, kSlot);
        ASSERT_FALSE(a005.isEmpty());
        a005.data[kAttack] = static_cast<char>(kAttackBefore);
        a005.name = "Keyboard Pad    ";
        simulator->instrument().setProgram(0, kSlot, a005);

        main = &startAndWait();
        main->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(main));
        received.clear();

        // Program > Receive Bank > Program Bank A; Enter presses the window's Start.
        bool receiveShown = false;
        whenModalShown(QStringLiteral("M_REC"), [&receiveShown](QWidget* d) {
            receiveShown = true;
            QTest::keyClick(d->focusWidget() != nullptr ? d->focusWidget() : d, Qt::Key_Return);
        });
        QTest::keyClick(main, Qt::Key_P, Qt::AltModifier);
        ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "Alt+P opened no menu";
        press(Qt::Key_R);
        press(Qt::Key_A); // runs until the bank is in and the window closes itself
        ASSERT_TRUE(receiveShown);
        // A desktop hands the activation back to the main window when a modal window closes; the
        // offscreen platform leaves that to whoever runs it.
        backToMain(*main);
        for (int s = 0; s < kSlotsPerBank; ++s) {
            const ProgramRecord& got = harness->data().programBanks[0][s];
            ASSERT_EQ(got.data, simulator->instrument().program(0, s).data) << s;
            ASSERT_EQ(got.name, simulator->instrument().program(0, s).name) << s;
        }

        // The bank list: Tab to bank A's grid, the arrow keys down to A005.
        ASSERT_TRUE(tabTo([](QWidget* w) { return w->objectName() == QStringLiteral("PrGrid_0"); },
                          "bank A's list"));
        auto* grid = qobject_cast<QAbstractItemView*>(focused());
        ASSERT_NE(grid, nullptr);
        for (int i = 0; i < kSlotsPerBank && grid->currentIndex().row() != kSlot; ++i) {
            press(grid->currentIndex().row() < kSlot ? Qt::Key_Down : Qt::Key_Up);
        }
        ASSERT_EQ(grid->currentIndex().row(), kSlot);
        const auto& edit = harness->data().editBuffers[0];
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit[kAttack] == kAttackBefore; }, kReplyWaitMs))
            << "the editor did not load A005";

        // "Filter Envelope Attack" in the Program editor: Tab passes its value field, then its
        // slider; three steps up on the slider.
        const QString attack = QStringLiteral("Filter Envelope Attack");
        ASSERT_TRUE(tabTo([&](QWidget* w) { return named(w, attack); }, attack.toStdString()));
        ASSERT_TRUE(tabTo([](QWidget* w) { return w->objectName() == QStringLiteral("qSv_18"); },
                          "the slider of Filter Envelope Attack"));
        beforeSteps = received.size();
        for (int i = 0; i < 3; ++i) {
            press(Qt::Key_Up);
        }
    }

    // On the wire: the bank asked for slot by slot, A005 chosen and asked for, the three steps.
    void expectRequestsChoiceAndSteps() const {
        for (int s = 0; s < kSlotsPerBank; ++s) {
            EXPECT_GE(receivedCount(msg::requestProgram(0, s)), 1)
                << "A" << s + 1 << " not asked for";
        }
        EXPECT_GE(receivedCount(msg::mainSettingsChange(0, kSlot)), 1) << "A005 not chosen";
        EXPECT_GE(receivedCount(msg::requestProgram(0, kSlot)), 2) << "A005's dump not asked for";
        const std::vector<Bytes> steps(received.begin() + static_cast<std::ptrdiff_t>(beforeSteps),
                                       received.end());
        for (int v = 1; v <= 3; ++v) {
            EXPECT_EQ(std::count(steps.begin(), steps.end(),
                                 msg::parameterChange(kAttack, kAttackBefore + v)),
                      1)
                << "step to " << kAttackBefore + v;
        }
    }

    MainWindow* main = nullptr;
    std::size_t beforeSteps = 0;
};

TEST_F(KeyboardJob, ReceiveChooseASlotAndStepAParameterByKeyboardAlone) {
    receiveChooseAndStep();
    expectRequestsChoiceAndSteps();
}

// The last step of the job, writing the Program back with the Write Program dialog, cannot be
// done by keyboard yet: the dialog opens only from its toolbar button, which has no shortcut
// and no menu item, and Tab goes round the controls of one window of the work area without
// reaching the toolbar. Enable this test once the action is reachable.
TEST_F(KeyboardJob, WriteTheProgramBackByKeyboardAlone) {
    receiveChooseAndStep();
    // The Write Program dialog: Ctrl+F10 to the toolbar, Tab to its button, Enter; in the
    // dialog A005 is the current slot already, so Enter writes it there.
    bool writeShown = false;
    QString chosenSlot;
    whenModalShown(QStringLiteral("writesnd"), [&](QWidget* d) {
        writeShown = true;
        if (auto* slot = d->findChild<QComboBox*>(QStringLiteral("cboSlot"))) {
            chosenSlot = slot->currentText();
        }
        QTest::keyClick(d->focusWidget() != nullptr ? d->focusWidget() : d, Qt::Key_Return);
    });
    press(Qt::Key_F10, Qt::ControlModifier);
    ASSERT_TRUE(tabTo(
        [](QWidget* w) {
            return w->objectName() == QStringLiteral("writeS") ||
                   w->accessibleName() == QStringLiteral("Write Program To Veltrix");
        },
        "the Write Program button"));
    press(Qt::Key_Return);
    ASSERT_TRUE(writeShown);
    backToMain(*main);
    EXPECT_TRUE(chosenSlot.startsWith(QStringLiteral("A005"))) << chosenSlot.toStdString();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return receivedCount(msg::programName(0, kSlot, "Keyboard Pad    ")) > 0; },
        kReplyWaitMs));

    std::string written = harness->data().programBanks[0][kSlot].data;
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written[kAttack], kAttackBefore + 3);
    EXPECT_EQ(receivedCount(msg::programDump(0, kSlot, written)), 1) << "A005 not written";
    // The instrument stores what it received after a while of its own.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return simulator->instrument().program(0, kSlot).data[kAttack] == kAttackBefore + 3;
        },
        kReplyWaitMs))
        << "the instrument holds " << int(simulator->instrument().program(0, kSlot).data[kAttack]);
}

} // namespace
} // namespace veltrix::testing
