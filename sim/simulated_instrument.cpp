/*
 * Models the instrument's memory and behaviour: Program and Combo banks, user waves, per-part edit
 * buffers, a Combo edit buffer and main settings, filled with varied demo contents at
 * construction. receive() takes every incoming message. Update traffic, and anything arriving
 * while a message is partly gathered, is reassembled by gather(); everything else goes straight to
 * receiveWhole(). receiveWhole() handles transport bytes, the device inquiry, update blocks,
 * requests answered through send(), and edits applied by applyFamilyMessage(). The panel methods
 * at the end change state the same way, then announce the change through the sender, which drops
 * messages until one is set.
 */
#include "sim/simulated_instrument.h"

#include <cmath>
#include <numbers>

#include "instrument/catalogue.h"
#include "instrument/messages.h"
#include "midi/clock_follower.h"
#include "midi/os_update_check.h"

namespace veltrix {

namespace {

// The inquiry request is six bytes long; receiveWhole checks that length and the first five bytes
// against these values.
constexpr std::size_t kInquirySize = 6;
constexpr std::uint8_t kInquirySubId = 0x06;
constexpr std::uint8_t kInquiryRequest = 0x01;
constexpr std::uint8_t kInquiryReply = 0x02;
constexpr std::uint8_t kOwnDeviceNumber = 0x00;
// Model bytes of the inquiry reply; takeUpdate also compares an update's family byte with them to
// decide whether it applies.
constexpr std::uint8_t kVeltrixModelByte = 0x20;
constexpr std::uint8_t kPolyModelByte = 0x21;
constexpr int kWaveAmplitude = 20000;
constexpr int kHarmonicVariety = 8;
constexpr int kMaxStepLevel = 100;
// Main setting indices whose change reloads memory into a buffer: Program slot and bank into part
// 0, Combo slot and bank into the Combo edit buffer.
constexpr int kMainProgramSlot = 0;
constexpr int kMainProgramBank = 1;
constexpr int kMainComboSlot = 16;
constexpr int kMainComboBank = 17;

// Takes the bank count because Program and Combo banks are checked against different counts.
bool validBank(int bank, int count) {
    return bank >= 0 && bank < count;
}
bool validSlot(int slot) {
    return slot >= 0 && slot < kSlotsPerBank;
}
// User waves are numbered from kFirstUserWave, while m_waves is indexed from 0 by subtracting it.
bool userWaveNumber(int wave) {
    return wave >= kFirstUserWave && wave < kFirstUserWave + kUserWaveCount;
}

// Every parameter of a demo Program lies inside its range and differs from slot to slot, so a
// user trying the editor without hardware sees real values move.
int demoParameterValue(const Catalogue& catalogue, int parameter, int bank, int slot) {
    const int low = catalogue.minimum(parameter);
    // The span counts both ends: minimum 0 and maximum 127 give 128 values.
    const int span = catalogue.maximum(parameter) - low + 1;
    // Parameter number and bank-and-slot position are each multiplied by a constant in unsigned
    // arithmetic, which wraps, and then XORed, so neighbouring slots get unrelated values.
    const unsigned mix = static_cast<unsigned>(parameter * 2654435761U) ^
                         static_cast<unsigned>((bank * kSlotsPerBank + slot) * 40503U);
    // Dropping the low 7 bits and reducing modulo span keeps the result within low..low+span-1.
    return low + static_cast<int>((mix >> 7) % static_cast<unsigned>(span));
}

ProgramRecord demoProgram(int bank, int slot) {
    // Static, so it is built on the first call and reused by every later call; only its minimum
    // and maximum are used.
    static const Catalogue catalogue;
    ProgramRecord p;
    p.data.assign(kProgramDataSize, '\0');
    for (int parameter = 0; parameter < kProgramParameterCount; ++parameter) {
        p.data[static_cast<std::size_t>(parameter)] =
            static_cast<char>(demoParameterValue(catalogue, parameter, bank, slot));
    }
    // Replaces the mixed value so clock divide cycles with the slot. For example, slot 5 with 4
    // choices gives 1.
    p.data[kClockDivideParameter] = static_cast<char>(slot % kClockDivideCount);
    for (int step = 0; step < kStepCount; ++step) {
        p.data[static_cast<std::size_t>(kFirstStepParameter + step)] =
            static_cast<char>((step * 7 + slot * 3 + bank * 11) % (kMaxStepLevel + 1));
    }
    p.name = padName("Sim Program " + slotLabel(bank, slot));
    return p;
}

ComboRecord demoCombo(int bank, int slot) {
    ComboRecord c = initialCombo();
    c.name = padName("Sim Combo " + slotLabel(bank, slot));
    c.data[combo::kProgramSlot] = static_cast<char>(slot);
    // Writes the name into the data as well, at kComboNameOffset, so the record's name and its
    // data agree.
    c.data.replace(kComboNameOffset, kNameLength, c.name);
    return c;
}

std::string demoWave(int userIndex) {
    std::array<std::int16_t, kWavePointCount> samples{};
    // The harmonic runs from 1 to 8 by user index; index 9 gives harmonic 2.
    const int harmonic = 1 + userIndex % kHarmonicVariety;
    for (int i = 0; i < kWavePointCount; ++i) {
        // One cycle spans all kWavePointCount points, and multiplying by harmonic repeats it that
        // many times. An amplitude of 20000 stays inside the int16 range.
        const double phase = 2.0 * std::numbers::pi * i / kWavePointCount;
        samples[static_cast<std::size_t>(i)] =
            static_cast<std::int16_t>(kWaveAmplitude * std::sin(phase * harmonic));
    }
    return waveFromSamples(samples);
}

} // namespace

SimulatedInstrument::SimulatedInstrument(InstrumentModel model)
    : m_model(model), m_programs(kProgramBankCount), m_combos(kComboBankCount) {
    for (int b = 0; b < kProgramBankCount; ++b) {
        for (int s = 0; s < kSlotsPerBank; ++s) {
            m_programs[static_cast<std::size_t>(b)][static_cast<std::size_t>(s)] =
                demoProgram(b, s);
        }
    }
    for (int b = 0; b < kComboBankCount; ++b) {
        for (int s = 0; s < kSlotsPerBank; ++s) {
            m_combos[static_cast<std::size_t>(b)][static_cast<std::size_t>(s)] = demoCombo(b, s);
        }
    }
    for (int w = 0; w < kUserWaveCount; ++w) {
        m_waves[static_cast<std::size_t>(w)] = demoWave(w);
    }
    // Master volume, transpose, tempo, fine tune, MIDI receive and transmit on.
    m_main[2] = 100;
    m_main[3] = 36;
    m_main[4] = 120;
    m_main[11] = 50;
    m_main[12] = 1;
    m_main[13] = 1;
    for (int part = 0; part < kPartCount; ++part) {
        // Each part's edit buffer starts as the Program in bank 0, slot 0.
        loadProgramIntoBuffer(part, 0, 0);
    }
    // The Combo edit buffer starts from Combo bank 0, slot 0.
    m_comboEdit = comboEditBufferFromData(m_combos[0][0].data);
}

const ProgramRecord& SimulatedInstrument::program(int bank, int slot) const {
    // .at() throws std::out_of_range for a bad bank or slot; the message paths check ranges before
    // calling.
    return m_programs.at(static_cast<std::size_t>(bank)).at(static_cast<std::size_t>(slot));
}

void SimulatedInstrument::setProgram(int bank, int slot, const ProgramRecord& program) {
    m_programs.at(static_cast<std::size_t>(bank)).at(static_cast<std::size_t>(slot)) = program;
}

const ComboRecord& SimulatedInstrument::combo(int bank, int slot) const {
    return m_combos.at(static_cast<std::size_t>(bank)).at(static_cast<std::size_t>(slot));
}

const EditBuffer& SimulatedInstrument::editBuffer(int part) const {
    return m_edit.at(static_cast<std::size_t>(part));
}

const std::string& SimulatedInstrument::userWave(int wave) const {
    // Takes a wave number, not an index: kFirstUserWave maps to m_waves[0].
    return m_waves.at(static_cast<std::size_t>(wave - kFirstUserWave));
}

void SimulatedInstrument::copyMemoryTo(InstrumentData& data) const {
    for (int b = 0; b < kProgramBankCount; ++b) {
        for (int s = 0; s < kSlotsPerBank; ++s) {
            data.programBanks[b][s] = program(b, s);
        }
    }
    for (int b = 0; b < kComboBankCount; ++b) {
        for (int s = 0; s < kSlotsPerBank; ++s) {
            data.comboBanks[b][s] = combo(b, s);
        }
    }
    // Only the user waves are written into data; entries below kFirstUserWave are left as they
    // were.
    for (int w = kFirstUserWave; w < kWaveCount; ++w) {
        data.waveShapes[w] = userWave(w);
    }
}

int SimulatedInstrument::mainSettingsCount() const {
    return m_model == InstrumentModel::PolyVeltrix ? kMainSettingsPoly : kMainSettingsVeltrix;
}

EditBuffer& SimulatedInstrument::activeBuffer() {
    // In Combo mode, edits go to the selected part's buffer; in Program mode they always go to
    // part 0.
    return m_edit[static_cast<std::size_t>(m_comboMode == 1 ? m_part : 0)];
}

void SimulatedInstrument::send(const Bytes& message) {
    // Until a sender is set, messages the instrument produces are dropped.
    if (m_send) {
        m_send(message);
    }
}

void SimulatedInstrument::loadProgramIntoBuffer(int part, int bank, int slot) {
    // An out-of-range bank or slot, or an empty Program, leaves the buffer as it was.
    if (!validBank(bank, kProgramBankCount) || !validSlot(slot)) {
        return;
    }
    const ProgramRecord& p = program(bank, slot);
    if (!p.isEmpty()) {
        m_edit[static_cast<std::size_t>(part)] = editBufferFromData(p.data);
    }
}

void SimulatedInstrument::switchMode(int comboMode) {
    // The mono model has no Combo mode, so the request changes nothing.
    if (comboMode == 1 && m_model != InstrumentModel::PolyVeltrix) {
        return;
    }
    m_comboMode = comboMode;
    // Leaving Combo mode also resets the selected part to 0.
    if (comboMode == 0) {
        m_part = 0;
        return;
    }
    // Each part plays the Program its Combo settings name.
    for (int part = 0; part < kPartCount; ++part) {
        const auto& settings = m_comboEdit[static_cast<std::size_t>(part)];
        loadProgramIntoBuffer(part, settings[combo::kProgramBank], settings[combo::kProgramSlot]);
    }
}

void SimulatedInstrument::applyMainSetting(int index, int value) {
    // The bound is the model's settings count, so the mono model accepts fewer indices.
    if (index < 0 || index >= mainSettingsCount()) {
        return;
    }
    m_main[static_cast<std::size_t>(index)] = static_cast<std::int16_t>(value);
    // Changing either half of the Program selection loads the Program at the current bank and slot
    // into part 0. An invalid pair, as between the two changes, loads nothing.
    if (index == kMainProgramSlot || index == kMainProgramBank) {
        loadProgramIntoBuffer(0, m_main[kMainProgramBank], m_main[kMainProgramSlot]);
    } else if (index == kMainComboSlot || index == kMainComboBank) {
        const int bank = m_main[kMainComboBank];
        const int slot = m_main[kMainComboSlot];
        if (validBank(bank, kComboBankCount) && validSlot(slot)) {
            m_comboEdit = comboEditBufferFromData(combo(bank, slot).data);
        }
    }
}

void SimulatedInstrument::answerDeviceInquiry() {
    // A model byte override, when set to 0 or more, replaces the model's own byte in the reply.
    const std::uint8_t model =
        m_modelByteOverride >= 0
            ? static_cast<std::uint8_t>(m_modelByteOverride)
            : (m_model == InstrumentModel::PolyVeltrix ? kPolyModelByte : kVeltrixModelByte);
    // Identity reply: manufacturer, model byte, three zero bytes, then the four version bytes that
    // a completed update can change.
    send({kSysExStart, kUniversalNonRealTime, kOwnDeviceNumber, kInquirySubId, kInquiryReply,
          kManufacturer, model, 0, 0, 0, m_version[0], m_version[1], m_version[2], m_version[3],
          kSysExEnd});
}

void SimulatedInstrument::answerRequest(std::uint8_t op, const Bytes& message) {
    // A request too short to hold bank and slot gets -1 for both, which every bank and slot check
    // refuses.
    const int bank = message.size() >= msglen::kRequestSlot ? message[5] : -1;
    const int slot = message.size() >= msglen::kRequestSlot ? message[6] : -1;
    switch (op) {
    case opcode::kRequestProgram:
        // A missing or empty Program gets no answer at all.
        if (validBank(bank, kProgramBankCount) && validSlot(slot) &&
            !program(bank, slot).isEmpty()) {
            send(msg::programDump(bank, slot, program(bank, slot).data));
            // The Poly-Veltrix follows every Program with its name; the mono one waits to be
            // asked for it.
            if (m_model == InstrumentModel::PolyVeltrix) {
                send(msg::programName(bank, slot, padName(program(bank, slot).name)));
            }
        }
        break;
    case opcode::kRequestName:
        if (validBank(bank, kProgramBankCount) && validSlot(slot)) {
            send(msg::programName(bank, slot, padName(program(bank, slot).name)));
        }
        break;
    case opcode::kRequestEditBuffer:
        // Dumps the active buffer, which in Combo mode is the selected part's buffer.
        send(msg::editBufferDump(dataFromEditBuffer(activeBuffer())));
        break;
    case opcode::kRequestWave:
        // Only user waves can be requested; the wave number is byte 5.
        if (message.size() >= msglen::kRequestWave && userWaveNumber(message[5])) {
            send(msg::waveDump(message[5], userWave(message[5])));
        }
        break;
    case opcode::kRequestMainSettings: {
        // Each main setting goes out as two bytes from splitValue, low then high, so the dump's
        // length depends on the model.
        Bytes dump = {kSysExStart, kManufacturer, kInstrumentId, kFormatVersion,
                      opcode::kMainSettingsDump};
        for (int i = 0; i < mainSettingsCount(); ++i) {
            const SplitValue v = splitValue(m_main[static_cast<std::size_t>(i)]);
            dump.push_back(v.low);
            dump.push_back(v.high);
        }
        dump.push_back(kSysExEnd);
        send(dump);
        break;
    }
    case opcode::kRequestCombo:
        // Only the Poly-Veltrix answers Combo requests.
        if (m_model == InstrumentModel::PolyVeltrix && validBank(bank, kComboBankCount) &&
            validSlot(slot)) {
            send(msg::comboDump(bank, slot, combo(bank, slot).data));
        }
        break;
    case opcode::kSequencerReset:
        // A sequencer reset is only counted; no state is reset.
        ++m_resets;
        break;
    default:
        ++m_ignored;
        break;
    }
}

bool SimulatedInstrument::applyFamilyMessage(const Bytes& message) {
    // Returns false only for a kind it does not handle or an out-of-range bank or wave number;
    // receiveWhole counts those as ignored. A handled kind with an out-of-range index is accepted
    // and dropped.
    const ParsedMessage p = parseMessage(message);
    switch (p.kind) {
    case MessageKind::ParameterChange:
        if (p.index < kProgramParameterCount) {
            activeBuffer()[static_cast<std::size_t>(p.index)] = static_cast<std::int16_t>(p.value);
        }
        return true;
    case MessageKind::StepChange:
        if (p.index < kStepCount) {
            activeBuffer()[static_cast<std::size_t>(kFirstStepParameter + p.index)] =
                static_cast<std::int16_t>(p.value);
        }
        return true;
    case MessageKind::MainSettingsChange:
        applyMainSetting(p.index, p.value);
        return true;
    case MessageKind::ComboChange: {
        // One index spans all sections. section = index / kComboSettingsPerPart and setting = the
        // remainder, so with 16 settings per part, index 35 is section 2, setting 3.
        const int section = p.index / kComboSettingsPerPart;
        const int setting = p.index % kComboSettingsPerPart;
        if (section < kComboSectionCount) {
            m_comboEdit[static_cast<std::size_t>(section)][static_cast<std::size_t>(setting)] =
                static_cast<std::int16_t>(p.value);
            // Sections past the parts hold no Program selection. For a part, changing its Program
            // bank or slot reloads that part's edit buffer.
            if (section < kPartCount &&
                (setting == combo::kProgramSlot || setting == combo::kProgramBank)) {
                const auto& s = m_comboEdit[static_cast<std::size_t>(section)];
                loadProgramIntoBuffer(section, s[combo::kProgramBank], s[combo::kProgramSlot]);
            }
        }
        return true;
    }
    case MessageKind::ProgramMode:
        switchMode(0);
        return true;
    case MessageKind::ComboMode:
        switchMode(1);
        return true;
    case MessageKind::SelectPart:
        if (p.index >= 0 && p.index < kPartCount) {
            m_part = p.index;
        }
        return true;
    case MessageKind::ProgramDump:
        if (!validBank(p.bank, kProgramBankCount)) {
            return false;
        }
        m_programs[static_cast<std::size_t>(p.bank)][static_cast<std::size_t>(p.slot)].data =
            p.data;
        // In the corrupt slot, the first data byte is stored one higher, with 0x7F wrapping to 0,
        // so reading the slot back differs from what was sent.
        if (p.bank == m_corruptBank && p.slot == m_corruptSlot && !p.data.empty()) {
            auto& stored =
                m_programs[static_cast<std::size_t>(p.bank)][static_cast<std::size_t>(p.slot)].data;
            stored[0] = static_cast<char>((static_cast<std::uint8_t>(stored[0]) + 1) % 0x80);
        }
        return true;
    case MessageKind::EditBufferDump:
        // Replaces whichever buffer is active, as activeBuffer() chooses it.
        activeBuffer() = editBufferFromData(p.data);
        return true;
    case MessageKind::WaveDump:
        if (!userWaveNumber(p.index)) {
            return false;
        }
        m_waves[static_cast<std::size_t>(p.index - kFirstUserWave)] = p.data;
        return true;
    case MessageKind::ProgramName:
        if (!validBank(p.bank, kProgramBankCount)) {
            return false;
        }
        m_programs[static_cast<std::size_t>(p.bank)][static_cast<std::size_t>(p.slot)].name =
            p.data;
        return true;
    case MessageKind::ComboDump:
        if (!validBank(p.bank, kComboBankCount)) {
            return false;
        }
        m_combos[static_cast<std::size_t>(p.bank)][static_cast<std::size_t>(p.slot)] =
            ComboRecord{p.data, p.data.substr(kComboNameOffset, kNameLength), 0};
        return true;
    case MessageKind::ComboEditDump:
        m_comboEdit = comboEditBufferFromData(p.data);
        return true;
    default:
        return false;
    }
}

void SimulatedInstrument::receive(const Bytes& message) {
    if (message.empty()) {
        return;
    }
    // Only an update comes cut anywhere; any other message arrives whole or is ignored whole.
    const bool update = message.size() > kHeaderSize && message.front() == kSysExStart &&
                        (message[kHeaderSize] == osupdate::kHeaderOpcode ||
                         message[kHeaderSize] == osupdate::kBlockOpcode);
    // Once a message is partly gathered, every later piece goes through gather until its end byte
    // completes it.
    if (!m_partial.empty() || update) {
        gather(message);
        return;
    }
    receiveWhole(message);
}

void SimulatedInstrument::gather(const Bytes& bytes) {
    for (const std::uint8_t b : bytes) {
        if (b == kSysExStart) {
            // A new start byte drops an unfinished message and begins a fresh one.
            if (!m_partial.empty()) {
                ++m_ignored; // a message broken off by the next one
            }
            m_partial = {b};
        } else if (!m_partial.empty()) {
            m_partial.push_back(b);
            if (b == kSysExEnd) {
                const Bytes whole = std::move(m_partial);
                // A moved-from vector is only valid but unspecified, so clear() makes sure the
                // next byte is treated as outside a message.
                m_partial.clear();
                receiveWhole(whole);
            }
        } else if (b >= kMidiClock) {
            receiveWhole({b}); // real-time bytes may fall between pieces
        }
    }
}

bool SimulatedInstrument::takeUpdate(const Bytes& message) {
    constexpr std::size_t kFamilyAt = 5;
    constexpr int kSevenBits = 128;
    const std::uint8_t op = message[kHeaderSize];
    // A header of exactly the header size starts a new update, replacing any update in progress.
    if (op == osupdate::kHeaderOpcode && message.size() == osupdate::kHeaderSize) {
        m_update = PendingUpdate{};
        m_update.family = message[kFamilyAt];
        m_update.part = message[kFamilyAt + 1];
        // The reply carries each version minor first: PIC in 11..12, DSP in 13..14.
        m_update.version = m_version;
        // Part 0 writes version bytes 0..1 and any other part writes 2..3. Byte kFamilyAt+3 goes
        // first and kFamilyAt+2 second.
        const std::size_t at = m_update.part == 0 ? 0 : 2;
        m_update.version[at] = message[kFamilyAt + 3];
        m_update.version[at + 1] = message[kFamilyAt + 2];
        // The block count is two 7-bit bytes, low first: 4 and 1 give 4 + 128 = 132.
        m_update.blocks = message[kFamilyAt + 4] + kSevenBits * std::size_t{message[kFamilyAt + 5]};
        return true;
    }
    // Without an update in progress (family 0), a block is refused and falls through to the other
    // handlers in receiveWhole.
    if (op != osupdate::kBlockOpcode || message.size() < osupdate::kBlockOverhead ||
        m_update.family == 0) {
        return false;
    }
    int sum = 0;
    // The checksum covers every byte after the opcode except the last, block number included. The
    // total must be a multiple of 128.
    for (std::size_t i = kHeaderSize + 1; i + 1 < message.size(); ++i) {
        sum += message[i];
    }
    const std::size_t number =
        message[kHeaderSize + 1] + kSevenBits * std::size_t{message[kHeaderSize + 2]};
    // A bad sum or an out-of-sequence block marks the update broken but is still counted, so the
    // count still reaches its end.
    if (sum % kSevenBits != 0 || number != m_update.received) {
        m_update.broken = true;
    }
    ++m_update.received;
    const int ownFamily =
        m_model == InstrumentModel::PolyVeltrix ? kPolyModelByte : kVeltrixModelByte;
    // Only a complete, unbroken update for this model's family changes the version that the
    // inquiry reports.
    if (m_update.received == m_update.blocks && !m_update.broken && m_update.family == ownFamily) {
        m_version = m_update.version;
    }
    // Reaching the count ends the update either way; later blocks are refused until a new header
    // arrives.
    if (m_update.received >= m_update.blocks) {
        m_update = PendingUpdate{};
    }
    return true;
}

void SimulatedInstrument::receiveWhole(const Bytes& message) {
    // Start and Continue both set running, and Stop clears it; these bytes change nothing else.
    switch (message[0]) {
    case kMidiStart:
    case kMidiContinue:
        m_running = true;
        return;
    case kMidiStop:
        m_running = false;
        return;
    default:
        break;
    }
    // The inquiry is answered when addressed to all devices or to device 0.
    if (message.size() == kInquirySize && message[0] == kSysExStart &&
        message[1] == kUniversalNonRealTime &&
        (message[2] == kAllDevices || message[2] == kOwnDeviceNumber) &&
        message[3] == kInquirySubId && message[4] == kInquiryRequest) {
        answerDeviceInquiry();
        return;
    }
    // Anything else must be the instrument's own SysEx, with an opcode byte after the header.
    if (message.size() < kHeaderSize + 1 || message[0] != kSysExStart ||
        message[1] != kManufacturer || message[2] != kInstrumentId) {
        ++m_ignored;
        return;
    }
    const std::uint8_t op = message[4];
    // Update headers and blocks are consumed here, before the opcode switch.
    if (takeUpdate(message)) {
        return;
    }
    switch (op) {
    case opcode::kRequestProgram:
    case opcode::kRequestName:
    case opcode::kRequestEditBuffer:
    case opcode::kRequestWave:
    case opcode::kRequestMainSettings:
    case opcode::kRequestCombo:
    case opcode::kSequencerReset:
        answerRequest(op, message);
        return;
    default:
        break;
    }
    if (!applyFamilyMessage(message)) {
        ++m_ignored;
    }
}

void SimulatedInstrument::turnParameter(int parameter, int value) {
    // The parameter must be a valid buffer index. The move is applied as a received change would
    // be, then reported.
    activeBuffer()[static_cast<std::size_t>(parameter)] = static_cast<std::int16_t>(value);
    send(msg::parameterChange(parameter, value));
}

void SimulatedInstrument::changeStep(int step, int value) {
    activeBuffer()[static_cast<std::size_t>(kFirstStepParameter + step)] =
        static_cast<std::int16_t>(value);
    send(msg::stepChange(step, value));
}

void SimulatedInstrument::changeMainSetting(int index, int value) {
    applyMainSetting(index, value);
    send(msg::mainSettingsChange(index, value));
}

void SimulatedInstrument::changeCombo(int section, int setting, int value) {
    // .at() throws for an out-of-range section or setting. Only the setting is stored before it is
    // reported.
    m_comboEdit.at(static_cast<std::size_t>(section)).at(static_cast<std::size_t>(setting)) =
        static_cast<std::int16_t>(value);
    send(msg::comboChange(section, setting, value));
}

void SimulatedInstrument::pressMode(int comboMode) {
    // Changes mode as a received mode message would, then reports the press.
    switchMode(comboMode);
    send(msg::switchMode(comboMode));
}

void SimulatedInstrument::pressPart(int part) {
    // Sets the selected part directly, then reports the selection.
    m_part = part;
    send(msg::selectComboPart(part));
}

} // namespace veltrix
