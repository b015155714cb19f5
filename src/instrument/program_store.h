#pragma once

// Every change of a Program value passes through here: a window edit, a knob turned on the
// instrument, a mapped controller, a received or loaded Program. The store keeps the part
// edit buffers, refreshes the windows that show the value and, unless DisplayOnly is set,
// sends the change to the instrument.

#include <array>
#include <string>

#include "instrument/bytes.h"
#include "instrument/editor_context.h"

namespace veltrix {

inline constexpr int kPartLinkCount = 2 * kPartCount;
inline constexpr int kStepLinkOffset = kPartCount; // step link of part p is flag 4 + p

class ProgramStore {
public:
    explicit ProgramStore(EditorContext& context) : m_ctx(context) {}

    void applyParameter(int part, int parameter, int value);
    void applyStep(int part, int step, int value);
    // Stores a step of the current part and shows it in the Program editor and as the
    // sequencer window's step text, but neither sends it nor moves the sequencer window's
    // slider: solo and mute change what the instrument plays, not what the user set. The
    // caller sends the edit buffer when it has stored all it changes.
    void storeStep(int step, int value);

    // The current part's buffer as 192 bytes of Program Data. Steps above their maximum are
    // lowered, in the result and in the buffer, so nothing out of range leaves the editor.
    [[nodiscard]] std::string editBufferData();

    // Dumps of opcode 2 or 3, names of opcode 17, as received; wrong lengths are ignored.
    void receiveProgramDump(const Bytes& message);
    void receiveProgramName(const Bytes& message);

    // The current part's buffer under the Program editor's name, reloaded into the windows.
    void sendEditBuffer();
    // The same send without taking the dump back into the windows, so the sequencer window's
    // sliders stay where the user left them while solo and mute change what is stored.
    void sendEditBufferWithoutReload();
    // Loads a whole Program into the instrument's edit buffer (one dump in Program mode,
    // value by value for the current part in Combo mode); with reload the editor takes it too.
    void sendProgramToEditBuffer(const std::string& data, const std::string& name, bool reload);
    void writeProgramToSlot(const ProgramRecord& record, int bank, int slot);
    void renameProgramSlot(const std::string& name, int bank, int slot);

    // Flags 0..3 link the Program parameters of parts 1..4 in Combo mode, flags 4..7 their
    // sequencer steps; the Combo editor toggles them.
    void setPartLink(int flag, bool on) { m_partLinks.at(static_cast<std::size_t>(flag)) = on; }
    [[nodiscard]] bool partLink(int flag) const {
        return m_partLinks.at(static_cast<std::size_t>(flag));
    }

    // The name the Program editor shows, or the remembered one while it does not exist.
    [[nodiscard]] std::string currentName() const;
    // Shows a name in the Program editor and remembers it for the current part.
    void showName(const std::string& name);

private:
    // A dump from the instrument asks the mono model for the slot's name; a Program loaded by
    // the editor carries its own name, which a late name reply must not replace.
    enum class NameRequest { Ask, None };
    void applyProgramDump(const Bytes& message, NameRequest nameRequest);
    // False when nothing is to be shown or sent: a bad part or step, or a part not current.
    bool storeAndShowStep(int part, int step, int value);
    // Shows the current slot's stored name with its label, when it has one.
    void showKnownName();
    void sendLinked(int linkOffset, const Bytes& change, int cell, int value);
    void showParameterRefreshes(int parameter, int value, bool displayOnly);
    // The edit history of the part: the user's change is written, one from outside clears it.
    void noteChange(int part, int cell, int oldValue, int newValue);

    EditorContext& m_ctx;
    std::array<bool, kPartLinkCount> m_partLinks{};
};

} // namespace veltrix
