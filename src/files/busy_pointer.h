#pragma once

#include "files/scoped_switch.h"

namespace veltrix {

// The busy mouse pointer for the length of a scope; no pointer hook, nothing shown.
using BusyPointer = ScopedSwitch;

} // namespace veltrix
