/*
 * Reads, writes and edits the controller setup. controllerSetupBytes and parseControllerSetup
 * convert between the rows and the 896-byte file, seven bytes per row in the order controller,
 * channel, four targets, on. Reading checks the size before loading, and parsing rejects any field
 * outside its range. ControllerLearner holds one waiting request and hands it the next offered
 * controller; learnParameter then places a parameter into the rows. The setuptext functions format
 * the cells and list items of the setup grid.
 */
#include "controllers/controller_setup.h"

#include <algorithm>
#include <cstdio>

#include "files/atomic_write.h"
#include "files/file_io.h"
#include "instrument/catalogue.h"

namespace veltrix {

namespace {

constexpr int kMaxController = 127;
constexpr int kMaxChannel = 15;

std::string threeDigits(int value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%03d", value);
    // %03d pads to three digits, so 7 becomes "007"; the buffer is returned as a std::string.
    return buf;
}

} // namespace

Bytes controllerSetupBytes(const ControllerSetupRows& rows) {
    Bytes out;
    out.reserve(kSetupFileSize);
    for (const ControllerSetupRow& r : rows) {
        // Each field is cast to one byte; values within the documented ranges fit, since targets
        // go up to 192.
        out.push_back(static_cast<std::uint8_t>(r.controller));
        out.push_back(static_cast<std::uint8_t>(r.channel));
        for (int t : r.targets) {
            out.push_back(static_cast<std::uint8_t>(t));
        }
        out.push_back(r.on ? 1 : 0);
    }
    return out;
}

ReadResult<ControllerSetupRows> parseControllerSetup(const Bytes& bytes) {
    if (bytes.size() != kSetupFileSize) {
        return refusal::wrongSize(bytes.size(), std::to_string(kSetupFileSize));
    }
    ControllerSetupRows rows{};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Row r starts at byte r * 7: row 2 starts at byte 14, and its on byte is at 14 + 6 = 20.
        const std::size_t at = r * kSetupRecordSize;
        ControllerSetupRow& row = rows[r];
        row.controller = bytes[at];
        row.channel = bytes[at + 1];
        for (std::size_t t = 0; t < row.targets.size(); ++t) {
            row.targets[t] = bytes[at + 2 + t];
        }
        const int on = bytes[at + 2 + kSetupTargetCount];
        // A row that names a controller, channel or parameter the instrument does not have
        // would act on something else: such a file is not a setup.
        if (row.controller > kMaxController) {
            return refusal::badMessage(at, "controller number above 127");
        }
        if (row.channel > kMaxChannel) {
            // Channels are stored 0-based, so any byte above 15 is a channel above 16 in the
            // message's 1-based wording.
            return refusal::badMessage(at + 1, "channel above 16");
        }
        for (std::size_t t = 0; t < row.targets.size(); ++t) {
            if (row.targets[t] > kSetupMaxTarget) {
                return refusal::badMessage(at + 2 + t, "parameter number above 191");
            }
        }
        // Only 0 and 1 are accepted, which is exactly what controllerSetupBytes writes.
        if (on > 1) {
            return refusal::badMessage(at + 2 + kSetupTargetCount,
                                       "on/off value other than 0 or 1");
        }
        row.on = on == 1;
    }
    return rows;
}

ReadResult<ControllerSetupRows> readControllerSetupFile(const std::filesystem::path& file) {
    // When the size is known it is checked first, so a file of the wrong size is refused without
    // being read; otherwise the read itself is limited to kSetupFileSize.
    if (const auto size = fileSize(file); size && *size != kSetupFileSize) {
        return refusal::wrongSize(*size, std::to_string(kSetupFileSize));
    }
    ReadResult<Bytes> bytes = readWholeFile(file, kSetupFileSize);
    if (!bytes) {
        return bytes.refusal();
    }
    return parseControllerSetup(*bytes);
}

bool writeControllerSetupFile(const std::filesystem::path& file, const ControllerSetupRows& rows) {
    return atomicWrite(file, controllerSetupBytes(rows));
}

