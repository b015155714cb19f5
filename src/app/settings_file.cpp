/*
 * Turns Settings into the line-numbered settings file and back. Each line is written as the
 * section header, a number from kNumberLines, a path, a category name, a copy, a line held from
 * the last read, or an empty line. Reading first splits the text into Settings::lines, then parses
 * each readable number line and keeps out-of-range values from taking effect. loadSettings
 * rewrites the file whenever reading or parsing fell short, so that the file matches what memory
 * holds.
 */
#include "app/settings_file.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "files/atomic_write.h"
#include "files/file_io.h"

namespace veltrix {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kSectionLine = "[Veltrix]";
constexpr int kKeyboardActiveLine = 29;
constexpr int kKeyboardActiveCopyLine = 30;
constexpr int kMidiSetupShownLine = 33;
constexpr int kCubasePathLine = 38;
constexpr int kCakewalkPathLine = 39;

// The largest 16-bit value, also the largest parseSettingNumber returns, so a maximum of
// kAnyNumber sets no upper limit on a line.
constexpr int kAnyNumber = std::numeric_limits<std::int16_t>::max();
constexpr int kLastChannel = 15;
constexpr int kLastMidiValue = 127;

struct NumberLine {
    int line;
    // Pointer to the Settings member the line holds, so one table drives both reading and writing.
    int Settings::*value;
    bool read; // false: written only
    // What the line may hold; a number outside reads as the start value, so a hand-edited or
    // damaged file cannot hand a channel of -1 or 99 to the senders.
    int minimum = 0;
    int maximum = kAnyNumber;
};

// Every numeric line, in line order; reading takes them in this order too.
constexpr NumberLine kNumberLines[] = {
    {3, &Settings::midiInPort, true},
    {5, &Settings::midiOutPort, true},
    {6, &Settings::windowTop, false},
    {7, &Settings::windowLeft, false},
    {8, &Settings::windowWidth, false},
    {9, &Settings::windowHeight, false},
    {21, &Settings::programBankWide, true, 0, 1},
    {22, &Settings::joystickLeftController, true, 0, kLastMidiValue},
    {23, &Settings::joystickRightController, true, 0, kLastMidiValue},
    {24, &Settings::playVelocity, true, 0, kLastMidiValue},
    {25, &Settings::joystickAutoReset, true, 0, 1},
    {26, &Settings::globalMidiChannel, true, 0, 16},
    {27, &Settings::virtualPianoShown, true, -kAnyNumber - 1},
    {28, &Settings::keyboardInPort, true},
    {kKeyboardActiveLine, &Settings::keyboardInputActive, true, 0, 1},
    {31, &Settings::playChannel, true, 0, kLastChannel},
    {32, &Settings::joystickModWheelController, true, 0, kLastMidiValue},
    {kMidiSetupShownLine, &Settings::midiSetupShown, true, -kAnyNumber - 1},
    {34, &Settings::receivePacingPrograms, true},
    {35, &Settings::receivePacingWaves, true},
    {36, &Settings::transmitPacingPrograms, true},
    {37, &Settings::transmitPacingWaves, true},
    {40, &Settings::model, true, 10, 11},
    {41, &Settings::background, true, 0, 4},
    {42, &Settings::receivePacingCombos, true},
    {43, &Settings::transmitPacingCombos, true},
    {44, &Settings::receivePacingAll, true},
    {45, &Settings::transmitPacingAll, true},
    {46, &Settings::midiClockSensing, true, 0, 1},
    {47, &Settings::midiThru, true, 0, 1},
    {102, &Settings::morpherController, true, 0, kLastMidiValue},
    {103, &Settings::morpherChannel, true, 0, kLastChannel},
};

// Lines written back exactly as they were read.
bool isHeldLine(int line) {
    // settingsFileText tests the number, path and category lines before this, so a line that is
    // both one of those and listed here is written from its field.
    return line == 1 || line == 2 || line == 4 || (line >= 10 && line <= 20) ||
           (line >= kRecentAllDataLine && line < kRecentAllDataLine + kRecentFileCount) ||
           line == 58 || line == 59 ||
           (line >= kRecentLibraryLine && line < kRecentLibraryLine + kRecentFileCount);
}

// A line break inside a value would move every line after it.
std::string oneLine(std::string_view text) {
    std::string s(text);
    std::erase_if(s, [](char c) { return c == '\r' || c == '\n'; });
    return s;
}

const NumberLine* numberLine(int line) {
    // A linear search of the table; nullptr means the line holds no number.
    const auto* it = std::find_if(std::begin(kNumberLines), std::end(kNumberLines),
                                  [line](const NumberLine& n) { return n.line == line; });
    return it == std::end(kNumberLines) ? nullptr : it;
}

} // namespace

std::string settingNumberText(int value) {
    // Non-negative numbers get a leading blank and negative ones their minus sign: 5 is written "
    // 5" and -3 as "-3".
    return (value >= 0 ? " " : "") + std::to_string(value);
}

