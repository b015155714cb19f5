#include <QLabel>

#include "files/file_dialog_request.h"
#include "shell_fixture.h"

namespace veltrix::testing {
namespace {

ComboRecord namedCombo(const std::string& name) {
    ComboRecord r = initialCombo();
    r.name = padName(name);
    r.data.replace(static_cast<std::size_t>(kComboNameOffset), kNameLength, r.name);
    return r;
}

// The Combo menu's file items in Combo mode: each one saves or loads what it names and says so
// in the status bar with the chosen file's name; a cancelled dialog says nothing; a bank loaded
// from a file is one undo step of the Combo bank window.
TEST_F(Shell, ComboBankAndSingleComboFilesFromTheComboMenu) {
    MainWindow& main = startAndWait();
    trigger("modeML");
    ASSERT_TRUE(harness->data().state.inComboMode());
    auto* note = main.findChild<QLabel*>(QStringLiteral("lblFeedback"));
    ASSERT_NE(note, nullptr);
    InstrumentData& data = harness->data();
    for (auto& slot : data.comboBanks[0]) {
        slot = initialCombo();
    }
    for (auto& slot : data.comboBanks[1]) {
        slot = initialCombo();
    }
    data.comboBanks[1][7] = namedCombo("Evening Strings");
    const std::filesystem::path bankFile = folder / "evening.qbc";
    const std::filesystem::path singleFile = folder / "strings.syx";

    struct Case {
        const char* item;
        std::optional<std::filesystem::path> chosen;
        std::string note; // empty: nothing is said
    };
    const Case cases[] = {
        {"mnuComboSaveBank_1", bankFile, "Combo Bank B saved to evening.qbc: 128 Combos"},
        {"mnuComboSaveBank_1", std::nullopt, ""}, // the dialog was cancelled
        {"mnuComboLoadBank_0", bankFile, "Combo Bank A loaded from evening.qbc: 128 Combos"},
        {"mnuComboLoadBank_2", std::nullopt, ""},
        {"mnuSaveSingleCombo", singleFile, "Combo saved to strings.syx"},
        {"mnuLoadSingleCombo", singleFile, "Combo loaded from strings.syx"},
        {"mnuLoadSingleCombo", std::nullopt, ""},
    };
    data.state.currentComboBank = 1;
    data.state.currentComboSlot = 7;
    for (const Case& c : cases) {
        main.showFeedback(QString());
        harness->setFileChooser(
            [&c](const FileDialogRequest&) -> std::optional<std::filesystem::path> {
                return c.chosen;
            });
        trigger(c.item);
        EXPECT_EQ(note->text().toStdString(), c.note) << c.item;
        EXPECT_EQ(note->isVisible(), !c.note.empty()) << c.item;
    }

    // What was saved came back: the bank into A, the single Combo into the edit buffer.
    EXPECT_EQ(data.comboBanks[0][7].name, padName("Evening Strings"));
    EXPECT_EQ(data.comboBanks[0][7].data, data.comboBanks[1][7].data);
    EXPECT_EQ(data.comboBanks[0][6].data, initialCombo().data);
    EXPECT_EQ(harness->stores().combo.comboEditBufferData().substr(0, kComboNameOffset),
              data.comboBanks[1][7].data.substr(0, kComboNameOffset));

    // The whole load is taken back in one step.
    ASSERT_TRUE(harness->undoBankCommand(BankWindow::ComboBank, false));
    EXPECT_EQ(data.comboBanks[0][7].name, initialCombo().name);
}

} // namespace
} // namespace veltrix::testing
