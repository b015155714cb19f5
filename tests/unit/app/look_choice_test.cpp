/*
 * Tests how a look choice is read from and written to its settings line. Reading ignores letter
 * case and surrounding spaces or carriage returns, and any other text means following the desktop.
 * Each choice must also read back from the line it writes, and survive a full write and read of
 * the settings file at line kLookChoiceLine.
 */
#include <gtest/gtest.h>

#include "app/look_choice.h"
#include "app/settings_file.h"

namespace veltrix {
namespace {

TEST(LookChoice, ReadFromItsLineAndWrittenBack) {
    struct Case {
        const char* line;
        LookChoice choice;
    };
    const Case cases[] = {
        {"", LookChoice::FollowDesktop},  {"light", LookChoice::Light},
        {"dark", LookChoice::Dark},       {" Dark \r", LookChoice::Dark},
        {"LIGHT", LookChoice::Light},     {"darker", LookChoice::FollowDesktop},
        {"0", LookChoice::FollowDesktop}, {"light dark", LookChoice::FollowDesktop},
    };
    for (const auto& c : cases) {
        // The line is printed in quotes so that a failure shows its leading and trailing
        // whitespace.
        EXPECT_EQ(lookChoiceFromLine(c.line), c.choice) << '"' << c.line << '"';
    }
    for (const LookChoice choice :
         {LookChoice::FollowDesktop, LookChoice::Light, LookChoice::Dark}) {
        EXPECT_EQ(lookChoiceFromLine(lookChoiceLine(choice)), choice);
    }
    // A fresh settings file keeps line 10 empty, which follows the desktop.
    EXPECT_EQ(lookChoiceLine(LookChoice::FollowDesktop), "");
}

TEST(LookChoice, TravelsThroughTheSettingsFileAsAHeldLine) {
    Settings written;
    written.lines[kLookChoiceLine] = lookChoiceLine(LookChoice::Dark);
    const std::string text = settingsFileText(written);
    std::size_t start = 0;
    // Each step moves start past the next CRLF, so after kLookChoiceLine steps start is the first
    // byte of that line.
    for (int line = 0; line < kLookChoiceLine; ++line) {
        start = text.find("\r\n", start) + 2;
    }
    EXPECT_EQ(text.substr(start, text.find("\r\n", start) - start), "dark");
    Settings read;
    ASSERT_TRUE(applySettingsText(text, read));
    EXPECT_EQ(lookChoiceFromLine(read.lines[kLookChoiceLine]), LookChoice::Dark);
}

} // namespace
} // namespace veltrix
