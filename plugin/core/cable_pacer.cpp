/*
 * Spaces outgoing MIDI messages at cable speed: emit() drains a borrowed batch first and then the
 * owned single messages through next() and pop(), placing each at the later of the block start and
 * freeFrame(). m_freeScaled is not reset by clear() or startBatch(), so a new message still waits
 * for one already on the wire.
 */
#include "cable_pacer.h"

#include <algorithm>

namespace veltrix::recall {

void CablePacer::startBatch(const std::vector<Bytes>* batch) {
    // An empty batch counts as none, so next() never indexes an empty vector and idle() can report
    // true.
    m_batch = (batch != nullptr && !batch->empty()) ? batch : nullptr;
    m_batchAt = 0;
}

void CablePacer::queue(Bytes message) {
    m_singles.push_back(std::move(message));
}

void CablePacer::clear() {
    m_batch = nullptr;
    m_batchAt = 0;
    m_singles.clear();
}

bool CablePacer::idle() const {
    return m_batch == nullptr && m_singles.empty();
}

const Bytes* CablePacer::next() const {
    if (m_batch != nullptr) {
        return &(*m_batch)[m_batchAt];
    }
    return m_singles.empty() ? nullptr : &m_singles.front();
}

void CablePacer::pop() {
    if (m_batch != nullptr) {
        if (++m_batchAt >= m_batch->size()) {
            m_batch = nullptr;
            m_batchAt = 0;
        }
        return;
    }
    m_singles.pop_front();
}

std::uint64_t CablePacer::freeFrame() const {
    // Ceiling division: a free time of 1 scaled unit still gives frame 1, never frame 0, so a
    // message never starts before the previous one has fully left.
    return (m_freeScaled + kMidiBaud - 1) / kMidiBaud;
}

std::uint64_t CablePacer::framesFor(std::size_t bytes) const {
    const std::uint64_t scaled =
        static_cast<std::uint64_t>(bytes) * kBitsPerMidiByte * static_cast<std::uint64_t>(m_rate);
    return (scaled + kMidiBaud - 1) / kMidiBaud;
}

void CablePacer::emit(std::uint64_t blockStart, std::uint32_t frames, MidiSink& out) {
    const std::uint64_t blockEnd = blockStart + frames;
    while (const Bytes* m = next()) {
        const std::uint64_t at = std::max(blockStart, freeFrame());
        if (at >= blockEnd) {
            return;
        }
        out.write(static_cast<std::uint32_t>(at - blockStart), m->data(), m->size());
        // The free time is kept unrounded from where this message started, so the rounding of each
        // message's length does not pile up over a long batch.
        m_freeScaled =
            at * kMidiBaud + static_cast<std::uint64_t>(m->size()) * kBitsPerMidiByte * m_rate;
        pop();
    }
}

} // namespace veltrix::recall
