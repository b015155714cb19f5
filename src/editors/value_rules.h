#pragma once

// How the editing windows turn mouse and keyboard gestures into parameter values. Every result
// lies within the parameter's range, so nothing out of range ever reaches the store.

#include <optional>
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

// A keyboard step of the hidden value list lands on position; positions outside the range are
// ignored even where the value list is longer than the range.
std::optional<int> steppedValue(int position, int minimum, int maximum);

} // namespace veltrix
