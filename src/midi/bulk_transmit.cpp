/*
 * Sends the editor's banks to the instrument as a paced bulk transmit, and can read them back to
 * compare. The queue builders turn Program, Combo, Wave Shape or phantom banks into a queue of
 * SysEx items, with a parallel list of records of what each item stores. prepareJob picks the
 * builders by BulkJob, open sets up the window's display, and start begins a piece that a one-shot
 * timer sends item by item, each after the previous item's wire time plus the user's pause. finish
 * chains Everything from Programs to User Waves and, when chainMark is set, to Combos, and then
 * beginVerify hands the sent records to the fetcher. An OS update instead goes out in pieces
 * spaced by their wire time, and the window cannot be closed by the user until it ends.
 */
#include "midi/bulk_transmit.h"

#include <algorithm>
#include <cstdio>

#include "instrument/messages.h"
#include "instrument/name_characters.h"
#include "midi/midi_backend.h"
#include "midi/midi_wire.h"
#include "midi/os_update.h"
#include "midi/port_layer.h"

namespace veltrix {

namespace {

// The builders take a while for four banks; the main window shows the busy pointer meanwhile.
class BusyPointer {
public:
    // Marks the main window busy for as long as this object lives; with a null main window view,
    // both this and the destructor do nothing.
    explicit BusyPointer(const Views& views) : m_view(views.mainWindow) {
        if (m_view != nullptr) {
            m_view->setBusy(true);
        }
    }
    // Runs on every return from the builder once the object exists, so a builder never leaves the
    // pointer busy.
    ~BusyPointer() {
        if (m_view != nullptr) {
            m_view->setBusy(false);
        }
    }
    // Not copyable, so that each setBusy(true) is paired with exactly one setBusy(false).
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

private:
    MainWindowView* m_view;
};

// Bank 0 gives "A" and 2 gives "C"; the callers in this file pass an index taken from a job
// already checked to lie in range.
std::string bankLetter(int bank) {
    return std::string(1, static_cast<char>('A' + bank));
}

// Zero-pads to at least three digits: 7 gives "007", and 1234 stays "1234"; the buffer is wide
// enough for any size_t.
std::string threeDigits(std::size_t n) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%03zu", n);
    return buf;
}

// True for kProgramBankA up to kProgramBankA + kProgramBankCount - 1, so subtracting kProgramBankA
// then gives the bank index.
bool isProgramBankJob(int job) {
    return job >= bulkjob::kProgramBankA && job < bulkjob::kProgramBankA + kProgramBankCount;
}
// The same test for Combo bank jobs; subtracting kComboBankA gives the bank index.
bool isComboBankJob(int job) {
    return job >= bulkjob::kComboBankA && job < bulkjob::kComboBankA + kComboBankCount;
}

// Puts the name message right after the dump, so that the two form one queue item.
void append(Bytes& to, const Bytes& from) {
    to.insert(to.end(), from.begin(), from.end());
}

// The name as the editor holds it: one the instrument stored otherwise is a difference.
SentRecord programRecord(int bank, int slot, const ProgramRecord& p) {
    // The record pairs the slot's FetchItem with the Data sent and the padded name, which is the
    // form verifyFinished compares with what the instrument returns.
    return {{FetchKind::Program, bank, slot}, p.data, padName(p.name)};
}

// Takes the name out of a Combo's Data only when the Data has exactly kComboDataSize bytes; any
// other size gives an empty name, which verifyFinished then leaves off the difference line.
std::string comboName(const std::string& data) {
    return data.size() == kComboDataSize ? data.substr(kComboNameOffset, kNameLength)
                                         : std::string();
}

} // namespace

// ports may be null; open and endJob then leave the inputs and the clock filter as they are.
BulkTransmitEngine::BulkTransmitEngine(EditorContext& context, Scheduler& scheduler,
                                       BulkPacing& pacing, PortLayer* ports)
    : m_ctx(context), m_scheduler(scheduler), m_pacing(pacing), m_ports(ports) {}

// Cancels a timer still due, because its callback captures this.
BulkTransmitEngine::~BulkTransmitEngine() {
    stopTimer();
}

// --- queue builders ------------------------------------------------------------------------

