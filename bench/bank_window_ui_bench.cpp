// The Program bank window with its four lists: filling them from the banks in memory (512
// names, as after a bank receive or an all-data load) and switching to another bank, with and
// without the repaint that follows; and the name filter over all 512 names.

#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>

#include "app/ui/pick_menu.h"
#include "instrument/catalogue.h"
#include "instrument/editor_context.h"
#include "instrument/stores.h"
#include "library/program_filter.h"
#include "library/ui/program_bank_window.h"

namespace veltrix {
namespace {

struct Editor {
    std::unique_ptr<InstrumentData> data = std::make_unique<InstrumentData>();
    Catalogue catalogue;
    Outgoing out{data->state};
    Views views;
    EditorContext ctx{*data, catalogue, out, views};
    Stores stores{ctx};
    PickMenuHolder menus{catalogue};
    ProgramBankWindow window{ctx, stores, menus, {}};

    Editor() {
        window.resize(window.sizeHint().width(), 700);
        window.show();
        QApplication::processEvents();
    }
    // Two sets of names, so every fill really changes every row.
    void name(int set) {
        static const char* const words[] = {"Bass", "Lead", "Pad ", "Keys", "Drum", "Brass"};
        for (int b = 0; b < kProgramBankCount; ++b) {
            for (int s = 0; s < kSlotsPerBank; ++s) {
                data->programBanks[static_cast<std::size_t>(b)][static_cast<std::size_t>(s)].name =
                    padName(std::string(words[(b + s + set) % 6]) + " " + std::to_string(s));
            }
        }
    }
};

// Argument 1: with the repaint of the list that comes to the front.
void BM_FillFourListsAndSwitchBank(benchmark::State& state) {
    Editor e;
    const bool paint = state.range(0) != 0;
    int set = 0;
    for (auto _ : state) {
        state.PauseTiming();
        e.name(++set);
        state.ResumeTiming();
        e.window.fillFromBanks();
        e.window.showCurrentBank(set % kProgramBankCount);
        if (paint) {
            e.window.repaint();
            QApplication::processEvents();
        }
    }
}
BENCHMARK(BM_FillFourListsAndSwitchBank)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_FilterOver512Names(benchmark::State& state) {
    Editor e;
    e.name(0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(slotsMatching(e.data->programBanks, "bass"));
    }
}
BENCHMARK(BM_FilterOver512Names)->Unit(benchmark::kMicrosecond);

// Typing into the filter box: the search and the refilled result list.
void BM_FilterBoxOver512Names(benchmark::State& state) {
    Editor e;
    e.name(0);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        e.window.setFilterText(flip ? QStringLiteral("bass") : QStringLiteral("lead"));
    }
}
BENCHMARK(BM_FilterBoxOver512Names)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace veltrix
