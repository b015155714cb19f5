#pragma once

// The instrument's SysEx message family: builders for everything the editor sends, and a
// classifier for what it accepts. Every family message starts F0 01 20 01 <opcode>.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "instrument/bytes.h"

namespace veltrix {

inline constexpr std::uint8_t kSysExStart = 0xF0;
inline constexpr std::uint8_t kSysExEnd = 0xF7;
inline constexpr std::uint8_t kManufacturer = 0x01;
inline constexpr std::uint8_t kInstrumentId = 0x20;
inline constexpr std::uint8_t kFormatVersion = 0x01;
inline constexpr std::size_t kHeaderSize = 4;

inline constexpr std::uint8_t kMidiStart = 0xFA;
inline constexpr std::uint8_t kMidiContinue = 0xFB;
inline constexpr std::uint8_t kMidiStop = 0xFC;
inline constexpr std::uint8_t kMidiClock = 0xF8;

namespace opcode {
inline constexpr std::uint8_t kParameterChange = 1;
inline constexpr std::uint8_t kProgramDump = 2;
inline constexpr std::uint8_t kEditBufferDump = 3;
inline constexpr std::uint8_t kSequencerReset = 4;
inline constexpr std::uint8_t kRequestProgram = 5;
inline constexpr std::uint8_t kRequestEditBuffer = 6;
inline constexpr std::uint8_t kStepChange = 8;
inline constexpr std::uint8_t kMainSettingsChange = 9;
inline constexpr std::uint8_t kWaveDump = 10;
inline constexpr std::uint8_t kRequestWave = 11;
inline constexpr std::uint8_t kRequestMainSettings = 14;
inline constexpr std::uint8_t kMainSettingsDump = 15;
inline constexpr std::uint8_t kRequestName = 16;
inline constexpr std::uint8_t kProgramName = 17;
inline constexpr std::uint8_t kRequestCombo = 33;
inline constexpr std::uint8_t kComboDump = 34;
inline constexpr std::uint8_t kComboChange = 42;
inline constexpr std::uint8_t kProgramMode = 48;
inline constexpr std::uint8_t kComboMode = 49;
inline constexpr std::uint8_t kSelectPart = 81;
} // namespace opcode

namespace msglen {
inline constexpr std::size_t kParameterChange = 9;
inline constexpr std::size_t kProgramDump = 228;
inline constexpr std::size_t kEditBufferDump = 226;
inline constexpr std::size_t kShortCommand = 6;
inline constexpr std::size_t kRequestSlot = 8;
inline constexpr std::size_t kWaveDump = 300;
inline constexpr std::size_t kRequestWave = 7;
inline constexpr std::size_t kProgramName = 24;
inline constexpr std::size_t kComboDump = 100;
inline constexpr std::size_t kComboEditDump = 98;
inline constexpr std::size_t kSelectPart = 7;
inline constexpr std::size_t kMainSettingsVeltrix = 38;
inline constexpr std::size_t kMainSettingsPoly = 42;
inline constexpr std::size_t kDeviceInquiryReply = 15;
} // namespace msglen

// A value 0..255 travels as low nibble then high nibble.
struct SplitValue {
    std::uint8_t low;
    std::uint8_t high;
};
constexpr SplitValue splitValue(int value) {
    return {static_cast<std::uint8_t>(value & 0x0F),
            static_cast<std::uint8_t>((value >> 4) & 0x0F)};
}
// Only the low four bits of each half count, so a value always fits a byte, whatever the
// sender put in the upper bits.
constexpr int joinValue(int low, int high) {
    return (low & 0x0F) + 16 * (high & 0x0F);
}

// A name byte above 127 cannot travel in SysEx, and an F7 among them would end the message
// early and send the rest as a fragment; one below 32 the instrument cannot hold: such bytes go
// out as '?'. Every sender of a name uses this, on the wire and in SysEx files alike; a Combo
// name character sent alone goes the same way. A Combo dump carries its data as given (a
// file keeps what it holds); the Combo store sends the name as the instrument can hold it.
std::string sysExName(const std::string& name);

namespace msg {

Bytes parameterChange(int parameter, int value);
Bytes stepChange(int step, int value);
Bytes mainSettingsChange(int index, int value);
// Combo change of one part setting (part 0..3) or a name character (part 4).
Bytes comboChange(int section, int setting, int value);
Bytes selectComboPart(int part);
Bytes switchMode(int comboMode); // 0 Program mode, 1 Combo mode
Bytes sequencerReset();

// Record data is the unpacked byte string; it is packed here. Data of a wrong length packs to
// nothing and yields a dump without data bytes, which is what bulk jobs send for empty slots.
Bytes programDump(int bank, int slot, const std::string& data);
Bytes editBufferDump(const std::string& data);
// The name goes out through sysExName.
Bytes programName(int bank, int slot, const std::string& name);
Bytes comboDump(int bank, int slot, const std::string& data);
Bytes waveDump(int wave, const std::string& wave256);

Bytes requestProgram(int bank, int slot);
Bytes requestName(int bank, int slot);
Bytes requestEditBuffer();
Bytes requestMainSettings();
Bytes requestCombo(int bank, int slot);
Bytes requestWave(int wave);

Bytes deviceInquiry();

} // namespace msg

// --- Incoming -----------------------------------------------------------------------------

enum class MessageKind {
    NotOurs, // not a family message (or too short to tell)
    ParameterChange,
    ProgramDump,
    EditBufferDump,
    StepChange,
    MainSettingsChange,
    WaveDump,
    MainSettingsDump,
    ProgramName,
    ComboDump,
    ComboEditDump,
    ComboChange,
    ProgramMode,
    ComboMode,
    SelectPart,
    WrongLength, // a dump or name whose total length is not the accepted one
    Unknown,     // a family message with an opcode the editor does not accept
};

struct ParsedMessage {
    MessageKind kind = MessageKind::NotOurs;
    std::uint8_t opcode = 0;
    Bytes bytes; // the message as taken, with F7 appended where the rules append it
    int bank = -1;
    int slot = -1;
    int index = -1;   // parameter, step, Main Settings index, 16*section+setting, wave or part
    int value = -1;   // joined split value for the change messages
    std::string data; // unpacked record data of dumps; name characters of a Program name
};

// Classifies a received SysEx message. Only byte 3 (the instrument number) is checked before
// the opcode; the manufacturer and format bytes are not.
ParsedMessage parseMessage(const Bytes& message);

struct DeviceInquiryReply {
    int modelByte = 0;                     // 32 Veltrix, 33 Poly-Veltrix, anything else unknown
    std::array<std::uint8_t, 4> version{}; // positions 11..14

    [[nodiscard]] bool isVeltrix() const { return modelByte == 0x20; }
    [[nodiscard]] bool isPolyVeltrix() const { return modelByte == 0x21; }
};

// Recognised by positions 4 and 5 being 6 and 2.
std::optional<DeviceInquiryReply> parseDeviceInquiryReply(const Bytes& message);
bool isDeviceInquiryReply(const Bytes& message);

} // namespace veltrix
