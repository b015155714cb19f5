// "Find Similar" from the library, the Program bank window and the Program editor: every other
// library entry and bank slot ranked against the chosen sound, the chosen one left out, a
// double-click loading the sound as choosing a library entry does, and the group weights kept
// between runs.

#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>

#include "app/similar_sounds_setting.h"
#include "editors/ui/program_editor_window.h"
#include "instrument/messages.h"
#include "library/ui/bank_grid.h"
#include "library/ui/program_bank_window.h"
#include "library/ui/program_library_window.h"
#include "library/ui/program_table.h"
#include "library/ui/similar_sounds_window.h"
#include "tests/gui/shell/shell_fixture.h"
#include "tests/support/screenshots.h"

namespace veltrix::testing {
namespace {

// Fills the library with four entries and two bank slots whose program data differ from one base
// sound at a few byte positions. It then opens the similar-sounds window from the library, the
// bank window and the Program editor, and checks the ranked rows, what a double-click or Enter
// sends to the instrument, how hidden entries drop out, and how group weight sliders reorder the
// rows and survive a restart through the settings file. fill writes into the harness data, so each
// test calls it after startAndWait. kPads and kBass are the category numbers given to the library
// entries.
constexpr int kPads = 6;
constexpr int kBass = 7;

// Takes the data by value and overwrites the byte at each position. For example, {16, 90} sets
// byte 16 to 90 and leaves every other byte as it was.
std::string withValues(std::string data, std::initializer_list<std::pair<int, int>> values) {
    for (const auto& [p, v] : values) {
        data[static_cast<std::size_t>(p)] = static_cast<char>(v);
    }
    return data;
}

// The category is stored as decimal text, so 6 becomes "6".
ProgramRecord entry(const std::string& name, const std::string& data, int category) {
    ProgramRecord r;
    r.name = padName(name);
    r.data = data;
    r.category = std::to_string(category);
    return r;
}

class SimilarSoundsWindowTest : public Shell {
protected:
    void SetUp() override {
        Shell::SetUp();
        // Every sound in fill is derived from this base, which is the initial program with bytes
        // 16, 22, 43 and 49 set.
        base = withValues(initialProgram().data, {{16, 60}, {22, 20}, {43, 1}, {49, 1}});
    }

    // A small library and two bank slots, everything else in the banks empty.
    void fill() {
        InstrumentData& d = harness->data();
        // Every bank slot is emptied first, so only the two slots filled below take part in the
        // ranking.
        for (auto& bank : d.programBanks) {
            for (auto& slot : bank) {
                slot = ProgramRecord{};
            }
        }
        // Warm Pad Bright differs from the base only at byte 16, Deep Bass at five bytes, and Pad
        // Slow LFO at bytes 40, 41 and 43.
        d.library = {
            entry("Warm Pad", base, kPads),
            entry("Warm Pad Bright", withValues(base, {{16, 90}}), kPads),
            entry("Deep Bass", withValues(base, {{16, 10}, {22, 90}, {43, 20}, {49, 30}, {3, 0}}),
                  kBass),
            entry("Pad Slow LFO", withValues(base, {{40, 150}, {41, 3}, {43, 40}}), kPads),
        };
        d.libraryCount = static_cast<int>(d.library.size());
        // Bank 0, slot 2 is listed as "Bank A003". It holds the base unchanged, and its category
        // is cleared so that bank slots carry none.
        d.programBanks[0][2] = entry("Pad Copy", base, 0);
        d.programBanks[0][2].category.clear();
        // Bank 1, slot 9 (B010) differs from the base only at byte 22, where it has 22 instead of
        // 20.
        d.programBanks[1][9] = entry("Pad Touch", withValues(base, {{22, 22}}), 0);
        d.programBanks[1][9].category.clear();
    }

    ProgramLibraryWindow& openLibrary() {
        trigger("mnuLibrarian");
        ProgramLibraryWindow* w = harness->libraryWindow();
        EXPECT_NE(w, nullptr);
        return *w;
    }

    SimilarSoundsWindow& similar() {
        SimilarSoundsWindow* w = harness->similarSoundsWindow();
        EXPECT_NE(w, nullptr);
        return *w;
    }

    [[nodiscard]] QStringList names() {
        QStringList out;
        for (int r = 0; r < similar().rowCount(); ++r) {
            out << similar().rowTexts(r).value(0);
        }
        return out;
    }

