/*
 * Formats the texts of the controller sliders window from the kCcSliderRows table and the
 * catalogue's names and value texts.
 */
#include "controllers/cc_sliders.h"

#include <cstdio>

namespace veltrix {

std::string ccSliderRowCaption(const Catalogue& catalogue, int row) {
    char number[16];
    // The row is zero-based and %02d pads to two digits, so row 0 prints as "01".
    std::snprintf(number, sizeof number, "%02d", row + 1);
    return std::string(number) + ". " +
           catalogue.name(kCcSliderRows[static_cast<std::size_t>(row)].parameter);
}

std::string ccSliderControllerText(int row) {
    return "CC# " + std::to_string(kCcSliderRows[static_cast<std::size_t>(row)].controller);
}

std::string parameterValueText(const Catalogue& catalogue, int parameter, int value) {
    if (auto text = catalogue.textOfValue(parameter, value)) {
        return *text;
    }
    return std::to_string(value);
}

} // namespace veltrix