void BulkTransmitEngine::queueProgramBank(int bank, bool newQueue) {
    // When newQueue is true, queue and queueRecords are emptied first; when it is false, the items
    // are appended, which prepareJob uses to chain several banks into one queue. The two vectors
    // grow together, so index i of one describes index i of the other.
    if (newQueue) {
        m_job.queue.clear();
        m_job.queueRecords.clear();
    }
    // An out-of-range bank leaves the queue as it is, or empty when newQueue is true.
    if (bank < 0 || bank >= kProgramBankCount) {
        return;
    }
    const BusyPointer busy(m_ctx.views);
    for (int slot = 0; slot < kSlotsPerBank; ++slot) {
        const ProgramRecord& p = m_ctx.data.programBanks[bank][slot];
        Bytes item = msg::programDump(bank, slot, p.data);
        // Both messages go in one item, so the pause and the progress count a Program as one item;
        // sendItem splits them again at the output.
        append(item, msg::programName(bank, slot, p.name));
        m_job.queue.push_back(std::move(item));
        m_job.queueRecords.push_back(programRecord(bank, slot, p));
    }
}

void BulkTransmitEngine::queueComboBank(int bank, bool newQueue) {
    if (newQueue) {
        m_job.queue.clear();
        m_job.queueRecords.clear();
    }
    if (bank < 0 || bank >= kComboBankCount) {
        return;
    }
    const BusyPointer busy(m_ctx.views);
    for (int slot = 0; slot < kSlotsPerBank; ++slot) {
        const ComboRecord& c = m_ctx.data.comboBanks[bank][slot];
        // The dump carries comboDataAsSent(c.data), while the record keeps c.data itself;
        // verifyFinished compares the Combo read back with that Data, and skips the record when
        // the Data is empty.
        m_job.queue.push_back(msg::comboDump(bank, slot, comboDataAsSent(c.data)));
        m_job.queueRecords.push_back({{FetchKind::Combo, bank, slot}, c.data, comboName(c.data)});
    }
}

void BulkTransmitEngine::queueUserWaves(bool newQueue) {
    if (newQueue) {
        m_job.queue.clear();
        m_job.queueRecords.clear();
    }
    const BusyPointer busy(m_ctx.views);
    // Only the user waves are sent, from kFirstUserWave up to kWaveCount - 1; the record keeps the
    // wave number as its slot and 0 as its bank.
    for (int w = kFirstUserWave; w < kWaveCount; ++w) {
        const std::string& wave = m_ctx.data.waveShapes[static_cast<std::size_t>(w)];
        // An empty wave is silence, and silence is what the instrument must store.
        const std::string sentWave = wave.empty() ? std::string(kWaveDataSize, '\0') : wave;
        m_job.queue.push_back(msg::waveDump(w, sentWave));
        // The record holds the zero-filled Data when the wave was empty, so the check expects
        // silence back rather than an empty wave.
        m_job.queueRecords.push_back({{FetchKind::Wave, 0, w}, sentWave, {}});
    }
}

// Queues a Program bank held apart from the editor's data, to be sent to targetBank. Empty slots
// are skipped, so the queue may hold fewer than kSlotsPerBank items, and an item's index then no
// longer equals its slot.
void BulkTransmitEngine::queuePhantomBank(const ProgramBank& phantom, int targetBank,
                                          bool newQueue) {
    if (newQueue) {
        m_job.queue.clear();
        m_job.queueRecords.clear();
    }
    if (targetBank < 0 || targetBank >= kProgramBankCount) {
        return;
    }
    const BusyPointer busy(m_ctx.views);
    for (int slot = 0; slot < kSlotsPerBank; ++slot) {
        const ProgramRecord& p = phantom[static_cast<std::size_t>(slot)];
        if (p.isEmpty()) {
            continue; // the instrument keeps its own Program in that slot
        }
        Bytes item = msg::programDump(targetBank, slot, p.data);
        append(item, msg::programName(targetBank, slot, padName(p.name)));
        m_job.queue.push_back(std::move(item));
        // A phantom bank is checked against the records that were sent, not the bank's own.
        m_job.queueRecords.push_back(programRecord(targetBank, slot, p));
    }
}

// --- menu commands -------------------------------------------------------------------------

