/*
 * Builds and drives the rig the message fuzz targets use. Settings are decoded from two input
 * bytes, one rig per model is built once, and start resets it to a saved first state. Messages
 * then arrive through deliver or deliverFramed, and finishAndCheck checks the results. Messages
 * enter through a virtual backend into the port layer, whose callbacks hand SysEx to the
 * dispatcher and short messages to the queues. Whatever the editor sends to the instrument returns
 * through checkSent. Calls must run start, deliveries, then finishAndCheck, because finishAndCheck
 * drops the ports and monitor that start rebuilds.
 */
#include "tests/fuzz/message_rig.h"

#include <algorithm>

#include "files/bank_files.h"
#include "files/waverom_recipe.h"
#include "instrument/messages.h"
#include "tests/fuzz/fuzz_check.h"

namespace veltrix::fuzz {

namespace {

// Bulk jobs run 1..kAllCombos, and from() folds four input bits into that range.
constexpr int kLastBulkJob = bulkjob::kAllCombos;
constexpr int kShortSequenceLength = 8;
constexpr int kDrainStepMs = 10;
constexpr int kDrainSteps = 10;
constexpr std::size_t kOpcodeAt = 4;
// In a frame head, bits 3-7 carry length bits 8-12, so a frame can hold up to 0x1FFF bytes.
constexpr std::size_t kLengthHighShift = 3;
constexpr int kWaitMask = 0x03;
constexpr int kKeyboardBit = 0x04;

bool isSysEx(const Bytes& m) {
    return !m.empty() && m.front() == kSysExStart;
}

// Every record whole or empty: what a save would write must keep its layout.
void checkRecords(const InstrumentData& data) {
    for (const auto& bank : data.programBanks) {
        for (const auto& r : bank) {
            VELTRIX_FUZZ_CHECK(r.data.empty() || r.data.size() == kProgramDataSize);
            VELTRIX_FUZZ_CHECK(r.name.empty() || r.name.size() == kNameLength);
        }
    }
    for (const auto& bank : data.comboBanks) {
        for (const auto& r : bank) {
            VELTRIX_FUZZ_CHECK(r.data.empty() || r.data.size() == kComboDataSize);
            // A Combo's name must equal the kNameLength bytes at kComboNameOffset in its data, the
            // layout a saved file depends on.
            VELTRIX_FUZZ_CHECK(r.data.empty() ||
                               r.data.compare(kComboNameOffset, kNameLength, r.name) == 0);
        }
    }
    for (const auto& wave : data.waveShapes) {
        VELTRIX_FUZZ_CHECK(wave.empty() || wave.size() == kWaveDataSize);
    }
    for (const auto& name : data.editName) {
        VELTRIX_FUZZ_CHECK(name.empty() || name.size() == kNameLength);
    }
}

} // namespace

// Decodes the layout bytes() writes. With bulk transfer on, second = 0x14 gives job bits (0x14 >>
// 2) & 0x0F = 5, so bulkJob = 1 + 5 % kAllCombos.
MessageSettings MessageSettings::from(std::uint8_t first, std::uint8_t second) {
    MessageSettings s;
    s.mono = (first & 0x01) != 0;
    s.comboMode = (first & 0x02) != 0 && !s.mono; // the mono model has no Combo mode
    s.part = (first >> 2) & 0x03;
    s.bulkTransfer = (first & 0x10) != 0;
    s.monitor = (first & 0x20) != 0;
    s.clockSensing = (first & 0x40) != 0;
    s.polyThru = (first & 0x80) != 0;
    s.offline = (second & 0x01) != 0;
    s.fromKeyboard = (second & 0x02) != 0;
    // A bulk transfer always has its job; without one there is none.
    s.bulkJob = s.bulkTransfer ? 1 + ((second >> 2) & 0x0F) % kLastBulkJob : 0;
    s.keyboardActive = (second & 0x40) != 0;
    s.shortSequences = (second & 0x80) != 0;
    return s;
}

// Writes bulkJob as bulkJob - 1, which from() turns back into bulkJob. So from(bytes()) gives the
// same settings for any value from() itself produces.
std::array<std::uint8_t, 2> MessageSettings::bytes() const {
    const int first = (mono ? 0x01 : 0) | (comboMode ? 0x02 : 0) | (part << 2) |
                      (bulkTransfer ? 0x10 : 0) | (monitor ? 0x20 : 0) | (clockSensing ? 0x40 : 0) |
                      (polyThru ? 0x80 : 0);
    const int job = bulkTransfer ? bulkJob - 1 : 0;
    const int second = (offline ? 0x01 : 0) | (fromKeyboard ? 0x02 : 0) | (job << 2) |
                       (keyboardActive ? 0x40 : 0) | (shortSequences ? 0x80 : 0);
    return {static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second)};
}

