#pragma once

// Template lists of the Wave Shape editor (.qwt: named Wave Shapes) and of the sequencer
// window (.qsq: named step sequences with their sequencer settings), held back to back
// without a header.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "files/file_refusal.h"
#include "instrument/bytes.h"
#include "instrument/catalogue.h"
#include "instrument/instrument_data.h"

namespace veltrix {

inline constexpr std::size_t kWaveTemplateSize = kNameLength + kWaveDataSize; // 272
inline constexpr std::size_t kSequenceTemplateSize = 86;
inline constexpr int kSequenceDestinationCount = 4;
inline constexpr int kFirstSequenceDestinationParameter = 56; // 56..59
inline constexpr int kSequencerTempoParameter = 66;
inline constexpr int kSequencerClockDivideParameter = 67;

struct WaveTemplate {
    std::string name; // 16 characters
    std::string wave; // 256 bytes
    bool operator==(const WaveTemplate&) const = default;
};

struct SequenceTemplate {
    std::string name; // 16 characters
    std::array<std::uint8_t, kStepCount> steps{};
    std::array<std::uint8_t, kSequenceDestinationCount> destinations{};
    std::uint8_t tempo = 0;
    std::uint8_t clockDivide = 0;
    bool operator==(const SequenceTemplate&) const = default;
};

// The template a Program's data gives: its steps, destinations, tempo and clock divide.
SequenceTemplate sequenceTemplateFromProgram(const std::string& name, const std::string& data);
// The template with every value held within its parameter's range in the catalogue, as it is
// applied: one from an empty bank slot holds zeros (no tempo, no clock divide), a file anything.
SequenceTemplate withinCatalogueRanges(SequenceTemplate t, const Catalogue& catalogue);

Bytes buildWaveTemplateFile(const std::vector<WaveTemplate>& templates);
// A raw (8192) or SysEx (9600) Wave Shape bank gives 32 templates with blank names; any other
// size one template per whole 272-byte record. Refused without one whole record, and for a
// SysEx bank that is none.
ReadResult<std::vector<WaveTemplate>> parseWaveTemplateFile(const Bytes& file);

Bytes buildSequenceTemplateFile(const std::vector<SequenceTemplate>& templates);
// One template per whole 86-byte record; refused without one.
ReadResult<std::vector<SequenceTemplate>> parseSequenceTemplateFile(const Bytes& file);

} // namespace veltrix
