/*
 * Tests of the Program and Combo write dialogs, run against the shell fixture's harness and
 * instrument simulator. The fixture's answer registers a handler for the next modal dialog with
 * the given name. That handler records what the dialog offered (title, proposed name, slot entry,
 * usage list, height) in the fixture's fields, then picks a destination, types a name and clicks
 * OK or Cancel. A test therefore calls answer before the trigger that opens the dialog. It then
 * compares those fields, the messages in received, the harness data and the simulator's memory.
 */
#include "library/ui/write_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "../dialogs/modal_helper.h"
#include "../shell/shell_fixture.h"
#include "instrument/messages.h"

namespace veltrix::testing {
namespace {

class WriteDialogs : public Shell {
protected:
    // Answers the next write dialog: destination, name, then OK (or Cancel).
    void answer(const char* dialogName, int bank, int slot, const QString& name, bool ok = true) {
        whenModalShown(dialogName, [this, bank, slot, name, ok](QWidget* w) {
            auto* dialog = qobject_cast<WriteDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            caption = dialog->windowTitle();
            offered = dialog->findChild<QLineEdit*>("txtName")->text();
            dialog->findChild<QComboBox*>("cboBank")->setCurrentIndex(bank);
            dialog->findChild<QComboBox*>("cboSlot")->setCurrentIndex(slot);
            slotEntry = dialog->findChild<QComboBox*>("cboSlot")->currentText();
            usage = dialog->usage();
            usageShown = dialog->findChild<QListWidget*>("lstUsage")->isVisible();
            height = dialog->height();
            dialog->findChild<QLineEdit*>("txtName")->setText(name);
            clickButton(dialog, ok ? "cmdOK" : "cmdCancel");
        });
    }
    // Combo mode, once the instrument's Combo it asks for on entering has arrived.
    void enterComboMode() {
        // Fails the test if the Combo fetch that entering Combo mode starts has not finished
        // within 5000 ms.
        trigger("modeML");
        ASSERT_TRUE(QTest::qWaitFor(
            [this] { return !harness->stores().combo.fetchingCurrentCombo(); }, 5000))
            << "the instrument's Combo did not arrive";
    }
    // Deterministic program bytes: byte i is (i*3 + seed) % 90, so each value lies in 0 to 89;
    // seed 4 gives 4, 7, 10, … Equal seeds give equal data, so a test can rebuild the expected
    // value.
    std::string sampleData(int seed) {
        std::string d(kProgramDataSize, '\0');
        for (int i = 0; i < kProgramDataSize; ++i) {
            d[static_cast<std::size_t>(i)] = static_cast<char>((i * 3 + seed) % 90);
        }
        return d;
    }
    // A Combo whose part `part` plays (bank, slot).
    void comboUsing(int comboBank, int comboSlot, int part, int bank, int slot,
                    const std::string& name) {
        ComboRecord c = initialCombo();
        c.data[static_cast<std::size_t>(part * kComboSettingsPerPart + combo::kProgramBank)] =
            static_cast<char>(bank);
        c.data[static_cast<std::size_t>(part * kComboSettingsPerPart + combo::kProgramSlot)] =
            static_cast<char>(slot);
        c.data.replace(kComboNameOffset, kNameLength, padName(name));
        c.name = padName(name);
        harness->data()
            .comboBanks[static_cast<std::size_t>(comboBank)][static_cast<std::size_t>(comboSlot)] =
            c;
    }

