/*
 * Builds, names, checksums and saves RecallSound values. payloadOf() lays out a sound's contents
 * once, and both soundChecksum() and encodeState() use it, so the shown checksum and the saved
 * bytes cover the same data. encodeState() writes magic, version, kind, model, payload length,
 * payload and a CRC over everything before it, with integers little-endian; decodeState() checks
 * these in that order and refuses with a readable reason at the first mismatch.
 */
#include "recall_sound.h"

#include <algorithm>

namespace veltrix::recall {

namespace {

// A bit for every part index below kPartCount; decodeState() refuses any mask with a bit above
// these.
constexpr std::uint8_t kComboPartsAll = (1U << kPartCount) - 1;

// Little-endian: 0x1234 is written as 0x34 then 0x12.
void putU16(Bytes& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void putU32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>((v >> (8 * i)) & 0xFF));
    }
}
// Inverse of putU32: bytes 0x78 0x56 0x34 0x12 read as 0x12345678.
std::uint32_t getU32(const Bytes& in, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        v |= static_cast<std::uint32_t>(in[at + static_cast<std::size_t>(i)]) << (8 * i);
    }
    return v;
}
void putText(Bytes& out, const std::string& s) {
    out.insert(out.end(), s.begin(), s.end());
}

// Copies n bytes from at and moves at past them, so successive calls read consecutive fields.
std::string takeText(const Bytes& in, std::size_t& at, std::size_t n) {
    std::string s(in.begin() + static_cast<std::ptrdiff_t>(at),
                  in.begin() + static_cast<std::ptrdiff_t>(at + n));
    at += n;
    return s;
}

// Program: padded name, then data. Combo: Combo data, one mask byte, then name and data of each
// present part in part order, with absent parts taking no bytes. A sound of no kind gives an empty
// payload.
Bytes payloadOf(const RecallSound& sound) {
    Bytes p;
    if (sound.kind == SoundKind::Program) {
        putText(p, padName(sound.program.name));
        putText(p, sound.program.data);
    } else if (sound.kind == SoundKind::Combo) {
        putText(p, sound.comboData);
        std::uint8_t mask = 0;
        for (int i = 0; i < kPartCount; ++i) {
            if (sound.parts[static_cast<std::size_t>(i)].present()) {
                mask = static_cast<std::uint8_t>(mask | (1U << i));
            }
        }
        p.push_back(mask);
        for (const auto& part : sound.parts) {
            if (part.present()) {
                putText(p, padName(part.name));
                putText(p, part.data);
            }
        }
    }
    return p;
}

StateResult refused(std::string why) {
    return {std::nullopt, std::move(why)};
}

} // namespace

std::string RecallSound::name() const {
    if (kind == SoundKind::Program) {
        return padName(program.name);
    }
    // A Combo's name is cut from its own data, and only when that data has the full Combo length;
    // otherwise it is empty.
    if (kind == SoundKind::Combo && comboData.size() == kComboDataSize) {
        return comboData.substr(kComboNameOffset, kNameLength);
    }
    return {};
}

std::string RecallSound::shownName() const {
    std::string n = name();
    // Trims trailing spaces and NULs only: "Bass  " shows as "Bass".
    while (!n.empty() && (n.back() == ' ' || n.back() == '\0')) {
        n.pop_back();
    }
    return n;
}

RecallSound programSound(InstrumentModel model, std::string data, std::string name) {
    RecallSound s;
    s.kind = SoundKind::Program;
    s.model = model;
    s.program = {std::move(data), padName(name)};
    return s;
}

RecallSound comboSound(std::string comboData, std::array<HeldProgram, kPartCount> parts) {
    RecallSound s;
    s.kind = SoundKind::Combo;
    s.model = InstrumentModel::PolyVeltrix;
    s.comboData = std::move(comboData);
    for (auto& p : parts) {
        // Absent parts are reset to empty, so they carry no leftover name or data.
        if (p.present()) {
            p.name = padName(p.name);
        } else {
            p = {};
        }
    }
    s.parts = std::move(parts);
    return s;
}

std::string kindText(SoundKind kind) {
    switch (kind) {
    case SoundKind::Program:
        return "Program";
    case SoundKind::Combo:
        return "Combo";
    case SoundKind::None:
        break;
    }
    return "nothing";
}

std::string modelText(InstrumentModel model) {
    return model == InstrumentModel::Veltrix ? "Veltrix" : "Poly-Veltrix";
}

// Standard reflected CRC-32 with all-ones start and final inversion; 0U - (crc & 1U) is all ones
// when the low bit is set and zero otherwise, applying the polynomial without a branch.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFU;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int b = 0; b < 8; ++b) {
            crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
        }
    }
    return ~crc;
}

