/*
 * Keeps the requests whose late replies must be dropped, each with a deadline in microseconds on
 * the scheduler's clock. expect adds a request, or extends the deadline of an equal request for
 * the same model, so no pair is held twice. swallow first removes the expired entries, then parses
 * the message once and reports whether any remaining entry is answered by it. Matching goes
 * through answers, which checks the reply's kind against the request code and its bank and slot,
 * or wave index, against the request's fields.
 */
#include "midi/stray_replies.h"

#include <algorithm>

#include "instrument/messages.h"

namespace veltrix {

namespace {

// The request a reply answers: a Program dump answers a Program request, and so does the name
// the Poly-Veltrix sends with it; a name answers a name request.
bool answers(const ParsedMessage& p, const BulkRequest& r, InstrumentModel model) {
    switch (p.kind) {
    case MessageKind::ProgramDump:
        return r.code == opcode::kRequestProgram && r.field1 == p.bank && r.field2 == p.slot;
    case MessageKind::ProgramName:
        return (r.code == opcode::kRequestName ||
                (r.code == opcode::kRequestProgram && model == InstrumentModel::PolyVeltrix)) &&
               r.field1 == p.bank && r.field2 == p.slot;
    case MessageKind::ComboDump:
        return r.code == opcode::kRequestCombo && r.field1 == p.bank && r.field2 == p.slot;
    case MessageKind::WaveDump:
        return r.code == opcode::kRequestWave && r.field1 == p.index;
    default:
        return false;
    }
}

} // namespace

void StrayReplies::expect(const BulkRequest& request, InstrumentModel model) {
    const std::int64_t until =
        m_clock.nowUs() + static_cast<std::int64_t>(replyTimeoutMs(request, model)) * kUsPerMs;
    for (Expected& e : m_expected) {
        // When an equal request is expected again, the later deadline wins: an entry held until
        // 5000000 us and asked again until 4000000 us stays at 5000000 us.
        if (e.request == request && e.model == model) {
            e.untilUs = std::max(e.untilUs, until);
            return;
        }
    }
    m_expected.push_back({request, model, until});
}

bool StrayReplies::swallow(const Bytes& message) {
    // With nothing held, neither the clock nor the parser is touched.
    if (m_expected.empty()) {
        return false;
    }
    const std::int64_t now = m_clock.nowUs();
    // Only deadlines strictly before now are removed, so a reply arriving exactly at its deadline
    // is still swallowed.
    std::erase_if(m_expected, [now](const Expected& e) { return e.untilUs < now; });
    const ParsedMessage p = parseMessage(message);
    return std::any_of(m_expected.begin(), m_expected.end(),
                       [&p](const Expected& e) { return answers(p, e.request, e.model); });
}

} // namespace veltrix
