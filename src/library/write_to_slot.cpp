/*
 * Writes an edit buffer into a Program or Combo slot, and finds the Combo parts that play a given
 * Program slot. Each writer first checks the slot is in range and does nothing otherwise, then
 * creates a "Write" BankCommand on the bank history for its bank window, marked as sent unless
 * offline editing is on, and only then changes the stores.
 */
#include "library/write_to_slot.h"

#include "instrument/slot_range.h"

namespace veltrix {

std::vector<std::string> combosUsingProgram(const ComboBanks& combos, int bank, int slot) {
    std::vector<std::string> uses;
    for (int b = 0; b < kComboBankCount; ++b) {
        for (int s = 0; s < kSlotsPerBank; ++s) {
            const ComboRecord& combo =
                combos[static_cast<std::size_t>(b)][static_cast<std::size_t>(s)];
            if (combo.isEmpty()) {
                continue;
            }
            for (int part = 0; part < kPartCount; ++part) {
                const auto at = [&combo, part](int setting) {
                    // Each part owns kComboSettingsPerPart consecutive settings, so part 2's
                    // setting s sits at 2 * kComboSettingsPerPart + s; reading it as unsigned char
                    // makes bytes above 127 compare as 128 to 255, not as negative values.
                    return static_cast<unsigned char>(combo.data[static_cast<std::size_t>(
                        part * kComboSettingsPerPart + setting)]);
                };
                if (at(combo::kProgramSlot) == slot && at(combo::kProgramBank) == bank) {
                    // Every matching part adds its own line, so the list follows bank, slot and
                    // part order.
                    uses.push_back(slotLabel(b, s) + " " +
                                   combo.data.substr(kComboNameOffset, kNameLength) +
                                   " Chn: " + std::to_string(part + 1));
                }
            }
        }
    }
    return uses;
}

void writeEditBufferToSlot(EditorContext& context, Stores& stores, const std::string& name,
                           int bank, int slot) {
    if (!isProgramSlot(bank, slot)) {
        return;
    }
    ProgramRecord record;
    record.data = stores.program.editBufferData();
    record.name = padName(name);
    const EditorState& st = context.state();
    BankCommand command(context.history.banks, BankWindow::ProgramBank,
                        {BankContainerKind::ProgramBank, bank}, "Write");
    command.markSent(!st.offlineEditing);
    // Only a Poly instrument in Combo mode gets its current part pointed at the destination, bank
    // before number, and that happens before the Program itself is written.
    if (st.isPoly() && st.inComboMode()) {
        stores.combo.applyComboValue(st.currentPart, combo::kProgramBank, bank);
        stores.combo.applyComboValue(st.currentPart, combo::kProgramSlot, slot);
    }
    stores.program.writeProgramToSlot(record, bank, slot);
    stores.program.showName(record.name);
}

void writeComboEditBufferToSlot(EditorContext& context, Stores& stores, const std::string& name,
                                int bank, int slot) {
    if (!isComboSlot(bank, slot)) {
        return;
    }
    const std::string padded = padName(name);
    BankCommand command(context.history.banks, BankWindow::ComboBank,
                        {BankContainerKind::ComboBank, bank}, "Write");
    command.markSent(!context.state().offlineEditing);
    auto& nameCells = context.data.comboEditBuffer[kComboNameSection];
    for (int i = 0; i < kNameLength; ++i) {
        // Each character goes through unsigned char so a byte above 127 is stored as 128 to 255
        // rather than as a negative cell.
        nameCells[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(
            static_cast<unsigned char>(padded[static_cast<std::size_t>(i)]));
    }
    ComboRecord record;
    // Read after the name cells are set, so the dump carries the new name.
    record.data = stores.combo.comboEditBufferData();
    record.name = padded;
    stores.combo.writeComboToSlot(record, bank, slot);
    // Without an open Combo editor view, only the store and bank window learn the name.
    if (context.views.comboEditor != nullptr) {
        context.views.comboEditor->showName(padded);
    }
    stores.combo.comboEditBufferWrittenTo(bank, slot);
}

} // namespace veltrix
