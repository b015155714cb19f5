#pragma once

// "Verify after sending" of the Transmit window lives in line 11 of the settings file, one of
// the reserved lines written back as held: " 1" when on; anything else (an empty line in a
// file of an older version) is off.

#include <string>

#include "app/settings_file.h"

namespace veltrix {

inline constexpr int kVerifyAfterSendingLine = 11;

inline bool verifyAfterSendingFromLine(const std::string& line) {
    return parseSettingNumber(line).value_or(0) == 1;
}

inline std::string verifyAfterSendingLine(bool on) {
    return settingNumberText(on ? 1 : 0);
}

} // namespace veltrix
