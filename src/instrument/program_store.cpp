/*
 * Keeps the part edit buffers in step with the windows, the edit history and the instrument.
 * applyParameter and applyStep store a value, note it in the history, refresh the views of the
 * current part and, unless DisplayOnly is set, send it; in Combo mode sendLinked repeats it for
 * every linked part. A received dump is replayed through those same two methods, so it refreshes
 * everything without echoing back. Sending a whole Program runs the other way, either as one dump
 * or value by value, optionally followed by a reload through applyProgramDump.
 */
#include "instrument/program_store.h"

#include <cstdio>

#include "instrument/codec.h"
#include "instrument/messages.h"
#include "instrument/name_characters.h"
#include "instrument/slot_range.h"

namespace veltrix {

namespace {

// A slot dump carries bank and slot bytes at 5 and 6 ahead of the packed data, and an edit buffer
// dump does not, hence the two starts.
constexpr std::size_t kBankDumpDataStart = 7; // position 8
constexpr std::size_t kEditDumpDataStart = 5; // position 6
constexpr std::size_t kNameStart = 7;         // position 8
constexpr std::uint8_t kUnsetNameChar = 127;
constexpr int kOsc3Shape = 10;
constexpr int kOsc4Shape = 14;
// Shape values from kFirstUserWave up to this one are user waves, and the catalogue supplies their
// names.
constexpr int kLastUserWave = kWaveCount - 1;

bool validPart(int part) {
    return part >= 0 && part < kPartCount;
}

// Envelope thumbnail (1..3) drawn from an envelope time or level, 0 for anything else.
int envelopeThumbnail(int p) {
    if (p >= 18 && p <= 21) {
        return 1;
    }
    if (p >= 26 && p <= 29) {
        return 2;
    }
    if (p >= 50 && p <= 53) {
        return 3;
    }
    return 0;
}

// The envelope editor that shows a parameter, -1 for none.
int envelopeEditor(int p) {
    // Each thumbnail range lies inside one of these editor ranges, so a parameter with a thumbnail
    // also refreshes its envelope editor.
    if ((p >= 16 && p <= 21) || p == 23) {
        return kFilterEnvelope;
    }
    if ((p >= 24 && p <= 29) || p == 89) {
        return kVcaEnvelope;
    }
    if ((p >= 48 && p <= 53) || p == 113) {
        return kThirdEnvelope;
    }
    return -1;
}

// Sequencer window parameters that carry a slider as well as a value field.
bool sequencerSliderParameter(int p) {
    return (p >= 56 && p <= 59) || p == 66 || p == 67 || (p >= 73 && p <= 75) ||
           (p >= 77 && p <= 79);
}

std::string changeText(const Catalogue& c, int parameter, int value) {
    return " " + c.name(parameter) + " = " + std::to_string(value);
}

// Bank 0, slot 4 gives "PROGRAM A-005": the bank becomes a letter and the slot is shown one-based
// in three digits.
std::string unsetName(int bank, int slot) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "PROGRAM %c-%03d", static_cast<char>('A' + bank), slot + 1);
    return buf;
}

// Going through uint8_t keeps data bytes of 128 and up from turning negative as a signed char.
std::uint8_t byteOf(const std::string& s, std::size_t i) {
    return static_cast<std::uint8_t>(s[i]);
}

} // namespace

void ProgramStore::applyParameter(int part, int p, int v) {
    // A bad part or parameter returns before beforeUserEdit or any store runs.
    if (!validPart(part) || p < 0 || p >= kProgramParameterCount) {
        return;
    }
    m_ctx.beforeUserEdit();
    EditorState& st = m_ctx.state();
    const int old = m_ctx.data.editBuffers[part][p];
    m_ctx.data.editBuffers[part][p] = static_cast<std::int16_t>(v);
    // The history is noted for any part. Views and the instrument are only involved for the
    // current part.
    noteChange(part, p, old, v);
    if (part != st.currentPart) {
        return;
    }
    showParameterRefreshes(p, v, st.displayOnly);
    if (st.displayOnly) {
        return;
    }
    // Offset 0 selects the parameter link flags; applyStep passes kStepLinkOffset for the step
    // flags.
    sendLinked(0, msg::parameterChange(p, v), p, v);
}