void BulkTransmitEngine::prepareJob(int bulkJob) {
    // The job number is kept in the editor state, where open, plannedItems, showItem and finish
    // read it; every prepare also leaves OS update mode and clears the chain mark.
    m_ctx.state().bulkJob = bulkJob;
    m_job.osUpdateMode = false;
    m_job.chainMark = false;
    if (isProgramBankJob(bulkJob)) {
        queueProgramBank(bulkJob - bulkjob::kProgramBankA, true);
    } else if (isComboBankJob(bulkJob)) {
        queueComboBank(bulkJob - bulkjob::kComboBankA, true);
    } else if (bulkJob == bulkjob::kAllPrograms || bulkJob == bulkjob::kEverything) {
        // Everything queues only the Program banks here; finish queues its Wave Shapes and Combos
        // later, one piece at a time.
        m_job.queue.clear();
        m_job.queueRecords.clear();
        for (int b = 0; b < kProgramBankCount; ++b) {
            queueProgramBank(b, false);
        }
    } else if (bulkJob == bulkjob::kAllCombos) {
        m_job.queue.clear();
        m_job.queueRecords.clear();
        for (int b = 0; b < kComboBankCount; ++b) {
            queueComboBank(b, false);
        }
    } else if (bulkJob == bulkjob::kUserWaves) {
        queueUserWaves(true);
    } else {
        // Any other job number leaves an empty queue, so a start goes straight to finish at the
        // first tick.
        m_job.queue.clear();
        m_job.queueRecords.clear();
    }
}

void BulkTransmitEngine::preparePhantomDump(const ProgramBank& phantom, int targetBank) {
    // Recorded as the plain Program bank job for targetBank, so the pacing, the status and finish
    // treat it as that bank.
    m_ctx.state().bulkJob = bulkjob::kProgramBankA + targetBank;
    m_job.osUpdateMode = false;
    m_job.chainMark = false;
    queuePhantomBank(phantom, targetBank, true);
}

// Only sets the mode and keeps the buffer; the queue and the job number are left as they were.
// open then hides the pacing, verify and stop controls, and start sends the update instead of a
// queue.
void BulkTransmitEngine::prepareOsUpdate(Bytes buffer) {
    m_job.osUpdateMode = true;
    m_job.updateBuffer = std::move(buffer);
}

// --- the window ----------------------------------------------------------------------------

void BulkTransmitEngine::open() {
    // Opening a window that is already open only refreshes the view; the display is not reset.
    if (isOpen()) {
        changed();
        return;
    }
    // While the window is up, the inputs are resumed and the clock filter is on; endJob sets the
    // filter again from the settings.
    if (m_ports != nullptr) {
        m_ports->resumeInputs();
        m_ports->setClockFilter(true);
    }
    m_job.phase = TransmitPhase::Idle;
    BulkDisplay& d = m_job.display;
    d = BulkDisplay{};
    d.startEnabled = true;
    d.pacingShown = !m_job.osUpdateMode;
    // The verify box appears only when there is a fetcher to read back with, and never for an OS
    // update.
    d.verifyShown = !m_job.osUpdateMode && m_fetch != nullptr;
    d.verifyChecked = m_job.verify;
    d.stopShown = !m_job.osUpdateMode;
    if (!m_job.osUpdateMode) {
        // Every saved pacing value below 1 is raised to 1 each time the window opens.
        for (int& v : m_pacing.values) {
            v = std::max(v, 1);
        }
        m_job.pacingKind = pacingKindOf(m_ctx.state().bulkJob);
        // A settings file may hold more than the slider can show.
        d.pacing = std::min(m_pacing.of(m_job.pacingKind), kPacingMaximum);
        m_job.intervalMs = pacingIntervalMs(d.pacing);
        d.progressMaximum = static_cast<int>(m_job.queue.size()) + 1;
    }
    changed();
}

void BulkTransmitEngine::start() {
    // Only from Idle: pressing Start while sending or verifying does nothing.
    if (m_job.phase != TransmitPhase::Idle) {
        return;
    }
    BulkDisplay& d = m_job.display;
    if (m_job.osUpdateMode) {
        // The OS update flag is used up here, so a later open shows the ordinary window; noClose
        // keeps the user from closing the window until sendNextPiece ends the update.
        d.status = kOsUpdateSending;
        d.startEnabled = false;
        m_job.noClose = true;
        m_job.osUpdateMode = false;
        m_job.phase = TransmitPhase::OsUpdateSending;
        changed();
        // On the next turn of the event loop, so the warning is on screen before the long
        // send begins.
        m_job.timer = m_scheduler.startOneShot(0, [this] { sendOsUpdate(); });
        return;
    }
    // A new start drops what an earlier run sent. originalJob keeps the job first chosen, because
    // bulkJob changes as finish chains the pieces, and beginVerify picks the receive pacing by
    // originalJob.
    m_job.sent.clear();
    m_job.originalJob = m_ctx.state().bulkJob;
    m_job.planned = plannedItems();
    d.differences.clear();
    startPiece();
}

