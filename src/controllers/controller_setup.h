#pragma once

// The user's controller setup: 128 rows, each routing one controller on one channel to up to
// four Program parameters or sequencer steps, and the "Activate" switch that lets any row act.
// Kept in "._cc" files of 128 records of 7 bytes; the default setup "defult._cc" lives in the
// data folder.

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_dialog_request.h"
#include "files/file_refusal.h"
#include "instrument/bytes.h"

namespace veltrix {

inline constexpr int kSetupRowCount = 128;
inline constexpr int kSetupTargetCount = 4;
inline constexpr std::size_t kSetupRecordSize = 7;
inline constexpr std::size_t kSetupFileSize = kSetupRowCount * kSetupRecordSize; // 896
inline constexpr int kSetupNoTarget = 0;
inline constexpr int kSetupMaxTarget = 192; // target k is parameter index k - 1
inline constexpr std::string_view kDefaultSetupFileName = "defult._cc";

struct ControllerSetupRow {
    int controller = 0;                           // 0..127
    int channel = 0;                              // 0..15
    std::array<int, kSetupTargetCount> targets{}; // 0 none, k: parameter index k - 1
    bool on = false;

    bool operator==(const ControllerSetupRow&) const = default;
};

using ControllerSetupRows = std::array<ControllerSetupRow, kSetupRowCount>;

// Learning: whoever asked (a row of the setup window, a slider of the Program editor) gets the
// next controller that arrives on either input, once. A new request replaces the one waiting.
class ControllerLearner {
public:
    using Learned = std::function<void(int channel, int controller)>;
    using Cancelled = std::function<void()>;

    void learn(Learned learned, Cancelled cancelled = {});
    // Esc: the waiting request is told and dropped.
    void cancel();
    [[nodiscard]] bool learning() const { return static_cast<bool>(m_learned); }
    // A controller as it arrived; true when it was learned, and so is not otherwise applied.
    bool offer(int channel, int controller);

private:
    Learned m_learned;
    Cancelled m_cancelled;
};

struct ControllerSetup {
    ControllerSetupRows rows{};
    // Off at every start and never stored: a setup acts only once the user asked for it.
    bool active = false;
    ControllerLearner learner;
};

// A learned controller moves parameter (0..191): the row of that controller and channel takes
// it as a target (its first free one) and is switched on; without such a row the first unused
// row (off, no targets) becomes one. Returns the row, or -1 when no row has room.
int learnParameter(ControllerSetupRows& rows, int channel, int controller, int parameter);
// The rows switched on that move parameter (0..191), in row order.
std::vector<int> rowsMoving(const ControllerSetupRows& rows, int parameter);

// The 896 bytes of a "._cc" file: per row controller, channel, the four targets and on.
Bytes controllerSetupBytes(const ControllerSetupRows& rows);
// Only a file of exactly 896 bytes whose every field lies in its range is a setup.
ReadResult<ControllerSetupRows> parseControllerSetup(const Bytes& bytes);
ReadResult<ControllerSetupRows> readControllerSetupFile(const std::filesystem::path& file);
bool writeControllerSetupFile(const std::filesystem::path& file, const ControllerSetupRows& rows);

namespace filedialog {
FileDialogRequest loadControllerSetup();
FileDialogRequest saveControllerSetup();
} // namespace filedialog

// Texts of the setup grid and its lists.
namespace setuptext {
std::string rowNumber(int row);                          // "001"
std::string controller(int controller);                  // "001 Modulation Wh"
std::string channel(int channel);                        // "1".."16"
std::string channelItem(int channel);                    // "Chn. 1".."Chn. 16"
std::string target(const std::string& name, int target); // "     -" or "017 Cutoff"
std::string onOff(bool on);                              // "ON" or "-"
} // namespace setuptext

} // namespace veltrix
