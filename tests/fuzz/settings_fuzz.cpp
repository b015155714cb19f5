// The settings file: any text gives settings whose file reads back without a fault, every
// text the user typed (Cubase and Cakewalk paths, category names, recent files) survives,
// and writing what was read gives the same file again.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/settings_file.h"
#include "tests/fuzz/fuzz_check.h"

using namespace veltrix;

namespace {

// Everything read from the file that a rewrite must keep.
bool sameReadValues(Settings& a, Settings& b) {
    return a.midiInPort == b.midiInPort && a.midiOutPort == b.midiOutPort &&
           a.programBankWide == b.programBankWide && a.playVelocity == b.playVelocity &&
           a.globalMidiChannel == b.globalMidiChannel && a.keyboardInPort == b.keyboardInPort &&
           a.playChannel == b.playChannel && a.receivePacingPrograms == b.receivePacingPrograms &&
           a.transmitPacingAll == b.transmitPacingAll && a.model == b.model &&
           a.background == b.background && a.midiClockSensing == b.midiClockSensing &&
           a.midiThru == b.midiThru && a.morpherController == b.morpherController &&
           a.morpherChannel == b.morpherChannel && a.cubasePath == b.cubasePath &&
           a.cakewalkPath == b.cakewalkPath && a.categoryNames == b.categoryNames &&
           std::equal(a.recentAllData().begin(), a.recentAllData().end(),
                      b.recentAllData().begin()) &&
           std::equal(a.recentLibrary().begin(), a.recentLibrary().end(),
                      b.recentLibrary().begin());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    Settings read;
    applySettingsText(text, read);
    for (int line = 0; line < kSettingsLineCount; ++line) {
        VELTRIX_FUZZ_CHECK(read.lines[line].find_first_of("\r\n") == std::string::npos);
    }

    const std::string written = settingsFileText(read);
    Settings again;
    VELTRIX_FUZZ_CHECK(applySettingsText(written, again));
    VELTRIX_FUZZ_CHECK(sameReadValues(read, again));
    // Line 30 repeats line 29 as it was read, so the second writing is the fixed point.
    const std::string rewritten = settingsFileText(again);
    Settings third;
    VELTRIX_FUZZ_CHECK(applySettingsText(rewritten, third));
    VELTRIX_FUZZ_CHECK(settingsFileText(third) == rewritten);
    return 0;
}
