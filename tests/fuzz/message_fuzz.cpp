// One message from the instrument (or the keyboard) through the port layer, the dispatcher,
// the queues and the stores, with the editor in the state the two setting bytes describe.
// The parser must classify it consistently on the way.

#include <cstddef>
#include <cstdint>

#include "instrument/messages.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/message_rig.h"

using namespace veltrix;

namespace {

void checkParsed(const Bytes& message) {
    const ParsedMessage p = parseMessage(message);
    switch (p.kind) {
    case MessageKind::ProgramDump:
    case MessageKind::EditBufferDump:
        VELTRIX_FUZZ_CHECK(p.data.size() == kProgramDataSize);
        break;
    case MessageKind::ComboDump:
    case MessageKind::ComboEditDump:
        VELTRIX_FUZZ_CHECK(p.data.size() == kComboDataSize);
        break;
    case MessageKind::WaveDump:
        VELTRIX_FUZZ_CHECK(p.data.size() == kWaveDataSize);
        break;
    case MessageKind::ProgramName:
        VELTRIX_FUZZ_CHECK(p.data.size() == kNameLength);
        break;
    case MessageKind::NotOurs:
        VELTRIX_FUZZ_CHECK(p.bytes.empty());
        break;
    default:
        break;
    }
    if (p.kind != MessageKind::NotOurs) {
        VELTRIX_FUZZ_CHECK(p.bytes.size() >= message.size());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < fuzz::kSettingBytes) {
        return 0;
    }
    const auto settings = fuzz::MessageSettings::from(data[0], data[1]);
    const Bytes message(data + fuzz::kSettingBytes, data + size);
    checkParsed(message);
    auto& rig = fuzz::MessageRig::forModel(settings.mono);
    rig.start(settings);
    rig.deliver(message, settings.fromKeyboard);
    rig.finishAndCheck();
    return 0;
}
