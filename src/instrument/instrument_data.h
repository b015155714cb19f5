#pragma once

// The editor's mirror of the instrument's memory and the editor's own state. One
// InstrumentData object exists per running editor; it is created before any window and handed
// to whoever needs it. Every table has a fixed size and is never reallocated.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "instrument/bytes.h"

namespace veltrix {

inline constexpr int kProgramParameterCount = 128;
inline constexpr int kStepCount = 64;
inline constexpr int kStepsPerSequence = 16;
inline constexpr int kSequenceCount = 4;
inline constexpr int kProgramDataSize = kProgramParameterCount + kStepCount; // 192
inline constexpr int kFirstStepParameter = kProgramParameterCount;           // 128
inline constexpr int kNameLength = 16;
inline constexpr int kProgramBankCount = 4;
inline constexpr int kComboBankCount = 3;
inline constexpr int kComboBankTableSize = 4; // room for a fourth bank that nothing uses
inline constexpr int kSlotsPerBank = 128;
inline constexpr int kPartCount = 4;
inline constexpr int kComboSettingsPerPart = 16;
inline constexpr int kComboSectionCount = 5; // four parts and the name
inline constexpr int kComboDataSize = kComboSectionCount * kComboSettingsPerPart; // 80
inline constexpr int kComboNameOffset = kPartCount * kComboSettingsPerPart;       // 64
inline constexpr int kMainSettingsCells = 21;
inline constexpr int kMainSettingsVeltrix = 16;
inline constexpr int kMainSettingsPoly = 18;
inline constexpr int kWaveCount = 128;
inline constexpr int kFactoryWaveCount = 96;
inline constexpr int kFirstUserWave = 96;
inline constexpr int kUserWaveCount = 32;
inline constexpr int kWavePointCount = 128;
inline constexpr int kWaveDataSize = 2 * kWavePointCount;  // 256
inline constexpr int kWaveThumbnailCount = kWaveCount + 1; // the last one is the template wave
inline constexpr int kPhantomBankCount = 15;
inline constexpr int kLibrarySize = 10001; // room made at start; the library grows past it
// Collections of hundreds of thousands of sounds exist; a library file of this many is 230 MB.
inline constexpr int kLibraryCapacity = 1'000'000;
inline constexpr int kMorpherSlotCount = 128;
inline constexpr int kOffspringCount = 128;

inline constexpr std::uint8_t kStepReset = 101; // "RST"
inline constexpr std::uint8_t kStepOff = 102;   // "OFF", sequence 1 only

enum class InstrumentModel : std::int16_t { Veltrix = 10, PolyVeltrix = 11 };

// One sound: 128 parameters followed by the 64 sequencer steps, and its name.
struct ProgramRecord {
    std::string data;       // 192 bytes when the slot holds a Program, otherwise empty
    std::string name;       // 16 characters, blank-padded
    std::string category;   // library category number as decimal text; empty outside the library
    std::int16_t valid = 0; // -1 in a clipboard entry that holds a Program
    std::int16_t spare = 0;

    [[nodiscard]] bool isEmpty() const { return data.size() != kProgramDataSize; }
    bool operator==(const ProgramRecord&) const = default;
};

struct ComboRecord {
    std::string data; // 80 bytes: 4 x 16 part settings, then the 16 name characters
    std::string name; // the same 16 characters as data bytes 64..79
    std::int16_t spare = 0;

    [[nodiscard]] bool isEmpty() const { return data.size() != kComboDataSize; }
    bool operator==(const ComboRecord&) const = default;
};

using ProgramBank = std::array<ProgramRecord, kSlotsPerBank>;
using ProgramBanks = std::array<ProgramBank, kProgramBankCount>;
using ComboBank = std::array<ComboRecord, kSlotsPerBank>;
using ComboBanks = std::array<ComboBank, kComboBankTableSize>;

// One part's working copy of a Program: parameters 0..127 then steps 0..63, as in the Data.
using EditBuffer = std::array<std::int16_t, kProgramDataSize>;
using EditBuffers = std::array<EditBuffer, kPartCount>;

// Five sections of 16 cells: parts 1..4, then the name characters.
using ComboEditBuffer =
    std::array<std::array<std::int16_t, kComboSettingsPerPart>, kComboSectionCount>;

using MainSettings = std::array<std::int16_t, kMainSettingsCells>;

// Wave number 0..127 -> 256-byte string of 128 little-endian signed samples; empty = silence.
using WaveShapes = std::array<std::string, kWaveCount>;

// The wave being shown or edited, points in offset form 0..65535; cell 128 closes the drawing.
using WavePoints = std::array<double, kWavePointCount + 1>;

// A drawn wave for a list or button: one y value per point, in offset form 0..65535, on a
// canvas 128 units wide; the 129th point ends the closing segment at the right edge.
using WaveThumbnail = std::array<std::uint16_t, kWavePointCount + 1>;

struct ProgramClipboard {
    std::vector<ProgramRecord> entries; // entry 0 is the one the main window copies and pastes
    int count = 0;
    bool hasContent = false;
};

struct EditorState {
    InstrumentModel instrumentModel = InstrumentModel::PolyVeltrix;
    int comboMode = 0; // 0 Program mode, 1 Combo mode (Poly-Veltrix only)
    int currentPart = 0;
    int currentProgramBank = 0;
    int currentProgramSlot = 0;
    int currentComboBank = 0;
    int currentComboSlot = 0;
    bool displayOnly = false;
    bool bulkTransfer = false;
    int bulkJob = 0;
    bool offlineEditing = false;
    bool sysExMonitor = false;
    int sequenceLength = kStepsPerSequence;
    // The model the instrument named in its last device inquiry reply; unknown until one came.
    // Bulk jobs check it against instrumentModel, the user's choice.
    std::optional<InstrumentModel> reportedModel;

