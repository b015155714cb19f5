/*
 * Runs the recall plugin as a state machine stepped once per host block: process() takes SysEx
 * replies, turns control rises and transport starts into a fetch or a send, lets the pacer emit
 * due messages, then moves a finished send on to Settling and Verify and checks reply deadlines.
 * Each request goes through ask(), which queues it and records the one reply expected (m_expect)
 * and the frame it must arrive by (m_deadline); reply handlers match it and either ask for the
 * next piece or finish. Every new held sound passes through setSound(), which rebuilds the send
 * list and, under the mutex, the saved state and window texts.
 */
#include "recall_engine.h"

#include <array>
#include <cstdio>

#include "instrument/messages.h"
#include "plugin/core/sound_file.h"

namespace veltrix::recall {

namespace {

// Indexed by Control's underlying value, so this order must match the enum; only Fetch and Send
// are momentary triggers.
constexpr std::array<ControlInfo, kControlCount> kControls = {{
    {"fetch", "Fetch", true},
    {"send", "Send", true},
    {"send_on_play", "Send on play", false},
    {"verify", "Verify", false},
    {"fetch_combo", "Fetch a Combo", false},
}};

// Main Settings that name the instrument's current Program and Combo.
constexpr int kMainProgramSlot = 0;
constexpr int kMainProgramBank = 1;
// Indexes into the Main Settings list, turned into byte offsets by mainSetting().
constexpr int kMainComboSlot = 16;
constexpr int kMainComboBank = 17;

// A control counts as on from 0.5 upward, so a host value of exactly 0.5 already triggers.
bool on(float v) {
    return v >= 0.5F;
}

// Each setting takes two bytes after a five-byte lead, combined by joinValue: index 16 reads bytes
// 37 and 38.
int mainSetting(const Bytes& dump, int index) {
    const auto at = static_cast<std::size_t>(5 + 2 * index);
    return joinValue(dump[at], dump[at + 1]);
}

// The output is always eight upper-case hex digits plus the terminator, which fills the nine-byte
// buffer exactly; 255 gives "000000FF".
std::string hex8(std::uint32_t v) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08X", v);
    return buf;
}

// Reads a char as 0 to 255 even where char is signed, so bytes above 127 compare and print as
// positive numbers.
int byteAt(const std::string& s, std::size_t i) {
    return static_cast<unsigned char>(s[i]);
}

} // namespace

const ControlInfo& controlInfo(Control c) {
    return kControls[static_cast<std::size_t>(c)];
}

RecallEngine::RecallEngine(std::uint32_t sampleRate) : m_pacer(sampleRate) {
    m_view.status = "Holding nothing: Fetch a sound from the instrument or load a file.";
}

void RecallEngine::setSampleRate(std::uint32_t rate) {
    m_pacer.setSampleRate(rate);
}

void RecallEngine::setControl(Control c, float value) {
    float& current = m_controls[static_cast<std::size_t>(c)];
    // Acts only on a rise from off to on, so a control held on or set to the same value again asks
    // once; the request is only flagged here and carried out in the next process().
    if (controlInfo(c).trigger && on(value) && !on(current)) {
        if (c == Control::Fetch) {
            m_fetchAsked = true;
        } else if (c == Control::Send) {
            m_sendAsked = true;
        }
    }
    current = value;
}

float RecallEngine::control(Control c) const {
    return m_controls[static_cast<std::size_t>(c)];
}

// Truncates toward zero: 1500 ms at 44100 Hz gives 66150 frames, and 1 ms gives 44.
std::uint64_t RecallEngine::framesForMs(int ms) const {
    return static_cast<std::uint64_t>(ms) * m_pacer.sampleRate() / 1000;
}

