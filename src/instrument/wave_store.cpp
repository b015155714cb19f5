/*
 * Converts between the 256-byte wave form, which holds 128 samples with the low byte first, and
 * the working points in offset form. It also fills thumbnails from the working points and handles
 * wave dumps. receiveWaveDump validates and unpacks a dump, makes it the working wave, and
 * refreshes that wave's thumbnail and small display. It then stores the shape, and either reports
 * to the bulk receive window or redraws the large display. Sending and requesting go through
 * sendIfOnline.
 */
#include "instrument/wave_store.h"

#include <algorithm>
#include <cmath>

#include "instrument/codec.h"
#include "instrument/messages.h"

namespace veltrix {

namespace {

constexpr int kOffsetMiddle = 32768;
constexpr int kOffsetMax = 65535;
constexpr std::size_t kWaveNumberAt = 5;  // position 6
constexpr std::size_t kWaveDataStart = 6; // position 7

int roundedOffset(double u) {
    return std::clamp(static_cast<int>(std::lround(u)), 0, kOffsetMax);
}

} // namespace

double WaveStore::offsetOfSample(std::uint8_t low, std::uint8_t high) {
    // Flipping the top bit turns the stored sample into offset form. For example, bytes 0x00 0x80
    // give c = 32768 and offset 0, and bytes 0xFF 0xFF give 32767, which is a sample of -1 plus
    // 32768.
    const int c = low + 256 * high;
    return c > 32767 ? c - kOffsetMiddle : c + kOffsetMiddle;
}

void WaveStore::loadWorkingWave(const std::string& wave) {
    WavePoints& points = m_ctx.data.wavePoints;
    // Any wave shorter than kWaveDataSize, the empty one included, becomes a flat line at the
    // middle offset. Bytes beyond the 128 points are not read.
    if (wave.size() < kWaveDataSize) {
        std::fill_n(points.begin(), kWavePointCount, static_cast<double>(kOffsetMiddle));
    } else {
        for (std::size_t i = 0; i < kWavePointCount; ++i) {
            points[i] = offsetOfSample(static_cast<std::uint8_t>(wave[2 * i]),
                                       static_cast<std::uint8_t>(wave[2 * i + 1]));
        }
    }
    // The instrument plays the wave round and round: the closing segment returns to its start.
    points[kWavePointCount] = points[0];
}

std::string WaveStore::waveDataOfWorkingWave() const {
    std::string out(kWaveDataSize, '\0');
    const WavePoints& points = m_ctx.data.wavePoints;
    for (std::size_t i = 0; i < kWavePointCount; ++i) {
        // Rounding and clamping keep the value encodable. For example, 65535.6 rounds to 65536, is
        // clamped to 65535, and maps to c = 32767, written as bytes 0xFF 0x7F.
        const int u = roundedOffset(points[i]);
        const int c = u > 32767 ? u - kOffsetMiddle : u + kOffsetMiddle;
        out[2 * i] = static_cast<char>(c % 256);
        out[2 * i + 1] = static_cast<char>(c / 256);
    }
    return out;
}

void WaveStore::drawThumbnail(int wave) {
    // Out-of-range thumbnail numbers are ignored. The thumbnail takes as many working points as it
    // holds.
    if (wave < 0 || wave >= kWaveThumbnailCount) {
        return;
    }
    WaveThumbnail& t = m_ctx.data.waveThumbnails[static_cast<std::size_t>(wave)];
    for (std::size_t i = 0; i < t.size(); ++i) {
        t[i] = static_cast<std::uint16_t>(roundedOffset(m_ctx.data.wavePoints[i]));
    }
}

void WaveStore::receiveWaveDump(const Bytes& message) {
    // Byte 5 must exist before the wave number can be read.
    if (message.size() <= kWaveNumberAt) {
        return;
    }
    const int w = message[kWaveNumberAt];
    // A copy gets the end byte when it is missing, so dumps of either length pass the exact length
    // check.
    Bytes m = message;
    if (m.back() != kSysExEnd) {
        m.push_back(kSysExEnd);
    }
    if (m.size() != msglen::kWaveDump || w >= kWaveCount) {
        return;
    }
    // The packed data starts at byte 6. It must unpack to exactly kWaveDataSize bytes, or the dump
    // is dropped before anything is changed.
    const std::string wave = unpackString(
        std::string(m.begin() + kWaveDataStart,
                    m.begin() + static_cast<std::ptrdiff_t>(kWaveDataStart + kWavePackedSize)));
    if (wave.size() != kWaveDataSize) {
        return;
    }
    // The working wave must be loaded first, because drawThumbnail copies from the working points.
    loadWorkingWave(wave);
    drawThumbnail(w);
    WaveEditorView* editor = m_ctx.views.openWaveEditor();
    if (editor != nullptr) {
        editor->redrawSmallDisplay(w);
    }
    m_ctx.data.waveShapes[static_cast<std::size_t>(w)] = wave;
    // During a bulk transfer the large display is not redrawn. Instead the bulk window is told, so
    // the job can request the next item.
    if (m_ctx.state().bulkTransfer) {
        if (m_ctx.views.bulkReceive != nullptr) {
            m_ctx.views.bulkReceive->waveReceived(w);
        }
        return;
    }
    if (editor != nullptr) {
        editor->redrawLargeDisplay();
    }
}

void WaveStore::sendWaveShape(const std::string& wave, int waveNumber) {
    if (waveNumber < 0 || waveNumber >= kWaveCount) {
        return;
    }
    // An empty wave goes out as kWaveDataSize zero bytes, which loadWorkingWave reads back as the
    // middle offset. A string of any other wrong length sends nothing.
    if (wave.empty()) {
        m_ctx.outgoing.sendIfOnline(msg::waveDump(waveNumber, std::string(kWaveDataSize, '\0')));
    } else if (wave.size() == kWaveDataSize) {
        m_ctx.outgoing.sendIfOnline(msg::waveDump(waveNumber, wave));
    }
}

void WaveStore::requestWaveShape(int waveNumber) {
    // Unlike sendWaveShape, there is no range check on the wave number here.
    m_ctx.outgoing.sendIfOnline(msg::requestWave(waveNumber));
}

} // namespace veltrix
