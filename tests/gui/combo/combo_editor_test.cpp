// The Combo editor against the simulated Poly-Veltrix: where Combo mode puts it, what its
// grid, handles, sliders and switches send, and what a Combo from the instrument shows.

#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>

#include "combo_fixture.h"
#include "editors/ui/combo_zone_displays.h"
#include "editors/ui/on_off_picture.h"
#include "editors/ui/program_editor_window.h"
#include "editors/ui/value_field.h"
#include "instrument/codec.h"
#include "library/ui/combo_bank_window.h"
#include "tests/support/screenshots.h"

namespace veltrix::testing {
namespace {

// Column 11 of the editor grid holds volume, and column 0 the part labels.
constexpr int kVolColumn = 11;
constexpr int kLabelColumn = 0;
// Part rows start at grid row 2, so part p is row 2 + p.
constexpr int kFirstPartRow = 2;

// Flat index of a part's setting, as used in the Combo data and in Combo change messages. For
// example, part 1's low key is kComboSettingsPerPart + kLowKey.
int comboIndex(int part, int setting) {
    return part * kComboSettingsPerPart + setting;
}

class ComboEditor : public ComboShell {
public:
    // A 1920 x 1080 main window leaves room for the fixed children, so the layout comparisons
    // hold.
    MainWindow& startLarge() {
        MainWindow& main = startAndWait();
        main.resize(1920, 1080);
        QApplication::processEvents();
        return main;
    }
    // The status line reads "Chn: <part + 1> - <setting> -> <value text>", as the tests below
    // show.
    QString statusLine(ComboEditorWindow& e) const {
        return e.findChild<QLabel*>(QStringLiteral("ParLabel"))->text();
    }
    // Takes a 0-based part and maps it to its grid row.
    QString cell(ComboEditorWindow& e, int part, int column) const {
        return e.grid()->item(kFirstPartRow + part, column)->text();
    }
    // Reads the simulator's edit buffer, which holds what the instrument actually received.
    int simCombo(int part, int setting) const {
        return simulator->instrument()
            .comboEditBuffer()[static_cast<std::size_t>(part)][static_cast<std::size_t>(setting)];
    }
};

TEST_F(ComboEditor, ComboModeShowsItAboveTheProgramEditorAndProgramModeHidesIt) {
    startLarge();
    // The Combo editor does not exist before Combo mode is first entered.
    EXPECT_EQ(harness->comboEditor(), nullptr); // made when first needed
    ComboEditorWindow& editor = enterComboMode();
    ASSERT_TRUE(editor.isVisible());
    const QRect combo = frameOf(&editor);
    const QRect program = frameOf(harness->programEditor());
    // Beside the Combo bank window, with the Program editor below both.
    EXPECT_EQ(combo.left(), frameOf(harness->comboBankWindow()).right() + 1);
    // The Combo editor's right edge lines up with the Program editor's, and the Program editor
    // sits directly below it.
    EXPECT_EQ(combo.right(), program.right());
    EXPECT_EQ(combo.top(), 0);
    EXPECT_EQ(program.top(), combo.bottom() + 1);
    EXPECT_EQ(simulator->instrument().comboMode(), 1);

    // Expanded, the editor grows and the Program editor makes room.
    QTest::mouseClick(editor.findChild<QPushButton*>(QStringLiteral("EditBut")), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_GT(frameOf(&editor).height(), combo.height());
    EXPECT_EQ(frameOf(harness->programEditor()).top(), frameOf(&editor).bottom() + 1);

    trigger("modePR");
    QApplication::processEvents();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(frameOf(harness->programEditor()).top(), 0);
    // Program mode hides the editor and sets the instrument's mode back to 0.
    EXPECT_EQ(simulator->instrument().comboMode(), 0);
}

TEST_F(ComboEditor, EditButtonTogglesTheControlsAndSendsTheModeEachTime) {
    startLarge();
    ComboEditorWindow& editor = enterComboMode();
    auto* edit = editor.findChild<QPushButton*>(QStringLiteral("EditBut"));
    // Baseline count, so that only the mode messages from the two clicks below are counted.
    const int modeMessages = receivedCount(msg::switchMode(1));
    EXPECT_EQ(edit->text(), QStringLiteral("E d i t"));
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_TRUE(editor.isExpanded());
    EXPECT_EQ(edit->text(), QStringLiteral("_______"));
    // Expanding loads the key pictures for the key-zone display.
    EXPECT_TRUE(editor.keyZones()->keyPicturesLoaded());
    // The controls serve "Volume level" until another setting is chosen.
    EXPECT_EQ(editor.selectedSetting(), combo::kVolume);
    // The part captions follow the chosen setting and carry the part number (here part 3).
    EXPECT_EQ(editor.findChild<QLabel*>(QStringLiteral("PartCaption_3"))->text(),
              QStringLiteral("Volume level 3 "));
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_FALSE(editor.isExpanded());
    EXPECT_EQ(edit->text(), QStringLiteral("E d i t"));
    EXPECT_EQ(receivedCount(msg::switchMode(1)), modeMessages + 2);
}

TEST_F(ComboEditor, DraggingALowKeyHandleStopsAtTheHighKey) {
    startLarge();
    ComboStore& combos = harness->stores().combo;
    // Part index 1 (channel 2) starts with a zone from key 40 to key 60.
    combos.applyComboValue(1, combo::kLowKey, 40);
    combos.applyComboValue(1, combo::kHighKey, 60);
    ComboEditorWindow& editor = expandedEditor();
    KeyZoneDisplay* keys = editor.keyZones();
    // Each key must be at least 3 pixels wide, so that the drag's end point falls on the intended
    // key.
    ASSERT_GE(keys->keyWidth(), 3.0);
    const std::size_t before = received.size();
    const QPoint from = keys->handleRect(1, ZoneHandle::Low).center();
    // The drag ends at the middle of key 70, past the high key of 60.
    const QPoint to(static_cast<int>(keys->keyLeft(70) + keys->keyWidth() / 2), from.y());
    drag(keys, from, to);

    EXPECT_EQ(simCombo(1, combo::kLowKey), 60);
    EXPECT_EQ(harness->data().comboEditBuffer[1][combo::kLowKey], 60);
    // Every key passed on the way was applied, in order, and none above the high key.
    const auto sent = receivedChanges(MessageKind::ComboChange, before);
    // Each key passed is sent, from 41 up to 60 and no further: 20 changes, where change i carries
    // the value 41 + i.
    ASSERT_EQ(sent.size(), 20U);
    for (std::size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(sent[i], std::make_pair(comboIndex(1, combo::kLowKey), 41 + static_cast<int>(i)));
    }
    // The status line and grid column 25 show the catalogue's long text for key 60.
    const std::string note = *harness->catalogue().comboLongText(combo::kLowKey, 60);
    EXPECT_EQ(statusLine(editor), QString::fromLatin1(("Chn: 2 - Low Key -> " + note).c_str()));
    EXPECT_EQ(cell(editor, 1, 25), QString::fromLatin1(note.c_str()));
    // When the drag ends, the guide is hidden and the handle snaps to key 60's left edge, rounded
    // to a pixel.
    EXPECT_FALSE(keys->guideVisible());
    EXPECT_EQ(keys->handleRect(1, ZoneHandle::Low).left(),
              static_cast<int>(std::lround(keys->keyLeft(60))));
}

TEST_F(ComboEditor, VelocityHandlesReach127AtTheTopAndOneAtTheBottom) {
    startLarge();
    ComboStore& combos = harness->stores().combo;
    combos.applyComboValue(2, combo::kLowVelocity, 30);
    combos.applyComboValue(2, combo::kHighVelocity, 90);
    ComboEditorWindow& editor = expandedEditor();
    VelocityZoneDisplay* vel = editor.velocityZones();
    QPoint from = vel->handleRect(2, ZoneHandle::High).center();
    // Dragging the high handle to the top row gives 127, and dragging the low handle to the bottom
    // row gives 1, not 0.
    drag(vel, from, QPoint(from.x(), 0));
    EXPECT_EQ(simCombo(2, combo::kHighVelocity), 127);
    from = vel->handleRect(2, ZoneHandle::Low).center();
    drag(vel, from, QPoint(from.x(), vel->height() - 1));
    EXPECT_EQ(simCombo(2, combo::kLowVelocity), 1);
    // The low end cannot pass the high end.
    combos.applyComboValue(2, combo::kHighVelocity, 50);
    from = vel->handleRect(2, ZoneHandle::Low).center();
    drag(vel, from, QPoint(from.x(), 0));
    EXPECT_EQ(simCombo(2, combo::kLowVelocity), 50);
}

TEST_F(ComboEditor, ClickingACellChoosesThePartAndTheSettingTheSlidersServe) {
    startLarge();
    InstrumentData& data = harness->data();
    // Different filter cut-offs for parts 1 and 3 show which part the Program editor follows.
    data.editBuffers[2][16] = 99; // part 3's filter cut-off differs from part 1's
    data.editBuffers[0][16] = 5;
    ComboStore& combos = harness->stores().combo;
    for (int p = 0; p < kPartCount; ++p) {
        combos.applyComboValue(p, combo::kVolume, 20 + p);
    }
    ComboEditorWindow& editor = enterComboMode();
    ASSERT_EQ(data.state.currentPart, 0);
    // Part 3's volume cell makes part 3 current, both in the editor and on the instrument. It also
    // expands the editor, and the Program editor then shows that part's value 99.
    clickCell(editor, kFirstPartRow + 2, kVolColumn);
    EXPECT_EQ(data.state.currentPart, 2);
    EXPECT_EQ(simulator->instrument().currentPart(), 2);
    EXPECT_TRUE(editor.isExpanded());
    EXPECT_EQ(harness->programEditor()->findChild<QSlider*>(QStringLiteral("qSv_16"))->value(), 99);
    // The part sliders start at the volumes set above (20 to 23), and each slider's maximum is
    // 100.
    for (int p = 0; p < kPartCount; ++p) {
        auto* s = editor.findChild<QSlider*>(QStringLiteral("PartSlider_%1").arg(p + 1));
        EXPECT_EQ(s->value(), 20 + p);
        EXPECT_EQ(s->maximum(), 100);
    }

    // Each slider sends for its own part.
    for (int p = 0; p < kPartCount; ++p) {
        const std::size_t before = received.size();
        // Moving one slider sends one Combo change for that part only. The grid cell and the value
        // field follow.
        editor.findChild<QSlider*>(QStringLiteral("PartSlider_%1").arg(p + 1))->setValue(70 + p);
        EXPECT_EQ(receivedChanges(MessageKind::ComboChange, before),
                  (std::vector<std::pair<int, int>>{{comboIndex(p, combo::kVolume), 70 + p}}));
        EXPECT_EQ(simCombo(p, combo::kVolume), 70 + p);
        EXPECT_EQ(cell(editor, p, kVolColumn), QString::number(70 + p));
        EXPECT_EQ(editor.findChild<ValueField*>(QStringLiteral("PartValue_%1").arg(p + 1))->text(),
                  QString::number(70 + p));
    }

    // The keyboard steps the clicked setting within its range.
    auto* list = editor.findChild<QListWidget*>(QStringLiteral("CmbList"));
    // Clicking a cell moves the focus to the value list for that setting.
    clickCell(editor, kFirstPartRow + 1, 7); // part 2, "Poly" (0..4)
    EXPECT_EQ(data.state.currentPart, 1);
    ASSERT_TRUE(list->hasFocus());
    combos.applyComboValue(1, combo::kPolyVoices, 3);
    // The cell is clicked again after the value was set from outside.
    clickCell(editor, kFirstPartRow + 1, 7);
    const std::size_t before = received.size();
    QTest::keyClick(list, Qt::Key_Down);
    // From 3, the first Down gives 4 (MONO). The second Down is at the end of the 0..4 range, so
    // only one change goes out.
    QTest::keyClick(list, Qt::Key_Down); // beyond the last value: nothing
    EXPECT_EQ(receivedChanges(MessageKind::ComboChange, before),
              (std::vector<std::pair<int, int>>{{comboIndex(1, combo::kPolyVoices), 4}}));
    EXPECT_EQ(cell(editor, 1, 7), QStringLiteral("MONO"));
    EXPECT_EQ(statusLine(editor), QStringLiteral("Chn: 2 - No. of Poly Voices -> MONO"));

    // Typed characters are not a way to choose: the list does not jump to a matching entry.
    clickCell(editor, kFirstPartRow + 1, kVolColumn);
    ASSERT_TRUE(list->hasFocus());
    const int volume = data.comboEditBuffer[1][combo::kVolume];
    const std::size_t typed = received.size();
    // Typing into the list neither sends anything nor changes the stored volume.
    QTest::keyClicks(list, QStringLiteral("5#9"));
    EXPECT_TRUE(receivedChanges(MessageKind::ComboChange, typed).empty());
    EXPECT_EQ(data.comboEditBuffer[1][combo::kVolume], volume);
}

TEST_F(ComboEditor, ProgramEditSyncSendsOneEditToTheCurrentAndTheLinkedParts) {
    startLarge();
    ComboEditorWindow& editor = expandedEditor();
    auto* sync1 = editor.findChild<OnOffPicture*>(QStringLiteral("PrgSync_1"));
    auto* sync4 = editor.findChild<OnOffPicture*>(QStringLiteral("PrgSync_4"));
    EXPECT_EQ(sync4->toolTip(), QStringLiteral("Part 4ON/OFF"));
    const std::size_t clicksFrom = received.size();
    QTest::mouseClick(sync1, Qt::LeftButton);
    QTest::mouseClick(sync4, Qt::LeftButton);
    // The sync switches only set part links in the Program store; they send no message.
    EXPECT_EQ(received.size(), clicksFrom); // the switches send nothing
    EXPECT_TRUE(sync1->isOn());
    EXPECT_TRUE(harness->stores().program.partLink(0));
    EXPECT_TRUE(harness->stores().program.partLink(3));
    EXPECT_FALSE(harness->stores().program.partLink(kStepLinkOffset));

    // Column 0 of part 2's row makes part 2 current without choosing a setting.
    clickCell(editor, kFirstPartRow + 1, kLabelColumn); // part 2 current
    ASSERT_EQ(harness->data().state.currentPart, 1);
    const int before = simulator->instrument().editBuffer(2)[16];
    harness->programEditor()->findChild<QSlider*>(QStringLiteral("qSv_16"))->setValue(77);
    QApplication::processEvents();
    // The edit reaches the current part (index 1) and the linked parts 1 and 4 (indices 0 and 3).
    // Part 3 (index 2), which is not linked, keeps its value.
    for (int p : {0, 1, 3}) {
        EXPECT_EQ(simulator->instrument().editBuffer(p)[16], 77) << p;
        EXPECT_EQ(harness->data().editBuffers[static_cast<std::size_t>(p)][16], 77) << p;
    }
    EXPECT_EQ(simulator->instrument().editBuffer(2)[16], before);
}

TEST_F(ComboEditor, AComboFromTheInstrumentRefillsTheGridAndSendsNothingBack) {
    startLarge();
    ComboEditorWindow& editor = enterComboMode();
    // A Combo stored in the instrument's slot B006: part 3 plays Program C010.
    std::string data = initialCombo().data;
    const auto set = [&data](int part, int setting, int v) {
        data[static_cast<std::size_t>(comboIndex(part, setting))] = static_cast<char>(v);
    };
    set(2, combo::kProgramBank, 2);
    set(2, combo::kProgramSlot, 9);
    set(2, combo::kVolume, 88);
    set(0, combo::kTranspose, 36);
    set(1, combo::kLowKey, 48);
    data.replace(kComboNameOffset, kNameLength, padName("Split Pad"));
    // Gives the editor a name for Program C010, so the grid's Program name column has something to
    // show.
    harness->data().programBanks[2][9].name = padName("Warm Strings");
    // The Combo is placed in the simulator's slot B006 (bank 1, slot 5) and only then requested.
    simulator->instrument().receive(msg::comboDump(1, 5, data));

    harness->outgoing().sendIfOnline(msg::requestCombo(1, 5));
    // Counted after the request, so any message from here on would be a reply sent back to the
    // instrument.
    const std::size_t afterRequest = received.size();
    ASSERT_TRUE(settle([&] { return cell(editor, 2, kVolColumn) == QStringLiteral("88"); }));
    QApplication::processEvents();
    EXPECT_EQ(received.size(), afterRequest); // nothing went back
    // Part 3's Program shows as bank letter C and the 1-based slot 010.
    EXPECT_EQ(cell(editor, 2, 2), QStringLiteral("010"));
    EXPECT_EQ(cell(editor, 2, 1), QStringLiteral("C"));
    EXPECT_EQ(cell(editor, 2, kComboProgramNameColumn), QStringLiteral("Warm Strings    "));
    // Grid column 21 for part 1 shows "--" for the transpose value set above.
    EXPECT_EQ(cell(editor, 0, 21), QStringLiteral("--"));
    EXPECT_EQ(editor.keyZones()->key(1, ZoneHandle::Low), 48);
    EXPECT_EQ(editor.findChild<QLabel*>(QStringLiteral("CurSndN"))->text(),
              QStringLiteral("  B006"));
    EXPECT_EQ(editor.findChild<QLabel*>(QStringLiteral("CurSndT"))->text(),
              QStringLiteral("Split Pad       "));
    // Loading a Combo leaves the current part at part 1.
    EXPECT_EQ(harness->data().state.currentPart, 0);
}

TEST_F(ComboEditor, DraggingThePartMarkerMovesOnePartAtATime) {
    startLarge();
    ComboEditorWindow& editor = enterComboMode();
    PartMarker* marker = editor.partMarker();
    const int firstTop = marker->y();
    // A little below part 1's marker is not yet enough.
    mouse(marker, QEvent::MouseMove, QPoint(4, marker->height() + 10), Qt::LeftButton);
    EXPECT_EQ(harness->data().state.currentPart, 0);
    mouse(marker, QEvent::MouseMove, QPoint(4, marker->height() + 20), Qt::LeftButton);
    EXPECT_EQ(harness->data().state.currentPart, 1);
    EXPECT_EQ(simulator->instrument().currentPart(), 1);
    EXPECT_GT(marker->y(), firstTop);
    // Moving back up returns to part 1. A further move up has no part to go to, and the marker
    // stays at its first position.
    mouse(marker, QEvent::MouseMove, QPoint(4, -20), Qt::LeftButton);
    EXPECT_EQ(harness->data().state.currentPart, 0);
    mouse(marker, QEvent::MouseMove, QPoint(4, -40), Qt::LeftButton);
    EXPECT_EQ(harness->data().state.currentPart, 0); // part 1 cannot move up
    EXPECT_EQ(marker->y(), firstTop);
}

TEST_F(ComboEditor, RightClickOnTheGridOffersTheComboPartMenu) {
    startLarge();
    ComboStore& combos = harness->stores().combo;
    combos.applyComboValue(0, combo::kVolume, 42);
    combos.applyComboValue(0, combo::kMidiChannel, 7);
    ComboEditorWindow& editor = enterComboMode();
    QMenu* menu = harness->mainWindow()->comboPartMenu();
    // The menu is requested over part 1's volume cell.
    const QRect r = editor.grid()->visualItemRect(editor.grid()->item(kFirstPartRow, kVolColumn));
    emit editor.grid()->customContextMenuRequested(r.center());
    QApplication::processEvents();
    ASSERT_TRUE(menu->isVisible());
    QAction* paste = action("mnuPastePart");
    EXPECT_FALSE(paste->isEnabled()); // nothing copied yet
    // Unlike in the bank window, Init Part is available here, while Paste stays off until
    // something is copied.
    EXPECT_TRUE(action("mnuInitPart")->isEnabled());
    action("mnuCopyPart")->trigger();
    menu->hide();
    QApplication::processEvents();

    clickCell(editor, kFirstPartRow + 3, kLabelColumn);
    // The menu is again requested over part 1's cell, but the paste lands in part 4, the part
    // clicked last.
    emit editor.grid()->customContextMenuRequested(r.center());
    QApplication::processEvents();
    EXPECT_TRUE(paste->isEnabled());
    const std::size_t before = received.size();
    paste->trigger();
    menu->hide();
    // The paste sends one Combo change for each of the part's settings, carrying part 1's volume
    // 42 and MIDI channel 7.
    EXPECT_EQ(receivedChanges(MessageKind::ComboChange, before).size(),
              static_cast<std::size_t>(kComboSettingsPerPart));
    EXPECT_EQ(simCombo(3, combo::kVolume), 42);
    EXPECT_EQ(simCombo(3, combo::kMidiChannel), 7);
    EXPECT_EQ(cell(editor, 3, kVolColumn), QStringLiteral("42"));
}

TEST_F(ComboEditor, TheMonoModelHasNoComboMode) {
    MainWindow& main = startLarge();
    enterComboMode();
    // Switching to this model hides the Combo editor. After that, a request for mode 1 leaves the
    // editor hidden and the state's comboMode at 0.
    main.selectModel(InstrumentModel::Veltrix);
    QApplication::processEvents();
    EXPECT_FALSE(harness->comboEditor()->isVisible());
    main.switchMode(1);
    QApplication::processEvents();
    EXPECT_FALSE(harness->comboEditor()->isVisible());
    EXPECT_EQ(harness->data().state.comboMode, 0);
}

// The main window in Combo mode on a 1920 x 1080 screen: the fixed children side by side and
// one above the other, none covering another.
TEST_F(ComboEditor, ComboModeRendersIntoAPicture) {
    MainWindow& main = startLarge();
    // The instrument's memory gives the bank and Program names something to show.
    simulator->instrument().copyMemoryTo(harness->data());
    ComboStore& combos = harness->stores().combo;
    // Key zones per part (low, high) overlap on purpose, so the display shows several zones over
    // the same keys.
    const int keys[kPartCount][2] = {{0, 47}, {48, 127}, {36, 72}, {60, 96}};
    for (int p = 0; p < kPartCount; ++p) {
        combos.applyComboValue(p, combo::kProgramBank, p % 2);
        combos.applyComboValue(p, combo::kProgramSlot, p * 7);
        combos.applyComboValue(p, combo::kLowKey, keys[p][0]);
        combos.applyComboValue(p, combo::kHighKey, keys[p][1]);
        // Velocity lows are 1, 21, 41 and 61, highs are 127, 117, 107 and 97, and volumes step
        // down by 5 from 100.
        combos.applyComboValue(p, combo::kLowVelocity, 1 + p * 20);
        combos.applyComboValue(p, combo::kHighVelocity, 127 - p * 10);
        combos.applyComboValue(p, combo::kVolume, 100 - p * 5);
    }
    ComboEditorWindow& editor = expandedEditor();
    editor.showSlotAndName("  A001", "Split Pad       ");
    QApplication::processEvents();
    std::vector<QRect> frames;
    // Only visible sub-windows count; no two of their frames may overlap.
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList()) {
        if (sub->isVisible()) {
            frames.push_back(sub->geometry());
        }
    }
    for (std::size_t i = 0; i < frames.size(); ++i) {
        for (std::size_t j = i + 1; j < frames.size(); ++j) {
            EXPECT_FALSE(frames[i].intersects(frames[j])) << i << " " << j;
        }
    }
    const QImage image = main.grab().toImage();
    // Saving the PNG must succeed, or the test fails.
    EXPECT_TRUE(image.save(screenshotFolder() + QStringLiteral("/Combo_mode_1920x1080.png")));
}

} // namespace
} // namespace veltrix::testing
