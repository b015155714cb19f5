// The sequencer window against the Program store and a recording port: what each gesture
// stores, shows and sends.

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

#include "app/ui/theme.h"
#include "editor_fixture.h"
#include "editors/ui/lamp_button.h"
#include "editors/ui/sequence_bars.h"
#include "editors/ui/sequencer_step_caption.h"
#include "editors/ui/sequencer_window.h"
#include "editors/ui/value_field.h"
#include "instrument/codec.h"

namespace veltrix {
namespace {

using testing::EditorFixture;

using testing::sliderHandleCentre;

// SetUp installs hooks that record each transport, functions and template-save call as text in
// calls, and a load hook that returns fileTemplates. The window is held in a unique_ptr, so the
// reset hook can reach it after construction.
struct SequencerWindowTest : ::testing::Test {
    EditorFixture f;
    std::vector<std::string> calls;
    std::vector<SequenceTemplate> fileTemplates;
    std::unique_ptr<SequencerWindow> window;

    void SetUp() override {
        SequencerWindow::Hooks hooks;
        hooks.start = [this] { calls.emplace_back("start"); };
        hooks.stop = [this] { calls.emplace_back("stop"); };
        hooks.resume = [this] { calls.emplace_back("continue"); };
        // Reads the seqReset button's down state at the moment the hook runs, so the test can tell
        // whether the button was already lit when reset was called.
        hooks.reset = [this] {
            calls.emplace_back(window->findChild<QToolButton*>(QStringLiteral("seqReset"))->isDown()
                                   ? "reset while lit"
                                   : "reset");
        };
        hooks.openFunctions = [this](int row) {
            calls.push_back("functions " + std::to_string(row));
        };
        hooks.loadTemplates = [this](std::vector<SequenceTemplate>& list) {
            list = fileTemplates;
            return true;
        };
        hooks.saveTemplates = [this](const std::vector<SequenceTemplate>& list) {
            calls.push_back("save " + std::to_string(list.size()));
            return true;
        };
        window = std::make_unique<SequencerWindow>(f.context, f.store, f.menus, std::move(hooks));
        window->show();
        // Lets the window finish showing and laying out before tests read positions and
        // visibility.
        QApplication::processEvents();
    }

