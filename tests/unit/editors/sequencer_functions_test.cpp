/*
 * Tests the sequencer functions against a fake slider window and a scripted random source. A row
 * is chosen with activate or selectRow and a From/To step range is set; chord, edit, random,
 * copy/paste and relative-scale operations then write into that range through setStepValue. Undo
 * restores rows, and close clears the undo history and the range marks. The fake records every
 * real change and every range shown, so the tests check both values and side effects.
 */
#include "editors/sequencer_functions.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace veltrix {
namespace {

// Stands in for the sequencer window: a slider applies its step only when its value changes.
struct Sliders : StepSliders {
    // Steps of all rows in one array; row r starts at kStepsPerSequence times r.
    StepValues values{};
    std::vector<std::pair<int, int>> applied; // step, value
    std::vector<std::string> ranges;

    [[nodiscard]] int stepValue(int step) const override {
        return values[static_cast<std::size_t>(step)];
    }
    // Only changes reach applied, so writing a value a step already holds leaves no trace.
    void setStepValue(int step, int value) override {
        auto& v = values[static_cast<std::size_t>(step)];
        if (v != value) {
            v = value;
            applied.emplace_back(step, value);
        }
    }
    // Each shown range is logged as row:from..to.
    void showRange(int row, int from, int to) override {
        ranges.push_back(std::to_string(row) + ":" + std::to_string(from) + ".." +
                         std::to_string(to));
    }
    void setRow(int row, const RowValues& r) {
        std::copy(r.begin(), r.end(), values.begin() + kStepsPerSequence * row);
    }
    [[nodiscard]] RowValues row(int row) const {
        RowValues r{};
        std::copy_n(values.begin() + kStepsPerSequence * row, kStepsPerSequence, r.begin());
        return r;
    }
};

// A source whose reals are given in advance.
struct ScriptedRandom : RandomSource {
    std::vector<double> reals;
    std::size_t next = 0;
    // uniformInt always returns its lower bound; uniformReal cycles through reals, and next keeps
    // counting across calls, so a second pass over four reals starts again at the first.
    int uniformInt(int lowest, int) override { return lowest; }
    double uniformReal() override { return reals.at(next++ % reals.size()); }
};

struct Functions : ::testing::Test {
    Sliders sliders;
    ScriptedRandom random;
    // Declared after sliders and random, which it is given, because members initialise in
    // declaration order.
    SequencerFunctions f{sliders, random};
};

RowValues counting(int first) {
    RowValues r{};
    std::iota(r.begin(), r.end(), first);
    return r;
}

TEST_F(Functions, ChordsFromTheRootHeldAtTheRowMaximum) {
    struct Case {
        const char* chord;
        int row;
        int root;
        std::vector<int> expected; // steps 1..16
    };
    // Offsets are semitones of 2 units: Major's 0, 4 and 7 from root 40 give 40, 48 and 54,
    // repeated over the 16 steps. Major(2) cycles five entries; the last two exceed the row and
    // are held at its maximum, 101 on row 2 and 102 on row 0.
    const std::vector<Case> cases{
        {"Major", 1, 40, {40, 48, 54, 40, 48, 54, 40, 48, 54, 40, 48, 54, 40, 48, 54, 40}},
        {"Major(2)", 2, 70, {70, 84, 94, 101, 101, 70, 84, 94, 101, 101, 70, 84, 94, 101, 101, 70}},
        {"Major(2)", 0, 70, {70, 84, 94, 102, 102, 70, 84, 94, 102, 102, 70, 84, 94, 102, 102, 70}},
    };
    for (const auto& c : cases) {
        int index = 0;
        while (chords()[static_cast<std::size_t>(index)].name != c.chord) {
            ++index;
        }
        sliders.values.fill(0);
        sliders.values[static_cast<std::size_t>(stepOfRow(c.row, 0))] = c.root;
        f.activate(c.row);
        f.applyChord(index);
        const RowValues got = sliders.row(c.row);
        EXPECT_EQ(std::vector<int>(got.begin(), got.end()), c.expected) << c.chord << c.row;
    }
}

TEST_F(Functions, AChordStartsItsOffsetsAtTheRangesFirstStep) {
    sliders.setRow(3, counting(10));
    f.activate(3);
    // To is set before From because From is kept below To, so setting From last lands it exactly.
    f.setTo(6);
    f.setFrom(4);
    sliders.applied.clear();
    // The offsets begin at the range's first step, 3 × 16 + 4 = 52, and Minor's 3 and 7 semitones
    // add 6 and 14 to the root.
    f.applyChord(2); // "Minor": 0 3 7, from root 10 (step 1's value)
    EXPECT_EQ(sliders.applied, (std::vector<std::pair<int, int>>{
                                   {52, 10}, {53, 16}, {54, 24}})); // steps 5..7 of row 4
}

TEST_F(Functions, EditFunctionsOverTheRange) {
    const RowValues start = counting(1); // 1..16
    struct Case {
        SequencerFunction function;
        int from, to;
        std::vector<int> expected;
    };
    // Traced on 1..16: Reverse fills steps 0..7 with the row read from its end, 16 down to 9,
    // leaving the rest; Invert maps v to 101 minus v; StepUp counts up by 1 from the row's first
    // value, 1, over steps 4..8; StepQ counts in semitone steps of 2.
    const std::vector<Case> cases{
        {SequencerFunction::Reverse,
         0,
         7,
         {16, 15, 14, 13, 12, 11, 10, 9, 9, 10, 11, 12, 13, 14, 15, 16}},
        {SequencerFunction::Invert,
         0,
         15,
         {100, 99, 98, 97, 96, 95, 94, 93, 92, 91, 90, 89, 88, 87, 86, 85}},
        {SequencerFunction::StepUp, 4, 8, {1, 2, 3, 4, 1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 15, 16}},
        {SequencerFunction::StepQ, 0, 3, {1, 3, 5, 7, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
    };
    for (const auto& c : cases) {
        sliders.setRow(1, start);
        f.activate(1);
        f.setTo(c.to);
        f.setFrom(c.from);
        f.applyFunction(c.function);
        const RowValues got = sliders.row(1);
        EXPECT_EQ(std::vector<int>(got.begin(), got.end()), c.expected) << functionName(c.function);
    }
}

TEST_F(Functions, StepUpStopsAboveReset) {
    RowValues row = counting(0);
    // From 95 StepUp reaches 101 in seven steps and stops, so steps 7 onward keep their old
    // values.
    row[0] = 95;
    sliders.setRow(2, row);
    f.activate(2);
    f.setFrom(0);
    f.setTo(15);
    f.applyFunction(SequencerFunction::StepUp);
    const RowValues got = sliders.row(2);
    EXPECT_EQ(std::vector<int>(got.begin(), got.begin() + 8),
              (std::vector<int>{95, 96, 97, 98, 99, 100, 101, 7}));
    EXPECT_EQ(got[15], 15);
}

TEST_F(Functions, RandomizeScalesEachRealAndQuantisesToSemitones) {
    // Randomize scales each real by 101 and rounds: 0.5 gives 50.5, so 51, and 0.99 gives 99.99,
    // so 100. The RandomizeQ call reads the same four reals again because next has reached 4 and
    // wraps modulo the list size.
    random.reals = {0.0, 0.5, 0.99, 0.3};
    sliders.setRow(0, counting(0));
    f.activate(0);
    f.setFrom(0);
    f.setTo(3);
    f.applyFunction(SequencerFunction::Randomize);
    EXPECT_EQ(std::vector<int>(sliders.values.begin(), sliders.values.begin() + 4),
              (std::vector<int>{0, 51, 100, 30}));
    f.applyFunction(SequencerFunction::RandomizeQ); // whole semitones: even values
    EXPECT_EQ(std::vector<int>(sliders.values.begin(), sliders.values.begin() + 4),
              (std::vector<int>{0, 50, 100, 30}));
    // RandomizeQ scales by 50 semitones and writes 2 units each: 0.5 gives 25, so 50, and 0.99
    // gives 49.5, so 50 semitones, written as 100.
    random.reals = {0.27};
    f.applyFunction(SequencerFunction::RandomizeQ);
    EXPECT_EQ(sliders.values[0], 28) << "0.27 x 50 = 13.5 semitones rounds to 14";
}

TEST_F(Functions, SeededRandomnessIsRepeatable) {
    auto run = [](std::uint64_t seed) {
        Sliders s;
        SeededRandomSource r(seed);
        SequencerFunctions fn(s, r);
        // No range is set, so the whole row is randomised, and every value must stay within
        // 0..kStepReset.
        fn.activate(1);
        fn.applyFunction(SequencerFunction::Randomize);
        return s.row(1);
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
    for (int v : run(11)) {
        EXPECT_GE(v, 0);
        EXPECT_LE(v, kStepReset);
    }
}

TEST_F(Functions, CopyPasteAndUndo) {
    sliders.setRow(0, counting(20));
    f.activate(0);
    f.applyFunction(SequencerFunction::Paste);
    EXPECT_EQ(sliders.row(0), counting(20)) << "nothing copied yet: nothing pasted";
    f.undo();

    sliders.applied.clear();
    f.applyFunction(SequencerFunction::Copy);
    EXPECT_TRUE(f.canUndo());
    f.undo();
    EXPECT_FALSE(f.canUndo()) << "undo after Copy pops its one entry";
    EXPECT_TRUE(sliders.applied.empty()) << "and changes nothing";

    f.applyFunction(SequencerFunction::Copy);
    f.selectRow(2);
    sliders.setRow(2, counting(60));
    f.setTo(9);
    f.setFrom(8);
    // Copied row 0 held 20..35, so steps 8 and 9 of row 2 receive 28 and 29, and step 10 keeps row
    // 2's own 70.
    f.applyFunction(SequencerFunction::Paste); // same positions, not shifted
    EXPECT_EQ(sliders.values[static_cast<std::size_t>(stepOfRow(2, 8))], 28);
    EXPECT_EQ(sliders.values[static_cast<std::size_t>(stepOfRow(2, 9))], 29);
    EXPECT_EQ(sliders.values[static_cast<std::size_t>(stepOfRow(2, 10))], 70);

    f.applyFunction(SequencerFunction::Invert);
    // The first undo takes back the Invert, the second the Paste.
    f.undo();
    f.undo();
    EXPECT_EQ(sliders.row(2), counting(60)) << "each undo restores its row";
    EXPECT_EQ(sliders.row(0), counting(20));
    f.close();
    EXPECT_FALSE(f.canUndo());
    EXPECT_EQ(sliders.ranges.back(), "-1:0..0") << "closing takes the range marks away";
}

TEST_F(Functions, FromStaysBelowTo) {
    struct Case {
        bool movesFrom;
        int position;
        int from, to;
    };
    // Starting each time from steps 5..16 (From 4, To 15).
    const Case cases[] = {
        {false, 4, 3, 4},   // "To Step" to 5 while "From Step" shows 5: From goes to 4
        {true, 15, 14, 15}, // From at the last step pushes To out, which pulls From back
        {false, 0, 0, 1},
        {true, 9, 9, 15},
    };
    for (const auto& c : cases) {
        f.setTo(15);
        f.setFrom(4);
        if (c.movesFrom) {
            f.setFrom(c.position);
        } else {
            // Setting To to 0 cannot push From below 0, so To ends at 1 with From at 0.
            f.setTo(c.position);
        }
        EXPECT_EQ(f.from(), c.from) << c.position;
        EXPECT_EQ(f.to(), c.to) << c.position;
        // No row was activated in this test, so the marks report row 0.
        EXPECT_EQ(sliders.ranges.back(),
                  "0:" + std::to_string(c.from) + ".." + std::to_string(c.to));
    }
}

TEST_F(Functions, ActivationKeepsAChosenRange) {
    f.activate(2);
    // Activation defaults To to the last step, 15.
    EXPECT_EQ(f.to(), 15);
    EXPECT_EQ(sliders.ranges.back(), "2:0..15");
    f.setTo(5);
    f.close();
    // A To chosen before close carries into the next activation, even of another row.
    f.activate(1);
    EXPECT_EQ(f.to(), 5);
    EXPECT_EQ(f.row(), 1);
}

TEST_F(Functions, RelativeScaleMovesTheRangeBySemitones) {
    RowValues row = counting(0);
    row[2] = 41; // 20 semitones and a half
    row[3] = 100;
    sliders.setRow(1, row);
    f.activate(1);
    f.setTo(3);
    f.setFrom(2);
    // moveScale returns nothing until pressScale records a start.
    EXPECT_FALSE(f.moveScale(10)) << "no press";
    f.pressScale(50);
    // Values are read as whole semitones at the press: 41 counts as 20, plus the 3-semitone move
    // gives 23, written as 46; 100 plus 6 exceeds the row and is held at 101. The returned number
    // matches the first range step's new semitone count, 23 here.
    EXPECT_EQ(f.moveScale(53), 23);
    EXPECT_EQ(sliders.values[static_cast<std::size_t>(stepOfRow(1, 2))], 46);
    EXPECT_EQ(sliders.values[static_cast<std::size_t>(stepOfRow(1, 3))], 101) << "held";
    EXPECT_EQ(sliders.values[static_cast<std::size_t>(stepOfRow(1, 1))], 1) << "outside";
    EXPECT_FALSE(f.moveScale(53));
    // Moves are measured from the press, not from the last move: 40 is 10 below 50, so step 2
    // becomes 10 semitones and step 3, 50 minus 10 = 40 semitones, becomes 80.
    EXPECT_EQ(f.moveScale(40), 10);
    EXPECT_EQ(sliders.values[static_cast<std::size_t>(stepOfRow(1, 3))], 80);
}

} // namespace
} // namespace veltrix