// Counts the items of the whole job for the verify bar. Everything also counts its later pieces: a
// Program queue of 512 items gives 512 + kUserWaveCount on the mono Veltrix, and the Poly-Veltrix
// adds every Combo slot.
int BulkTransmitEngine::plannedItems() const {
    const int queued = static_cast<int>(m_job.queue.size());
    if (m_ctx.state().bulkJob != bulkjob::kEverything) {
        return queued;
    }
    // The Wave Shapes follow the Programs, and on the Poly-Veltrix the Combos follow them.
    return queued + kUserWaveCount + (m_ctx.state().isPoly() ? kComboBankCount * kSlotsPerBank : 0);
}

// Starts one piece from the first item of the current queue. finish calls this again for each
// chained piece; sent is kept, so the verify bar goes on across pieces. bulkTransfer is set here
// and tick checks it after every item.
void BulkTransmitEngine::startPiece() {
    BulkDisplay& d = m_job.display;
    m_ctx.state().bulkTransfer = true;
    m_job.nextItem = 1;
    m_job.progress = 0;
    d.status = kCheckMidiCommunication;
    d.progressMinimum = 0;
    if (m_job.verify) {
        // One bar over the sending and the checking of the whole job.
        d.progressMaximum = 2 * m_job.planned;
        d.progress = static_cast<int>(m_job.sent.size());
    } else {
        // Without verification the bar covers this piece alone and is one step longer than its
        // queue.
        d.progressMaximum = static_cast<int>(m_job.queue.size()) + 1;
        d.progress = 0;
    }
    d.startEnabled = false;
    d.stopEnabled = true;
    m_job.phase = TransmitPhase::Sending;
    // The first item leaves after one pause, as every later one does after its predecessor.
    m_job.lastSentUs = m_scheduler.nowUs();
    m_job.lastWireUs = 0;
    scheduleNextTick();
    changed();
}

// Stop takes effect between items, so an item already handed to the output goes out whole. A later
// start begins again from the first item and clears sent.
void BulkTransmitEngine::stop() {
    BulkDisplay& d = m_job.display;
    if (m_job.phase == TransmitPhase::Sending) {
        stopTimer();
        d.status = "Stopped after " + std::to_string(m_job.progress) + " of " +
                   std::to_string(m_job.queue.size()) + " items";
    } else if (m_job.phase == TransmitPhase::Verifying) {
        if (m_fetch != nullptr) {
            m_fetch->stop();
        }
        d.status = "Verify stopped after " + std::to_string(m_fetch->done()) + " of " +
                   std::to_string(m_fetch->total()) + " items";
    } else {
        return;
    }
    // In either case the window goes back to Idle with Start enabled.
    m_job.phase = TransmitPhase::Idle;
    d.startEnabled = true;
    d.stopEnabled = false;
    changed();
}

// tick reads the flag for every item, and startPiece and beginVerify read it too, so a change made
// during sending applies from the next item on.
void BulkTransmitEngine::setVerify(bool on) {
    m_job.verify = on;
    m_job.display.verifyChecked = on;
    changed();
}

// Ignored for an OS update. The value is clamped and saved under the job's pacing kind. While
// sending, the next tick is set again from the last item's send time, so a shorter pause can
// release the next item at once.
void BulkTransmitEngine::setPacing(int value) {
    if (m_job.osUpdateMode || m_job.phase == TransmitPhase::OsUpdateSending) {
        return;
    }
    value = std::clamp(value, kPacingMinimum, kPacingMaximum);
    m_pacing.of(m_job.pacingKind) = value;
    m_job.display.pacing = value;
    m_job.intervalMs = pacingIntervalMs(value);
    if (m_job.phase == TransmitPhase::Sending) {
        scheduleNextTick();
    }
    changed();
}

bool BulkTransmitEngine::close() {
    // A window that is already closed counts as closed.
    if (!isOpen()) {
        return true;
    }
    // In this file, only the OS update's start sets noClose; while it is set the user cannot close
    // the window, but otherwise the job ends even in the middle of a send.
    if (m_job.noClose) {
        return false;
    }
    endJob();
    return true;
}

void BulkTransmitEngine::shutDown() {
    // Unlike close, ends the job even while noClose is set.
    m_job.noClose = false;
    if (isOpen()) {
        endJob();
    }
}

// --- sending -------------------------------------------------------------------------------

