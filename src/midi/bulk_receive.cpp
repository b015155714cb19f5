#include "midi/bulk_receive.h"

#include <algorithm>
#include <cstdio>

#include "instrument/messages.h"
#include "midi/bulk_transmit.h"
#include "midi/port_layer.h"

namespace veltrix {

namespace {

constexpr int kLastSlot = kSlotsPerBank - 1;
constexpr int kLastWave = kWaveCount - 1;
constexpr int kLastProgramBank = kProgramBankCount - 1;
constexpr int kLastComboBank = kComboBankCount - 1;

std::string bankLetter(int bank) {
    return std::string(1, static_cast<char>('A' + bank));
}

bool isProgramBankJob(int job) {
    return job >= bulkjob::kProgramBankA && job < bulkjob::kProgramBankA + kProgramBankCount;
}
bool isComboBankJob(int job) {
    return job >= bulkjob::kComboBankA && job < bulkjob::kComboBankA + kComboBankCount;
}

// Bits of one byte on a MIDI cable: start bit, eight data bits, stop bit.
constexpr int kBitsPerByte = 10;
constexpr int kMidiBaud = 31250;

int wireMs(std::size_t bytes) {
    return static_cast<int>((bytes * kBitsPerByte * 1000 + kMidiBaud - 1) / kMidiBaud);
}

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

BulkReceiveEngine::BulkReceiveEngine(EditorContext& context, Scheduler& scheduler,
                                     BulkPacing& pacing, PortLayer* ports)
    : m_ctx(context), m_scheduler(scheduler), m_pacing(pacing), m_ports(ports) {}

BulkReceiveEngine::~BulkReceiveEngine() {
    cancelPause();
    cancelReplyTimer();
    if (m_ctx.views.bulkReceive == this) {
        m_ctx.views.bulkReceive = nullptr;
    }
}

void BulkReceiveEngine::prepareJob(int bulkJob) {
    m_ctx.state().bulkJob = bulkJob;
}

// --- the window ----------------------------------------------------------------------------

void BulkReceiveEngine::open() {
    if (isOpen()) {
        changed();
        return;
    }
    m_job = ReceiveJob{};
    m_job.phase = ReceivePhase::Idle;
    m_ctx.views.bulkReceive = this;
    if (m_ports != nullptr) {
        m_ports->setClockFilter(true);
    }
    m_job.pacingKind = pacingKindOf(m_ctx.state().bulkJob);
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
    cancelPause();
    cancelReplyTimer();
    m_job.awaited.reset();
    m_job.answeredRepeats.clear();
    m_job.lastProgram.reset();
    m_job.retries = 0;
    m_job.display.waitingFor.clear();
    setStatus(kCheckMidiCommunication);
    EditorState& st = m_ctx.state();
    st.bulkTransfer = true;
    m_job.phase = ReceivePhase::Requesting;
    const int job = st.bulkJob;
    BulkRequest first;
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
    sendNow(first);
}

void BulkReceiveEngine::setPacing(int value) {
    if (!isOpen()) {
        return;
    }
    value = std::clamp(value, kPacingMinimum, kPacingMaximum);
    m_pacing.of(m_job.pacingKind) = value;
    m_job.display.pacing = value;
    m_job.pauseMs = pacingIntervalMs(value);
    if (m_job.pending) {
        scheduleRequest(m_job.pending->code, m_job.pending->field1, m_job.pending->field2);
    }
    changed();
}

bool BulkReceiveEngine::close() {
    if (isOpen()) {
        endJob();
    }
    return true;
}

// --- requests ------------------------------------------------------------------------------

void BulkReceiveEngine::scheduleRequest(std::uint8_t code, int field1, int field2) {
    cancelPause();
    m_job.pending = BulkRequest{code, field1, field2};
    m_job.display.waitingFor = "Waiting for " + describeRequest(*m_job.pending);
    m_job.pauseTimer = m_scheduler.startOneShot(m_job.pauseMs, [this] { pauseEnded(); });
}

void BulkReceiveEngine::pauseEnded() {
    m_job.pauseTimer = 0;
    if (!running() || !m_job.pending) {
        return;
    }
    const BulkRequest request = *m_job.pending;
    m_job.pending.reset();
    sendRequest(request);
}

void BulkReceiveEngine::sendNow(const BulkRequest& request) {
    cancelPause();
    m_job.pending.reset();
    sendRequest(request);
}

void BulkReceiveEngine::sendRequest(const BulkRequest& request) {
    if (m_job.awaited != request) {
        m_job.retries = 0;
    }
    m_job.awaited = request;
    m_job.display.waitingFor = "Waiting for " + describeRequest(request);
    cancelReplyTimer();
    m_job.replyTimer = m_scheduler.startOneShot(
        replyTimeoutMs(request, m_ctx.state().instrumentModel), [this] { replyOverdue(); });
    changed();
    // Last: the reply may arrive before the send returns, and it moves the job on.
    // With OFF-LINE editing the request is not sent and the job waits.
    m_ctx.outgoing.sendIfOnline(requestMessage(request));
}

void BulkReceiveEngine::cancelPause() {
    if (m_job.pauseTimer != 0) {
        m_scheduler.cancel(m_job.pauseTimer);
        m_job.pauseTimer = 0;
    }
}

void BulkReceiveEngine::cancelReplyTimer() {
    if (m_job.replyTimer != 0) {
        m_scheduler.cancel(m_job.replyTimer);
        m_job.replyTimer = 0;
    }
}

void BulkReceiveEngine::replyOverdue() {
    m_job.replyTimer = 0;
    if (!running() || !m_job.awaited || m_job.pending) {
        return;
    }
    const BulkRequest request = *m_job.awaited;
    const std::string item = describeRequest(request);
    if (m_job.retries >= kReplyRetries) {
        // Stopped, not closed: the window stays up with the reason, and Start tries again.
        m_job.phase = ReceivePhase::Idle;
        m_job.awaited.reset();
        m_job.display.waitingFor.clear();
        m_ctx.state().bulkTransfer = false;
        setStatus("No reply for " + item + " after " + std::to_string(kReplyRetries + 1) +
                  " requests: transfer stopped");
        m_ctx.views.showFieldB(m_job.display.status);
        changed();
        return;
    }
    ++m_job.retries;
    ++m_job.repeatsAsked;
    setStatus("No reply for " + item + ", asking again (" + std::to_string(m_job.retries) + " of " +
              std::to_string(kReplyRetries) + ")");
    m_ctx.views.showFieldB(m_job.display.status);
    sendRequest(request);
}

// --- replies -------------------------------------------------------------------------------

bool BulkReceiveEngine::takeReply(std::uint8_t code, int field1, int field2) {
    const BulkReply reply{code, field1, field2};
    auto& repeats = m_job.answeredRepeats;
    if (std::find(repeats.begin(), repeats.end(), reply) != repeats.end()) {
        return false;
    }
    if (m_job.retries > 0) {
        repeats.push_back(reply);
    }
    cancelReplyTimer();
    return true;
}

void BulkReceiveEngine::programReceived(int bank, int slot) {
    const int job = m_ctx.state().bulkJob;
    if (!running() || !(isProgramBankJob(job) || job == bulkjob::kAllPrograms)) {
        return;
    }
    if (!takeReply(opcode::kProgramDump, bank, slot)) {
        return;
    }
    m_job.lastProgram = BulkReply{opcode::kProgramDump, bank, slot};
    setProgress(slot + 1);
    if (slot < kLastSlot) {
        setStatus("Receiving Bank " + bankLetter(bank) + " Program: " + std::to_string(slot + 1));
        changed();
        scheduleRequest(opcode::kRequestProgram, bank, slot + 1);
        return;
    }
    if (job == bulkjob::kAllPrograms) {
        setStatus("Receiving Bank " + bankLetter(bank) +
                  " Program: " + std::to_string(kSlotsPerBank));
    } else {
        setStatus("Bank " + bankLetter(bank) + " Received");
    }
    changed();
    scheduleRequest(opcode::kRequestName, bank, 0);
}

void BulkReceiveEngine::nameReceived(int bank, int slot) {
    EditorState& st = m_ctx.state();
    const int job = st.bulkJob;
    if (!running() || !(isProgramBankJob(job) || job == bulkjob::kAllPrograms)) {
        return;
    }
    if (st.isPoly() && m_job.lastProgram != BulkReply{opcode::kProgramDump, bank, slot}) {
        return; // its dump was lost: the reply timer asks for both again
    }
    if (!takeReply(opcode::kProgramName, bank, slot)) {
        return;
    }
    setProgress(slot + 1);
    if (slot < kLastSlot) {
        if (st.isPoly()) {
            changed();
            scheduleRequest(opcode::kRequestProgram, bank, slot + 1);
        } else {
            setStatus("Receiving Names " + bankLetter(bank) + " : " + std::to_string(slot + 1));
            changed();
            scheduleRequest(opcode::kRequestName, bank, slot + 1);
        }
        return;
    }
    if (job != bulkjob::kAllPrograms) {
        setStatus("Bank " + bankLetter(bank) + " Received");
        closeFromEngine();
        return;
    }
    if (bank < kLastProgramBank) {
        setStatus("Receiving Bank " + bankLetter(bank) +
                  " Program: " + std::to_string(kSlotsPerBank));
        changed();
        scheduleRequest(opcode::kRequestProgram, bank + 1, 0);
        return;
    }
    if (st.isPoly()) {
        st.bulkJob = bulkjob::kAllCombos;
        changed();
        scheduleRequest(opcode::kRequestCombo, 0, 0);
        return;
    }
    closeFromEngine();
}

void BulkReceiveEngine::comboReceived(int bank, int slot) {
    const int job = m_ctx.state().bulkJob;
    if (!running() || !(isComboBankJob(job) || job == bulkjob::kAllCombos)) {
        return;
    }
    if (!takeReply(opcode::kComboDump, bank, slot)) {
        return;
    }
    setProgress(slot + 1);
    if (slot < kLastSlot) {
        setStatus("Receiving Bank " + bankLetter(bank) + " Combo: " + std::to_string(slot + 1));
        changed();
        scheduleRequest(opcode::kRequestCombo, bank, slot + 1);
        return;
    }
    if (job == bulkjob::kAllCombos && bank < kLastComboBank) {
        setStatus("Receiving Bank " + bankLetter(bank) +
                  " Combo: " + std::to_string(kSlotsPerBank));
        changed();
        scheduleRequest(opcode::kRequestCombo, bank + 1, 0);
        return;
    }
    if (job != bulkjob::kAllCombos) {
        setStatus("Bank " + bankLetter(bank) + " Received");
    }
    closeFromEngine();
}

void BulkReceiveEngine::waveReceived(int wave) {
    EditorState& st = m_ctx.state();
    const int job = st.bulkJob;
    if (!running() || !(job == bulkjob::kUserWaves || job == bulkjob::kEverything)) {
        return;
    }
    if (!takeReply(opcode::kWaveDump, wave, 0)) {
        return;
    }
    setProgress(wave + 1);
    if (wave < kLastWave) {
        setStatus("Receiving Wave Shape: " + std::to_string(wave + 1));
        changed();
        scheduleRequest(opcode::kRequestWave, wave + 1, 0);
        return;
    }
    if (job == bulkjob::kUserWaves) {
        setStatus("Bank Wave Bank Received");
        closeFromEngine();
        return;
    }
    st.bulkJob = bulkjob::kAllPrograms;
    setProgressRange(0, kSlotsPerBank);
    setStatus("Requesting All Program Banks ");
    sendNow({opcode::kRequestProgram, 0, 0});
}

// --- display and closing -------------------------------------------------------------------

void BulkReceiveEngine::setStatus(std::string text) {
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
    cancelPause();
    cancelReplyTimer();
    EditorState& st = m_ctx.state();
    st.bulkTransfer = false;
    st.bulkJob = bulkjob::kNone;
    if (m_ctx.views.bulkReceive == this) {
        m_ctx.views.bulkReceive = nullptr;
    }
    m_job.pending.reset();
    m_job.awaited.reset();
    m_job.display.waitingFor.clear();
    m_job.phase = ReceivePhase::Closed;
    if (m_ports != nullptr) {
        m_ports->setClockFilter(!m_ports->settings().clockSensing);
    }
}

void BulkReceiveEngine::closeFromEngine() {
    endJob();
    changed();
    if (m_view != nullptr) {
        m_view->closeWindow();
    }
}

void BulkReceiveEngine::changed() {
    if (m_view != nullptr) {
        m_view->displayChanged();
    }
}

} // namespace veltrix