void ProgramStore::showParameterRefreshes(int p, int v, bool displayOnly) {
    const Views& views = m_ctx.views;
    const Catalogue& cat = m_ctx.catalogue;
    if (views.programEditor != nullptr) {
        views.programEditor->refreshParameter(p, v, displayOnly);
    }
    // A built-in shape labels the wave editor "---", and a user wave shows its catalogue name.
    // Values past kLastUserWave leave the label unchanged.
    if (p == kOsc3Shape || p == kOsc4Shape) {
        if (WaveEditorView* w = views.openWaveEditor()) {
            if (v >= 0 && v < kFirstUserWave) {
                w->showUserWaveLabel(p, "---");
            } else if (v >= kFirstUserWave && v <= kLastUserWave) {
                if (auto name = cat.textOfValue(p, v)) {
                    w->showUserWaveLabel(p, *name);
                }
            }
        }
    }
    if (const int env = envelopeThumbnail(p); env != 0 && views.programEditor != nullptr) {
        views.programEditor->redrawEnvelopeThumbnail(env);
    }
    // Parameter 54 gets sequencer text but is not a slider parameter, so its slider is never set
    // here.
    const bool sequencerField = p == 54 || sequencerSliderParameter(p);
    const int envelope = envelopeEditor(p);
    if (sequencerField || envelope >= 0) {
        const auto text = cat.textOfValue(p, v);
        if (SequencerView* s = views.openSequencer(); s != nullptr && sequencerField) {
            if (text) {
                s->showParameterText(p, *text);
            }
            // The slider is moved only for values from outside; a user edit leaves it where it is.
            if (displayOnly && sequencerSliderParameter(p)) {
                s->setParameterSlider(p, v);
            }
        }
        if (envelope >= 0 && text) {
            if (EnvelopeView* e = views.shownEnvelope(envelope)) {
                e->showParameterText(p, *text);
            }
        }
    }
    // Field B shows every change, e.g. " <catalogue name> = 64".
    views.showFieldB(changeText(cat, p, v));
}

void ProgramStore::noteChange(int part, int cell, int oldValue, int newValue) {
    const EditorState& st = m_ctx.state();
    const HistoryId id{HistoryObject::Program, part};
    if (st.displayOnly) {
        // A value the instrument, a file or a whole-Program load brought: the history no
        // longer describes this buffer. Refreshes that store what is already there change
        // nothing and keep it.
        if (oldValue != newValue) {
            // Only a real difference clears the history, so replaying an identical dump keeps undo
            // available.
            m_ctx.history.outsideChange(id);
        }
        return;
    }
    if (part == st.currentPart) {
        m_ctx.history.userChange(id, cell, oldValue, newValue, m_ctx.catalogue.name(cell));
    }
}

void ProgramStore::applyStep(int part, int s, int v) {
    m_ctx.beforeUserEdit();
    // The note is taken before storing, while the buffer still holds the old value. An invalid
    // part or step skips it, and storeAndShowStep then rejects the call as well.
    if (validPart(part) && s >= 0 && s < kStepCount) {
        const int cell = kFirstStepParameter + s;
        noteChange(part, cell, m_ctx.data.editBuffers[part][cell], v);
    }
    if (!storeAndShowStep(part, s, v)) {
        return;
    }
    // Outside values only move the step slider. User edits are sent using the step link flags.
    if (m_ctx.state().displayOnly) {
        if (SequencerView* seq = m_ctx.views.openSequencer()) {
            seq->setStepSlider(s, v);
        }
        return;
    }
    sendLinked(kStepLinkOffset, msg::stepChange(s, v), kFirstStepParameter + s, v);
}

void ProgramStore::storeStep(int s, int v) {
    storeAndShowStep(m_ctx.state().currentPart, s, v);
}