void BulkTransmitEngine::scheduleNextTick() {
    stopTimer();
    // Waits from the last item's send time for that item's time on the wire plus the pause. For
    // example, with 1000 us per ms, an item taking 8000 us on the wire, sent at 1 000 000 us with
    // a 50 ms pause, is due at 1 058 000 us; if that time has passed, the timer fires at once.
    const std::int64_t due = m_job.lastSentUs + m_job.lastWireUs + m_job.intervalMs * kUsPerMs;
    m_job.timer =
        m_scheduler.startOneShotUs(std::max<std::int64_t>(0, due - m_scheduler.nowUs()), [this] {
            // Cleared before tick runs, so that tick's own stopTimer or rescheduling does not try
            // to cancel a timer that has already fired.
            m_job.timer = 0;
            tick();
        });
}

void BulkTransmitEngine::stopTimer() {
    // Zero means no timer; cancelling resets the id, so a second call does nothing.
    if (m_job.timer != 0) {
        m_scheduler.cancel(m_job.timer);
        m_job.timer = 0;
    }
}

bool BulkTransmitEngine::sendItem(const Bytes& item) {
    // A Program item holds the dump and the name back to back. The output takes whole
    // messages, so each goes on its own; the bytes on the wire are the same.
    std::size_t begin = 0;
    bool sent = true;
    while (begin < item.size()) {
        const auto endIt =
            std::find(item.begin() + static_cast<std::ptrdiff_t>(begin), item.end(), kSysExEnd);
        const std::size_t end =
            endIt == item.end() ? item.size() : static_cast<std::size_t>(endIt - item.begin()) + 1;
        // An item that is a single message is passed whole, rather than as a new Bytes made from
        // its range.
        if (begin == 0 && end == item.size()) {
            // sendSysEx comes first in the expression, so one failure does not keep the item's
            // later messages from being sent; the result is false if any of them failed.
            sent = m_ctx.outgoing.sendSysEx(item) && sent;
        } else {
            sent =
                m_ctx.outgoing.sendSysEx(Bytes(item.begin() + static_cast<std::ptrdiff_t>(begin),
                                               item.begin() + static_cast<std::ptrdiff_t>(end))) &&
                sent;
        }
        begin = end;
    }
    return sent;
}

std::string BulkTransmitEngine::describeItem(std::size_t index) const {
    // The index is zero-based; an index past the records gives a one-based "Item n", so index 4
    // gives "Item 5".
    if (index >= m_job.queueRecords.size()) {
        return "Item " + std::to_string(index + 1);
    }
    const FetchItem& item = m_job.queueRecords[index].item;
    return item.kind == FetchKind::Program ? "Program " + describeFetchItem(item)
                                           : describeFetchItem(item);
}

// Nothing that follows a lost item can be trusted to make sense on the instrument (a chain
// sends its Combos after the Programs they play): the job stops where it is and says why.
void BulkTransmitEngine::sendFailed(const std::string& what) {
    stopTimer();
    const MidiOutputPort* out = m_ctx.outgoing.output();
    // The message tells an output that is absent or closed apart from one that refused the bytes.
    const bool open = out != nullptr && out->isOpen();
    BulkDisplay& d = m_job.display;
    d.status = what + " was not sent: " +
               (open ? std::string("the MIDI output refused it")
                     : std::string("no MIDI output is open (Midi Setup)")) +
               ". Transfer stopped";
    d.startEnabled = true;
    d.stopEnabled = false;
    m_job.phase = TransmitPhase::Idle;
    // noClose is cleared, so a failed OS update can still be closed, and bulkTransfer ends
    // together with the job.
    m_job.noClose = false;
    m_ctx.state().bulkTransfer = false;
    // The same status also goes to the main window through showFieldB.
    m_ctx.views.showFieldB(d.status);
    changed();
}

