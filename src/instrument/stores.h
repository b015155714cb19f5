#pragma once

// The four stores together, built on one context; what the dispatcher, the queues and the
// windows are handed.

#include "instrument/combo_store.h"
#include "instrument/editor_context.h"
#include "instrument/main_settings_store.h"
#include "instrument/program_store.h"
#include "instrument/wave_store.h"

namespace veltrix {

struct Stores {
    explicit Stores(EditorContext& context)
        : program(context), combo(context, program), mainSettings(context), wave(context) {
        mainSettings.setAfterDump([this] { combo.mainSettingsReceived(); });
    }
    Stores(const Stores&) = delete;
    Stores& operator=(const Stores&) = delete;

    ProgramStore program;
    ComboStore combo;
    MainSettingsStore mainSettings;
    WaveStore wave;
};

} // namespace veltrix
