// Pictures of the Poly-Veltrix's global windows for the user manual (docs/manual): the Main
// Settings window showing what the instrument answered, and the Combo bank window in Combo
// mode with the part columns shown.

#include <QApplication>

#include "../shell/manual_content.h"
#include "combo_fixture.h"
#include "editors/ui/main_settings_window.h"
#include "editors/ui/value_field.h"
#include "library/ui/combo_bank_window.h"
#include "tests/support/screenshots.h"

namespace veltrix::testing {
namespace {

constexpr std::array<const char*, 8> kComboNames = {"Split Strings", "Bass + Lead", "Pad Layers",
                                                    "Velocity Keys", "Drone Stack", "Seq Quartet",
                                                    "Wide Unison",   "Live Set 1"};

TEST_F(ComboShell, MainSettingsAndComboBanksDrawTheirManualPictures) {
    MainWindow& main = startAndWait();
    main.resize(1480, 1000);
    SimulatedInstrument& sim = simulator->instrument();
    // A set-up a player might have: Program A003, transposed up an octave, at 120 BPM on the
    // instrument's own clock, listening on channel 1.
    const std::pair<int, int> values[] = {{0, 2},   {1, 0},  {2, 85}, {3, 48}, {4, 120},
                                          {5, 6},   {6, 1},  {7, 1},  {9, 0},  {10, 2},
                                          {11, 50}, {14, 1}, {16, 0}, {17, 0}};
    for (const auto& [index, value] : values) {
        sim.changeMainSetting(index, value);
    }
    QApplication::processEvents();
    trigger("mnuMainSettings");
    MainSettingsWindow* settings = harness->mainSettingsWindow();
    ASSERT_NE(settings, nullptr);
    const auto field = [settings](int index) {
        return settings->findChild<ValueField*>(QStringLiteral("qSp_%1").arg(index))->text();
    };
    ASSERT_TRUE(settle([&] { return field(14) == QStringLiteral("1 Chn."); }));
    EXPECT_EQ(field(4), QStringLiteral("120 BPM"));
    EXPECT_EQ(field(3), QStringLiteral("12"));
    saveManualPicture(framedPicture(settings), QStringLiteral("main-settings"));
    settings->close();

    nameAndReadBanks(*harness, sim);
    // Combo mode fetches the current Combo; the names and parts are given after it.
    ComboEditorWindow& comboEditor = enterComboMode();
    ASSERT_TRUE(settle([&] { return comboEditor.currentName() == padName("Sim Combo A001"); }));
    InstrumentData& d = harness->data();
    for (std::size_t i = 0; i < kComboNames.size(); ++i) {
        ComboRecord& c = d.comboBanks[0][i];
        c.name = padName(kComboNames[i]);
        c.data.replace(kComboNameOffset, kNameLength, c.name);
        for (int part = 0; part < kPartCount; ++part) {
            // Each part plays one of the named Programs of bank A.
            c.data[static_cast<std::size_t>(part * kComboSettingsPerPart + combo::kProgramSlot)] =
                static_cast<char>((static_cast<int>(i) * 2 + part * 3) % 16);
        }
    }
    ComboBankWindow* banks = harness->comboBankWindow();
    ASSERT_NE(banks, nullptr);
    for (int b = 0; b < kComboBankCount; ++b) {
        for (int s = 0; s < kSlotsPerBank; ++s) {
            banks->setRowName(
                b, s, d.comboBanks[static_cast<std::size_t>(b)][static_cast<std::size_t>(s)].name);
        }
    }
    banks->togglePartColumns();
    ASSERT_TRUE(banks->partColumnsShown());
    EXPECT_EQ(banks->partText(0, 1, 1), QStringLiteral("A006"));
    saveManualPicture(framedPicture(banks), QStringLiteral("combo-bank"));
}

} // namespace
} // namespace veltrix::testing