void BulkTransmitEngine::tick() {
    // Called once per item: it sends the item at nextItem (one-based), records it for
    // verification, moves on and schedules the next item.
    if (m_job.phase != TransmitPhase::Sending) {
        stopTimer();
        return;
    }
    // A nextItem past the end of the queue means every item has gone, and finish reports the piece
    // and may chain the next one.
    if (m_job.nextItem > m_job.queue.size()) {
        finish();
        return;
    }
    // showItem gets the count sent before this item; with full banks, that count is the item's
    // index.
    showItem(m_job.progress);
    const std::size_t index = m_job.nextItem - 1;
    const Bytes& item = m_job.queue[index];
    if (!sendItem(item)) {
        sendFailed(describeItem(index));
        return;
    }
    // The send time and this item's wire time set when the next item is due.
    m_job.lastSentUs = m_scheduler.nowUs();
    m_job.lastWireUs = wireUs(item.size());
    // Records the item only while verify is on; the bound keeps an item that has no record from
    // being indexed.
    if (m_job.verify && m_job.nextItem <= m_job.queueRecords.size()) {
        m_job.sent.push_back(m_job.queueRecords[index]);
    }
    ++m_job.progress;
    ++m_job.nextItem;
    // With verification, the bar counts every item sent in the whole job, towards 2 * planned;
    // without it, only this piece's items.
    m_job.display.progress = m_job.verify ? static_cast<int>(m_job.sent.size()) : m_job.progress;
    if (!m_ctx.state().bulkTransfer) {
        // Someone ended the transfer under the job; it stops where it is.
        m_job.phase = TransmitPhase::Idle;
        m_job.display.startEnabled = true;
        m_job.display.stopEnabled = false;
    } else {
        scheduleNextTick();
    }
    changed();
}

// The slot shown is the count of items sent so far, also for a phantom bank dump that skips
// empty Programs: the status then follows the queue, not the slots.
void BulkTransmitEngine::showItem(int sent) {
    const int job = m_ctx.state().bulkJob;
    InstrumentData& data = m_ctx.data;
    int bank = -1;
    // For banks of 128 slots, a count of 130 gives slot 2 and, in an all-banks job, bank 1 (B); in
    // a single-bank job, a count of a whole bank or more shows nothing.
    int slot = sent % kSlotsPerBank;
    bool program = true;
    if (isProgramBankJob(job)) {
        bank = sent < kSlotsPerBank ? job - bulkjob::kProgramBankA : -1;
    } else if (job == bulkjob::kAllPrograms || job == bulkjob::kEverything) {
        bank = sent / kSlotsPerBank < kProgramBankCount ? sent / kSlotsPerBank : -1;
    } else if (isComboBankJob(job)) {
        bank = sent < kSlotsPerBank ? job - bulkjob::kComboBankA : -1;
        program = false;
    } else if (job == bulkjob::kAllCombos) {
        bank = sent / kSlotsPerBank < kComboBankCount ? sent / kSlotsPerBank : -1;
        program = false;
    } else if (job == bulkjob::kUserWaves) {
        // Wave items show the one-based item number instead of a slot.
        m_job.display.status = "Transmiting User Wave - " + threeDigits(m_job.nextItem);
        return;
    }
    // A count past the job's banks, or any job not handled above, leaves the status as it was.
    if (bank < 0) {
        return;
    }
    if (program) {
        const std::string& name = data.programBanks[bank][slot].name;
        m_job.display.status = "Transmiting Program: " + slotLabel(bank, slot) + " " + name;
        // The row in the bank window, when that window exists, is refreshed with the name being
        // sent.
        if (m_ctx.views.programBank != nullptr) {
            m_ctx.views.programBank->setRowName(bank, slot, name);
        }
    } else {
        const std::string& name = data.comboBanks[bank][slot].name;
        m_job.display.status = "Transmiting Combo: " + slotLabel(bank, slot) + " " + name;
        if (m_ctx.views.comboBank != nullptr) {
            m_ctx.views.comboBank->setRowName(bank, slot, name);
        }
    }
}