Bytes frameMessage(const Bytes& message, int waitMs, bool fromKeyboard) {
    // Longer messages are cut to 0x1FFF bytes. Length 0x0123 gives head bits 3-7 = 1 and length
    // byte 0x23.
    const std::size_t length = std::min<std::size_t>(message.size(), 0x1FFF);
    Bytes out;
    out.push_back(static_cast<std::uint8_t>((waitMs & kWaitMask) |
                                            (fromKeyboard ? kKeyboardBit : 0) |
                                            ((length >> 8) << kLengthHighShift)));
    out.push_back(static_cast<std::uint8_t>(length & 0xFF));
    out.insert(out.end(), message.begin(), message.begin() + static_cast<std::ptrdiff_t>(length));
    return out;
}

MessageRig& MessageRig::forModel(bool mono) {
    // One rig per model, kept for the whole run; index 1 holds the mono model.
    static std::unique_ptr<MessageRig> rigs[2];
    auto& rig = rigs[mono ? 1 : 0];
    if (!rig) {
        rig.reset(new MessageRig(mono ? InstrumentModel::Veltrix : InstrumentModel::PolyVeltrix));
    }
    return *rig;
}

MessageRig::MessageRig(InstrumentModel model) : m_model(model) {
    m_catalogue.rebuildModelEntries(model);
    m_windows.registerIn(m_views);
    // Every message the editor sends toward the instrument passes through checkSent.
    m_instrument = m_backend.addDevice("Instrument", [this](const Bytes& m) { checkSent(m); });
    m_keyboard = m_backend.addDevice("Keyboard");

    // The first state: banks as a start-up without an automatic file leaves them, factory
    // Wave Shapes, and one bank full of distinct Programs and Combos, so that every kind of
    // received data changes something that can be seen.
    InstrumentData& first = *m_first;
    // The first kFactoryWaveCount Wave Shapes are cut from the factory ROM image, kWaveDataSize
    // bytes each, before initialiseAllData runs.
    const Bytes rom = factoryWaveRomImage();
    for (int k = 0; k < kFactoryWaveCount; ++k) {
        first.waveShapes[k] =
            std::string(rom.begin() + k * kWaveDataSize, rom.begin() + (k + 1) * kWaveDataSize);
    }
    initialiseAllData(first);
    for (int s = 0; s < kSlotsPerBank; ++s) {
        std::string d(kProgramDataSize, '\0');
        for (int i = 0; i < kProgramDataSize; ++i) {
            // Bytes (s*7 + i*3) % 100 stay below 100 and differ per slot. Slot 2 starts 14, 17,
            // 20.
            d[i] = static_cast<char>((s * 7 + i * 3) % 100);
        }
        first.programBanks[1][s] = {d, defaultProgramName(bankScanNaming(1), s), {}, 0, 0};
    }
    first.state.instrumentModel = model;
    // The edit buffers start from known records, bank 1 slot 3 and the first Combo, so a dump into
    // them changes something visible.
    first.editBuffers[0] = editBufferFromData(first.programBanks[1][3].data);
    first.comboEditBuffer = comboEditBufferFromData(first.comboBanks[0][0].data);
    for (auto& name : first.editName) {
        name = padName("Fuzzed");
    }
}

