/*
 * Checks how WaveStore converts between wave bytes and the editable wavePoints. Each point is a
 * little-endian signed 16-bit sample, low byte first, shifted up by 32768 so that silence sits in
 * the middle. The tests load waves with loadWorkingWave and read them back with
 * waveDataOfWorkingWave, then draw thumbnails. They also feed dumps built by msg::waveDump to
 * receiveWaveDump and check the log, and inspect what sendWaveShape and requestWaveShape put on
 * the recording port.
 */
#include "instrument/wave_store.h"

#include <gtest/gtest.h>

#include "instrument/codec.h"
#include "instrument/messages.h"
#include "recording_views.h"

namespace veltrix {
namespace {

using testing::Editor;

// Repeats one low/high pair for every point, so every point must decode to the same offset.
std::string waveOf(std::uint8_t low, std::uint8_t high) {
    std::string w;
    for (int i = 0; i < kWavePointCount; ++i) {
        w.push_back(static_cast<char>(low));
        w.push_back(static_cast<char>(high));
    }
    return w;
}

// Byte i is (i * 37 + 11) % 256, so the first pair is 11, 48 and the bytes vary from pair to pair.
std::string rampWave() {
    std::string w;
    for (int i = 0; i < kWaveDataSize; ++i) {
        w.push_back(static_cast<char>((i * 37 + 11) % 256));
    }
    return w;
}

TEST(WaveStore, SampleToOffset) {
    struct Case {
        std::uint8_t low;
        std::uint8_t high;
        double offset;
    };
    const Case cases[] = {
        {0, 0, 32768},     // silence sits on the middle line
        {0, 128, 0},       // -32768
        {255, 127, 65535}, // 32767
        {255, 255, 32767}, // -1
        {1, 0, 32769},
    };
    for (const Case& c : cases) {
        // A fresh Editor per case, so no earlier case leaves points behind.
        Editor e;
        e.stores.wave.loadWorkingWave(waveOf(c.low, c.high));
        for (int i = 0; i < kWavePointCount; ++i) {
            ASSERT_EQ(e.data.wavePoints[i], c.offset) << int(c.low) << "," << int(c.high);
        }
        EXPECT_EQ(e.stores.wave.waveDataOfWorkingWave(), waveOf(c.low, c.high));
    }
}

TEST(WaveStore, EmptyWaveIsSilenceAndRoundTripIsExact) {
    Editor e;
    // Filling with 5 first proves the empty load overwrote every point instead of leaving them as
    // they were.
    e.data.wavePoints.fill(5);
    e.stores.wave.loadWorkingWave("");
    e.stores.wave.drawThumbnail(kTemplateThumbnail);
    for (int i = 0; i < kWavePointCount; ++i) {
        EXPECT_EQ(e.data.waveThumbnails[kTemplateThumbnail][i], 32768);
    }
    e.stores.wave.loadWorkingWave(rampWave());
    EXPECT_EQ(e.stores.wave.waveDataOfWorkingWave(), rampWave());
}

TEST(WaveStore, TheThumbnailClosesOnTheWavesFirstPoint) {
    // Runs once with a real wave and once with the empty one, which loads as silence.
    for (const std::string& wave : {rampWave(), std::string()}) {
        Editor e;
        e.data.wavePoints.fill(5);
        e.stores.wave.loadWorkingWave(wave);
        // wavePoints has one entry past the last point, and loading sets it equal to the first.
        EXPECT_EQ(e.data.wavePoints[kWavePointCount], e.data.wavePoints[0]);
        e.stores.wave.drawThumbnail(7);
        const WaveThumbnail& t = e.data.waveThumbnails[7];
        ASSERT_EQ(t.size(), static_cast<std::size_t>(kWavePointCount) + 1);
        EXPECT_EQ(t[kWavePointCount], t[0]);
        EXPECT_EQ(t[kWavePointCount - 1],
                  static_cast<std::uint16_t>(e.data.wavePoints[kWavePointCount - 1]));
    }
}

TEST(WaveStore, DrawnPointsAreRoundedAndHeldInRange) {
    Editor e;
    e.data.wavePoints[0] = 32767.6;
    e.data.wavePoints[1] = -20;
    e.data.wavePoints[2] = 70000;
    // 32767.6 rounds to 32768, which is sample 0 and bytes 00 00. -20 is held at 0, sample -32768,
    // bytes 00 80. 70000 is held at 65535, sample 32767, bytes FF 7F. The thumbnail gets the same
    // rounded, clamped offsets.
    const std::string w = e.stores.wave.waveDataOfWorkingWave();
    EXPECT_EQ(w.substr(0, 6), std::string("\x00\x00\x00\x80\xFF\x7F", 6));
    e.stores.wave.drawThumbnail(3);
    EXPECT_EQ(e.data.waveThumbnails[3][0], 32768);
    EXPECT_EQ(e.data.waveThumbnails[3][1], 0);
    EXPECT_EQ(e.data.waveThumbnails[3][2], 65535);
}

TEST(WaveStore, ReceivedWaveReplacesShapeThumbnailAndDisplays) {
    Editor e;
    e.stores.wave.receiveWaveDump(msg::waveDump(100, rampWave()));
    EXPECT_EQ(e.data.waveShapes[100], rampWave());
    // The ramp's first pair is 11, 48, i.e. sample 11 + 256 * 48 = 12299, shifted by 32768 in the
    // thumbnail.
    EXPECT_EQ(e.data.waveThumbnails[100][0], 11 + 256 * 48 + 32768);
    EXPECT_EQ(e.log.lines, (std::vector<std::string>{"wave.small 100", "wave.large"}));

    // With the wave editor closed, the shape is still stored but neither display is redrawn, so
    // nothing is logged.
    Editor closed;
    closed.waveEditor.open = false;
    closed.stores.wave.receiveWaveDump(msg::waveDump(100, rampWave()));
    EXPECT_EQ(closed.data.waveShapes[100], rampWave());
    EXPECT_TRUE(closed.log.lines.empty());
}

TEST(WaveStore, WaveDuringABulkReceiveIsReportedWithoutLargeRedraw) {
    Editor e;
    e.views.bulkReceive = &e.bulkReceive;
    e.state().bulkTransfer = true;
    e.stores.wave.receiveWaveDump(msg::waveDump(127, rampWave()));
    EXPECT_EQ(e.data.waveShapes[127], rampWave());
    // During a bulk transfer the small display is redrawn and the wave is reported, but the large
    // display is not.
    EXPECT_EQ(e.log.lines, (std::vector<std::string>{"wave.small 127", "bulk.wave 127"}));
}

TEST(WaveStore, DumpLengths) {
    const Bytes full = msg::waveDump(99, rampWave());
    // Drops the final byte, so the message is one short and has no closing byte.
    Bytes missingEnd(full.begin(), full.end() - 1);
    Bytes short299 = full;
    // Also one byte short, but the closing byte is kept at the end.
    short299.erase(short299.begin() + 50);
    struct Case {
        const char* what;
        Bytes message;
        bool accepted;
    };
    const Case cases[] = {
        {"300 bytes", full, true},
        {"299 bytes without F7", missingEnd, true},
        {"299 bytes ending in F7", short299, false},
        {"header only", Bytes(full.begin(), full.begin() + 5), false},
    };
    for (const Case& c : cases) {
        Editor e;
        e.stores.wave.receiveWaveDump(c.message);
        // Acceptance is judged by whether slot 99 now holds the ramp.
        EXPECT_EQ(e.data.waveShapes[99] == rampWave(), c.accepted) << c.what;
    }
}

TEST(WaveStore, SendAndRequest) {
    Editor e;
    // An empty shape goes out as kWaveDataSize zero bytes, packed after a header whose sixth byte
    // is the wave number.
    e.stores.wave.sendWaveShape("", 96);
    e.stores.wave.requestWaveShape(97);
    ASSERT_EQ(e.port.sent.size(), 2U);
    EXPECT_EQ(e.port.sent[0].size(), msglen::kWaveDump);
    EXPECT_EQ(e.port.sent[0][5], 96);
    EXPECT_EQ(unpackString(std::string(e.port.sent[0].begin() + 6, e.port.sent[0].end() - 1)),
              std::string(kWaveDataSize, '\0'));
    // A request is a fixed seven-byte message that carries only the wave number.
    EXPECT_EQ(e.port.sent[1], (Bytes{0xF0, 1, 0x20, 1, 0x0B, 97, 0xF7}));

    Editor offline;
    offline.state().offlineEditing = true;
    offline.stores.wave.sendWaveShape(rampWave(), 100);
    // Offline editing puts nothing on the port, but Outgoing still keeps the message as
    // lastMessage.
    EXPECT_TRUE(offline.port.sent.empty());
    EXPECT_EQ(offline.out.lastMessage(), msg::waveDump(100, rampWave()));
}

} // namespace
} // namespace veltrix
