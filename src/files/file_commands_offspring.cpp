/*
 * Asks for a save path through the Programs-file save dialog and writes the records there as a
 * Programs file, holding a ScopedSwitch over setMinimised meanwhile; returns false on cancel or a
 * failed write.
 */
#include "files/atomic_write.h"
#include "files/file_commands.h"
#include "files/file_dialog_request.h"
#include "files/scoped_switch.h"

namespace veltrix {

bool FileCommands::saveTopOffspring(const std::vector<ProgramRecord>& records,
                                    const std::function<void(bool)>& setMinimised) {
    const ScopedSwitch minimised(setMinimised);
    const auto path = chooseSavePath(filedialog::savePhantomBank());
    return path && writeSaved(*path, buildProgramsFile(records));
}

} // namespace veltrix
