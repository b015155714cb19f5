#pragma once

// What the manual's pictures show: the simulated instrument's banks with names a musician
// would give, read into the editor, and one of those Programs chosen in the bank list so the
// editor holds it as it would after a click on the slot.

#include <QApplication>
#include <QMdiSubWindow>
#include <QTest>

#include <array>

#include "editors/ui/program_editor_window.h"
#include "library/ui/bank_grid.h"
#include "library/ui/program_bank_window.h"
#include "shell_fixture.h"

namespace veltrix::testing {

inline constexpr std::array<const char*, 16> kManualProgramNames = {
    "Warm Poly Pad", "Acid Bass",    "Glass Bells",  "Sync Lead",   "Dark Drone", "Pluck Seq",
    "Brass Stab",    "Noise Sweep",  "Vox Formant",  "Hollow Keys", "Sub Bass",   "Arp Machine",
    "Tine Piano",    "Metal Groove", "Slow Strings", "Feedback FX"};

// Names the first slots of bank A on the instrument and reads every bank into the editor.
inline void nameAndReadBanks(EditorApplication& harness, SimulatedInstrument& instrument) {
    for (std::size_t i = 0; i < kManualProgramNames.size(); ++i) {
        ProgramRecord p = instrument.program(0, static_cast<int>(i));
        p.name = padName(kManualProgramNames[i]);
        instrument.setProgram(0, static_cast<int>(i), p);
    }
    instrument.copyMemoryTo(harness.data());
    harness.programBank()->fillFromBanks();
}

// Chooses a slot of bank A as a click does, and waits until the editor shows its Program.
inline bool chooseProgram(EditorApplication& harness, int slot) {
    BankGrid* grid = harness.programBank()->grid(0);
    grid->selectRow(slot);
    const std::string name = padName(kManualProgramNames.at(static_cast<std::size_t>(slot)));
    return QTest::qWaitFor([&] { return harness.stores().program.currentName() == name; },
                           kStartTimeoutMs);
}

// The window as the user sees it: inside its frame when it has one.
inline QImage framedPicture(QWidget* w) {
    QApplication::processEvents();
    auto* frame = qobject_cast<QMdiSubWindow*>(w->parentWidget());
    return (frame != nullptr ? static_cast<QWidget*>(frame) : w)->grab().toImage();
}

} // namespace veltrix::testing
