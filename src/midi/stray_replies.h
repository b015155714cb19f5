#pragma once

// Replies that come after their job. A bulk receive or a fetch that ends (finished, stopped by
// the user, closed) may have a request still on its way or being answered; on a real cable the
// answer arrives tens of milliseconds later, and a request that was asked again may be answered
// twice. Such an answer is no longer anybody's: let through, a slot dump would load into the
// edit buffer and a name would rename the Program being edited. A job that ends hands its
// outstanding requests here, and until their reply time has passed the dispatcher drops what
// answers them. Anything else (a dump the user asked for, a Program the instrument sends on its
// own) goes its usual way. UI thread only.

#include <cstdint>
#include <vector>

#include "instrument/bytes.h"
#include "instrument/instrument_data.h"
#include "midi/bulk_receive.h"
#include "midi/scheduler.h"

namespace veltrix {

class StrayReplies {
public:
    explicit StrayReplies(const Scheduler& clock) : m_clock(clock) {}

    // Whatever answers request is dropped for its reply time from now on that model.
    void expect(const BulkRequest& request, InstrumentModel model);
    // A new job asks for the same items itself: nothing is held back any longer.
    void clear() { m_expected.clear(); }
    // True when message answers an expected request in time; the caller then drops it.
    bool swallow(const Bytes& message);
    [[nodiscard]] bool empty() const { return m_expected.empty(); }

private:
    struct Expected {
        BulkRequest request;
        InstrumentModel model;
        std::int64_t untilUs;
    };
    const Scheduler& m_clock;
    std::vector<Expected> m_expected;
};

} // namespace veltrix
