/*
 * Converts template lists to and from their files and builds sequence templates from Program data.
 * Wave templates use the shared named-record format, and a Wave Shape bank file is also accepted
 * as a wave template list. Sequence templates are written and read here field by field, using the
 * offsets below. withinCatalogueRanges clamps each value of a sequence template to its parameter's
 * range.
 */
#include "files/template_files.h"

#include <algorithm>

#include "files/bank_files.h"
#include "files/byte_fields.h"
#include "files/named_record_file.h"

namespace veltrix {

namespace {

// A record holds the name, steps, destinations, tempo and clock divide in that order. Each offset
// is the running sum of the fields before it, so the clock divide at 85 is the last of the 86
// bytes.
constexpr std::size_t kStepsOffset = kNameLength;                                     // 16
constexpr std::size_t kDestinationsOffset = kStepsOffset + kStepCount;                // 80
constexpr std::size_t kTempoOffset = kDestinationsOffset + kSequenceDestinationCount; // 84
constexpr std::size_t kClockDivideOffset = kTempoOffset + 1;                          // 85

// Gives 0 past the end, so short or empty Program data yields zeros instead of a read outside the
// string.
std::uint8_t byteAt(const std::string& s, std::size_t i) {
    return i < s.size() ? static_cast<std::uint8_t>(s[i]) : 0;
}

} // namespace

// The data is indexed by parameter number: step i is the byte at kFirstStepParameter + i, and
// destination i is the byte at 56 + i.
SequenceTemplate sequenceTemplateFromProgram(const std::string& name, const std::string& data) {
    SequenceTemplate t;
    t.name = padName(name);
    for (int i = 0; i < kStepCount; ++i) {
        t.steps[i] = byteAt(data, kFirstStepParameter + i);
    }
    for (int i = 0; i < kSequenceDestinationCount; ++i) {
        t.destinations[i] = byteAt(data, kFirstSequenceDestinationParameter + i);
    }
    t.tempo = byteAt(data, kSequencerTempoParameter);
    t.clockDivide = byteAt(data, kSequencerClockDivideParameter);
    return t;
}

SequenceTemplate withinCatalogueRanges(SequenceTemplate t, const Catalogue& catalogue) {
    const auto hold = [&catalogue](std::uint8_t& value, int parameter) {
        // The byte is widened to int so that it compares with the catalogue's int bounds. For a
        // range of 1..16, a stored 0 becomes 1 and a stored 200 becomes 16.
        value = static_cast<std::uint8_t>(std::clamp(
            static_cast<int>(value), catalogue.minimum(parameter), catalogue.maximum(parameter)));
    };
    for (int i = 0; i < kStepCount; ++i) {
        hold(t.steps[static_cast<std::size_t>(i)], kFirstStepParameter + i);
    }
    for (int i = 0; i < kSequenceDestinationCount; ++i) {
        hold(t.destinations[static_cast<std::size_t>(i)], kFirstSequenceDestinationParameter + i);
    }
    hold(t.tempo, kSequencerTempoParameter);
    hold(t.clockDivide, kSequencerClockDivideParameter);
    return t;
}

Bytes buildWaveTemplateFile(const std::vector<WaveTemplate>& templates) {
    return buildNamedRecordFile(templates, &WaveTemplate::wave, kWaveDataSize);
}

ReadResult<std::vector<WaveTemplate>> parseWaveTemplateFile(const Bytes& file) {
    // Bank sizes are tested first because these files would otherwise be split into 272-byte
    // records; 8192 bytes would give 30 templates.
    if (isWaveBankFileSize(file.size())) {
        auto waves = wavesOfWaveBankFile(file);
        if (!waves) {
            return waves.refusal();
        }
        std::vector<WaveTemplate> out;
        for (auto& wave : *waves) {
            // Bank waves have no names, so each template gets 16 spaces.
            out.push_back({std::string(kNameLength, ' '), std::move(wave)});
        }
        return out;
    }
    if (file.size() < kWaveTemplateSize) {
        return refusal::tooShort(file.size(), kWaveTemplateSize);
    }
    return parseNamedRecordFile(file, &WaveTemplate::wave, kWaveDataSize);
}

Bytes buildSequenceTemplateFile(const std::vector<SequenceTemplate>& templates) {
    Bytes out;
    out.reserve(templates.size() * kSequenceTemplateSize);
    for (const auto& t : templates) {
        // Writes the name as a 16-byte field filled with spaces, then the rest in the order the
        // offsets above read it back.
        appendField(out, t.name, kNameLength, ' ');
        out.insert(out.end(), t.steps.begin(), t.steps.end());
        out.insert(out.end(), t.destinations.begin(), t.destinations.end());
        out.push_back(t.tempo);
        out.push_back(t.clockDivide);
    }
    return out;
}

ReadResult<std::vector<SequenceTemplate>> parseSequenceTemplateFile(const Bytes& file) {
    if (file.size() < kSequenceTemplateSize) {
        return refusal::tooShort(file.size(), kSequenceTemplateSize);
    }
    std::vector<SequenceTemplate> out;
    // Only whole records count: 180 bytes give 2 templates and the last 8 bytes are ignored.
    const std::size_t count = file.size() / kSequenceTemplateSize;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto at = file.begin() + static_cast<std::ptrdiff_t>(i * kSequenceTemplateSize);
        SequenceTemplate t;
        // Takes the name as its 16 raw bytes, padding included.
        t.name.assign(at, at + kNameLength);
        std::copy_n(at + kStepsOffset, kStepCount, t.steps.begin());
        std::copy_n(at + kDestinationsOffset, kSequenceDestinationCount, t.destinations.begin());
        t.tempo = at[kTempoOffset];
        t.clockDivide = at[kClockDivideOffset];
        out.push_back(std::move(t));
    }
    return out;
}

} // namespace veltrix