bool ProgramStore::storeAndShowStep(int part, int s, int v) {
    if (!validPart(part) || s < 0 || s >= kStepCount) {
        return false;
    }
    EditorState& st = m_ctx.state();
    EditBuffer& buffer = m_ctx.data.editBuffers[part];
    const int cell = kFirstStepParameter + s;
    // The buffer is written for any valid part, even one that is not current, before the false
    // return below.
    buffer[cell] = static_cast<std::int16_t>(v);
    if (part != st.currentPart) {
        return false;
    }
    // The length is the index of the first step holding kStepReset among the first
    // kStepsPerSequence steps, or kStepsPerSequence when none does. A reset at index 4 gives
    // length 4.
    st.sequenceLength = kStepsPerSequence;
    for (int i = 0; i < kStepsPerSequence; ++i) {
        if (buffer[kFirstStepParameter + i] == kStepReset) {
            st.sequenceLength = i;
            break;
        }
    }

    const Views& views = m_ctx.views;
    if (views.programEditor != nullptr) {
        views.programEditor->refreshStep(s, v);
    }
    if (SequencerView* seq = views.openSequencer()) {
        if (auto text = m_ctx.catalogue.textOfValue(cell, v)) {
            seq->showStepText(s, *text);
        }
    }
    views.showFieldB(changeText(m_ctx.catalogue, cell, v));
    return true;
}

void ProgramStore::sendLinked(int linkOffset, const Bytes& change, int cell, int value) {
    EditorState& st = m_ctx.state();
    if (!st.inComboMode()) {
        m_ctx.outgoing.sendIfOnline(change);
        return;
    }
    // The instrument addresses one part at a time: every linked part gets its own
    // part selection followed by the change, in part order.
    for (int i = 0; i < kPartCount; ++i) {
        const int flag = linkOffset + i;
        // The current part is included whether or not it is linked. With current part 1 and flags
        // 0 and 2 on at offset 0, parts 0, 1 and 2 each get a select followed by the change.
        if (!m_partLinks[static_cast<std::size_t>(flag)] && i != st.currentPart) {
            continue;
        }
        m_ctx.outgoing.sendIfOnline(msg::selectComboPart(i));
        m_ctx.outgoing.sendIfOnline(change);
        // Linked parts take the value directly, without noteChange or any view refresh.
        m_ctx.data.editBuffers[i][cell] = static_cast<std::int16_t>(value);
    }
}

std::string ProgramStore::editBufferData() {
    EditBuffer& buffer = m_ctx.data.currentBuffer();
    for (int s = 0; s < kStepCount; ++s) {
        auto& cell = buffer[kFirstStepParameter + s];
        const int maximum = stepMaximum(s);
        // Only the upper bound is enforced, step by step, since stepMaximum depends on the step.
        if (cell > maximum) {
            cell = static_cast<std::int16_t>(maximum);
        }
    }
    return dataFromEditBuffer(buffer);
}

void ProgramStore::receiveProgramDump(const Bytes& message) {
    applyProgramDump(message, NameRequest::Ask);
}

void ProgramStore::applyProgramDump(const Bytes& message, NameRequest nameRequest) {
    Bytes m = message;
    // A message lacking the SysEx end byte gets one, so the length tests below count it.
    if (m.empty() || m.back() != kSysExEnd) {
        m.push_back(kSysExEnd);
    }
    // Length alone tells the two dump kinds apart; any other length is ignored.
    const bool fromSlot = m.size() == msglen::kProgramDump;
    if (!fromSlot && m.size() != msglen::kEditBufferDump) {
        return;
    }
    EditorState& st = m_ctx.state();
    int bank = -1;
    int slot = -1;
    if (fromSlot) {
        bank = m[5];
        slot = m[6];
        // A bank or slot the editor has no room for would only corrupt the selection.
        if (!isProgramSlot(bank, slot)) {
            return;
        }
        // During a bulk transfer the selection stays put, and each dump only fills its slot.
        if (!st.bulkTransfer) {
            st.currentProgramBank = bank;
            st.currentProgramSlot = slot;
        }
    }
    const std::size_t start = fromSlot ? kBankDumpDataStart : kEditDumpDataStart;
    const std::string data = unpackString(
        std::string(m.begin() + static_cast<std::ptrdiff_t>(start),
                    m.begin() + static_cast<std::ptrdiff_t>(start + kProgramPackedSize)));
    if (data.size() != kProgramDataSize) {
        return;
    }

    // An edit buffer dump that arrives during a bulk transfer has no slot to fill, so it is
    // dropped.
    if (st.bulkTransfer) {
        if (fromSlot) {
            m_ctx.data.programBanks[bank][slot].data = data;
            if (m_ctx.views.bulkReceive != nullptr) {
                m_ctx.views.bulkReceive->programReceived(bank, slot);
            }
        }
        return;
    }

    {
        // Replaying every value through applyParameter and applyStep reuses their refreshes and
        // history handling, and under this scope nothing is sent back.
        const DisplayOnlyScope quiet(st);
        const int part = st.currentPart;
        for (int p = 0; p < kProgramParameterCount; ++p) {
            applyParameter(part, p, byteOf(data, static_cast<std::size_t>(p)));
        }
        for (int s = 0; s < kStepCount; ++s) {
            const int cell = kFirstStepParameter + s;
            applyStep(part, s, byteOf(data, static_cast<std::size_t>(cell)));
        }
    }
    if (fromSlot) {
        m_ctx.data.programBanks[bank][slot].data = data;
    }
    // The three thumbnails are redrawn once after the replay, whichever values changed.
    if (ProgramEditorView* ed = m_ctx.views.programEditor) {
        for (int env = 1; env <= 3; ++env) {
            ed->redrawEnvelopeThumbnail(env);
        }
    }
    // The known name shows first and stays until a name reply replaces it.
    showKnownName();
    // The mono instrument does not send the name with the Program, so ask for it.
    if (st.instrumentModel == InstrumentModel::Veltrix && nameRequest == NameRequest::Ask) {
        // For an edit buffer dump this asks about whatever slot was already selected, since the
        // dump names none.
        m_ctx.outgoing.sendIfOnline(msg::requestName(st.currentProgramBank, st.currentProgramSlot));
    }
}

