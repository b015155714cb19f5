/*
 * Drives the Program editor window with mouse, wheel and keyboard events and with received dumps,
 * then checks what reached the instrument port, part 0's edit buffer and the controls. Each test
 * builds an EditorFixture and a ProgramEditorWindow on the fixture's context, store, key callbacks
 * and menus. The constructor loads a varied Program and then clears the port, so only a test's own
 * actions are counted. Controls are found by object name, a prefix and a parameter index joined by
 * an underscore. Traffic is compared as parameter/value pairs from f.parameterChanges(), and key
 * presses through f.keys.
 */
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSlider>
#include <QStyleOptionGroupBox>
#include <QStyleOptionSlider>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "app/ui/theme.h"
#include "editor_fixture.h"
#include "editors/envelope_kind.h"
#include "editors/ui/envelope_thumbnail.h"
#include "editors/ui/on_off_picture.h"
#include "editors/ui/program_editor_window.h"
#include "editors/ui/step_cell.h"
#include "editors/ui/value_field.h"

namespace veltrix {
namespace {

using testing::EditorFixture;
using Changes = std::vector<std::pair<int, int>>;

class ProgramEditor : public ::testing::Test {
protected:
    // The fixed size keeps the layout the same for every test. The dump is received before the
    // port is cleared, so its refresh is never counted as a change.
    ProgramEditor() : window(f.context, f.store, f.keys.callbacks(), f.menus) {
        window.resize(1366, 768);
        window.show();
        f.receive(f.varietyProgram());
        f.port.sent.clear();
    }
    // The pickers belong to the fixture's menus and are popups, so one that a test left open is
    // closed here.
    ~ProgramEditor() override {
        f.menus.valuePicker()->close();
        f.menus.destinationPicker()->close();
    }

    // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions returning
    // void. A missing control is reported by name, but the null pointer is still returned to the
    // caller.
    template <typename T> T* control(const char* name, int index) {
        T* c = window.findChild<T*>(QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index));
        EXPECT_NE(c, nullptr) << name << '_' << index;
        return c;
    }
    QSlider* slider(int p) { return control<QSlider>("qSv", p); }
    ValueField* field(int p) { return control<ValueField>("qSp", p); }
    // The inline typing box that a right-click on a field opens.
    QLineEdit* valueBox() { return window.findChild<QLineEdit*>(QStringLiteral("ValText")); }
    // The list that takes the focus after a left-click on a field, so that arrow and paging keys
    // step the value.
    QListWidget* hiddenList() { return window.findChild<QListWidget*>(QStringLiteral("Comb")); }
    // Reads part 0's edit buffer. Cells from 128 on hold the sequencer steps, as the dump test
    // shows.
    int stored(int cell) const { return f.data->editBuffers[0][static_cast<std::size_t>(cell)]; }
    // Writes through the store inside DisplayOnlyScope, so setup adds nothing to the port. The
    // stepping test relies on this: it expects an empty port after setStored with no clear in
    // between.
    void setStored(int p, int v) {
        DisplayOnlyScope quiet(f.data->state);
        f.store.applyParameter(0, p, v);
    }
    // The catalogue's text for a value, which is what a field is expected to show.
    QString text(int p, int v) const {
        return QString::fromLatin1(f.catalogue.textOfValueOrNoText(p, v).c_str());
    }

