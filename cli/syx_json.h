#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace veltrix::syx {

// Names arrive as UTF-8 already, but a file name given on the command line may not be: such
// bytes are replaced instead of ending the program.
inline std::string jsonText(const nlohmann::ordered_json& document) {
    return document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

} // namespace veltrix::syx