    [[nodiscard]] bool isPoly() const { return instrumentModel == InstrumentModel::PolyVeltrix; }
    [[nodiscard]] bool inComboMode() const { return comboMode == 1; }
};

// Bulk job numbers kept in EditorState::bulkJob.
namespace bulkjob {
inline constexpr int kNone = 0;
inline constexpr int kProgramBankA = 1; // 1..4: Program bank A..D
inline constexpr int kUserWaves = 6;
inline constexpr int kAllPrograms = 7;
inline constexpr int kEverything = 8;
inline constexpr int kComboBankA = 9; // 9..11: Combo bank A..C
inline constexpr int kAllCombos = 12;
} // namespace bulkjob

// The settings of one Combo part, by setting number.
namespace combo {
inline constexpr int kPolyVoices = 0;
inline constexpr int kProgramSlot = 1;
inline constexpr int kProgramBank = 2;
inline constexpr int kMidiMode = 3;
inline constexpr int kMidiChannel = 4;
inline constexpr int kSequencer = 5;
inline constexpr int kTempo = 6;
inline constexpr int kClockDivide = 7;
inline constexpr int kTriggerSelect = 8;
inline constexpr int kTranspose = 9;
inline constexpr int kFineFrequency = 10;
inline constexpr int kVolume = 11;
inline constexpr int kLowKey = 12;
inline constexpr int kHighKey = 13;
inline constexpr int kLowVelocity = 14;
inline constexpr int kHighVelocity = 15;
} // namespace combo

// Step s (1..16) of sequence q (1..4).
constexpr int stepIndex(int sequence, int step) {
    return kStepsPerSequence * (sequence - 1) + (step - 1);
}
// The largest value a step may hold: OFF exists only in sequence 1.
constexpr int stepMaximum(int stepIdx) {
    return stepIdx < kStepsPerSequence ? kStepOff : kStepReset;
}

// "A001".."D128"
std::string slotLabel(int bank, int slot);
// 16 characters: cut or padded with blanks on the right.
std::string padName(const std::string& name);

ProgramRecord initialProgram();
ComboRecord initialCombo();

// Copies between records and buffers.
EditBuffer editBufferFromData(const std::string& data); // data must be 192 bytes
std::string dataFromEditBuffer(const EditBuffer& buffer);
ComboEditBuffer comboEditBufferFromData(const std::string& data); // data must be 80 bytes
std::string dataFromComboEditBuffer(const ComboEditBuffer& buffer);

// Wave Shape string (possibly empty) -> 128 signed samples.
std::array<std::int16_t, kWavePointCount> waveSamples(const std::string& wave);
std::string waveFromSamples(const std::array<std::int16_t, kWavePointCount>& samples);

// The one process-wide store of instrument data. Large tables live on the heap, held once.
struct InstrumentData {
    InstrumentData();

    ProgramBanks programBanks;
    EditBuffers editBuffers{};
    ComboBanks comboBanks;
    ComboEditBuffer comboEditBuffer{};
    MainSettings mainSettings{};
    WaveShapes waveShapes;
    WavePoints wavePoints{};
    std::array<WaveThumbnail, kWaveThumbnailCount> waveThumbnails{};
    EditorState state;

    ProgramClipboard programClipboard;
    ComboRecord comboClipboard;
    bool comboClipboardFull = false;

    std::vector<std::array<ProgramRecord, kSlotsPerBank>> phantomBanks; // 15 banks
    // Entries 0 .. libraryCount-1 are the library; the vector grows as entries are added, up to
    // libraryCapacity.
    std::vector<ProgramRecord> library;
    int libraryCount = 0;
    std::size_t libraryCapacity = kLibraryCapacity;
    std::vector<ProgramRecord> morpherSlots; // 128
    std::vector<ProgramRecord> offspring;    // 128

    // Envelope editors keep a snapshot and a swap copy of the 128 parameters of each part.
    std::array<std::array<std::int16_t, kProgramParameterCount>, kPartCount> envelopeSnapshot{};
    std::array<std::array<std::int16_t, kProgramParameterCount>, kPartCount> envelopeSwap{};

    // The name of the Program being edited, per part (an edit buffer has no name of its own).
    std::array<std::string, kPartCount> editName;

    [[nodiscard]] EditBuffer& currentBuffer() { return editBuffers[state.currentPart]; }
    [[nodiscard]] int mainSettingsCount() const {
        return state.isPoly() ? kMainSettingsPoly : kMainSettingsVeltrix;
    }
};

} // namespace veltrix
