/*
 * Builds the full Program bank, Combo bank and Wave Shape set that the bank fuzz targets load
 * files into. Each is made once, on its first call, and then shared. Every record is filled from a
 * seeded byte pattern, so slots hold distinct data.
 */
#include "tests/fuzz/fuzz_records.h"

#include "files/bank_files.h"

namespace veltrix::fuzz {

namespace {

std::string pattern(std::size_t size, int seed) {
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        // Byte i is (seed*31 + i*7) & 0xFF. Seed 1000 starts at 31000 & 0xFF = 24, then 31, 38 and
        // so on.
        s[i] = static_cast<char>((seed * 31 + static_cast<int>(i) * 7) & 0xFF);
    }
    return s;
}

} // namespace

const ProgramBank& fullProgramBank() {
    static const ProgramBank bank = [] {
        ProgramBank b;
        for (int s = 0; s < kSlotsPerBank; ++s) {
            b[s].data = pattern(kProgramDataSize, s);
            b[s].name = defaultProgramName(bankScanNaming(0), s);
        }
        return b;
    }();
    return bank;
}

const ComboBank& fullComboBank() {
    static const ComboBank bank = [] {
        ComboBank b;
        for (int s = 0; s < kSlotsPerBank; ++s) {
            b[s].data = pattern(kComboDataSize, s + 1000);
            // The name is the data's tail from kComboNameOffset, the relation the Combo bank
            // target checks after each load.
            b[s].name = b[s].data.substr(kComboNameOffset);
        }
        return b;
    }();
    return bank;
}

const WaveShapes& fullWaveShapes() {
    static const WaveShapes waves = [] {
        WaveShapes w;
        for (int k = 0; k < kWaveCount; ++k) {
            w[k] = pattern(kWaveDataSize, k + 2000);
        }
        return w;
    }();
    return waves;
}

} // namespace veltrix::fuzz
