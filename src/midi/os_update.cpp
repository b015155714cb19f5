/*
 * Reads an update file, cuts it into transmit pieces, words every message the user sees about it,
 * and runs the two-part update command. runOsUpdate handles the PIC part and then the DSP part in
 * turn. For each, it asks for a file, reads it and checks it with checkOsUpdate, then either
 * refuses it or hands the bytes to the engine through prepareOsUpdate. It then shows the plan and
 * runs the transmit window, and finally judges from the engine's state whether the whole part went
 * out before asking for the version. All texts are built from the OsUpdateCheck, and every time
 * they quote comes from wireUs at cable speed.
 */
#include "midi/os_update.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "midi/bulk_transmit.h"
#include "midi/midi_wire.h"

namespace veltrix {

std::vector<Bytes> osUpdatePieces(const Bytes& buffer) {
    std::vector<Bytes> pieces;
    // The count is rounded up: 2500 bytes make (2500 + 999) / 1000 = 3 pieces, and an empty buffer
    // makes 0.
    pieces.reserve((buffer.size() + kOsUpdatePieceSize - 1) / kOsUpdatePieceSize);
    for (std::size_t at = 0; at < buffer.size(); at += kOsUpdatePieceSize) {
        // The clamp makes only the last piece short: 2500 bytes give pieces of 1000, 1000 and 500.
        const std::size_t end = std::min(buffer.size(), at + kOsUpdatePieceSize);
        pieces.emplace_back(buffer.begin() + static_cast<std::ptrdiff_t>(at),
                            buffer.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return pieces;
}

Bytes readUpdateFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        // An empty result here cannot be told apart from an empty file, which is why runOsUpdate
        // asks the filesystem again.
        return {};
    }
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace {

constexpr std::int64_t kUsPerSecond = 1000000;
constexpr std::int64_t kSecondsPerMinute = 60;

// 2500 -> "2,500"
std::string grouped(std::size_t n) {
    std::string digits = std::to_string(n);
    // Commas go in from the right end leftwards, so each insert leaves the positions still to come
    // unchanged: "1234567" gets one at 4 ("1234,567"), then at 1 ("1,234,567").
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
        digits.insert(static_cast<std::size_t>(at), ",");
    }
    return digits;
}

std::string duration(std::int64_t us) {
    // Adding half a tenth (50,000 us) rounds to the nearest tenth: 1,000,000 us (3,125 bytes)
    // gives 10 tenths, "1.0 seconds".
    const std::int64_t tenths = (us + kUsPerSecond / 20) / (kUsPerSecond / 10);
    // Below 600 tenths (one minute) the text is in seconds with one decimal; 90,000,000 us gives
    // 900 tenths and so "1 min 30 s".
    if (tenths < 10 * kSecondsPerMinute) {
        return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " seconds";
    }
    const std::int64_t seconds = (us + kUsPerSecond / 2) / kUsPerSecond;
    return std::to_string(seconds / kSecondsPerMinute) + " min " +
           std::to_string(seconds % kSecondsPerMinute) + " s";
}

std::string quoted(const std::string& name) {
    return "\"" + name + "\"";
}

std::string version(int major, int minor) {
    return std::to_string(major) + "." + std::to_string(minor);
}

// The whole update went out: the engine sent its last piece and closed the window itself.
bool wentOut(const BulkTransmitEngine& engine, std::size_t pieces) {
    // All three conditions must hold: the window is closed, the display still shows the sending
    // status, and nextPiece has reached the piece count that runOsUpdate computed from
    // osUpdatePieces.
    return !engine.isOpen() && engine.display().status == kOsUpdateSending &&
           engine.job().nextPiece == pieces;
}

} // namespace

std::string describeOsUpdate(const OsUpdateCheck& check, const std::string& fileName) {
    std::string what = fileName + ": ";
    // Model, part and version are only named when the checker found an update header; otherwise
    // those fields hold their defaults.
    if (check.described) {
        what += std::string(updatePartName(check.part)) + " update, version " +
                version(check.major, check.minor) + ", for the " + updateModelName(check.model);
    } else {
        what += "Veltrix SysEx; the file does not name its model or version";
    }
    return what + "\n" + grouped(check.messages) +
           (check.messages == 1 ? " message, " : " messages, ") + grouped(check.bytes) +
           " bytes: about " + duration(wireUs(check.bytes)) + " at MIDI cable speed";
}

std::string confirmOsUpdate(const OsUpdateCheck& check, const std::string& fileName,
                            std::optional<InstrumentModel> instrument) {
    // A file without a header is named only by its quoted file name.
    std::string what = check.described
                           ? std::string("the ") + updatePartName(check.part) + " update " +
                                 version(check.major, check.minor) + " in " + quoted(fileName)
                           : quoted(fileName);
    // With no model set, the question names the instrument generically.
    const std::string to =
        instrument ? std::string("the ") + updateModelName(*instrument) : "the Veltrix";
    return "Send " + what + " to " + to + " now? It takes about " + duration(wireUs(check.bytes)) +
           "; do not turn the Veltrix off until it is done.";
}

std::string refuseOsUpdate(const OsUpdateCheck& check, const std::string& fileName,
                           UpdatePart part) {
    return quoted(fileName) + " is not a " + updatePartName(part) + " update for the Veltrix. " +
           check.reason + " Nothing was sent.";
}

std::string reportOsUpdate(const OsUpdateCheck& check, const std::string& fileName, UpdatePart part,
                           const std::optional<DeviceInquiryReply>& reply) {
    std::string text = std::string("The ") + updatePartName(part) + " update " + quoted(fileName) +
                       " was sent (" + grouped(check.bytes) + " bytes). ";
    if (!reply) {
        return text + "The Veltrix did not answer the device inquiry afterwards: check its "
                      "display, then ask it again in Midi Setup.";
    }
    // Positions 11..14 of the reply: the PIC version is 12.11, the DSP version 14.13.
    const int picMajor = reply->version[1];
    // The reply holds the minor number before the major one for each processor, so the pairs are
    // read back to front.
    const int picMinor = reply->version[0];
    const int dspMajor = reply->version[3];
    const int dspMinor = reply->version[2];
    const std::string model = reply->isPolyVeltrix() ? "Poly-Veltrix"
                              : reply->isVeltrix()   ? "Veltrix"
                                                     : "instrument";
    text += "The " + model + " now reports PIC " + version(picMajor, picMinor) + " / DSP " +
            version(dspMajor, dspMinor) + ".";
    // Only a file that named its version can be compared, and only against the version of the part
    // that was just sent.
    if (check.described) {
        const bool pic = check.part == UpdatePart::Pic;
        const int major = pic ? picMajor : dspMajor;
        const int minor = pic ? picMinor : dspMinor;
        if (major != check.major || minor != check.minor) {
            text += " That is not the version the file holds (" +
                    version(check.major, check.minor) +
                    "): the update may not have taken. Send it again.";
        }
    }
    return text;
}

void runOsUpdate(BulkTransmitEngine& engine, const OsUpdateSteps& steps) {
    // The PIC part always comes before the DSP part; the command ends early by returning, so the
    // DSP step is never reached on its own.
    for (const UpdatePart part : {UpdatePart::Pic, UpdatePart::Dsp}) {
        if (steps.showMessage) {
            steps.showMessage(part == UpdatePart::Pic ? kSelectPicUpdate : kSelectDspUpdate);
        }
        // A missing chooseFile step counts as a cancelled dialog and ends the command silently.
        const std::optional<std::filesystem::path> path =
            steps.chooseFile ? steps.chooseFile() : std::nullopt;
        if (!path) {
            return;
        }
        const std::string name = path->filename().string();
        Bytes bytes = readUpdateFile(*path);
        // The part is passed as the expected one, so a DSP file chosen at the PIC prompt is
        // refused.
        OsUpdateCheck check = checkOsUpdate(bytes, steps.model, part);
        std::error_code ec;
        // An empty buffer was already refused as empty. If the path is not a regular file or
        // cannot be queried (the error_code keeps this from throwing), the reason becomes "cannot
        // be read" instead.
        if (bytes.empty() && !std::filesystem::is_regular_file(*path, ec)) {
            check.reason = "The file cannot be read.";
        }
        if (!check.accepted) {
            if (steps.showMessage) {
                steps.showMessage(refuseOsUpdate(check, name, part));
            }
            return;
        }
        // The pieces are counted before the bytes are moved into the engine, because bytes is not
        // used again after the move.
        const std::size_t pieces = osUpdatePieces(bytes).size();
        engine.prepareOsUpdate(std::move(bytes));
        if (steps.showPlan) {
            steps.showPlan(describeOsUpdate(check, name),
                           confirmOsUpdate(check, name, steps.model));
        }
        if (steps.runTransmitWindow) {
            steps.runTransmitWindow();
        }
        // A window that did not finish is told apart by its status text. A non-empty status means
        // the send broke off and the command stops; an empty one means Start was never pressed,
        // and the command goes on to the next part.
        if (!wentOut(engine, pieces)) {
            if (!engine.display().status.empty()) {
                return; // broke off halfway: the window said where; the next part must wait
            }
            continue; // closed without Start: this part stays unsent
        }
        // The report needs both steps: one to ask for the version and one to show the answer.
        if (steps.askVersion && steps.showMessage) {
            steps.showMessage(reportOsUpdate(check, name, part, steps.askVersion()));
        }
    }
}

} // namespace veltrix
