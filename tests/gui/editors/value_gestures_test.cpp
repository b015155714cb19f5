// Every value field and slider of the editing and playing windows tells its mouse gestures in
// its tooltip, after whatever tip the window gives it; a cycling click or double-click says in
// the status line what it did and what the next one does.

#include <QHelpEvent>
#include <QLabel>
#include <QSlider>
#include <QTest>

#include <functional>

#include "app/ui/slider_feel.h"
#include "controllers/ui/cc_sliders_window.h"
#include "controllers/ui/joystick_window.h"
#include "editors/ui/combo_editor_window.h"
#include "editors/ui/envelope_editor_window.h"
#include "editors/ui/main_settings_window.h"
#include "editors/ui/program_editor_window.h"
#include "editors/ui/sequencer_functions_window.h"
#include "editors/ui/sequencer_window.h"
#include "editors/ui/value_field.h"
#include "tests/gui/shell/shell_fixture.h"
#include "tools/ui/morpher_window.h"

namespace veltrix::testing {
namespace {

// A window of the running editor by its name, wherever it hangs.
QWidget* byName(const char* name) {
    // Returns the first widget found with that name, top-level or child, or null if none has it.
    for (QWidget* w : QApplication::allWidgets()) {
        if (w->objectName() == QLatin1String(name)) {
            return w;
        }
    }
    return nullptr;
}

// The test class adds status-line and tooltip helpers to Shell, which supplies harness and
// startAndWait.
class ValueGestures : public Shell {
public:
    QLabel* statusB() const {
        return harness->mainWindow()->findChild<QLabel*>(QStringLiteral("StatB"));
    }
    // The tip a control shows when the pointer rests on it, after its window had its say.
    static QString tipShown(QWidget* control) {
        // Sends a ToolTip help event at the control's centre so that any handler that rewrites the
        // tip runs, then returns the resulting toolTip() string.
        const QPoint at(control->width() / 2, control->height() / 2);
        QHelpEvent help(QEvent::ToolTip, at, control->mapToGlobal(at));
        QApplication::sendEvent(control, &help);
        return control->toolTip();
    }
};

// hasValueFields says whether the window is expected to contain any ValueField at all.
struct WindowCase {
    const char* what;
    std::function<QWidget*(EditorApplication&)> open;
    bool hasValueFields;
};

TEST_F(ValueGestures, EveryValueFieldAndSliderTellsItsGestures) {
    MainWindow& main = startAndWait();
    // Each case opens its window through the harness and returns it. The envelope windows are
    // found by name, the combo editor is opened through the modeML action, and the piano panel
    // already lives in the main window.
    const WindowCase windows[] = {
        {"Program editor", [](EditorApplication& h) -> QWidget* { return h.programEditor(); },
         true},
        {"Filter envelope",
         [](EditorApplication& h) -> QWidget* {
             h.openEnvelopeEditor(1);
             return byName("CN_env1");
         },
         true},
        {"Envelope 3",
         [](EditorApplication& h) -> QWidget* {
             h.openEnvelopeEditor(3);
             return byName("CN_env3");
         },
         true},
        {"Sequencer",
         [](EditorApplication& h) -> QWidget* {
             h.openSequencer();
             return h.sequencer();
         },
         true},
        {"Sequencer functions",
         [](EditorApplication& h) -> QWidget* {
             h.openSequencerFunctions(0);
             return h.sequencerFunctions();
         },
         true},
        {"Main Settings",
         [](EditorApplication& h) -> QWidget* {
             h.openMainSettings();
             return h.mainSettingsWindow();
         },
         true},
        {"Combo editor",
         [](EditorApplication& h) -> QWidget* {
             h.mainWindow()->findChild<QAction*>(QStringLiteral("modeML"))->trigger();
             return h.comboEditor();
         },
         true},
        {"Morpher",
         [](EditorApplication& h) -> QWidget* {
             h.openMorpher();
             return h.morpherWindow();
         },
         false},
        {"Controller sliders",
         [](EditorApplication& h) -> QWidget* {
             h.mainWindow()->findChild<QAction*>(QStringLiteral("mnuCcSliders"))->trigger();
             return h.ccSlidersWindow();
         },
         false},
        {"Joystick",
         [](EditorApplication& h) -> QWidget* {
             h.mainWindow()->findChild<QAction*>(QStringLiteral("mnuJoystick"))->trigger();
             return h.joystickWindow();
         },
         false},
        {"Piano panel",
         [](EditorApplication& h) -> QWidget* {
             return h.mainWindow()->findChild<QWidget*>(QStringLiteral("pianoPanel"));
         },
         false},
    };
    for (const WindowCase& w : windows) {
        SCOPED_TRACE(w.what);
        QWidget* window = w.open(*harness);
        ASSERT_NE(window, nullptr);
        QApplication::processEvents();
        const auto fields = window->findChildren<ValueField*>();
        // A window marked false must have no value fields, and one marked true must have at least
        // one.
        EXPECT_EQ(!fields.isEmpty(), w.hasValueFields);
        for (ValueField* f : fields) {
            SCOPED_TRACE(f->objectName().toStdString());
            // A field's gesture text comes from its own gesture set; it must be non-empty, end the
            // tip shown and equal the field's accessible description.
            const QString told = ValueField::gestureText(f->gestures());
            EXPECT_FALSE(told.isEmpty()) << "a value field that tells no gesture";
            EXPECT_TRUE(tipShown(f).endsWith(told)) << tipShown(f).toStdString();
            EXPECT_EQ(f->accessibleDescription(), told);
        }
        const auto sliders = window->findChildren<QSlider*>();
        EXPECT_FALSE(sliders.isEmpty());
        for (QSlider* s : sliders) {
            SCOPED_TRACE(s->objectName().toStdString());
            // A slider's gesture text is read from its accessible description.
            const QString told = s->accessibleDescription();
            EXPECT_FALSE(told.isEmpty()) << "a slider that tells no gesture";
            // Some windows write a slider's tip afresh as it is about to show.
            EXPECT_TRUE(tipShown(s).endsWith(told)) << tipShown(s).toStdString();
        }
    }
    (void)main;
}

TEST_F(ValueGestures, TheWindowsOwnTipsStayInFrontOfTheGestures) {
    startAndWait();
    harness->openSequencer();
    struct Case {
        QWidget* control;
        const char* tipStart;
        const char* gesture; // a word of the gestures told after it
    };
    ProgramEditorWindow* editor = harness->programEditor();
    SequencerWindow* sequencer = harness->sequencer();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(sequencer, nullptr);
    // An empty tipStart matches any tip, so the Program editor cases check only for the gesture
    // wording.
    const Case cases[] = {
        {sequencer->findChild<QWidget*>(QStringLiteral("qSp_54")), "Env Trigger Sel", "Click"},
        {sequencer->findChild<QWidget*>(QStringLiteral("qSg_66")), "Program Tempo", "Shift-drag"},
        {editor->findChild<QWidget*>(QStringLiteral("qSv_22")), "", "right-click to type"},
        {editor->findChild<QWidget*>(QStringLiteral("qSp_22")), "", "double-click: minimum"},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.control, nullptr) << c.tipStart;
        const QString tip = ValueGestures::tipShown(c.control);
        EXPECT_TRUE(tip.startsWith(QString::fromLatin1(c.tipStart)))
            << c.control->objectName().toStdString() << ": " << tip.toStdString();
        EXPECT_TRUE(tip.contains(QString::fromLatin1(c.gesture))) << tip.toStdString();
    }
}

TEST_F(ValueGestures, ACyclingGestureSaysWhatItDidInTheStatusLine) {
    startAndWait();
    // Resonance cycles on a double-click in the Program editor, and Filter Attack on a single
    // click in the filter envelope window.
    constexpr int kResonance = 22;
    constexpr int kFilterAttack = 18;
    ProgramEditorWindow* editor = harness->programEditor();
    ASSERT_NE(editor, nullptr);
    harness->openEnvelopeEditor(1);
    QWidget* envelope = byName("CN_env1");
    ASSERT_NE(envelope, nullptr);
    struct Step {
        QWidget* window;
        int parameter;
        bool doubleClick;
        int startAt;
        const char* name;
        const char* gesture;
    };
    const Step steps[] = {
        {editor, kResonance, true, 47, "Resonance", "double-click"},
        {envelope, kFilterAttack, false, 30, "Filter Attack", "click"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        auto* field =
            step.window->findChild<ValueField*>(QStringLiteral("qSp_%1").arg(step.parameter));
        auto* slider =
            step.window->findChild<QSlider*>(QStringLiteral("qSv_%1").arg(step.parameter));
        ASSERT_NE(field, nullptr);
        ASSERT_NE(slider, nullptr);
        // The starting value sits between the ends; the first gesture still goes to the minimum.
        slider->setValue(step.startAt);
        const int lo = slider->minimum();
        const int hi = slider->maximum();
        // The middle rounds down, so a range of 0 to 127 gives 63.
        const int mid = lo + (hi - lo) / 2;
        const QString name = QString::fromStdString(harness->catalogue().name(step.parameter));
        const auto text = [&](int v) {
            return QString::fromStdString(
                harness->catalogue().textOfValueOrNoText(step.parameter, v));
        };
        const struct {
            int value;
            const char* stop;
            const char* next;
        } expected[] = {{lo, "minimum", "middle"},
                        {mid, "middle", "maximum"},
                        {hi, "maximum", "minimum"},
                        {lo, "minimum", "middle"}};
        for (const auto& e : expected) {
            const QPoint centre = field->rect().center();
            if (step.doubleClick) {
                QTest::mouseDClick(field, Qt::LeftButton, {}, centre);
            } else {
                QTest::mouseClick(field, Qt::LeftButton, {}, centre);
            }
            EXPECT_EQ(slider->value(), e.value);
            // The status text starts with a space and names the parameter, the stop reached with
            // its value text, and the gesture that reaches the next stop.
            EXPECT_EQ(statusB()->text(),
                      QStringLiteral(" %1 set to its %2 %3, %4 again for the %5")
                          .arg(name, QString::fromLatin1(e.stop), text(e.value),
                               QString::fromLatin1(step.gesture), QString::fromLatin1(e.next)));
        }
    }
}

} // namespace
} // namespace veltrix::testing
