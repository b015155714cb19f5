#pragma once

// The morph between a base Program (the edit buffer when "Get" was pressed) and a target from
// the banks: 101 Programs from 0 % (the base) to 100 % (the target), computed ahead so the
// slider only picks one. Options keep groups of parameters at the base's values.
//
//   Morpher morpher;
//   morpher.setBase(store.editBufferData(), store.currentName());
//   morpher.setTarget(banks[1][5]);
//   morpher.recompute(catalogue);
//   send(morpher.entry(40));

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "instrument/catalogue.h"
#include "instrument/editor_context.h"
#include "instrument/instrument_data.h"
#include "midi/scheduler.h"
#include "tools/gene_vector.h"

namespace veltrix {

inline constexpr int kMorphSteps = 101; // 0 % .. 100 %
inline constexpr int kMorphOptionCount = 8;
// Indices 0..192 may be kept at the base; the name characters after the first never are.
inline constexpr int kMorphFilterSize = kFirstNameGene + 1;
inline constexpr int kDefaultMorphController = 30;
// The time the instrument takes to take a whole Program into its edit buffer once the last
// byte has arrived; the next position waits for it too.
inline constexpr int kMorphSettleMs = 10;

// The settings line keeps 0 for "not chosen yet" (the Morpher then follows controller 30), so
// a chosen controller 0 is kept as 128, which reads back as 0 and is no controller of its own.
inline constexpr int kMorphControllerZeroSetting = 128;
[[nodiscard]] int morphControllerFromSetting(int stored);
[[nodiscard]] int morphControllerSetting(int controller);

class ProgramStore;

// The options in the order the window lists them.
enum MorphOption {
    kPreserveSequencer = 0,
    kPreserveModSources = 1,
    kPreserveModDestinations = 2,
    kPreserveAnalogOscillators = 3,
    kPreserveControls = 4,
    kMorphAnalogOscillatorsOnly = 5,
    kPreserveFreqTune = 6,
    kUseController = 7,
};

// The caption of each option, in order.
[[nodiscard]] const std::array<const char*, kMorphOptionCount>& morphOptionCaptions();
// The indices an option keeps at the base when it alone is on (empty for "Morph Analog
// Oscillators Only", which works the other way round, and for "Use Controller").
[[nodiscard]] std::vector<int> morphOptionIndices(int option);

using MorphFilter = std::bitset<kMorphFilterSize>;

class Morpher {
public:
    Morpher();

    // data: 192 bytes; name: the Program editor's name panel.
    void setBase(const std::string& data, const std::string& name);
    // A target without data leaves the morph where it was and returns false.
    bool setTarget(const ProgramRecord& target);
    [[nodiscard]] const ProgramRecord& base() const { return m_base; }
    [[nodiscard]] bool hasTarget() const { return m_target.has_value(); }

    [[nodiscard]] bool option(int option) const;
    // Applies the options' rules: switching any of options 1..4 switches option 5 off;
    // switching option 5 on switches options 1..4 off. Every option but "Use Controller"
    // rebuilds the filter. Returns whether the filter was rebuilt (the table then needs
    // recomputing).
    bool setOption(int option, bool on);
    [[nodiscard]] const MorphFilter& filter() const { return m_filter; }

    // Fills the 101 entries from base, target (the base while there is none) and filter.
    void recompute(const Catalogue& catalogue);
    // Entry 0..100; percentages outside are held to that range.
    [[nodiscard]] const ProgramRecord& entry(int percent) const;

    // The slider's bookkeeping: a position is sent only when it differs from the last one
    // sent, so a drag and the change that ends it never send one position twice.
    [[nodiscard]] bool needsSending(int percent) const { return percent != m_lastSent; }
    void markSent(int percent) { m_lastSent = percent; }
    [[nodiscard]] int lastSent() const { return m_lastSent; }

private:
    void buildFilter();

    ProgramRecord m_base;
    std::optional<ProgramRecord> m_target;
    std::array<bool, kMorphOptionCount> m_options{};
    MorphFilter m_filter;
    std::vector<ProgramRecord> m_table; // 101 entries
    int m_lastSent = -1;
};

// Bytes one position puts on the cable: the edit buffer dump in Program mode, the current
// part's 128 parameters and 64 steps (each after its part selection) in Combo mode, nothing
// while OFF-LINE editing is on.
[[nodiscard]] std::size_t morphSendBytes(const EditorState& state, const std::string& data);

// Sends the positions the slider or a controller asks for without flooding the cable: one
// Program (or one part's set of values) at a time, the next only once the last has left the
// cable and the instrument has had its settle time. Positions asked for meanwhile are not
// queued: the latest replaces the one waiting, so when the control stops the instrument ends
// on exactly the last position asked for.
//
//   MorphSender sender(ctx, store, scheduler, morpher);
//   sender.request(40);   // goes now
//   sender.request(41);   // waits
//   sender.request(42);   // replaces 41; goes when 40 is in
class MorphSender {
public:
    MorphSender(EditorContext& context, ProgramStore& store, Scheduler& scheduler,
                Morpher& morpher);
    ~MorphSender();
    MorphSender(const MorphSender&) = delete;
    MorphSender& operator=(const MorphSender&) = delete;

    // The instrument is to hold this position; nothing goes when it already does.
    void request(int percent);
    // The table changed under this position: it goes again even when it was the last sent.
    void resend(int percent);

    // A position is on its way (its bytes on the cable, or the instrument settling).
    [[nodiscard]] bool inFlight() const { return m_timer != 0; }
    // The position waiting for the cable, or -1.
    [[nodiscard]] int waiting() const { return m_waiting; }
    [[nodiscard]] int sends() const { return m_sends; }

    // Told after each position sent (the window shows it).
    std::function<void(int percent)> onSent;

private:
    void sendNow(int percent);
    void cableFree();

    EditorContext& m_ctx;
    ProgramStore& m_store;
    Scheduler& m_scheduler;
    Morpher& m_morpher;
    TimerId m_timer = 0;
    int m_waiting = -1;
    int m_sends = 0;
};

} // namespace veltrix
