#pragma once

// The performance controls' core, built once per run: the controller setup rows, the
// controller map that follows every control change, the short-message sender and the
// computer-keyboard player. The windows of the piano, joystick, sliders and setup work on it.

#include "controllers/controller_map.h"
#include "controllers/controller_setup.h"
#include "controllers/keyboard_player.h"

namespace veltrix {

struct PerformanceControls {
    PerformanceControls(EditorContext& context, Stores& stores, PlayValues values)
        : map(context, stores, setup), sender(context.outgoing, map),
          player(sender, context.views, values) {}
    PerformanceControls(const PerformanceControls&) = delete;
    PerformanceControls& operator=(const PerformanceControls&) = delete;

    ControllerSetup setup;
    ControllerMap map;
    ShortMessageSender sender;
    KeyboardPlayer player;
};

} // namespace veltrix
