/*
 * Validates an update file in stages and stops at the first failure through refuse, which keeps
 * whatever counts were already filled in. Framing comes first: the file must split into F0 ... F7
 * spans with only data bytes inside them. Next, every span must carry the family header and none
 * may hold one of the editor's own data opcodes. Only if the first span is an update header are
 * its fields read, each block's number and checksum verified, and the block count compared.
 * buildOsUpdateFile writes the same header and block layout that these checks read back.
 */
#include "midi/os_update_check.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <vector>

#include "instrument/messages.h"

namespace veltrix {

namespace {

constexpr std::uint8_t kFirstStatus = 0x80;
// 128 serves as the base for the low/high byte pairs and as the checksum modulus.
constexpr int kSevenBits = 128;
// These are offsets within the header message, which starts the file, so file[kFamilyAt] can index
// the file directly.
constexpr std::size_t kFamilyAt = 5;
constexpr std::size_t kPartAt = 6;
constexpr std::size_t kMajorAt = 7;
constexpr std::size_t kMinorAt = 8;
constexpr std::size_t kBlocksAt = 9;
// This one is an offset within each block message, taken from that block's own start.
constexpr std::size_t kNumberAt = 5;

std::string hex(std::uint8_t b) {
    std::array<char, 4> buf{};
    // "%02X" always gives two digits for a byte, and the buffer also has room for the terminator.
    std::snprintf(buf.data(), buf.size(), "%02X", static_cast<unsigned>(b));
    return buf.data();
}

std::string number(std::size_t n) {
    return std::to_string(n);
}

// The data messages of the editor's own exchange with the instrument, in words.
const char* dataKind(std::uint8_t op) {
    // A null result means the opcode is not one of the editor's exchanges, and the checker lets
    // the message through.
    switch (op) {
    case opcode::kProgramDump:
    case opcode::kEditBufferDump:
        return "Program dumps";
    case opcode::kProgramName:
        return "Program names";
    case opcode::kComboDump:
        return "Combo dumps";
    case opcode::kWaveDump:
        return "Wave Shape dumps";
    case opcode::kMainSettingsDump:
        return "Main Settings";
    case opcode::kParameterChange:
    case opcode::kStepChange:
    case opcode::kMainSettingsChange:
    case opcode::kComboChange:
        return "parameter changes";
    case opcode::kSequencerReset:
    case opcode::kRequestProgram:
    case opcode::kRequestEditBuffer:
    case opcode::kRequestWave:
    case opcode::kRequestMainSettings:
    case opcode::kRequestName:
    case opcode::kRequestCombo:
    case opcode::kProgramMode:
    case opcode::kComboMode:
    case opcode::kSelectPart:
        return "editor commands";
    default:
        return nullptr;
    }
}

// The check is taken by value, so byte and message counts already set stay in the refusal.
OsUpdateCheck refuse(OsUpdateCheck c, std::string reason) {
    c.accepted = false;
    c.reason = std::move(reason);
    return c;
}

struct Span {
    std::size_t begin;
    std::size_t end; // one past the F7
};

bool isPng(const Bytes& b) {
    // Only the first four bytes are compared; the result only picks the wording of the refusal.
    static constexpr std::array<std::uint8_t, 4> kSignature = {0x89, 'P', 'N', 'G'};
    return b.size() >= kSignature.size() &&
           std::equal(kSignature.begin(), kSignature.end(), b.begin());
}

} // namespace

const char* updatePartName(UpdatePart part) {
    return part == UpdatePart::Pic ? "PIC" : "DSP";
}

const char* updateModelName(InstrumentModel model) {
    return model == InstrumentModel::PolyVeltrix ? "Poly-Veltrix" : "Veltrix";
}

OsUpdateCheck checkOsUpdate(const Bytes& file, std::optional<InstrumentModel> instrument,
                            std::optional<UpdatePart> expected) {
    OsUpdateCheck c;
    // The byte count is set before any refusal, so even a refused file reports its size.
    c.bytes = file.size();
    if (file.empty()) {
        return refuse(c, "The file is empty.");
    }
    if (file.front() != kSysExStart) {
        return refuse(c, isPng(file) ? "It is not a SysEx file: it is a PNG picture."
                                     : "It is not a SysEx file: it does not begin with F0.");
    }

    // Framing: complete messages, data bytes only inside them, nothing between them.
    std::vector<Span> spans;
    for (std::size_t at = 0; at < file.size();) {
        if (file[at] != kSysExStart) {
            return refuse(c, "It is damaged: byte " + number(at + 1) + " (" + hex(file[at]) +
                                 ") lies outside any SysEx message.");
        }
        std::size_t end = at + 1;
        // The scan stops at the first status byte, which has to be F7. For F0 01 20 F7 F0, message
        // 2 starting at byte 5 runs off the end and is refused as truncated.
        while (end < file.size() && file[end] < kFirstStatus) {
            ++end;
        }
        if (end == file.size()) {
            return refuse(c, "It is truncated: message " + number(spans.size() + 1) +
                                 " (from byte " + number(at + 1) + ") has no end.");
        }
        // Another status byte inside a message, such as a second F0, means the first message was
        // cut short.
        if (file[end] != kSysExEnd) {
            return refuse(c, "It is damaged: message " + number(spans.size() + 1) +
                                 " is cut off by byte " + number(end + 1) + " (" + hex(file[end]) +
                                 ").");
        }
        spans.push_back({at, end + 1});
        at = end + 1;
    }
    c.messages = spans.size();

    for (std::size_t i = 0; i < spans.size(); ++i) {
        const Span& s = spans[i];
        const std::size_t length = s.end - s.begin;
        // The length must exceed kHeaderSize + 1 so that the opcode at kHeaderSize lies before the
        // closing F7.
        if (length <= kHeaderSize + 1 || file[s.begin + 1] != kManufacturer ||
            file[s.begin + 2] != kInstrumentId) {
            return refuse(c, "Message " + number(i + 1) +
                                 " is not a Veltrix message: it is meant for another "
                                 "instrument.");
        }
        // One data message of the editor's own is enough to refuse the whole file.
        if (const char* kind = dataKind(file[s.begin + kHeaderSize])) {
            return refuse(c, std::string("It holds Veltrix ") + kind +
                                 ", not an operating-system update.");
        }
    }

    const auto opAt = [&](std::size_t i) { return file[spans[i].begin + kHeaderSize]; };
    // A first message that is not the update header leaves described false and accepts the file on
    // framing alone.
    if (opAt(0) != osupdate::kHeaderOpcode) {
        // A layout the editor does not know: the framing is all that can be checked.
        c.accepted = true;
        return c;
    }
    const Span& h = spans[0];
    // An exact length guarantees that the family, part, version and count offsets lie inside the
    // header.
    if (h.end - h.begin != osupdate::kHeaderSize) {
        return refuse(c, "It is damaged: its first message has the wrong length.");
    }
    const std::uint8_t family = file[kFamilyAt];
    if (family != osupdate::kVeltrixFamily && family != osupdate::kPolyFamily) {
        return refuse(c, "It is an update for an unknown model (" + hex(family) + ").");
    }
    c.described = true;
    c.model =
        family == osupdate::kPolyFamily ? InstrumentModel::PolyVeltrix : InstrumentModel::Veltrix;
    // Any part byte other than 0 counts as DSP.
    c.part = file[kPartAt] == 0 ? UpdatePart::Pic : UpdatePart::Dsp;
    c.major = file[kMajorAt];
    c.minor = file[kMinorAt];
    // The count is two 7-bit bytes, low first: low 4 and high 1 give 4 + 128 = 132 blocks.
    const std::size_t blocks = file[kBlocksAt] + kSevenBits * std::size_t{file[kBlocksAt + 1]};
    // Model and part are checked before any block, so a file for the wrong model is refused for
    // that reason even if its blocks are damaged.
    if (instrument && *instrument != c.model) {
        return refuse(c, std::string("It is the update for the ") + updateModelName(c.model) +
                             "; the editor is set to the " + updateModelName(*instrument) + ".");
    }
    if (expected && *expected != c.part) {
        return refuse(c, std::string("It is the ") + updatePartName(c.part) + " update; the " +
                             updatePartName(*expected) + " update was asked for.");
    }
    for (std::size_t i = 1; i < spans.size(); ++i) {
        const Span& s = spans[i];
        const std::size_t block = i - 1;
        // At least kBlockOverhead bytes ensures that the number pair and the checksum byte exist.
        if (opAt(i) != osupdate::kBlockOpcode || s.end - s.begin < osupdate::kBlockOverhead) {
            return refuse(c,
                          "It is damaged: message " + number(i + 1) + " is not an update block.");
        }
        const std::size_t n =
            file[s.begin + kNumberAt] + kSevenBits * std::size_t{file[s.begin + kNumberAt + 1]};
        // Each block number must equal its position less the header, so the blocks run 0, 1, 2 ...
        // with no gap or repeat.
        if (n != block) {
            return refuse(c, "It is damaged: block " + number(block + 1) + " is out of order.");
        }
        int sum = 0;
        // The sum runs from number-low up to the checksum and leaves out the final F7. For number
        // 0 0, data 100 50 and checksum 106, the sum is 256, two times 128, so the block passes.
        for (std::size_t at = s.begin + kNumberAt; at + 1 < s.end; ++at) {
            sum += file[at];
        }
        if (sum % kSevenBits != 0) {
            return refuse(c, "It is damaged: block " + number(block + 1) + " of " + number(blocks) +
                                 " fails its checksum.");
        }
    }
    // The count is compared only after every block has passed, so damage inside a block is
    // reported before any count mismatch.
    if (spans.size() - 1 != blocks) {
        return refuse(c, "It is truncated: it announces " + number(blocks) + " blocks and holds " +
                             number(spans.size() - 1) + ".");
    }
    c.accepted = true;
    return c;
}

Bytes buildOsUpdateFile(InstrumentModel model, UpdatePart part, int major, int minor,
                        const Bytes& payload, std::size_t blockData) {
    // The block count is rounded up: a 450-byte payload with blockData 200 gives 3 blocks of 200,
    // 200 and 50 bytes.
    const std::size_t blocks = (payload.size() + blockData - 1) / blockData;
    // These twelve bytes put the family at index 5 and the count at indexes 9 and 10, the same
    // offsets the checker reads.
    Bytes out = {kSysExStart,
                 kManufacturer,
                 kInstrumentId,
                 kFormatVersion,
                 osupdate::kHeaderOpcode,
                 model == InstrumentModel::PolyVeltrix ? osupdate::kPolyFamily
                                                       : osupdate::kVeltrixFamily,
                 static_cast<std::uint8_t>(part == UpdatePart::Pic ? 0 : 1),
                 static_cast<std::uint8_t>(major),
                 static_cast<std::uint8_t>(minor),
                 static_cast<std::uint8_t>(blocks % kSevenBits),
                 static_cast<std::uint8_t>(blocks / kSevenBits),
                 kSysExEnd};
    for (std::size_t b = 0; b < blocks; ++b) {
        const auto lo = static_cast<std::uint8_t>(b % kSevenBits);
        const auto hi = static_cast<std::uint8_t>(b / kSevenBits);
        out.insert(out.end(), {kSysExStart, kManufacturer, kInstrumentId, kFormatVersion,
                               osupdate::kBlockOpcode, lo, hi});
        // The sum starts with the number bytes because the checker includes them.
        int sum = lo + hi;
        const std::size_t end = std::min(payload.size(), (b + 1) * blockData);
        for (std::size_t i = b * blockData; i < end; ++i) {
            out.push_back(payload[i]);
            sum += payload[i];
        }
        // The outer % 128 makes the checksum 0 instead of 128 when the sum is already a multiple
        // of 128.
        out.push_back(static_cast<std::uint8_t>((kSevenBits - sum % kSevenBits) % kSevenBits));
        out.push_back(kSysExEnd);
    }
    return out;
}

} // namespace veltrix
