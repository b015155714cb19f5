/*
 * Turns Program names into category numbers by rules of the form pattern -> category, where a
 * pattern's '|'-separated alternatives must match at the start of some word of the name, with
 * foldLatin1 applied to both sides. Built-in rules come from the kKinds table, each kind going to
 * the first user category whose name fits it. User rules are read from and written to a small text
 * file, and bad lines are collected as problems instead of stopping the parse. CategoryMatcher
 * indexes a rule list's alternatives by their first folded character, so firstMatch() finds the
 * earliest matching rule quickly.
 */
#include "library/name_categories.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "files/atomic_write.h"
#include "files/file_io.h"
#include "library/program_filter.h"

namespace veltrix {

namespace {

// A rules file is a few hundred bytes; anything this large is not one.
constexpr std::uintmax_t kMaxRulesFileSize = 1024U * 1024U;
constexpr unsigned char kFirstLatin1Letter = 0xC0;
constexpr std::string_view kArrow = "->";

// Word characters are ASCII letters and digits plus every byte from kFirstLatin1Letter up. A word
// starts at a word character whose left neighbour is not one, so both B and P start words in
// "Bass-Pad".
bool isWordChar(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
           u >= kFirstLatin1Letter;
}

std::string folded(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), foldLatin1);
    return out;
}

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// The alternatives of a pattern, trimmed; empty ones are left out.
std::vector<std::string_view> alternatives(std::string_view pattern) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (start <= pattern.size()) {
        const std::size_t bar = pattern.find('|', start);
        const std::size_t end = bar == std::string_view::npos ? pattern.size() : bar;
        const std::string_view one = trimmed(pattern.substr(start, end - start));
        if (!one.empty()) {
            out.push_back(one);
        }
        if (bar == std::string_view::npos) {
            break;
        }
        start = bar + 1;
    }
    return out;
}

// `alt` (folded) at a word start of `name` (folded).
bool startsAWord(std::string_view name, std::string_view alt) {
    if (alt.empty() || alt.size() > name.size()) {
        return false;
    }
    // Every word start is tried and only a prefix has to fit. "bs" fits both "Bs Wobble" and
    // "Bsynth", while "pad" does not fit "Keypad" because its p follows a word character.
    for (std::size_t i = 0; i + alt.size() <= name.size(); ++i) {
        if (isWordChar(name[i]) && (i == 0 || !isWordChar(name[i - 1])) &&
            name.compare(i, alt.size(), alt) == 0) {
            return true;
        }
    }
    return false;
}

struct SoundKind {
    std::string_view programs;   // the pattern for Program names
    std::string_view categories; // what a category's name must fit to receive them
};

// In this order: the first rule that matches wins, so "Bass Pad" is a bass.
constexpr std::array<SoundKind, 11> kKinds = {{
    {"bass|bs", "bass"},
    {"lead|ld|solo", "lead"},
    {"pad|pd|atmo|ambient", "pad"},
    {"string|violin|viola|cello|orch", "string"},
    {"brass|brs|horn|trumpet|trombone|tuba", "brass"},
    {"keys|key|piano|pno|e-piano|epiano|rhodes|wurli|clav", "key|piano"},
    {"organ|hammond|b3", "organ"},
    {"fx|sfx|effect|noise|riser|zap", "fx|effect"},
    {"seq|arp", "seq|arp"},
    {"drum|kick|snare|hihat|hi-hat|808|909", "drum|percussion|perc"},
    {"perc|conga|bongo|clap|cowbell|marimba|shaker|tabla", "perc"},
}};

// A text that is wholly an integer must lie in 0 to kCategoryCount-1; an out-of-range number such
// as 40 or -1 gives nothing and is not tried as a name. Any other text must equal a non-blank
// category name after trimming and folding, and the lowest-numbered such category wins.
std::optional<int> categoryFromText(std::string_view text, const CategoryNames& names) {
    int number = -1;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (ec == std::errc() && end == text.data() + text.size()) {
        if (number >= 0 && number < kCategoryCount) {
            return number;
        }
        return std::nullopt;
    }
    const std::string wanted = folded(text);
    for (int c = 0; c < kCategoryCount; ++c) {
        const std::string_view name = trimmed(names[static_cast<std::size_t>(c)]);
        if (!name.empty() && folded(name) == wanted) {
            return c;
        }
    }
    return std::nullopt;
}

} // namespace

