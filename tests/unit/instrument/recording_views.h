/*
 * Builds a complete editor core that a test can drive without windows. Editor owns the instrument
 * data, an Outgoing wired to a RecordingPort, the Stores reached through an EditorContext, and one
 * fake per window, each pointed to from the Views table. bulkReceive is left for a test to
 * register itself. Every fake except FakeStatus turns its view calls into text lines in the
 * Editor's single Log. FakeStatus keeps its last values in fields instead, and RecordingPort keeps
 * every sent message. A test calls a store, then compares log.lines, a prefix slice from
 * Log::with, or port.sent.
 */
#pragma once

// Recording windows and a recording output port for driving the stores headless. Every view
// call becomes one line of text in a shared log, so a test can assert exactly which
// refreshes a store made and in what order.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "instrument/catalogue.h"
#include "instrument/editor_context.h"
#include "instrument/instrument_data.h"
#include "instrument/outgoing.h"
#include "instrument/stores.h"
#include "instrument/views.h"
#include "midi/midi_backend.h"

namespace veltrix::testing {

// A plain vector, so a test can compare the whole log against an expected vector, order included.
struct Log {
    std::vector<std::string> lines;
    void add(std::string s) { lines.push_back(std::move(s)); }
    // Matches a whole line exactly, never a prefix; use with for prefix matching.
    [[nodiscard]] bool has(const std::string& s) const {
        return std::find(lines.begin(), lines.end(), s) != lines.end();
    }
    // Lines that start with prefix, in order.
    [[nodiscard]] std::vector<std::string> with(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& l : lines) {
            // rfind starting at position 0 can only match at the start, so this is a starts-with
            // test; an empty prefix matches every line.
            if (l.rfind(prefix, 0) == 0) {
                out.push_back(l);
            }
        }
        return out;
    }
    void clear() { lines.clear(); }
};

// Puts single spaces between parts, e.g. {"editor.step", "3", "40"} gives "editor.step 3 40"; an
// empty first part leaves out empty, so the second part follows with no space.
inline std::string join(std::initializer_list<std::string> parts) {
    std::string out;
    for (const auto& p : parts) {
        out += out.empty() ? p : " " + p;
    }
    return out;
}
inline std::string n(int v) {
    return std::to_string(v);
}

// Accepts every message and always reports itself open, so the stores see a working connection;
// messages pile up in sent in send order.
struct RecordingPort : MidiOutputPort {
    std::vector<Bytes> sent;
    bool send(const Bytes& m) override {
        sent.push_back(m);
        return true;
    }
    void close() override {}
    [[nodiscard]] bool isOpen() const override { return true; }
};

struct FakeProgramEditor : ProgramEditorView {
    explicit FakeProgramEditor(Log& l) : log(l) {}
    Log& log;
    // Starts as kNameLength spaces, so currentName returns a blank full-length name before any
    // show call; showSlotAndName and showName both replace it.
    std::string name = std::string(kNameLength, ' ');
    void refreshParameter(int p, int v, bool d) override {
        // The bool is logged as the word display or user, not as a number.
        log.add(join({"editor.parameter", n(p), n(v), d ? "display" : "user"}));
    }
    void refreshStep(int s, int v) override { log.add(join({"editor.step", n(s), n(v)})); }
    void showSlotAndName(const std::string& slot, const std::string& nm) override {
        name = nm;
        log.add("editor.slot [" + slot + "] [" + nm + "]");
    }
    void showName(const std::string& nm) override {
        name = nm;
        log.add("editor.name [" + nm + "]");
    }
    [[nodiscard]] std::string currentName() const override { return name; }
    void redrawEnvelopeThumbnail(int e) override { log.add("editor.thumbnail " + n(e)); }
    void placeSongPointer(int s) override { log.add("editor.pointer " + n(s)); }
    // n takes an int, so the bool is logged as 1 or 0.
    void setSongPointerVisible(bool v) override { log.add("editor.pointer shown " + n(v)); }
};

struct FakeSequencer : SequencerView {
    explicit FakeSequencer(Log& l) : log(l) {}
    Log& log;
    // Starts true; setting it false lets a test check what a store does while this window is
    // closed.
    bool open = true;
    [[nodiscard]] bool isOpen() const override { return open; }
    void showStepText(int s, const std::string& t) override {
        log.add("seq.steptext " + n(s) + " " + t);
    }
    void setStepSlider(int s, int v) override { log.add("seq.stepslider " + n(s) + " " + n(v)); }
    void showParameterText(int p, const std::string& t) override {
        log.add("seq.text " + n(p) + " " + t);
    }
    void setParameterSlider(int p, int v) override { log.add("seq.slider " + n(p) + " " + n(v)); }
    void placeSongPointer(int s) override { log.add("seq.pointer " + n(s)); }
    void setSongPointerVisible(bool v) override { log.add("seq.pointer shown " + n(v)); }
};

