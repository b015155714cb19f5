/*
 * Builds a table of Programs that steps from a base to a target, with groups of parameter indices
 * chosen by options held at the base, and paces the sending of those positions to the instrument.
 * Morpher keeps the base, an optional target and eight option flags. setOption turns the flags
 * into a bitset filter through morphOptionIndices, and recompute must be called afterwards to
 * refill the table from the gene vectors. MorphSender reads entries from the Morpher and hands
 * each one to the ProgramStore. It then starts a one-shot Scheduler timer, sized from
 * morphSendBytes, that holds back the next position; of the requests made while that timer runs,
 * only the latest is kept.
 */
#include "tools/morpher.h"

#include <algorithm>
#include <cmath>

#include "instrument/messages.h"
#include "instrument/program_store.h"
#include "midi/midi_wire.h"

namespace veltrix {

namespace {

// With 101 steps the last index is 100, so step i lies i/100 of the way from base to target. The
// same value bounds the percentages that entry and request accept.
constexpr int kMaxPercent = kMorphSteps - 1;

// Reads the character as unsigned, so bytes above 127 come out as 128..255 rather than as negative
// values.
int byteOf(const std::string& s, std::size_t i) {
    return static_cast<std::uint8_t>(s[i]);
}

// Both ends are inclusive. When to is less than from, nothing is added.
void addRange(std::vector<int>& out, int from, int to) {
    for (int i = from; i <= to; ++i) {
        out.push_back(i);
    }
}

// Sequence destinations, tempo, clock divide and every step.
std::vector<int> sequencerIndices() {
    std::vector<int> out{56, 57, 58, 59, 66, 67};
    // Adds every index from the first step parameter up to the last byte of the Program data.
    addRange(out, kFirstStepParameter, kProgramDataSize - 1);
    return out;
}

} // namespace

// 128 reads back as 0, and 1..127 are taken as they are. 0 (not chosen yet), negatives and
// anything above 128 fall back to the default. Examples: 128 gives 0, 64 gives 64, 0 gives 30, 200
// gives 30.
int morphControllerFromSetting(int stored) {
    if (stored == kMorphControllerZeroSetting) {
        return 0;
    }
    return stored > 0 && stored < kMorphControllerZeroSetting ? stored : kDefaultMorphController;
}

// 0 is written as 128 so that it differs from the unset 0; other values pass through unchanged. As
// a result, reading back a written controller c in 0..127 returns c.
int morphControllerSetting(int controller) {
    return controller == 0 ? kMorphControllerZeroSetting : controller;
}

const std::array<const char*, kMorphOptionCount>& morphOptionCaptions() {
    // A function-local static is built once, on the first call, so the returned reference stays
    // valid for the life of the program.
    static const std::array<const char*, kMorphOptionCount> captions = {
        "Preserve base Sequencer",
        "Preserve base Mod Sources",
        "Preserve base Mod Destinations",
        "Preserve base Analog Oscillators",
        "Preserve base controls",
        "Morph Analog Oscillators Only",
        "Preserve Freq/Tune",
        "Use Controller",
    };
    return captions;
}

// buildFilter sets these indices in a bitset of kMorphFilterSize bits, and std::bitset::set throws
// std::out_of_range at or past that size. Every index listed here must therefore stay below it.
std::vector<int> morphOptionIndices(int option) {
    std::vector<int> out;
    switch (option) {
    case kPreserveSequencer:
        return sequencerIndices();
    case kPreserveModSources:
        return {85, 90, 93, 96};
    case kPreserveModDestinations:
        return {49, 87, 92, 95, 98, 43, 47, 107, 111, 115};
    case kPreserveAnalogOscillators:
        // Oscillators 3 and 4 with their glide: the one oscillator group left to keep, as
        // "Morph Analog Oscillators Only" already morphs oscillators 1 and 2 alone.
        addRange(out, 8, 15);
        out.push_back(72);
        out.push_back(76);
        return out;
    case kPreserveControls:
        // The performance controls: pitch-bend range and the controller amounts and
        // destinations.
        out.push_back(70);
        addRange(out, 118, 127);
        return out;
    case kPreserveFreqTune:
        return {0, 1, 4, 5, 8, 9, 12, 13};
    // Morph Analog Oscillators Only, Use Controller and any unknown option keep nothing.
    default:
        return out;
    }
}

// The table starts with 101 value-initialised records, so entry() can be read before the first
// recompute.
Morpher::Morpher() : m_table(kMorphSteps) {
    // The base starts as kProgramDataSize zero bytes with a padded empty name, so recompute can
    // run before setBase is ever called.
    m_base.data.assign(kProgramDataSize, '\0');
    m_base.name = padName({});
}

void Morpher::setBase(const std::string& data, const std::string& name) {
    // Data of the wrong size is ignored and the previous base is kept; the caller gets no sign of
    // this.
    if (data.size() != kProgramDataSize) {
        return;
    }
    m_base.data = data;
    m_base.name = padName(name);
}

bool Morpher::setTarget(const ProgramRecord& target) {
    // An empty record leaves any earlier target in place.
    if (target.isEmpty()) {
        return false;
    }
    m_target = target;
    m_target->name = padName(target.name);
    return true;
}

bool Morpher::option(int option) const {
    // Out-of-range options read as off instead of indexing past the array.
    return option >= 0 && option < kMorphOptionCount && m_options[static_cast<std::size_t>(option)];
}

bool Morpher::setOption(int option, bool on) {
    if (option < 0 || option >= kMorphOptionCount) {
        return false;
    }
    // The flag is stored even for Use Controller. That option then returns false because it plays
    // no part in the filter.
    m_options[static_cast<std::size_t>(option)] = on;
    if (option == kUseController) {
        return false;
    }
    if (option >= kPreserveModSources && option <= kPreserveControls) {
        m_options[kMorphAnalogOscillatorsOnly] = false;
    } else if (option == kMorphAnalogOscillatorsOnly && on) {
        for (int o = kPreserveModSources; o <= kPreserveControls; ++o) {
            m_options[static_cast<std::size_t>(o)] = false;
        }
    }
    // Returns true whenever the filter is rebuilt, even if no bit changed, so the caller
    // recomputes after every such call.
    buildFilter();
    return true;
}

void Morpher::buildFilter() {
    // The filter is built from scratch each time: it is cleared, then every option that is on adds
    // its indices.
    m_filter.reset();
    auto keep = [this](int option) {
        for (int j : morphOptionIndices(option)) {
            m_filter.set(static_cast<std::size_t>(j));
        }
    };
    for (int o = kPreserveSequencer; o <= kPreserveControls; ++o) {
        if (m_options[static_cast<std::size_t>(o)]) {
            keep(o);
        }
    }
    // This option inverts the logic. Every bit is set, which keeps everything at the base, then
    // the listed indices are cleared so only they morph. This overwrites whatever the loop above
    // set, which is why the sequencer is added back afterwards.
    if (m_options[kMorphAnalogOscillatorsOnly]) {
        m_filter.set();
        for (int j : {0, 1, 2, 3, 4, 5, 6, 7, 64, 68}) {
            m_filter.reset(static_cast<std::size_t>(j));
        }
        // Oscillators 1 and 2 alone morph; the sequencer stays kept when asked for.
        if (m_options[kPreserveSequencer]) {
            keep(kPreserveSequencer);
        }
    }
    // Applied last, so it also lands on top of the Oscillators Only mask. For example, with both
    // options on, indices 0, 1, 4 and 5 are cleared above and set again here, so they stay at the
    // base.
    if (m_options[kPreserveFreqTune]) {
        keep(kPreserveFreqTune);
    }
}

void Morpher::recompute(const Catalogue& catalogue) {
    const GeneRanges ranges = geneRanges(catalogue);
    const GeneVector a = genesOf(m_base);
    // Without a target, the base stands in for the target, so every entry equals the base after
    // clamping.
    const GeneVector b = m_target ? genesOf(*m_target) : a;
    for (int i = 0; i < kMorphSteps; ++i) {
        // Step 40 gives 0.4, and step 100 gives 1.0, which reproduces b exactly.
        const double fraction = static_cast<double>(i) / kMaxPercent;
        GeneVector out{};
        for (int j = 0; j < kGeneCount; ++j) {
            const auto u = static_cast<std::size_t>(j);
            int value = a[u];
            // Genes at or past kMorphFilterSize are always interpolated. test() is only reached
            // below that size, since std::bitset::test throws past it.
            if (j >= kMorphFilterSize || !m_filter.test(u)) {
                // floor rounds toward negative infinity. Going from 10 down to 0 at 0.25 gives 10
                // + floor(-2.5) = 7, while going from 0 up to 10 gives floor(2.5) = 2.
                value = a[u] + static_cast<int>(std::floor((b[u] - a[u]) * fraction));
            }
            // Every value, whether kept or morphed, is held to the catalogue's range for that
            // gene.
            out[u] = ranges.clamp(j, value);
        }
        m_table[static_cast<std::size_t>(i)] = recordFromGenes(out);
    }
}

const ProgramRecord& Morpher::entry(int percent) const {
    // Out-of-range percentages are clamped: -5 reads entry 0 and 150 reads entry 100.
    return m_table[static_cast<std::size_t>(std::clamp(percent, 0, kMaxPercent))];
}

// --- sending ----------------------------------------------------------------------------

std::size_t morphSendBytes(const EditorState& state, const std::string& data) {
    // A result of 0 makes sendNow start no timer, so the next request is free to go at once.
    if (state.offlineEditing || data.size() != kProgramDataSize) {
        return 0;
    }
    if (!state.inComboMode()) {
        return msg::editBufferDump(data).size();
    }
    // The part-selection size is measured once and added in front of every parameter and step
    // message.
    const std::size_t select = msg::selectComboPart(state.currentPart).size();
    std::size_t bytes = 0;
    for (int p = 0; p < kProgramParameterCount; ++p) {
        // Each message is built only to take its size; nothing is sent here.
        bytes += select + msg::parameterChange(p, byteOf(data, static_cast<std::size_t>(p))).size();
    }
    for (int s = 0; s < kStepCount; ++s) {
        const auto cell = static_cast<std::size_t>(kFirstStepParameter + s);
        bytes += select + msg::stepChange(s, byteOf(data, cell)).size();
    }
    return bytes;
}

MorphSender::MorphSender(EditorContext& context, ProgramStore& store, Scheduler& scheduler,
                         Morpher& morpher)
    : m_ctx(context), m_store(store), m_scheduler(scheduler), m_morpher(morpher) {}

// A pending timer is cancelled because its callback captures this.
MorphSender::~MorphSender() {
    if (m_timer != 0) {
        m_scheduler.cancel(m_timer);
    }
}

void MorphSender::request(int percent) {
    // Clamping first means m_waiting only ever holds 0..100 or -1.
    percent = std::clamp(percent, 0, kMaxPercent);
    if (inFlight()) {
        m_waiting = percent; // the latest wins; an earlier wish is dropped
        return;
    }
    // Nothing is sent when this position equals the last one sent.
    if (m_morpher.needsSending(percent)) {
        sendNow(percent);
    }
}

void MorphSender::resend(int percent) {
    // -1 never equals a clamped position, so needsSending becomes true. If a send is in flight,
    // request still only records the position as waiting.
    m_morpher.markSent(-1);
    request(percent);
}

void MorphSender::sendNow(int percent) {
    // The position about to go replaces any that was waiting.
    m_waiting = -1;
    const ProgramRecord& entry = m_morpher.entry(percent);
    const std::size_t bytes = morphSendBytes(m_ctx.state(), entry.data);
    m_store.sendProgramToEditBuffer(entry.data, entry.name, true);
    // The position is marked sent at once. A request for the same position during the timer is
    // therefore stored as waiting, then dropped by the needsSending check in cableFree.
    m_morpher.markSent(percent);
    ++m_sends;
    // With nothing on the cable (OFF-LINE editing or wrong-sized data) no timer runs and inFlight
    // stays false.
    if (bytes > 0) {
        // The wait covers the wire time for the bytes plus the 10 ms settle time, all in
        // microseconds.
        m_timer = m_scheduler.startOneShotUs(wireUs(bytes) + kMorphSettleMs * kUsPerMs,
                                             [this] { cableFree(); });
    }
    if (onSent) {
        onSent(percent);
    }
}

void MorphSender::cableFree() {
    // The timer id is cleared first so that sendNow can store a new one.
    m_timer = 0;
    const int next = m_waiting;
    m_waiting = -1;
    // A waiting position equal to the one just sent is dropped instead of being sent twice.
    if (next >= 0 && m_morpher.needsSending(next)) {
        sendNow(next);
    }
}

} // namespace veltrix