std::uint32_t soundChecksum(const RecallSound& sound) {
    const Bytes p = payloadOf(sound);
    return crc32(p.data(), p.size());
}

Bytes encodeState(const RecallSound& sound) {
    // Nothing held saves as no bytes, which decodeState() reads back as an empty sound without
    // refusal.
    if (sound.empty()) {
        return {};
    }
    const Bytes payload = payloadOf(sound);
    Bytes out(state::kMagic.begin(), state::kMagic.end());
    putU16(out, state::kVersion);
    out.push_back(static_cast<std::uint8_t>(sound.kind));
    out.push_back(static_cast<std::uint8_t>(sound.model));
    putU32(out, static_cast<std::uint32_t>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
    // The checksum covers header and payload and is appended last.
    putU32(out, crc32(out.data(), out.size()));
    return out;
}

StateResult decodeState(const Bytes& bytes) {
    if (bytes.empty()) {
        return {RecallSound{}, {}};
    }
    if (bytes.size() < state::kHeaderSize + state::kChecksumSize ||
        !std::equal(state::kMagic.begin(), state::kMagic.end(), bytes.begin())) {
        return refused("The saved state is not a Veltrix recall sound.");
    }
    // Little-endian version at offsets 4 and 5; older formats are accepted, only newer ones
    // refused.
    const auto version = static_cast<std::uint16_t>(bytes[4] | (bytes[5] << 8));
    if (version > state::kVersion) {
        return refused("The saved sound comes from a newer version of the plugin (format " +
                       std::to_string(version) + "); this one reads format " +
                       std::to_string(state::kVersion) + ". Update the plugin.");
    }
    const std::uint32_t length = getU32(bytes, 8);
    // The length must match exactly, so trailing extra bytes are refused as damage too.
    if (bytes.size() != state::kHeaderSize + length + state::kChecksumSize) {
        return refused("The saved sound is damaged: it is " + std::to_string(bytes.size()) +
                       " bytes long, its header promises " +
                       std::to_string(state::kHeaderSize + length + state::kChecksumSize) + ".");
    }
    const std::size_t end = state::kHeaderSize + length;
    // The checksum is verified before the kind and model bytes are trusted.
    if (crc32(bytes.data(), end) != getU32(bytes, end)) {
        return refused("The saved sound is damaged: its checksum does not match.");
    }
    const auto kind = static_cast<SoundKind>(bytes[6]);
    const int modelByte = bytes[7];
    if (modelByte != static_cast<int>(InstrumentModel::Veltrix) &&
        modelByte != static_cast<int>(InstrumentModel::PolyVeltrix)) {
        return refused("The saved sound names an instrument model this plugin does not know.");
    }
    const auto model = static_cast<InstrumentModel>(modelByte);
    std::size_t at = state::kHeaderSize;
    if (kind == SoundKind::Program) {
        // A Program has one fixed length, its padded name plus its data.
        if (length != kNameLength + kProgramDataSize) {
            return refused("The saved Program has the wrong length.");
        }
        std::string name = takeText(bytes, at, kNameLength);
        std::string data = takeText(bytes, at, kProgramDataSize);
        return {programSound(model, std::move(data), std::move(name)), {}};
    }
    if (kind == SoundKind::Combo) {
        if (model != InstrumentModel::PolyVeltrix) {
            return refused("The saved sound is a Combo for the mono Veltrix, which has none.");
        }
        if (length < kComboDataSize + 1) {
            return refused("The saved Combo has the wrong length.");
        }
        std::string combo = takeText(bytes, at, kComboDataSize);
        const std::uint8_t mask = bytes[at++];
        std::array<HeldProgram, kPartCount> parts;
        // need adds one name plus data for each set mask bit, so a mask with two bits set needs
        // two parts after the mask byte.
        std::size_t need = kComboDataSize + 1;
        for (int i = 0; i < kPartCount; ++i) {
            if ((mask & (1U << i)) != 0) {
                need += kNameLength + kProgramDataSize;
            }
        }
        // Bits above the part count are refused even if the length would fit.
        if ((mask & ~kComboPartsAll) != 0 || length != need) {
            return refused("The saved Combo has the wrong length for the parts it lists.");
        }
        for (int i = 0; i < kPartCount; ++i) {
            if ((mask & (1U << i)) != 0) {
                auto& part = parts[static_cast<std::size_t>(i)];
                part.name = takeText(bytes, at, kNameLength);
                part.data = takeText(bytes, at, kProgramDataSize);
            }
        }
        return {comboSound(std::move(combo), std::move(parts)), {}};
    }
    // Kind None ends here as well, so a non-empty state must hold a Program or a Combo.
    return refused("The saved state holds a kind of sound (" + std::to_string(bytes[6]) +
                   ") this plugin cannot hold.");
}

} // namespace veltrix::recall
