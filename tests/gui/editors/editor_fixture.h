#pragma once

// What every editing-window test needs: the instrument data, the catalogue, the Program store
// and a recording output port standing in for the wire.

#include <QApplication>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWidget>
#include <memory>
#include <vector>

#include "app/ui/pick_menu.h"
#include "app/ui/theme.h"
#include "editors/keyboard_player_callbacks.h"
#include "instrument/catalogue.h"
#include "instrument/editor_context.h"
#include "instrument/instrument_data.h"
#include "instrument/messages.h"
#include "instrument/outgoing.h"
#include "instrument/program_store.h"
#include "instrument/views.h"
#include "midi/midi_backend.h"
#include "tests/unit/instrument/recording_views.h"

namespace veltrix::testing {

struct RecordingKeys {
    std::vector<int> pressed;
    std::vector<int> released;
    KeyboardPlayerCallbacks callbacks() {
        return {[this](int k) { pressed.push_back(k); }, [this](int k) { released.push_back(k); }};
    }
};

struct EditorFixture {
    std::unique_ptr<InstrumentData> data = std::make_unique<InstrumentData>();
    Catalogue catalogue;
    Outgoing outgoing{data->state};
    Views views;
    EditorContext context{*data, catalogue, outgoing, views};
    ProgramStore store{context};
    RecordingPort port;
    RecordingKeys keys;
    PickMenuHolder menus{catalogue};

    EditorFixture() {
        theme::install(LookChoice::Light); // the editor's windows as the application shows them
        outgoing.setOutput(&port);
        // As the application wires the pickers: a choice applies to the part being edited.
        menus.setApplyParameter(
            [this](int p, int v) { store.applyParameter(data->state.currentPart, p, v); });
        data->state.instrumentModel = InstrumentModel::PolyVeltrix;
    }

    // Parameter changes on the wire, in order, as (parameter, value).
    [[nodiscard]] std::vector<std::pair<int, int>> parameterChanges() const {
        std::vector<std::pair<int, int>> out;
        for (const Bytes& m : port.sent) {
            const ParsedMessage parsed = parseMessage(m);
            if (parsed.kind == MessageKind::ParameterChange) {
                out.emplace_back(parsed.index, parsed.value);
            }
        }
        return out;
    }

    // A Program whose every parameter holds a distinct in-range value, as the instrument
    // would send it.
    [[nodiscard]] std::string varietyProgram() const {
        std::string d(kProgramDataSize, '\0');
        for (int p = 0; p < kProgramParameterCount; ++p) {
            const int lo = catalogue.minimum(p);
            const int hi = catalogue.maximum(p);
            d[static_cast<std::size_t>(p)] = static_cast<char>(lo + (p * 37 + 11) % (hi - lo + 1));
        }
        for (int s = 0; s < kStepCount; ++s) {
            d[static_cast<std::size_t>(kFirstStepParameter + s)] =
                static_cast<char>(s == 7 ? kStepReset : (s * 13) % 101);
        }
        return d;
    }

    // Delivers a Program from the instrument exactly as the dispatcher does.
    void receive(const std::string& programData) {
        DisplayOnlyScope fromInstrument(data->state);
        store.receiveProgramDump(msg::editBufferDump(programData));
    }
};

// Where a slider draws its handle, so a press grabs it instead of paging.
inline QPoint sliderHandleCentre(QSlider* s) {
    QStyleOptionSlider option;
    option.initFrom(s);
    option.orientation = s->orientation();
    option.minimum = s->minimum();
    option.maximum = s->maximum();
    option.sliderPosition = s->sliderPosition();
    option.sliderValue = s->value();
    option.upsideDown = s->invertedAppearance() != (option.orientation == Qt::Vertical);
    return s->style()
        ->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, s)
        .center();
}

template <typename T> T* find(QWidget* root, const QString& name) {
    return root->findChild<T*>(name);
}

} // namespace veltrix::testing
