#include "midi/dispatcher.h"

#include <algorithm>

#include "instrument/messages.h"
#include "midi/scratch_fetch.h"
#include "midi/stray_replies.h"

namespace veltrix {

namespace {
constexpr std::size_t kInstrumentAt = 2; // position 3
constexpr std::size_t kOpcodeAt = 4;     // position 5
constexpr std::size_t kPartAt = 5;       // position 6
bool isScratchReply(std::uint8_t op) {
    return op == opcode::kProgramDump || op == opcode::kProgramName || op == opcode::kComboDump ||
           op == opcode::kWaveDump;
}
bool isQueuedChange(std::uint8_t op) {
    return op == opcode::kParameterChange || op == opcode::kStepChange ||
           op == opcode::kMainSettingsChange || op == opcode::kComboChange;
}

} // namespace

void Dispatcher::showFirstBytes(const Bytes& message) {
    const auto n = static_cast<std::ptrdiff_t>(std::min(kShownDumpBytes, message.size()));
    m_ctx.outgoing.showMessage(Bytes(message.begin(), message.begin() + n));
}

void Dispatcher::dispatch(const Bytes& message) {
    EditorState& st = m_ctx.state();
    if (st.offlineEditing) {
        return;
    }
    const bool queued = message.size() > kOpcodeAt && message[kInstrumentAt] == kInstrumentId &&
                        isQueuedChange(message[kOpcodeAt]);
    if (!queued) {
        // Whatever arrived before this message is applied before it, as it arrived.
        m_queues.applyPendingChanges();
    }
    st.displayOnly = true;
    m_ctx.views.showFieldB(" SYSEX SIZE: " + std::to_string(message.size()));
    if (const auto reply = parseDeviceInquiryReply(message)) {
        if (reply->isVeltrix() || reply->isPolyVeltrix()) {
            st.reportedModel =
                reply->isVeltrix() ? InstrumentModel::Veltrix : InstrumentModel::PolyVeltrix;
        }
        if (m_inquiryHandler) {
            m_inquiryHandler(message);
        }
    }
    if (st.sysExMonitor) {
        m_queues.queueMonitor(message);
    }
    const bool reply = message.size() > kOpcodeAt && message[kInstrumentAt] == kInstrumentId &&
                       isScratchReply(message[kOpcodeAt]);
    if (reply && m_strays != nullptr && m_strays->swallow(message)) {
        // An answer to a job that has ended: nobody asked for it any more.
        st.displayOnly = false;
        return;
    }
    if (reply && m_scratch != nullptr && m_scratch->takeReply(message)) {
        st.displayOnly = false;
        return;
    }
    // Taken before the receive: the reply that ends a bulk job may close it.
    const bool bulk = st.bulkTransfer;
    if (message.size() > kOpcodeAt && message[kInstrumentAt] == kInstrumentId) {
        switch (message[kOpcodeAt]) {
        // Queued changes are applied by the queue's handler, which guards each apply itself.
        // DisplayOnly is not left set until then: a user's edit in the meantime must still
        // reach the instrument (it applies the queued changes first, in arrival order).
        case opcode::kParameterChange:
            m_queues.queueParameterChange(message);
            break;
        case opcode::kStepChange:
            m_queues.queueStepChange(message);
            break;
        case opcode::kMainSettingsChange:
            m_queues.queueMainSettingsChange(message);
            break;
        case opcode::kComboChange:
            m_queues.queueComboChange(message);
            break;
        case opcode::kProgramDump:
        case opcode::kEditBufferDump:
            m_stores.program.receiveProgramDump(message);
            if (!bulk) {
                showFirstBytes(message);
            }
            break;
        case opcode::kWaveDump:
            m_stores.wave.receiveWaveDump(message);
            if (!bulk) {
                showFirstBytes(message);
            }
            break;
        case opcode::kMainSettingsDump:
            m_stores.mainSettings.receiveDump(message);
            showFirstBytes(message);
            break;
        case opcode::kProgramName:
            m_stores.program.receiveProgramName(message);
            if (!bulk) {
                showFirstBytes(message);
            }
            break;
        case opcode::kComboDump:
            m_stores.combo.receiveComboDump(message);
            if (!bulk) {
                showFirstBytes(message);
            }
            break;
        case opcode::kProgramMode:
        case opcode::kComboMode:
            m_stores.combo.switchMode(message[kOpcodeAt] - opcode::kProgramMode);
            break;
        case opcode::kSelectPart:
            if (!st.inComboMode()) {
                m_stores.combo.switchMode(1);
            }
            if (message.size() > kPartAt && message[kPartAt] < kPartCount) {
                m_stores.combo.selectPart(message[kPartAt]);
            }
            break;
        default:
            break;
        }
    }
    st.displayOnly = false;
}

} // namespace veltrix
