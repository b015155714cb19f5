/*
 * Tests the name-based category rules. nameMatchesPattern and CategoryMatcher look for a pattern
 * at the start of a word in a program name, ignoring case, with '|' separating alternatives. When
 * several rules match, the first one in the list decides the category. builtInCategoryRules
 * derives rules from the category names. The rules file is formatted, parsed and loaded, and bad
 * lines are reported by line number while the good ones are kept. proposeCategories lists only the
 * entries that a rule would move to another category.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "library/name_categories.h"

namespace veltrix {
namespace {

// One row of the table below: a padded program name, a pattern, and whether the pattern should
// match that name.
struct PatternCase {
    const char* name;
    const char* pattern;
    bool matches;
};

TEST(NameCategories, PatternsMatchWholeWordsAndWordStartsButNothingInsideAWord) {
    const PatternCase cases[] = {
        {"Warm Pad        ", "pad", true},       // a whole word
        {"Pads Galore     ", "pad", true},       // a word start
        {"PAD 7           ", "Pad", true},       // case does not count
        {"Fat-Bass        ", "bass", true},      // after punctuation
        {"Bass/Lead       ", "lead", true},      // after a slash
        {"Contrabass      ", "bass", false},     // inside a word
        {"Keypad          ", "pad", false},      // inside a word
        {"Pad             ", "PD", false},       // letters of a word are not its start
        {"PD Soft         ", "pd", true},        // an abbreviation as a word
        {"Monkeys         ", "keys", false},     // at the end of a word
        {"Strings 2       ", "str|pad", true},   // the first alternative
        {"Glass Pad       ", "str|pad", true},   // the second alternative
        {"Glass Pod       ", "str|pad", false},  // neither
        {"Sub Bass 3      ", "sub bass", true},  // several words
        {"SubBass         ", "sub bass", false}, // the blank is part of the pattern
        {"\xC9tude Pad    ", "\xE9tude", true},  // accented capitals fold too
        {"Pa              ", "pad", false},      // the name is shorter than the pattern
    };
    // Each case is checked twice, once through the free function and once through a matcher
    // holding one rule, so both paths must agree on every case.
    for (const PatternCase& c : cases) {
        EXPECT_EQ(nameMatchesPattern(c.name, c.pattern), c.matches)
            << '"' << c.name << "\" with \"" << c.pattern << '"';
        // The rule's category, 3, is never looked at; only whether rule 0 matches counts.
        const CategoryMatcher matcher({{c.pattern, 3}});
        EXPECT_EQ(matcher.firstMatch(c.name).has_value(), c.matches)
            << "matcher: \"" << c.name << "\" with \"" << c.pattern << '"';
    }
}

TEST(NameCategories, TheFirstRuleThatMatchesWinsWhereverTheWordStands) {
    const std::vector<CategoryRule> rules = {{"bass", 7}, {"pad", 6}, {"lead", 3}};
    const CategoryMatcher matcher(rules);
    // firstMatch returns a rule index, not a category. "Pad over Bass" gives 0 because bass is
    // first in the rule list, even though "Pad" comes first in the name.
    EXPECT_EQ(matcher.firstMatch("Pad over Bass"), 0);
    EXPECT_EQ(matcher.firstMatch("Lead Pad"), 1);
    // "Leadership" still matches, since "lead" stands at the start of the word.
    EXPECT_EQ(matcher.firstMatch("Leadership"), 2);
    EXPECT_EQ(matcher.firstMatch("Bells"), std::nullopt);
}

TEST(NameCategories, BuiltInRulesGoToTheCategoriesWhoseNamesFitAndLeaveOutKindsWithout) {
    CategoryNames names = defaultCategoryNames();
    const auto rules = builtInCategoryRules(names);
    const CategoryMatcher matcher(rules);
    // Turns a matched rule index into that rule's category, or into -1 when no rule matches.
    const auto categoryFor = [&](const char* name) {
        const auto rule = matcher.firstMatch(name);
        return rule ? rules[static_cast<std::size_t>(*rule)].category : -1;
    };
    // The default names: 1 Piano, 2 Organs, 3 Lead, 5 Strings, 6 Pads, 7 Bass, 10 Brass,
    // 11 Percussion, 12 Sound FX 1.
    EXPECT_EQ(categoryFor("Deep Bass"), 7);
    EXPECT_EQ(categoryFor("Sync Lead"), 3);
    EXPECT_EQ(categoryFor("Warm Pad"), 6);
    EXPECT_EQ(categoryFor("Strings Wide"), 5);
    EXPECT_EQ(categoryFor("Brass Stab"), 10);
    EXPECT_EQ(categoryFor("E-Piano"), 1);
    EXPECT_EQ(categoryFor("Organ Perc"), 2);
    EXPECT_EQ(categoryFor("FX Riser"), 12);
    EXPECT_EQ(categoryFor("Kick Drum"), 11); // no drums category: percussion takes them
    EXPECT_EQ(categoryFor("Conga"), 11);
    EXPECT_EQ(categoryFor("Arp Seq"), -1); // no category fits sequences by default

    // Naming categories 20 and 21 is enough for builtInCategoryRules to add rules for sequences
    // and drums. The drum rule then takes "Kick Drum" away from percussion.
    names[20] = "Sequences";
    names[21] = "Drums";
    const auto more = builtInCategoryRules(names);
    const CategoryMatcher second(more);
    const auto rule = second.firstMatch("Arp Seq");
    ASSERT_TRUE(rule.has_value());
    EXPECT_EQ(more[static_cast<std::size_t>(*rule)].category, 20);
    const auto drum = second.firstMatch("Kick Drum");
    ASSERT_TRUE(drum.has_value());
    EXPECT_EQ(more[static_cast<std::size_t>(*drum)].category, 21);
}

TEST(NameCategories, TheRulesFileReadsBackAndReportsBadLinesWithoutLosingTheGoodOnes) {
    const CategoryNames names = defaultCategoryNames();
    // Formatting with the names and parsing back gives equal rules, the alternative in "bass|bs"
    // and category 25 included.
    const std::vector<CategoryRule> rules = {{"bass|bs", 7}, {"pad", 6}, {"seq", 25}};
    const ParsedCategoryRules back = parseCategoryRules(formatCategoryRules(rules, names), names);
    EXPECT_EQ(back.rules, rules);
    EXPECT_TRUE(back.problems.empty());

    const ParsedCategoryRules mixed = parseCategoryRules("# a comment\n"
                                                         "lead -> 3\n"
                                                         "pads\n"
                                                         "  -> 6\n"
                                                         "bell -> 40\n"
                                                         "horn -> Brass  # by its name\n"
                                                         "strings ->\n"
                                                         "-x -> 4\n"
                                                         "choir -> pads\r\n",
                                                         names);
    // Only three lines survive. "lead -> 3" gives its category by number. "horn -> Brass" gives it
    // by name, with the trailing comment dropped. "choir -> pads" finds Pads regardless of case,
    // with the carriage return removed.
    EXPECT_EQ(mixed.rules, (std::vector<CategoryRule>{{"lead", 3}, {"horn", 10}, {"choir", 6}}));
    // The lines are counted from 1, the comment line included. The five problems are the bare
    // pattern, the arrow with no pattern, category 40, the arrow with no category, and the pattern
    // "-x".
    ASSERT_EQ(mixed.problems.size(), 5U);
    EXPECT_EQ(mixed.problems[0].line, 3);
    EXPECT_EQ(mixed.problems[1].line, 4);
    EXPECT_EQ(mixed.problems[2].line, 5);
    EXPECT_EQ(mixed.problems[3].line, 7);
    EXPECT_EQ(mixed.problems[4].line, 8);
    // describeRuleProblems quotes each bad line after its line number.
    EXPECT_NE(describeRuleProblems(mixed.problems).find("line 5: \"bell -> 40\""),
              std::string::npos);
}

TEST(NameCategories, RulesAreKeptInTheirFileAndTheBuiltInOnesServeWithoutIt) {
    const auto folder = std::filesystem::path(testing::TempDir()) / "name_categories_test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const auto file = folder / std::string(kCategoryRulesFileName);
    const CategoryNames names = defaultCategoryNames();
    // With no file in the fresh folder, loading falls back to the built-in rules for these names.
    EXPECT_EQ(loadCategoryRules(file, names).rules, builtInCategoryRules(names));
    const std::vector<CategoryRule> mine = {{"zap", 12}};
    // Once saved, the file replaces the built-in rules entirely, and only "zap" comes back.
    EXPECT_EQ(saveCategoryRules(file, mine, names), std::nullopt);
    const ParsedCategoryRules back = loadCategoryRules(file, names);
    EXPECT_EQ(back.rules, mine);
    EXPECT_TRUE(back.problems.empty());
}

// Like the other record helpers, but it also stores the category as decimal text in the record's
// category string.
ProgramRecord entry(const char* name, int category, char fill) {
    ProgramRecord r;
    r.name = padName(name);
    r.data = std::string(kProgramDataSize, fill);
    r.category = std::to_string(category);
    return r;
}

TEST(NameCategories, TheProposalNamesOnlyEntriesARuleWouldMoveAndLeavesOutSkippedOnes) {
    const std::vector<ProgramRecord> records = {
        entry("Deep Bass", 0, 'a'),  // moves to 7
        entry("Warm Pad", 6, 'b'),   // already there
        entry("Bells", 0, 'c'),      // no rule
        entry("Pad Bass", 3, 'd'),   // bass is the first rule
        entry("Hidden Pad", 0, 'e'), // skipped
        entry("Beyond", 0, 'f'),     // past the count
    };
    const std::vector<CategoryRule> rules = {{"bass", 7}, {"pad", 6}};
    // Only the first 5 records are looked at, and the callback skips index 4. Each proposal holds
    // the record index, its current and proposed categories, and the index of the rule that
    // matched.
    const auto proposals =
        proposeCategories(records, 5, rules, [](int index) { return index == 4; });
    // Warm Pad is already in 6 and Bells matches no rule, so only indices 0 and 3 remain.
    ASSERT_EQ(proposals.size(), 2U);
    EXPECT_EQ(proposals[0].index, 0);
    EXPECT_EQ(proposals[0].current, 0);
    EXPECT_EQ(proposals[0].proposed, 7);
    EXPECT_EQ(proposals[0].rule, 0);
    EXPECT_EQ(proposals[1].index, 3);
    EXPECT_EQ(proposals[1].current, 3);
    EXPECT_EQ(proposals[1].proposed, 7);
    // With no callback and all 6 records counted, Hidden Pad is proposed too. Beyond matches no
    // rule, so it stays out either way.
    EXPECT_EQ(proposeCategories(records, 6, rules).size(), 3U); // the skipped one comes back
}

} // namespace
} // namespace veltrix
