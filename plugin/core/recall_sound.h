#pragma once

// The one sound the recall plugin keeps in a DAW project: a Program of either model, or a
// Poly-Veltrix Combo with the Programs its four parts play, and the bytes the project saves it
// as. The saved form is versioned and checked (docs/plugin-state.md): a state that is damaged,
// from a newer plugin or of another kind is refused with the reason, and nothing is held.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "instrument/bytes.h"
#include "instrument/instrument_data.h"

namespace veltrix::recall {

enum class SoundKind : std::uint8_t { None = 0, Program = 1, Combo = 2 };

// A Program as the plugin holds it: 192 data bytes and its 16-character name.
struct HeldProgram {
    std::string data;
    std::string name;

    [[nodiscard]] bool present() const { return data.size() == kProgramDataSize; }
    bool operator==(const HeldProgram&) const = default;
};

struct RecallSound {
    SoundKind kind = SoundKind::None;
    InstrumentModel model = InstrumentModel::PolyVeltrix;
    HeldProgram program;                       // the Program, when kind is Program
    std::string comboData;                     // 80 bytes, when kind is Combo
    std::array<HeldProgram, kPartCount> parts; // what each Combo part plays, where known

    [[nodiscard]] bool empty() const { return kind == SoundKind::None; }
    // The name as the instrument stores it, 16 characters.
    [[nodiscard]] std::string name() const;
    // The name without the blanks that pad it.
    [[nodiscard]] std::string shownName() const;
    bool operator==(const RecallSound&) const = default;
};

RecallSound programSound(InstrumentModel model, std::string data, std::string name);
RecallSound comboSound(std::string comboData, std::array<HeldProgram, kPartCount> parts);

// "Program", "Combo", "nothing".
std::string kindText(SoundKind kind);
// "Veltrix", "Poly-Veltrix".
std::string modelText(InstrumentModel model);

// CRC-32 (the zlib polynomial) of bytes.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size);

namespace state {
inline constexpr std::array<std::uint8_t, 4> kMagic = {'V', 'X', 'R', 'C'};
inline constexpr std::uint16_t kVersion = 1;
inline constexpr std::size_t kHeaderSize = 4 + 2 + 1 + 1 + 4; // magic, version, kind, model, length
inline constexpr std::size_t kChecksumSize = 4;
} // namespace state

// The saved form of a sound; nothing held saves as no bytes at all.
Bytes encodeState(const RecallSound& sound);

struct StateResult {
    std::optional<RecallSound> sound; // nothing when refused
    std::string refusal;              // why, in words; empty when taken
};
// No bytes restore to holding nothing.
StateResult decodeState(const Bytes& bytes);

// The checksum the window shows for the sound: CRC-32 of its saved payload.
std::uint32_t soundChecksum(const RecallSound& sound);

} // namespace veltrix::recall
