#pragma once

// The instrument's operating-system update: two SysEx files (the PIC controller's, then the
// DSP's), each sent as it is through the transmit window in update mode. The editor does not
// look inside them; a file is cut into pieces of 1000 bytes that go out back to back, and a
// piece starts wherever the previous one ended, message boundaries or not.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "instrument/bytes.h"

namespace veltrix {

class BulkTransmitEngine;

inline constexpr std::size_t kOsUpdatePieceSize = 1000;

inline constexpr const char* kSelectPicUpdate = "Select PIC Sysex Update file";
inline constexpr const char* kSelectDspUpdate = "Select DSP Sysex Update file";
inline constexpr const char* kOsUpdateDialogTitle = "Load Sysex File";
inline constexpr const char* kOsUpdateDialogFilter = "Sysex(*.syx)|*.syx|";
inline constexpr const char* kOsUpdateDefaultExtension = "syx";

// Consecutive pieces of at most 1000 bytes, the last one shorter; none for an empty buffer.
std::vector<Bytes> osUpdatePieces(const Bytes& buffer);

// The whole file, or as much of it as could be read (nothing for a file that cannot be
// opened): whatever was read is what gets sent.
Bytes readUpdateFile(const std::filesystem::path& path);

// The steps of the update command that need the user.
struct OsUpdateSteps {
    // The message window; returns once the user pressed OK.
    std::function<void(const std::string& text)> showMessage;
    // The open dialog; nothing when the user cancelled.
    std::function<std::optional<std::filesystem::path>()> chooseFile;
    // The transmit window, modal; returns once it has closed.
    std::function<void()> runTransmitWindow;
};

// "Veltrix OS Update": for the PIC file, then the DSP file, prompt, let the user choose, load
// the file into the engine's update buffer and run the transmit window. A cancelled dialog
// ends the command without a word.
void runOsUpdate(BulkTransmitEngine& engine, const OsUpdateSteps& steps);

} // namespace veltrix
