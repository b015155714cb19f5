#pragma once

// Looks at an operating-system update file before anything of it goes to the instrument, so a
// picture renamed ".syx", a bank of Programs or a cut-off download is refused with its reason
// instead of being poured into the instrument's MIDI input.
//
// What every update file must be: nothing but complete SysEx messages of the Veltrix family
// (F0 01 20 ...), none of them one of the data messages the editor itself exchanges with the
// instrument (Programs, names, Combos, Wave Shapes, Main Settings, requests).
//
// An update that opens with an update header message says more, and then all of it is checked:
//   header: F0 01 20 01 70 family part major minor blocks-low blocks-high F7
//           family as in the device inquiry reply (32 Veltrix, 33 Poly-Veltrix), part 0 PIC or
//           1 DSP, the version it installs, and how many data blocks follow;
//   block:  F0 01 20 01 71 number-low number-high data... checksum F7
//           numbered from 0; the checksum makes the number bytes, the data and itself add up
//           to a multiple of 128.
// A family file without that header cannot tell its model or version; it is accepted, and the
// confirmation says that the file does not name them.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "instrument/bytes.h"
#include "instrument/instrument_data.h"

namespace veltrix {

enum class UpdatePart { Pic, Dsp };

namespace osupdate {
inline constexpr std::uint8_t kHeaderOpcode = 0x70;
inline constexpr std::uint8_t kBlockOpcode = 0x71;
inline constexpr std::size_t kHeaderSize = 12;
inline constexpr std::size_t kBlockOverhead = 9; // header, opcode, number, checksum, F7
inline constexpr std::uint8_t kVeltrixFamily = 0x20;
inline constexpr std::uint8_t kPolyFamily = 0x21;
} // namespace osupdate

struct OsUpdateCheck {
    bool accepted = false;
    std::string reason; // why a refused file is not an update for this instrument
    std::size_t messages = 0;
    std::size_t bytes = 0;
    // From the update header, when the file has one.
    bool described = false;
    InstrumentModel model = InstrumentModel::Veltrix;
    UpdatePart part = UpdatePart::Pic;
    int major = 0;
    int minor = 0;
};

// instrument: the model the update must be for (unknown: not checked); expected: the part the
// user was asked for (unknown: either).
OsUpdateCheck checkOsUpdate(const Bytes& file, std::optional<InstrumentModel> instrument,
                            std::optional<UpdatePart> expected = std::nullopt);

// An update file in the described layout: the header, then the payload in blocks of at most
// blockData bytes (each payload byte 0..127). For the simulated instrument and tests.
Bytes buildOsUpdateFile(InstrumentModel model, UpdatePart part, int major, int minor,
                        const Bytes& payload, std::size_t blockData = 200);

[[nodiscard]] const char* updatePartName(UpdatePart part);        // "PIC", "DSP"
[[nodiscard]] const char* updateModelName(InstrumentModel model); // "Veltrix", "Poly-Veltrix"

} // namespace veltrix
