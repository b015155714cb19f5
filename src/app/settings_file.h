#pragma once

// veltpro.ini: the editor's settings between runs, a fixed sequence of 104 CR LF text lines
// with every setting at a fixed line. Lines the editor does not interpret (reserved lines and
// the recent-file lists) are kept as read and written back, so the positions never move.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "files/library_files.h"

namespace veltrix {

inline constexpr int kSettingsLineCount = 104;
inline constexpr std::string_view kSettingsFileName = "veltpro.ini";
inline constexpr std::uintmax_t kMaxSettingsFileSize = 1024U * 1024U;
inline constexpr int kRecentFileCount = 8;
inline constexpr int kRecentAllDataLine = 50;
inline constexpr int kRecentLibraryLine = 60;
inline constexpr int kCategoryNamesLine = 70;
inline constexpr int kStartPlayVelocity = 100;

using SettingsLines = std::array<std::string, kSettingsLineCount>;
using RecentFileList = std::span<std::string, kRecentFileCount>;

struct Settings {
    // The file's lines as last read; the source of every line written "as held".
    SettingsLines lines;

    int midiInPort = 0;                    // 3: position in the MIDI setup's IN list
    int midiOutPort = 0;                   // 5
    int windowTop = 0;                     // 6..9: main window placement in 1/1440 inch,
    int windowLeft = 0;                    //       written only
    int windowWidth = 11610;               //
    int windowHeight = 8550;               //
    int programBankWide = 0;               // 21: 0 narrow, 1 wide
    int joystickLeftController = 0;        // 22
    int joystickRightController = 0;       // 23
    int playVelocity = kStartPlayVelocity; // 24
    int joystickAutoReset = 0;             // 25
    int globalMidiChannel = 0;             // 26: 0..16, shown + 1
    int virtualPianoShown = 0;             // 27
    int keyboardInPort = 0;                // 28
    int keyboardInputActive = 0;           // 29; line 30 repeats line 29 as it was read
    int playChannel = 0;                   // 31: 0..15
    int joystickModWheelController = 0;    // 32
    int midiSetupShown = 1;                // 33: always written as 1
    int receivePacingPrograms = 0;         // 34: interval v x 10 + 1 ms
    int receivePacingWaves = 0;            // 35
    int transmitPacingPrograms = 0;        // 36
    int transmitPacingWaves = 0;           // 37
    std::string cubasePath;                // 38
    std::string cakewalkPath;              // 39
    int model = 0;                         // 40: 10 Veltrix, 11 Poly-Veltrix
    int background = 0;                    // 41
    int receivePacingCombos = 0;           // 42
    int transmitPacingCombos = 0;          // 43
    int receivePacingAll = 0;              // 44
    int transmitPacingAll = 0;             // 45
    int midiClockSensing = 0;              // 46
    int midiThru = 0;                      // 47
    CategoryNames categoryNames;           // 70..101
    int morpherController = 0;             // 102: 0 = not chosen yet
    int morpherChannel = 0;                // 103

    // The two recent-file lists live in the held lines, most recent first.
    RecentFileList recentAllData() {
        return RecentFileList(lines.data() + kRecentAllDataLine, kRecentFileCount);
    }
    RecentFileList recentLibrary() {
        return RecentFileList(lines.data() + kRecentLibraryLine, kRecentFileCount);
    }
};

// " 5" and "-5": a blank before a non-negative number.
std::string settingNumberText(int value);
// The number at the start of a line, blanks skipped, rounded half to even; 0 when there is
// no number; nothing when it does not fit 16 bits.
std::optional<int> parseSettingNumber(std::string_view line);

std::string settingsFileText(const Settings& settings);
// Splits the text into the held lines (missing lines empty), then takes the values line by
// line. A number that cannot be taken keeps the value in memory and makes the result false;
// the lines after it are taken all the same.
bool applySettingsText(std::string_view text, Settings& settings);

// False when the file cannot be read or a value cannot be taken.
bool readSettingsFile(const std::filesystem::path& file, Settings& settings);
bool writeSettingsFile(const std::filesystem::path& file, const Settings& settings);

// Start-up: reads the file; when that fails, writes it from the values in memory and reads it
// again. Returns false when the file had to be re-created.
bool loadSettings(const std::filesystem::path& file, Settings& settings);

} // namespace veltrix
