#pragma once

// Chords, edit functions and relative transposition over a range of steps of one sequence.
// The functions never store anything themselves: they set the sequencer window's step sliders,
// and a slider whose value changes applies its step, so each changed step reaches the
// instrument once.
//
//   SequencerFunctions f(sliders, random);
//   f.activate(1);                 // sequence 2, range as last chosen
//   f.setFrom(4);                  // steps 5..16
//   f.applyChord(1);               // "Major" from step 1's value
//   f.undo();

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "editors/random_source.h"
#include "editors/sequencer_rows.h"

namespace veltrix {

// What the functions see of the sequencer window.
class StepSliders {
public:
    virtual ~StepSliders() = default;
    [[nodiscard]] virtual int stepValue(int step) const = 0;
    // Sets the slider; the window applies the step when the value changes.
    virtual void setStepValue(int step, int value) = 0;
    // Marks steps from..to of a row as the range being worked on; row -1 clears the marks.
    virtual void showRange(int row, int from, int to) = 0;
};

struct Chord {
    std::string_view name;
    std::array<int, kStepsPerSequence> offsets; // semitones, for the range's steps in order
};
inline constexpr int kChordCount = 9;
[[nodiscard]] const std::array<Chord, kChordCount>& chords();

enum class SequencerFunction { Copy, Paste, Reverse, Invert, Randomize, RandomizeQ, StepUp, StepQ };
inline constexpr int kSequencerFunctionCount = 8;
[[nodiscard]] std::string_view functionName(SequencerFunction f);

// Sequencer values count two steps per semitone.
inline constexpr int kValuesPerSemitone = 2;
inline constexpr int kInvertBase = kStepReset; // "Invert" mirrors over 0..101

class SequencerFunctions {
public:
    SequencerFunctions(StepSliders& sliders, RandomSource& random)
        : m_sliders(sliders), m_random(random) {}

    // The window opens for a row: the range as it was left (steps 1..16 the first time).
    void activate(int row);
    void selectRow(int row);
    // "From Step" and "To Step" (0..15). Each keeps the other on its side: From below To.
    void setFrom(int from);
    void setTo(int to);

    void applyChord(int chord);
    void applyFunction(SequencerFunction function);

    // Relative scale: a press records the range; each new position of that press transposes
    // it by whole semitones. Returns the note (value / 2) of the range's first step to show.
    void pressScale(int position);
    std::optional<int> moveScale(int position);
    void releaseScale() { m_scaleActive = false; }

    void undo();
    [[nodiscard]] bool canUndo() const { return !m_undo.empty(); }
    // "OK" or the close box: the undo stack goes, the range marks go; row and range stay.
    void close();

    [[nodiscard]] int row() const { return m_row; }
    [[nodiscard]] int from() const { return m_from; }
    [[nodiscard]] int to() const { return m_to; }
    [[nodiscard]] int scaleNote() const;

private:
    struct UndoEntry {
        int row = 0;
        RowValues values{};
    };

    [[nodiscard]] RowValues rowValues() const;
    void setRowStep(int column, int value);
    void pushUndo();
    void showRange();

    StepSliders& m_sliders;
    RandomSource& m_random;
    int m_row = 0;
    int m_from = 0;
    int m_to = kStepsPerSequence - 1;
    bool m_rangeSet = false;
    std::optional<RowValues> m_clipboard;
    std::vector<UndoEntry> m_undo;
    bool m_scaleActive = false;
    int m_scaleStart = 0;
    int m_scaleLast = 0;
    RowValues m_scaleRecorded{}; // values of the range halved, by column
};

} // namespace veltrix