void RecallEngine::process(std::uint32_t frames, bool playing, const MidiInEvent* in,
                           std::size_t count, MidiSink& out) {
    for (std::size_t i = 0; i < count; ++i) {
        // Replies are taken before any new job starts in this block, so they are matched against
        // the job that was already running; non-SysEx input is ignored.
        if (in[i].data != nullptr && in[i].size > 0 && in[i].data[0] == kSysExStart) {
            take(Bytes(in[i].data, in[i].data + in[i].size));
        }
    }
    // A transport already rolling when the plugin is created or restored has not started.
    const bool started = m_transportKnown && playing && !m_wasPlaying;
    m_wasPlaying = playing;
    m_transportKnown = true;
    // When Fetch and Send arrive in the same block with a sound held, the send replaces the fetch,
    // since startSend() clears the pacer and the expected reply.
    if (m_fetchAsked) {
        m_fetchAsked = false;
        startFetch(on(control(Control::FetchCombo)));
    }
    if (m_sendAsked || (started && on(control(Control::SendOnPlay)))) {
        m_sendAsked = false;
        startSend();
    }

    // Emitting before the checks below lets a batch that finishes in this block move on to
    // Settling or Idle in the same block.
    m_pacer.emit(m_frame, frames, out);
    const std::uint64_t blockEnd = m_frame + frames;

    if (m_job == Job::Sending && !m_pacer.batchRunning()) {
        if (on(control(Control::Verify))) {
            m_job = Job::Settling;
            // The pause counts from when the last sent byte has left the cable, not from now: at
            // 48000 Hz, kSettleMs adds 4800 frames.
            m_settleUntil = m_pacer.freeFrame() + framesForMs(kSettleMs);
        } else {
            m_job = Job::Idle;
            setStatus("Sent: " + m_held.shownName());
        }
    }
    if (m_job == Job::Settling && blockEnd >= m_settleUntil) {
        startVerify();
        // The read-back request queued by startVerify() leaves in this same block if the cable
        // frees up before the block ends; otherwise the next block sends it.
        m_pacer.emit(m_frame, frames, out);
    }
    // Only Fetch and Verify with a reply expected can time out; Sending and Settling have no
    // deadline.
    if ((m_job == Job::Fetch || m_job == Job::Verify) && m_expect != Expect::Nothing &&
        blockEnd >= m_deadline) {
        if (m_job == Job::Fetch) {
            fail(std::string("Fetch failed. ") + kNoAnswerText);
        } else {
            fail("Sent " + m_held.shownName() + ", but the read-back got no answer. " +
                 kNoAnswerText);
        }
    }
    // m_frame counts frames since creation and is never reset, so deadlines, the settle time and
    // the pacer's clock share one timeline.
    m_frame = blockEnd;
}

void RecallEngine::ask(Bytes request, Expect expect, std::size_t replySize) {
    // The deadline counts from the later of now and when the cable is free, plus the cable time of
    // request and reply and kReplyTimeoutMs; a second ask() replaces both m_expect and m_deadline.
    const std::uint64_t from = std::max(m_frame, m_pacer.freeFrame());
    m_deadline =
        from + m_pacer.framesFor(request.size() + replySize) + framesForMs(kReplyTimeoutMs);
    m_expect = expect;
    m_pacer.queue(std::move(request));
}

void RecallEngine::startFetch(bool combo) {
    // Drops anything still queued, including a running send's batch, before the first request.
    m_pacer.clear();
    m_job = Job::Fetch;
    m_fetchCombo = combo;
    m_fetched = {};
    setStatus(combo ? "Fetching the instrument's Combo…" : "Fetching the instrument's Program…");
    // The Poly-Veltrix reply length sets the deadline, whichever model answers.
    ask(msg::requestMainSettings(), Expect::MainSettings, msglen::kMainSettingsPoly);
}

void RecallEngine::startSend() {
    // Returns before touching the pacer, so a running job goes on when nothing is held.
    if (m_held.empty()) {
        setStatus("Nothing to send: Fetch a sound or load a file first.");
        return;
    }
    m_pacer.clear();
    // No reply is expected while sending, so incoming SysEx is ignored until a read-back asks for
    // one.
    m_expect = Expect::Nothing;
    m_job = Job::Sending;
    // The pacer only points at m_sendList, which only setSound() rebuilds, and setSound() clears
    // the pacer first, so the batch never sees its list change.
    m_pacer.startBatch(&m_sendList);
    setStatus("Sending " + m_held.shownName() + "…");
}

void RecallEngine::startVerify() {
    m_job = Job::Verify;
    m_differences = 0;
    m_firstDifference.clear();
    // -1 so that nextVerify()'s pre-increment starts at part 0.
    m_part = -1;
    if (m_held.kind == SoundKind::Program) {
        ask(msg::requestEditBuffer(), Expect::EditBuffer, msglen::kEditBufferDump);
        return;
    }
    nextVerify();
}

