#include "midi/os_update.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "midi/bulk_transmit.h"

namespace veltrix {

std::vector<Bytes> osUpdatePieces(const Bytes& buffer) {
    std::vector<Bytes> pieces;
    pieces.reserve((buffer.size() + kOsUpdatePieceSize - 1) / kOsUpdatePieceSize);
    for (std::size_t at = 0; at < buffer.size(); at += kOsUpdatePieceSize) {
        const std::size_t end = std::min(buffer.size(), at + kOsUpdatePieceSize);
        pieces.emplace_back(buffer.begin() + static_cast<std::ptrdiff_t>(at),
                            buffer.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return pieces;
}

Bytes readUpdateFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return {};
    }
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void runOsUpdate(BulkTransmitEngine& engine, const OsUpdateSteps& steps) {
    for (const char* prompt : {kSelectPicUpdate, kSelectDspUpdate}) {
        if (steps.showMessage) {
            steps.showMessage(prompt);
        }
        const std::optional<std::filesystem::path> path =
            steps.chooseFile ? steps.chooseFile() : std::nullopt;
        if (!path) {
            return;
        }
        engine.prepareOsUpdate(readUpdateFile(*path));
        if (steps.runTransmitWindow) {
            steps.runTransmitWindow();
        }
    }
}

} // namespace veltrix
