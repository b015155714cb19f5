/*
 * Builds the FileDialogRequest for each file dialog of the editor from fixed titles, filters and
 * default extensions, and turns the editor's bar-separated filters into Qt's filter text. Each
 * filedialog function returns a fresh request; only importIntoLibrary asks for several files, and
 * only the single-save and create dialogs carry a proposed name.
 */
#include "files/file_dialog_request.h"

#include <vector>

namespace veltrix {

namespace {

using Mode = FileDialogRequest::Mode;

// Fields go in FileDialogRequest's declared order; several keeps its default of false.
FileDialogRequest request(Mode mode, std::string title, std::string filter, std::string extension,
                          std::string proposed = {}) {
    return {mode, std::move(title), std::move(filter), std::move(extension), std::move(proposed)};
}

// Shared by the load and save dialogs of a kind; every description and pattern is followed by a
// bar.
constexpr const char* kProgramBankFilter = "Program Bank (*.qbp)|*.qbp|Sysex (*.syx)|*.syx|";
constexpr const char* kComboBankFilter = "Combo Bank (*.qbc)|*.qbc|Sysex (*.syx)|*.syx|";
constexpr const char* kWaveBankFilter = "Wave Shape Bank (*.qwb)|*.qwb|Sysex (*.syx)|*.syx|";
constexpr const char* kAllDataFilter = "Veltrix (*.qvl)|*.qvl|";
// Has no closing bar; qtFilterText reads it the same, since splitting also stops at the end of the
// string.
constexpr const char* kSequenceTemplateFilter = "Sequence Templates (*.qsq)|*.qsq";

} // namespace

// Splits at each bar, pairs each description with the pattern after it and joins pairs with ";;".
// "Sysex (*.syx)|*.syx|" gives "Sysex (*.syx)", while "Docs|*.txt|" gives "Docs (*.txt)".
std::string qtFilterText(std::string_view filter) {
    std::vector<std::string> parts;
    std::size_t pos = 0;
    while (pos < filter.size()) {
        const std::size_t bar = filter.find('|', pos);
        const std::size_t end = bar == std::string_view::npos ? filter.size() : bar;
        parts.emplace_back(filter.substr(pos, end - pos));
        // Steps past the bar; when no bar was left, end + 1 passes the size and ends the loop, so
        // a trailing bar adds no empty part.
        pos = end + 1;
    }
    std::string out;
    // Only whole pairs are taken; an odd last part without a pattern is dropped.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        const std::string& description = parts[i];
        const std::string& pattern = parts[i + 1];
        if (!out.empty()) {
            out += ";;";
        }
        // Qt reads the patterns from the last parenthesis of the description.
        if (description.find("(" + pattern + ")") != std::string::npos) {
            out += description;
        } else {
            out += description + " (" + pattern + ")";
        }
    }
    return out;
}