bool nameMatchesPattern(std::string_view name, std::string_view pattern) {
    const std::string n = folded(name);
    for (std::string_view alt : alternatives(pattern)) {
        if (startsAWord(n, folded(alt))) {
            return true;
        }
    }
    return false;
}

std::vector<CategoryRule> builtInCategoryRules(const CategoryNames& names) {
    std::vector<CategoryRule> rules;
    for (const SoundKind& kind : kKinds) {
        // The alternatives in order of preference: a "Drums" category before "Percussion".
        const auto category = [&names, &kind]() -> std::optional<int> {
            // Alternatives are tried in order, each against every category from 0 up. With
            // "Percussion" at 5 and "Drums" at 9, the drum kind goes to 9 because "drum" comes
            // first in its list. A kind that fits no category gives no rule.
            for (std::string_view alt : alternatives(kind.categories)) {
                for (int c = 0; c < kCategoryCount; ++c) {
                    if (nameMatchesPattern(names[static_cast<std::size_t>(c)], alt)) {
                        return c;
                    }
                }
            }
            return std::nullopt;
        }();
        if (category) {
            rules.push_back({std::string(kind.programs), *category});
        }
    }
    return rules;
}

std::string formatCategoryRules(const std::vector<CategoryRule>& rules,
                                const CategoryNames& names) {
    std::string out = "# Categories from names: one rule a line, \"pattern -> category\".\n"
                      "# The first rule whose pattern starts a word of the name wins;\n"
                      "# \"a|b\" is either; letter case does not count.\n";
    for (const CategoryRule& r : rules) {
        out += r.pattern;
        out += " -> ";
        out += std::to_string(r.category);
        // The number is what parsing reads back. The name is added as a comment only for an
        // in-range category with a non-blank name, and parseCategoryRules cuts that comment off
        // again.
        const std::string_view name = r.category >= 0 && r.category < kCategoryCount
                                          ? trimmed(names[static_cast<std::size_t>(r.category)])
                                          : std::string_view{};
        if (!name.empty()) {
            out += "  # ";
            out += name;
        }
        out += '\n';
    }
    return out;
}

ParsedCategoryRules parseCategoryRules(std::string_view text, const CategoryNames& names) {
    ParsedCategoryRules parsed;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        // Every line is counted, blanks and comments too, so the numbers in problems are the
        // file's own 1-based line numbers.
        ++lineNumber;
        std::string_view line = trimmed(raw);
        if (line.empty() || line.front() == '#') {
            continue;
        }
        // A comment after the rule: a '#' with a blank before it.
        for (const std::string_view mark : {std::string_view(" #"), std::string_view("\t#")}) {
            if (const auto at = line.find(mark); at != std::string_view::npos) {
                line = trimmed(line.substr(0, at));
            }
        }
        const auto problem = [&](std::string reason) {
            parsed.problems.push_back({lineNumber, std::string(trimmed(raw)), std::move(reason)});
        };
        // The last "->" splits the line, so a pattern may itself hold "->" but the category text
        // may not.
        const auto arrow = line.rfind(kArrow);
        if (arrow == std::string_view::npos) {
            problem("no \"->\" between the pattern and the category");
            continue;
        }
        const std::string_view pattern = trimmed(line.substr(0, arrow));
        const std::string_view category = trimmed(line.substr(arrow + kArrow.size()));
        if (alternatives(pattern).empty()) {
            problem("no pattern before \"->\"");
            continue;
        }
        const auto alts = alternatives(pattern);
        // Each alternative has to begin with a word character, because matching only looks at word
        // starts and CategoryMatcher files an alternative under its first character.
        if (std::any_of(alts.begin(), alts.end(),
                        [](std::string_view a) { return !isWordChar(a.front()); })) {
            problem("a pattern starts with a letter or a digit");
            continue;
        }
        if (category.empty()) {
            problem("no category after \"->\"");
            continue;
        }
        const std::optional<int> c = categoryFromText(category, names);
        if (!c) {
            problem("\"" + std::string(category) + "\" is no category (0 to 31, or a name)");
            continue;
        }
        parsed.rules.push_back({std::string(pattern), *c});
    }
    return parsed;
}