    EditorFixture f;
    ProgramEditorWindow window;
};

// While the slider is held down, only a value that differs from the one before it is sent. The
// nine positions 40,40,41,41,41,42,41,41,40 collapse to five changes.
TEST_F(ProgramEditor, SliderDragSendsEachDistinctValueOnce) {
    QSlider* s = slider(16);
    // The slider must not already be at 40, or the first position would be no change and send
    // nothing.
    ASSERT_NE(s->value(), 40);
    s->setSliderDown(true);
    for (int position : {40, 40, 41, 41, 41, 42, 41, 41, 40}) {
        s->setSliderPosition(position);
    }
    s->setSliderDown(false);
    EXPECT_EQ(f.parameterChanges(), (Changes{{16, 40}, {16, 41}, {16, 42}, {16, 41}, {16, 40}}));
    EXPECT_EQ(f.port.sent.front(), msg::parameterChange(16, 40)); // the bytes as built
    EXPECT_EQ(stored(16), 40);
    EXPECT_EQ(field(16)->text(), QStringLiteral("40"));
}

TEST_F(ProgramEditor, MouseDragOverASliderSendsNoRepeats) {
    // With each value spread over several pixels, single-pixel moves land on the same value
    // repeatedly, which is what the no-repeat check needs.
    QSlider* s = slider(33); // 0..100 over a few hundred pixels: several pixels per value
    setStored(33, 0);
    const QPoint start(4, s->height() / 2);
    QTest::mousePress(s, Qt::LeftButton, {}, start);
    // Moves one pixel at a time up to a third of the width.
    for (int x = start.x(); x < s->width() / 3; ++x) {
        QTest::mouseMove(s, QPoint(x, start.y()));
    }
    QTest::mouseRelease(s, Qt::LeftButton, {}, QPoint(s->width() / 3, start.y()));
    const Changes sent = f.parameterChanges();
    // At least three sends, so there are pairs of neighbours to compare.
    ASSERT_GE(sent.size(), 3U);
    for (std::size_t i = 1; i < sent.size(); ++i) {
        EXPECT_NE(sent[i].second, sent[i - 1].second) << "value " << sent[i].second << " twice";
    }
    EXPECT_EQ(sent.back().second, s->value());
    EXPECT_EQ(window.selectedParameter(), 33); // pressing a slider selects its parameter
}

// Drags a slider's handle sideways by dx pixels and tells how far its value moved.
int dragBy(QSlider* s, int dx, Qt::KeyboardModifiers modifiers) {
    const int before = s->value();
    const QPoint start = testing::sliderHandleCentre(s);
    const auto send = [s, modifiers](QEvent::Type type, const QPoint& at, Qt::MouseButtons held) {
        QMouseEvent e(type, at, s->mapToGlobal(at), Qt::LeftButton, held, modifiers);
        QApplication::sendEvent(s, &e);
    };
    send(QEvent::MouseButtonPress, start, Qt::LeftButton);
    for (int x = 1; x <= dx; ++x) {
        send(QEvent::MouseMove, start + QPoint(x, 0), Qt::LeftButton);
    }
    // The release reports no buttons held, since the left button has just come up.
    send(QEvent::MouseButtonRelease, start + QPoint(dx, 0), Qt::NoButton);
    return s->value() - before;
}

TEST_F(ProgramEditor, ShiftDragMovesASliderAtATenthOfTheSpeed) {
    // A parameter of 0..127, dragged from the middle.
    int p = -1;
    // Takes the first parameter with a 0..127 range that has a slider, so the speed comparison
    // works on a known range.
    for (int q = 0; q < kProgramParameterCount && p < 0; ++q) {
        if (f.catalogue.minimum(q) == 0 && f.catalogue.maximum(q) == 127 &&
            window.findChild<QSlider*>(QStringLiteral("qSv_%1").arg(q)) != nullptr) {
            p = q;
        }
    }
    ASSERT_GE(p, 0);
    QSlider* s = slider(p);
    // At least 120 px, so a 60 px drag covers no more than half the slider.
    ASSERT_GE(s->width(), 120);
    // Each drag starts from 30, so the plain and fine results are measured alike.
    setStored(p, 30);
    const int plain = dragBy(s, 60, Qt::NoModifier);
    setStored(p, 30);
    const int fine = dragBy(s, 60, Qt::ShiftModifier);
    EXPECT_GE(plain, 20) << "a plain drag of 60 px crosses a good part of the range";
    EXPECT_GE(fine, 1);
    // A tenth of the plain distance, plus one for rounding. For example, a plain move of 24 allows
    // a fine move of at most 3.
    EXPECT_LE(fine, plain / 10 + 1);
    // The buffer ends at the last value the fine drag reached, so that value was applied and not
    // just displayed.
    EXPECT_EQ(stored(p), 30 + fine) << "every value reached was applied";
}

TEST_F(ProgramEditor, EachWheelNotchStepsBySingleValues) {
    QSlider* s = slider(22); // Resonance 0..100
    setStored(22, 50);
    const auto wheel = [s](int delta) {
        // A wheel event whose vertical angle delta is the given number, at (5,5) inside the
        // slider.
        QWheelEvent e(QPointF(5, 5), s->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, delta),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(s, &e);
    };
    // 120 units is one notch and one step. +240 sends two single steps (51, then 52). Two +60
    // halves send nothing on the first and 53 on the second, which gives the five changes below.
    const std::pair<int, int> notches[] = {{120, 51}, {-120, 50}, {240, 52}, {60, 52}, {60, 53}};
    for (const auto& [delta, expected] : notches) {
        wheel(delta);
        EXPECT_EQ(stored(22), expected) << delta;
    }
    EXPECT_EQ(f.parameterChanges(), (Changes{{22, 51}, {22, 50}, {22, 51}, {22, 52}, {22, 53}}));
}

// A control's Enter event lights the title of its group box, as seen by theme::isHot. The test
// expects exactly one lit box, or none for the untitled group.
TEST_F(ProgramEditor, TheGroupOfTheControlUnderTheMouseLightsItsTitle) {
    struct Case {
        const char* control;
        const char* group; // nullptr: no title lights (the untitled group)
    };
    const Case cases[] = {
        {"qSv_16", "grp_Low-PassFilter"},
        {"qSd_40", "grp_LFO1"},
        {"qSp_43", "grp_LFO1"},
        {"qSp_119", "grp_Controls"},
        {"qSw_10", "grp_OSC3"},
        {"qSp_57", "grp_Sequencer"},
        {"qSo_34", nullptr},
        {"qSv_31", nullptr},
        {"qSp_49", "grp_Envelope3"},
    };
    // Names every group box that is lit right now.
    const auto hot = [this] {
        QStringList lit;
        for (const QGroupBox* box : window.findChildren<QGroupBox*>()) {
            if (theme::isHot(box)) {
                lit << box->objectName();
            }
        }
        return lit;
    };
    for (const auto& c : cases) {
        QWidget* w = window.findChild<QWidget*>(QString::fromLatin1(c.control));
        ASSERT_NE(w, nullptr) << c.control;
        // Enter and Leave are sent straight to the control, so no real pointer movement is needed.
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(w, &enter);
        EXPECT_EQ(hot(),
                  c.group != nullptr ? QStringList{QString::fromLatin1(c.group)} : QStringList{})
            << c.control;
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(w, &leave);
        // After Leave nothing stays lit, so one case cannot leak into the next.
        EXPECT_TRUE(hot().isEmpty()) << c.control;
    }
}

// A right-click opens the value box, the size of the field and holding the stored raw number. Each
// keystroke applies the whole typed text. For parameter 0 (0..120), "1", "12" and "127" send 1, 12
// and then 120, capped at the maximum. For Tempo (30..250), both "1" and "12" send 30, raised to
// the minimum.
TEST_F(ProgramEditor, TypedValuesApplyDigitByDigitWithinRange) {
    struct Case {
        int parameter;
        const char* keys;
        Changes sent;
        const char* shown;
    };
    const Case cases[] = {
        {0, "127", {{0, 1}, {0, 12}, {0, 120}}, "C8"}, // 0..120
        {66, "1", {{66, 30}}, "30 BPM"},               // Tempo 30..250
        {66, "12", {{66, 30}, {66, 30}}, "30 BPM"},
        {1, "50", {{1, 5}, {1, 50}}, "0"},   // Fine Tune: the raw number
        {31, "x9", {{31, 0}, {31, 0}}, "0"}, // not a number: 0
    };
    for (const Case& c : cases) {
        f.port.sent.clear();
        QTest::mouseClick(field(c.parameter), Qt::RightButton);
        ASSERT_TRUE(valueBox()->isVisible()) << c.parameter;
        EXPECT_EQ(valueBox()->text(), QString::number(stored(c.parameter)));
        EXPECT_EQ(valueBox()->geometry().size(), field(c.parameter)->size());
        QTest::keyClicks(valueBox(), QLatin1String(c.keys));
        EXPECT_EQ(f.parameterChanges(), c.sent) << c.parameter << " " << c.keys;
        EXPECT_EQ(field(c.parameter)->text(), QLatin1String(c.shown));
        // The slider follows the last value that was typed.
        EXPECT_EQ(slider(c.parameter)->value(), c.sent.back().second);
        QTest::keyClick(valueBox(), Qt::Key_Return);
        EXPECT_FALSE(valueBox()->isVisible());
        // Return hides the box and sends nothing more.
        EXPECT_EQ(f.parameterChanges().size(), c.sent.size()); // the slider did not apply again
    }
    // Typing went to the box, not to the keyboard player.
    EXPECT_TRUE(f.keys.pressed.empty());
}

// A double-click moves from the minimum to the middle, from the middle to the maximum, and from
// the maximum back to the minimum. Any other value, such as 17 on 0..100, goes to the minimum.
// Tempo's middle is (30+250)/2 = 140.
TEST_F(ProgramEditor, DoubleClickCyclesMinimumMiddleMaximum) {
    struct Case {
        int parameter;
        int from;
        int to;
    };
    const Case cases[] = {{31, 0, 50},   {31, 50, 100},  {31, 100, 0},  {31, 17, 0},
                          {66, 30, 140}, {66, 140, 250}, {66, 250, 30}, {17, 99, 198}};
    for (const Case& c : cases) {
        setStored(c.parameter, c.from);
        f.port.sent.clear();
        QTest::mouseDClick(field(c.parameter), Qt::LeftButton);
        EXPECT_EQ(f.parameterChanges(), (Changes{{c.parameter, c.to}}))
            << c.parameter << " from " << c.from;
        EXPECT_EQ(slider(c.parameter)->value(), c.to);
    }
}

// A left-click on field 54 opens the value picker aimed at 54, with one action for each of its 14
// value texts. Triggering the third action sends value 2.
TEST_F(ProgramEditor, EnvTrigOpensAMenuOfItsValueTexts) {
    QTest::mouseClick(field(54), Qt::LeftButton);
    QMenu* menu = f.menus.valuePicker();
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(f.menus.targetParameter(), 54);
    ASSERT_EQ(menu->actions().size(), static_cast<qsizetype>(f.catalogue.valueTexts(54)->size()));
    EXPECT_EQ(menu->actions().size(), 14);
    menu->actions().at(2)->trigger();
    EXPECT_EQ(f.parameterChanges(), (Changes{{54, 2}}));
    EXPECT_EQ(field(54)->text(), QStringLiteral("MIDI"));
}

// A right-click on any of these fields opens no value box and neither picker, and sends nothing.
TEST_F(ProgramEditor, DestinationFieldsOpenThePickerOnlyOnLeftClick) {
    for (int p : {43, 57, 10, 54}) {
        QTest::mouseClick(field(p), Qt::RightButton);
        EXPECT_FALSE(valueBox()->isVisible()) << p;
        EXPECT_FALSE(f.menus.destinationPicker()->isVisible()) << p;
        EXPECT_FALSE(f.menus.valuePicker()->isVisible()) << p;
    }
    EXPECT_TRUE(f.port.sent.empty());

    // The destination picker shows its sequencer group for 57 but hides it for 43.
    QTest::mouseClick(field(57), Qt::LeftButton);
    ASSERT_TRUE(f.menus.destinationPicker()->isVisible());
    EXPECT_EQ(f.menus.targetParameter(), 57);
    EXPECT_TRUE(f.menus.sequencerGroup()->menuAction()->isVisible());
    f.menus.destinationPicker()->close();
    QTest::mouseClick(field(43), Qt::LeftButton);
    EXPECT_EQ(f.menus.targetParameter(), 43);
    EXPECT_FALSE(f.menus.sequencerGroup()->menuAction()->isVisible());
}

TEST_F(ProgramEditor, KeyboardSteppingStaysWithinTheRange) {
    struct Step {
        int key;
        Changes sent; // what this key adds on the wire
    };
    setStored(30, 4); // Pan: 0..6
    // Press and release give the focus to the hidden list. Its 7 rows match Pan's range of 0..6,
    // and filling the list sends nothing.
    QTest::mousePress(field(30), Qt::LeftButton);
    QTest::mouseRelease(field(30), Qt::LeftButton);
    ASSERT_EQ(window.focusWidget(), hiddenList());
    EXPECT_EQ(hiddenList()->count(), 7);
    EXPECT_TRUE(f.port.sent.empty()); // filling the list applies nothing
    // From 4: Down sends 5, End sends 6, Down at the end sends nothing, Home sends 0, and Up and
    // PageUp at the top send nothing.
    const Step pan[] = {{Qt::Key_Down, {{30, 5}}}, {Qt::Key_End, {{30, 6}}}, {Qt::Key_Down, {}},
                        {Qt::Key_Home, {{30, 0}}}, {Qt::Key_Up, {}},         {Qt::Key_PageUp, {}}};
    // Each step's expected sends are appended, so the whole history is compared after every key.
    Changes expected;
    for (const Step& s : pan) {
        QTest::keyClick(window.focusWidget(), static_cast<Qt::Key>(s.key));
        expected.insert(expected.end(), s.sent.begin(), s.sent.end());
        EXPECT_EQ(f.parameterChanges(), expected) << "key " << s.key;
    }
    EXPECT_EQ(slider(30)->value(), stored(30));

    // Tempo's list starts at 0 but its range at 30: Home lands outside and is ignored.
    setStored(66, 31);
    f.port.sent.clear();
    // From 31, the first Up sends 30. The second Up and Home would go below 30, so they send
    // nothing. End sends 250.
    QTest::mouseClick(field(66), Qt::LeftButton);
    QTest::keyClick(window.focusWidget(), Qt::Key_Up);
    QTest::keyClick(window.focusWidget(), Qt::Key_Up);
    QTest::keyClick(window.focusWidget(), Qt::Key_Home);
    QTest::keyClick(window.focusWidget(), Qt::Key_End);
    EXPECT_EQ(f.parameterChanges(), (Changes{{66, 30}, {66, 250}}));
    EXPECT_EQ(slider(66)->value(), 250);

    // Characters never move the list: they play notes.
    const int row = hiddenList()->currentRow();
    // A letter key leaves the row and the value alone.
    QTest::keyClick(window.focusWidget(), Qt::Key_S);
    EXPECT_EQ(hiddenList()->currentRow(), row);
    EXPECT_EQ(f.parameterChanges().size(), 2U);
    // Every key above reached the player first, as virtual-key codes.
    EXPECT_EQ(f.keys.pressed, (std::vector<int>{40, 35, 40, 36, 38, 33, 38, 38, 36, 35, 83}));
    // Every press was matched by a release.
    EXPECT_EQ(f.keys.released.size(), f.keys.pressed.size());
}

// Ctrl+X and Shift+X never reach the player. A plain comma does, as code 188.
TEST_F(ProgramEditor, KeysWithModifiersSkipThePlayer) {
    QTest::mouseClick(field(31), Qt::LeftButton);
    QTest::keyClick(window.focusWidget(), Qt::Key_X, Qt::ControlModifier);
    QTest::keyClick(window.focusWidget(), Qt::Key_X, Qt::ShiftModifier);
    EXPECT_TRUE(f.keys.pressed.empty());
    QTest::keyClick(window.focusWidget(), Qt::Key_Comma);
    EXPECT_EQ(f.keys.pressed, (std::vector<int>{188}));
}

TEST_F(ProgramEditor, ReceivedDumpRefreshesEveryControlAndSendsNothing) {
    // Halving every byte changes each nonzero value. Receiving the other dump and then the
    // original makes each control refresh to a known value.
    const std::string program = f.varietyProgram();
    std::string other = program;
    for (char& c : other) {
        c = static_cast<char>(c / 2);
    }
    f.receive(other);
    f.receive(program);
    EXPECT_TRUE(f.port.sent.empty());
    for (int p = 0; p < kProgramParameterCount; ++p) {
        const int v = static_cast<unsigned char>(program[static_cast<std::size_t>(p)]);
        if (auto* s = window.findChild<QSlider*>(QStringLiteral("qSv_%1").arg(p))) {
            EXPECT_EQ(s->value(), v) << p;
        }
        // A parameter without a value field is expected to have an on/off picture showing whether
        // its value is nonzero.
        if (auto* fld = window.findChild<ValueField*>(QStringLiteral("qSp_%1").arg(p))) {
            EXPECT_EQ(fld->text(), text(p, v)) << p;
        } else {
            EXPECT_EQ(control<OnOffPicture>("qSo", p)->isOn(), v != 0) << p;
        }
    }
    // Step s is read from dump byte 128 + s and shown as its catalogue text.
    for (int s = 0; s < kStepCount; ++s) {
        const int v = static_cast<unsigned char>(program[static_cast<std::size_t>(128 + s)]);
        EXPECT_EQ(control<StepCell>("qSH", s)->caption(), text(128 + s, v)) << s;
    }
    const auto* thumb = window.findChild<EnvelopeThumbnail*>(QStringLiteral("envThumb_2"));
    const EnvelopeKind& vca = envelopeKind(2);
    EXPECT_EQ(thumb->values().attack, stored(vca.attack));
    EXPECT_EQ(thumb->values().release, stored(vca.release()));
    // The next slider move is sent as usual.
    slider(22)->setValue(64);
    EXPECT_EQ(f.port.sent, (std::vector<Bytes>{msg::parameterChange(22, 64)}));
}

// kStepOff hides the cell. A value of 100 fills 250/270 of the cell's height, so 50 fills half of
// that: a 270 px cell gets a 125 px bar. Reset shows "RST" with a 30/270 bar.
TEST_F(ProgramEditor, StepCellsShowBarsResetAndOff) {
    StepCell* cell = control<StepCell>("qSH", 3);
    f.store.applyStep(0, 3, kStepOff);
    EXPECT_TRUE(cell->isHidden());
    f.store.applyStep(0, 3, 50);
    ASSERT_FALSE(cell->isHidden());
    EXPECT_EQ(cell->caption(), QStringLiteral("50"));
    const double full = cell->height() * 250.0 / 270.0; // value 100
    EXPECT_NEAR(cell->barRect().height(), full / 2, 0.5);
    // On screen: the bar's colour fills the cell's left edge up to half the full height.
    const QImage image = cell->grab().toImage();
    // Takes the bar's colour two pixels in from the bottom-left corner, then counts the rows in
    // column 2 that have that colour.
    const QColor bar = image.pixelColor(2, cell->height() - 2);
    int barRows = 0;
    for (int y = 0; y < image.height(); ++y) {
        barRows += image.pixelColor(2, y) == bar ? 1 : 0;
    }
    EXPECT_NEAR(barRows, full / 2, 1.5);
    f.store.applyStep(0, 3, kStepReset);
    EXPECT_EQ(cell->caption(), QStringLiteral("RST"));
    EXPECT_NEAR(cell->barRect().height(), cell->height() * 30.0 / 270.0, 0.5);
}

TEST_F(ProgramEditor, OnOffPictureTogglesAndApplies) {
    OnOffPicture* grunge = control<OnOffPicture>("qSo", 34);
    const int before = stored(34);
    // Two clicks send the flipped value and then the original one back, which leaves the picture
    // as it was.
    QTest::mouseClick(grunge, Qt::LeftButton);
    QTest::mouseClick(grunge, Qt::LeftButton);
    EXPECT_EQ(f.parameterChanges(), (Changes{{34, 1 - before}, {34, before}}));
    EXPECT_EQ(grunge->isOn(), before != 0);
    EXPECT_EQ(grunge->toolTip(), QStringLiteral("ON/OFF"));
    EXPECT_EQ(control<OnOffPicture>("qSo", 65)->toolTip(), QStringLiteral("Sync Osc 2->1"));
}

// Only the selected field is bold. Pressing a slider selects its parameter, unbolds the old field
// and hides the value box.
TEST_F(ProgramEditor, SelectedFieldIsBoldAndSlidersSelect) {
    QTest::mouseClick(field(16), Qt::LeftButton);
    EXPECT_TRUE(field(16)->font().bold());
    QTest::mouseClick(field(22), Qt::LeftButton);
    EXPECT_FALSE(field(16)->font().bold());
    EXPECT_TRUE(field(22)->font().bold());
    QTest::mouseClick(field(31), Qt::RightButton);
    ASSERT_TRUE(valueBox()->isVisible());
    QTest::mousePress(slider(24), Qt::LeftButton);
    QTest::mouseRelease(slider(24), Qt::LeftButton);
    EXPECT_EQ(window.selectedParameter(), 24);
    EXPECT_TRUE(field(24)->font().bold());
    EXPECT_FALSE(field(31)->font().bold());
    EXPECT_FALSE(valueBox()->isVisible());
}

TEST_F(ProgramEditor, RenamingEditsTheNamePanelOnly) {
    // Names are padded to 16 characters. The box shows the name trimmed, and the panel stays
    // padded: "Warm Bass" plus 7 spaces.
    window.showSlotAndName("  C077", "Old Name        ");
    auto* panel = window.findChild<QLabel*>(QStringLiteral("CurSndT"));
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("CurSndN"))->text(),
              QStringLiteral("  C077"));
    QTest::mouseClick(panel, Qt::LeftButton);
    auto* box = window.findChild<QLineEdit*>(QStringLiteral("RenPText"));
    ASSERT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), QStringLiteral("Old Name"));
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("Warm Bass"));
    EXPECT_EQ(panel->text(), QStringLiteral("Warm Bass       "));
    EXPECT_EQ(window.currentName(), "Warm Bass       ");
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_FALSE(box->isVisible());
    // Renaming sends nothing and plays no notes. Only the store's current name changes.
    EXPECT_TRUE(f.port.sent.empty());
    EXPECT_TRUE(f.keys.pressed.empty());
    // The whole-Program send takes the panel's name.
    EXPECT_EQ(f.store.currentName(), "Warm Bass       ");
}

