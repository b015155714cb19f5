/*
 * Keeps the Combo edit buffer, the Combo banks and the Program/Combo mode in step with the Combo
 * editor, the Combo bank window and the instrument. Values of the edit buffer are changed one at a
 * time through applyComboValue, which stores the value, records or clears its undo history,
 * redraws the part's cells and sends it unless DisplayOnly is set; receiveComboDump and sendCombo
 * feed whole Combos through it value by value. On entering Combo mode, m_initialCombo and the two
 * awaiting flags drive a two-step fetch: first the Main Settings, then the Combo slot they name.
 * m_shownSlot holds the bank slot the buffer's contents came from, if any, and showOrigin displays
 * it.
 */
#include "instrument/combo_store.h"

#include <cstdio>
#include <optional>

#include "instrument/codec.h"
#include "instrument/main_settings_store.h"
#include "instrument/messages.h"
#include "instrument/name_characters.h"
#include "instrument/slot_range.h"

namespace veltrix {

namespace {

// The packed Combo data follows the header bytes; the bank and slot sit just before it at
// positions 5 and 6.
constexpr std::size_t kComboDumpDataStart = 7; // position 8

// Zero-pads to three digits, so slot index 0 shown as value 1 becomes "001".
std::string threeDigits(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%03d", n);
    return buf;
}

} // namespace

// The Program slot and bank are formatted here because they index the editor's banks; every other
// setting is left to the catalogue, which may have no text.
std::optional<std::string> ComboStore::shortText(int setting, int value) const {
    if (setting == combo::kProgramSlot) {
        // An out-of-range slot gives no text, so the grid cell keeps its old content.
        if (value < 0 || value >= kSlotsPerBank) {
            return std::nullopt;
        }
        return threeDigits(value + 1);
    }
    if (setting == combo::kProgramBank) {
        if (value < 0 || value >= kProgramBankCount) {
            return std::nullopt;
        }
        // Bank 0 shows as "A" and bank 2 as "C".
        return std::string(1, static_cast<char>('A' + value));
    }
    return m_ctx.catalogue.comboShortText(setting, value);
}

// Returns null when the part's bank or slot setting lies outside the editor's Program banks;
// callers then leave the Program name alone.
const ProgramRecord* ComboStore::partProgram(int part) const {
    const auto& settings = m_ctx.data.comboEditBuffer[static_cast<std::size_t>(part)];
    const int bank = settings[combo::kProgramBank];
    const int slot = settings[combo::kProgramSlot];
    if (bank < 0 || bank >= kProgramBankCount || slot < 0 || slot >= kSlotsPerBank) {
        return nullptr;
    }
    return &m_ctx.data.programBanks[bank][slot];
}

// Out-of-range sections or settings are dropped before anything is applied, so nothing is
// recorded, redrawn or sent.
void ComboStore::applyComboValue(int q, int n, int v) {
    if (q < 0 || q >= kComboSectionCount || n < 0 || n >= kComboSettingsPerPart) {
        return;
    }
    // Queued incoming changes must land before the old value is read; otherwise the history would
    // record a value the instrument has already replaced.
    m_ctx.beforeUserEdit();
    EditorState& st = m_ctx.state();
    // Any stored value, including one received from the instrument, ends the initial Combo, so
    // switchMode will not fetch over it.
    m_initialCombo = false;
    const int old = m_ctx.data.comboEditBuffer[q][n];
    m_ctx.data.comboEditBuffer[q][n] = static_cast<std::int16_t>(v);
    const HistoryId id{HistoryObject::Combo, 0};
    // A received value clears the Combo's undo history only if it actually changes the cell;
    // repeated identical values leave the history intact.
    if (st.displayOnly) {
        if (old != v) {
            m_ctx.history.outsideChange(id);
        }
    } else {
        // Section 4 holds the name characters, so each of them is labelled "Combo Name" rather
        // than with a part setting.
        const std::string name = q < kPartCount ? "Part " + std::to_string(q + 1) + " " +
                                                      m_ctx.catalogue.comboSetting(n).name
                                                : std::string("Combo Name");
        // The cell is 16 times the section plus the setting, so section 2, setting 5 becomes cell
        // 37.
        m_ctx.history.userChange(id, q * kComboSettingsPerPart + n, old, v, name);
    }

    ComboEditorView* ed = m_ctx.views.comboEditor;
    if (q < kPartCount && ed != nullptr) {
        const ComboSettingInfo& info = m_ctx.catalogue.comboSetting(n);
        const auto text = shortText(n, v);
        // Key and velocity limits are drawn as zone lines rather than grid text; the lower setting
        // gives index 0 and the upper one index 1.
        if (n == combo::kLowKey || n == combo::kHighKey) {
            ed->SetZoneLines(n - combo::kLowKey, q, v);
        } else if (n == combo::kLowVelocity || n == combo::kHighVelocity) {
            ed->SetVelLines(n - combo::kLowVelocity, q, v);
        } else if (text) {
            ed->setGridCell(q, info.gridRow, *text);
        }
        // A new bank or slot changes which Program the part plays, so its name column is refreshed
        // from the editor's bank.
        if (n == combo::kProgramSlot || n == combo::kProgramBank) {
            if (const ProgramRecord* program = partProgram(q)) {
                ed->setGridCell(q, kComboProgramNameColumn, program->name);
            }
        }
        // The parameter label is updated only when the catalogue has a long text for this value.
        if (auto longText = m_ctx.catalogue.comboLongText(n, v)) {
            ed->setParameterLabel("Chn: " + std::to_string(q + 1) + " - " + info.name + " -> " +
                                  *longText);
        }
        // The value readout follows only the setting selected in the editor; the slider is moved
        // only for received values, because a user edit comes from the slider already.
        if (ed->selectedSetting() == n) {
            if (text) {
                ed->showPartValue(q, *text);
            }
            if (st.displayOnly) {
                ed->setPartSlider(q, v);
            }
        }
    }
    // Values applied under DisplayOnly, such as dump contents or replayed loads, are never echoed
    // back to the instrument.
    if (!st.displayOnly) {
        m_ctx.outgoing.sendIfOnline(msg::comboChange(q, n, v));
    }
}

// The selection is sent before the quiet refill, so the instrument learns of it even though the
// parameters themselves are not sent again.
void ComboStore::selectPart(int p) {
    if (p < 0 || p >= kPartCount) {
        return;
    }
    EditorState& st = m_ctx.state();
    st.currentPart = p;
    if (m_ctx.views.comboEditor != nullptr) {
        m_ctx.views.comboEditor->movePartMarker(p);
    }
    if (!st.displayOnly) {
        m_ctx.outgoing.sendIfOnline(msg::selectComboPart(p));
    }
    // Refilling the Program windows under DisplayOnly only redraws them; none of the part's
    // parameters or steps are sent back.
    const DisplayOnlyScope quiet(st);
    const EditBuffer buffer = m_ctx.data.editBuffers[p];
    // Parameters come first, then the steps, which the buffer holds from kFirstStepParameter
    // onward.
    for (int i = 0; i < kProgramParameterCount; ++i) {
        m_programs.applyParameter(p, i, buffer[i]);
    }
    for (int s = 0; s < kStepCount; ++s) {
        m_programs.applyStep(p, s, buffer[kFirstStepParameter + s]);
    }
    if (const ProgramRecord* program = partProgram(p)) {
        m_programs.showName(program->name);
    }
}

// Any mode other than 1 counts as Program mode; entering is worked out before the state changes,
// so re-selecting Combo mode does not start a second fetch.
void ComboStore::switchMode(int m) {
    EditorState& st = m_ctx.state();
    const bool entering = st.comboMode != 1 && m == 1;
    st.comboMode = m == 1 ? 1 : 0;
    if (m_ctx.views.mainWindow != nullptr) {
        m_ctx.views.mainWindow->arrangeForMode(st.comboMode);
    }
    // Leaving Combo mode drops any fetch still pending, and part 0 becomes the current part.
    if (st.comboMode == 0) {
        m_awaitingCurrentCombo = false;
        m_awaitingComboDump = false;
        selectPart(0);
    }
    if (!st.displayOnly) {
        m_ctx.outgoing.sendIfOnline(msg::switchMode(st.comboMode));
    }
    if (entering) {
        showOrigin(currentName());
        // The instrument plays the Combo its Main Settings name; the editor's own idea of the
        // current slot may be nothing but its start-up value. A mode change that came from
        // the instrument sends nothing back.
        if (m_initialCombo && !st.offlineEditing && !st.displayOnly) {
            m_awaitingCurrentCombo = true;
            m_ctx.outgoing.sendIfOnline(msg::requestMainSettings());
        }
    }
}

// Does nothing unless switchMode asked for these Main Settings; the flag is cleared before the
// second request, so a later Main Settings dump does not trigger it again.
void ComboStore::mainSettingsReceived() {
    if (!m_awaitingCurrentCombo) {
        return;
    }
    m_awaitingCurrentCombo = false;
    const int bank = m_ctx.data.mainSettings[mainsetting::kComboBank];
    const int slot = m_ctx.data.mainSettings[mainsetting::kComboSlot];
    // The conditions are checked again because the user may have edited the Combo or left Combo
    // mode while the Main Settings were on their way.
    if (m_initialCombo && m_ctx.state().inComboMode() && isComboSlot(bank, slot)) {
        m_awaitingComboDump = true;
        m_ctx.outgoing.sendIfOnline(msg::requestCombo(bank, slot));
    }
}

// With a known slot the editor shows its label, for example "  B005", and no origin note; the bank
// window marks that row, or marks none when bank and slot are -1.
void ComboStore::showOrigin(const std::string& name) {
    if (m_ctx.views.comboEditor != nullptr) {
        if (m_shownSlot) {
            m_ctx.views.comboEditor->showSlotAndName(
                "  " + slotLabel(m_shownSlot->bank, m_shownSlot->slot), name);
            m_ctx.views.comboEditor->showOrigin({});
        } else {
            // A Combo from a file or the clipboard is no slot's either, but it is not the
            // initial one.
            m_ctx.views.comboEditor->showSlotAndName({}, name);
            m_ctx.views.comboEditor->showOrigin(m_initialCombo ? kComboNotFromInstrument : "");
        }
    }
    if (m_ctx.views.comboBank != nullptr) {
        m_ctx.views.comboBank->markShownSlot(m_shownSlot ? m_shownSlot->bank : -1,
                                             m_shownSlot ? m_shownSlot->slot : -1);
    }
}

// Ignores anything that is not a valid Combo slot, so m_shownSlot never names a slot outside the
// banks.
void ComboStore::comboEditBufferWrittenTo(int bank, int slot) {
    if (!isComboSlot(bank, slot)) {
        return;
    }
    m_shownSlot = ComboSlotRef{bank, slot};
    showOrigin(currentName());
}

std::string ComboStore::comboEditBufferData() const {
    return dataFromComboEditBuffer(m_ctx.data.comboEditBuffer);
}

// Prefers the name the editor's field shows, padded to 16 characters; with no editor it takes the
// name bytes of the edit buffer.
std::string ComboStore::currentName() const {
    if (m_ctx.views.comboEditor != nullptr) {
        return padName(m_ctx.views.comboEditor->currentName());
    }
    return comboEditBufferData().substr(kComboNameOffset, kNameLength);
}

// Works on a copy, so the caller's message is not changed when its end byte is added.
void ComboStore::receiveComboDump(const Bytes& message) {
    Bytes m = message;
    // A message that arrives without its closing byte gets one, so the length check below sees the
    // full dump length.
    if (m.empty() || m.back() != kSysExEnd) {
        m.push_back(kSysExEnd);
    }
    // The instrument's own Combo edit buffer (98 bytes) carries no slot; it is not used.
    if (m.size() != msglen::kComboDump) {
        return;
    }
    // Bank and slot are checked before the data is unpacked, so a dump for an unknown slot changes
    // nothing.
    const int bank = m[5];
    const int slot = m[6];
    if (!isComboSlot(bank, slot)) {
        return;
    }
    // Only the packed span after the header is unpacked; unpackString gives a wrong-sized result
    // for any other length, and that is caught by the size check.
    const std::string data = unpackString(std::string(
        m.begin() + kComboDumpDataStart,
        m.begin() + static_cast<std::ptrdiff_t>(kComboDumpDataStart + kComboPackedSize)));
    if (data.size() != kComboDataSize) {
        return;
    }
    EditorState& st = m_ctx.state();
    const DisplayOnlyScope quiet(st);
    // During a bulk transfer the dump goes only into the bank slot; the edit buffer and the
    // current Combo bank and slot are left as they were.
    if (!st.bulkTransfer) {
        st.currentComboBank = bank;
        st.currentComboSlot = slot;
        for (int i = 0; i < kComboDataSize; ++i) {
            applyComboValue(i / kComboSettingsPerPart, i % kComboSettingsPerPart,
                            static_cast<std::uint8_t>(data[static_cast<std::size_t>(i)]));
        }
    }
    const std::string name = data.substr(kComboNameOffset, kNameLength);
    if (m_ctx.views.comboBank != nullptr) {
        m_ctx.views.comboBank->setRowName(bank, slot, name);
    }
    ComboRecord& target = m_ctx.data.comboBanks[bank][slot];
    target.data = data;
    target.name = name;
    // A bulk transfer returns here, so the awaiting-dump flag and the shown slot are left for the
    // Combo the editor actually fetched.
    if (st.bulkTransfer) {
        if (m_ctx.views.bulkReceive != nullptr) {
            m_ctx.views.bulkReceive->comboReceived(bank, slot);
        }
        return;
    }
    m_shownSlot = ComboSlotRef{bank, slot};
    m_awaitingComboDump = false;
    showOrigin(name);
    // The parts play Programs from the editor's own banks; a part whose slot is empty keeps
    // the buffer it had.
    for (int i = 0; i < kPartCount; ++i) {
        const ProgramRecord* program = partProgram(i);
        if (program != nullptr && !program->isEmpty()) {
            const EditBuffer loaded = editBufferFromData(program->data);
            if (loaded != m_ctx.data.editBuffers[i]) {
                m_ctx.history.outsideChange({HistoryObject::Program, i});
            }
            m_ctx.data.editBuffers[i] = loaded;
        }
    }
    selectPart(0);
}

// The name is shown first, even when the data has the wrong size and nothing else happens.
void ComboStore::sendCombo(const std::string& data, const std::string& name) {
    if (m_ctx.views.comboEditor != nullptr) {
        m_ctx.views.comboEditor->showName(padName(name));
    }
    if (data.size() != kComboDataSize) {
        return;
    }
    EditorState& st = m_ctx.state();
    // Off-line, or in Program mode where the instrument plays no Combo, nothing goes out; the
    // Combo is loaded all the same, so what the editor shows and later writes is this Combo.
    const bool sends = !st.offlineEditing && st.inComboMode();
    // No main window while nothing is sent, so the busy state is set only around Combos that go
    // out.
    MainWindowView* main = sends ? m_ctx.views.mainWindow : nullptr;
    if (main != nullptr) {
        main->setBusy(true);
    }
    {
        // Another Combo loaded: not an edit to undo, and the old history no longer applies.
        const EditHistories::Replay notAnEdit(m_ctx.history);
        // Without DisplayOnly every value is sent one by one; with it the buffer is only filled
        // and redrawn.
        std::optional<DisplayOnlyScope> quiet;
        if (!sends) {
            quiet.emplace(st);
        }
        for (int i = 0; i < kComboDataSize; ++i) {
            applyComboValue(i / kComboSettingsPerPart, i % kComboSettingsPerPart,
                            static_cast<std::uint8_t>(data[static_cast<std::size_t>(i)]));
        }
    }
    // The history is cleared after the Replay scope ends; while Replay is active, clear requests
    // from outsideChange are ignored.
    m_ctx.history.clear({HistoryObject::Combo, 0});
    if (main != nullptr) {
        main->setBusy(false);
    }
    // The buffer no longer holds what a slot of the instrument sent: nothing labels it so.
    m_shownSlot.reset();
    showOrigin(padName(name));
}

// Stores the record in the editor's bank, updates its row and sends it as a dump of that slot; the
// Combo edit buffer is left as it is.
void ComboStore::writeComboToSlot(const ComboRecord& record, int bank, int slot) {
    if (!isComboSlot(bank, slot)) {
        return;
    }
    // The dump is built from the record's own data before the bank copy is replaced.
    const Bytes dump = msg::comboDump(bank, slot, comboDataAsSent(record.data));
    ComboRecord& target = m_ctx.data.comboBanks[bank][slot];
    target.data = record.data;
    target.name = padName(record.name);
    if (m_ctx.views.comboBank != nullptr) {
        m_ctx.views.comboBank->setRowName(bank, slot, target.name);
    }
    m_ctx.outgoing.sendIfOnline(dump);
    // The status shows the name held in the data bytes when the data has its full size, and the
    // padded record name otherwise.
    tellStoredName(m_ctx.views.status, target.data.size() == kComboDataSize
                                           ? target.data.substr(kComboNameOffset, kNameLength)
                                           : target.name);
}

// Works on a copy of the slot record, so the bank changes only through writeComboToSlot or the
// empty-slot branch.
void ComboStore::renameComboSlot(const std::string& name, int bank, int slot) {
    if (!isComboSlot(bank, slot)) {
        return;
    }
    const std::string padded = padName(name);
    ComboRecord record = m_ctx.data.comboBanks[bank][slot];
    record.name = padded;
    // The emptiness check uses the record's data, since the name was already replaced in the copy.
    if (record.isEmpty()) {
        // No Combo to send: keep the name for the slot and its row only.
        m_ctx.data.comboBanks[bank][slot].name = padded;
        if (m_ctx.views.comboBank != nullptr) {
            m_ctx.views.comboBank->setRowName(bank, slot, padded);
        }
        return;
    }
    // The name is also written into the data's name bytes, so the dump that is sent carries the
    // new name.
    record.data.replace(kComboNameOffset, kNameLength, padded);
    writeComboToSlot(record, bank, slot);
}

} // namespace veltrix
