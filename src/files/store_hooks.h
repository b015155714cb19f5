#pragma once

// Connects the file commands to the stores and to the windows the stores know: a loaded
// single Program goes to the instrument's edit buffer, a loaded Combo is sent, loaded banks
// show their names in the bank windows, loaded user Wave Shapes get new thumbnails, and the
// status line shows what was loaded. Dialog hooks and the library and phantom bank windows
// are connected by those windows.

#include "files/file_commands.h"
#include "instrument/stores.h"

namespace veltrix {

void connectStores(FileCommandHooks& hooks, Stores& stores, EditorContext& context);

// Draws the thumbnails of user Wave Shapes 97..128 from their stored data and refreshes the
// open Wave Shape editor's small views; the wave being edited is left as it was.
void redrawUserWaves(WaveStore& waves, EditorContext& context);

} // namespace veltrix