    QSlider* step(int s) const {
        return window->findChild<QSlider*>(QStringLiteral("qSv_%1").arg(s));
    }
    SequencerStepCaption* caption(int s) const {
        return window->findChild<SequencerStepCaption*>(QStringLiteral("qSH_%1").arg(s));
    }
    template <typename T> T* named(const QString& name) const {
        T* w = window->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
    // Reads the stored value, not the slider: edit buffer 0 at kFirstStepParameter plus the step
    // index.
    int stored(int s) const { return f.data->editBuffers[0][kFirstStepParameter + s]; }

    // Step changes on the wire, in order, as (step, value).
    std::vector<std::pair<int, int>> stepChanges() const {
        std::vector<std::pair<int, int>> out;
        for (const Bytes& m : f.port.sent) {
            const ParsedMessage parsed = parseMessage(m);
            if (parsed.kind == MessageKind::StepChange) {
                out.emplace_back(parsed.index, parsed.value);
            }
        }
        return out;
    }
    // Counts whole edit-buffer dumps, which solo, mute and reset-solo send instead of single step
    // changes.
    int dumps() const {
        int n = 0;
        for (const Bytes& m : f.port.sent) {
            n += parseMessage(m).kind == MessageKind::EditBufferDump ? 1 : 0;
        }
        return n;
    }
    // Writes each column through its slider, which sends and stores the values, then clears the
    // port so later checks see only the gesture under test. values needs at least
    // kStepsPerSequence entries.
    void setRow(int row, const std::vector<int>& values) {
        for (int c = 0; c < kStepsPerSequence; ++c) {
            step(stepOfRow(row, c))->setValue(values[static_cast<std::size_t>(c)]);
        }
        f.port.sent.clear();
    }
    // Reads the sliders, which can differ from the store while a solo or mute is active.
    std::vector<int> row(int r) const {
        std::vector<int> out;
        for (int c = 0; c < kStepsPerSequence; ++c) {
            out.push_back(step(stepOfRow(r, c))->value());
        }
        return out;
    }
    // A press on the handle, a move of the handle to a position, and the release.
    void drag(QSlider* s, int to) {
        // The press on the handle puts the slider into its held state, so setSliderPosition
        // behaves like a drag; the release then lands on the handle's new centre.
        QTest::mousePress(s, Qt::LeftButton, {}, sliderHandleCentre(s));
        s->setSliderPosition(to);
        QTest::mouseRelease(s, Qt::LeftButton, {}, sliderHandleCentre(s));
    }
};

TEST_F(SequencerWindowTest, ShowsTheStoredStepsAndParameters) {
    f.receive(f.varietyProgram());
    window->Update_Form();
    // The sampled steps reach across all four rows, and each caption shows the catalogue text for
    // that step's parameter and stored value.
    for (int s : {0, 7, 20, 63}) {
        EXPECT_EQ(step(s)->value(), stored(s)) << s;
        EXPECT_EQ(caption(s)->text(),
                  QString::fromLatin1(
                      f.catalogue.textOfValueOrNoText(kFirstStepParameter + s, stored(s)).c_str()));
    }
    EXPECT_EQ(caption(7)->text(), QStringLiteral("RST"));
    // qSg_ sliders and qSp_ fields are the sequencer's own parameters, addressed by parameter
    // number.
    for (int p : {66, 67, 73, 74, 75, 77, 78, 79}) {
        EXPECT_EQ(named<QSlider>(QStringLiteral("qSg_%1").arg(p))->value(),
                  f.data->editBuffers[0][p])
            << p;
    }
    for (int p : {54, 56, 57, 58, 59, 66}) {
        EXPECT_EQ(named<ValueField>(QStringLiteral("qSp_%1").arg(p))->text().toStdString(),
                  f.catalogue.textOfValueOrNoText(p, f.data->editBuffers[0][p]))
            << p;
    }
    EXPECT_TRUE(f.port.sent.empty()) << "filling the window sends nothing";
    // Step 0 is in the first row, which tops out at kStepOff. Step 16 opens the second row, which
    // tops out at kStepReset.
    EXPECT_EQ(step(0)->maximum(), kStepOff);
    EXPECT_EQ(step(16)->maximum(), kStepReset);
}

TEST_F(SequencerWindowTest, EachStepEditIsAppliedOnceAndShown) {
    // A single setValue sends one change, stores it and updates the caption.
    step(18)->setValue(44);
    EXPECT_EQ(stepChanges(), (std::vector<std::pair<int, int>>{{18, 44}}));
    EXPECT_EQ(stored(18), 44);
    EXPECT_EQ(caption(18)->text(), QStringLiteral("44"));
    step(18)->setValue(44);
    EXPECT_EQ(stepChanges().size(), 1U) << "an unchanged value is not sent again";
    f.port.sent.clear();
    // A received Program moves the slider without echoing anything back to the port.
    f.receive(f.varietyProgram());
    EXPECT_EQ(step(18)->value(), stored(18)) << "a received Program moves the slider";
    EXPECT_TRUE(f.port.sent.empty());
}

TEST_F(SequencerWindowTest, ResetOnRowTwoGoesToRstAndBack) {
    // RowReset_1 acts on the second row, steps 16 to 31. The first click sets all sixteen steps to
    // kStepReset and sends them starting with step 16; the second click returns them all to 0.
    named<QPushButton>(QStringLiteral("RowReset_1"))->click();
    EXPECT_EQ(row(1), std::vector<int>(kStepsPerSequence, kStepReset));
    auto changes = stepChanges();
    ASSERT_EQ(changes.size(), 16U);
    EXPECT_EQ(changes.front(), std::make_pair(16, 101));
    EXPECT_EQ(caption(20)->text(), QStringLiteral("RST"));
    f.port.sent.clear();
    named<QPushButton>(QStringLiteral("RowReset_1"))->click();
    EXPECT_EQ(row(1), std::vector<int>(kStepsPerSequence, 0));
    EXPECT_EQ(stepChanges().size(), 16U);
    EXPECT_EQ(stored(31), 0);
}

TEST_F(SequencerWindowTest, DoubleClickOnARowOneCaptionCycles) {
    // Step 3 is in the first row, so starting from OFF each double-click advances RST, 0, OFF and
    // sends one change.
    step(3)->setValue(kStepOff);
    f.port.sent.clear();
    const char* expected[] = {"RST", "0", "OFF"};
    for (const char* text : expected) {
        QTest::mouseDClick(caption(3), Qt::LeftButton);
        EXPECT_EQ(caption(3)->text(), QString::fromLatin1(text));
    }
    EXPECT_EQ(stepChanges(),
              (std::vector<std::pair<int, int>>{{3, kStepReset}, {3, 0}, {3, kStepOff}}));
}

// Row index 2 holds 30 in every column except column 0, which holds 95.
TEST_F(SequencerWindowTest, ShiftWorksWithinOnePress) {
    std::vector<int> values(kStepsPerSequence, 30);
    values[0] = 95;
    setRow(2, values);
    QSlider* shift = named<QSlider>(QStringLiteral("HSUD_2"));
    const int start = shift->value();

    QTest::mousePress(shift, Qt::LeftButton, {}, sliderHandleCentre(shift));
    // Shifting up by 10 during the press turns column 1 from 30 into 40, while column 0 would pass
    // the top and is held at kStepReset.
    shift->setSliderPosition(start + 10);
    EXPECT_EQ(row(2)[0], kStepReset);
    EXPECT_EQ(row(2)[1], 40);
    shift->setSliderPosition(start);
    EXPECT_EQ(row(2)[0], 95) << "moving back within the press restores the row";
    shift->setSliderPosition(start + 10);
    QTest::mouseRelease(shift, Qt::LeftButton, {}, sliderHandleCentre(shift));

    // After the release the row holds the shifted values, so moving the handle back down by 10
    // takes column 0 from kStepReset to 91 and column 1 from 40 back to 30.
    drag(shift, start); // a new press starts from what the row holds now
    EXPECT_EQ(row(2)[0], 91);
    EXPECT_EQ(stored(stepOfRow(2, 0)), 91);
    EXPECT_EQ(stored(stepOfRow(2, 1)), 30);
}

// Row index 3 holds 1 to 16. Each rotate position is applied to the row as it was at the press,
// not on top of the last move.
TEST_F(SequencerWindowTest, RotateTurnsTheRowLeft) {
    std::vector<int> counting;
    for (int i = 1; i <= kStepsPerSequence; ++i) {
        counting.push_back(i);
    }
    setRow(3, counting);
    QSlider* rotate = named<QSlider>(QStringLiteral("HSLR_3"));
    QTest::mousePress(rotate, Qt::LeftButton, {}, sliderHandleCentre(rotate));
    rotate->setSliderPosition(1);
    EXPECT_EQ(row(3), (std::vector<int>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 1}));
    // Position 15 turns the row left by fifteen, the same as turning it right by one, so column 0
    // gets 16.
    rotate->setSliderPosition(15);
    EXPECT_EQ(row(3), (std::vector<int>{16, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
    QTest::mouseRelease(rotate, Qt::LeftButton, {}, sliderHandleCentre(rotate));
    EXPECT_EQ(stored(stepOfRow(3, 0)), 16);
}

TEST_F(SequencerWindowTest, SoloStoresRestsElsewhereAndSendsOneProgram) {
    // Each step gets s % 50 + 1, so step 17 holds 18.
    for (int s = 0; s < kStepCount; ++s) {
        step(s)->setValue(s % 50 + 1);
    }
    f.port.sent.clear();
    auto* solo = named<LampButton>(QStringLiteral("Solo_2"));
    // Solo_2 keeps column index 2 in every row. Elsewhere it stores kStepOff in the first row and
    // kStepReset in later rows, sends them as one dump and leaves the sliders untouched. For
    // example, step 17 stores RST while its slider stays at 18.
    solo->click();
    EXPECT_TRUE(solo->isChecked());
    EXPECT_EQ(dumps(), 1);
    EXPECT_EQ(f.port.sent.size(), 1U) << "one whole-Program send and nothing else";
    for (int s = 0; s < kStepCount; ++s) {
        const bool soloed = s % kStepsPerSequence == 2;
        const int expected = soloed ? s % 50 + 1 : (s < kStepsPerSequence ? kStepOff : kStepReset);
        EXPECT_EQ(stored(s), expected) << s;
        EXPECT_EQ(step(s)->value(), s % 50 + 1) << "the sliders keep their values " << s;
    }
    EXPECT_EQ(caption(0)->text(), QStringLiteral("OFF"));
    EXPECT_EQ(caption(17)->text(), QStringLiteral("RST"));

    // The window refilled from the store keeps the user's slider values.
    window->Update_Form();
    EXPECT_EQ(step(17)->value(), 18);

    f.port.sent.clear();
    // A second click ends the solo: one dump puts every slider value back into the store, so
    // caption 17 shows 18 again.
    solo->click();
    EXPECT_EQ(dumps(), 1);
    for (int s = 0; s < kStepCount; ++s) {
        EXPECT_EQ(stored(s), s % 50 + 1) << s;
    }
    EXPECT_EQ(caption(17)->text(), QStringLiteral("18"));
}

TEST_F(SequencerWindowTest, MuteAndResetSoloMute) {
    setRow(1, std::vector<int>(kStepsPerSequence, 60));
    auto* mute = named<LampButton>(QStringLiteral("Mute_1"));
    // Muting stores 0 for step 20 in the row set to 60 and sends it as one dump; the slider keeps
    // 60.
    mute->click();
    EXPECT_EQ(dumps(), 1);
    EXPECT_EQ(stored(20), 0);
    EXPECT_EQ(caption(20)->text(), QStringLiteral("0"));
    EXPECT_EQ(step(20)->value(), 60);
    named<LampButton>(QStringLiteral("Solo_5"))->click();
    f.port.sent.clear();

    // Reset Solo clears every mute and solo at once, sends one dump and nothing else, and leaves
    // the store equal to the sliders.
    named<QPushButton>(QStringLiteral("ResetSolo"))->click();
    EXPECT_EQ(dumps(), 1);
    EXPECT_EQ(f.port.sent.size(), 1U);
    EXPECT_FALSE(mute->isChecked());
    EXPECT_FALSE(named<LampButton>(QStringLiteral("Solo_5"))->isChecked());
    EXPECT_FALSE(window->soloMute().anySolo());
    for (int s = 0; s < kStepCount; ++s) {
        EXPECT_EQ(stored(s), step(s)->value()) << s;
    }

    mute->click();
    // The first click mutes again and the second unmutes, so stored(20) returns to the slider's
    // 60.
    mute->click(); // unmuting stores the sliders again
    EXPECT_EQ(stored(20), 60);
    EXPECT_EQ(caption(20)->text(), QStringLiteral("60"));
}

TEST_F(SequencerWindowTest, GraphicModeDrawsBarsThatApplySteps) {
    auto* graphic = named<QAction>(QStringLiteral("mnuGraphic"));
    // The graphic mode swaps the sliders for bar panels; SSPanel1_1 covers the second row, so bar
    // 4 is step 20 and bar 5 is step 21.
    graphic->trigger();
    EXPECT_EQ(window->displayMode(), SequencerWindow::DisplayMode::Graphic);
    auto* bars = named<SequenceBars>(QStringLiteral("SSPanel1_1"));
    ASSERT_TRUE(bars->isVisible());
    EXPECT_EQ(bars->geometry().height(), step(16)->height());

    step(21)->setValue(50);
    f.port.sent.clear();
    const int y = bars->height() / 2;
    QTest::mousePress(bars, Qt::LeftButton, {}, QPoint(bars->barRect(4).center().x(), y));
    // The test works out the drawn value from the press height with the same drawnValue call and
    // the panel's scale. At half height it must fall between 40 and 60, and the bar's top sits at
    // height minus value times scale, within one pixel.
    const int expected = drawnValue(y, bars->height(), bars->scale(), 1);
    EXPECT_GT(expected, 40);
    EXPECT_LT(expected, 60);
    EXPECT_EQ(bars->value(4), expected);
    EXPECT_NEAR(bars->barRect(4).top(), bars->height() - expected * bars->scale(), 1);
    // Dragging on below the panel draws 0 into the next step.
    QMouseEvent held(QEvent::MouseMove, QPointF(bars->barRect(5).center().x(), bars->height() + 5),
                     bars->mapToGlobal(QPointF(0, 0)), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(bars, &held);
    QTest::mouseRelease(bars, Qt::LeftButton, {}, QPoint(bars->barRect(5).center().x(), 0));
    // Exactly two changes go out, in the order they were drawn, even though step 21 held 50
    // before.
    EXPECT_EQ(stepChanges(), (std::vector<std::pair<int, int>>{{20, expected}, {21, 0}}));
    EXPECT_EQ(stored(20), expected);
    EXPECT_EQ(stored(21), 0);
    EXPECT_EQ(step(20)->value(), expected);

    // Choosing sliders again hides the bars and checks the Sliders action.
    named<QAction>(QStringLiteral("mnuSliders"))->trigger();
    EXPECT_FALSE(bars->isVisible());
    EXPECT_TRUE(named<QAction>(QStringLiteral("mnuSliders"))->isChecked());
}

TEST_F(SequencerWindowTest, KeyboardSteppingThroughTheCaption) {
    step(40)->setValue(12);
    f.port.sent.clear();
    // Pressing a caption selects the step and shows the Comb list, with one row for each value
    // from 0 to kStepReset and the current row set to the step's value of 12.
    QTest::mousePress(caption(40), Qt::LeftButton);
    EXPECT_TRUE(caption(40)->isSelected());
    EXPECT_TRUE(f.port.sent.empty()) << "the press itself applies nothing";
    auto* list = named<QListWidget>(QStringLiteral("Comb"));
    EXPECT_EQ(list->count(), kStepReset + 1);
    EXPECT_EQ(list->currentRow(), 12);
    list->setCurrentRow(13);
    EXPECT_EQ(stepChanges(), (std::vector<std::pair<int, int>>{{40, 13}}));
    // Pressing another step's slider moves the selection to that step.
    QTest::mousePress(step(41), Qt::LeftButton, {}, sliderHandleCentre(step(41)));
    EXPECT_FALSE(caption(40)->isSelected());
    EXPECT_TRUE(caption(41)->isSelected());
}

TEST_F(SequencerWindowTest, TypedCharactersChangeNoStep) {
    step(40)->setValue(12);
    QTest::mousePress(caption(40), Qt::LeftButton);
    auto* list = named<QListWidget>(QStringLiteral("Comb"));
    ASSERT_TRUE(list->hasFocus());
    f.port.sent.clear();
    // Typed letters and digits send nothing and leave both the store and the current row at 12.
    QTest::keyClicks(list, QStringLiteral("5R0a"));
    EXPECT_TRUE(f.port.sent.empty());
    EXPECT_EQ(stored(40), 12);
    EXPECT_EQ(list->currentRow(), 12);
    QTest::keyClick(list, Qt::Key_Down); // the arrows still step
    EXPECT_EQ(stepChanges(), (std::vector<std::pair<int, int>>{{40, 13}}));
}

TEST_F(SequencerWindowTest, ParameterSlidersApplyTheirParameter) {
    // Each parameter slider sends its own parameter change, in the order the sliders are set.
    named<QSlider>(QStringLiteral("qSg_66"))->setValue(140);
    named<QSlider>(QStringLiteral("qSg_73"))->setValue(20);
    EXPECT_EQ(f.parameterChanges(), (std::vector<std::pair<int, int>>{{66, 140}, {73, 20}}));
    EXPECT_EQ(named<ValueField>(QStringLiteral("qSp_66"))->text().toStdString(),
              f.catalogue.textOfValueOrNoText(66, 140));
}

TEST_F(SequencerWindowTest, FieldsOpenTheValueAndDestinationPickers) {
    // The qSp_57 field opens the destination picker with the sequencer group showing and 57 as its
    // target.
    QTest::mouseClick(named<ValueField>(QStringLiteral("qSp_57")), Qt::LeftButton);
    EXPECT_EQ(f.menus.targetParameter(), 57);
    EXPECT_TRUE(f.menus.destinationPicker()->isVisible());
    EXPECT_TRUE(f.menus.sequencerGroup()->menuAction()->isVisible());
    f.menus.destinationPicker()->close();
    // The qSp_54 field opens the value picker, which has one action for each value from 0 to its
    // maximum, so the action at index 2 applies value 2.
    QTest::mouseClick(named<ValueField>(QStringLiteral("qSp_54")), Qt::LeftButton);
    EXPECT_EQ(f.menus.targetParameter(), 54);
    EXPECT_TRUE(f.menus.valuePicker()->isVisible());
    EXPECT_EQ(f.menus.valuePicker()->actions().size(), f.catalogue.maximum(54) + 1);
    f.menus.valuePicker()->actions().at(2)->trigger();
    EXPECT_EQ(f.parameterChanges(), (std::vector<std::pair<int, int>>{{54, 2}}));
    EXPECT_EQ(named<ValueField>(QStringLiteral("qSp_54"))->text().toStdString(),
              f.catalogue.textOfValueOrNoText(54, 2));
    f.menus.valuePicker()->close();
}

TEST_F(SequencerWindowTest, TemplatesFromABankApplyStepsAndSettings) {
    // Bank index 1, slot index 4 gets steps s + 3 and four settings. 133 does not fit a signed
    // char, so the expected 133 also checks that the byte is read as unsigned.
    ProgramRecord p = initialProgram();
    p.name = padName("Arp Five");
    for (int s = 0; s < kStepCount; ++s) {
        p.data[static_cast<std::size_t>(kFirstStepParameter + s)] = static_cast<char>(s + 3);
    }
    p.data[56] = 69; // sequence 1 to the clock multiplier
    p.data[59] = 4;
    p.data[66] = static_cast<char>(133);
    p.data[67] = 7;
    f.data->programBanks[1][4] = p;

    // Opening bank 2 lists kSlotsPerBank slots. Column 0 holds the one-based slot number as three
    // digits, column 1 the name padded to 16 characters, and the current bank's button uses the
    // BankCurrentText colour.
    named<QPushButton>(QStringLiteral("TemplateBank_2"))->click();
    auto* grid = named<QTableView>(QStringLiteral("SequenceTemplates"));
    ASSERT_EQ(grid->model()->rowCount(), kSlotsPerBank);
    EXPECT_EQ(grid->model()->index(4, 0).data().toString(), QStringLiteral("005"));
    EXPECT_EQ(grid->model()->index(4, 1).data().toString(), QStringLiteral("Arp Five        "));
    EXPECT_EQ(
        named<QPushButton>(QStringLiteral("TemplateBank_2"))->palette().color(QPalette::ButtonText),
        theme::colour(theme::Colour::BankCurrentText));

    f.port.sent.clear();
    // Applying a slot sends every step, then parameters 56 to 59, 66 and 67 in that order. 57 and
    // 58 go out as the record's 0.
    emit grid->doubleClicked(grid->model()->index(4, 1));
    for (int s = 0; s < kStepCount; ++s) {
        EXPECT_EQ(stored(s), s + 3) << s;
    }
    EXPECT_EQ(stepChanges().size(), static_cast<std::size_t>(kStepCount));
    EXPECT_EQ(f.parameterChanges(), (std::vector<std::pair<int, int>>{
                                        {56, 69}, {57, 0}, {58, 0}, {59, 4}, {66, 133}, {67, 7}}));
    EXPECT_EQ(named<QSlider>(QStringLiteral("qSg_66"))->value(), 133);
}

// An empty bank slot gives a template of zeros; applied, each value is held within its range,
// so no tempo or clock divide of 0 reaches the instrument.
TEST_F(SequencerWindowTest, TemplateOfAnEmptySlotSendsValuesWithinTheirRanges) {
    f.data->programBanks[2][9] = ProgramRecord{};
    named<QPushButton>(QStringLiteral("TemplateBank_3"))->click();
    auto* grid = named<QTableView>(QStringLiteral("SequenceTemplates"));
    f.port.sent.clear();
    emit grid->doubleClicked(grid->model()->index(9, 1));
    const auto changes = f.parameterChanges();
    // An empty slot still sends the same six parameters; 66 and 67 end at their minimum, which the
    // slider for 67 also shows.
    ASSERT_EQ(changes.size(), 6U);
    for (const auto& [p, v] : changes) {
        EXPECT_GE(v, f.catalogue.minimum(p)) << p;
        EXPECT_LE(v, f.catalogue.maximum(p)) << p;
    }
    EXPECT_EQ(f.data->editBuffers[0][66], f.catalogue.minimum(66));
    EXPECT_EQ(f.data->editBuffers[0][67], f.catalogue.minimum(67));
    EXPECT_EQ(named<QSlider>(QStringLiteral("qSg_67"))->value(), f.catalogue.minimum(67));
}

TEST_F(SequencerWindowTest, TemplateListAddFileAndClear) {
    // The added template takes the shown name padded to 16 characters, the step slider values, and
    // the tempo written straight into edit buffer parameter 66.
    f.store.showName("Bassline");
    step(5)->setValue(77);
    f.data->editBuffers[0][66] = 150;
    named<QPushButton>(QStringLiteral("TemplateAdd"))->click();
    ASSERT_EQ(window->templates().size(), 1U);
    EXPECT_EQ(window->templates()[0].name, "Bassline        ");
    EXPECT_EQ(window->templates()[0].steps[5], 77);
    EXPECT_EQ(window->templates()[0].tempo, 150);

    named<QAction>(QStringLiteral("mnuSaveTemplates"))->trigger();
    // The save hook receives the whole list, one template here.
    EXPECT_EQ(calls.back(), "save 1");
    fileTemplates.assign(3, window->templates()[0]);
    // Loading replaces the list with what the load hook returns, three copies here.
    named<QAction>(QStringLiteral("mnuLoadTemplates"))->trigger();
    EXPECT_EQ(window->templates().size(), 3U);
    named<QAction>(QStringLiteral("mnuClearTemplates"))->trigger();
    EXPECT_TRUE(window->templates().empty());
    f.port.sent.clear();
    auto* grid = named<QTableView>(QStringLiteral("SequenceTemplates"));
    // A double-click on the empty grid must apply nothing.
    emit grid->doubleClicked(grid->model()->index(0, 0));
    EXPECT_TRUE(f.port.sent.empty()) << "an empty list applies nothing";
}

TEST_F(SequencerWindowTest, TransportFunctionsAndCaption) {
    // seqReset stays down after its click, and the reset hook already sees it lit.
    for (const char* name : {"seqStart", "seqStop", "seqContinue", "seqReset"}) {
        named<QToolButton>(QString::fromLatin1(name))->click();
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "stop", "continue", "reset while lit"}));
    EXPECT_TRUE(named<QToolButton>(QStringLiteral("seqReset"))->isDown());
    // showResetReleased is what raises the reset button again.
    window->showResetReleased();
    EXPECT_FALSE(named<QToolButton>(QStringLiteral("seqReset"))->isDown());

    named<QPushButton>(QStringLiteral("RowFunction_2"))->click();
    EXPECT_EQ(calls.back(), "functions 2");

    // The title names no part until comboMode is set. Part 2 then shows as "Part: 3", counting
    // from one.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Sequencer "));
    f.data->state.comboMode = 1;
    f.data->state.currentPart = 2;
    window->activate();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Sequencer  Part: 3"));
}

TEST_F(SequencerWindowTest, SongPointerStandsAboveTheColumnOfTheStep) {
    auto* pointer = named<QWidget>(QStringLiteral("SongPointer"));
    EXPECT_FALSE(pointer->isVisible());
    // For any step the pointer spans the centre of the first-row slider in the same column and
    // sits wholly above it, so step 63 lines up with column 15.
    for (int s : {0, 5, 21, 63}) {
        window->placeSongPointer(s);
        EXPECT_TRUE(pointer->isVisible());
        const QWidget* slider = step(s % kStepsPerSequence);
        const QPoint sliderCentre = slider->mapTo(pointer->parentWidget(), slider->rect().center());
        EXPECT_LE(pointer->geometry().left(), sliderCentre.x()) << s;
        EXPECT_GE(pointer->geometry().right(), sliderCentre.x()) << s;
        EXPECT_LT(pointer->geometry().bottom(),
                  slider->mapTo(pointer->parentWidget(), QPoint()).y());
    }
    window->setSongPointerVisible(false);
    EXPECT_FALSE(pointer->isVisible());
}

// Closed, the window still follows the store: a gesture made after another Program came in
// works on that Program's steps, not on the ones the window showed before it was closed.
TEST_F(SequencerWindowTest, ClosedWindowFollowsTheStoreSoGesturesWorkOnTheCurrentProgram) {
    // Every case first receives a Program of all 5s, closes the window, receives the variety
    // Program and shows the window again. The expected values therefore come from the variety
    // Program's bytes.
    const std::string before(kProgramDataSize, '\x05');
    const std::string current = f.varietyProgram();
    // Reads the byte as uint8_t so values above 127 do not turn negative.
    const auto b = [&current](int s) {
        return static_cast<int>(
            static_cast<std::uint8_t>(current[static_cast<std::size_t>(kFirstStepParameter + s)]));
    };
    struct Case {
        const char* what;
        std::function<void()> gesture;
        std::function<int(int)> expected; // the stored value of each step afterwards
    };
    const Case cases[] = {
        {"shift row 3 up by one",
         [this] {
             QSlider* shift = named<QSlider>(QStringLiteral("HSUD_2"));
             drag(shift, shift->value() + 1);
         },
         [&b](int s) { return s / kStepsPerSequence == 2 ? std::min(b(s) + 1, 101) : b(s); }},
        {"rotate row 2 by one", [this] { drag(named<QSlider>(QStringLiteral("HSLR_1")), 1); },
         [&b](int s) {
             if (s / kStepsPerSequence != 1) {
                 return b(s);
             }
             // A left turn by one: column c takes the value that stood in column c + 1, and the
             // last column takes column 0's.
             return b(stepOfRow(1, (s % kStepsPerSequence + 1) % kStepsPerSequence));
         }},
        {"solo column 3", [this] { named<LampButton>(QStringLiteral("Solo_2"))->click(); },
         [&b](int s) { return s % kStepsPerSequence == 2 ? b(s) : stepMaximum(s); }},
    };
    for (const Case& c : cases) {
        f.receive(before);
        window->close();
        f.receive(current);
        window->show();
        f.port.sent.clear();
        c.gesture();
        for (int s = 0; s < kStepCount; ++s) {
            ASSERT_EQ(stored(s), c.expected(s)) << c.what << ", step " << s;
        }
    }
    // The port is cleared before each gesture, and solo runs last, so only solo's dump is counted
    // here.
    EXPECT_EQ(dumps(), 1) << "solo sends the current Program";
}

} // namespace
} // namespace veltrix
