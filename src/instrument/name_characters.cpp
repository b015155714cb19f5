/*
 * Replaces name bytes the instrument cannot hold before they are sent, and reports when the stored
 * name will differ from the editor's. storedNameNotice compares the padded name with
 * nameAsStored's result, and tellStoredName posts that notice only when the two differ.
 */
#include "instrument/name_characters.h"

#include "instrument/instrument_data.h"
#include "instrument/views.h"

namespace veltrix {

std::string storableNameBytes(const std::string& name) {
    std::string out = name;
    for (auto& c : out) {
        if (!isStorableNameByte(static_cast<unsigned char>(c))) {
            c = kNameStandIn;
        }
    }
    return out;
}

std::string comboDataAsSent(const std::string& data) {
    // Data of any other length has no name field at kComboNameOffset, so it passes through
    // unchanged.
    if (data.size() != kComboDataSize) {
        return data;
    }
    std::string sent = data;
    sent.replace(kComboNameOffset, kNameLength,
                 storableNameBytes(data.substr(kComboNameOffset, kNameLength)));
    return sent;
}

std::string nameAsStored(const std::string& name) {
    return storableNameBytes(padName(name));
}

std::string storedNameNotice(const std::string& name) {
    const std::string padded = padName(name);
    const std::string stored = nameAsStored(name);
    if (stored == padded) {
        return {};
    }
    const auto shown = [](const std::string& n) {
        // Trailing blanks are dropped from the sentence. An all-blank stored name gives an empty
        // quotation.
        const auto end = n.find_last_not_of(' ');
        return n.substr(0, end == std::string::npos ? 0 : end + 1);
    };
    return "The instrument stores the name as \"" + shown(stored) +
           "\": it cannot hold the characters shown as ?";
}

void tellStoredName(StatusView* status, const std::string& name) {
    const std::string notice = storedNameNotice(name);
    if (status != nullptr && !notice.empty()) {
        status->showFieldA(notice);
    }
}

} // namespace veltrix