TEST_F(ProgramEditor, LfoAmountMaximaFollowTheModel) {
    // LFO amounts start with a maximum of 200. The Veltrix model lowers them to 100, and
    // PolyVeltrix brings 110 back to 200. Range changes send nothing.
    for (int p : kLfoAmountParameters) {
        EXPECT_EQ(slider(p)->maximum(), 200) << p;
    }
    f.catalogue.rebuildModelEntries(InstrumentModel::Veltrix);
    window.updateModelRanges();
    for (int p : kLfoAmountParameters) {
        EXPECT_EQ(slider(p)->maximum(), 100) << p;
    }
    f.catalogue.rebuildModelEntries(InstrumentModel::PolyVeltrix);
    window.updateModelRanges();
    EXPECT_EQ(slider(110)->maximum(), 200);
    EXPECT_TRUE(f.port.sent.empty());
}

// The pointer sits under step column 48 + step % 16. Steps 5 and 21 both land on column 53, and 0
// lands on 48.
TEST_F(ProgramEditor, SongPointerFollowsTheClock) {
    auto* pointer = window.findChild<QWidget*>(QStringLiteral("SongPointer"));
    ASSERT_NE(pointer, nullptr);
    for (int step : {5, 21, 0, 15}) {
        window.placeSongPointer(step);
        EXPECT_TRUE(pointer->isVisible());
        const QRect column = control<StepCell>("qSH", 48 + step % 16)->geometry();
        const QPoint centre = pointer->geometry().center();
        EXPECT_GE(centre.x(), column.left()) << step;
        EXPECT_LE(centre.x(), column.right()) << step;
        EXPECT_GT(pointer->geometry().top(), column.bottom());
    }
    window.setSongPointerVisible(false);
    EXPECT_FALSE(pointer->isVisible());
}

