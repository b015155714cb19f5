#include "library/ui/program_library_window.h"
#include "shell_fixture.h"

namespace veltrix::testing {
namespace {

ProgramRecord entry(int seed, const std::string& name) {
    ProgramRecord r;
    r.data = std::string(kProgramDataSize, static_cast<char>(seed));
    r.name = padName(name);
    r.valid = -1;
    return r;
}

// A bank copy of several slots leaves entries 1.. behind; the main window's copy replaces the
// clipboard with its one Program, so a paste after it writes that Program alone.
TEST_F(Shell, CopyProgramAfterACopyOfSeveralSlotsLeavesOneEntryToPaste) {
    startAndWait();
    InstrumentData& data = harness->data();
    ProgramClipboard& clip = data.programClipboard;
    for (int i = 0; i < 4; ++i) {
        clip.entries[static_cast<std::size_t>(i)] = entry(i + 1, "Old " + std::to_string(i));
    }
    clip.count = 4;
    clip.hasContent = true;

    data.editBuffers[0] = editBufferFromData(std::string(kProgramDataSize, '\x21'));
    harness->stores().program.showName("Edited");
    trigger("mnuCopyProgram");

    harness->openLibrary();
    ProgramLibraryWindow* library = harness->libraryWindow();
    ASSERT_NE(library, nullptr);
    const int before = data.libraryCount;
    library->pasteIntoLibrary();
    ASSERT_EQ(data.libraryCount, before + 1);
    EXPECT_EQ(data.library[static_cast<std::size_t>(before)].name, padName("Edited"));
}

} // namespace
} // namespace veltrix::testing
