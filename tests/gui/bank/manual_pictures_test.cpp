// Pictures of the Write Program dialog and the patch view for the user manual
// (docs/manual), over banks whose Programs carry names, with Combos that play the Program
// about to be overwritten.

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "../dialogs/modal_helper.h"
#include "../shell/manual_content.h"
#include "library/ui/patch_view_window.h"
#include "library/ui/write_dialog.h"
#include "tests/support/screenshots.h"

namespace veltrix::testing {
namespace {

// Slot index 4 of bank A, which reads A005.
constexpr int kDarkDrone = 4;

TEST_F(Shell, WriteProgramAndPatchViewDrawTheirManualPictures) {
    MainWindow& main = startAndWait();
    main.resize(1480, 1000);
    nameAndReadBanks(*harness, simulator->instrument());
    // Two Combos of bank B play the Program in A005 on their parts 1 and 3.
    const std::pair<int, const char*> users[] = {{0, "Drone Stack"}, {2, "Dark Layers"}};
    for (int i = 0; i < 2; ++i) {
        ComboRecord c = initialCombo();
        const int part = users[i].first;
        // Each part's settings fill a block of kComboSettingsPerPart bytes. A part's Program bank
        // and slot therefore sit at the part index times the block size, plus the setting's
        // offset.
        c.data[static_cast<std::size_t>(part * kComboSettingsPerPart + combo::kProgramBank)] = 0;
        c.data[static_cast<std::size_t>(part * kComboSettingsPerPart + combo::kProgramSlot)] =
            static_cast<char>(kDarkDrone);
        c.name = padName(users[i].second);
        // The name goes into the data bytes as well as into the name field, so both hold the same
        // sixteen characters.
        c.data.replace(kComboNameOffset, kNameLength, c.name);
        // The Combos go into bank B (index 1) at slots 10 and 11, which read B011 and B012.
        harness->data().comboBanks[1][static_cast<std::size_t>(10 + i)] = c;
    }
    ASSERT_TRUE(chooseProgram(*harness, kDarkDrone));

    QStringList usage;
    // Runs when the "writesnd" dialog is shown modally. It renames, reads the usage list, saves
    // the picture and then cancels, so nothing is written.
    whenModalShown(QStringLiteral("writesnd"), [&usage](QWidget* w) {
        auto* dialog = qobject_cast<WriteDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("txtName"))->text(),
                  QStringLiteral("Dark Drone"));
        dialog->findChild<QLineEdit*>(QStringLiteral("txtName"))
            ->setText(QStringLiteral("Dark Drone Wide"));
        usage = dialog->usage();
        saveManualPicture(dialog->grab().toImage(), QStringLiteral("write-program"));
        clickButton(dialog, "cmdCancel");
    });
    harness->openWriteProgramDialog();
    EXPECT_TRUE(usage.contains(QStringLiteral("B011 Drone Stack      Chn: 1")));
    EXPECT_TRUE(usage.contains(QStringLiteral("B012 Dark Layers      Chn: 3")));

    trigger("mnuPatchView");
    PatchViewWindow* view = harness->patchView();
    ASSERT_NE(view, nullptr);
    view->findChild<QPushButton*>(QStringLiteral("cmdBank_0"))->click();
    // Section 2 is the third line: the first slot, after the title and a blank line.
    EXPECT_EQ(view->findChild<QPlainTextEdit*>(QStringLiteral("txtPatches"))
                  ->toPlainText()
                  .section(QLatin1Char('\n'), 2, 2),
              QStringLiteral("A001  Warm Poly Pad   "));
    saveManualPicture(framedPicture(view), QStringLiteral("patch-view"));
}

} // namespace
} // namespace veltrix::testing
