#pragma once

// The simulated instrument behind real cables, for tests that drive a built plugin through a
// host's calls block by block in virtual time: a message the plugin writes at a frame offset
// enters the cable at that moment, and what the instrument sends reaches the plugin's MIDI in
// with the block during which its last byte came in.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "instrument/instrument_data.h"
#include "midi/scheduler.h"
#include "plugin/core/recall_sound.h"
#include "sim/simulated_instrument.h"
#include "sim/timed_link.h"

namespace veltrix::recall::testing {

struct PluginMessage {
    std::uint64_t frame; // since the first block
    Bytes bytes;
};

class CableInstrument {
public:
    static constexpr std::uint32_t kRate = 48000;

    // blockMs: the host's block length in whole milliseconds of virtual time.
    explicit CableInstrument(int blockMs, InstrumentModel model = InstrumentModel::PolyVeltrix)
        : sim(model), link(sim, clock), m_blockMs(blockMs) {
        link.setDelivery([this](const Bytes& m) { m_arrived.push_back(m); });
    }

    [[nodiscard]] std::uint32_t blockFrames() const {
        return kRate / 1000 * static_cast<std::uint32_t>(m_blockMs);
    }
    [[nodiscard]] std::uint64_t blockStart() const { return m_blockStart; }

    // What has come back from the instrument for the next block's MIDI in.
    std::vector<Bytes> takeArrived() {
        std::vector<Bytes> out;
        out.swap(m_arrived);
        return out;
    }

    // A message the plugin wrote in the current block.
    void fromPlugin(std::uint32_t offset, const Bytes& bytes) {
        sent.push_back({m_blockStart + offset, bytes});
        const auto delayUs = static_cast<std::int64_t>(std::uint64_t{offset} * 1000000 / kRate);
        clock.startOneShotUs(delayUs, [this, bytes] { link.fromEditor(bytes); });
    }

    // The block's time passes.
    void endBlock() {
        clock.advance(m_blockMs);
        m_blockStart += blockFrames();
    }

    [[nodiscard]] std::string editBufferData(int part = 0) const {
        return dataFromEditBuffer(sim.editBuffer(part));
    }

    ManualScheduler clock;
    SimulatedInstrument sim;
    TimedLink link;
    std::vector<PluginMessage> sent; // everything the plugin wrote, in order

private:
    int m_blockMs;
    std::uint64_t m_blockStart = 0;
    std::vector<Bytes> m_arrived;
};

// Sounds of every kind the plugin holds, from a simulated instrument's memory, so that a Send
// of them is taken as it stands.
struct SoundCase {
    const char* what;
    RecallSound sound;
};

inline std::vector<SoundCase> soundCases() {
    const SimulatedInstrument mono(InstrumentModel::Veltrix);
    const SimulatedInstrument poly(InstrumentModel::PolyVeltrix);
    const ProgramRecord& bass = mono.program(0, 3);
    const ProgramRecord& keys = poly.program(2, 5);
    const ComboRecord& combo = poly.combo(1, 7);
    std::array<HeldProgram, kPartCount> parts;
    for (int part = 0; part < kPartCount; ++part) {
        const auto settings = static_cast<std::size_t>(part * kComboSettingsPerPart);
        const int bank = static_cast<unsigned char>(combo.data[settings + combo::kProgramBank]);
        const int slot = static_cast<unsigned char>(combo.data[settings + combo::kProgramSlot]);
        parts[static_cast<std::size_t>(part)] = {poly.program(bank, slot).data,
                                                 padName(poly.program(bank, slot).name)};
    }
    return {
        {"mono Program", programSound(InstrumentModel::Veltrix, bass.data, bass.name)},
        {"Poly Program", programSound(InstrumentModel::PolyVeltrix, keys.data, keys.name)},
        {"Combo with its parts", comboSound(combo.data, parts)},
    };
}

// The Combo the instrument plays now, as the plugin holds Combo data.
inline std::string comboEditData(const SimulatedInstrument& sim) {
    std::string out;
    for (const auto& section : sim.comboEditBuffer()) {
        for (const auto v : section) {
            out.push_back(static_cast<char>(v));
        }
    }
    return out;
}

} // namespace veltrix::recall::testing
