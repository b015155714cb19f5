#pragma once

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "syx_input.h"

namespace veltrix::syx {

// Names arrive as UTF-8 already, but a file name given on the command line may not be: such
// bytes are replaced instead of ending the program.
inline std::string jsonText(const nlohmann::ordered_json& document) {
    return document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

// Every file that can be read goes to handle(input), which gives its exit status. A file that
// cannot be read is reported on standard error and, when there is a JSON document, stands in
// it as its error. The worst status is returned.
template <typename Handle>
int forEachReadableFile(const std::vector<std::string>& files, bool allowAmbiguous,
                        nlohmann::ordered_json* document, Handle handle) {
    int status = kExitOk;
    for (const auto& file : files) {
        auto in = loadInput(file, allowAmbiguous);
        if (!in) {
            reportError(file, in.refusal().text);
            if (document != nullptr) {
                document->push_back({{"file", file}, {"error", in.refusal().text}});
            }
            status = kExitTrouble;
            continue;
        }
        status = std::max(status, handle(*in));
    }
    return status;
}

} // namespace veltrix::syx