void MessageRig::start(const MessageSettings& settings) {
    m_settings = settings;
    m_delivered.clear();

    InstrumentData& d = *m_data;
    const InstrumentData& first = *m_first;
    // Only these fields are restored from the first state. The settings then overwrite mode, part,
    // bulk, monitor and offline state.
    d.programBanks = first.programBanks;
    d.editBuffers = first.editBuffers;
    d.comboBanks = first.comboBanks;
    d.comboEditBuffer = first.comboEditBuffer;
    d.mainSettings = first.mainSettings;
    d.waveShapes = first.waveShapes;
    d.wavePoints = first.wavePoints;
    d.waveThumbnails = first.waveThumbnails;
    d.editName = first.editName;
    d.envelopeSnapshot = first.envelopeSnapshot;
    d.envelopeSwap = first.envelopeSwap;
    d.state = first.state;
    d.state.comboMode = settings.comboMode ? 1 : 0;
    d.state.currentPart = settings.part;
    d.state.bulkTransfer = settings.bulkTransfer;
    d.state.bulkJob = settings.bulkJob;
    d.state.sysExMonitor = settings.monitor;
    d.state.offlineEditing = settings.offline;
    d.state.sequenceLength = settings.shortSequences ? kShortSequenceLength : kStepsPerSequence;

    // Each input gets a fresh monitor, and outgoing messages are logged to it only while the
    // monitor setting is on.
    m_monitor.emplace();
    m_outgoing.setLog(settings.monitor ? &*m_monitor : nullptr);
    // Tasks the port layer posts run at once, inside the call that posts them.
    m_ports.emplace(m_backend, d, m_outgoing, [](PortLayer::Task task) { task(); });
    PortLayer::Callbacks cb;
    cb.sysExFromInstrument = [this](const Bytes& m) { m_dispatcher.dispatch(m); };
    cb.queueShortMessage = [this](std::uint8_t s, std::uint8_t d1, std::uint8_t d2) {
        m_queues.queueController(s, d1, d2);
    };
    cb.stepPointerMoved = [](int step) { VELTRIX_FUZZ_CHECK(step >= 0 && step < kStepCount); };
    m_ports->setCallbacks(std::move(cb));
    PortSettings& ports = m_ports->settings();
    ports.inputIndex = m_instrument;
    ports.keyboardIndex = m_keyboard;
    ports.outputIndex = 0; // the default entry: the backend's first device, the instrument
    ports.keyboardActive = settings.keyboardActive;
    ports.clockSensing = settings.clockSensing;
    ports.polyThru = settings.polyThru;
    m_ports->openPorts();
}

void MessageRig::deliver(const Bytes& message, bool fromKeyboard) {
    // Recorded so checkSent can tell a message passed through from one the editor produced.
    m_delivered.push_back(message);
    m_backend.sendFromDevice(fromKeyboard ? m_keyboard : m_instrument, message);
}

void MessageRig::deliverFramed(const std::uint8_t* data, std::size_t size) {
    std::size_t at = 0;
    while (at + 2 <= size) {
        const std::uint8_t head = data[at];
        // Head bits 3-7 become length bits 8-12. Head 0x0D with length byte 0x10 gives length
        // 0x110, wait 1 and the keyboard bit set.
        const std::size_t length = (std::size_t{head} >> kLengthHighShift << 8) | data[at + 1];
        at += 2;
        // A length running past the end takes only the bytes left. A single trailing byte, too
        // short for a head and a length, is ignored.
        const std::size_t taken = std::min(length, size - at);
        m_scheduler.advance(head & kWaitMask);
        deliver(Bytes(data + at, data + at + taken), (head & kKeyboardBit) != 0);
        at += taken;
    }
}

// What the instrument may get while the editor only listens: the name request that follows an
// edit buffer dump of the mono model, and short messages passed through as they came.
// Anything else is a received value sent back.
void MessageRig::checkSent(const Bytes& message) const {
    if (isSysEx(message)) {
        VELTRIX_FUZZ_CHECK(message.size() > kOpcodeAt &&
                           message[kOpcodeAt] == opcode::kRequestName);
        return;
    }
    // A short message must equal one delivered during this input, since a thru passes it on
    // unchanged.
    VELTRIX_FUZZ_CHECK(std::find(m_delivered.begin(), m_delivered.end(), message) !=
                       m_delivered.end());
}

void MessageRig::finishAndCheck() {
    // At most kDrainSteps steps of 10 ms, 100 ms in all, to empty the scheduler before the checks.
    for (int i = 0; i < kDrainSteps && m_scheduler.pending() > 0; ++i) {
        m_scheduler.advance(kDrainStepMs);
    }
    VELTRIX_FUZZ_CHECK(m_scheduler.pending() == 0);
    VELTRIX_FUZZ_CHECK(m_queues.pendingCount() == 0);
    VELTRIX_FUZZ_CHECK(!m_data->state.displayOnly);
    VELTRIX_FUZZ_CHECK(m_data->state.instrumentModel == m_model);
    VELTRIX_FUZZ_CHECK(m_data->state.currentPart >= 0 && m_data->state.currentPart < kPartCount);
    checkRecords(*m_data);
    // What this input built goes with it: memory still held when the next input starts would
    // look like a leak of this one and make the leak check scan the whole heap.
    m_ports.reset();
    m_outgoing.setLog(nullptr);
    m_monitor.reset();
}

} // namespace veltrix::fuzz
