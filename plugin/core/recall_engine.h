#pragma once

// The recall plugin without a host: it holds one sound, sends it to the instrument's edit
// buffer on request, fetches it from the instrument and reads it back to verify, all through
// MIDI events at frame offsets of the host's blocks. The format wrappers (LV2, CLAP) only move
// controls, MIDI and state between a host and this object; tests drive it directly.
//
// Nothing is sent until the user (or an automated control) asks: creating the plugin,
// restoring a project or scanning it sends nothing. "Send on play" sends once each time the
// transport starts.
//
// Threads: process(), setControl() and the file and state loads run on the host's processing
// thread; saveState() and view() may be called from any thread (the host's save, the window),
// so the sound's saved form and the shown texts sit behind a mutex.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "instrument/bytes.h"
#include "plugin/core/cable_pacer.h"
#include "plugin/core/recall_sound.h"

namespace veltrix::recall {

enum class Control : std::uint8_t { Fetch, Send, SendOnPlay, Verify, FetchCombo };
inline constexpr std::size_t kControlCount = 5;

struct ControlInfo {
    const char* symbol;
    const char* name;
    bool trigger; // momentary: acts when it rises to on
};
const ControlInfo& controlInfo(Control c);

struct MidiInEvent {
    std::uint32_t offset = 0;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

// What a window shows.
struct RecallView {
    bool holding = false;
    std::string name;
    std::string kind;
    std::string model;
    std::string checksum; // eight hex digits
    std::string status;
    bool busy = false;
};

inline constexpr const char* kNoAnswerText =
    "No answer from the instrument: check that the plugin's MIDI out reaches the Veltrix and "
    "the Veltrix's MIDI out comes back to the plugin's MIDI in.";

class RecallEngine {
public:
    explicit RecallEngine(std::uint32_t sampleRate = 48000);

    void setSampleRate(std::uint32_t rate);
    [[nodiscard]] std::uint32_t sampleRate() const { return m_pacer.sampleRate(); }

    void setControl(Control c, float value);
    [[nodiscard]] float control(Control c) const;

    // One block: MIDI from the instrument in, due messages out. playing: the host's transport.
    void process(std::uint32_t frames, bool playing, const MidiInEvent* in, std::size_t count,
                 MidiSink& out);

    // The saved form of the held sound (no bytes when nothing is held).
    [[nodiscard]] Bytes saveState() const;
    // Takes a saved form; a refused one leaves the plugin holding nothing, saying why, and is
    // what saveState() gives back until a new sound is held. Sends nothing either way and
    // stops whatever was going on.
    bool restoreState(const Bytes& bytes);

    // A sound from a file or a caller; sends nothing.
    void hold(RecallSound sound, const std::string& status);
    // One sound of a file the editor reads; index chooses among several (a bank).
    bool loadFile(const std::string& path, std::size_t index);

    [[nodiscard]] RecallSound sound() const;
    [[nodiscard]] RecallView view() const;
    [[nodiscard]] std::uint64_t frame() const { return m_frame; }
    [[nodiscard]] bool busy() const { return m_job != Job::Idle; }

    // The messages a Send puts on the cable for the held sound, in order.
    [[nodiscard]] const std::vector<Bytes>& sendMessages() const { return m_sendList; }

    // Reply timeout and the pause before a read-back, in milliseconds.
    static constexpr int kReplyTimeoutMs = 1500;
    static constexpr int kSettleMs = 100;

private:
    enum class Job { Idle, Fetch, Sending, Settling, Verify };
    enum class Expect { Nothing, MainSettings, EditBuffer, Name, Combo, PartDump, PartName };

    void startFetch(bool combo);
    void startSend();
    void startVerify();
    void ask(Bytes request, Expect expect, std::size_t replySize);
    void take(const Bytes& message);
    void takeFetchReply(const Bytes& message);
    void takeVerifyReply(const Bytes& message);
    void nextPart();
    void nextVerify();
    void finishFetch();
    void fail(const std::string& text);
    void setStatus(const std::string& text);
    void setSound(RecallSound sound,
                  const std::string& status); // no locking of the sound by caller
    void rebuildSendList();
    [[nodiscard]] std::uint64_t framesForMs(int ms) const;

    CablePacer m_pacer;
    std::uint64_t m_frame = 0;
    float m_controls[kControlCount] = {0, 0, 0, 0, 0};
    bool m_fetchAsked = false;
    bool m_sendAsked = false;
    bool m_wasPlaying = false;
    bool m_transportKnown = false;

    // Processing thread only.
    RecallSound m_held;
    std::vector<Bytes> m_sendList;
    Job m_job = Job::Idle;
    Expect m_expect = Expect::Nothing;
    std::uint64_t m_deadline = 0;
    std::uint64_t m_settleUntil = 0;
    bool m_fetchCombo = false;
    int m_programBank = 0, m_programSlot = 0, m_comboBank = 0, m_comboSlot = 0;
    InstrumentModel m_fetchModel = InstrumentModel::PolyVeltrix;
    RecallSound m_fetched;
    int m_part = 0;
    int m_differences = 0;
    std::string m_firstDifference;

    // Written on the processing thread, read from any.
    mutable std::mutex m_mutex;
    Bytes m_state;
    RecallView m_view;
};

} // namespace veltrix::recall
