#pragma once

// The paced bulk transmit: whole banks (and the instrument OS update) go out one item per
// timer tick, because the instrument needs time to store each dump. A job's messages are
// built in advance into the transmit queue; the "Transmit" window shows the engine's display
// and passes Start, the pacing slider and its close on. One job may chain into the next:
// everything sends the Program banks, then the user Wave Shapes, then on the Poly-Veltrix the
// Combo banks.
//
// All of a job's state lives in one TransmitJob; the engine is its only writer. UI thread only.

#include <cstddef>
#include <string>
#include <vector>

#include "instrument/bytes.h"
#include "instrument/editor_context.h"
#include "midi/bulk_display.h"
#include "midi/bulk_pacing.h"
#include "midi/scheduler.h"

namespace veltrix {

class PortLayer;

inline constexpr const char* kCheckMidiCommunication = "Check Midi Communication";
inline constexpr const char* kOsUpdateSending = "Transmiting... DO NOT TURN OFF YOUR VELTRIX!";

enum class TransmitPhase {
    Closed,          // no window
    Idle,            // window shown, Start enabled
    Sending,         // the pacing timer runs
    OsUpdateSending, // the update buffer goes out; the window may not close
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
    int intervalMs = pacingIntervalMs(1);
    TimerId timer = 0;
    BulkDisplay display;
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
    void setPacing(int value);
    // The user closes the window: refused (false) while the OS update is being sent.
    bool close();
    // The window goes for good (the editor shuts down): ends whatever runs.
    void shutDown();

    [[nodiscard]] const BulkDisplay& display() const { return m_job.display; }
    [[nodiscard]] const TransmitJob& job() const { return m_job; }
    [[nodiscard]] bool isOpen() const { return m_job.phase != TransmitPhase::Closed; }

private:
    void tick();
    void showItem(int sent);
    void finish();
    void sendOsUpdate();
    void sendItem(const Bytes& item);
    void stopTimer();
    void startTimer();
    void endJob();
    void closeFromEngine();
    void changed();

    EditorContext& m_ctx;
    Scheduler& m_scheduler;
    BulkPacing& m_pacing;
    PortLayer* m_ports;
    BulkWindowView* m_view = nullptr;
    TransmitJob m_job;
};

} // namespace veltrix
