/*
 * Holds the fixed-size record formats and the instrument data's start state. It formats slots and
 * names, builds the initial Program and Combo, and converts between raw data strings and edit
 * buffers or 16-bit wave samples. The constructor sizes the containers and starts the Combo edit
 * buffer on the initial Combo.
 */
#include "instrument/instrument_data.h"

#include <cstdio>

namespace veltrix {

namespace {
constexpr std::array<std::int16_t, kComboSettingsPerPart> kInitialComboPart = {
    0, 0, 0, 3, 0, 0, 120, 0, 0, 36, 50, 100, 0, 127, 0, 127};
constexpr int kInitialFirstPartVoices = 4; // shown as "MONO"
} // namespace

// Bank 1, slot 4 gives "B005": the bank is shown as a letter and the slot counts from 1.
std::string slotLabel(int bank, int slot) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%c%03d", static_cast<char>('A' + bank), slot + 1);
    return buf;
}

// Cuts longer names to kNameLength and pads shorter ones with spaces, so every stored name has the
// same length.
std::string padName(const std::string& name) {
    std::string out = name.substr(0, kNameLength);
    out.resize(kNameLength, ' ');
    return out;
}

ProgramRecord initialProgram() {
    ProgramRecord r;
    r.data.assign(kProgramDataSize, '\0');
    r.name.assign(kNameLength, ' ');
    return r;
}

// Each of the four parts gets the same default settings, except part 0's voice setting; after them
// come kNameLength blank name bytes.
ComboRecord initialCombo() {
    ComboRecord r;
    r.data.reserve(kComboDataSize);
    for (int part = 0; part < kPartCount; ++part) {
        for (int s = 0; s < kComboSettingsPerPart; ++s) {
            std::int16_t v = kInitialComboPart[s];
            if (part == 0 && s == combo::kPolyVoices) {
                v = kInitialFirstPartVoices;
            }
            r.data.push_back(static_cast<char>(v));
        }
    }
    r.data.append(kNameLength, ' ');
    r.name.assign(kNameLength, ' ');
    return r;
}

// Shorter data leaves the remaining values at zero, and bytes beyond kProgramDataSize are ignored.
EditBuffer editBufferFromData(const std::string& data) {
    EditBuffer b{};
    for (int i = 0; i < kProgramDataSize && i < static_cast<int>(data.size()); ++i) {
        b[i] = static_cast<std::uint8_t>(data[i]);
    }
    return b;
}

std::string dataFromEditBuffer(const EditBuffer& buffer) {
    std::string s(kProgramDataSize, '\0');
    for (int i = 0; i < kProgramDataSize; ++i) {
        s[i] = static_cast<char>(static_cast<std::uint8_t>(buffer[i]));
    }
    return s;
}

// Byte i goes to section i / 16 and setting i % 16, so byte 37 is part 2, setting 5;
// dataFromComboEditBuffer reverses this.
ComboEditBuffer comboEditBufferFromData(const std::string& data) {
    ComboEditBuffer b{};
    for (int i = 0; i < kComboDataSize && i < static_cast<int>(data.size()); ++i) {
        b[i / kComboSettingsPerPart][i % kComboSettingsPerPart] =
            static_cast<std::uint8_t>(data[i]);
    }
    return b;
}

std::string dataFromComboEditBuffer(const ComboEditBuffer& buffer) {
    std::string s(kComboDataSize, '\0');
    for (int i = 0; i < kComboDataSize; ++i) {
        s[i] = static_cast<char>(static_cast<std::uint8_t>(
            buffer[i / kComboSettingsPerPart][i % kComboSettingsPerPart]));
    }
    return s;
}

// Each sample is two bytes, low byte first: 0x34, 0x12 gives 0x1234, and 0xFF, 0xFF gives -1. Data
// shorter than kWaveDataSize gives all zeros.
std::array<std::int16_t, kWavePointCount> waveSamples(const std::string& wave) {
    std::array<std::int16_t, kWavePointCount> out{};
    if (wave.size() < kWaveDataSize) {
        return out;
    }
    for (int i = 0; i < kWavePointCount; ++i) {
        const auto lo = static_cast<std::uint8_t>(wave[2 * i]);
        const auto hi = static_cast<std::uint8_t>(wave[2 * i + 1]);
        out[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
    }
    return out;
}

// The reverse of waveSamples: each sample is split into its low byte and then its high byte.
std::string waveFromSamples(const std::array<std::int16_t, kWavePointCount>& samples) {
    std::string s(kWaveDataSize, '\0');
    for (int i = 0; i < kWavePointCount; ++i) {
        const auto u = static_cast<std::uint16_t>(samples[i]);
        s[2 * i] = static_cast<char>(u & 0xFF);
        s[2 * i + 1] = static_cast<char>(u >> 8);
    }
    return s;
}

// The phantom banks, library, morpher slots and offspring start at their fixed counts, and the
// Program clipboard has one entry per bank slot.
InstrumentData::InstrumentData()
    : phantomBanks(kPhantomBankCount), library(kLibrarySize), morpherSlots(kMorpherSlotCount),
      offspring(kOffspringCount) {
    programClipboard.entries.resize(kSlotsPerBank);
    // The editor starts on a playable Combo, not on one of zero volume and empty zones.
    comboEditBuffer = comboEditBufferFromData(initialCombo().data);
    for (auto& n : editName) {
        n.assign(kNameLength, ' ');
    }
}

} // namespace veltrix