    // Press, release, double-click, release, as the window system hands a double-click to a
    // widget.
    static void doubleClick(QWidget* w, QPoint at) {
        const QPoint global = w->mapToGlobal(at);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                        QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            // Press and double-click report the left button held; each release reports no button
            // held.
            const bool down = type != QEvent::MouseButtonRelease;
            QMouseEvent e(type, at, global, Qt::LeftButton, down ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
            QApplication::sendEvent(w, &e);
        }
        QApplication::processEvents();
    }

    static void pressFindSimilar(QWidget* w) {
        w->setFocus();
        // Waits up to one second for the widget to take the focus before Ctrl+Shift+F is sent to
        // it.
        ASSERT_TRUE(QTest::qWaitFor([w] { return w->hasFocus(); }, 1000));
        QTest::keyClick(w, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        QApplication::processEvents();
    }

    std::string base;
};

TEST_F(SimilarSoundsWindowTest, FromTheLibraryRanksEverySoundButItselfAndADoubleClickLoadsOne) {
    startAndWait();
    fill();
    ProgramLibraryWindow& lib = openLibrary();
    lib.showCategory(kPads);
    lib.list()->selectRange(0, 0); // "Warm Pad"
    pressFindSimilar(lib.list());

    SimilarSoundsWindow& w = similar();
    ASSERT_TRUE(w.isVisible());
    // The bank copy is the same sound; the chosen entry itself is not in the list.
    EXPECT_EQ(names(), (QStringList{"Pad Copy", "Pad Touch", "Warm Pad Bright", "Pad Slow LFO",
                                    "Deep Bass"}));
    // Pad Copy has exactly the base's data, so it scores 100 %.
    EXPECT_EQ(w.rowTexts(0), (QStringList{"Pad Copy", "Bank A003", "100 %", "Identical values"}));
    EXPECT_EQ(w.rowTexts(2).value(1), "Library, Pads");
    EXPECT_EQ(w.rowTexts(4).value(1), "Library, Bass");
    EXPECT_TRUE(w.rowTexts(2).value(3).startsWith("Low-Pass Filter "))
        << w.rowTexts(2).value(3).toStdString();
    EXPECT_TRUE(w.rowTexts(4).value(3).contains(" % apart"))
        << w.rowTexts(4).value(3).toStdString();
    for (int r = 1; r < w.rowCount(); ++r) {
        // chopped(2) strips the trailing " %", so "100 %" would read as 100. Every row after the
        // first must score less.
        EXPECT_LT(w.rowTexts(r).value(2).chopped(2).toInt(), 100) << r;
    }
    EXPECT_EQ(w.statusText(), "All 5 sounds, closest first. Double-click or Enter loads one.");

    saveManualPicture(w.parentWidget()->grab().toImage(), QStringLiteral("similar_sounds"));

    // Double-click: into the edit buffer and to the instrument, as a library entry goes.
    received.clear();
    // By the order checked above, row 4 is Deep Bass. It is scrolled into view so that its
    // rectangle lies inside the viewport.
    const QModelIndex row = w.list()->model()->index(4, 0);
    w.list()->scrollTo(row);
    doubleClick(w.list()->viewport(), w.list()->visualRect(row).center());
    const std::string deepBass = harness->data().library[2].data;
    EXPECT_EQ(harness->stores().program.editBufferData(), deepBass);
    EXPECT_EQ(harness->stores().program.currentName(), padName("Deep Bass"));
    // Exactly one edit buffer dump carrying Deep Bass's data must reach the instrument.
    EXPECT_EQ(receivedCount(msg::editBufferDump(deepBass)), 1);

    // Enter on a chosen row does the same.
    received.clear();
    w.list()->setFocus();
    // Row 3 is Pad Slow LFO, which is library entry 3.
    w.list()->selectRange(3, 3);
    QTest::keyClick(w.list(), Qt::Key_Return);
    EXPECT_EQ(receivedCount(msg::editBufferDump(harness->data().library[3].data)), 1);
}

TEST_F(SimilarSoundsWindowTest, HiddenEntriesStayOutUntilTheLibraryShowsThem) {
    startAndWait();
    fill();
    ProgramLibraryWindow& lib = openLibrary();
    lib.showCategory(kBass);
    lib.list()->selectRange(0, 0); // "Deep Bass"
    // This hides Deep Bass, the only entry listed in the bass category.
    lib.toggleHidden();
    for (const bool shown : {false, true}) {
        lib.setShowHidden(shown);
        harness->findSimilar(SoundLocation{SoundSource::Library, 0});
        EXPECT_EQ(names().contains("Deep Bass"), shown) << "show hidden " << shown;
        // Warm Pad is chosen at library index 0. With Deep Bass hidden the window shows 4 rows,
        // and with hidden entries shown it shows 5.
        EXPECT_EQ(similar().rowCount(), shown ? 5 : 4);
    }
}

TEST_F(SimilarSoundsWindowTest, WeightsChangeTheOrderAndAreKeptBetweenRuns) {
    startAndWait();
    fill();
    harness->findSimilar(SoundLocation{SoundSource::Library, 0});
    SimilarSoundsWindow& w = similar();
    const auto position = [this](const QString& name) { return names().indexOf(name); };
    ASSERT_LT(position("Pad Slow LFO"), position("Deep Bass"));

    // LFO 1 counts for everything, the filter for nothing: the bass with the LFO of the pad
    // comes closer than the pad with another LFO.
    const int lfo1 = soundGroupOf(40);
    const int filter = soundGroupOf(16);
    auto* lfoSlider = w.findChild<QSlider*>(QStringLiteral("similarWeight_%1").arg(lfo1));
    ASSERT_NE(lfoSlider, nullptr);
    EXPECT_EQ(lfoSlider->accessibleName(), "Weight of LFO 1");
    lfoSlider->setValue(kMaxGroupWeight);
    w.findChild<QSlider*>(QStringLiteral("similarWeight_%1").arg(filter))->setValue(0);
    EXPECT_GT(position("Pad Slow LFO"), position("Deep Bass"));

    // The weights line in the settings must match the window's weights. The settings file is then
    // written and the harness rebuilt, so the values below are read back from disk.
    const std::string line = harness->settings().lines[kSimilarWeightsLine];
    EXPECT_EQ(groupWeightsFromLine(line), w.weights());
    ASSERT_TRUE(writeSettingsFile(settingsFile(), harness->settings()));
    harness.reset();
    startAndWait();
    fill();
    harness->findSimilar(SoundLocation{SoundSource::Library, 0});
    EXPECT_EQ(similar().weights()[static_cast<std::size_t>(lfo1)], kMaxGroupWeight);
    EXPECT_EQ(similar().weights()[static_cast<std::size_t>(filter)], 0);
    EXPECT_GT(position("Pad Slow LFO"), position("Deep Bass"));

    auto* defaults = similar().findChild<QPushButton*>(QStringLiteral("similarDefaults"));
    ASSERT_NE(defaults, nullptr);
    // The defaults button resets both the window's weights and the settings line.
    defaults->click();
    EXPECT_EQ(similar().weights(), defaultGroupWeights());
    EXPECT_EQ(groupWeightsFromLine(harness->settings().lines[kSimilarWeightsLine]),
              defaultGroupWeights());
}

TEST_F(SimilarSoundsWindowTest, TheBankWindowAndTheProgramEditorAskForTheirOwnSound) {
    startAndWait();
    fill();
    // From slot B010 ("Pad Touch"): the slot itself is left out. From the editor holding the
    // sound of A003: A003 is that sound and is left out too, so the library's copy leads.
    ProgramBankWindow* bank = harness->programBank();
    harness->data().state.currentProgramBank = 1;
    bank->showCurrentBank(1);
    // B010 is bank 1, slot 9: Pad Touch.
    bank->selectSlot(1, 9, true); // selected, nothing asked of the instrument
    QApplication::processEvents();
    pressFindSimilar(bank->grid(1));
    ASSERT_NE(harness->similarSoundsWindow(), nullptr);
    EXPECT_TRUE(similar()
                    .findChild<QLabel*>(QStringLiteral("similarChosen"))
                    ->text()
                    .contains("bank slot B010"));
    EXPECT_FALSE(names().contains("Pad Touch"));
    // The four library entries plus Pad Copy give five rows.
    EXPECT_EQ(similar().rowCount(), 5);

    harness->data().state.currentProgramBank = 0;
    harness->data().state.currentProgramSlot = 2;
    // The editor now holds the base data as current slot A003, which is bank 0, slot 2.
    harness->stores().program.sendProgramToEditBuffer(base, padName("Pad Copy"), true);
    auto* button =
        harness->programEditor()->findChild<QPushButton*>(QStringLiteral("btnFindSimilar"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(button->accessibleName().isEmpty());
    pressFindSimilar(button);
    EXPECT_TRUE(similar()
                    .findChild<QLabel*>(QStringLiteral("similarChosen"))
                    ->text()
                    .contains("the Program editor"));
    EXPECT_FALSE(names().contains("Pad Copy"));
    ASSERT_GT(similar().rowCount(), 0);
    // With Pad Copy left out, Warm Pad, which has the same data, leads at 100 %.
    EXPECT_EQ(similar().rowTexts(0).value(0), "Warm Pad");
    EXPECT_EQ(similar().rowTexts(0).value(2), "100 %");
}

} // namespace
} // namespace veltrix::testing
