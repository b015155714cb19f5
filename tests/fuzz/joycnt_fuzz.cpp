// joycnt.ini, the joystick's controller names: any text gives the 100 built-in entries followed
// by at most 28 more, none holding a line end, so every entry selects a controller 0..127.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "controllers/joystick_controls.h"
#include "tests/fuzz/fuzz_check.h"

using namespace veltrix;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), size);
    static const auto builtIn = builtInJoystickControllers();
    // The file the editor writes adds nothing to the list it was written from.
    static const bool ownFileAddsNothing =
        joystickControllerList(joycntFileText()).size() == builtIn.size();
    VELTRIX_FUZZ_CHECK(ownFileAddsNothing);
    const auto list = joystickControllerList(text);
    VELTRIX_FUZZ_CHECK(list.size() >= builtIn.size());
    VELTRIX_FUZZ_CHECK(list.size() <= static_cast<std::size_t>(kJoystickListLimit));
    VELTRIX_FUZZ_CHECK(std::equal(builtIn.begin(), builtIn.end(), list.begin()));
    std::size_t added = 0;
    for (std::size_t i = builtIn.size(); i < list.size(); ++i) {
        VELTRIX_FUZZ_CHECK(list[i].find('\n') == std::string::npos);
        added += list[i].size();
    }
    VELTRIX_FUZZ_CHECK(added <= kJoycntReadLimit);
    return 0;
}