TEST_F(ProgramEditor, PicturesOpenTheirEditors) {
    std::vector<std::string> opened;
    // Each opener records what it was asked to open, so the order of clicks can be checked.
    window.setOpeners({[&](int osc) { opened.push_back("wave " + std::to_string(osc)); },
                       [&] { opened.emplace_back("sequencer"); },
                       [&](int env) { opened.push_back("envelope " + std::to_string(env)); }});
    QTest::mouseClick(control<QWidget>("envThumb", 2), Qt::LeftButton);
    QTest::mouseClick(control<QWidget>("qSw", 14), Qt::LeftButton);
    QTest::mouseClick(field(10), Qt::LeftButton);
    QTest::mouseClick(control<StepCell>("qSH", 40), Qt::LeftButton);
    // The envelope groups' captions open their editors as well.
    auto* group = window.findChild<QGroupBox*>(QStringLiteral("grp_Envelope3"));
    ASSERT_NE(group, nullptr);
    // The caption's rectangle comes from the style, so the click hits the title whatever style is
    // in use.
    QStyleOptionGroupBox option;
    option.initFrom(group);
    option.text = group->title();
    option.subControls = QStyle::SC_GroupBoxLabel;
    const QRect title = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                       QStyle::SC_GroupBoxLabel, group);
    QTest::mouseClick(group, Qt::LeftButton, {}, title.center());
    // A click inside the group's body, 40 px below its centre, adds nothing to the list.
    QTest::mouseClick(group, Qt::LeftButton, {}, group->rect().center() + QPoint(0, 40));
    EXPECT_EQ(opened, (std::vector<std::string>{"envelope 2", "wave 4", "wave 3", "sequencer",
                                                "envelope 3"}));
    EXPECT_EQ(control<QWidget>("envThumb", 2)->toolTip(), QStringLiteral("AMP envelope"));
    EXPECT_TRUE(f.port.sent.empty());
}

