/*
 * Runs a receive job, asking the instrument for Programs, names, Combos or Wave Shapes one at a
 * time and moving on as each reply is reported. sendRequest sends each request and arms a reply
 * timer. The matching *Received method checks the reply against the awaited request, calls
 * replyTaken, and schedules the next request behind a pause measured from the reply's arrival.
 * Overdue replies are asked for again up to kReplyRetries times, and behaviour that does not fit
 * the chosen model stops the job. The window's state lives in m_job.display, and changes reach the
 * view through changed().
 */
#include "midi/bulk_receive.h"

#include <algorithm>
#include <cstdio>

#include "instrument/messages.h"
#include "midi/bulk_transmit.h"
#include "midi/midi_wire.h"
#include "midi/port_layer.h"
#include "midi/stray_replies.h"

namespace veltrix {

namespace {

// Last indices, because banks, slots and waves are numbered from zero.
constexpr int kLastSlot = kSlotsPerBank - 1;
constexpr int kLastWave = kWaveCount - 1;
constexpr int kLastProgramBank = kProgramBankCount - 1;
constexpr int kLastComboBank = kComboBankCount - 1;

// Bank 0 is "A", bank 1 is "B", and so on.
std::string bankLetter(int bank) {
    return std::string(1, static_cast<char>('A' + bank));
}

// Program bank jobs take kProgramBankCount consecutive numbers from kProgramBankA, and the bank
// index is the job minus kProgramBankA; Combo banks work the same way.
bool isProgramBankJob(int job) {
    return job >= bulkjob::kProgramBankA && job < bulkjob::kProgramBankA + kProgramBankCount;
}
bool isComboBankJob(int job) {
    return job >= bulkjob::kComboBankA && job < bulkjob::kComboBankA + kComboBankCount;
}

// The number of bytes expected back for a request, used only to size the reply timeout; an unknown
// code counts as zero.
std::size_t replyBytes(const BulkRequest& r, InstrumentModel model) {
    switch (r.code) {
    case opcode::kRequestProgram:
        // The Poly-Veltrix sends the name with each Program.
        return msglen::kProgramDump +
               (model == InstrumentModel::PolyVeltrix ? msglen::kProgramName : 0);
    case opcode::kRequestName:
        return msglen::kProgramName;
    case opcode::kRequestWave:
        return msglen::kWaveDump;
    case opcode::kRequestCombo:
        return msglen::kComboDump;
    default:
        return 0;
    }
}

} // namespace

// An unknown code gives an empty message.
Bytes requestMessage(const BulkRequest& r) {
    switch (r.code) {
    case opcode::kRequestProgram:
        return msg::requestProgram(r.field1, r.field2);
    case opcode::kRequestName:
        return msg::requestName(r.field1, r.field2);
    case opcode::kRequestWave:
        return msg::requestWave(r.field1);
    case opcode::kRequestCombo:
        return msg::requestCombo(r.field1, r.field2);
    default:
        return {};
    }
}

// The request and its reply each cross the wire once; twice that time plus kReplyMarginMs is
// allowed.
int replyTimeoutMs(const BulkRequest& request, InstrumentModel model) {
    const std::size_t exchange = requestMessage(request).size() + replyBytes(request, model);
    return 2 * wireMs(exchange) + kReplyMarginMs;
}

std::string describeRequest(const BulkRequest& r) {
    switch (r.code) {
    case opcode::kRequestProgram:
        return "Program " + slotLabel(r.field1, r.field2);
    case opcode::kRequestName:
        return "Name " + slotLabel(r.field1, r.field2);
    case opcode::kRequestCombo:
        return "Combo " + slotLabel(r.field1, r.field2);
    case opcode::kRequestWave: {
        // Wave numbers from kFirstUserWave on are user waves counted from that one. Both kinds
        // show from 1 with two digits, so the wave one past kFirstUserWave reads "Wave Shape
        // U-02".
        const bool user = r.field1 >= kFirstUserWave;
        char buf[32];
        std::snprintf(buf, sizeof buf, "Wave Shape %s%02d", user ? "U-" : "R-",
                      (user ? r.field1 - kFirstUserWave : r.field1) + 1);
        return buf;
    }
    default:
        return {};
    }
}

// The stop text for a model mismatch: it names what answered, what the editor is set to, and the
// menu item that matches the instrument.
std::string wrongModelText(InstrumentModel answering, InstrumentModel chosen) {
    const auto name = [](InstrumentModel m) {
        return std::string(m == InstrumentModel::PolyVeltrix ? "Poly-Veltrix" : "Veltrix");
    };
    const std::string menuItem = answering == InstrumentModel::PolyVeltrix ? "Poly" : "Veltrix";
    return "The instrument is a " + name(answering) + ", but the editor is set to the " +
           name(chosen) + ": choose Options, Veltrix Model, " + menuItem + " and press Start again";
}

BulkReceiveEngine::BulkReceiveEngine(EditorContext& context, Scheduler& scheduler,
                                     BulkPacing& pacing, PortLayer* ports)
    : m_ctx(context), m_scheduler(scheduler), m_pacing(pacing), m_ports(ports) {}

// The timers' callbacks capture this, so they are cancelled before the engine goes. The window
// pointer is cleared only if it still points here.
BulkReceiveEngine::~BulkReceiveEngine() {
    cancelTimer(m_job.pauseTimer);
    cancelTimer(m_job.replyTimer);
    cancelTimer(m_job.nameTimer);
    if (m_ctx.views.bulkReceive == this) {
        m_ctx.views.bulkReceive = nullptr;
    }
}

void BulkReceiveEngine::prepareJob(int bulkJob) {
    // Only records the job: open reads it to choose the pacing kind, and start reads it to choose
    // the requests.
    m_ctx.state().bulkJob = bulkJob;
}

// --- the window ----------------------------------------------------------------------------

void BulkReceiveEngine::open() {
    // A second open keeps the running job and only redraws.
    if (isOpen()) {
        changed();
        return;
    }
    // A fresh job for each open; the progress maximum defaults to one bank.
    m_job = ReceiveJob{};
    m_job.phase = ReceivePhase::Idle;
    m_ctx.views.bulkReceive = this;
    if (m_ports != nullptr) {
        // Clock filtering stays on for the whole job; endJob restores it from the settings.
        m_ports->setClockFilter(true);
    }
    m_job.pacingKind = pacingKindOf(m_ctx.state().bulkJob);
    // The stored value is clamped before use: a saved 150 paces as 100, that is 1001 ms.
    const int value = std::clamp(m_pacing.of(m_job.pacingKind), kPacingMinimum, kPacingMaximum);
    m_job.pauseMs = pacingIntervalMs(value);
    m_job.display.pacing = value;
    m_job.display.progressMaximum = kSlotsPerBank;
    changed();
}

void BulkReceiveEngine::start() {
    if (!isOpen()) {
        return;
    }
    // Start may be pressed again after a stop, so every timer and all per-job counters are reset
    // before the first request.
    cancelTimer(m_job.pauseTimer);
    cancelTimer(m_job.replyTimer);
    cancelTimer(m_job.nameTimer);
    if (m_strays != nullptr) {
        // The job asks for these items itself now; an earlier job's late answer to one of them
        // carries the same data and is taken like the new answer.
        m_strays->clear();
    }
    m_job.pending.reset();
    m_job.awaited.reset();
    m_job.replyInUs.reset();
    m_job.dumpIn = false;
    m_job.lastDump.reset();
    m_job.modelUnchecked = true;
    m_job.retries = 0;
    m_job.repeatsAsked = 0;
    m_job.requestsSent = 0;
    m_job.display.waitingFor.clear();
    setStatus(kCheckMidiCommunication);
    EditorState& st = m_ctx.state();
    // A known mismatch stops the job before anything is sent and before bulkTransfer is set.
    if (!checkReportedModel()) {
        return;
    }
    st.bulkTransfer = true;
    m_job.phase = ReceivePhase::Requesting;
    const int job = st.bulkJob;
    BulkRequest first;
    // Everything begins with the user Wave Shapes; waveReceived then switches the job to all
    // Programs.
    if (isProgramBankJob(job)) {
        const int bank = job - bulkjob::kProgramBankA;
        setProgressRange(0, kSlotsPerBank);
        setStatus("Requesting Program Bank " + bankLetter(bank));
        first = {opcode::kRequestProgram, bank, 0};
    } else if (job == bulkjob::kUserWaves || job == bulkjob::kEverything) {
        setProgressRange(kFirstUserWave, kWaveCount);
        setStatus("Requesting WaveShape Bank ");
        first = {opcode::kRequestWave, kFirstUserWave, 0};
    } else if (job == bulkjob::kAllPrograms) {
        setProgressRange(0, kSlotsPerBank);
        setStatus("Requesting All Program Banks ");
        first = {opcode::kRequestProgram, 0, 0};
    } else if (isComboBankJob(job)) {
        const int bank = job - bulkjob::kComboBankA;
        setProgressRange(0, kSlotsPerBank);
        setStatus("Requesting Combo Bank " + bankLetter(bank));
        first = {opcode::kRequestCombo, bank, 0};
    } else if (job == bulkjob::kAllCombos) {
        setProgressRange(0, kSlotsPerBank);
        setStatus("Requesting All Combo Banks ");
        first = {opcode::kRequestCombo, 0, 0};
    } else {
        changed();
        return;
    }
    // The first request goes out at once, without a pause.
    sendNow(first);
}

// A device inquiry answered since the ports opened tells the model for certain.
bool BulkReceiveEngine::checkReportedModel() {
    const EditorState& st = m_ctx.state();
    if (st.reportedModel && *st.reportedModel != st.instrumentModel) {
        stopForModel(*st.reportedModel);
        return false;
    }
    return true;
}

void BulkReceiveEngine::setPacing(int value) {
    if (!isOpen()) {
        return;
    }
    value = std::clamp(value, kPacingMinimum, kPacingMaximum);
    m_pacing.of(m_job.pacingKind) = value;
    m_job.display.pacing = value;
    m_job.pauseMs = pacingIntervalMs(value);
    // A request still waiting out its pause is rescheduled with the new length, measured from the
    // last reply's arrival. A request already sent is not affected.
    if (m_job.pending) {
        scheduleRequest(m_job.pending->code, m_job.pending->field1, m_job.pending->field2);
    }
    changed();
}

bool BulkReceiveEngine::close() {
    // Closing is always allowed; a running job is ended without asking the view to close.
    if (isOpen()) {
        endJob();
    }
    return true;
}

// --- requests ------------------------------------------------------------------------------

void BulkReceiveEngine::scheduleRequest(std::uint8_t code, int field1, int field2) {
    cancelTimer(m_job.pauseTimer);
    m_job.pending = BulkRequest{code, field1, field2};
    m_job.display.waitingFor = "Waiting for " + describeRequest(*m_job.pending);
    // The pause runs from the reply's arrival: storing it and drawing it take place within the
    // pause instead of adding to it. It never ends sooner than the pause after the reply's last
    // byte came in, which is what the instrument needs.
    const std::int64_t pauseUs = std::int64_t{m_job.pauseMs} * kUsPerMs;
    // With a pause of 51 000 µs and now 2 000 µs after the reply came in, the delay is 49 000 µs.
    // If the reply came longer ago than the pause, the delay is 0, and with no reply recorded the
    // full pause applies.
    const std::int64_t delayUs =
        m_job.replyInUs
            ? std::max<std::int64_t>(0, *m_job.replyInUs + pauseUs - m_scheduler.nowUs())
            : pauseUs;
    m_job.pauseTimer = m_scheduler.startOneShotUs(delayUs, [this] { pauseEnded(); });
}

void BulkReceiveEngine::pauseEnded() {
    // Cleared first: the timer has fired, so cancelTimer must not cancel this spent id later.
    m_job.pauseTimer = 0;
    // A pending request that was dropped by a stop or by sendNow finds nothing to send.
    if (!running() || !m_job.pending) {
        return;
    }
    const BulkRequest request = *m_job.pending;
    m_job.pending.reset();
    sendRequest(request);
}

void BulkReceiveEngine::sendNow(const BulkRequest& request) {
    cancelTimer(m_job.pauseTimer);
    m_job.pending.reset();
    sendRequest(request);
}

void BulkReceiveEngine::sendRequest(const BulkRequest& request) {
    // Retries are counted per request: a different request starts at zero, while a repeat from
    // replyOverdue keeps counting.
    if (m_job.awaited != request) {
        m_job.retries = 0;
    }
    // dumpIn and replyInUs describe the reply to this request, so they start empty.
    m_job.awaited = request;
    m_job.dumpIn = false;
    m_job.replyInUs.reset();
    ++m_job.requestsSent;
    m_job.display.waitingFor = "Waiting for " + describeRequest(request);
    cancelTimer(m_job.replyTimer);
    cancelTimer(m_job.nameTimer);
    // The reply timer is armed before sending, so a reply handled during the send can cancel it.
    m_job.replyTimer = m_scheduler.startOneShot(
        replyTimeoutMs(request, m_ctx.state().instrumentModel), [this] { replyOverdue(); });
    changed();
    // Last: the reply may arrive before the send returns, and it moves the job on.
    // With OFF-LINE editing the request is not sent and the job waits.
    m_ctx.outgoing.sendIfOnline(requestMessage(request));
}

void BulkReceiveEngine::cancelTimer(TimerId& timer) {
    if (timer != 0) {
        m_scheduler.cancel(timer);
        timer = 0;
    }
}

void BulkReceiveEngine::replyOverdue() {
    m_job.replyTimer = 0;
    // With a request pending, the reply has already come and a late timer does nothing.
    if (!running() || !m_job.awaited || m_job.pending) {
        return;
    }
    const BulkRequest request = *m_job.awaited;
    const std::string item = describeRequest(request);
    // The stop text counts the first request too: kReplyRetries repeats make kReplyRetries + 1
    // requests.
    if (m_job.retries >= kReplyRetries) {
        stopWith("No reply for " + item + " after " + std::to_string(kReplyRetries + 1) +
                     " requests: transfer stopped",
                 m_ctx.state().instrumentModel);
        return;
    }
    ++m_job.retries;
    // Unlike retries, repeatsAsked is reset only by start, so it counts every repeat in the job.
    ++m_job.repeatsAsked;
    setStatus("No reply for " + item + ", asking again (" + std::to_string(m_job.retries) + " of " +
              std::to_string(kReplyRetries) + ")");
    m_ctx.views.showFieldB(m_job.display.status);
    sendRequest(request);
}

// The Poly-Veltrix's dump came without its name: the name is asked for on its own.
void BulkReceiveEngine::nameOverdue() {
    m_job.nameTimer = 0;
    // Acts only while a Program dump is in and its name is still awaited.
    if (!running() || !m_job.awaited || !m_job.dumpIn) {
        return;
    }
    // Should the name come after all, it answers this request as well as its own does.
    const BulkRequest name{opcode::kRequestName, m_job.awaited->field1, m_job.awaited->field2};
    // sendRequest clears dumpIn, so the name's reply takes the asked-name path in nameReceived. On
    // the job's first name, a Poly setting without an inquiry reporting Poly then stops as a mono
    // instrument.
    sendRequest(name);
}

// Stopped, not closed: the window stays up with the reason, and Start tries again. The
// request still out is answered as the instrument answers it, whatever the editor is set to.
void BulkReceiveEngine::stopWith(const std::string& status, InstrumentModel answering) {
    cancelTimer(m_job.pauseTimer);
    cancelTimer(m_job.replyTimer);
    cancelTimer(m_job.nameTimer);
    // The request still out is registered with m_strays as expected from the answering model.
    if (m_job.awaited && m_strays != nullptr) {
        m_strays->expect(*m_job.awaited, answering);
    }
    m_job.phase = ReceivePhase::Idle;
    m_job.pending.reset();
    m_job.awaited.reset();
    m_job.dumpIn = false;
    m_job.display.waitingFor.clear();
    // bulkJob is kept as it stands now (a chained job may have switched it), so Start reruns from
    // there.
    m_ctx.state().bulkTransfer = false;
    setStatus(status);
    m_ctx.views.showFieldB(m_job.display.status);
    changed();
}

void BulkReceiveEngine::stopForModel(InstrumentModel answering) {
    stopWith(wrongModelText(answering, m_ctx.state().instrumentModel), answering);
}

// --- replies -------------------------------------------------------------------------------

bool BulkReceiveEngine::awaiting(std::uint8_t code, int field1, int field2) const {
    // False when nothing is awaited, since an empty optional compares unequal to any request.
    return running() && m_job.awaited == BulkRequest{code, field1, field2};
}

// The awaited request is wholly answered, now: the pause before the next request runs from here.
void BulkReceiveEngine::replyTaken() {
    // The arrival time anchors the next pause in scheduleRequest.
    m_job.replyInUs = m_scheduler.nowUs();
    if (m_job.retries > 0 && m_job.awaited && m_strays != nullptr) {
        // An earlier copy of the request may be answered yet: that answer is no longer awaited.
        m_strays->expect(*m_job.awaited, m_ctx.state().instrumentModel);
    }
    cancelTimer(m_job.replyTimer);
    cancelTimer(m_job.nameTimer);
    m_job.awaited.reset();
    m_job.dumpIn = false;
}

void BulkReceiveEngine::programReceived(int bank, int slot) {
    const int job = m_ctx.state().bulkJob;
    // Ignored for the wrong job, for a reply to anything but the awaited request, or for a second
    // dump while its name is still outstanding.
    if (!(isProgramBankJob(job) || job == bulkjob::kAllPrograms) ||
        !awaiting(opcode::kRequestProgram, bank, slot) || m_job.dumpIn) {
        return;
    }
    setProgress(slot + 1);
    // In an all-banks job the last slot still reads "Receiving"; a single bank already reads
    // "Received" at its last dump, though its names are still to come.
    if (slot < kLastSlot || job == bulkjob::kAllPrograms) {
        setStatus("Receiving Bank " + bankLetter(bank) + " Program: " + std::to_string(slot + 1));
    } else {
        setStatus("Bank " + bankLetter(bank) + " Received");
    }
    // On the Poly-Veltrix the reply timer stops and the name timer takes over; awaited stays set,
    // so the name is matched to this Program.
    if (m_ctx.state().isPoly()) {
        // The name follows; the next Program is asked for once it is in.
        m_job.dumpIn = true;
        cancelTimer(m_job.replyTimer);
        m_job.nameTimer = m_scheduler.startOneShot(kNameWaitMs, [this] { nameOverdue(); });
        changed();
        return;
    }
    replyTaken();
    // Remembered so that an unasked name for this slot can reveal a Poly-Veltrix in nameReceived.
    m_job.lastDump = BulkRequest{opcode::kRequestProgram, bank, slot};
    programDone(bank, slot);
}

// Both halves of a Poly Program are in, or the mono dump: on to the next request.
void BulkReceiveEngine::programDone(int bank, int slot) {
    if (!running()) {
        return;
    }
    if (m_ctx.state().isPoly()) {
        nameDone(bank, slot);
        return;
    }
    // A mono job takes all the bank's dumps first, then asks for the names from slot 0.
    if (slot < kLastSlot) {
        scheduleRequest(opcode::kRequestProgram, bank, slot + 1);
    } else {
        scheduleRequest(opcode::kRequestName, bank, 0);
    }
    changed();
}

void BulkReceiveEngine::nameReceived(int bank, int slot) {
    EditorState& st = m_ctx.state();
    const int job = st.bulkJob;
    if (!running() || !(isProgramBankJob(job) || job == bulkjob::kAllPrograms)) {
        return;
    }
    const bool poly = st.isPoly();
    // For example, the editor is set to mono, bank 0 slot 2 was just taken and the next Program is
    // pending or awaited, and a name for bank 0 slot 2 arrives.
    if (!poly && m_job.lastDump == BulkRequest{opcode::kRequestProgram, bank, slot} &&
        (m_job.pending.value_or(BulkRequest{}).code == opcode::kRequestProgram ||
         m_job.awaited.value_or(BulkRequest{}).code == opcode::kRequestProgram)) {
        // The name of the Program just taken, unasked: the instrument is a Poly-Veltrix.
        stopForModel(InstrumentModel::PolyVeltrix);
        return;
    }
    // The name that completes a Poly dump shows that the instrument sends names with its dumps.
    if (poly && m_job.dumpIn && awaiting(opcode::kRequestProgram, bank, slot)) {
        m_job.modelUnchecked = false;
        replyTaken();
        nameDone(bank, slot);
        return;
    }
    // Any other name counts only if it was asked for.
    if (!awaiting(opcode::kRequestName, bank, slot)) {
        return;
    }
    replyTaken();
    if (poly && m_job.modelUnchecked) {
        // The first name had to be asked for: a mono instrument, unless an inquiry said Poly.
        m_job.modelUnchecked = false;
        if (st.reportedModel != InstrumentModel::PolyVeltrix) {
            stopForModel(InstrumentModel::Veltrix);
            return;
        }
    }
    if (poly) {
        nameDone(bank, slot);
        return;
    }
    // The mono names phase counts progress through the slots again, from 1.
    setProgress(slot + 1);
    if (slot < kLastSlot) {
        setStatus("Receiving Names " + bankLetter(bank) + " : " + std::to_string(slot + 1));
        scheduleRequest(opcode::kRequestName, bank, slot + 1);
        changed();
        return;
    }
    nameDone(bank, slot);
}

// A slot's name is in (on the Poly-Veltrix, the whole slot): the next slot, the next bank, the
// Combos, or the end.
void BulkReceiveEngine::nameDone(int bank, int slot) {
    EditorState& st = m_ctx.state();
    const int job = st.bulkJob;
    m_job.lastDump.reset(); // the names phase is over for that bank's Programs
    setProgress(slot + 1);
    if (slot < kLastSlot) {
        // A Poly job asks for the next slot's Program, whose name comes with it; a mono job asks
        // for the next name.
        scheduleRequest(st.isPoly() ? opcode::kRequestProgram : opcode::kRequestName, bank,
                        slot + 1);
        changed();
        return;
    }
    // A single bank ends here and closes the window.
    if (job != bulkjob::kAllPrograms) {
        setStatus("Bank " + bankLetter(bank) + " Received");
        closeFromEngine();
        return;
    }
    if (bank < kLastProgramBank) {
        setStatus("Receiving Bank " + bankLetter(bank) +
                  " Program: " + std::to_string(kSlotsPerBank));
        scheduleRequest(opcode::kRequestProgram, bank + 1, 0);
        changed();
        return;
    }
    // All Programs on a Poly-Veltrix continues with all Combo banks; the job number changes so
    // that comboReceived accepts the replies.
    if (st.isPoly()) {
        st.bulkJob = bulkjob::kAllCombos;
        scheduleRequest(opcode::kRequestCombo, 0, 0);
        changed();
        return;
    }
    closeFromEngine();
}

void BulkReceiveEngine::comboReceived(int bank, int slot) {
    const int job = m_ctx.state().bulkJob;
    if (!(isComboBankJob(job) || job == bulkjob::kAllCombos) ||
        !awaiting(opcode::kRequestCombo, bank, slot)) {
        return;
    }
    replyTaken();
    setProgress(slot + 1);
    if (slot < kLastSlot) {
        setStatus("Receiving Bank " + bankLetter(bank) + " Combo: " + std::to_string(slot + 1));
        scheduleRequest(opcode::kRequestCombo, bank, slot + 1);
        changed();
        return;
    }
    // In an all-combos job, bank 0's last slot leads on to bank 1 slot 0; the last bank's last
    // slot closes the window.
    if (job == bulkjob::kAllCombos && bank < kLastComboBank) {
        setStatus("Receiving Bank " + bankLetter(bank) +
                  " Combo: " + std::to_string(kSlotsPerBank));
        scheduleRequest(opcode::kRequestCombo, bank + 1, 0);
        changed();
        return;
    }
    // An all-banks job closes with the last status it showed.
    if (job != bulkjob::kAllCombos) {
        setStatus("Bank " + bankLetter(bank) + " Received");
    }
    closeFromEngine();
}

void BulkReceiveEngine::waveReceived(int wave) {
    EditorState& st = m_ctx.state();
    const int job = st.bulkJob;
    if (!(job == bulkjob::kUserWaves || job == bulkjob::kEverything) ||
        !awaiting(opcode::kRequestWave, wave, 0)) {
        return;
    }
    replyTaken();
    setProgress(wave + 1);
    if (wave < kLastWave) {
        setStatus("Receiving Wave Shape: " + std::to_string(wave + 1));
        scheduleRequest(opcode::kRequestWave, wave + 1, 0);
        changed();
        return;
    }
    if (job == bulkjob::kUserWaves) {
        setStatus("Bank Wave Bank Received");
        closeFromEngine();
        return;
    }
    // Everything moves on to all Program banks at once, without the pacing pause; on a
    // Poly-Veltrix that chain then runs into all Combos.
    st.bulkJob = bulkjob::kAllPrograms;
    setProgressRange(0, kSlotsPerBank);
    setStatus("Requesting All Program Banks ");
    sendNow({opcode::kRequestProgram, 0, 0});
}

// --- display and closing -------------------------------------------------------------------

void BulkReceiveEngine::setStatus(std::string text) {
    // Status and progress change only the display; the view hears of it through changed().
    m_job.display.status = std::move(text);
}

void BulkReceiveEngine::setProgressRange(int minimum, int maximum) {
    m_job.display.progressMinimum = minimum;
    m_job.display.progressMaximum = maximum;
    m_job.display.progress = minimum;
}

void BulkReceiveEngine::setProgress(int value) {
    m_job.display.progress = value;
}

void BulkReceiveEngine::endJob() {
    // Unlike stopWith, this also clears bulkJob, unregisters the window and sets the phase to
    // Closed.
    cancelTimer(m_job.pauseTimer);
    cancelTimer(m_job.replyTimer);
    cancelTimer(m_job.nameTimer);
    EditorState& st = m_ctx.state();
    if (m_job.awaited && m_strays != nullptr) {
        m_strays->expect(*m_job.awaited, st.instrumentModel);
    }
    st.bulkTransfer = false;
    st.bulkJob = bulkjob::kNone;
    if (m_ctx.views.bulkReceive == this) {
        m_ctx.views.bulkReceive = nullptr;
    }
    m_job.pending.reset();
    m_job.awaited.reset();
    m_job.dumpIn = false;
    m_job.display.waitingFor.clear();
    m_job.phase = ReceivePhase::Closed;
    if (m_ports != nullptr) {
        // Clock filtering goes back to what the settings ask: on unless clock sensing is enabled.
        m_ports->setClockFilter(!m_ports->settings().clockSensing);
    }
}

void BulkReceiveEngine::closeFromEngine() {
    // The job is ended first, so when the view is told to close, the engine has already cleaned
    // up.
    endJob();
    changed();
    if (m_view != nullptr) {
        m_view->closeWindow();
    }
}

void BulkReceiveEngine::changed() {
    // Without a view the display is still kept, just not drawn.
    if (m_view != nullptr) {
        m_view->displayChanged();
    }
}

} // namespace veltrix
