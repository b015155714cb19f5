#pragma once

// What the stores ask of the windows. Each window kind that a store refreshes implements one
// of these small interfaces and registers itself in the Views registry when it is created
// (and clears its entry when destroyed). A null entry is a window that does not exist yet;
// the store then skips that refresh and carries on storing and sending.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "instrument/instrument_data.h"

namespace veltrix {

// The Program editor (SndM): every stored change of the current part ends here.
class ProgramEditorView {
public:
    virtual ~ProgramEditorView() = default;
    // displayOnly: the value came from the instrument, a file or a whole-Program load, so the
    // slider must follow; otherwise the user's own control is already there.
    virtual void refreshParameter(int parameter, int value, bool displayOnly) = 0;
    virtual void refreshStep(int step, int value) = 0;
    virtual void showSlotAndName(const std::string& slotText, const std::string& name) = 0;
    virtual void showName(const std::string& name) = 0;
    // The name panel, blank-padded to 16 characters; it travels with every whole-Program send.
    [[nodiscard]] virtual std::string currentName() const = 0;
    virtual void redrawEnvelopeThumbnail(int envelope) = 0; // 1 filter, 2 VCA, 3 envelope 3
    // The MIDI clock follower's marker under the step cells; shown while the instrument's
    // sequencer runs.
    virtual void placeSongPointer(int step) = 0;
    virtual void setSongPointerVisible(bool visible) = 0;
};

// The sequencer editor (SeqF). Refreshed only while it is open.
class SequencerView {
public:
    virtual ~SequencerView() = default;
    [[nodiscard]] virtual bool isOpen() const = 0;
    virtual void showStepText(int step, const std::string& text) = 0;
    virtual void setStepSlider(int step, int value) = 0;
    // Parameters 54, 56..59, 66, 67, 73..75, 77..79.
    virtual void showParameterText(int parameter, const std::string& text) = 0;
    virtual void setParameterSlider(int parameter, int value) = 0;
    // The song-pointer marker, moved by the MIDI clock follower to the column of a step while
    // the instrument's sequencer runs.
    virtual void placeSongPointer(int step) = 0;
    virtual void setSongPointerVisible(bool visible) = 0;
};

// One envelope editor (CN_env1..3). Its value texts are kept up to date once it has been shown.
class EnvelopeView {
public:
    virtual ~EnvelopeView() = default;
    [[nodiscard]] virtual bool hasBeenShown() const = 0;
    virtual void showParameterText(int parameter, const std::string& text) = 0;
};

inline constexpr int kFilterEnvelope = 0;
inline constexpr int kVcaEnvelope = 1;
inline constexpr int kThirdEnvelope = 2;
inline constexpr int kEnvelopeEditorCount = 3;

// The Wave Shape editor (WavTab). Refreshed only while it is open.
class WaveEditorView {
public:
    virtual ~WaveEditorView() = default;
    [[nodiscard]] virtual bool isOpen() const = 0;
    // The user-wave caption for oscillator shape parameter 10 or 14.
    virtual void showUserWaveLabel(int shapeParameter, const std::string& text) = 0;
    virtual void redrawSmallDisplay(int wave) = 0; // UpdateLittleWave
    virtual void redrawLargeDisplay() = 0;         // BigWave
};

// The Program bank window (SndB).
class ProgramBankView {
public:
    virtual ~ProgramBankView() = default;
    virtual void setRowName(int bank, int slot, const std::string& name) = 0;
    // Button of the bank orange, the others light grey; the bank's list to the front.
    virtual void showCurrentBank(int bank) = 0;
    // Moves a bank list's selection to a slot exactly as the user's click does (the slot is
    // called up); with hold set only the selection and the bold move and nothing is sent.
    virtual void selectSlot(int bank, int slot, bool hold) = 0;
};

// The Combo editor (Combo).
class ComboEditorView {
public:
    virtual ~ComboEditorView() = default;
    // gridPosition is the setting's grid position from the catalogue; 3 is the part's
    // Program name.
    virtual void setGridCell(int part, int gridPosition, const std::string& text) = 0;
    virtual void SetZoneLines(int which, int part, int key) = 0;     // which: 0 low, 1 high
    virtual void SetVelLines(int which, int part, int velocity) = 0; // which: 0 low, 1 high
    virtual void setParameterLabel(const std::string& text) = 0;
    // The setting the four part sliders serve, or -1 before one is chosen.
    [[nodiscard]] virtual int selectedSetting() const = 0;
    virtual void showPartValue(int part, const std::string& text) = 0;
    virtual void setPartSlider(int part, int value) = 0;
    virtual void movePartMarker(int part) = 0;
    virtual void showSlotAndName(const std::string& slotText, const std::string& name) = 0;
    virtual void showName(const std::string& name) = 0;
    // The name panel: the Combo's name, which the write dialog proposes.
    [[nodiscard]] virtual std::string currentName() const = 0;
    // What the editor says about where the shown Combo came from; empty when it came from the
    // slot the slot label names.
    virtual void showOrigin(const std::string& notice) { (void)notice; }
};

// The Combo bank window (CmbB).
class ComboBankView {
public:
    virtual ~ComboBankView() = default;
    virtual void setRowName(int bank, int slot, const std::string& name) = 0;
    virtual void showCurrentBank(int bank) = 0;
    // The row of the Combo the Combo editor shows; a bank of -1 marks none.
    virtual void markShownSlot(int bank, int slot) {
        (void)bank;
        (void)slot;
    }
};

// The Main Settings window (Glb).
class MainSettingsView {
public:
    virtual ~MainSettingsView() = default;
    virtual void setValueText(int index, const std::string& text) = 0;
    virtual void setSlider(int index, int value) = 0; // index 2 is the vertical one
    virtual void setCheckBox(int index, bool on) = 0; // index 6 or 8
    // Chosen button red, the others black.
    virtual void markProgramBank(int bank) = 0;
    virtual void markComboBank(int bank) = 0;
};

// The controller sliders window (CCEmu). Refreshed only while it is open.
class CcSlidersView {
public:
    virtual ~CcSlidersView() = default;
    [[nodiscard]] virtual bool isOpen() const = 0;
    virtual void setMainChannelText(const std::string& text) = 0;
};

// The main window's status line.
class StatusView {
public:
    virtual ~StatusView() = default;
    virtual void showFieldA(const std::string& text) = 0; // last MIDI message
    virtual void showFieldB(const std::string& text) = 0; // last parameter change
    virtual void setLevel(int value) = 0;                 // data 2 of the last keyboard message
};

// The main window's arrangement of the editing windows.
class MainWindowView {
public:
    virtual ~MainWindowView() = default;
    // 1: Combo bank window, Combo editor and Combo commands shown; 0: moved out of view and
    // hidden.
    virtual void arrangeForMode(int comboMode) = 0;
    virtual void setBusy(bool busy) = 0; // the busy mouse pointer
};

// The bulk receive window while a job runs: every reply stored during BulkTransfer is
// reported here so the job can request the next item.
class BulkReceiveView {
public:
    virtual ~BulkReceiveView() = default;
    virtual void programReceived(int bank, int slot) = 0;
    virtual void nameReceived(int bank, int slot) = 0;
    virtual void comboReceived(int bank, int slot) = 0;
    virtual void waveReceived(int wave) = 0;
};

// The phantom banks window (PhanSnd), as the Program bank window's drop reads it.
class PhantomBanksView {
public:
    virtual ~PhantomBanksView() = default;
    // Its main-menu item was checked when it first opened; phantom drags can only come after.
    [[nodiscard]] virtual bool hasBeenOpened() const = 0;
    [[nodiscard]] virtual bool dragAndReplace() const = 0;
    // The Program of the phantom grid's selected row, when that row holds one.
    [[nodiscard]] virtual std::optional<ProgramRecord> selectedProgram() const = 0;
};

// The Program genetics window (SndMut), as the bank window, the phantom banks and the library
// read its offspring.
class GeneticsView {
public:
    virtual ~GeneticsView() = default;
    [[nodiscard]] virtual bool isOpen() const = 0;
    [[nodiscard]] virtual bool autoWrite() const = 0;
    [[nodiscard]] virtual std::optional<ProgramRecord> selectedKid() const = 0;
    // The top offspring picked up when its drag began.
    [[nodiscard]] virtual std::optional<ProgramRecord> dragRecord() const = 0;
    // The whole top-offspring list in list order.
    [[nodiscard]] virtual std::vector<ProgramRecord> topOffspring() const = 0;
};

// The Morpher (Morpher), as the controller map moves it.
class MorpherView {
public:
    virtual ~MorpherView() = default;
    // True while the Morpher is the active window, follows a controller, and that controller
    // is number `controller` on channel `channel` (0..15).
    [[nodiscard]] virtual bool followsController(int channel, int controller) const = 0;
    virtual void setMorphPosition(int percent) = 0; // 0..100, applied as a slider move
};

// The Program library window (QBank), as other windows add to it.
class LibraryView {
public:
    virtual ~LibraryView() = default;
    // The current part's edit buffer under the editor's name, into the current category.
    virtual void addEditBuffer() = 0;
};

// Not owned; every entry may be null.
struct Views {
    ProgramEditorView* programEditor = nullptr;
    SequencerView* sequencer = nullptr;
    std::array<EnvelopeView*, kEnvelopeEditorCount> envelopes{};
    WaveEditorView* waveEditor = nullptr;
    ProgramBankView* programBank = nullptr;
    ComboEditorView* comboEditor = nullptr;
    ComboBankView* comboBank = nullptr;
    MainSettingsView* mainSettings = nullptr;
    CcSlidersView* ccSliders = nullptr;
    StatusView* status = nullptr;
    MainWindowView* mainWindow = nullptr;
    BulkReceiveView* bulkReceive = nullptr;
    PhantomBanksView* phantomBanks = nullptr;
    GeneticsView* genetics = nullptr;
    MorpherView* morpher = nullptr;
    LibraryView* library = nullptr;