// A Combo is read back part by part: the instrument answers the edit buffer request with the
// part selected last.
void RecallEngine::nextVerify() {
    // Resumes after the part last read, skipping parts that hold no Program.
    for (++m_part; m_part < kPartCount; ++m_part) {
        if (m_held.parts[static_cast<std::size_t>(m_part)].present()) {
            // The part is selected before the request, so the edit buffer dump that answers is
            // that part's Program.
            m_pacer.queue(msg::selectComboPart(m_part));
            ask(msg::requestEditBuffer(), Expect::EditBuffer, msglen::kEditBufferDump);
            return;
        }
    }
    // Ends with part 0 selected, the same state the send list leaves.
    m_pacer.queue(msg::selectComboPart(0));
    m_expect = Expect::Nothing;
    m_job = Job::Idle;
    const std::string name = m_held.shownName();
    if (m_differences == 0) {
        setStatus("Recalled: " + name + " (verified)");
    } else {
        setStatus("Not recalled: " + name + ": " + std::to_string(m_differences) +
                  (m_differences == 1 ? " value differs" : " values differ") + ", first " +
                  m_firstDifference);
    }
}

void RecallEngine::take(const Bytes& message) {
    // SysEx arriving while Idle, Sending or Settling, or after a failure, is dropped here.
    if (m_expect == Expect::Nothing) {
        return;
    }
    if (m_job == Job::Fetch) {
        takeFetchReply(message);
    } else if (m_job == Job::Verify) {
        takeVerifyReply(message);
    }
}

void RecallEngine::takeVerifyReply(const Bytes& message) {
    const ParsedMessage p = parseMessage(message);
    // Any other message leaves the verify waiting for its reply or its deadline.
    if (p.kind != MessageKind::EditBufferDump || m_expect != Expect::EditBuffer) {
        return;
    }
    // For a Program m_part is still -1 and is not used; the held kind picks which sent data to
    // compare.
    const std::string& sent = m_held.kind == SoundKind::Program
                                  ? m_held.program.data
                                  : m_held.parts[static_cast<std::size_t>(m_part)].data;
    // Bytes are compared up to the shorter of the two lengths; every differing byte is counted but
    // only the first is described.
    for (std::size_t i = 0; i < sent.size() && i < p.data.size(); ++i) {
        if (sent[i] == p.data[i]) {
            continue;
        }
        if (m_differences++ == 0) {
            // Indexes from kFirstStepParameter on are named as 1-based steps, lower ones as
            // 0-based parameters: index kFirstStepParameter + 1 reads "step 2", index 7 below it
            // reads "parameter 7".
            const bool step = i >= static_cast<std::size_t>(kFirstStepParameter);
            m_firstDifference =
                (m_held.kind == SoundKind::Combo ? "in part " + std::to_string(m_part + 1) + ", "
                                                 : std::string()) +
                (step ? "step " + std::to_string(i - kFirstStepParameter + 1)
                      : "parameter " + std::to_string(i)) +
                ": sent " + std::to_string(byteAt(sent, i)) + ", the instrument has " +
                std::to_string(byteAt(p.data, i));
        }
    }
    if (m_held.kind == SoundKind::Program) {
        m_part = kPartCount - 1; // nothing more to read
    }
    nextVerify();
}