std::string describeRuleProblems(const std::vector<RuleLineProblem>& problems) {
    std::string out;
    for (const RuleLineProblem& p : problems) {
        out += "line " + std::to_string(p.line) + ": \"" + p.text + "\": " + p.reason + "\n";
    }
    return out;
}

ParsedCategoryRules loadCategoryRules(const std::filesystem::path& file,
                                      const CategoryNames& names) {
    // When fileSize gives nothing, the built-in rules come back with no problems. A file that
    // exists but holds no rule gives an empty rule list, not the built-ins.
    if (!fileSize(file)) {
        return {builtInCategoryRules(names), {}};
    }
    const ReadResult<Bytes> bytes = readWholeFile(file, kMaxRulesFileSize);
    if (!bytes.ok()) {
        ParsedCategoryRules fallback{builtInCategoryRules(names), {}};
        fallback.problems.push_back(
            {0, pathToUtf8(file), bytes.refusal().text + "; the built-in rules are used"});
        return fallback;
    }
    const std::string text(bytes->begin(), bytes->end());
    return parseCategoryRules(text, names);
}

std::optional<std::string> saveCategoryRules(const std::filesystem::path& file,
                                             const std::vector<CategoryRule>& rules,
                                             const CategoryNames& names) {
    return atomicWriteFailure(file, std::string_view(formatCategoryRules(rules, names)));
}

CategoryMatcher::CategoryMatcher(const std::vector<CategoryRule>& rules) {
    // Rules are walked in order, and each alternative is appended to the list of its first folded
    // byte, so every list is in rising rule number, which firstMatch relies on. alternatives()
    // drops empty pieces, so front() always exists.
    for (std::size_t r = 0; r < rules.size(); ++r) {
        for (std::string_view alt : alternatives(rules[r].pattern)) {
            std::string f = folded(alt);
            m_byFirst[static_cast<unsigned char>(f.front())].push_back(
                {std::move(f), static_cast<int>(r)});
        }
    }
}

std::optional<int> CategoryMatcher::firstMatch(std::string_view name) const {
    // Names are 16 characters: the word starts are found once, then only the alternatives that
    // begin with the start's character are compared there.
    std::array<char, kNameLength> n{};
    // Only the first kNameLength characters are looked at, and each character starts at most one
    // word, so starts cannot overflow.
    const std::size_t length = std::min(name.size(), n.size());
    std::array<std::uint8_t, kNameLength> starts{};
    std::size_t startCount = 0;
    for (std::size_t i = 0; i < length; ++i) {
        n[i] = foldLatin1(name[i]);
        if (isWordChar(name[i]) && (i == 0 || !isWordChar(name[i - 1]))) {
            starts[startCount++] = static_cast<std::uint8_t>(i);
        }
    }
    const std::string_view text(n.data(), length);
    std::optional<int> best;
    for (std::size_t k = 0; k < startCount; ++k) {
        const std::size_t at = starts[k];
        for (const Alternative& alt : m_byFirst[static_cast<unsigned char>(text[at])]) {
            // Since each list is in rising rule order, its first fit is the lowest rule at this
            // start, and scanning can stop at any rule no better than best. With bass|bs as rule 0
            // and pad as rule 2, "Pad Bass" finds pad at 0 (best 2), then bass at 4 (best 0).
            if (best && alt.rule >= *best) {
                break; // the rest of this list comes from later rules
            }
            if (at + alt.folded.size() <= length &&
                text.compare(at, alt.folded.size(), alt.folded) == 0) {
                best = alt.rule;
                break;
            }
        }
    }
    return best;
}

std::vector<CategoryProposal> proposeCategories(const std::vector<ProgramRecord>& records,
                                                int count, const std::vector<CategoryRule>& rules) {
    // Forwards to the four-argument overload with a predicate that returns false for every value.
    return proposeCategories(records, count, rules, [](int) { return false; });
}

} // namespace veltrix
