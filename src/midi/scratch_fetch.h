#pragma once

// Fetches Programs, Combos and user Wave Shapes from the instrument into scratch memory, never
// into the editor's tables: what the instrument holds, to be set against what the editor holds
// (the transmit's verification, the comparison with the instrument).
//
// The requests follow the rules of a bulk receive: one request outstanding, the next asked for
// the user's pause after the reply, a request without reply asked again at most kReplyRetries
// times before the fetch stops with a message naming the item. The Poly-Veltrix answers a
// Program request with the dump and the name; the mono Veltrix is asked for the name apart.
//
// While it runs, and until it is released, the dispatcher hands every slot dump, name and
// Wave Shape dump here first, so a reply (or a late copy of one) never reaches the stores.
// UI thread only.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "instrument/editor_context.h"
#include "midi/bulk_receive.h"
#include "midi/scheduler.h"

namespace veltrix {

class Dispatcher;

enum class FetchKind { Program, Combo, Wave };

// A Program or Combo slot (bank, slot), or a user Wave Shape (slot = wave number 96..127).
struct FetchItem {
    FetchKind kind = FetchKind::Program;
    int bank = 0;
    int slot = 0;
    bool operator==(const FetchItem&) const = default;
};

// "B005", "Combo A012", "Wave Shape U-05".
std::string describeFetchItem(const FetchItem& item);

// What came back, where its own bank and slot say.
struct ScratchMemory {
    ProgramBanks programs;
    ComboBanks combos;
    std::array<std::string, kUserWaveCount> waves;

    [[nodiscard]] const ProgramRecord& program(int bank, int slot) const {
        return programs[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)];
    }
    [[nodiscard]] const ComboRecord& combo(int bank, int slot) const {
        return combos[static_cast<std::size_t>(bank)][static_cast<std::size_t>(slot)];
    }
    [[nodiscard]] const std::string& wave(int wave) const {
        return waves[static_cast<std::size_t>(wave - kFirstUserWave)];
    }
};

// The dispatcher's side: a reply offered here first; true when it was taken.
class ScratchReceiver {
public:
    virtual ~ScratchReceiver() = default;
    virtual bool takeReply(const Bytes& message) = 0;
};

class ScratchFetch : public ScratchReceiver {
public:
    ScratchFetch(EditorContext& context, Scheduler& scheduler, Dispatcher& dispatcher);
    ~ScratchFetch() override;
    ScratchFetch(const ScratchFetch&) = delete;
    ScratchFetch& operator=(const ScratchFetch&) = delete;

    // Forgets what came before and asks for items in order, pauseMs after each reply.
    void start(std::vector<FetchItem> items, int pauseMs);
    // Stops asking; replies still arriving are taken (and kept out of the editor's tables)
    // until release().
    void stop();
    // The dispatcher goes back to handing everything to the stores.
    void release();

    [[nodiscard]] bool running() const { return m_running; }
    [[nodiscard]] int done() const { return static_cast<int>(m_index); }
    [[nodiscard]] int total() const { return static_cast<int>(m_items.size()); }
    [[nodiscard]] const std::vector<FetchItem>& items() const { return m_items; }
    [[nodiscard]] const ScratchMemory& memory() const { return *m_memory; }
    [[nodiscard]] ScratchMemory& memory() { return *m_memory; }
    // The item being asked for, or why the fetch stopped.
    [[nodiscard]] const std::string& status() const { return m_status; }
    [[nodiscard]] int repeatsAsked() const { return m_repeatsAsked; }

    // After every reply that moves the fetch on.
    std::function<void()> onProgress;
    // Once: true when every item came back, false when one never did.
    std::function<void(bool complete)> onFinished;

    bool takeReply(const Bytes& message) override;

private:
    void askCurrent();
    void sendRequest();
    void pauseEnded();
    void replyOverdue();
    void advance();
    void finish(bool complete);
    void cancelTimers();
    [[nodiscard]] BulkRequest currentRequest() const;

    EditorContext& m_ctx;
    Scheduler& m_scheduler;
    Dispatcher& m_dispatcher;
    std::unique_ptr<ScratchMemory> m_memory;
    std::vector<FetchItem> m_items;
    std::size_t m_index = 0;
    bool m_askingName = false; // the mono Veltrix: the name of the current Program apart
    bool m_waitDump = false;
    bool m_waitName = false;
    int m_pauseMs = 1;
    int m_retries = 0;
    int m_repeatsAsked = 0;
    bool m_running = false;
    bool m_installed = false;
    TimerId m_pauseTimer = 0;
    TimerId m_replyTimer = 0;
    std::string m_status;
};

} // namespace veltrix