struct FakeEnvelope : EnvelopeView {
    // index goes into the line prefix, so the three envelope fakes write env0, env1 and env2 lines
    // into the same log.
    FakeEnvelope(Log& l, int i) : log(l), index(i) {}
    Log& log;
    int index;
    // Reported by hasBeenShown; starts true.
    bool shown = true;
    [[nodiscard]] bool hasBeenShown() const override { return shown; }
    void showParameterText(int p, const std::string& t) override {
        log.add("env" + n(index) + ".text " + n(p) + " " + t);
    }
};

struct FakeWaveEditor : WaveEditorView {
    explicit FakeWaveEditor(Log& l) : log(l) {}
    Log& log;
    bool open = true;
    [[nodiscard]] bool isOpen() const override { return open; }
    void showUserWaveLabel(int p, const std::string& t) override {
        log.add("wave.label " + n(p) + " " + t);
    }
    void redrawSmallDisplay(int w) override { log.add("wave.small " + n(w)); }
    void redrawLargeDisplay() override { log.add("wave.large"); }
};

struct FakeProgramBank : ProgramBankView {
    explicit FakeProgramBank(Log& l) : log(l) {}
    Log& log;
    void setRowName(int b, int s, const std::string& nm) override {
        log.add("sndb.row " + n(b) + " " + n(s) + " [" + nm + "]");
    }
    void showCurrentBank(int b) override { log.add("sndb.bank " + n(b)); }
    void selectSlot(int b, int s, bool hold) override {
        // A held selection appends " held"; otherwise the line ends at the slot number.
        log.add("sndb.select " + n(b) + " " + n(s) + (hold ? " held" : ""));
    }
};

struct FakeComboEditor : ComboEditorView {
    explicit FakeComboEditor(Log& l) : log(l) {}
    Log& log;
    // Returned by selectedSetting; -1 until a test sets it.
    int selected = -1;
    void setGridCell(int part, int pos, const std::string& t) override {
        log.add("combo.cell " + n(part) + " " + n(pos) + " " + t);
    }
    void SetZoneLines(int w, int part, int v) override {
        log.add("combo.zone " + n(w) + " " + n(part) + " " + n(v));
    }
    void SetVelLines(int w, int part, int v) override {
        log.add("combo.vel " + n(w) + " " + n(part) + " " + n(v));
    }
    void setParameterLabel(const std::string& t) override { log.add("combo.label " + t); }
    [[nodiscard]] int selectedSetting() const override { return selected; }
    void showPartValue(int part, const std::string& t) override {
        log.add("combo.value " + n(part) + " " + t);
    }
    void setPartSlider(int part, int v) override {
        log.add("combo.slider " + n(part) + " " + n(v));
    }
    void movePartMarker(int part) override { log.add("combo.marker " + n(part)); }
    void showSlotAndName(const std::string& slot, const std::string& nm) override {
        log.add("combo.slot [" + slot + "] [" + nm + "]");
        shown = nm;
    }
    void showName(const std::string& nm) override {
        log.add("combo.name [" + nm + "]");
        shown = nm;
    }
    [[nodiscard]] std::string currentName() const override { return shown; }
    // Last name passed to showSlotAndName or showName and returned by currentName; starts empty,
    // unlike FakeProgramEditor's blank-filled name.
    std::string shown;
};

struct FakeComboBank : ComboBankView {
    explicit FakeComboBank(Log& l) : log(l) {}
    Log& log;
    void setRowName(int b, int s, const std::string& nm) override {
        log.add("cmbb.row " + n(b) + " " + n(s) + " [" + nm + "]");
    }
    void showCurrentBank(int b) override { log.add("cmbb.bank " + n(b)); }
};

struct FakeMainSettings : MainSettingsView {
    explicit FakeMainSettings(Log& l) : log(l) {}
    Log& log;
    void setValueText(int i, const std::string& t) override {
        log.add("glb.text " + n(i) + " " + t);
    }
    void setSlider(int i, int v) override { log.add("glb.slider " + n(i) + " " + n(v)); }
    void setCheckBox(int i, bool on) override {
        log.add("glb.check " + n(i) + " " + (on ? "1" : "0"));
    }
    void markProgramBank(int b) override { log.add("glb.programbank " + n(b)); }
    void markComboBank(int b) override { log.add("glb.combobank " + n(b)); }
};

