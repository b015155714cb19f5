#pragma once

// How the editing windows turn mouse and keyboard gestures into parameter values. Every result
// lies within the parameter's range, so nothing out of range ever reaches the store.

#include <optional>
#include <string>
#include <string_view>

namespace veltrix {

inline constexpr int kValueEntryLength = 3; // the value entry box holds at most 3 characters

// The leading decimal number of text (blanks and a sign allowed before it, a fraction after
// it); text that does not start with a number counts as 0.
double leadingNumber(std::string_view text);

// The value applied for the text of a value entry box: the leading number rounded, then
// clamped to maximum and minimum, so "1" in a 30..250 range applies 30.
int typedValue(std::string_view text, int minimum, int maximum);

// Double-click cycling: minimum -> middle -> maximum -> minimum; any other value goes to the
// minimum. Where the middle equals the minimum the cycle skips it.
int cycledValue(int value, int minimum, int maximum);

// What a cycling gesture did, for the status line, in the program's words:
// " Resonance set to its minimum 0, double-click again for the middle". value is where the
// cycle landed and valueText what the field shows for it; gesture names the mouse action
// ("double-click", "click"). Empty when value is not a stop of the cycle.
std::string cycleNote(std::string_view name, std::string_view valueText, int value, int minimum,
                      int maximum, std::string_view gesture);

// A keyboard step of the hidden value list lands on position; positions outside the range are
// ignored even where the value list is longer than the range.
std::optional<int> steppedValue(int position, int minimum, int maximum);

} // namespace veltrix
