/*
 * Checks that Outgoing shows each message it is given in status field A, as comma-separated hex
 * with a leading space, and records it as the last message. The message reaches the output port
 * only while offline editing is off.
 */
#include "instrument/outgoing.h"

#include <gtest/gtest.h>

#include "instrument/messages.h"
#include "midi/midi_backend.h"
#include "recording_views.h"

namespace veltrix {
namespace {

using testing::RecordingPort;

TEST(Outgoing, StatusTextAndOfflineRule) {
    EditorState state;
    Outgoing out(state);
    RecordingPort port;
    std::string fieldA;
    out.setOutput(&port);
    out.setStatusA([&](const std::string& s) { fieldA = s; });

    const Bytes change = msg::parameterChange(66, 250);
    out.sendIfOnline(change);
    EXPECT_EQ(fieldA, " F0,1,20,1,1,42,A,F,F7");
    ASSERT_EQ(port.sent.size(), 1U);

    state.offlineEditing = true;
    out.sendIfOnline(msg::requestEditBuffer());
    EXPECT_EQ(port.sent.size(), 1U); // built and shown, not sent
    EXPECT_EQ(out.lastMessage(), msg::requestEditBuffer());
    EXPECT_EQ(fieldA, " F0,1,20,1,6,F7");
}

} // namespace
} // namespace veltrix
