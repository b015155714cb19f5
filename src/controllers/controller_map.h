#pragma once

// Control changes reach the instrument directly: the editor sends them (joystick, sliders),
// passes those of an external keyboard through, or receives them from the instrument. The map
// lets the editor follow them: a controller number and value become a Program parameter and
// value, shown in the windows without sending. The same entry point moves the Morpher from
// its controller and applies the user's controller setup rows, which do send.

#include <array>

#include "controllers/controller_setup.h"
#include "instrument/editor_context.h"
#include "instrument/stores.h"

namespace veltrix {

inline constexpr int kControllerCount = 128;
inline constexpr int kControllerValueCount = 128;
inline constexpr int kNoParameter = -1;
inline constexpr int kMorphPositionMaximum = 100;
inline constexpr int kSetupStepMaximum = 102;

// The value a setup target receives for a controller value: steps take the value up to 102;
// a parameter of range 128 or more (or a negative maximum) spreads the controller's 0..127
// over its range; the result always lies within the parameter's range.
int setupTargetValue(const Catalogue& catalogue, int parameter, int value);
// The Morpher's position for a controller value: v / 1.27 to the nearest whole number.
int morphPositionOf(int value);

class ControllerMap {
public:
    ControllerMap(EditorContext& context, Stores& stores, const ControllerSetup& setup);

    // Back to the default map and value table, as at every start.
    void reset();

    // Every control change seen: sent by the editor, from the keyboard input, or passed
    // through from the instrument. channel 0..15, controller and value 0..127.
    void apply(int channel, int controller, int value);

    // The parameter of a controller (0..191) or kNoParameter, and the parameter value the
    // controller's value stands for.
    [[nodiscard]] int parameterOf(int controller) const;
    [[nodiscard]] int valueOf(int controller, int value) const;

private:
    void applyToPart(int parameter, int value);

    EditorContext& m_ctx;
    Stores& m_stores;
    const ControllerSetup& m_setup;
    std::array<int, kControllerCount> m_map{};
    std::array<std::array<std::int16_t, kControllerValueCount>, kControllerCount> m_values{};
};

} // namespace veltrix