void BulkTransmitEngine::finish() {
    // Reports that the piece is done; a chained job then queues and starts its next piece, and any
    // other job moves on to the check.
    stopTimer();
    m_job.phase = TransmitPhase::Idle;
    BulkDisplay& d = m_job.display;
    d.startEnabled = true;
    d.stopEnabled = false;
    EditorState& st = m_ctx.state();
    const int job = st.bulkJob;
    if (isProgramBankJob(job)) {
        d.status = "Program Bank " + bankLetter(job - bulkjob::kProgramBankA) + " Sent!";
    } else if (job == bulkjob::kAllPrograms || job == bulkjob::kEverything) {
        d.status = "Program Banks A - B - C - D Sent!";
        if (job == bulkjob::kEverything) {
            // Everything goes on with the User Wave Shapes; chainMark records that Combos follow,
            // and it is set only on the Poly-Veltrix.
            st.bulkJob = bulkjob::kUserWaves;
            queueUserWaves(true);
            m_job.chainMark = st.isPoly();
            changed();
            startPiece();
            return;
        }
    } else if (job == bulkjob::kUserWaves) {
        d.status = "Wave Shape Bank Sent!";
        // Without the mark this is the last piece, either of a User Waves job or of Everything on
        // the mono Veltrix.
        if (!m_job.chainMark) {
            changed();
            // With a verification the window stays to show its result.
            if (!beginVerify()) {
                closeFromEngine();
            }
            return;
        }
        m_job.chainMark = false;
        // The Combos follow as one kAllCombos piece, so their status and closing text are those of
        // that job.
        st.bulkJob = bulkjob::kAllCombos;
        m_job.queue.clear();
        m_job.queueRecords.clear();
        for (int b = 0; b < kComboBankCount; ++b) {
            queueComboBank(b, false);
        }
        changed();
        startPiece();
        return;
    } else if (isComboBankJob(job)) {
        d.status = "Combo Bank " + bankLetter(job - bulkjob::kComboBankA) + " Sent!";
    } else if (job == bulkjob::kAllCombos) {
        d.status = "Combo Banks A - B - C  Sent!";
    }
    changed();
    // Jobs other than User Waves keep the window open after sending, whether or not a check
    // follows.
    beginVerify();
}

// --- verification --------------------------------------------------------------------------

bool BulkTransmitEngine::beginVerify() {
    // Returns false when there is nothing to check with (verify off, or no fetcher), leaving the
    // window as finish set it.
    if (!m_job.verify || m_fetch == nullptr) {
        return false;
    }
    std::vector<FetchItem> items;
    m_job.uncheckable = 0;
    // Only the items recorded during sending are checked; empty Combo slots are counted apart and
    // left out of the fetch.
    for (const SentRecord& r : m_job.sent) {
        // An empty Combo slot sends a dump without data: there is nothing to read back.
        if (r.item.kind == FetchKind::Combo && r.data.empty()) {
            ++m_job.uncheckable;
            continue;
        }
        items.push_back(r.item);
    }
    BulkDisplay& d = m_job.display;
    m_job.phase = TransmitPhase::Verifying;
    d.startEnabled = false;
    d.stopEnabled = true;
    d.differences.clear();
    // The bar carries on from the count sent, and its remaining length is the number of items to
    // read back.
    d.progressMaximum = static_cast<int>(m_job.sent.size() + items.size());
    d.progress = static_cast<int>(m_job.sent.size());
    // The read-back uses the receive pacing saved for the kind of the first job chosen, clamped to
    // the slider's range, or the minimum when there is no receive pacing.
    const int pacing = m_receivePacing != nullptr
                           ? std::clamp(m_receivePacing->of(pacingKindOf(m_job.originalJob)),
                                        kPacingMinimum, kPacingMaximum)
                           : kPacingMinimum;
    // Both callbacks are set before start, so that the fetch's progress and its end come back to
    // this engine.
    m_fetch->onProgress = [this] { verifyProgress(); };
    m_fetch->onFinished = [this](bool complete) { verifyFinished(complete); };
    changed();
    m_fetch->start(std::move(items), pacingIntervalMs(pacing));
    return true;
}

void BulkTransmitEngine::verifyProgress() {
    // Ignores reports that arrive after the job has left Verifying.
    if (m_job.phase != TransmitPhase::Verifying) {
        return;
    }
    m_job.display.progress = static_cast<int>(m_job.sent.size()) + m_fetch->done();
    m_job.display.status = m_fetch->status();
    changed();
}

