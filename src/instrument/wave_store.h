#pragma once

// The 128 Wave Shapes, the working wave that is drawn and edited (offset form 0..65535, a
// sample plus 32768) and one thumbnail per wave. A thumbnail is the wave's 128 points in
// offset form; windows draw it.

#include <string>

#include "instrument/bytes.h"
#include "instrument/editor_context.h"

namespace veltrix {

inline constexpr int kTemplateThumbnail = kWaveCount; // the Wave Shape editor's template wave

class WaveStore {
public:
    explicit WaveStore(EditorContext& context) : m_ctx(context) {}

    // Fills working points 0..127 from a 256-byte wave (an empty wave is silence) and point
    // 128, which closes the drawing, with point 0.
    void loadWorkingWave(const std::string& wave);
    // 256 bytes from working points 0..127, each rounded and held within 0..65535.
    [[nodiscard]] std::string waveDataOfWorkingWave() const;
    // Keeps the working points as thumbnail 0..128.
    void drawThumbnail(int wave);

    // Opcode 10 of 300 bytes (299 without its end byte).
    void receiveWaveDump(const Bytes& message);
    void sendWaveShape(const std::string& wave, int waveNumber);
    void requestWaveShape(int waveNumber);

    [[nodiscard]] static double offsetOfSample(std::uint8_t low, std::uint8_t high);

private:
    EditorContext& m_ctx;
};

} // namespace veltrix
