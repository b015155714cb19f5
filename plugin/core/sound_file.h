#pragma once

// The sounds in a file the editor reads, as the recall plugin can hold them: each Program, and
// each Combo with whichever of its parts' Programs the same file holds (an all-data file holds
// them all; a Combo file holds none, and the Combo then plays what the instrument's slots
// hold). A bank file gives one entry a slot, and the window asks which.

#include <string>
#include <vector>

#include "plugin/core/recall_sound.h"

namespace veltrix::recall {

struct FileSound {
    std::string label; // "A001 Fat Bass", "Combo A012 Split Pad"
    RecallSound sound;
};

struct FileSounds {
    std::vector<FileSound> sounds;
    std::string refusal; // why nothing could be taken; empty when sounds were found
};

FileSounds readSoundsFromFile(const std::string& path);

} // namespace veltrix::recall
