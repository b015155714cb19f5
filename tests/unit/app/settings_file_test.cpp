/*
 * Tests the settings file. Its layout is 104 CRLF lines: a header, number lines and text lines
 * that are held as read. The tests cover number formatting and tolerant parsing, and a round trip
 * of every field that is read. They also check recovery: an unreadable file, an oversized file or
 * one with a number that does not fit is written again from memory. A value outside its range only
 * reads as its start value. loadSettings returns false whenever it had to write the file again.
 */
#include "app/settings_file.h"

#include <gtest/gtest.h>

#include "tests/unit/files/test_support.h"

namespace veltrix {
namespace {

// Splits at each CRLF, so text that ends in CRLF gives exactly its lines.
std::vector<std::string> crlfLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = text.find("\r\n", pos);
        lines.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return lines;
}

TEST(SettingsFile, FreshFileLineByLine) {
    test::TempFolder dir;
    const auto file = dir / "veltpro.ini";
    Settings settings;
    // No file exists yet, so loadSettings writes a fresh one and returns false.
    EXPECT_FALSE(loadSettings(file, settings)); // re-created
    const Bytes written = test::readBytes(file);
    const auto lines = crlfLines(toString(written));
    ASSERT_EQ(lines.size(), 104U);

    // A fresh number line is " 0", with a space where a minus sign would go. The loops below then
    // empty the text lines, and the later assignments set the start values that are not zero.
    std::vector<std::string> expected(104, " 0");
    expected[0] = "[Veltrix]";
    for (int empty : {1, 2, 4, 30, 38, 39}) {
        expected[empty] = "";
    }
    for (int line = 10; line <= 20; ++line) {
        expected[line] = "";
    }
    for (int line = 48; line <= 101; ++line) {
        expected[line] = "";
    }
    expected[6] = " 0";
    expected[7] = " 0";
    expected[8] = " 11610";
    expected[9] = " 8550";
    expected[24] = " 100";
    expected[33] = " 1";
    expected[40] = " 0";
    EXPECT_EQ(lines, expected);

    // Read back, the values are the start values.
    EXPECT_EQ(settings.playVelocity, 100);
    EXPECT_EQ(settings.midiSetupShown, 1);
    EXPECT_EQ(settings.model, 0);
    // The second load finds the file just written, returns true and leaves its bytes unchanged.
    EXPECT_TRUE(loadSettings(file, settings));
    EXPECT_EQ(test::readBytes(file), written);
}

TEST(SettingsFile, EveryValueSurvivesARunAndHeldLinesStayInPlace) {
    test::TempFolder dir;
    const auto file = dir / "veltpro.ini";
    // Members for every number field that is read back, so that one loop can set them all and
    // another can compare them.
    const std::vector<int Settings::*> readValues = {&Settings::midiInPort,
                                                     &Settings::midiOutPort,
                                                     &Settings::programBankWide,
                                                     &Settings::joystickLeftController,
                                                     &Settings::joystickRightController,
                                                     &Settings::playVelocity,
                                                     &Settings::joystickAutoReset,
                                                     &Settings::globalMidiChannel,
                                                     &Settings::virtualPianoShown,
                                                     &Settings::keyboardInPort,
                                                     &Settings::keyboardInputActive,
                                                     &Settings::playChannel,
                                                     &Settings::joystickModWheelController,
                                                     &Settings::receivePacingPrograms,
                                                     &Settings::receivePacingWaves,
                                                     &Settings::transmitPacingPrograms,
                                                     &Settings::transmitPacingWaves,
                                                     &Settings::model,
                                                     &Settings::background,
                                                     &Settings::receivePacingCombos,
                                                     &Settings::transmitPacingCombos,
                                                     &Settings::receivePacingAll,
                                                     &Settings::transmitPacingAll,
                                                     &Settings::midiClockSensing,
                                                     &Settings::midiThru,
                                                     &Settings::morpherController,
                                                     &Settings::morpherChannel};
    Settings out;
    // Each value differs from its start value and lies inside what its line may hold.
    int v = 1;
    // Numbering the fields 1, 2, 3 and so on makes a field read from the wrong line show up as a
    // mismatch.
    for (auto field : readValues) {
        out.*field = v;
        ++v;
    }
    for (auto flag :
         {&Settings::programBankWide, &Settings::joystickAutoReset, &Settings::keyboardInputActive,
          &Settings::midiClockSensing, &Settings::midiThru}) {
        // Flag lines accept only 0 or 1, so after the numbering the flags are set back to 1.
        out.*flag = 1;
    }
    out.playChannel = 12;
    out.morpherChannel = 15;
    out.model = 10;
    out.background = 3;
    out.virtualPianoShown = -9; // any number: only "above 0" means shown
    out.cubasePath = R"(C:\Program Files\Steinberg\Cubase5\Scripts\patchnames\Poly Veltrix .txt)";
    out.cakewalkPath = "/home/me/Ombrel Veltrix.ins";
    out.windowTop = 120;
    for (int c = 0; c < kCategoryCount; ++c) {
        out.categoryNames[c] = "Category " + std::to_string(c) + "   ";
    }
    out.lines[1] = "reserved one";
    out.lines[15] = "reserved fifteen";
    out.lines[29] = " 7"; // what line 29 held when it was read
    out.lines[59] = "reserved 59";
    out.recentAllData()[0] = "/banks/all.qvl";
    out.recentLibrary()[7] = "/lib/last.qlr";
    ASSERT_TRUE(writeSettingsFile(file, out));

    const auto lines = crlfLines(toString(test::readBytes(file)));
    EXPECT_EQ(lines[1], "reserved one");
    EXPECT_EQ(lines[6], " 120");
    EXPECT_EQ(lines[30], " 7");
    EXPECT_EQ(lines[38], out.cubasePath);
    EXPECT_EQ(lines[50], "/banks/all.qvl");
    EXPECT_EQ(lines[59], "reserved 59");
    EXPECT_EQ(lines[67], "/lib/last.qlr");
    EXPECT_EQ(lines[70], "Category 0   ");

    Settings in;
    ASSERT_TRUE(readSettingsFile(file, in));
    for (auto field : readValues) {
        EXPECT_EQ(in.*field, out.*field);
    }
    EXPECT_EQ(in.midiSetupShown, 1); // always written as 1
    EXPECT_EQ(in.windowTop, 0);      // written, never read
    EXPECT_EQ(in.cubasePath, out.cubasePath);
    EXPECT_EQ(in.cakewalkPath, out.cakewalkPath);
    EXPECT_EQ(in.categoryNames, out.categoryNames);
    EXPECT_EQ(in.recentAllData()[0], "/banks/all.qvl");
    // Written again, the file is the same, except that line 30 now repeats the line 29 just
    // read.
    Settings again = in;
    again.windowTop = 120;
    // settingsFileText gives the same text that writeSettingsFile put in the file, so the two can
    // be compared line by line.
    auto rewritten = crlfLines(settingsFileText(again));
    EXPECT_EQ(rewritten[30], lines[29]);
    rewritten[30] = lines[30];
    EXPECT_EQ(rewritten, lines);
}

TEST(SettingsFile, NumberText) {
    // A value that is not negative gets a leading space, and a negative value has its minus sign
    // in that place.
    EXPECT_EQ(settingNumberText(0), " 0");
    EXPECT_EQ(settingNumberText(100), " 100");
    EXPECT_EQ(settingNumberText(-5), "-5");
}

TEST(SettingsFile, NumbersAsTheyAreRead) {
    struct Case {
        const char* line;
        std::optional<int> value;
    };
    // Leading spaces, tabs and a plus sign are accepted. Reading stops at the first character that
    // cannot continue the number, and text with no digits gives 0. Spaces between digits are
    // skipped, so " 1 2" is 12. Halves round to even, so 2.5 gives 2, 3.5 gives 4 and -2.5 gives
    // -2. An exponent applies, and a bare "e" is ignored. A value outside -32768 to 32767 gives no
    // value at all.
    for (const Case& c :
         {Case{" 12", 12}, Case{"-7", -7}, Case{"  42abc", 42}, Case{"abc", 0}, Case{"", 0},
          Case{" 1 2", 12}, Case{"2.5", 2}, Case{"3.5", 4}, Case{"-2.5", -2}, Case{"1e2", 100},
          Case{"5e", 5}, Case{"32767", 32767}, Case{"-32768", -32768}, Case{"32768", std::nullopt},
          Case{"-40000", std::nullopt}, Case{"1e400", std::nullopt}, Case{"+9", 9}, Case{"-", 0},
          Case{"\t8", 8}}) {
        EXPECT_EQ(parseSettingNumber(c.line), c.value) << '"' << c.line << '"';
    }
}

TEST(SettingsFile, ShortOddAndBrokenFiles) {
    test::TempFolder dir;
    const auto file = dir / "veltpro.ini";

    // Three lines with LF only: the rest reads as empty, so 0.
    test::writeBytes(file, toBytes("[Veltrix]\nx\ny\n 4\n"));
    Settings shortFile;
    shortFile.playVelocity = 55;
    EXPECT_TRUE(readSettingsFile(file, shortFile));
    EXPECT_EQ(shortFile.midiInPort, 4);
    EXPECT_EQ(shortFile.playVelocity, 0);
    EXPECT_EQ(shortFile.lines[1], "x");

    // A value that does not fit: the file is written again from memory and read back.
    Settings settings;
    // A text line that is set in memory before the load must survive the rewrite.
    settings.lines[12] = "kept";
    std::string text = settingsFileText(settings);
    text.replace(text.find(" 100"), 4, " 99999");
    test::writeBytes(file, toBytes(text));
    EXPECT_FALSE(loadSettings(file, settings));
    const auto lines = crlfLines(toString(test::readBytes(file)));
    ASSERT_EQ(lines.size(), 104U);
    EXPECT_EQ(lines[24], " 100");
    EXPECT_EQ(lines[12], "kept");
    EXPECT_EQ(settings.playVelocity, 100);

    // Too large to be a settings file: treated as unreadable, and replaced.
    test::writeBytes(file, Bytes(kMaxSettingsFileSize + 1, '1'));
    Settings big;
    EXPECT_FALSE(loadSettings(file, big));
    EXPECT_EQ(crlfLines(toString(test::readBytes(file))).size(), 104U);
}

// A number that does not fit makes start-up write the file again: what the user typed on
// the lines before and after it must be in memory by then.
TEST(SettingsFile, ABadNumberLosesNoTextAndNoOtherValue) {
    test::TempFolder dir;
    const auto file = dir / "veltpro.ini";
    Settings typed;
    typed.cubasePath = "/music/cubase/Poly Veltrix .txt";
    typed.cakewalkPath = "/music/cakewalk/Ombrel Veltrix.ins";
    for (int c = 0; c < kCategoryCount; ++c) {
        typed.categoryNames[c] = "Mine " + std::to_string(c);
    }
    typed.playVelocity = 77;
    typed.morpherChannel = 9;
    typed.recentAllData()[0] = "/banks/all.qvl";
    for (int badLine : {102, 3, 47}) {
        auto lines = crlfLines(settingsFileText(typed));
        // 40000 is above 32767, so the line gives no value and the load falls back to writing the
        // file again.
        lines[badLine] = " 40000";
        std::string text;
        for (const auto& l : lines) {
            text += l + "\r\n";
        }
        test::writeBytes(file, toBytes(text));

        Settings settings;
        EXPECT_FALSE(loadSettings(file, settings)) << badLine;
        EXPECT_EQ(settings.cubasePath, typed.cubasePath) << badLine;
        EXPECT_EQ(settings.cakewalkPath, typed.cakewalkPath) << badLine;
        EXPECT_EQ(settings.categoryNames, typed.categoryNames) << badLine;
        EXPECT_EQ(settings.playVelocity, 77) << badLine;
        EXPECT_EQ(settings.morpherChannel, 9) << badLine;
        EXPECT_EQ(settings.recentAllData()[0], "/banks/all.qvl") << badLine;
        // The rewritten file has everything, and the bad line its start value.
        const auto rewritten = crlfLines(toString(test::readBytes(file)));
        ASSERT_EQ(rewritten.size(), 104U);
        // For each of the three lines, the start value written back is 0.
        EXPECT_EQ(rewritten[badLine], " 0") << badLine;
        EXPECT_EQ(rewritten[38], typed.cubasePath);
        EXPECT_EQ(rewritten[101], "Mine 31");
    }
}

// A hand-edited or damaged file must not reach the senders with a channel of -1 (status AFh
// instead of a controller) or 99: such a value reads as its start value, and the lines after it
// are still read.
TEST(SettingsFile, AValueOutsideItsRangeReadsAsTheStartValue) {
    struct Case {
        int line;
        int Settings::*value;
        const char* text;
        int expected;
    };
    // The rows test both sides of each range. The channels refuse 16 or 17 and accept 15 or 16.
    // Velocity refuses 128 and -3 but accepts 0. Negative ports, pacing values and controllers are
    // refused, as is a flag of 2.
    const Case cases[] = {
        {31, &Settings::playChannel, "-1", 0},
        {31, &Settings::playChannel, " 99", 0},
        {31, &Settings::playChannel, " 15", 15},
        {103, &Settings::morpherChannel, " 16", 0},
        {24, &Settings::playVelocity, " 128", kStartPlayVelocity},
        {24, &Settings::playVelocity, "-3", kStartPlayVelocity},
        {24, &Settings::playVelocity, " 0", 0},
        {22, &Settings::joystickLeftController, " 200", 0},
        {23, &Settings::joystickRightController, "-5", 0},
        {32, &Settings::joystickModWheelController, " 128", 0},
        {102, &Settings::morpherController, "-30", 0},
        {26, &Settings::globalMidiChannel, " 17", 0},
        {26, &Settings::globalMidiChannel, " 16", 16},
        {25, &Settings::joystickAutoReset, " 2", 0},
        {3, &Settings::midiInPort, "-1", 0},
        {36, &Settings::transmitPacingPrograms, "-4", 0},
    };
    Settings typed;
    typed.playChannel = 4;
    typed.playVelocity = 90;
    typed.morpherChannel = 6;
    typed.cakewalkPath = "/music/cakewalk/Ombrel Veltrix.ins";
    typed.categoryNames[31] = "Mine 31";
    for (const Case& c : cases) {
        auto lines = crlfLines(settingsFileText(typed));
        lines[c.line] = c.text;
        std::string text;
        for (const auto& l : lines) {
            text += l + "\r\n";
        }
        Settings read;
        // A value outside its range does not fail the read, so applySettingsText still returns
        // true.
        EXPECT_TRUE(applySettingsText(text, read)) << c.line << " " << c.text;
        EXPECT_EQ(read.*(c.value), c.expected) << c.line << " " << c.text;
        EXPECT_EQ(read.lines[c.line], c.text) << "the line itself is kept as read";
        // The other lines are all read.
        if (c.value != &Settings::playChannel) {
            EXPECT_EQ(read.playChannel, 4) << c.line;
        }
        if (c.value != &Settings::playVelocity) {
            EXPECT_EQ(read.playVelocity, 90) << c.line;
        }
        if (c.value != &Settings::morpherChannel) {
            EXPECT_EQ(read.morpherChannel, 6) << c.line;
        }
        EXPECT_EQ(read.cakewalkPath, typed.cakewalkPath) << c.line;
        EXPECT_EQ(read.categoryNames[31], "Mine 31") << c.line;
    }
}

TEST(SettingsFile, LineBreaksInsideValuesCannotShiftLines) {
    Settings s;
    // Line breaks inside a text value, whether CRLF or a lone LF, are removed on writing. Each
    // value therefore stays on its own line, and the file keeps 104 lines.
    s.cubasePath = "a\r\nb";
    s.categoryNames[3] = "x\ny";
    const auto lines = crlfLines(settingsFileText(s));
    ASSERT_EQ(lines.size(), 104U);
    EXPECT_EQ(lines[38], "ab");
    EXPECT_EQ(lines[73], "xy");
}

} // namespace
} // namespace veltrix
