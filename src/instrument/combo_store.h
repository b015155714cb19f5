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
// What the Combo editor says while the Combo it shows came from no slot of the instrument.
inline constexpr const char* kComboNotFromInstrument = "Initial Combo, not from the instrument";

// A Combo bank slot: bank 0..2, slot 0..127.
struct ComboSlotRef {
    int bank = 0;
    int slot = 0;
    bool operator==(const ComboSlotRef&) const = default;
};

class ComboStore {
public:
    ComboStore(EditorContext& context, ProgramStore& programs)
        : m_ctx(context), m_programs(programs) {}

    // section 0..3 a part, 4 the name characters; setting 0..15.
    void applyComboValue(int section, int setting, int value);
    // Makes part 0..3 current and refills every editing window with its edit buffer.
    void selectPart(int part);
    // 0 Program mode, 1 Combo mode. Entering Combo mode on-line while the editor still holds
    // the initial Combo it started with asks the instrument which Combo it plays (its Main
    // Settings name the slot) and then for that Combo. A Combo the editor already has (loaded,
    // received or edited and sent) is kept.
    void switchMode(int comboMode);
    // True from that request until the Combo has arrived or the mode was left.
    [[nodiscard]] bool fetchingCurrentCombo() const {
        return m_awaitingCurrentCombo || m_awaitingComboDump;
    }
    // A whole Main Settings dump has been applied: if Combo mode was just entered, the slot it
    // names is asked for.
    void mainSettingsReceived();

    // The slot the Combo in the Combo edit buffer came from, or nothing while it is the
    // initial Combo the editor started with. Nothing is labelled with a slot it did not come
    // from, and a write does not propose one.
    [[nodiscard]] std::optional<ComboSlotRef> shownSlot() const { return m_shownSlot; }
    // The Combo edit buffer was written into (bank, slot): that slot now holds it.
    void comboEditBufferWrittenTo(int bank, int slot);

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
    void showOrigin(const std::string& name);

    EditorContext& m_ctx;
    ProgramStore& m_programs;
    std::optional<ComboSlotRef> m_shownSlot;
    bool m_awaitingCurrentCombo = false; // the Main Settings that name it
    bool m_awaitingComboDump = false;    // the Combo itself
    bool m_initialCombo = true;          // nothing has been put into the Combo edit buffer yet
};

} // namespace veltrix