void BulkTransmitEngine::verifyFinished(bool complete) {
    if (m_job.phase != TransmitPhase::Verifying) {
        return;
    }
    BulkDisplay& d = m_job.display;
    m_job.phase = TransmitPhase::Idle;
    d.startEnabled = true;
    d.stopEnabled = false;
    // An incomplete fetch shows the fetcher's status and compares nothing.
    if (!complete) {
        d.status = m_fetch->status();
        changed();
        return;
    }
    const ScratchMemory& got = m_fetch->memory();
    int checked = 0;
    int identical = 0;
    // Compares each sent record with what the fetch read into memory; a Program must match by name
    // and, when Data was sent, by Data as well.
    for (const SentRecord& r : m_job.sent) {
        const FetchItem& i = r.item;
        bool same = true;
        std::string name = r.name;
        switch (i.kind) {
        case FetchKind::Program: {
            const ProgramRecord& p = got.program(i.bank, i.slot);
            // An empty slot sends only its name; the instrument keeps whatever Data it had.
            same = p.name == r.name && (r.data.empty() || p.data == r.data);
            break;
        }
        case FetchKind::Combo:
            if (r.data.empty()) {
                // Empty Combo records were not fetched, so they count neither as checked nor as
                // identical.
                continue;
            }
            same = got.combo(i.bank, i.slot).data == r.data;
            break;
        case FetchKind::Wave:
            same = got.wave(i.slot) == r.data;
            break;
        }
        ++checked;
        if (same) {
            ++identical;
            continue;
        }
        std::string line = describeFetchItem(i);
        // Trailing spaces of the padded name are dropped, and an empty or all-space name adds
        // nothing to the line.
        const auto last = name.find_last_not_of(' ');
        if (last != std::string::npos) {
            line += " " + name.substr(0, last + 1);
        }
        d.differences.push_back(std::move(line));
    }
    d.progress = d.progressMaximum;
    // For example "Verified: 510 of 512 identical", with " (3 empty Combo slots not checked)"
    // added when some slots were uncheckable.
    d.status =
        "Verified: " + std::to_string(identical) + " of " + std::to_string(checked) + " identical";
    if (m_job.uncheckable > 0) {
        d.status += " (" + std::to_string(m_job.uncheckable) + " empty Combo slots not checked)";
    }
    changed();
}

void BulkTransmitEngine::sendOsUpdate() {
    // Runs from the zero-delay timer: it splits the buffer with osUpdatePieces, frees the buffer
    // and sends the first piece.
    m_job.timer = 0;
    m_job.updatePieces = osUpdatePieces(m_job.updateBuffer);
    m_job.updateBuffer.clear();
    m_job.nextPiece = 0;
    sendNextPiece();
}

// Piece after piece, each when the one before has crossed the cable: the instrument takes the
// update as one stream, and an interface handed all of it at once would drop what it cannot
// hold.
void BulkTransmitEngine::sendNextPiece() {
    m_job.timer = 0;
    // Nothing more is sent once the phase is no longer OsUpdateSending.
    if (m_job.phase != TransmitPhase::OsUpdateSending) {
        return;
    }
    std::vector<Bytes>& pieces = m_job.updatePieces;
    // After the last piece the job ends and the engine closes the window itself.
    if (m_job.nextPiece >= pieces.size()) {
        pieces.clear();
        m_job.noClose = false;
        closeFromEngine();
        return;
    }
    const Bytes& piece = pieces[m_job.nextPiece];
    if (!m_ctx.outgoing.sendSysEx(piece)) {
        const std::string what = "The update's piece " + std::to_string(m_job.nextPiece + 1) +
                                 " of " + std::to_string(pieces.size());
        pieces.clear();
        sendFailed(what);
        m_job.display.startEnabled = false; // the update must be chosen again from its file
        changed();
        return;
    }
    ++m_job.nextPiece;
    // The next piece waits only for this piece's wire time; the user's pause does not apply to an
    // update.
    m_job.timer = m_scheduler.startOneShotUs(wireUs(piece.size()), [this] { sendNextPiece(); });
}

// --- closing -------------------------------------------------------------------------------

void BulkTransmitEngine::endJob() {
    // Used by close, shutDown and closeFromEngine. It cancels the timer, frees the fetcher and
    // resets the state in the editor and in the job; the queue and the sent records are kept.
    stopTimer();
    if (m_fetch != nullptr) {
        // The job is over: received dumps go to the stores again.
        m_fetch->release();
    }
    EditorState& st = m_ctx.state();
    st.bulkTransfer = false;
    st.bulkJob = bulkjob::kNone;
    m_job.osUpdateMode = false;
    m_job.updateBuffer.clear();
    m_job.updatePieces.clear();
    m_job.chainMark = false;
    m_job.noClose = false;
    m_job.phase = TransmitPhase::Closed;
    if (m_ports != nullptr) {
        // The clock filter stays on only when clock sensing is off in the port settings.
        m_ports->setClockFilter(!m_ports->settings().clockSensing);
    }
}

void BulkTransmitEngine::closeFromEngine() {
    // Ends the job first, then asks the view to close the window.
    endJob();
    if (m_view != nullptr) {
        m_view->closeWindow();
    }
}

void BulkTransmitEngine::changed() {
    // Every change to the display reaches the window through this call; without a view, the
    // display just keeps its state.
    if (m_view != nullptr) {
        m_view->displayChanged();
    }
}

} // namespace veltrix