void ProgramStore::receiveProgramName(const Bytes& message) {
    Bytes m = message;
    if (m.empty() || m.back() != kSysExEnd) {
        m.push_back(kSysExEnd);
    }
    if (m.size() != msglen::kProgramName) {
        return;
    }
    const int bank = m[5];
    const int slot = m[6];
    if (!isProgramSlot(bank, slot)) {
        return;
    }
    std::string name(m.begin() + kNameStart, m.begin() + kNameStart + kNameLength);
    // Sixteen 127 bytes become a label, e.g. bank 1, slot 11 gives "PROGRAM B-012", which is then
    // padded like any other name.
    if (name == std::string(kNameLength, static_cast<char>(kUnsetNameChar))) {
        name = unsetName(bank, slot);
    }
    name = padName(name);
    if (m_ctx.views.programBank != nullptr) {
        m_ctx.views.programBank->setRowName(bank, slot, name);
    }
    m_ctx.data.programBanks[bank][slot].name = name;
    // The bank row and the slot record are updated even during a bulk transfer; only the editor's
    // name is left alone then.
    if (m_ctx.state().bulkTransfer) {
        if (m_ctx.views.bulkReceive != nullptr) {
            m_ctx.views.bulkReceive->nameReceived(bank, slot);
        }
        return;
    }
    // The reply's slot is not compared with the current selection; the current part takes the name
    // either way.
    m_ctx.data.editName[m_ctx.state().currentPart] = name;
    if (m_ctx.views.programEditor != nullptr) {
        m_ctx.views.programEditor->showSlotAndName("  " + slotLabel(bank, slot), name);
    }
}

void ProgramStore::showKnownName() {
    // A dump carries no name, but the slot it stands for often has one already (from a bank
    // receive, a file or an earlier name message): the editor shows it rather than a blank or
    // the previous Program's name. A name message that follows replaces it.
    const EditorState& st = m_ctx.state();
    // In Combo mode the parts play Programs of their own, not the current slot's.
    if (st.inComboMode() || !isProgramSlot(st.currentProgramBank, st.currentProgramSlot)) {
        return;
    }
    const std::string& stored = m_ctx.data
                                    .programBanks[static_cast<std::size_t>(st.currentProgramBank)]
                                                 [static_cast<std::size_t>(st.currentProgramSlot)]
                                    .name;
    // A blank stored name means none is known, so the editor keeps what it shows.
    if (stored.find_first_not_of(' ') == std::string::npos) {
        return;
    }
    const std::string name = padName(stored);
    m_ctx.data.editName[static_cast<std::size_t>(st.currentPart)] = name;
    if (m_ctx.views.programEditor != nullptr) {
        m_ctx.views.programEditor->showSlotAndName(
            "  " + slotLabel(st.currentProgramBank, st.currentProgramSlot), name);
    }
}