void RecallEngine::takeFetchReply(const Bytes& message) {
    const ParsedMessage p = parseMessage(message);
    switch (m_expect) {
    case Expect::MainSettings: {
        if (p.kind != MessageKind::MainSettingsDump) {
            return;
        }
        // A Main Settings dump of the Poly-Veltrix length marks that model; any other length is
        // taken as the mono Veltrix.
        m_fetchModel = message.size() == msglen::kMainSettingsPoly ? InstrumentModel::PolyVeltrix
                                                                   : InstrumentModel::Veltrix;
        // The Program slot and bank are read for both kinds; a Program fetch needs them to ask for
        // the name.
        m_programSlot = mainSetting(message, kMainProgramSlot);
        m_programBank = mainSetting(message, kMainProgramBank);
        if (!m_fetchCombo) {
            ask(msg::requestEditBuffer(), Expect::EditBuffer, msglen::kEditBufferDump);
            return;
        }
        if (m_fetchModel != InstrumentModel::PolyVeltrix) {
            fail("The instrument is a mono Veltrix, which has no Combos: switch \"Fetch a "
                 "Combo\" off to fetch its Program.");
            return;
        }
        m_comboSlot = mainSetting(message, kMainComboSlot);
        m_comboBank = mainSetting(message, kMainComboBank);
        ask(msg::requestCombo(m_comboBank, m_comboSlot), Expect::Combo, msglen::kComboDump);
        return;
    }
    case Expect::EditBuffer:
        if (p.kind != MessageKind::EditBufferDump) {
            return;
        }
        // The fetched Program starts with an empty name until the name reply fills it in.
        m_fetched = programSound(m_fetchModel, p.data, "");
        ask(msg::requestName(m_programBank, m_programSlot), Expect::Name, msglen::kProgramName);
        return;
    case Expect::Name:
        // A name for another bank or slot is ignored, so the fetch keeps waiting until its
        // deadline.
        if (p.kind != MessageKind::ProgramName || p.bank != m_programBank ||
            p.slot != m_programSlot) {
            return;
        }
        m_fetched.program.name = padName(p.data);
        finishFetch();
        return;
    case Expect::Combo:
        if (p.kind != MessageKind::ComboDump || p.bank != m_comboBank || p.slot != m_comboSlot) {
            return;
        }
        // Parts start empty; nextPart() fills each one from the bank and slot the Combo data
        // names.
        m_fetched = comboSound(p.data, {});
        m_part = -1;
        nextPart();
        return;
    case Expect::PartDump:
    case Expect::PartName: {
        const auto settings = static_cast<std::size_t>(m_part * kComboSettingsPerPart);
        const int bank = byteAt(m_fetched.comboData, settings + combo::kProgramBank);
        const int slot = byteAt(m_fetched.comboData, settings + combo::kProgramSlot);
        // Replies are matched by the bank and slot the current part names; the dump must come
        // before the name, and any other order is ignored.
        if (p.bank != bank || p.slot != slot) {
            return;
        }
        auto& part = m_fetched.parts[static_cast<std::size_t>(m_part)];
        if (m_expect == Expect::PartDump && p.kind == MessageKind::ProgramDump) {
            part.data = p.data;
            // No request goes out for the name: only the deadline moves on, counting the name's
            // cable time from now or when the cable is free.
            const std::uint64_t from = std::max(m_frame, m_pacer.freeFrame());
            m_deadline =
                from + m_pacer.framesFor(msglen::kProgramName) + framesForMs(kReplyTimeoutMs);
            m_expect = Expect::PartName;
        } else if (m_expect == Expect::PartName && p.kind == MessageKind::ProgramName) {
            part.name = padName(p.data);
            nextPart();
        }
        return;
    }
    case Expect::Nothing:
        return;
    }
}

// Each part's Program is asked for from the slot the Combo names; the Poly-Veltrix answers
// with the dump and then the name.
void RecallEngine::nextPart() {
    for (++m_part; m_part < kPartCount; ++m_part) {
        const auto settings = static_cast<std::size_t>(m_part * kComboSettingsPerPart);
        const int bank = byteAt(m_fetched.comboData, settings + combo::kProgramBank);
        const int slot = byteAt(m_fetched.comboData, settings + combo::kProgramSlot);
        // Parts whose bank or slot lie outside the instrument's ranges are skipped without a
        // request.
        if (bank < kProgramBankCount && slot < kSlotsPerBank) {
            ask(msg::requestProgram(bank, slot), Expect::PartDump, msglen::kProgramDump);
            return;
        }
    }
    // Reached once no later part names a valid slot, including a Combo where none does.
    finishFetch();
}

void RecallEngine::finishFetch() {
    m_job = Job::Idle;
    m_expect = Expect::Nothing;
    // m_fetched is moved out and reset before setSound(), so the next fetch starts from an empty
    // sound.
    RecallSound fetched = std::move(m_fetched);
    m_fetched = {};
    const std::string name = fetched.shownName();
    setSound(std::move(fetched), "Fetched: " + name);
}

void RecallEngine::fail(const std::string& text) {
    m_job = Job::Idle;
    m_expect = Expect::Nothing;
    // Discards a half-fetched sound; the held sound and the send list stay as they were.
    m_fetched = {};
    setStatus(text);
}

// Locks because view() may read these fields from another thread; busy follows m_job, so callers
// set m_job before calling this.
void RecallEngine::setStatus(const std::string& text) {
    const std::lock_guard lock(m_mutex);
    m_view.status = text;
    m_view.busy = m_job != Job::Idle;
}