std::optional<int> parseSettingNumber(std::string_view line) {
    // Blanks may stand anywhere in the number; the number ends at the first other character
    // that cannot continue it.
    std::string text;
    for (char c : line) {
        if (c == ' ' || c == '\t') {
            continue;
        }
        const bool digit = c >= '0' && c <= '9';
        // A sign is taken only at the start or right after the exponent marker; a second leading
        // sign ends the number.
        const bool sign = (c == '+' || c == '-') && (text.empty() || text.back() == 'e');
        const bool point = c == '.' && text.find_first_of(".e") == std::string::npos;
        // D and d also serve as exponent markers and are stored as e, but only after a digit, so
        // "1d3" reads as 1000 and a leading e ends the number.
        const bool exponent =
            (c == 'e' || c == 'E' || c == 'd' || c == 'D') && text.find('e') == std::string::npos &&
            std::any_of(text.begin(), text.end(), [](char d) { return d >= '0' && d <= '9'; });
        if (!(digit || sign || point || exponent)) {
            break;
        }
        text.push_back(exponent ? 'e' : c);
    }
    if (!text.empty() && text.front() == '+') {
        // std::from_chars does not accept a leading plus, so it is removed.
        text.erase(0, 1);
    }
    // An exponent without digits ("5e", "5e-") means the number ended before it.
    while (!text.empty() && (text.back() == 'e' || text.back() == '-' || text.back() == '+')) {
        text.pop_back();
    }
    // Text with no digits at all, as in an empty or blank line or "abc", reads as 0 rather than
    // failing.
    if (text.empty() || text == "-" || text == "." || text == "-.") {
        return 0;
    }
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // A value beyond double range, such as 1e999, returns no value, while other text
        // from_chars rejects gives 0.
        return std::nullopt;
    }
    if (ec != std::errc()) {
        return 0;
    }
    // Example: 2.5 becomes 2 and 3.5 becomes 4, while 70000 falls outside the 16-bit range and
    // returns no value.
    const double rounded = std::nearbyint(value); // half to even
    if (rounded < std::numeric_limits<std::int16_t>::min() ||
        rounded > std::numeric_limits<std::int16_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(rounded);
}

std::string settingsFileText(const Settings& s) {
    std::string text;
    text.reserve(4096);
    // Every line ends with CR LF, the last one included, and a line with no role is written empty.
    for (int line = 0; line < kSettingsLineCount; ++line) {
        if (line == 0) {
            text += kSectionLine;
        } else if (line == kMidiSetupShownLine) {
            text += settingNumberText(1);
        } else if (const NumberLine* n = numberLine(line)) {
            text += settingNumberText(s.*(n->value));
        } else if (line == kKeyboardActiveCopyLine) {
            text += oneLine(s.lines[kKeyboardActiveLine]);
        } else if (line == kCubasePathLine) {
            text += oneLine(s.cubasePath);
        } else if (line == kCakewalkPathLine) {
            text += oneLine(s.cakewalkPath);
        } else if (line >= kCategoryNamesLine && line < kCategoryNamesLine + kCategoryCount) {
            text += oneLine(s.categoryNames[line - kCategoryNamesLine]);
        } else if (isHeldLine(line)) {
            text += oneLine(s.lines[line]);
        }
        text += kLineEnd;
    }
    return text;
}

bool applySettingsText(std::string_view text, Settings& s) {
    // Lines past the end of the text stay empty, so an empty text gives all-empty lines; text
    // beyond the last settings line is not read.
    s.lines.fill({});
    std::size_t pos = 0;
    for (int line = 0; line < kSettingsLineCount && pos < text.size(); ++line) {
        // A break is CR, LF or CR LF; the two ifs below take at most one of each, so CR LF counts
        // once while LF CR starts an empty line.
        const std::size_t end = text.find_first_of("\r\n", pos);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        s.lines[line] = std::string(text.substr(pos, stop - pos));
        pos = stop;
        if (pos < text.size() && text[pos] == '\r') {
            ++pos;
        }
        if (pos < text.size() && text[pos] == '\n') {
            ++pos;
        }
    }
    // Line by line, as the file is: a number that does not fit keeps the value memory held,
    // and every line after it is still taken, so the rewrite that follows loses nothing.
    bool allTaken = true;
    // A default-constructed Settings supplies the start value for a number outside its bounds.
    const Settings start;
    for (int line = 0; line < kSettingsLineCount; ++line) {
        if (const NumberLine* n = numberLine(line); n != nullptr && n->read) {
            if (const auto value = parseSettingNumber(s.lines[line])) {
                const bool fits = *value >= n->minimum && *value <= n->maximum;
                s.*(n->value) = fits ? *value : start.*(n->value);
            } else {
                // Only a number with no parse result clears allTaken; an out-of-bounds number is
                // replaced without notice and still counts as taken.
                allTaken = false;
            }
        } else if (line == kCubasePathLine) {
            s.cubasePath = s.lines[line];
        } else if (line == kCakewalkPathLine) {
            s.cakewalkPath = s.lines[line];
        } else if (line >= kCategoryNamesLine && line < kCategoryNamesLine + kCategoryCount) {
            s.categoryNames[line - kCategoryNamesLine] = s.lines[line];
        }
    }
    return allTaken;
}

bool readSettingsFile(const std::filesystem::path& file, Settings& settings) {
    const auto bytes = readWholeFile(file, kMaxSettingsFileSize);
    if (!bytes) {
        return false;
    }
    // The result is false when any number line failed to parse, which makes loadSettings rewrite
    // the file.
    return applySettingsText(toString(*bytes), settings);
}

bool writeSettingsFile(const std::filesystem::path& file, const Settings& settings) {
    return atomicWrite(file, settingsFileText(settings));
}

bool loadSettings(const std::filesystem::path& file, Settings& settings) {
    if (readSettingsFile(file, settings)) {
        return true;
    }
    // A file that could not be read, or that held a number that did not parse, is rewritten from
    // memory and read again, and false still tells the caller the first read fell short.
    writeSettingsFile(file, settings);
    readSettingsFile(file, settings);
    return false;
}

} // namespace veltrix
