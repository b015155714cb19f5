#pragma once

// What kind of editor file a file is, without loading it: by its name's ending (or fixed
// name) first, then by its size and content. Two raw forms share a size: 24576 bytes are a raw
// Program bank or the factory Wave Shape file, 8192 bytes a raw Wave Shape bank or a Wave
// Shape template list; without a name that decides, such a file is reported as either.

#include <cstdint>
#include <string_view>
#include <vector>

#include "instrument/bytes.h"

namespace veltrix {

enum class FileKind {
    AllData,           // .qvl and the automatic file veltr.dat
    ComboSection,      // the automatic Combo file veltrc.dat
    ProgramBank,       // .qbp
    ComboBank,         // .qbc
    WaveBank,          // .qwb
    FactoryWaves,      // waverom.dat
    SysEx,             // .syx: any mix of messages
    SingleProgram,     // .qvp
    SingleCombo,       // .qvc
    Library,           // .qlr
    Programs,          // .qls
    WaveTemplates,     // .qwt
    SequenceTemplates, // .qsq
};

// Libraries and Programs files grow with the collection; a file beyond this is not one.
inline constexpr std::uintmax_t kMaxCollectionFileSize = 64U * 1024U * 1024U;

// "Program bank file", as a person reads it.
std::string_view fileKindName(FileKind kind);
// "program-bank", for machine-readable output.
std::string_view fileKindId(FileKind kind);
// The ending (or the fixed name) that marks the kind: ".qbp", "waverom.dat".
std::string_view fileKindEnding(FileKind kind);

struct FileRecognition {
    // One kind: recognised. Two: the size fits both and nothing decides. None: not a file of
    // the editor.
    std::vector<FileKind> kinds;
    bool byName = false; // the ending or the fixed name decided

    [[nodiscard]] bool recognised() const { return kinds.size() == 1; }
    [[nodiscard]] bool ambiguous() const { return kinds.size() > 1; }
};

// The kind that the file name alone gives, if any.
std::vector<FileKind> kindsByName(std::string_view fileName);
FileRecognition recogniseFile(std::string_view fileName, const Bytes& bytes);

} // namespace veltrix
