#pragma once

// The paced bulk transmit: whole banks (and the instrument OS update) go out one item at a time,
// because the instrument needs time to store each dump. An item leaves only when the one before
// it has had the time to cross the 31,250-baud MIDI cable, plus the user's pause, which is the
// instrument's time to store it: a computer's interface takes bytes far faster than the cable
// carries them, and a real interface drops what overflows. The OS update's pieces go out the
// same way, without a pause. Each send is checked: an item that no open output took stops the
// job with a message naming it, and "Sent!" means every item went out. A job's messages are
// built in advance into the transmit queue; the "Transmit" window shows the engine's display
// and passes Start, the pacing slider and its close on. One job may chain into the next:
// everything sends the Program banks, then the user Wave Shapes, then on the Poly-Veltrix the
// Combo banks.
//
// All of a job's state lives in one TransmitJob; the engine is its only writer. UI thread only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "instrument/bytes.h"
#include "instrument/editor_context.h"
#include "midi/bulk_display.h"
#include "midi/bulk_pacing.h"
#include "midi/scheduler.h"
#include "midi/scratch_fetch.h"

namespace veltrix {

class PortLayer;

inline constexpr const char* kCheckMidiCommunication = "Check Midi Communication";
inline constexpr const char* kOsUpdateSending = "Transmiting... DO NOT TURN OFF YOUR VELTRIX!";

enum class TransmitPhase {
    Closed,          // no window
    Idle,            // window shown, Start enabled
    Sending,         // the pacing timer runs
    OsUpdateSending, // the update buffer goes out; the window may not close
    Verifying,       // "Verify after sending": the items sent are fetched back and compared
};

// What one queued item put into the instrument, to be fetched back and compared.
struct SentRecord {
    FetchItem item;
    std::string data; // Program or Combo Data or the 256-byte wave; empty for an empty slot
    std::string name; // Programs: the 16 characters as they travelled
};

struct TransmitJob {
    TransmitPhase phase = TransmitPhase::Closed;
    std::vector<Bytes> queue; // one complete item each: one or two SysEx messages
    std::size_t nextItem = 1; // counted from 1
    int progress = 0;
    bool chainMark = false;    // everything on the Poly-Veltrix: the Combos follow the waves
    bool noClose = false;      // while the OS update is being sent
    bool osUpdateMode = false; // the next Start sends the update buffer
    Bytes updateBuffer;
    PacingKind pacingKind = PacingKind::Programs;
    int intervalMs = pacingIntervalMs(1); // the pause after an item has crossed the cable
    TimerId timer = 0;
    // When the last item went out, and how long it takes on the cable (scheduler microseconds).
    std::int64_t lastSentUs = 0;
    std::int64_t lastWireUs = 0;
    std::vector<Bytes> updatePieces; // the OS update as it goes out
    std::size_t nextPiece = 0;
    BulkDisplay display;

    // Verification. queueRecords runs beside queue; sent collects what went out over the whole
    // job (all pieces of a chain), planned is how many items the whole job sends.
    bool verify = false;
    std::vector<SentRecord> queueRecords;
    std::vector<SentRecord> sent;
    int originalJob = 0;
    int planned = 0;
    int uncheckable = 0; // empty Combo slots: nothing to fetch back
};

class BulkTransmitEngine {
public:
    // ports may be null (no clock filter or input switch to handle).
    BulkTransmitEngine(EditorContext& context, Scheduler& scheduler, BulkPacing& pacing,
                       PortLayer* ports = nullptr);
    ~BulkTransmitEngine();
    BulkTransmitEngine(const BulkTransmitEngine&) = delete;
    BulkTransmitEngine& operator=(const BulkTransmitEngine&) = delete;

    // --- queue builders; newQueue empties the queue first ---
    // Every slot is queued, filled or not: an empty slot's dump carries no data bytes.
    void queueProgramBank(int bank, bool newQueue);
    void queueComboBank(int bank, bool newQueue);
    void queueUserWaves(bool newQueue);
    // Only the filled Programs of a phantom bank, each to its own slot of targetBank.
    void queuePhantomBank(const ProgramBank& phantom, int targetBank, bool newQueue);
    [[nodiscard]] const std::vector<Bytes>& queue() const { return m_job.queue; }

    // --- what the menu commands do before the window is shown ---
    // BulkJob 1..4, 6, 7, 8, 9..11 or 12, and the queue that job sends.
    void prepareJob(int bulkJob);
    // "Dump Bank To Bank X" of the phantom banks: BulkJob 1..4.
    void preparePhantomDump(const ProgramBank& phantom, int targetBank);
    // The next opening of the window sends buffer as it is instead of the queue.
    void prepareOsUpdate(Bytes buffer);

    // --- the window ---
    void setView(BulkWindowView* view) { m_view = view; }
    [[nodiscard]] BulkWindowView* view() const { return m_view; }
    void open();
    void start();
    // "Stop": ends the sending or the verification where it is; the window stays.
    void stop();
    // "Verify after sending"; kept between jobs (and by the application in its settings).
    void setVerify(bool on);
    [[nodiscard]] bool verify() const { return m_job.verify; }
    // Where the verification fetches from, and the receive pacing its requests follow. Without
    // a fetch the check box is not offered.
    void setVerifier(ScratchFetch* fetch, const BulkPacing* receivePacing) {
        m_fetch = fetch;
        m_receivePacing = receivePacing;
    }
    void setPacing(int value);
    // The user closes the window: refused (false) while the OS update is being sent.
    bool close();
    // The window goes for good (the editor shuts down): ends whatever runs.
    void shutDown();

    [[nodiscard]] const BulkDisplay& display() const { return m_job.display; }
    [[nodiscard]] const TransmitJob& job() const { return m_job; }
    [[nodiscard]] bool isOpen() const { return m_job.phase != TransmitPhase::Closed; }

private:
    void startPiece();
    [[nodiscard]] int plannedItems() const;
    bool beginVerify();
    void verifyProgress();
    void verifyFinished(bool complete);
    void tick();
    void showItem(int sent);
    void finish();
    void sendOsUpdate();
    void sendNextPiece();
    bool sendItem(const Bytes& item);
    void sendFailed(const std::string& what);
    [[nodiscard]] std::string describeItem(std::size_t index) const;
    void stopTimer();
    // The next tick: when the last item has crossed the cable and the pause has passed.
    void scheduleNextTick();
    void endJob();
    void closeFromEngine();
    void changed();

    EditorContext& m_ctx;
    Scheduler& m_scheduler;
    BulkPacing& m_pacing;
    PortLayer* m_ports;
    BulkWindowView* m_view = nullptr;
    ScratchFetch* m_fetch = nullptr;
    const BulkPacing* m_receivePacing = nullptr;
    TransmitJob m_job;
};

} // namespace veltrix
