/*
 * Checks the caption built from a device inquiry reply: the model byte picks the instrument name
 * or Device Unknown, and a message that is no reply gives an empty caption.
 */
#include "midi/device_inquiry.h"

#include <gtest/gtest.h>

namespace veltrix {
namespace {

Bytes reply(std::uint8_t model, std::uint8_t v11, std::uint8_t v12, std::uint8_t v13,
            std::uint8_t v14) {
    // Each version pair prints its second byte first, so v11 2 and v12 5 read PIC 5.2, and v13 1
    // and v14 3 read DSP 3.1.
    return {0xF0, 0x7E, 0x00, 0x06, 0x02, 0x01, model, 0, 0, 0, v11, v12, v13, v14, 0xF7};
}

TEST(DeviceInquiry, CaptionFromTheReply) {
    const std::pair<Bytes, std::string> cases[] = {
        {reply(0x21, 2, 5, 1, 3),
         " Ombrel - Poly-Veltrix Rom Software Version : PIC 5.2 / DSP 3.1"},
        {reply(0x20, 2, 1, 4, 3), " Ombrel - Veltrix Rom Software Version : PIC 1.2 / DSP 3.4"},
        {reply(0x20, 0, 12, 100, 127),
         " Ombrel - Veltrix Rom Software Version : PIC 12.0 / DSP 127.100"},
        {reply(0x22, 2, 5, 1, 3), "Device Unknown"},
        {{0xF0, 0x7E, 0x7F, 0x06, 0x01, 0xF7}, ""}, // the request is no reply
        {{0xF0, 0x01, 0x20, 0x01, 0x06, 0xF7}, ""},
    };
    for (const auto& [message, caption] : cases) {
        EXPECT_EQ(deviceInquiryCaption(message), caption);
    }
}

} // namespace
} // namespace veltrix