namespace filedialog {

FileDialogRequest loadAllData() {
    return request(Mode::Open, "Load Veltrix Data", kAllDataFilter, "qvl");
}
FileDialogRequest saveAllData() {
    return request(Mode::Save, "Save Veltrix Data", kAllDataFilter, "qvl");
}
FileDialogRequest loadProgramBank() {
    return request(Mode::Open, "Load Veltrix Program Bank", kProgramBankFilter, "qbp");
}
FileDialogRequest saveProgramBank() {
    return request(Mode::Save, "Save Veltrix Program Bank", kProgramBankFilter, "qbp");
}
FileDialogRequest loadComboBank() {
    return request(Mode::Open, "Load Poly-Veltrix Combo Bank", kComboBankFilter, "qbc");
}
FileDialogRequest saveComboBank() {
    return request(Mode::Save, "Save Poly-Veltrix Combo Bank", kComboBankFilter, "qbc");
}
FileDialogRequest loadWaveBank() {
    return request(Mode::Open, "Load Wave Shape Library", kWaveBankFilter, "qwb");
}
FileDialogRequest saveWaveBank() {
    return request(Mode::Save, "Save Wave Shape Bank", kWaveBankFilter, "qwb");
}
FileDialogRequest loadSingleProgram() {
    return request(Mode::Open, "Load Single Veltrix Program",
                   "Load Single Program (*.qvp)|*.qvp|Sysex (*.syx)|*.syx|All files (*.*)|*.*|",
                   "qvp");
}
FileDialogRequest saveSingleProgram(const std::string& proposedName) {
    return request(Mode::Save, "Save Veltrix Program",
                   "Save Single Program (*.qvp)|*.qvp|Sysex (*.syx)|*.syx|All files (*.*)|*.*|",
                   "qvp", proposedName);
}
FileDialogRequest loadSingleCombo() {
    // Opening offers .qvc and all files, while saving a Combo also offers Sysex.
    return request(Mode::Open, "Load Single Poly-Veltrix Combo",
                   "Load Single Combo (*.qvc)|*.qvc|All files (*.*)|*.*|", "qvc");
}
FileDialogRequest saveSingleCombo(const std::string& proposedName) {
    return request(Mode::Save, "Save Poly-Veltrix Combo",
                   "Save Single Combo (*.qvc)|*.qvc|Sysex (*.syx)|*.syx|All files (*.*)|*.*|",
                   "qvc", proposedName);
}
FileDialogRequest loadLibrary() {
    // The Program Bank description has no space before its parenthesis; qtFilterText still finds
    // "(*.qbp)" in it and keeps the text as it is.
    return request(Mode::Open, "Load Program Library",
                   "Program Library (*.qlr)|*.qlr|Programs (*.qls)|*.qls|Program "
                   "Bank(*.qbp)|*.qbp|Sysex (*.syx)|*.syx|",
                   "qlr");
}
FileDialogRequest saveLibrary() {
    return request(Mode::Save, "Save Veltrix Program Library", "Program Library (*.qlr)|*.qlr|",
                   "qlr");
}
FileDialogRequest importIntoLibrary() {
    FileDialogRequest r =
        request(Mode::Open, "Load Programs",
                "Veltrix (*.qvl)|*.qvl|Programs (*.qls)|*.qls|Program Bank(*.qbp)|*.qbp|Sysex "
                "(*.syx)|*.syx|",
                "qvl");
    // The only request here that takes several files at once.
    r.several = true;
    return r;
}
FileDialogRequest loadPhantomBank() {
    return request(Mode::Open, "Load Programs",
                   "Programs (*.qls)|*.qls|Program Bank(*.qbp)|*.qbp|Sysex (*.syx)|*.syx|", "qls");
}
FileDialogRequest savePhantomBank() {
    return request(Mode::Save, "Save Veltrix Programs", "Programs (*.qls)|*.qls|", "qls");
}
FileDialogRequest loadWaveTemplates() {
    return request(Mode::Open, "Load Wave Shape Templates",
                   "Wave Shape Templates (*.qwt)|*.qwt|Wave Shape Bank(*.qwb)|*.qwb|Sysex "
                   "(*.syx)|*.syx|",
                   "qwt");
}
FileDialogRequest saveWaveTemplates() {
    return request(Mode::Save, "Save Wave Shape Templates", "Wave Shape Templates (*.qwt)|*.qwt|",
                   "qwt");
}
FileDialogRequest loadSequenceTemplates() {
    return request(Mode::Open, "Load Sequence Templates", kSequenceTemplateFilter, "qsq");
}
FileDialogRequest saveSequenceTemplates() {
    return request(Mode::Save, "Save Sequence Templates", kSequenceTemplateFilter, "qsq");
}
// The create dialogs pass a path, which proposedName may hold as well as a bare file name.
FileDialogRequest createCubaseScript(const std::string& proposedPath) {
    return request(Mode::Save, "Create Cubase Patchname File",
                   "Cubase Patchname File (*.txt)|*.txt|", "txt", proposedPath);
}
FileDialogRequest createCakewalkFile(const std::string& proposedPath) {
    return request(Mode::Save, "Create Cakewalk Instrument file",
                   "Cakewalk Instrument File (*.ins)|*.ins|", "ins", proposedPath);
}
FileDialogRequest createMidnamFile(const std::string& proposedPath) {
    return request(Mode::Save, "Create MIDI Name Document",
                   "MIDI Name Document (*.midnam)|*.midnam|", "midnam", proposedPath);
}
FileDialogRequest createReabankFile(const std::string& proposedPath) {
    return request(Mode::Save, "Create REAPER Bank File", "REAPER Bank File (*.reabank)|*.reabank|",
                   "reabank", proposedPath);
}

} // namespace filedialog

} // namespace veltrix