void RecallEngine::rebuildSendList() {
    m_sendList.clear();
    if (m_held.kind == SoundKind::Program) {
        // The mono Veltrix knows no modes; the Poly-Veltrix is put in Program mode first, so the
        // dump lands in the edit buffer that plays.
        if (m_held.model == InstrumentModel::PolyVeltrix) {
            m_sendList.push_back(msg::switchMode(0));
        }
        m_sendList.push_back(msg::editBufferDump(m_held.program.data));
    } else if (m_held.kind == SoundKind::Combo) {
        // In Combo mode the instrument takes a Combo setting by setting, and each part's
        // Program value by value after selecting the part: the edit buffer dump reaches only
        // one buffer. The settings go first, since naming a part's slot loads that slot.
        m_sendList.push_back(msg::switchMode(1));
        // Every Combo byte is sent, including those of parts without a Program; the byte at
        // kComboSettingsPerPart + 3 goes to part 1, setting 3.
        for (int i = 0; i < kComboDataSize; ++i) {
            m_sendList.push_back(
                msg::comboChange(i / kComboSettingsPerPart, i % kComboSettingsPerPart,
                                 byteAt(m_held.comboData, static_cast<std::size_t>(i))));
        }
        for (int part = 0; part < kPartCount; ++part) {
            const HeldProgram& p = m_held.parts[static_cast<std::size_t>(part)];
            if (!p.present()) {
                continue;
            }
            for (int v = 0; v < kProgramDataSize; ++v) {
                const int value = byteAt(p.data, static_cast<std::size_t>(v));
                // The part is selected again before every value, so each part costs 2 *
                // kProgramDataSize messages.
                m_sendList.push_back(msg::selectComboPart(part));
                m_sendList.push_back(v < kFirstStepParameter
                                         ? msg::parameterChange(v, value)
                                         : msg::stepChange(v - kFirstStepParameter, value));
            }
        }
        // Leaves part 0 selected after the last part's values.
        m_sendList.push_back(msg::selectComboPart(0));
    }
}

void RecallEngine::setSound(RecallSound sound, const std::string& status) {
    // Stops any job and drops queued messages first, so the pacer never points into the send list
    // while it is rebuilt.
    m_pacer.clear();
    m_job = Job::Idle;
    m_expect = Expect::Nothing;
    m_held = std::move(sound);
    rebuildSendList();
    // The lock covers only the shared fields; m_held and m_sendList stay on the processing thread.
    const std::lock_guard lock(m_mutex);
    // An empty sound encodes to no bytes, so saveState() then returns nothing.
    m_state = encodeState(m_held);
    m_view.holding = !m_held.empty();
    m_view.name = m_held.shownName();
    m_view.kind = m_held.empty() ? std::string() : kindText(m_held.kind);
    m_view.model = m_held.empty() ? std::string() : modelText(m_held.model);
    m_view.checksum = m_held.empty() ? std::string() : hex8(soundChecksum(m_held));
    m_view.status = status;
    m_view.busy = false;
}

void RecallEngine::hold(RecallSound sound, const std::string& status) {
    setSound(std::move(sound), status);
}

bool RecallEngine::loadFile(const std::string& path, std::size_t index) {
    FileSounds found = readSoundsFromFile(path);
    if (found.sounds.empty()) {
        setStatus("Load File refused: " + found.refusal);
        return false;
    }
    // index counts from 0 but the message counts from 1: index 3 in a file of 3 sounds reads
    // "holds 3 sounds, not 4".
    if (index >= found.sounds.size()) {
        setStatus("Load File refused: the file holds " + std::to_string(found.sounds.size()) +
                  " sounds, not " + std::to_string(index + 1) + ".");
        return false;
    }
    FileSound& chosen = found.sounds[index];
    setSound(std::move(chosen.sound), "Loaded: " + chosen.label);
    return true;
}

Bytes RecallEngine::saveState() const {
    const std::lock_guard lock(m_mutex);
    return m_state;
}

bool RecallEngine::restoreState(const Bytes& bytes) {
    StateResult r = decodeState(bytes);
    if (!r.sound) {
        // Makes the next process() treat a rolling transport as already running, so a restore
        // never sends on play.
        m_transportKnown = false;
        setSound({}, "Nothing held: " + r.refusal +
                         " The saved sound stays in the project until you fetch or load "
                         "another.");
        // A project saved by a newer plugin must not lose its sound to the next save here:
        // the refused bytes go back unchanged until a new sound is held.
        const std::lock_guard lock(m_mutex);
        // Overwrites the empty state setSound() has just written; it stays until the next
        // setSound().
        m_state = bytes;
        return false;
    }
    m_transportKnown = false;
    // A valid empty state restores as holding nothing and still returns true.
    const bool holding = !r.sound->empty();
    const std::string name = r.sound->shownName();
    setSound(std::move(*r.sound), holding ? "Restored: " + name
                                          : "Holding nothing: Fetch a sound from the "
                                            "instrument or load a file.");
    return true;
}

// Returns a copy of m_held, read without the mutex.
RecallSound RecallEngine::sound() const {
    return m_held;
}

RecallView RecallEngine::view() const {
    const std::lock_guard lock(m_mutex);
    return m_view;
}

} // namespace veltrix::recall