std::string ProgramStore::currentName() const {
    if (m_ctx.views.programEditor != nullptr) {
        // The editor's text wins, so a name typed but not yet stored is what gets sent.
        return padName(m_ctx.views.programEditor->currentName());
    }
    return padName(m_ctx.data.editName[m_ctx.state().currentPart]);
}

void ProgramStore::showName(const std::string& name) {
    const std::string padded = padName(name);
    m_ctx.data.editName[m_ctx.state().currentPart] = padded;
    if (m_ctx.views.programEditor != nullptr) {
        m_ctx.views.programEditor->showName(padded);
    }
}

void ProgramStore::sendEditBuffer() {
    sendProgramToEditBuffer(editBufferData(), currentName(), true);
}

void ProgramStore::sendEditBufferWithoutReload() {
    sendProgramToEditBuffer(editBufferData(), currentName(), false);
}

void ProgramStore::sendProgramToEditBuffer(const std::string& data, const std::string& name,
                                           bool reload) {
    if (data.size() != kProgramDataSize) {
        return; // an empty slot is not a Program
    }
    EditorState& st = m_ctx.state();
    const Bytes dump = msg::editBufferDump(data);
    // Shown before sending so that currentName returns it from now on.
    showName(name);
    if (!st.inComboMode()) {
        m_ctx.outgoing.sendIfOnline(dump);
    } else if (!st.offlineEditing) {
        // The edit buffer dump reaches only the instrument's single edit buffer, so a Combo
        // part gets its Program value by value.
        MainWindowView* main = m_ctx.views.mainWindow;
        if (main != nullptr) {
            main->setBusy(true);
        }
        // In Combo mode with OFF-LINE editing nothing is sent. Otherwise each value is preceded by
        // its own part select: two messages per parameter and per step.
        const Bytes select = msg::selectComboPart(st.currentPart);
        for (int p = 0; p < kProgramParameterCount; ++p) {
            m_ctx.outgoing.sendIfOnline(select);
            m_ctx.outgoing.sendIfOnline(
                msg::parameterChange(p, byteOf(data, static_cast<std::size_t>(p))));
        }
        for (int s = 0; s < kStepCount; ++s) {
            m_ctx.outgoing.sendIfOnline(select);
            const int cell = kFirstStepParameter + s;
            m_ctx.outgoing.sendIfOnline(
                msg::stepChange(s, byteOf(data, static_cast<std::size_t>(cell))));
        }
        if (main != nullptr) {
            main->setBusy(false);
        }
    }
    if (reload) {
        st.displayOnly = true;
        // The dump built above is an edit buffer dump, so the reload changes neither the selection
        // nor any bank record. None keeps a late name reply from replacing the given name.
        applyProgramDump(dump, NameRequest::None);
        st.displayOnly = false;
        // The reload shows the current slot's stored name; a loaded Program (a morph step, a
        // kid, a library entry) keeps its own.
        showName(name);
    }
}

void ProgramStore::writeProgramToSlot(const ProgramRecord& record, int bank, int slot) {
    if (!isProgramSlot(bank, slot)) {
        return;
    }
    // The dump is built from record.data as given. The name message carries the padded name, and
    // tellStoredName then reports any characters the instrument will replace.
    const Bytes dump = msg::programDump(bank, slot, record.data);
    ProgramRecord& target = m_ctx.data.programBanks[bank][slot];
    target.data = record.data;
    target.name = padName(record.name);
    if (m_ctx.views.programBank != nullptr) {
        m_ctx.views.programBank->setRowName(bank, slot, target.name);
    }
    m_ctx.outgoing.sendIfOnline(dump);
    m_ctx.outgoing.sendIfOnline(msg::programName(bank, slot, target.name));
    tellStoredName(m_ctx.views.status, target.name);
}

void ProgramStore::renameProgramSlot(const std::string& name, int bank, int slot) {
    if (!isProgramSlot(bank, slot)) {
        return;
    }
    const std::string padded = padName(name);
    m_ctx.data.programBanks[bank][slot].name = padded;
    if (m_ctx.views.programBank != nullptr) {
        m_ctx.views.programBank->setRowName(bank, slot, padded);
    }
    // Only the name goes out; the slot's Program data is neither changed nor resent.
    m_ctx.outgoing.sendIfOnline(msg::programName(bank, slot, padded));
    tellStoredName(m_ctx.views.status, padded);
}

} // namespace veltrix
