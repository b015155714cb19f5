/*
 * Pure functions with no shared state that turn typed text, double-clicks and keyboard steps into
 * values within a parameter's range.
 */
#include "editors/value_rules.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace veltrix {

// Examples: "  -12.5dB" gives -12.5, ".5" gives 0.5 and "abc" gives 0; parsing stops at the first
// character that does not fit.
double leadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    double sign = 1;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        sign = text[i] == '-' ? -1 : 1;
        ++i;
    }
    double number = 0;
    // The cast to unsigned char keeps std::isdigit defined for bytes above 127.
    const auto isDigit = [&](std::size_t k) {
        return k < text.size() && std::isdigit(static_cast<unsigned char>(text[k])) != 0;
    };
    while (isDigit(i)) {
        number = number * 10 + (text[i] - '0');
        ++i;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        double scale = 0.1;
        while (isDigit(i)) {
            // Each fraction digit weighs a tenth of the one before: ".25" adds 0.2, then 0.05.
            number += (text[i] - '0') * scale;
            scale /= 10;
            ++i;
        }
    }
    return sign * number;
}

int typedValue(std::string_view text, int minimum, int maximum) {
    // std::round takes halves away from zero: "2.5" gives 3 and "-2.5" gives -3.
    const double number = std::round(leadingNumber(text));
    // Clamp in double first: a long digit string must not overflow the conversion.
    const double limited = std::max<double>(std::min<double>(number, maximum), minimum);
    return static_cast<int>(limited);
}

int cycledValue(int value, int minimum, int maximum) {
    // The middle is rounded toward the minimum: 0..127 gives 63, and 0..1 gives 0, so that cycle
    // runs 0, 1, 0.
    const int middle = minimum + (maximum - minimum) / 2;
    if (value == minimum) {
        return middle != minimum ? middle : maximum;
    }
    if (value == middle) {
        return maximum;
    }
    // The maximum and every value that is not a stop go back to the minimum.
    return minimum;
}

std::string cycleNote(std::string_view name, std::string_view valueText, int value, int minimum,
                      int maximum, std::string_view gesture) {
    const int middle = minimum + (maximum - minimum) / 2;
    const auto stopName = [&](int v) -> std::string_view {
        if (v == minimum) {
            return "minimum";
        }
        return v == middle ? "middle" : "maximum";
    };
    // An empty or inverted range (minimum >= maximum) also gives no note.
    if (minimum >= maximum || (value != minimum && value != middle && value != maximum)) {
        return {};
    }
    // The leading space belongs to the status line text.
    std::string note = " ";
    note.append(name);
    note.append(" set to its ");
    note.append(stopName(value));
    note.append(" ");
    note.append(valueText);
    note.append(", ");
    note.append(gesture);
    note.append(" again for the ");
    // Names the stop the next gesture would reach, as cycledValue computes it.
    note.append(stopName(cycledValue(value, minimum, maximum)));
    return note;
}

std::optional<int> steppedValue(int position, int minimum, int maximum) {
    if (position < minimum || position > maximum) {
        return std::nullopt;
    }
    return position;
}

} // namespace veltrix