// Applying without DisplayOnlyScope sends the change and moves both slider 18 and envelope 1's
// attack.
TEST_F(ProgramEditor, EditsFromElsewhereMoveTheSlider) {
    // A picker or an envelope editor applies through the store without display-only; the
    // slider must not be left at the old value.
    f.store.applyParameter(0, 18, 77);
    EXPECT_EQ(slider(18)->value(), 77);
    EXPECT_EQ(f.parameterChanges(), (Changes{{18, 77}}));
    EXPECT_EQ(window.findChild<EnvelopeThumbnail*>(QStringLiteral("envThumb_1"))->values().attack,
              77);
}

TEST_F(ProgramEditor, ActiveWindowHidesOnCloseAndKeepsItsState) {
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_TRUE(window.isActive());
    QTest::mouseClick(field(22), Qt::LeftButton);
    // close() on the active window returns false and only hides it. Showing it again keeps the
    // selection and the texts.
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isHidden());
    window.show();
    EXPECT_TRUE(field(22)->font().bold());
    EXPECT_EQ(field(22)->text(), text(22, stored(22)));
}

// The window is built only after part 2's buffer, the current part and the name are set. It shows
// part 2's value and the kept name, registers itself as the fixture's Program editor, and sends
// nothing.
TEST(ProgramEditorStart, ShowsTheNameTheStoreKeptAndTheCurrentPart) {
    EditorFixture f;
    f.data->editBuffers[2][22] = 87;
    f.data->state.currentPart = 2;
    f.store.showName("Kept Name");
    ProgramEditorWindow window(f.context, f.store, f.keys.callbacks(), f.menus);
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("CurSndT"))->text().trimmed(),
              QStringLiteral("Kept Name"));
    EXPECT_EQ(window.findChild<QSlider*>(QStringLiteral("qSv_22"))->value(), 87);
    EXPECT_EQ(f.views.programEditor, &window);
    EXPECT_TRUE(f.port.sent.empty());
}

} // namespace
} // namespace veltrix
