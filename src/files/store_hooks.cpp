/*
 * Fills the file commands' hooks with lambdas that reach the stores, the bank and status windows,
 * and the main window. The lambdas hold references to stores, views and data, so these must
 * outlive the hooks.
 */
#include "files/store_hooks.h"

namespace veltrix {

void redrawUserWaves(WaveStore& waves, EditorContext& context) {
    InstrumentData& data = context.data;
    const WavePoints editing = data.wavePoints;
    // Only waves from kFirstUserWave up to kWaveCount - 1 are drawn. The editor is looked up on
    // each pass and is skipped while it is closed.
    for (int w = kFirstUserWave; w < kWaveCount; ++w) {
        waves.loadWorkingWave(data.waveShapes[w]);
        waves.drawThumbnail(w);
        if (WaveEditorView* editor = context.views.openWaveEditor()) {
            editor->redrawSmallDisplay(w);
        }
    }
    // Puts back the wave points copied before the loop, so whatever the loading changed in them is
    // undone.
    data.wavePoints = editing;
}

void connectStores(FileCommandHooks& hooks, Stores& stores, EditorContext& context) {
    // Views are looked up at call time: windows register themselves after this runs.
    Views& views = context.views;
    InstrumentData& data = context.data;
    hooks.sendProgramToEditBuffer = [&stores](const std::string& d, const std::string& name) {
        stores.program.sendProgramToEditBuffer(d, name, true);
    };
    hooks.sendCombo = [&stores](const std::string& d, const std::string& name) {
        stores.combo.sendCombo(d, name);
    };
    hooks.showStatusA = [&views](const std::string& text) {
        if (views.status != nullptr) {
            views.status->showFieldA(text);
        }
    };
    // Rewrites the names of all kSlotsPerBank slots of the one bank that changed; nothing happens
    // while no bank window is open.
    hooks.programBankChanged = [&views, &data](int bank) {
        if (views.programBank == nullptr) {
            return;
        }
        for (int s = 0; s < kSlotsPerBank; ++s) {
            views.programBank->setRowName(bank, s, data.programBanks[bank][s].name);
        }
    };
    hooks.comboBankChanged = [&views, &data](int bank) {
        if (views.comboBank == nullptr) {
            return;
        }
        for (int s = 0; s < kSlotsPerBank; ++s) {
            views.comboBank->setRowName(bank, s, data.comboBanks[bank][s].name);
        }
    };
    hooks.userWavesChanged = [&stores, &context] { redrawUserWaves(stores.wave, context); };
    // A busy hook that is already set, such as the busy pointer from installDialogHooks, is kept;
    // this one serves only when none is set.
    if (!hooks.setBusy) {
        hooks.setBusy = [&views](bool busy) {
            if (views.mainWindow != nullptr) {
                views.mainWindow->setBusy(busy);
            }
        };
    }
}

} // namespace veltrix
