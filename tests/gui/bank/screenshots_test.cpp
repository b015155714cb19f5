// Pictures of the bank window, the write dialog and the patch view in build/screenshots, and
// of the main window with the bank window beside the Program editor.

#include <QApplication>
#include <QLineEdit>

#include "../shell/shell_fixture.h"
#include "app/ui/theme.h"
#include "library/ui/bank_grid.h"
#include "library/ui/patch_view_window.h"
#include "library/ui/program_bank_window.h"
#include "library/ui/write_dialog.h"
#include "tests/support/screenshots.h"

namespace veltrix::testing {
namespace {

// Every picture goes through saveScreenshot under the given name.
void save(QWidget* window, const QString& name) {
    saveScreenshot(window, name);
}

// Drives the bank window and dialogs through several states and saves a picture of each state
// before moving on, so each step relies on the window state left by the steps before it.
TEST_F(Shell, BankWindowsRenderIntoPictures) {
    MainWindow& main = startAndWait();
    // The simulator's memory, as after "Receive All Programs".
    simulator->instrument().copyMemoryTo(harness->data());
    ProgramBankWindow& bank = *harness->programBank();
    // Rebuilt after the memory copy so that the grids show the simulator's programs rather than
    // the harness's earlier contents.
    bank.fillFromBanks();
    main.resize(1480, 940);
    bank.selectSlot(0, 6, false);
    bank.grid(0)->setFocus();
    // Lets the resize, selection and focus changes take effect before the first pictures are
    // taken.
    QApplication::processEvents();
    save(&main, QStringLiteral("Qmain_with_SndB"));
    save(&bank, QStringLiteral("SndB_narrow"));

    theme::install(LookChoice::Dark);
    bank.setFilterText(QStringLiteral("B0"));
    save(&bank, QStringLiteral("SndB_filter_dark"));
    // The filter is cleared and the light theme restored right after the dark picture, so the wide
    // pictures are unfiltered and light.
    bank.setFilterText({});
    theme::install(LookChoice::Light);

    bank.setWidthMode(ProgramBankWindow::WidthMode::Wide);
    bank.selectSlot(2, 3, true);
    save(&bank, QStringLiteral("SndB_wide"));
    save(&main, QStringLiteral("Qmain_with_SndB_wide"));
    // Back to Narrow so that the main window's width is left as it was for the dialog pictures.
    bank.setWidthMode(ProgramBankWindow::WidthMode::Narrow);

    // Fills Combo slot A's third entry from initialCombo only when it is empty; otherwise its data
    // is assigned to itself and stays unchanged.
    harness->data().comboBanks[0][2].data = harness->data().comboBanks[0][2].isEmpty()
                                                ? initialCombo().data
                                                : harness->data().comboBanks[0][2].data;
    WriteDialog dialog(WriteDialog::Kind::Program, harness->context(), harness->stores(), &main);
    dialog.show();
    save(&dialog, QStringLiteral("writesnd"));
    // Each dialog is hidden before the next one is shown, so every picture holds a single dialog.
    dialog.hide();
    WriteDialog combo(WriteDialog::Kind::Combo, harness->context(), harness->stores(), &main);
    combo.show();
    save(&combo, QStringLiteral("writeCMB"));
    combo.hide();

    trigger("mnuPatchView");
    harness->patchView()->showBank(1);
    save(harness->patchView(), QStringLiteral("PatchView"));
    // Returns to the desktop look so that later tests do not inherit the forced light theme.
    theme::install(LookChoice::FollowDesktop);
}

} // namespace
} // namespace veltrix::testing
