// A stream of messages from the instrument and the keyboard, with time passing between them,
// so queued knob moves, dumps, mode and part changes and clocks meet in every order.

#include <cstddef>
#include <cstdint>

#include "tests/fuzz/message_rig.h"

using namespace veltrix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < fuzz::kSettingBytes) {
        return 0;
    }
    const auto settings = fuzz::MessageSettings::from(data[0], data[1]);
    auto& rig = fuzz::MessageRig::forModel(settings.mono);
    rig.start(settings);
    rig.deliverFramed(data + fuzz::kSettingBytes, size - fuzz::kSettingBytes);
    rig.finishAndCheck();
    return 0;
}
