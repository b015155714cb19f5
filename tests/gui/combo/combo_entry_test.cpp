// What the Combo editor shows right after Combo mode is entered: on-line the Combo the
// instrument plays, labelled with its slot once it has arrived; OFF-LINE the initial Combo,
// said to be so, with no slot label, no slot marked in the Combo bank list, and a write dialog
// that waits for the user to choose the slot it overwrites.

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "../dialogs/modal_helper.h"
#include "combo_fixture.h"
#include "library/ui/bank_grid.h"
#include "library/ui/combo_bank_window.h"
#include "library/ui/write_dialog.h"
#include "tests/support/screenshots.h"

namespace veltrix::testing {
namespace {

class ComboEntry : public ComboShell {
public:
    static QString text(ComboEditorWindow& e, const char* name) {
        return e.findChild<QLabel*>(QString::fromLatin1(name))->text();
    }
    static bool originShown(ComboEditorWindow& e) {
        return !e.findChild<QLabel*>(QStringLiteral("ComboOrigin"))->isHidden();
    }
    // The rows the Combo bank list shows in bold, as (bank, row).
    [[nodiscard]] std::vector<std::pair<int, int>> boldRows() const {
        std::vector<std::pair<int, int>> out;
        for (int b = 0; b < kComboBankCount; ++b) {
            const int row = harness->comboBankWindow()->grid(b)->rows().boldRow();
            if (row >= 0) {
                out.emplace_back(b, row);
            }
        }
        return out;
    }
};

TEST_F(ComboEntry, OffLineTheInitialComboIsShownAsSuchAndNoSlotIsLabelled) {
    startAndWait();
    trigger("mnuOffline");
    ASSERT_TRUE(harness->data().state.offlineEditing);
    received.clear();
    ComboEditorWindow& editor = enterComboMode();
    editor.resize(editor.sizeHint().expandedTo(QSize(900, 0)));
    QApplication::processEvents();

    EXPECT_EQ(text(editor, "CurSndN").trimmed(), QString());
    EXPECT_TRUE(originShown(editor));
    EXPECT_EQ(text(editor, "ComboOrigin"),
              QStringLiteral("Initial Combo, not from the instrument"));
    EXPECT_TRUE(boldRows().empty());
    EXPECT_EQ(harness->stores().combo.comboEditBufferData(), initialCombo().data);
    EXPECT_TRUE(received.empty());

    const QImage image = editor.grab().toImage();
    EXPECT_TRUE(image.save(screenshotFolder() + QStringLiteral("/combo_entry.png")));
    saveManualPicture(image, QStringLiteral("combo_entry"));
}

// Written while it came from no slot, the Combo goes nowhere until a slot is chosen; once
// written it is labelled with that slot.
TEST_F(ComboEntry, TheWriteDialogProposesNoSlotForTheInitialCombo) {
    startAndWait();
    trigger("mnuOffline");
    ComboEditorWindow& editor = enterComboMode();
    const std::string a001Before = harness->data().comboBanks[0][0].data;
    bool okAtFirst = true;
    int slotAtFirst = 0;
    whenModalShown("writeCMB", [&](QWidget* w) {
        auto* slotList = w->findChild<QComboBox*>(QStringLiteral("cboSlot"));
        auto* ok = w->findChild<QPushButton*>(QStringLiteral("cmdOK"));
        slotAtFirst = slotList->currentIndex();
        okAtFirst = ok->isEnabled();
        w->findChild<QComboBox*>(QStringLiteral("cboBank"))->setCurrentIndex(1);
        slotList->setCurrentIndex(6);
        w->findChild<QLineEdit*>(QStringLiteral("txtName"))->setText(QStringLiteral("Pads"));
        clickButton(w, "cmdOK");
    });
    harness->openWriteComboDialog();

    EXPECT_EQ(slotAtFirst, -1);
    EXPECT_FALSE(okAtFirst);
    EXPECT_EQ(harness->data().comboBanks[0][0].data, a001Before);
    EXPECT_EQ(harness->data().comboBanks[1][6].name, padName("Pads"));
    EXPECT_EQ(text(editor, "CurSndN"), QStringLiteral("  B007"));
    EXPECT_FALSE(originShown(editor));
    EXPECT_EQ(boldRows(), (std::vector<std::pair<int, int>>{{1, 6}}));
}

TEST_F(ComboEntry, OnLineTheComboTheInstrumentPlaysArrivesWithItsSlot) {
    startAndWait();
    SimulatedInstrument& sim = simulator->instrument();
    std::string data = initialCombo().data;
    data[combo::kVolume] = 71;
    data.replace(kComboNameOffset, kNameLength, padName("Evening Layer"));
    sim.receive(msg::comboDump(2, 11, data));
    sim.receive(msg::mainSettingsChange(17, 2));
    sim.receive(msg::mainSettingsChange(16, 11));
    received.clear();

    ComboEditorWindow& editor = enterComboMode();
    ASSERT_TRUE(settle([&] { return !originShown(editor); }));
    EXPECT_EQ(text(editor, "CurSndN"), QStringLiteral("  C012"));
    EXPECT_EQ(text(editor, "CurSndT"), QStringLiteral("Evening Layer   "));
    EXPECT_EQ(harness->stores().combo.comboEditBufferData(), data);
    EXPECT_EQ(boldRows(), (std::vector<std::pair<int, int>>{{2, 11}}));
    EXPECT_EQ(receivedChanges(MessageKind::ComboChange), (std::vector<std::pair<int, int>>{}))
        << "the arriving Combo is not sent back";

    // A Combo loaded from a file is no slot's: the label and the marked row go, and it is not
    // called the initial Combo either.
    std::string fromFile = initialCombo().data;
    fromFile[combo::kVolume] = 90;
    harness->stores().combo.sendCombo(fromFile, "From A File");
    QApplication::processEvents();
    EXPECT_EQ(text(editor, "CurSndN").trimmed(), QString());
    EXPECT_EQ(text(editor, "CurSndT"), QStringLiteral("From A File     "));
    EXPECT_FALSE(originShown(editor));
    EXPECT_TRUE(boldRows().empty());
}

} // namespace
} // namespace veltrix::testing
