#pragma once

// Filing library entries by their names. A rule turns a name pattern into a category; the
// rules are tried in order and the first that matches decides. A pattern matches where a word
// of the name starts ("bass" finds "Bass 3", "Bassline" and "Fat-Bass", never "Contrabass"),
// regardless of letter case; "a|b" is either pattern. The rules live in a small text file of
// their own, one a line, which the user may edit by hand or in the editor.

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/library_files.h"
#include "instrument/instrument_data.h"
#include "library/program_library.h"

namespace veltrix {

inline constexpr std::string_view kCategoryRulesFileName = "veltlib-rules.txt";

struct CategoryRule {
    std::string pattern; // alternatives joined by '|', as the user wrote them
    int category = 0;    // 0..31
    bool operator==(const CategoryRule&) const = default;
};

// True when one of the pattern's alternatives starts at a word start of the name.
[[nodiscard]] bool nameMatchesPattern(std::string_view name, std::string_view pattern);

// The rules for the common kinds of sound (bass, lead, pad, strings, brass, keys, organ,
// effects, sequence, drums, percussion), each filed under the first category whose name fits
// that kind (drums prefer a "Drums" category to "Percussion"); a kind that no category name
// fits gets no rule.
[[nodiscard]] std::vector<CategoryRule> builtInCategoryRules(const CategoryNames& names);

// The rules in their file form: "pattern -> category number", with the category's name as a
// comment after '#' so the file reads well.
[[nodiscard]] std::string formatCategoryRules(const std::vector<CategoryRule>& rules,
                                              const CategoryNames& names);

struct RuleLineProblem {
    int line = 0; // 1-based
    std::string text;
    std::string reason;
};

struct ParsedCategoryRules {
    std::vector<CategoryRule> rules;
    std::vector<RuleLineProblem> problems; // the lines left out, with why
};

// Reads the file form. Blank lines and lines starting with '#' are skipped; a line that is not
// a rule is reported and left out, the others are kept. The category may be its number or its
// name as the 32 names give it.
[[nodiscard]] ParsedCategoryRules parseCategoryRules(std::string_view text,
                                                     const CategoryNames& names);

// "line 3: "pads ->": no category after "->"" and so on, one problem a line.
[[nodiscard]] std::string describeRuleProblems(const std::vector<RuleLineProblem>& problems);

// The rules from their file, or the built-in rules when there is no file. A file that cannot be
// read gives the built-in rules and says why in `problems`.
[[nodiscard]] ParsedCategoryRules loadCategoryRules(const std::filesystem::path& file,
                                                    const CategoryNames& names);
// Writes the rules whole (atomically); the reason when that failed.
[[nodiscard]] std::optional<std::string> saveCategoryRules(const std::filesystem::path& file,
                                                           const std::vector<CategoryRule>& rules,
                                                           const CategoryNames& names);

// A library entry whose name a rule files under another category than it is in now.
struct CategoryProposal {
    int index = 0;    // library index
    int current = 0;  // its category now
    int proposed = 0; // the rule's category
    int rule = 0;     // index of the rule that matched
};

// One pass over the entries: the first matching rule of each name, kept when it moves the
// entry. Entries for which `skip` says true (hidden ones) are left out.
class CategoryMatcher {
public:
    explicit CategoryMatcher(const std::vector<CategoryRule>& rules);
    // The index of the first rule matching the name, or nothing.
    [[nodiscard]] std::optional<int> firstMatch(std::string_view name) const;

private:
    struct Alternative {
        std::string folded;
        int rule;
    };
    // Alternatives by rule order, so the first hit in a list is the first rule; one list per
    // first character, since a word start only needs the alternatives that begin with it.
    std::array<std::vector<Alternative>, 256> m_byFirst;
};

template <class Skip>
std::vector<CategoryProposal> proposeCategories(const std::vector<ProgramRecord>& records,
                                                int count, const std::vector<CategoryRule>& rules,
                                                Skip skip);
[[nodiscard]] std::vector<CategoryProposal>
proposeCategories(const std::vector<ProgramRecord>& records, int count,
                  const std::vector<CategoryRule>& rules);

template <class Skip>
std::vector<CategoryProposal> proposeCategories(const std::vector<ProgramRecord>& records,
                                                int count, const std::vector<CategoryRule>& rules,
                                                Skip skip) {
    std::vector<CategoryProposal> out;
    const CategoryMatcher matcher(rules);
    const int n = std::min(count, static_cast<int>(records.size()));
    for (int i = 0; i < n; ++i) {
        const ProgramRecord& r = records[static_cast<std::size_t>(i)];
        const std::optional<int> rule = matcher.firstMatch(r.name);
        if (!rule) {
            continue;
        }
        const int proposed = rules[static_cast<std::size_t>(*rule)].category;
        const int current = ProgramLibrary::categoryOf(r);
        if (proposed != current && !skip(i)) {
            out.push_back({i, current, proposed, *rule});
        }
    }
    return out;
}

} // namespace veltrix
