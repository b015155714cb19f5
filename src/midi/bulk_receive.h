#pragma once

// The paced bulk receive: a chain of requests driven by the replies. The editor asks for one
// item; the store that takes the reply reports it here (BulkReceiveView), and the request for
// the next item goes out after the user's pause. Jobs chain: everything receives the user Wave
// Shapes, then all Program banks, then on the Poly-Veltrix all Combo banks.
//
// The mono Veltrix answers a Program request with the dump alone, so its banks arrive as 128
// dumps followed by 128 requested names. The Poly-Veltrix sends the name right after each
// dump, and the next Program is asked for only once both are in: on a real cable the name
// arrives several milliseconds after the dump, and a request made on the dump alone would be
// made again on the name. If the name does not follow within kNameWaitMs it is asked for.
//
// Exactly one request is outstanding at a time, and it is sent once unless its reply does not
// come: cables and interfaces do drop bytes, so a request whose reply has not come within the
// time the exchange takes on the wire plus a generous margin is asked again, at most
// kReplyRetries times; then the job stops with a message that names the item. A reply that
// does not answer the request outstanding (a late copy, another slot) moves nothing; what the
// job still had outstanding when it ended is handed to StrayReplies, so its answer changes
// nothing either.
//
// The instrument must be the model the editor is set to: the job stops with a plain message
// when a device inquiry reply named the other model, or when the replies show it (a name that
// comes unasked after a Program is a Poly-Veltrix's; a first Program whose name never comes
// until asked is a mono Veltrix's). All of a job's state lives in one ReceiveJob. UI thread
// only.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "instrument/editor_context.h"
#include "instrument/views.h"
#include "midi/bulk_display.h"
#include "midi/bulk_pacing.h"
#include "midi/scheduler.h"

namespace veltrix {

class PortLayer;
class StrayReplies;

enum class ReceivePhase {
    Closed,     // no window
    Idle,       // window shown, nothing asked yet
    Requesting, // one request outstanding, or one waiting for its pause
};

// A request of the bulk chain: Program dump (5), Program name (16), Wave Shape (11) or Combo
// dump (33), with its bank and slot (a Wave Shape has its wave number in field1).
struct BulkRequest {
    std::uint8_t code = 0;
    int field1 = 0;
    int field2 = 0;
    bool operator==(const BulkRequest&) const = default;
};

inline constexpr int kReplyRetries = 3;
// On top of twice the exchange's time on a 31.25 kbaud cable: an instrument busy storing the
// previous item, a computer busy with something else.
inline constexpr int kReplyMarginMs = 2000;
// How long the Poly-Veltrix's name may take after its dump (8 ms on the cable) before it is
// asked for; the mono Veltrix's first Program is given as long to show it sends no name.
inline constexpr int kNameWaitMs = 250;

// How long the editor waits for the reply to request on a model before asking again.
int replyTimeoutMs(const BulkRequest& request, InstrumentModel model);
// The request message itself; empty for a code that is not a bulk request.
Bytes requestMessage(const BulkRequest& request);

struct ReceiveJob {
    ReceivePhase phase = ReceivePhase::Closed;
    PacingKind pacingKind = PacingKind::Programs;
    int pauseMs = pacingIntervalMs(0);
    std::optional<BulkRequest> pending; // waiting for the pause to end
    std::optional<BulkRequest> awaited; // sent last, its reply not yet (wholly) in
    // When the last reply came wholly in (the scheduler's clock): the pause runs from there.
    std::optional<std::int64_t> replyInUs;
    // The Poly-Veltrix: the awaited Program's dump is in, its name not yet.
    bool dumpIn = false;
    // The Poly-Veltrix: no name has yet come with its dump, so the model is not yet shown.
    bool modelUnchecked = true;
    // The mono Veltrix: the last Program dump taken. Its name arriving unasked shows a
    // Poly-Veltrix at the other end.
    std::optional<BulkRequest> lastDump;
    int retries = 0;      // of the awaited request
    int repeatsAsked = 0; // in the whole job
    int requestsSent = 0; // in the whole job, repeats included
    TimerId pauseTimer = 0;
    TimerId replyTimer = 0;
    TimerId nameTimer = 0;
    BulkDisplay display;
};

class BulkReceiveEngine : public BulkReceiveView {
public:
    // ports may be null (no clock filter to handle).
    BulkReceiveEngine(EditorContext& context, Scheduler& scheduler, BulkPacing& pacing,
                      PortLayer* ports = nullptr);
    ~BulkReceiveEngine() override;
    BulkReceiveEngine(const BulkReceiveEngine&) = delete;
    BulkReceiveEngine& operator=(const BulkReceiveEngine&) = delete;

    // The menu command: BulkJob 1..4, 6, 7, 8, 9..11 or 12; the window is shown next.
    void prepareJob(int bulkJob);

    // --- the window ---
    void setView(BulkWindowView* view) { m_view = view; }
    [[nodiscard]] BulkWindowView* view() const { return m_view; }
    void open();
    // Starts (or restarts) the job from its first request.
    void start();
    void setPacing(int value);
    // The user closes the window; always allowed.
    bool close();

    // Keeps the request and (re)starts the pause; a request still waiting is replaced.
    void scheduleRequest(std::uint8_t code, int field1, int field2);
    // Where the requests a job still has outstanding when it ends are handed; may be null.
    void setStrayReplies(StrayReplies* strays) { m_strays = strays; }

    // --- replies, reported by the stores while BulkTransfer is set ---
    void programReceived(int bank, int slot) override;
    void nameReceived(int bank, int slot) override;
    void comboReceived(int bank, int slot) override;
    void waveReceived(int wave) override;

    [[nodiscard]] const BulkDisplay& display() const { return m_job.display; }
    [[nodiscard]] const ReceiveJob& job() const { return m_job; }
    [[nodiscard]] bool isOpen() const { return m_job.phase != ReceivePhase::Closed; }

private:
    [[nodiscard]] bool running() const { return m_job.phase == ReceivePhase::Requesting; }
    [[nodiscard]] bool awaiting(std::uint8_t code, int field1, int field2) const;
    void sendRequest(const BulkRequest& request);
    void sendNow(const BulkRequest& request);
    void pauseEnded();
    void cancelTimer(TimerId& timer);
    void replyOverdue();
    void nameOverdue();
    void replyTaken();
    void programDone(int bank, int slot);
    void nameDone(int bank, int slot);
    bool checkReportedModel();
    void stopForModel(InstrumentModel answering);
    void stopWith(const std::string& status, InstrumentModel answering);
    void setStatus(std::string text);
    void setProgressRange(int minimum, int maximum);
    void setProgress(int value);
    void endJob();
    void closeFromEngine();
    void changed();

    EditorContext& m_ctx;
    Scheduler& m_scheduler;
    BulkPacing& m_pacing;
    PortLayer* m_ports;
    StrayReplies* m_strays = nullptr;
    BulkWindowView* m_view = nullptr;
    ReceiveJob m_job;
};

// The status of a job stopped because the instrument is not the model the editor is set to.
std::string wrongModelText(InstrumentModel answering, InstrumentModel chosen);

// "Program A001", "Name B128", "Wave Shape 100", "Combo C005".
std::string describeRequest(const BulkRequest& request);

} // namespace veltrix
