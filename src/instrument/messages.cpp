/*
 * Builds the SysEx messages the editor sends and classifies the ones it receives. Every family
 * message is made from header (F0, manufacturer, instrument, format version, opcode), then
 * operands, then the F7 that withEnd adds. Values travel as two nibbles through splitValue and are
 * read back with joinValue; record data goes through packString on the way out and unpackString on
 * the way in. parseMessage sorts a message by opcode into a ParsedMessage, and for dumps it first
 * adds a missing F7 and then compares the total length with msglen.
 */
#include "instrument/messages.h"

#include "instrument/codec.h"
#include "instrument/instrument_data.h"
#include "instrument/name_characters.h"

namespace veltrix {

namespace {

Bytes header(std::uint8_t op) {
    return {kSysExStart, kManufacturer, kInstrumentId, kFormatVersion, op};
}

Bytes withEnd(Bytes b) {
    b.push_back(kSysExEnd);
    return b;
}

// The message is nine bytes: header, index, low nibble, high nibble, F7. The index keeps only 7
// bits (130 goes out as 2) and the value only 8 (0xAB goes out as 0B 0A), so no data byte reaches
// 0x80.
Bytes valueMessage(std::uint8_t op, int index, int value) {
    Bytes b = header(op);
    const SplitValue v = splitValue(value);
    b.push_back(static_cast<std::uint8_t>(index & 0x7F));
    b.push_back(v.low);
    b.push_back(v.high);
    return withEnd(std::move(b));
}

Bytes command(std::uint8_t op) {
    return withEnd(header(op));
}

// The message is eight bytes: header, bank, slot, F7. Bank and slot are cut to 7 bits, like every
// other operand here.
Bytes slotCommand(std::uint8_t op, int bank, int slot) {
    Bytes b = header(op);
    b.push_back(static_cast<std::uint8_t>(bank & 0x7F));
    b.push_back(static_cast<std::uint8_t>(slot & 0x7F));
    return withEnd(std::move(b));
}

// The packed bytes are appended with no length check here.
void appendPacked(Bytes& b, const std::string& data) {
    const std::string packed = packString(data);
    b.insert(b.end(), packed.begin(), packed.end());
}

// byteAt(m, 6) reads m[5]. A position past the end reads 0, and position 0 makes the unsigned
// subtraction wrap, so it also reads 0; short messages are never read out of bounds.
int byteAt(const Bytes& m, std::size_t position) { // 1-based, as the protocol counts
    return position - 1 < m.size() ? m[position - 1] : 0;
}

} // namespace

std::string sysExName(const std::string& name) {
    return storableNameBytes(name);
}

namespace msg {

Bytes parameterChange(int parameter, int value) {
    return valueMessage(opcode::kParameterChange, parameter, value);
}
Bytes stepChange(int step, int value) {
    return valueMessage(opcode::kStepChange, step, value);
}
Bytes mainSettingsChange(int index, int value) {
    return valueMessage(opcode::kMainSettingsChange, index, value);
}
Bytes comboChange(int section, int setting, int value) {
    // A name character goes as the instrument can hold it, as in a whole Combo.
    if (section == kComboSectionCount - 1 &&
        !isStorableNameByte(static_cast<unsigned char>(value))) {
        value = kNameStandIn;
    }
    // Section 1, setting 11 (volume) goes out as index 27; section 4, setting 0 goes out as 64,
    // the first name character.
    return valueMessage(opcode::kComboChange, 16 * section + setting, value);
}
Bytes selectComboPart(int part) {
    Bytes b = header(opcode::kSelectPart);
    b.push_back(static_cast<std::uint8_t>(part & 0x7F));
    return withEnd(std::move(b));
}
Bytes switchMode(int comboMode) {
    // Any value other than 1 selects Program mode.
    return command(comboMode == 1 ? opcode::kComboMode : opcode::kProgramMode);
}
Bytes sequencerReset() {
    return command(opcode::kSequencerReset);
}

// Bank is at byte 5 and slot at byte 6, with packed data from byte 7. parseMessage reads an
// incoming dump at these same offsets.
Bytes programDump(int bank, int slot, const std::string& data) {
    Bytes b = header(opcode::kProgramDump);
    b.push_back(static_cast<std::uint8_t>(bank & 0x7F));
    b.push_back(static_cast<std::uint8_t>(slot & 0x7F));
    appendPacked(b, data);
    return withEnd(std::move(b));
}
// There is no bank or slot, so the data starts at byte 5. That is why the accepted edit-buffer
// length is two bytes shorter, 226 against 228.
Bytes editBufferDump(const std::string& data) {
    Bytes b = header(opcode::kEditBufferDump);
    appendPacked(b, data);
    return withEnd(std::move(b));
}
// The name bytes follow bank and slot unpacked. parseMessage accepts only 24-byte names and takes
// 16 characters from byte 7.
Bytes programName(int bank, int slot, const std::string& name) {
    Bytes b = header(opcode::kProgramName);
    b.push_back(static_cast<std::uint8_t>(bank & 0x7F));
    b.push_back(static_cast<std::uint8_t>(slot & 0x7F));
    const std::string clean = sysExName(name);
    b.insert(b.end(), clean.begin(), clean.end());
    return withEnd(std::move(b));
}
Bytes comboDump(int bank, int slot, const std::string& data) {
    Bytes b = header(opcode::kComboDump);
    b.push_back(static_cast<std::uint8_t>(bank & 0x7F));
    b.push_back(static_cast<std::uint8_t>(slot & 0x7F));
    appendPacked(b, data);
    return withEnd(std::move(b));
}
// After one wave number byte, the packed samples start at byte 6.
Bytes waveDump(int wave, const std::string& wave256) {
    Bytes b = header(opcode::kWaveDump);
    b.push_back(static_cast<std::uint8_t>(wave & 0x7F));
    appendPacked(b, wave256);
    return withEnd(std::move(b));
}

Bytes requestProgram(int bank, int slot) {
    return slotCommand(opcode::kRequestProgram, bank, slot);
}
Bytes requestName(int bank, int slot) {
    return slotCommand(opcode::kRequestName, bank, slot);
}
Bytes requestEditBuffer() {
    return command(opcode::kRequestEditBuffer);
}
Bytes requestMainSettings() {
    return command(opcode::kRequestMainSettings);
}
Bytes requestCombo(int bank, int slot) {
    return slotCommand(opcode::kRequestCombo, bank, slot);
}
Bytes requestWave(int wave) {
    Bytes b = header(opcode::kRequestWave);
    b.push_back(static_cast<std::uint8_t>(wave & 0x7F));
    return withEnd(std::move(b));
}

// This is the standard MIDI universal Identity Request, sent to all devices (7F), without the
// family header.
Bytes deviceInquiry() {
    return {0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7};
}

} // namespace msg

ParsedMessage parseMessage(const Bytes& message) {
    ParsedMessage p;
    // Only bytes 0 and 2 are tested, so a message from another manufacturer with 20 in byte 2
    // passes. A failed message comes back as NotOurs with all other fields at their defaults.
    if (message.size() < 5 || message[0] != kSysExStart || message[2] != kInstrumentId) {
        return p;
    }
    p.opcode = message[4];
    p.bytes = message;

    // Adds F7 when the message does not end with it, then returns the new size. So a 227-byte
    // Program dump without F7 passes as 228. message has at least five bytes here, so back() is
    // safe.
    const auto completed = [&p]() {
        if (p.bytes.back() != kSysExEnd) {
            p.bytes.push_back(kSysExEnd);
        }
        return p.bytes.size();
    };
    // There is no length check: fields past the end read 0, so a 6-byte change message gives value
    // 0.
    const auto changeFields = [&p, &message]() {
        p.index = byteAt(message, 6);
        p.value = joinValue(byteAt(message, 7), byteAt(message, 8));
    };
    const auto packedData = [&p](std::size_t from, std::size_t count) {
        const std::string packed(p.bytes.begin() + static_cast<std::ptrdiff_t>(from),
                                 p.bytes.begin() + static_cast<std::ptrdiff_t>(from + count));
        p.data = unpackString(packed);
    };

    switch (p.opcode) {
    case opcode::kParameterChange:
        p.kind = MessageKind::ParameterChange;
        changeFields();
        break;
    case opcode::kStepChange:
        p.kind = MessageKind::StepChange;
        changeFields();
        break;
    case opcode::kMainSettingsChange:
        p.kind = MessageKind::MainSettingsChange;
        changeFields();
        break;
    case opcode::kComboChange:
        p.kind = MessageKind::ComboChange;
        changeFields();
        break;
    case opcode::kProgramMode:
        p.kind = MessageKind::ProgramMode;
        break;
    case opcode::kComboMode:
        p.kind = MessageKind::ComboMode;
        break;
    case opcode::kSelectPart:
        p.kind = MessageKind::SelectPart;
        p.index = byteAt(message, 6);
        // A message that ends right after the opcode gives part 0.
        break;
    case opcode::kProgramDump:
        if (completed() != msglen::kProgramDump) {
            p.kind = MessageKind::WrongLength;
            break;
        }
        p.kind = MessageKind::ProgramDump;
        // Bank and slot are taken raw, without masking.
        p.bank = p.bytes[5];
        p.slot = p.bytes[6];
        packedData(7, kProgramPackedSize);
        break;
    case opcode::kEditBufferDump:
        if (completed() != msglen::kEditBufferDump) {
            p.kind = MessageKind::WrongLength;
            break;
        }
        p.kind = MessageKind::EditBufferDump;
        packedData(5, kProgramPackedSize);
        break;
    case opcode::kWaveDump:
        if (completed() != msglen::kWaveDump) {
            p.kind = MessageKind::WrongLength;
            break;
        }
        p.kind = MessageKind::WaveDump;
        p.index = p.bytes[5];
        packedData(6, kWavePackedSize);
        break;
    case opcode::kProgramName:
        if (completed() != msglen::kProgramName) {
            p.kind = MessageKind::WrongLength;
            break;
        }
        p.kind = MessageKind::ProgramName;
        p.bank = p.bytes[5];
        p.slot = p.bytes[6];
        // The 16 name characters at bytes 7..22 are kept as they arrived; no storable-byte filter
        // is applied.
        p.data.assign(p.bytes.begin() + 7, p.bytes.begin() + 23);
        break;
    case opcode::kComboDump: {
        const std::size_t n = completed();
        // One opcode carries both forms, told apart only by total length: 100 bytes with bank and
        // slot, 98 without.
        if (n == msglen::kComboDump) {
            p.kind = MessageKind::ComboDump;
            p.bank = p.bytes[5];
            p.slot = p.bytes[6];
            packedData(7, kComboPackedSize);
        } else if (n == msglen::kComboEditDump) {
            p.kind = MessageKind::ComboEditDump;
            packedData(5, kComboPackedSize);
        } else {
            p.kind = MessageKind::WrongLength;
        }
        break;
    }
    case opcode::kMainSettingsDump:
        // Taken as it arrives: no F7 is appended before the length test.
        if (message.size() == msglen::kMainSettingsVeltrix ||
            message.size() == msglen::kMainSettingsPoly) {
            // Nothing is decoded here; p.bytes holds the message unchanged.
            p.kind = MessageKind::MainSettingsDump;
        } else {
            p.kind = MessageKind::WrongLength;
        }
        break;
    default:
        // This also covers the request and sequencer-reset opcodes the editor itself sends.
        p.kind = MessageKind::Unknown;
        break;
    }
    return p;
}

bool isDeviceInquiryReply(const Bytes& message) {
    // Checks only F0 and the sub-IDs 06 02 at bytes 3 and 4. Byte 1 and the device byte are
    // ignored, and beyond five bytes no length is required.
    return message.size() >= 5 && message[0] == kSysExStart && message[3] == 6 && message[4] == 2;
}

std::optional<DeviceInquiryReply> parseDeviceInquiryReply(const Bytes& message) {
    if (!isDeviceInquiryReply(message)) {
        return std::nullopt;
    }
    DeviceInquiryReply r;
    // Read through byteAt, so a short reply gives model 0, which is neither model, and version
    // bytes of 0.
    r.modelByte = byteAt(message, 7);
    for (std::size_t i = 0; i < 4; ++i) {
        r.version[i] = static_cast<std::uint8_t>(byteAt(message, 11 + i));
    }
    return r;
}

} // namespace veltrix
