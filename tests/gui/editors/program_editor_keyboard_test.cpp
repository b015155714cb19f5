// The Program editor worked from the keyboard alone: Tab reaches a value field, which then steps
// its parameter with the arrow keys exactly as after a click; Enter works list fields, switches
// and the name; a screen reader hears each control by its group and caption.

#include <QAccessible>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "editors/ui/on_off_picture.h"
#include "editors/ui/program_editor_window.h"
#include "editors/ui/value_field.h"

namespace veltrix {
namespace {

using testing::EditorFixture;
using Changes = std::vector<std::pair<int, int>>;

class ProgramEditorKeyboard : public ::testing::Test {
protected:
    ProgramEditorKeyboard() : window(f.context, f.store, f.keys.callbacks(), f.menus) {
        window.resize(1366, 768);
        window.show();
        QApplication::setActiveWindow(&window);
        f.receive(f.varietyProgram());
        f.port.sent.clear();
    }
    ~ProgramEditorKeyboard() override {
        f.menus.valuePicker()->close();
        f.menus.destinationPicker()->close();
    }

    template <typename T> T* control(const char* name, int index) {
        T* c = window.findChild<T*>(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index));
        EXPECT_NE(c, nullptr) << name << '_' << index;
        return c;
    }
    int stored(int p) const { return f.data->editBuffers[0][static_cast<std::size_t>(p)]; }
    void setStored(int p, int v) {
        DisplayOnlyScope quiet(f.data->state);
        f.store.applyParameter(0, p, v);
    }
    // Presses Tab from a control until the focus lands on the target, as a user would.
    bool tabTo(QWidget* from, QWidget* target) {
        from->setFocus(Qt::MouseFocusReason);
        for (int i = 0; i < 400 && QApplication::focusWidget() != target; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        return QApplication::focusWidget() == target;
    }

    EditorFixture f;
    ProgramEditorWindow window;
};

TEST_F(ProgramEditorKeyboard, ATabbedValueFieldStepsItsParameterWithTheArrowKeys) {
    // Filter Envelope Attack (18) sits after Amount (17) in the same group.
    setStored(18, 40);
    ValueField* attack = control<ValueField>("qSp", 18);
    ASSERT_TRUE(tabTo(control<ValueField>("qSp", 17), attack));
    EXPECT_TRUE(attack->isSelected());
    EXPECT_TRUE(f.port.sent.empty()); // reaching a field changes nothing
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(attack, Qt::Key_Down);
    }
    EXPECT_EQ(f.parameterChanges(), (Changes{{18, 41}, {18, 42}, {18, 43}}));
    EXPECT_EQ(control<QSlider>("qSv", 18)->value(), 43);
    EXPECT_EQ(attack->text(), QString::fromLatin1(f.catalogue.textOfValueOrNoText(18, 43).c_str()));
    // The focus stays on the field, so Tab goes on from here.
    EXPECT_EQ(QApplication::focusWidget(), attack);
    QTest::keyClick(attack, Qt::Key_Up);
    EXPECT_EQ(stored(18), 42);
}

TEST_F(ProgramEditorKeyboard, EachControlIsNamedByItsGroupAndCaption) {
    struct Case {
        const char* object;
        const char* name;
    };
    const Case cases[] = {
        {"qSp_18", "Filter Envelope Attack"},
        {"qSv_18", "Filter Envelope Attack"},
        {"qSp_16", "Low-Pass Filter Frequency"},
        {"qSp_87", "Modulation 1 Destination"},       // a numbered column of its group
        {"qSp_119", "Controls Velocity Destination"}, // shares its amount's row
        {"qSp_31", "Volume"},                         // the untitled group
        {"qSo_65", "Sync"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.object);
        auto* w = window.findChild<QWidget*>(QLatin1String(c.object));
        ASSERT_NE(w, nullptr);
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        EXPECT_EQ(a->text(QAccessible::Name), QLatin1String(c.name));
        EXPECT_TRUE(w->focusPolicy() & Qt::TabFocus);
    }
    // A slider says its value as the field beside it shows it.
    setStored(18, 43);
    QAccessibleInterface* slider =
        QAccessible::queryAccessibleInterface(control<QSlider>("qSv", 18));
    EXPECT_EQ(slider->text(QAccessible::Value), control<ValueField>("qSp", 18)->text());
}

TEST_F(ProgramEditorKeyboard, EnterWorksSwitchesAndTheNameAndSpaceStaysThePlayers) {
    auto* sync = control<OnOffPicture>("qSo", 65);
    setStored(65, 0);
    sync->setFocus(Qt::TabFocusReason);
    // Space is the player's all-notes-off and never reaches the switch.
    QTest::keyClick(sync, Qt::Key_Space);
    EXPECT_EQ(stored(65), 0);
    EXPECT_EQ(f.keys.pressed.back(), 32);
    QTest::keyClick(sync, Qt::Key_Return);
    EXPECT_EQ(stored(65), 1);
    EXPECT_EQ(f.parameterChanges(), (Changes{{65, 1}}));

    auto* name = window.findChild<QWidget*>(QStringLiteral("CurSndT"));
    auto* box = window.findChild<QLineEdit*>(QStringLiteral("RenPText"));
    name->setFocus(Qt::TabFocusReason);
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), box);
}

} // namespace
} // namespace veltrix
