#pragma once

// Messages leave the plugin's MIDI out one after another, each no sooner than the one before
// it has crossed a 31,250-baud cable, at frame offsets within the host's blocks. Time is the
// count of frames since the plugin started, so the schedule is the same for any block size:
// a message due in the middle of a block leaves at its offset there, not at the next block.
//
// A batch is a list of messages prepared outside the audio thread and only pointed to here;
// single messages (requests) are queued by value. A batch goes before queued singles.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "instrument/bytes.h"
#include "midi/midi_wire.h"

namespace veltrix::recall {

class MidiSink {
public:
    virtual ~MidiSink() = default;
    // One whole message at a frame offset within the current block.
    virtual void write(std::uint32_t offset, const std::uint8_t* data, std::size_t size) = 0;
};

class CablePacer {
public:
    explicit CablePacer(std::uint32_t sampleRate = 48000) : m_rate(sampleRate) {}

    void setSampleRate(std::uint32_t rate) { m_rate = rate == 0 ? 1 : rate; }
    [[nodiscard]] std::uint32_t sampleRate() const { return m_rate; }

    // The batch must stay alive and unchanged until it has gone or clear() is called.
    void startBatch(const std::vector<Bytes>* batch);
    void queue(Bytes message);
    // Forgets what has not left yet.
    void clear();
    [[nodiscard]] bool idle() const;
    [[nodiscard]] bool batchRunning() const { return m_batch != nullptr; }

    // Writes every message due in [blockStart, blockStart + frames) to out.
    void emit(std::uint64_t blockStart, std::uint32_t frames, MidiSink& out);

    // The first frame at which the cable is free again after what has left so far.
    [[nodiscard]] std::uint64_t freeFrame() const;
    // Frames that size bytes take on the cable, rounded up.
    [[nodiscard]] std::uint64_t framesFor(std::size_t bytes) const;

private:
    const Bytes* next() const;
    void pop();

    std::uint32_t m_rate;
    const std::vector<Bytes>* m_batch = nullptr;
    std::size_t m_batchAt = 0;
    std::deque<Bytes> m_singles;
    // When the cable is free, in units of 1/kMidiBaud of a frame, so rounding never adds up
    // from one message to the next.
    std::uint64_t m_freeScaled = 0;
};

} // namespace veltrix::recall
