/*
 * Stub views that count each refresh in one shared RefreshCount instead of drawing anything.
 * NullWindows owns the counter and one stub of each view kind, each built with a reference to that
 * counter, and registerIn points a Views set at them. The isOpen and hasBeenShown stubs return
 * true, so refresh paths that depend on an open or shown window still run. CountingPort counts the
 * messages it is given and reports each send as successful.
 */
#pragma once

// Windows that accept every refresh and only count it, for driving the stores at full speed
// (benchmarks, fuzz targets): every refresh path runs as with real windows registered, and the
// count keeps the calls from being optimised away.

#include <string>

#include "instrument/instrument_data.h"
#include "instrument/views.h"
#include "midi/midi_backend.h"

namespace veltrix::testing {

// calls counts every refresh. The text overload also adds the string's length to chars, so the
// strings the stores build feed into the result.
struct RefreshCount {
    long calls = 0;
    std::size_t chars = 0;
    void hit() { ++calls; }
    void hit(const std::string& text) {
        ++calls;
        chars += text.size();
    }
};

struct NullProgramEditor : ProgramEditorView {
    explicit NullProgramEditor(RefreshCount& c) : count(c) {}
    RefreshCount& count;
    // Starts as kNameLength spaces, so currentName returns a blank, full-length name before any
    // name has been shown.
    std::string name = std::string(kNameLength, ' ');
    void refreshParameter(int, int, bool) override { count.hit(); }
    void refreshStep(int, int) override { count.hit(); }
    // Only the slot text is counted, but the name is stored, so the next currentName call returns
    // it.
    void showSlotAndName(const std::string& slot, const std::string& n) override {
        count.hit(slot);
        name = n;
    }
    void showName(const std::string& n) override {
        count.hit(n);
        name = n;
    }
    // Returns the last name passed to showSlotAndName or showName.
    [[nodiscard]] std::string currentName() const override { return name; }
    void redrawEnvelopeThumbnail(int) override { count.hit(); }
    void placeSongPointer(int) override { count.hit(); }
    void setSongPointerVisible(bool) override { count.hit(); }
};

struct NullSequencer : SequencerView {
    explicit NullSequencer(RefreshCount& c) : count(c) {}
    RefreshCount& count;
    [[nodiscard]] bool isOpen() const override { return true; }
    void showStepText(int, const std::string& t) override { count.hit(t); }
    void setStepSlider(int, int) override { count.hit(); }
    void showParameterText(int, const std::string& t) override { count.hit(t); }
    void setParameterSlider(int, int) override { count.hit(); }
    void placeSongPointer(int) override { count.hit(); }
    void setSongPointerVisible(bool) override { count.hit(); }
};

struct NullEnvelope : EnvelopeView {
    explicit NullEnvelope(RefreshCount& c) : count(c) {}
    RefreshCount& count;
    [[nodiscard]] bool hasBeenShown() const override { return true; }
    void showParameterText(int, const std::string& t) override { count.hit(t); }
};

struct NullWaveEditor : WaveEditorView {
    explicit NullWaveEditor(RefreshCount& c) : count(c) {}
    RefreshCount& count;
    [[nodiscard]] bool isOpen() const override { return true; }
    void showUserWaveLabel(int, const std::string& t) override { count.hit(t); }
    void redrawSmallDisplay(int) override { count.hit(); }
    void redrawLargeDisplay() override { count.hit(); }
};

struct NullProgramBank : ProgramBankView {
    explicit NullProgramBank(RefreshCount& c) : count(c) {}
    RefreshCount& count;
    void setRowName(int, int, const std::string& n) override { count.hit(n); }
    void showCurrentBank(int) override { count.hit(); }
    void selectSlot(int, int, bool) override { count.hit(); }
};

struct NullComboEditor : ComboEditorView {
    explicit NullComboEditor(RefreshCount& c) : count(c) {}
    RefreshCount& count;
    int setting = 0; // a chosen setting, so the part sliders are refreshed too
    void setGridCell(int, int, const std::string& t) override { count.hit(t); }
    void SetZoneLines(int, int, int) override { count.hit(); }
    void SetVelLines(int, int, int) override { count.hit(); }
    void setParameterLabel(const std::string& t) override { count.hit(t); }
    [[nodiscard]] int selectedSetting() const override { return setting; }
    void showPartValue(int, const std::string& t) override { count.hit(t); }
    void setPartSlider(int, int) override { count.hit(); }
    void movePartMarker(int) override { count.hit(); }
    void showSlotAndName(const std::string& s, const std::string&) override { count.hit(s); }
    void showName(const std::string& n) override { count.hit(n); }
    // Always returns an empty name, unlike NullProgramEditor, which keeps the last one shown.
    [[nodiscard]] std::string currentName() const override { return {}; }
};

struct NullComboBank : ComboBankView {
    explicit NullComboBank(RefreshCount& c) : count(c) {}
    RefreshCount& count;
    void setRowName(int, int, const std::string& n) override { count.hit(n); }
    void showCurrentBank(int) override { count.hit(); }
};

struct NullMainSettings : MainSettingsView {
    explicit NullMainSettings(RefreshCount& c) : count(c) {}
    RefreshCount& count;
    void setValueText(int, const std::string& t) override { count.hit(t); }
    void setSlider(int, int) override { count.hit(); }
    void setCheckBox(int, bool) override { count.hit(); }
    void markProgramBank(int) override { count.hit(); }
    void markComboBank(int) override { count.hit(); }
};

struct NullCcSliders : CcSlidersView {
    explicit NullCcSliders(RefreshCount& c) : count(c) {}
    RefreshCount& count;
    [[nodiscard]] bool isOpen() const override { return true; }
    void setMainChannelText(const std::string& t) override { count.hit(t); }
};

struct NullStatus : StatusView {
    explicit NullStatus(RefreshCount& c) : count(c) {}
    RefreshCount& count;
    void showFieldA(const std::string& t) override { count.hit(t); }
    void showFieldB(const std::string& t) override { count.hit(t); }
    void setLevel(int) override { count.hit(); }
};

struct NullMainWindow : MainWindowView {
    explicit NullMainWindow(RefreshCount& c) : count(c) {}
    RefreshCount& count;
    void arrangeForMode(int) override { count.hit(); }
    void setBusy(bool) override { count.hit(); }
};

struct NullBulkReceive : BulkReceiveView {
    explicit NullBulkReceive(RefreshCount& c) : count(c) {}
    RefreshCount& count;
    void programReceived(int, int) override { count.hit(); }
    void nameReceived(int, int) override { count.hit(); }
    void comboReceived(int, int) override { count.hit(); }
    void waveReceived(int) override { count.hit(); }
};

// One window of every kind.
struct NullWindows {
    NullWindows() = default;
    // Every one of them open and registered.
    void registerIn(Views& views) {
        views.programEditor = &editor;
        views.sequencer = &sequencer;
        // One envelope stub fills all three envelope slots, so a refresh of any of the envelopes
        // reaches the same object and the same counter.
        views.envelopes = {&envelope, &envelope, &envelope};
        views.waveEditor = &wave;
        views.programBank = &programBank;
        views.comboEditor = &comboEditor;
        views.comboBank = &comboBank;
        views.mainSettings = &mainSettings;
        views.ccSliders = &ccSliders;
        views.status = &status;
        views.mainWindow = &mainWindow;
        views.bulkReceive = &bulkReceive;
    }
    // Copying is deleted because each stub holds a reference to count. A copy's stubs would still
    // count into the original's counter, and registered pointers would point at the original.
    NullWindows(const NullWindows&) = delete;
    NullWindows& operator=(const NullWindows&) = delete;

    // Declared before the stubs, so it is constructed before any of them binds its reference to
    // it; members are initialised in declaration order.
    RefreshCount count;
    NullProgramEditor editor{count};
    NullSequencer sequencer{count};
    NullEnvelope envelope{count};
    NullWaveEditor wave{count};
    NullProgramBank programBank{count};
    NullComboEditor comboEditor{count};
    NullComboBank comboBank{count};
    NullMainSettings mainSettings{count};
    NullCcSliders ccSliders{count};
    NullStatus status{count};
    NullMainWindow mainWindow{count};
    NullBulkReceive bulkReceive{count};
};

// An output port that takes everything and counts it.
struct CountingPort : MidiOutputPort {
    long sent = 0;
    // Every message counts as sent and succeeds, so no send path takes its failure branch.
    bool send(const Bytes&) override {
        ++sent;
        return true;
    }
    // close does nothing and isOpen stays true, so the port remains usable after it is closed.
    void close() override {}
    [[nodiscard]] bool isOpen() const override { return true; }
};

} // namespace veltrix::testing