    // Filled by the handler each time a dialog is answered, so after two writes they hold the
    // second dialog's values.
    QString caption;
    QString offered;
    QString slotEntry;
    QStringList usage;
    bool usageShown = false;
    int height = 0;
};

TEST_F(WriteDialogs, WriteProgramStoresTheEditBufferInTheChosenSlotAndSendsIt) {
    startAndWait();
    InstrumentData& data = harness->data();
    data.currentBuffer() = editBufferFromData(sampleData(4));
    harness->stores().program.showName("  Old Name");
    data.programBanks[1][9].name = padName("Before");
    // Two Combos play bank B slot index 9, on parts 0 and 3, and one plays slot 8. The usage list
    // must name just the first two, as A003 with Chn 1 and C128 with Chn 4.
    comboUsing(0, 2, 0, 1, 9, "Strings");
    comboUsing(2, 127, 3, 1, 9, "Last One");
    comboUsing(1, 0, 1, 1, 8, "Neighbour");
    // Cleared so that only the messages sent by this write are compared.
    received.clear();

    answer("writesnd", 1, 9, "Pad");
    trigger("writeS");

    EXPECT_EQ(caption, "Write Program to Veltrix.");
    EXPECT_EQ(offered, "Old Name") << "the editor's name without surrounding blanks";
    // Bank index 1, slot index 9 is shown as B010, followed by the slot's current name.
    EXPECT_EQ(slotEntry, "B010  Before          ");
    EXPECT_TRUE(usageShown);
    EXPECT_EQ(usage, QStringList({"A003 Strings          Chn: 1", "C128 Last One         Chn: 4"}));

    const std::string padded = "Pad             ";
    EXPECT_EQ(received, (std::vector<Bytes>{msg::programDump(1, 9, sampleData(4)),
                                            msg::programName(1, 9, padded)}))
        << "a dump and a name for bank B, slot index 9, and no Combo part settings";
    EXPECT_EQ(data.programBanks[1][9].data, sampleData(4));
    EXPECT_EQ(data.programBanks[1][9].name, padded);
    EXPECT_EQ(simulator->instrument().program(1, 9).data, sampleData(4));
    EXPECT_EQ(harness->stores().program.currentName(), padded);
}

TEST_F(WriteDialogs, CancelWritesNothing) {
    startAndWait();
    const ProgramRecord before = harness->data().programBanks[0][0];
    received.clear();
    answer("writesnd", 0, 0, "Never", false);
    trigger("writeS");
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(harness->data().programBanks[0][0], before);
}

// With part index 1 selected the caption names Channel 2. That part's program bank and slot are
// changed to the destination before the dump and the name are sent.
TEST_F(WriteDialogs, InComboModeThePartBeingEditedPlaysTheWrittenProgram) {
    startAndWait();
    enterComboMode();
    harness->stores().combo.selectPart(1);
    received.clear();
    answer("writesnd", 3, 0, "Split Lead");
    harness->openWriteProgramDialog();

    EXPECT_EQ(caption, "Write Program to Veltrix - Channel 2");
    // Guards the indexing below; the dump is checked only by its opcode byte at position 4.
    ASSERT_GE(received.size(), 4U);
    EXPECT_EQ(received[0], msg::comboChange(1, combo::kProgramBank, 3));
    EXPECT_EQ(received[1], msg::comboChange(1, combo::kProgramSlot, 0));
    EXPECT_EQ(received[2][4], opcode::kProgramDump);
    EXPECT_EQ(received[3], msg::programName(3, 0, padName("Split Lead")));
    EXPECT_EQ(simulator->instrument().comboEditBuffer()[1][combo::kProgramBank], 3);
}

// The height is first recorded for the default model. The dialog for the mono model must then be
// shorter, and it must still write the name.
TEST_F(WriteDialogs, TheMonoVeltrixHasNoUsageListAndAShorterDialog) {
    startAndWait();
    answer("writesnd", 0, 1, "Poly");
    trigger("writeS");
    const int polyHeight = height;
    trigger("mnuModelVeltrix");
    answer("writesnd", 0, 1, "Mono");
    trigger("writeS");
    EXPECT_FALSE(usageShown);
    EXPECT_LT(height, polyHeight);
    EXPECT_EQ(harness->data().programBanks[0][1].name, padName("Mono"));
}

TEST_F(WriteDialogs, OfflineEditingWritesIntoMemoryAndSendsNothing) {
    startAndWait();
    // In offline mode the write goes only into the harness data.
    trigger("mnuOffline");
    received.clear();
    answer("writesnd", 2, 5, "Offline");
    trigger("writeS");
    EXPECT_TRUE(received.empty());
    EXPECT_EQ(harness->data().programBanks[2][5].name, padName("Offline"));
}

TEST_F(WriteDialogs, WriteComboStoresTheComboEditBufferUnderTheNewName) {
    startAndWait();
    enterComboMode();
    ASSERT_NE(harness->comboEditor(), nullptr);
    InstrumentData& data = harness->data();
    // Combo settings section 0, field combo::kVolume, is set so the stored dump can be checked for
    // carrying the edit buffer.
    data.comboEditBuffer[0][combo::kVolume] = 77;
    // The name characters of the buffer need not be the Combo's name: the dialog proposes the
    // name the Combo editor shows.
    const std::string chars = padName("Name Characters");
    for (int i = 0; i < kNameLength; ++i) {
        data.comboEditBuffer[kComboNameSection][static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(chars[static_cast<std::size_t>(i)]);
    }
    harness->views().comboEditor->showName(padName("Old Combo"));
    data.comboBanks[2][3].name = padName("Target");
    received.clear();

    answer("writeCMB", 2, 3, "Strings");
    // One Combo dump is expected, carrying the new name at kComboNameOffset, and no separate name
    // message.
    harness->openWriteComboDialog();

    EXPECT_EQ(caption, "Write Combo to Veltrix.");
    EXPECT_EQ(offered, "Old Combo");
    EXPECT_EQ(slotEntry, "C004  Target          ");
    EXPECT_FALSE(usageShown);
    const ComboRecord& slot = data.comboBanks[2][3];
    EXPECT_EQ(slot.name, padName("Strings"));
    EXPECT_EQ(slot.data.substr(kComboNameOffset), padName("Strings"));
    EXPECT_EQ(slot.data[combo::kVolume], 77);
    EXPECT_EQ(received, std::vector<Bytes>{msg::comboDump(2, 3, slot.data)});
    EXPECT_EQ(simulator->instrument().combo(2, 3).data, slot.data);
}

// The dialogs are built without being shown. Program offers four banks and Combo three, and both
// have a slot for every index in a bank. With no close button, a dialog is ended only by OK or
// Cancel.
TEST_F(WriteDialogs, TheDialogsOfferTheirBanksAndEndOnlyWithOkOrCancel) {
    startAndWait();
    for (const auto kind : {WriteDialog::Kind::Program, WriteDialog::Kind::Combo}) {
        WriteDialog dialog(kind, harness->context(), harness->stores(), harness->mainWindow());
        const auto* banks = dialog.findChild<QComboBox*>("cboBank");
        ASSERT_EQ(banks->count(), kind == WriteDialog::Kind::Program ? 4 : 3);
        EXPECT_EQ(banks->itemText(0), "BANK A");
        EXPECT_EQ(dialog.findChild<QComboBox*>("cboSlot")->count(), kSlotsPerBank);
        EXPECT_EQ(dialog.findChild<QLineEdit*>("txtName")->maxLength(), kNameLength);
        EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_EQ(dialog.findChild<QWidget*>("cmdOK")->toolTip(), "Write Sound to -Q-");
        EXPECT_EQ(banks->toolTip(), "Select destination sound bank");
    }
}

} // namespace
} // namespace veltrix::testing
