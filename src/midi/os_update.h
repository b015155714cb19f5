#pragma once

// The instrument's operating-system update: two SysEx files (the PIC controller's, then the
// DSP's), each sent as it is through the transmit window in update mode. Each file is checked
// first (os_update_check.h): one that is not an update for this instrument is refused with its
// reason and nothing of it is sent. A file that passes is shown with what it holds and how long
// it takes, and goes only when the user confirms. It is cut into pieces of 1000 bytes that go
// out back to back at the cable's pace, a piece starting wherever the previous one ended,
// message boundaries or not. Afterwards a device inquiry asks the instrument which version it
// now runs, and the user is told.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "instrument/bytes.h"
#include "instrument/messages.h"
#include "midi/os_update_check.h"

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
    // The model the update must be for; unknown: any.
    std::optional<InstrumentModel> model;
    // Before the window opens: what the checked file holds (for the window) and the question
    // Start asks before anything goes.
    std::function<void(const std::string& summary, const std::string& confirmation)> showPlan;
    // After a file has gone out: sends a device inquiry and returns the reply, or nothing when
    // the instrument did not answer. Without it the result is not reported.
    std::function<std::optional<DeviceInquiryReply>()> askVersion;
};

// The window's text for a checked file: what it is and what sending it takes at cable speed.
std::string describeOsUpdate(const OsUpdateCheck& check, const std::string& fileName);
// Start's question, naming the file and the instrument.
std::string confirmOsUpdate(const OsUpdateCheck& check, const std::string& fileName,
                            std::optional<InstrumentModel> instrument);
// The refusal, with the checker's reason.
std::string refuseOsUpdate(const OsUpdateCheck& check, const std::string& fileName,
                           UpdatePart part);
// The report after sending: the version the instrument now gives, or that it gave none.
std::string reportOsUpdate(const OsUpdateCheck& check, const std::string& fileName, UpdatePart part,
                           const std::optional<DeviceInquiryReply>& reply);

// "Veltrix OS Update": for the PIC file, then the DSP file, prompt, let the user choose, check
// the file, load it into the engine's update buffer and run the transmit window; once it went
// out, ask the instrument for its version and report. A cancelled dialog ends the command
// without a word; a refused file or a send that broke off ends it with a message.
void runOsUpdate(BulkTransmitEngine& engine, const OsUpdateSteps& steps);

} // namespace veltrix
