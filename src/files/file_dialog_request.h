#pragma once

// What a file dialog asks for, independent of the toolkit that shows it: title, filter,
// default extension and the proposed name, for every file dialog of the editor. The dialog
// itself runs in the common frame of the user interface (inputs paused, last folder kept).

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltrix {

struct FileDialogRequest {
    enum class Mode { Open, Save };
    Mode mode = Mode::Open;
    std::string title;
    // Pairs of description and pattern, each followed by "|": "Veltrix (*.qvl)|*.qvl|".
    std::string filter;
    std::string defaultExtension; // without the dot
    std::string proposedName;     // file name or full path offered at first; may be empty
    bool several = false;         // an open dialog that takes several files at once

    bool operator==(const FileDialogRequest&) const = default;
};

// Runs a dialog; nothing when the user cancels. Open dialogs only return existing files;
// save dialogs have asked before overwriting.
using FileChooser = std::function<std::optional<std::filesystem::path>(const FileDialogRequest&)>;
// Runs a dialog that takes several files; an empty list when the user cancels.
using FileListChooser = std::function<std::vector<std::filesystem::path>(const FileDialogRequest&)>;

// The filter as Qt writes it: "Veltrix (*.qvl);;Sysex (*.syx)".
std::string qtFilterText(std::string_view filter);

namespace filedialog {

FileDialogRequest loadAllData();
FileDialogRequest saveAllData();
FileDialogRequest loadProgramBank();
FileDialogRequest saveProgramBank();
FileDialogRequest loadComboBank();
FileDialogRequest saveComboBank();
FileDialogRequest loadWaveBank();
FileDialogRequest saveWaveBank();
FileDialogRequest loadSingleProgram();
FileDialogRequest saveSingleProgram(const std::string& proposedName);
FileDialogRequest loadSingleCombo();
FileDialogRequest saveSingleCombo(const std::string& proposedName);
FileDialogRequest loadLibrary();
FileDialogRequest saveLibrary();
FileDialogRequest importIntoLibrary();
FileDialogRequest loadPhantomBank();
FileDialogRequest savePhantomBank();
FileDialogRequest loadWaveTemplates();
FileDialogRequest saveWaveTemplates();
FileDialogRequest loadSequenceTemplates();
FileDialogRequest saveSequenceTemplates();
FileDialogRequest createCubaseScript(const std::string& proposedPath);
FileDialogRequest createCakewalkFile(const std::string& proposedPath);
FileDialogRequest createMidnamFile(const std::string& proposedPath);
FileDialogRequest createReabankFile(const std::string& proposedPath);

} // namespace filedialog

} // namespace veltrix
