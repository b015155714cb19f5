// Pictures of the Program editing windows for the user manual (docs/manual): the Program
// editor holding a Program chosen in the bank list, the VCA envelope editor, the sequencer
// functions and the comparison of the edit buffer with a stored Program. Each must show
// something, and each window must hold what the page says it holds.

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QTreeWidget>

#include "../shell/manual_content.h"
#include "editors/ui/program_compare_view.h"
#include "editors/ui/sequencer_functions_window.h"
#include "editors/ui/sequencer_window.h"
#include "tests/support/screenshots.h"

namespace veltrix::testing {
namespace {

constexpr int kFilterFrequency = 16;
constexpr int kResonance = 22;
constexpr int kVcaAttack = 26;
constexpr int kVcaRelease = 29;
constexpr int kLfo1Frequency = 40;

TEST_F(Shell, ProgramEditingWindowsDrawTheirManualPictures) {
    MainWindow& main = startAndWait();
    main.resize(1480, 1000);
    nameAndReadBanks(*harness, simulator->instrument());
    ASSERT_TRUE(chooseProgram(*harness, 0));

    ProgramEditorWindow* editor = harness->programEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->findChild<QLabel*>(QStringLiteral("CurSndT"))->text().trimmed(),
              QStringLiteral("Warm Poly Pad"));
    editor->resize(1240, 900);
    saveManualPicture(framedPicture(editor), QStringLiteral("program-editor"));

    harness->openEnvelopeEditor(2);
    auto* vca = main.findChild<QWidget*>(QStringLiteral("CN_env2"));
    ASSERT_NE(vca, nullptr);
    EXPECT_TRUE(vca->windowTitle().startsWith(QStringLiteral("VCA Envelope")));
    saveManualPicture(framedPicture(vca), QStringLiteral("envelope-editor"));
    vca->close();

    harness->openSequencer();
    harness->openSequencerFunctions(0);
    SequencerFunctionsWindow* functions = harness->sequencerFunctions();
    ASSERT_NE(functions, nullptr);
    EXPECT_GT(functions->findChild<QListWidget*>()->count(), 0);
    saveManualPicture(framedPicture(functions), QStringLiteral("sequencer-functions"));
    functions->close();
    harness->sequencer()->close();

    // The edit buffer after a few turns of the knobs, against the Program as it is stored.
    const ProgramRecord stored = harness->data().programBanks[0][0];
    ProgramRecord edited;
    edited.data = harness->stores().program.editBufferData();
    edited.name = harness->stores().program.currentName();
    const auto turn = [&edited](int parameter, int by) {
        auto& byte = edited.data[static_cast<std::size_t>(parameter)];
        byte = static_cast<char>(byte >= by ? byte - by : byte + by);
    };
    turn(kFilterFrequency, 20);
    turn(kResonance, 15);
    turn(kVcaAttack, 30);
    turn(kVcaRelease, 25);
    turn(kLfo1Frequency, 40);
    harness->openProgramCompare(edited, QStringLiteral("Edit buffer"), stored,
                                QStringLiteral("A001"));
    ProgramCompareWindow* compare = harness->programCompareWindow();
    ASSERT_NE(compare, nullptr);
    EXPECT_EQ(compare->view()->summary(), QStringLiteral("5 parameters differ."));
    compare->parentWidget()->resize(560, 420);
    saveManualPicture(framedPicture(compare), QStringLiteral("program-compare"));
}

} // namespace
} // namespace veltrix::testing
