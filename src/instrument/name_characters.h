#pragma once

// The characters a name can hold. Both models keep the 16 characters of a Program or Combo
// name as codes 32..127. A byte outside them cannot come back as it went (one above 127 does
// not even fit in a name message, and an F7 would end it early), so the editor sends '?' in
// its place and that is what the instrument keeps. What the user types is held to the visible
// codes 32..126: 127 shows as nothing, and sixteen of them mark a slot that has no name.

#include <string>

namespace veltrix {

inline constexpr int kFirstNameCode = 32;
inline constexpr int kLastNameCode = 127;
inline constexpr int kLastTypedNameCode = 126;
inline constexpr char kNameStandIn = '?';

[[nodiscard]] constexpr bool isStorableNameByte(unsigned char c) {
    return c >= kFirstNameCode && c <= kLastNameCode;
}
[[nodiscard]] constexpr bool isTypableNameCode(char32_t c) {
    return c >= static_cast<char32_t>(kFirstNameCode) &&
           c <= static_cast<char32_t>(kLastTypedNameCode);
}

// The bytes as they go to the instrument: each byte it cannot hold becomes '?'.
[[nodiscard]] std::string storableNameBytes(const std::string& name);
// 80 bytes of Combo data with the name bytes as they go to the instrument; other data as given.
[[nodiscard]] std::string comboDataAsSent(const std::string& data);
// The name as the instrument will hold it and send it back: 16 characters, blank-padded.
[[nodiscard]] std::string nameAsStored(const std::string& name);
// Empty when the name reaches the instrument unchanged; otherwise a sentence that says what it
// will store instead, for the status line of whoever sends it.
[[nodiscard]] std::string storedNameNotice(const std::string& name);

class StatusView;
// After a name went to the instrument: status field A says what it stores, when that is not
// the name as the editor holds it. Nothing when the status bar does not exist.
void tellStoredName(StatusView* status, const std::string& name);

} // namespace veltrix