    [[nodiscard]] SequencerView* openSequencer() const {
        return sequencer != nullptr && sequencer->isOpen() ? sequencer : nullptr;
    }
    [[nodiscard]] WaveEditorView* openWaveEditor() const {
        return waveEditor != nullptr && waveEditor->isOpen() ? waveEditor : nullptr;
    }
    [[nodiscard]] GeneticsView* openGenetics() const {
        return genetics != nullptr && genetics->isOpen() ? genetics : nullptr;
    }
    [[nodiscard]] CcSlidersView* openCcSliders() const {
        return ccSliders != nullptr && ccSliders->isOpen() ? ccSliders : nullptr;
    }
    [[nodiscard]] EnvelopeView* shownEnvelope(int which) const {
        EnvelopeView* e = envelopes[static_cast<std::size_t>(which)];
        return e != nullptr && e->hasBeenShown() ? e : nullptr;
    }
    // The MIDI clock follower moves, shows and hides the step markers of the Program editor
    // and, while it is open, of the sequencer window.
    void moveStepPointers(int step) const {
        if (programEditor != nullptr) {
            programEditor->placeSongPointer(step);
        }
        if (SequencerView* s = openSequencer()) {
            s->placeSongPointer(step);
        }
    }
    void showStepPointers(bool shown) const {
        if (programEditor != nullptr) {
            programEditor->setSongPointerVisible(shown);
        }
        if (SequencerView* s = openSequencer()) {
            s->setSongPointerVisible(shown);
        }
    }
    void showFieldB(const std::string& text) const {
        if (status != nullptr) {
            status->showFieldB(text);
        }
    }
};

} // namespace veltrix