namespace filedialog {

FileDialogRequest loadControllerSetup() {
    FileDialogRequest r;
    r.mode = FileDialogRequest::Mode::Open;
    r.title = "Load Continuous Controller Setup";
    r.filter = "Load CC Setup (*._cc)|*._cc|";
    r.defaultExtension = "_cc";
    return r;
}

FileDialogRequest saveControllerSetup() {
    FileDialogRequest r;
    r.mode = FileDialogRequest::Mode::Save;
    r.title = "Save Continuous Controller Setup";
    r.filter = "Save CC Setup (*._cc)|*._cc|";
    r.defaultExtension = "_cc";
    return r;
}

} // namespace filedialog

namespace setuptext {

std::string rowNumber(int row) {
    // Rows are shown 1-based: row 0 reads "001".
    return threeDigits(row + 1);
}

std::string controller(int controller) {
    return threeDigits(controller) + " " + Catalogue::controllerName(controller);
}

std::string channel(int channel) {
    // Channels are shown 1-based: channel 0 reads "1".
    return std::to_string(channel + 1);
}

std::string channelItem(int channel) {
    return "Chn. " + std::to_string(channel + 1);
}

std::string target(const std::string& name, int target) {
    if (target == kSetupNoTarget) {
        return "     -";
    }
    // Target k shows the parameter index k - 1: target 18 reads "017 " followed by the name.
    return threeDigits(target - 1) + " " + name;
}

std::string onOff(bool on) {
    return on ? "ON" : "-";
}

} // namespace setuptext

// --- learning ---------------------------------------------------------------------------

void ControllerLearner::learn(Learned learned, Cancelled cancelled) {
    // A new request replaces the waiting one, and the replaced request's cancel callback is not
    // called.
    m_learned = std::move(learned);
    m_cancelled = std::move(cancelled);
}

void ControllerLearner::cancel() {
    if (!learning()) {
        return;
    }
    m_learned = nullptr;
    // The callback is moved out and the member reset before the call, so learning() is already
    // false while it runs.
    const Cancelled told = std::move(m_cancelled);
    m_cancelled = nullptr;
    if (told) {
        told();
    }
}

bool ControllerLearner::offer(int channel, int controller) {
    if (!learning()) {
        return false;
    }
    // Taken out first: the callback may ask to learn again.
    const Learned learned = std::move(m_learned);
    // A moved-from std::function is not guaranteed to be empty, so both members are reset to
    // nullptr; this makes learning() false before the callback runs.
    m_learned = nullptr;
    m_cancelled = nullptr;
    learned(channel, controller);
    return true;
}

int learnParameter(ControllerSetupRows& rows, int channel, int controller, int parameter) {
    // Only parameters 0..191 are accepted; the target is parameter + 1, so 191 becomes 192.
    if (parameter < 0 || parameter >= kSetupMaxTarget) {
        return -1;
    }
    const int target = parameter + 1;
    // First pass: a row for this controller and channel either has the target already or takes it
    // in its first free slot, and either way it is switched on. A full row is passed over and the
    // search goes on.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        ControllerSetupRow& row = rows[r];
        if (row.controller != controller || row.channel != channel) {
            continue;
        }
        auto& targets = row.targets;
        if (std::find(targets.begin(), targets.end(), target) != targets.end()) {
            row.on = true;
            return static_cast<int>(r);
        }
        if (auto free = std::find(targets.begin(), targets.end(), kSetupNoTarget);
            free != targets.end()) {
            *free = target;
            row.on = true;
            return static_cast<int>(r);
        }
    }
    // Second pass: the first row that is off and has no targets is overwritten with this
    // controller, channel and target, and switched on.
    for (std::size_t r = 0; r < rows.size(); ++r) {
        ControllerSetupRow& row = rows[r];
        const bool unused = !row.on && std::all_of(row.targets.begin(), row.targets.end(),
                                                   [](int t) { return t == kSetupNoTarget; });
        if (unused) {
            row = ControllerSetupRow{controller,
                                     channel,
                                     {target, kSetupNoTarget, kSetupNoTarget, kSetupNoTarget},
                                     true};
            return static_cast<int>(r);
        }
    }
    // Every matching row is full and no row is unused.
    return -1;
}

std::vector<int> rowsMoving(const ControllerSetupRows& rows, int parameter) {
    std::vector<int> out;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const ControllerSetupRow& row = rows[r];
        // Rows switched off are left out even when they name the parameter.
        if (row.on &&
            std::find(row.targets.begin(), row.targets.end(), parameter + 1) != row.targets.end()) {
            out.push_back(static_cast<int>(r));
        }
    }
    return out;
}

} // namespace veltrix
