/*
 * Builds the editor's parameter vocabulary for the instrument. Small helpers build shared text
 * lists; the constructor ties each Program parameter to a name, a maximum and one of those lists,
 * then fills in the sequencer steps, the name-character ranges and the Combo settings. Parameters
 * that use the same local list share one list object, and rebuildModelEntries later swaps only the
 * list and maxima of the four LFO amount parameters. Each lookup checks its index and falls back
 * to an empty name, a zero, an empty optional or a null pointer, so callers never index the arrays
 * out of range.
 */
#include "instrument/catalogue.h"

#include <cstdio>
#include <utility>

namespace veltrix {

namespace {

// The name-character range entries start right after the Program data entries, at index
// kProgramDataSize.
constexpr int kNameCharacterFirst = kProgramDataSize; // 192..207 range-check the name
constexpr int kNameCharacterMinimum = 32;
constexpr int kNameCharacterMaximum = 127;
// noteName splits a note number into pitch (note % 12) and octave (note / 12 + kLowestOctave), so
// note 0 is "C-2".
constexpr int kNotesPerOctave = 12;
constexpr int kLowestOctave = -2;
constexpr int kControllerCount = 128;
// The Veltrix goes up to 100; the Poly-Veltrix adds 100 more values, shown as "s1".."s100".
constexpr int kLfoAmountVeltrixMaximum = 100;
constexpr int kLfoAmountPolyMaximum = 200;
// Modulation destinations stop at entry 68 ("DISTORTION"); sequencer destinations may go further,
// into the SEQ CLK and MIDI entries.
constexpr int kDestinationModulationMaximum = 68;
constexpr int kDestinationSequencerMaximum = 76;
// Row 66 of the constructor's table is "Program Tempo"; it is the only Program parameter whose
// minimum is raised above zero.
constexpr int kTempoParameter = 66;
constexpr int kTempoMinimum = 30;
constexpr int kTempoMaximum = 250;

using ListPtr = std::shared_ptr<TextList>;

// Moves the texts into a new shared list, so each call gives a separate list object.
ListPtr makeList(TextList texts) {
    return std::make_shared<TextList>(std::move(texts));
}

// Value v shows v + offset, for v = 0..last.
ListPtr numberList(int last, int offset = 0) {
    // For example, numberList(100, -50) gives 101 entries "-50".."50", so value 50 shows "0".
    auto list = std::make_shared<TextList>();
    list->reserve(static_cast<std::size_t>(last) + 1);
    for (int v = 0; v <= last; ++v) {
        list->push_back(std::to_string(v + offset));
    }
    return list;
}

// Pads to at least two digits without cutting longer numbers: 5 gives "05" and 100 gives "100".
std::string twoDigits(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

// The list index is the note number, so value 60 shows "C3" and the 132 entries end at "B8".
ListPtr notesList() {
    auto list = std::make_shared<TextList>();
    for (int n = 0; n < kNoteCount; ++n) {
        list->push_back(Catalogue::noteName(n));
    }
    return list;
}

// 103 entries: values 0..2 are SAW, TRI and MIX, and value 3 is "P-00" up to value 102, "P-99",
// which matches the maximum 102 of the OSC1 and OSC2 shape rows.
ListPtr shapeList() {
    auto list = makeList({"SAW", "TRI", "MIX"});
    for (int i = 0; i <= 99; ++i) {
        list->push_back("P-" + twoDigits(i));
    }
    return list;
}

// Factory waves come first, numbered from 1, so value kFactoryWaveCount is the first user wave,
// "U-01".
ListPtr waveList() {
    auto list = std::make_shared<TextList>();
    for (int i = 1; i <= kFactoryWaveCount; ++i) {
        list->push_back("R-" + twoDigits(i));
    }
    // One entry beyond the 32 user waves, so a stray 128 still reads sensibly.
    for (int i = 1; i <= kUserWaveCount + 1; ++i) {
        list->push_back("U-" + twoDigits(i));
    }
    return list;
}

// Values 0..lastNumber show their own number, and the tail texts take the next values in order;
// numbersThen(100, {"RST", "OFF"}) makes value 101 "RST" and 102 "OFF".
ListPtr numbersThen(int lastNumber, std::initializer_list<const char*> tail) {
    auto list = numberList(lastNumber);
    for (const char* t : tail) {
        list->push_back(t);
    }
    return list;
}

// Builds 101 entries for the Veltrix and 201 for the Poly-Veltrix, so the last index always equals
// the maximum that rebuildModelEntries sets for that model.
ListPtr lfoAmountList(InstrumentModel model) {
    auto list = numberList(kLfoAmountVeltrixMaximum);
    if (model == InstrumentModel::PolyVeltrix) {
        for (int i = 1; i <= kLfoAmountPolyMaximum - kLfoAmountVeltrixMaximum; ++i) {
            list->push_back("s" + std::to_string(i));
        }
    }
    return list;
}

// The entry index is the stored value; value 0, "- - - - -", means no destination.
ListPtr destinationList() {
    return makeList({"- - - - -",
                     "OSC 1 FREQ",
                     "OSC 2 FREQ",
                     "OSC 3 FREQ",
                     "OSC 4 FREQ",
                     "OSC ALL",
                     "OSC 1 LEVEL",
                     "OSC 2 LEVEL",
                     "OSC 3 LEVEL",
                     "OSC 4 LEVEL",
                     "OSC ALL LEVEL",
                     "NOISE LEVEL",
                     "EXT. IN LEVEL",
                     "OSC 1 PULSE W",
                     "OSC 2 PULSE W",
                     "OSC ALL PLS W",
                     "FM OSC 4 -> 3",
                     "FM OSC 3 -> 4",
                     "RM OSC 4 -> 3",
                     "RM OSC 3 -> 4",
                     "FILTER FREQ",
                     "FLT SPLIT L/R",
                     "RESONANCE",
                     "HI-PASS FREQ",
                     "VCA AMOUNT",
                     "PAN",
                     "FEEDBACK FREQ",
                     "FEEDBACK AMT",
                     "DELAY TIME 1",
                     "DELAY TIME 2",
                     "DELAY TIME 3",
                     "DELAY TIME ALL",
                     "DELAY AMT 1",
                     "DELAY AMT 2",
                     "DELAY AMT 3",
                     "DELAY AMT All",
                     "DELAY FEEDBCK 1",
                     "DELAY FEEDBCK 2",
                     "LFO 1 FREQ",
                     "LFO 2 FREQ",
                     "LFO 3 FREQ",
                     "LFO 4 FREQ",
                     "LFO All FREQ",
                     "LFO 1 AMT",
                     "LFO 2 AMT",
                     "LFO 3 AMT",
                     "LFO 4 AMT",
                     "LFO ALL AMT",
                     "ENV 1 AMT",
                     "ENV 2 AMT",
                     "ENV 3 AMT",
                     "ENV ALL AMT",
                     "ENV 1 ATTACK",
                     "ENV 2 ATTACK",
                     "ENV 3 ATTACK",
                     "ENV ALL ATTACK",
                     "ENV 1 DECAY",
                     "ENV 2 DECAY",
                     "ENV 3 DECAY",
                     "ENV ALL DECAY",
                     "ENV 1 RELEASE",
                     "ENV 2 RELEASE",
                     "ENV 3 RELEASE",
                     "ENV ALL REL",
                     "FILTER 1 FREQ",
                     "FILTER 2 FREQ",
                     "FILTER 1 RESON",
                     "FILTER 2 RESON",
                     "DISTORTION",
                     "SEQ CLK MULTIPLIER",
                     "MIDI NOTE NUMBER",
                     "MIDI VELOCITY",
                     "MIDI MOD WHEEL",
                     "MIDI PRESSURE",
                     "MIDI BREATH CNTR Controller",
                     "MIDI FOOT CNTR"});
}

// 74 entries: value 0 is "NO MIDI", 1..36 show -36..-1, 37 is "----" and 38..73 show 1..36, so
// value 37 + n shows offset n.
ListPtr keyOffsetList() {
    auto list = makeList({"NO MIDI"});
    for (int i = -36; i <= -1; ++i) {
        list->push_back(std::to_string(i));
    }
    list->push_back("----");
    for (int i = 1; i <= 36; ++i) {
        list->push_back(std::to_string(i));
    }
    return list;
}

// 201 entries: 0..100 plain, 101..199 show "F2".."F100", and 200 is "OFF".
ListPtr glideList() {
    auto list = numberList(100);
    for (int i = 2; i <= 100; ++i) {
        list->push_back("F" + std::to_string(i));
    }
    list->push_back("OFF");
    return list;
}

// Fills the first 30 entries with empty strings so that the index equals the tempo itself: value
// 120 shows "120 BPM", and value 250 is the last entry.
ListPtr tempoList() {
    auto list = std::make_shared<TextList>(kTempoMinimum, std::string());
    for (int v = kTempoMinimum; v <= kTempoMaximum; ++v) {
        list->push_back(std::to_string(v) + " BPM");
    }
    return list;
}

// 200 entries: value v below 100 shows "v OUT" and value 100 + v shows "v IN", so 150 is "50 IN";
// Distortion uses the same list.
ListPtr hiPassList() {
    auto list = std::make_shared<TextList>();
    for (int v = 0; v <= 99; ++v) {
        list->push_back(std::to_string(v) + " OUT");
    }
    for (int v = 0; v <= 99; ++v) {
        list->push_back(std::to_string(v) + " IN");
    }
    return list;
}

// -half..-1, "--", "+1".."+half": the Combo's transpose and fine tune.
ListPtr signedCentredList(int half) {
    // With half 36 this gives 73 entries, and the centre value 36 shows "--"; with half 50, value
    // 50 is the centre.
    auto list = std::make_shared<TextList>();
    for (int i = -half; i <= -1; ++i) {
        list->push_back(std::to_string(i));
    }
    list->push_back("--");
    for (int i = 1; i <= half; ++i) {
        list->push_back("+" + std::to_string(i));
    }
    return list;
}

// Three-digit slot labels from "001", so value 0 shows slot 1.
ListPtr slotNumberList() {
    auto list = std::make_shared<TextList>();
    for (int i = 1; i <= kSlotsPerBank; ++i) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%03d", i);
        list->push_back(buf);
    }
    return list;
}

// Value 0 is "ALL" and value n shows channel n, 17 entries in all.
ListPtr midiChannelList() {
    auto list = makeList({"ALL"});
    for (int i = 1; i <= 16; ++i) {
        list->push_back(std::to_string(i));
    }
    return list;
}

// One row of the constructor's Program table; texts points at a ListPtr local to the constructor,
// so a row is only valid while the constructor runs.
struct ParameterRow {
    const char* name;
    int maximum;
    const ListPtr* texts;
};

// Gives nothing for a null list, a negative value or a value past the end of the list.
std::optional<std::string> entryOf(const std::shared_ptr<TextList>& list, int value) {
    if (!list || value < 0 || static_cast<std::size_t>(value) >= list->size()) {
        return std::nullopt;
    }
    return (*list)[static_cast<std::size_t>(value)];
}

} // namespace

// Every list is built once here; the rows hold pointers to these locals, and the copies made from
// them share the lists.
Catalogue::Catalogue() {
    const ListPtr notes = notesList();
    const ListPtr plusMinus50 = numberList(100, -50);
    const ListPtr shape = shapeList();
    const ListPtr number = numberList(164);
    const ListPtr wave = waveList();
    const ListPtr plusMinus99 = numberList(198, -99);
    const ListPtr pan =
        makeList({"L<<<->>>R", "L<<->>R", "L<->R", "MONO", "R<->L", "R<<->>L", "R<<<->>>L"});
    const ListPtr offOn = makeList({"OFF", "ON"});
    const ListPtr delayTime =
        numbersThen(150, {"s32", "s16", "s 8", "s 4", "s 2", "s 1", "st2", "st4", "st8", "s16",
                          "s 6", "s 3", "s15", "s05", "st3", "st6"});
    const ListPtr lfoRate =
        numbersThen(150, {"Seq /32", "Seq /16", "Seq /8", "seq /4", "Seq /2", "1C/step", "2C/step",
                          "4C/step", "8C/step", "16C/step"});
    const ListPtr lfoShape = makeList({"TRIANGLE", "REV.SAW", "SAWTOOTH", "SQUARE", "RANDOM"});
    // Built for the Poly-Veltrix to match lfoMax; rebuildModelEntries replaces it for the other
    // model.
    const ListPtr lfoAmount = lfoAmountList(InstrumentModel::PolyVeltrix);
    const ListPtr destination = destinationList();
    const ListPtr trigger =
        makeList({"SEQ/MIDI", "SEQUENCER", "MIDI", "MIDI RST", "MIDI GATE", "MIDI G/R", "EXT IN",
                  "EXT IN RST", "EXT IN GATE", "EXT IN G/R", "MIDI SEQ 1", "MIDI SEQ 1R",
                  "EXT IN SQ S", "MIDI SQ SP"});
    const ListPtr keyOffset = keyOffsetList();
    const ListPtr output = makeList({"STEREO", "LEFT", "RIGHT"});
    const ListPtr glide = glideList();
    const ListPtr tempo = tempoList();
    const ListPtr clockDivide = makeList({"1/2n", "1/4n", "8n", "8n1/2s", "8n1s", "8nt", "16n",
                                          "16n1/2s", "16n1s", "16nt", "32n", "32nt", "64nt"});
    const ListPtr keyMode =
        makeList({"LOW NOTE",      "LOW NOTE RT",      "HIGH NOTE",     "HIGH NOTE RT",
                  "LAST NOTE",     "LAST NOTE RT",     "LOW NOTE 1U",   "LOW NOTE RT 1U",
                  "HIGH NOTE 1U",  "HIGH NOTE RT 1U",  "LAST NOTE 1U",  "LAST NOTE RT 1U",
                  "LOW NOTE 4U",   "LOW NOTE RT 4U",   "HIGH NOTE 4U",  "HIGH NOTE RT 4U",
                  "LAST NOTE 4U",  "LAST NOTE RT 4U",  "LOW NOTE 4UD",  "LOW NOTE RT 4UD",
                  "HIGH NOTE 4UD", "HIGH NOTE RT 4UD", "LAST NOTE 4UD", "LAST NOTE RT 4UD"});
    const ListPtr sequence = makeList({"OFF", "SEQ 1", "SEQ 2", "SEQ 3", "SEQ 4"});
    const ListPtr poles = makeList({"2 P", "4 P"});
    const ListPtr hiPass = hiPassList();
    const ListPtr source =
        makeList({"- - - - -",     "SEQ 1",           "SEQ 2",           "SEQ 3",
                  "SEQ 4",         "LFO 1",           "LFO 2",           "LFO 3",
                  "LFO 4",         "FILTER ENV",      "AMP (VCA) ENV",   "ENVELOPE 3",
                  "EXT. IN PEAK",  "EXT. IN ENV FLW", "MIDI-PITCH BEND", "MIDI-MOD WHEEL",
                  "MIDI-PRESSURE", "MIDI-BREATH CNT", "MIDI-FOOT CNT",   "MIDI-NOTE VEL",
                  "MIDI-NOTE NUM", "MIDI-EXPRESSION", "NOISE",           "OSC 3",
                  "OSC 4"});
    const ListPtr envelopeShape = makeList({"EXPON", "LINEAR"});
    // Sequencer step texts: 0..100, then 101 is "RST" and 102 is "OFF".
    const ListPtr step = numbersThen(100, {"RST", "OFF"});

    const int lfoMax = kLfoAmountPolyMaximum;
    const int dstMod = kDestinationModulationMaximum;
    const int dstSeq = kDestinationSequencerMaximum;

    // The row index is the parameter number: rows 42, 46, 106 and 110 are the LFO amounts named in
    // kLfoAmountParameters, and row 66 is the tempo.
    const ParameterRow rows[kProgramParameterCount] = {
        {"OSC1 FREQ", 120, &notes},
        {"OSC1 Fine Tune", 100, &plusMinus50},
        {"OSC1 Shape", 102, &shape},
        {"OSC1 Level", 100, &number},
        {"OSC2 FREQ", 120, &notes},
        {"OSC2 Fine Tune", 100, &plusMinus50},
        {"OSC2 Shape", 102, &shape},
        {"OSC2 Level", 100, &number},
        {"OSC3 FREQ", 120, &notes},
        {"OSC3 Fine Tune", 100, &plusMinus50},
        {"OSC3 Shape", 127, &wave},
        {"OSC3 Level", 100, &number},
        {"OSC4 FREQ", 120, &notes},
        {"OSC4 Fine Tune", 100, &plusMinus50},
        {"OSC4 Shape", 127, &wave},
        {"OSC4 Level", 100, &number},
        {"Frequency", 164, &number},
        {"Amount", 198, &plusMinus99},
        {"Attack", 110, &number},
        {"Decay", 110, &number},
        {"Sustain", 100, &number},
        {"Release", 110, &number},
        {"Resonance", 100, &number},
        {"Kbd Amt", 100, &number},
        {"Level", 100, &number},
        {"Amount", 100, &number},
        {"Attack", 110, &number},
        {"Decay", 110, &number},
        {"Sustain", 100, &number},
        {"Release", 110, &number},
        {"Output Pan", 6, &pan},
        {"Prg Volume", 100, &number},
        {"Feedback Frq", 48, &number},
        {"Feedback Amt", 100, &number},
        {"Grunge", 1, &offOn},
        {"Delay 1 Time", 166, &delayTime},
        {"Delay 1 Level", 100, &number},
        {"Dly > Dly Inp", 100, &number},
        {"Dly > Flt Inp", 100, &number},
        {"Out Hack Amt", 14, &number},
        {"LFO 1 Freq", 160, &lfoRate},
        {"LFO 1 Shape", 4, &lfoShape},
        {"LFO 1 Amt", lfoMax, &lfoAmount},
        {"LFO 1 Dstn", dstMod, &destination},
        {"LFO 2 Freq", 160, &lfoRate},
        {"LFO 2 Shape", 4, &lfoShape},
        {"LFO 2 Amnt", lfoMax, &lfoAmount},
        {"LFO 2 Dstn", dstMod, &destination},
        {"Amount", 198, &plusMinus99},
        {"Dstn", dstMod, &destination},
        {"Attack", 110, &number},
        {"Decay", 110, &number},
        {"Sustain", 100, &number},
        {"Release", 110, &number},
        {"Trigger Sel", 13, &trigger},
        {"Key Off/Trn ", 73, &keyOffset},
        {"Seq 1 Dstn", dstSeq, &destination},
        {"Seq 2 Dstn", dstSeq, &destination},
        {"Seq 3 Dstn", dstSeq, &destination},
        {"Seq 4 Dstn", dstSeq, &destination},
        {"Noise Volume", 100, &number},
        {"Ext Input Vol", 100, &number},
        {"Ext Input Mode", 2, &output},
        {"Input Hack Amt", 14, &number},
        {"Glide OSC1", 200, &glide},
        {"Sync", 1, &offOn},
        {"Program Tempo", kTempoMaximum, &tempo},
        {"Program Clk Div", 12, &clockDivide},
        {"Glide OSC2", 200, &glide},
        {"OSC Slop", 5, &number},
        {"Pitch Bend Rg", 12, &number},
        {"Key Mode", 23, &keyMode},
        {"Glide OSC3", 200, &glide},
        {"FM OSC4->OSC3", 100, &number},
        {"Shape Mod OSC3", 4, &sequence},
        {"Ring Mod OSC4->OSC3", 100, &number},
        {"Glide OSC4", 200, &glide},
        {"FM OSC3->OSC4", 100, &number},
        {"Shape Mod OSC4", 4, &sequence},
        {"Ring Mod OSC3->OSC4", 100, &number},
        {"Pole Select", 1, &poles},
        {"Filter Env Velo", 100, &number},
        {"Filter Audio Mod", 100, &number},
        {"Filter Split", 100, &number},
        {"Hi-Pass Filter Cutoff", 199, &hiPass},
        {"Modul 1 Src", 24, &source},
        {"Modul 1 Amt", 198, &plusMinus99},
        {"Modul 1 Dest", dstMod, &destination},
        {"Linear/Exp Env", 1, &envelopeShape},
        {"VCA Env Velocity", 100, &number},
        {"Modul 2 Src", 24, &source},
        {"Modul 2 Amt", 198, &plusMinus99},
        {"Modul 2 Dest", dstMod, &destination},
        {"Modul 3 Src", 24, &source},
        {"Modul 3 Amt", 198, &plusMinus99},
        {"Modul 3 Dest", dstMod, &destination},
        {"Modul 4 Src", 24, &source},
        {"Modul 4 Amt", 198, &plusMinus99},
        {"Modul 4 Dest", dstMod, &destination},
        {"Delay 2 Time", 166, &delayTime},
        {"Delay 2 Level", 100, &number},
        {"Delay 3 Time", 166, &delayTime},
        {"Delay 3 Level", 100, &number},
        {"Distortion", 199, &hiPass},
        {"LFO 3 Freq", 160, &lfoRate},
        {"LFO 3 Shape", 4, &lfoShape},
        {"LFO 3 Amt", lfoMax, &lfoAmount},
        {"LFO 3 Dest", dstMod, &destination},
        {"LFO 4 Freq", 160, &lfoRate},
        {"LFO 4 Shape", 4, &lfoShape},
        {"LFO 4 Amt", lfoMax, &lfoAmount},
        {"LFO 4 Dest", dstMod, &destination},
        {"Env 3 Delay", 100, &number},
        {"Env 3 Velocity", 100, &number},
        {"EXT Input Peak Amt", 198, &plusMinus99},
        {"EXT Input Peak Dest", dstMod, &destination},
        {"EXT Input Env Follow Amt", 198, &plusMinus99},
        {"EXT Input Env Follow Dst", dstMod, &destination},
        {"Velocity Amt", 198, &plusMinus99},
        {"Velocity Dst", dstMod, &destination},
        {"Mod Wheel Amt", 198, &plusMinus99},
        {"Mod Wheel Dest", dstMod, &destination},
        {"Pressure Amt", 198, &plusMinus99},
        {"Pressure Dest", dstMod, &destination},
        {"Breath Cnt Amt", 198, &plusMinus99},
        {"Breath Cnt Dest", dstMod, &destination},
        {"Foot Cnt Amt", 198, &plusMinus99},
        {"Foot Cnt Dest", dstMod, &destination},
    };

    // Copying the ListPtr shares one list among every parameter that points at the same local, so
    // valueTexts returns the same object for them.
    for (int p = 0; p < kProgramParameterCount; ++p) {
        m_names[p] = rows[p].name;
        m_maximum[p] = rows[p].maximum;
        m_texts[p] = *rows[p].texts;
    }
    // The tempo list is indexed by the tempo itself, so this minimum keeps values off its 30 empty
    // leading entries.
    m_minimum[kTempoParameter] = kTempoMinimum;

    // Step s belongs to sequence s / kStepsPerSequence + 1: s = kStepsPerSequence is named "Seq 2
    // Step 1".
    for (int s = 0; s < kStepCount; ++s) {
        const int p = kFirstStepParameter + s;
        const int sequenceNumber = s / kStepsPerSequence + 1;
        const int stepNumber = s % kStepsPerSequence + 1;
        m_names[p] =
            "Seq " + std::to_string(sequenceNumber) + " Step " + std::to_string(stepNumber);
        m_maximum[p] = stepMaximum(s);
        m_texts[p] = step;
    }

    // Name characters get only a range; they have no name or text list, because m_texts stops at
    // kProgramDataSize.
    for (int i = 0; i < kNameLength; ++i) {
        m_minimum[kNameCharacterFirst + i] = kNameCharacterMinimum;
        m_maximum[kNameCharacterFirst + i] = kNameCharacterMaximum;
    }

    const ListPtr polyLong = makeList({"OFF", "Poly 4", "Poly 3", "Poly 2", "MONO"});
    const ListPtr polyShort = makeList({"OFF", "P- 4", "P- 3", "P- 2", "MONO"});
    const ListPtr bankLetters = makeList({"A", "B", "C", "D"});
    const ListPtr midiModeLong =
        makeList({"OFF", "Notes only", "Controller messages only", "All - notes and controllers"});
    const ListPtr midiModeShort = makeList({"OFF", "NOTES", "CONTR", "ALL"});
    const ListPtr channels = midiChannelList();
    const ListPtr clockDivideLong = makeList(
        {"Half Note", "Quarter Note", "Eighth Note", "Eighth Note half swing",
         "Eighth Note full swing", "Eighth Note triplets", "Sixteenth Note",
         "Sixteenth Note half swing", "Sixteenth Note full swing", "Sixteenth Note triplets",
         "Thirty-second Notes", "Thirty-second Notes triplets", "Sixty-Fourth Notes triplets"});
    const char* const kComboTriggerText = "Combo - Envelopes will only be triggered with both a "
                                          "MIDI note and the sequencer is running";
    // One long text per trigger value; the program's trigger list for parameter 54 also has 14
    // entries.
    const ListPtr triggerLong =
        makeList({"All - The envelopes will be triggered by either the sequencer or MIDI notes",
                  "Seq - The envelopes will be triggered by the sequencer only.",
                  "MIDI - The envelopes will be triggered by MIDI notes only.",
                  "MIDI Reset- Midi Notes with sequencer reset on Note On", kComboTriggerText,
                  "Combo Reset - same, with sequencer reset on Note On",
                  "External Input gates the envelopes",
                  "External Input gates the envelopes and resets the sequencer",
                  "External Input gates the sequencer",
                  "External Input gates the sequencer and resets the sequencer",
                  "Midi note plays sequence once",
                  "Midi note plays sequence once, resetting on mulitple notes",
                  "External Trigger - the sequence plays once on an external signal",
                  "MIDI trigger - the sequence plays once when a MIDI note is received"});
    const ListPtr triggerShort = makeList(
        {"SEQ/MIDI", "SEQUENCER", "MIDI", "MIDI RST", "MIDI GATE", "MIDI G/R", "EXT IN",
         "EXT IN RST", "EXT IN G/R", "MIDI SEQ 1", "MIDI SEQ 1R", "EXT IN SQ S", "MIDI SQ SP"});
    const ListPtr transpose = signedCentredList(36);
    const ListPtr fine = signedCentredList(50);

    // Fields in order: name, short name, grid row, minimum, maximum, slider figure, long texts and
    // short texts; a null short list makes comboShortText give nothing for that setting.
    m_combo = {{
        {"No. of Poly Voices", "Poly", 7, 0, 4, 5, polyLong, polyShort},
        {"Program", "Prg", 2, 0, 127, 14, slotNumberList(), nullptr},
        {"Bank", "Bn", 1, 0, 3, 4, bankLetters, nullptr},
        {"MIDI Mode", "M-Mode", 9, 0, 3, 4, midiModeLong, midiModeShort},
        {"MIDI Channel", "Chn.", 5, 0, 16, 17, channels, channels},
        {"Sequencer", "Seq", 13, 0, 1, 2, offOn, offOn},
        {"Tempo", "Tempo", 15, kTempoMinimum, kTempoMaximum, 26, tempo, tempo},
        {"Clock Divide", "Clock-Div", 17, 0, 12, 13, clockDivideLong, clockDivide},
        {"Trigger Select", "Trigger Sel", 19, 0, 12, 14, triggerLong, triggerShort},
        {"Transpose", "Tran", 21, 0, 72, 8, transpose, transpose},
        {"Fine Freq", "Det", 23, 0, 100, 11, fine, fine},
        {"Volume level", "Vol", 11, 0, 100, 11, number, number},
        {"Low Key", "Key-L", 25, 0, 127, 14, notes, notes},
        {"High Key", "Key-H", 27, 0, 127, 14, notes, notes},
        {"Low Velocity", "Vel-L", 29, 0, 127, 14, number, number},
        {"High Velocity", "Vel-H", 31, 0, 127, 14, number, number},
    }};
}

// Parameters keep the list they had before until this call; a list already handed out by
// valueTexts stays unchanged.
void Catalogue::rebuildModelEntries(InstrumentModel model) {
    // One fresh list for all four, so they keep sharing it after the switch.
    const ListPtr list = lfoAmountList(model);
    // Matches the last index of the list just built: 200 for the Poly-Veltrix, 100 otherwise.
    const int maximum =
        model == InstrumentModel::PolyVeltrix ? kLfoAmountPolyMaximum : kLfoAmountVeltrixMaximum;
    for (int p : kLfoAmountParameters) {
        m_texts[p] = list;
        m_maximum[p] = maximum;
    }
}

// Out-of-range indexes get a static empty string, so the reference stays valid; indexes past the
// names that were set also give an empty name.
const std::string& Catalogue::name(int parameter) const {
    static const std::string none;
    if (parameter < 0 || parameter >= kParameterTableSize) {
        return none;
    }
    return m_names[parameter];
}

// Zero for any index outside the table, and for every parameter except the tempo and the name
// characters.
int Catalogue::minimum(int parameter) const {
    if (parameter < 0 || parameter >= kParameterTableSize) {
        return 0;
    }
    return m_minimum[parameter];
}

int Catalogue::maximum(int parameter) const {
    if (parameter < 0 || parameter >= kParameterTableSize) {
        return 0;
    }
    return m_maximum[parameter];
}

// The range is narrower than for name, minimum and maximum, since only Program and step parameters
// have text lists.
std::optional<std::string> Catalogue::textOfValue(int parameter, int value) const {
    if (parameter < 0 || parameter >= kProgramDataSize) {
        return std::nullopt;
    }
    return entryOf(m_texts[parameter], value);
}

// Missing entries give the literal "no text", whether from a bad parameter, a value outside the
// list or a parameter without a list.
std::string Catalogue::textOfValueOrNoText(int parameter, int value) const {
    return textOfValue(parameter, value).value_or("no text");
}

// A bad index gives a null pointer rather than an empty list.
std::shared_ptr<const TextList> Catalogue::valueTexts(int parameter) const {
    if (parameter < 0 || parameter >= kProgramDataSize) {
        return nullptr;
    }
    return m_texts[parameter];
}

// Valid notes are 0..131; anything else gives an empty string.
std::string Catalogue::noteName(int note) {
    static constexpr const char* kPitchNames[kNotesPerOctave] = {"C",  "C#", "D",  "D#", "E",  "F",
                                                                 "F#", "G",  "G#", "A",  "A#", "B"};
    if (note < 0 || note >= kNoteCount) {
        return {};
    }
    // Note 61: 61 % 12 = 1 gives "C#", and 61 / 12 - 2 = 3, so the name is "C#3".
    return kPitchNames[note % kNotesPerOctave] +
           std::to_string(note / kNotesPerOctave + kLowestOctave);
}

// Named controllers come from the switch; every other number from 0 to 127 gets a generic label.
std::string Catalogue::controllerName(int cc) {
    switch (cc) {
    case 0:
        return "Bank Change";
    case 1:
        return "Modulation Wh";
    case 2:
        return "Breath Control";
    case 3:
        return "Early DX7 Aft";
    case 4:
        return "Foot Control";
    case 5:
        return "PORTAMENTO Tm";
    case 6:
        return "Data Slider";
    case 7:
        return "Main Volume";
    case 8:
        return "BALANCE";
    case 10:
        return "Panpot";
    case 11:
        return "Expression";
    case 32:
        return "BankSelLSB";
    case 64:
        return "Sustain Ped";
    case 65:
        return "PORTAMENTO";
    case 66:
        return "Sustenuto P";
    case 67:
        return "Soft Pedal";
    case 69:
        return "Hold 2";
    case 92:
        return "Tremolo Depth";
    case 93:
        return "Chorus Depth";
    case 94:
        return "Celeste Depth";
    case 95:
        return "Phase Depth";
    case 96:
        return "Data Incr";
    case 97:
        return "Data Decr";
    default:
        break;
    }
    // Reached only by numbers the switch does not name, so a negative or too large number gives an
    // empty string.
    if (cc < 0 || cc >= kControllerCount) {
        return {};
    }
    // Controller 9 shows "Cc# 09" and controller 100 shows "Cc# 100".
    return "Cc# " + twoDigits(cc);
}

// Out-of-range settings get a static default entry whose lists are null, so both text lookups then
// give nothing.
const ComboSettingInfo& Catalogue::comboSetting(int setting) const {
    static const ComboSettingInfo none;
    if (setting < 0 || setting >= kComboSettingsPerPart) {
        return none;
    }
    return m_combo[setting];
}

// Empty where the setting has no long list or the value lies outside it.
std::optional<std::string> Catalogue::comboLongText(int setting, int value) const {
    return entryOf(comboSetting(setting).longTexts, value);
}

std::optional<std::string> Catalogue::comboShortText(int setting, int value) const {
    return entryOf(comboSetting(setting).shortTexts, value);
}

} // namespace veltrix
