/*
 * Applies the sequencer's editing functions to one row of step values within a column range.
 * Values are read and written through m_sliders, which hold the actual state. The object keeps the
 * row, the range, an undo stack of whole rows, a clipboard and the scale-drag origin. Every
 * function and chord pushes the row's values before changing them, and close drops the undo stack.
 */
#include "editors/sequencer_functions.h"

#include <algorithm>
#include <cmath>

namespace veltrix {

namespace {

constexpr int kLastColumn = kStepsPerSequence - 1;
// lround of 101 times a draw in [0, 1) gives 0..101, with 101 only for draws of 100.5/101 or more;
// setRowStep then clamps to the row's maximum.
constexpr double kRandomSpan = 101.0;     // "Randomize": 0..101
constexpr double kRandomSemitones = 50.0; // "Randomize Q": whole semitones 0..50
constexpr int kStepUpSemitone = 2;        // "Step Q" climbs a semitone at a time

// Semitone offsets from the row's first step, one for each column of the range counted from its
// start.
const std::array<Chord, kChordCount> kChords{{
    {"Basic", {0, 4, 0, 4, 0, 4, 0, 4, 0, 4, 0, 4, 0, 4, 0, 4}},
    {"Major", {0, 4, 7, 0, 4, 7, 0, 4, 7, 0, 4, 7, 0, 4, 7, 0}},
    {"Minor", {0, 3, 7, 0, 3, 7, 0, 3, 7, 0, 3, 7, 0, 3, 7, 0}},
    {"Major(2)", {0, 7, 12, 16, 19, 0, 7, 12, 16, 19, 0, 7, 12, 16, 19, 0}},
    {"Minor(2)", {0, 7, 12, 15, 19, 0, 7, 12, 15, 19, 0, 7, 12, 15, 19, 0}},
    {"Major 7", {0, 4, 7, 10, 0, 4, 7, 10, 0, 4, 7, 10, 0, 4, 7, 10}},
    {"Minor 7", {0, 3, 7, 10, 0, 3, 7, 10, 0, 3, 7, 10, 0, 3, 7, 10}},
    {"Major 7 (2)", {0, 7, 10, 12, 16, 19, 0, 7, 10, 12, 16, 19, 0, 7, 10, 12}},
    {"Minor 7 (2)", {0, 7, 10, 12, 15, 19, 0, 7, 10, 12, 15, 19, 0, 7, 10, 12}},
}};

int column(int c) {
    return std::clamp(c, 0, kLastColumn);
}

} // namespace

const std::array<Chord, kChordCount>& chords() {
    return kChords;
}

std::string_view functionName(SequencerFunction f) {
    switch (f) {
    case SequencerFunction::Copy:
        return "Copy";
    case SequencerFunction::Paste:
        return "Paste";
    case SequencerFunction::Reverse:
        return "Reverse";
    case SequencerFunction::Invert:
        return "Invert";
    case SequencerFunction::Randomize:
        return "Randomize";
    case SequencerFunction::RandomizeQ:
        return "Randomize Q";
    case SequencerFunction::StepUp:
        return "Step Up";
    case SequencerFunction::StepQ:
        return "Step Q";
    }
    return {};
}

void SequencerFunctions::activate(int row) {
    if (!m_rangeSet) {
        // Until an end of the range has been set, each activation stretches the range to the last
        // column.
        m_to = kLastColumn;
    }
    selectRow(row);
}

void SequencerFunctions::selectRow(int row) {
    m_row = std::clamp(row, 0, kSequenceCount - 1);
    showRange();
}

void SequencerFunctions::setFrom(int from) {
    m_rangeSet = true;
    m_from = column(from);
    // Moving from onto or past to pushes to along. At the last column, setTo clamps and calls back
    // to setFrom, which ends with from at kLastColumn - 1 and to at kLastColumn.
    if (m_from >= m_to) {
        setTo(m_from + 1);
        return;
    }
    showRange();
}

void SequencerFunctions::setTo(int to) {
    m_rangeSet = true;
    m_to = column(to);
    // setTo(0) sets to 0 and calls setFrom(-1), which clamps from to 0 and calls setTo(1); the
    // range ends as 0..1, so at least two columns stay selected.
    if (m_from >= m_to) {
        setFrom(m_to - 1);
        return;
    }
    showRange();
}

void SequencerFunctions::showRange() {
    m_sliders.showRange(m_row, m_from, m_to);
}

RowValues SequencerFunctions::rowValues() const {
    RowValues out{};
    for (int c = 0; c < kStepsPerSequence; ++c) {
        out[static_cast<std::size_t>(c)] = m_sliders.stepValue(stepOfRow(m_row, c));
    }
    return out;
}

void SequencerFunctions::setRowStep(int c, int value) {
    // Every write goes through here, so each function's result is clamped to 0..rowMaximum of the
    // current row.
    m_sliders.setStepValue(stepOfRow(m_row, c), std::clamp(value, 0, rowMaximum(m_row)));
}

void SequencerFunctions::pushUndo() {
    m_undo.push_back({m_row, rowValues()});
}

void SequencerFunctions::applyChord(int chord) {
    if (chord < 0 || chord >= kChordCount) {
        return;
    }
    pushUndo();
    const auto& offsets = kChords[static_cast<std::size_t>(chord)].offsets;
    // The root is the row's first column, not the start of the range.
    const int root = m_sliders.stepValue(stepOfRow(m_row, 0));
    for (int s = m_from; s <= m_to; ++s) {
        setRowStep(s, root + kValuesPerSemitone * offsets[static_cast<std::size_t>(s - m_from)]);
    }
}

void SequencerFunctions::applyFunction(SequencerFunction function) {
    pushUndo();
    // The entry just pushed holds the row as it was, so every function reads unchanged values even
    // while it overwrites them.
    const RowValues old = m_undo.back().values;
    const auto at = [&old](int c) { return old[static_cast<std::size_t>(c)]; };
    switch (function) {
    case SequencerFunction::Copy:
        // Copy takes the whole row, whatever the range, and still leaves an undo entry.
        m_clipboard = old;
        return;
    case SequencerFunction::Paste:
        // Before anything was copied there is nothing to paste, rather than a row of zeros.
        if (m_clipboard) {
            for (int s = m_from; s <= m_to; ++s) {
                setRowStep(s, (*m_clipboard)[static_cast<std::size_t>(s)]);
            }
        }
        return;
    case SequencerFunction::Reverse:
        for (int s = m_from; s <= m_to; ++s) {
            // Each step in the range takes the value its mirror column, across the whole row, had
            // before the call.
            setRowStep(s, at(kLastColumn - s));
        }
        return;
    case SequencerFunction::Invert:
        for (int s = m_from; s <= m_to; ++s) {
            setRowStep(s, kInvertBase - at(s));
        }
        return;
    case SequencerFunction::Randomize:
        for (int s = m_from; s <= m_to; ++s) {
            setRowStep(s, static_cast<int>(std::lround(kRandomSpan * m_random.uniformReal())));
        }
        return;
    case SequencerFunction::RandomizeQ:
        for (int s = m_from; s <= m_to; ++s) {
            const auto semitone = std::lround(kRandomSemitones * m_random.uniformReal());
            setRowStep(s, static_cast<int>(semitone) * kValuesPerSemitone);
        }
        return;
    case SequencerFunction::StepUp:
    case SequencerFunction::StepQ: {
        const int climb = function == SequencerFunction::StepUp ? 1 : kStepUpSemitone;
        int v = at(0);
        // Starting from the first column's value, each step gets one climb more than the step
        // before. Once the value passes kStepReset the loop stops, and later steps keep their
        // values.
        for (int s = m_from; s <= m_to && v <= kStepReset; ++s, v += climb) {
            setRowStep(s, v);
        }
        return;
    }
    }
}

void SequencerFunctions::pressScale(int position) {
    m_scaleActive = true;
    m_scaleStart = position;
    m_scaleLast = position;
    const RowValues now = rowValues();
    for (int s = m_from; s <= m_to; ++s) {
        // Records each step in the range as a whole count of semitones, dropping any remainder.
        m_scaleRecorded[static_cast<std::size_t>(s)] =
            now[static_cast<std::size_t>(s)] / kValuesPerSemitone;
    }
}

std::optional<int> SequencerFunctions::moveScale(int position) {
    if (!m_scaleActive || position == m_scaleLast) {
        return std::nullopt;
    }
    m_scaleLast = position;
    // The offset applies to the notes recorded at the press, so a step recorded at 10 moved by +3
    // becomes 13 semitones, and dragging back to the start restores 10.
    const int moved = position - m_scaleStart;
    for (int s = m_from; s <= m_to; ++s) {
        const int note = m_scaleRecorded[static_cast<std::size_t>(s)] + moved;
        setRowStep(s, std::clamp(note * kValuesPerSemitone, 0, kShiftedMaximum));
    }
    return scaleNote();
}

int SequencerFunctions::scaleNote() const {
    return m_sliders.stepValue(stepOfRow(m_row, m_from)) / kValuesPerSemitone;
}

void SequencerFunctions::undo() {
    if (m_undo.empty()) {
        return;
    }
    const UndoEntry entry = m_undo.back();
    m_undo.pop_back();
    for (int c = 0; c < kStepsPerSequence; ++c) {
        // Restores the row the entry was taken from, which may not be the row selected now.
        m_sliders.setStepValue(stepOfRow(entry.row, c), entry.values[static_cast<std::size_t>(c)]);
    }
}

void SequencerFunctions::close() {
    m_undo.clear();
    m_scaleActive = false;
    // Row -1 lies outside the 0..kSequenceCount - 1 that selectRow allows.
    m_sliders.showRange(-1, 0, 0);
}

} // namespace veltrix