struct FakeCcSliders : CcSlidersView {
    explicit FakeCcSliders(Log& l) : log(l) {}
    Log& log;
    bool open = true;
    [[nodiscard]] bool isOpen() const override { return open; }
    void setMainChannelText(const std::string& t) override { log.add("ccemu.channel " + t); }
};

struct FakeStatus : StatusView {
    explicit FakeStatus(Log& l) : log(l) {}
    Log& log;
    // These fake status fields never reach the log; a test reads the last texts and level straight
    // from them.
    std::string fieldA;
    std::string fieldB;
    // -1 until setLevel is first called.
    int level = -1;
    void showFieldA(const std::string& t) override { fieldA = t; }
    void showFieldB(const std::string& t) override { fieldB = t; }
    void setLevel(int v) override { level = v; }
};

struct FakeMainWindow : MainWindowView {
    explicit FakeMainWindow(Log& l) : log(l) {}
    Log& log;
    void arrangeForMode(int m) override { log.add("main.mode " + n(m)); }
    void setBusy(bool b) override { log.add(std::string("main.busy ") + (b ? "1" : "0")); }
};

struct FakeBulkReceive : BulkReceiveView {
    explicit FakeBulkReceive(Log& l) : log(l) {}
    Log& log;
    void programReceived(int b, int s) override { log.add("bulk.program " + n(b) + " " + n(s)); }
    void nameReceived(int b, int s) override { log.add("bulk.name " + n(b) + " " + n(s)); }
    void comboReceived(int b, int s) override { log.add("bulk.combo " + n(b) + " " + n(s)); }
    void waveReceived(int w) override { log.add("bulk.wave " + n(w)); }
};

// The catalogue is immutable after construction and costly to build: one for all tests.
inline const Catalogue& sharedCatalogue() {
    // A function-local static is built on the first call only and then shared by every Editor.
    static const Catalogue c;
    return c;
}

// The whole editor core with every window registered and the output recorded.
struct Editor {
    // Runs after every member, the fakes included, has been constructed, so the addresses stored
    // here point at live objects.
    Editor() {
        out.setOutput(&port);
        views.programEditor = &programEditor;
        views.sequencer = &sequencer;
        views.envelopes = {&env0, &env1, &env2};
        views.waveEditor = &waveEditor;
        views.programBank = &programBank;
        views.comboEditor = &comboEditor;
        views.comboBank = &comboBank;
        views.mainSettings = &mainSettings;
        views.ccSliders = &ccSliders;
        views.status = &status;
        views.mainWindow = &mainWindow;
    }
    EditorState& state() { return data.state; }
    // Only sets the two state fields; no view is refreshed and nothing is sent.
    void enterComboMode(int part) {
        data.state.comboMode = 1;
        data.state.currentPart = part;
    }

    // InstrumentData is held on the heap and data refers to it. Declaration order matters: out,
    // ctx and stores are built from data during member initialisation, so data must be declared
    // above them.
    std::unique_ptr<InstrumentData> dataHolder = std::make_unique<InstrumentData>();
    InstrumentData& data = *dataHolder;
    Outgoing out{data.state};
    RecordingPort port;
    Views views;
    // views is filled in only by the constructor body, after ctx and stores are built.
    EditorContext ctx{data, sharedCatalogue(), out, views};
    Stores stores{ctx};

    // Members are destroyed in reverse order, so the log and the fakes go before stores does.
    Log log;
    FakeProgramEditor programEditor{log};
    FakeSequencer sequencer{log};
    FakeEnvelope env0{log, 0};
    FakeEnvelope env1{log, 1};
    FakeEnvelope env2{log, 2};
    FakeWaveEditor waveEditor{log};
    FakeProgramBank programBank{log};
    FakeComboEditor comboEditor{log};
    FakeComboBank comboBank{log};
    FakeMainSettings mainSettings{log};
    FakeCcSliders ccSliders{log};
    FakeStatus status{log};
    FakeMainWindow mainWindow{log};
    FakeBulkReceive bulkReceive{log};
};

// A Program whose byte i is a value derived from i, within every range.
inline std::string sampleProgram(int seed = 0) {
    // Byte i is (i * 7 + seed) % 100, e.g. byte 15 with seed 0 is 105 % 100 = 5. A different seed
    // shifts every byte, giving distinct programs, and a non-negative seed keeps each byte in
    // 0..99.
    std::string d(kProgramDataSize, '\0');
    for (int i = 0; i < kProgramDataSize; ++i) {
        d[static_cast<std::size_t>(i)] = static_cast<char>((i * 7 + seed) % 100);
    }
    return d;
}

} // namespace veltrix::testing
