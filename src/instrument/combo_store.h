#pragma once

// The Poly-Veltrix Combo: the Combo edit buffer and banks, the switch between Program mode
// and Combo mode, and the part being edited. Single settings are stored, shown in the Combo
// editor and sent unless DisplayOnly is set.

#include <optional>
#include <string>

#include "instrument/bytes.h"
#include "instrument/editor_context.h"
#include "instrument/program_store.h"

namespace veltrix {

inline constexpr int kComboNameSection = kPartCount; // section 4 holds the name characters
inline constexpr int kComboProgramNameColumn = 3;    // grid position of a part's Program name

class ComboStore {
public:
    ComboStore(EditorContext& context, ProgramStore& programs)
        : m_ctx(context), m_programs(programs) {}

    // section 0..3 a part, 4 the name characters; setting 0..15.
    void applyComboValue(int section, int setting, int value);
    // Makes part 0..3 current and refills every editing window with its edit buffer.
    void selectPart(int part);
    void switchMode(int comboMode); // 0 Program mode, 1 Combo mode

    [[nodiscard]] std::string comboEditBufferData() const;
    // The Combo's name as the Combo editor shows it, 16 characters.
    [[nodiscard]] std::string currentName() const;

    // Opcode 34: 100 bytes from a bank slot are used, 98 (the edit buffer) are not.
    void receiveComboDump(const Bytes& message);

    // Sends a Combo setting by setting in Combo mode; in Program mode only the name is shown.
    void sendCombo(const std::string& data, const std::string& name);
    void writeComboToSlot(const ComboRecord& record, int bank, int slot);
    void renameComboSlot(const std::string& name, int bank, int slot);

    // Cell texts of a part setting: the Program as its slot number, the bank as its letter,
    // every other setting as its short value text. Nothing where no text exists.
    [[nodiscard]] std::optional<std::string> shortText(int setting, int value) const;

private:
    [[nodiscard]] const ProgramRecord* partProgram(int part) const;

    EditorContext& m_ctx;
    ProgramStore& m_programs;
};

} // namespace veltrix
