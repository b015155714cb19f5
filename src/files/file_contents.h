#pragma once

// What an editor file holds, read through the format's own reader and labelled the way the
// editor shows it: Programs and Combos with their slot labels and names, Wave Shapes,
// templates, the library's categories, and for SysEx forms every kind of message and how many.
// Windows that preview a file and the command-line companion both read files through this.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/file_kind.h"
#include "files/file_refusal.h"
#include "files/library_files.h"
#include "files/template_files.h"
#include "instrument/bytes.h"
#include "instrument/instrument_data.h"

namespace veltrix {

struct FileProgram {
    std::string label;       // "A001"; "001" in a raw bank; "entry 12"; "edit buffer"
    std::optional<int> bank; // 0..3 where the file tells
    int index = 0;           // slot 0..127, or the entry's place from 0
    ProgramRecord record;    // data empty when the file holds only the name
    bool hasName = true;     // false: the editor gives it a default name, which record holds
};

struct FileCombo {
    std::string label;
    std::optional<int> bank;
    int index = 0;
    ComboRecord record;
};

struct FileWave {
    int number = -1;   // wave number 0..127; -1 for a template
    std::string label; // "U-01", "R-01", "template 3"
    std::string name;  // templates only
    std::string wave;  // 256 bytes
};

struct MessageCount {
    std::string kind; // "Program dump"
    int count = 0;
};

struct ModelHint {
    std::optional<InstrumentModel> model;
    std::string reason; // what in the file tells it
};

struct FileContents {
    FileKind kind = FileKind::SysEx;
    std::string form; // "SysEx form", "raw form", ...; empty for kinds of one form
    std::vector<FileProgram> programs;
    std::vector<FileCombo> combos;
    std::vector<FileWave> waves;
    std::vector<SequenceTemplate> sequences;
    std::optional<CategoryNames> categories; // libraries
    std::vector<MessageCount> messages;      // SysEx forms, in order of first appearance
    bool sysExForm = false;                  // the bytes are a stream of SysEx messages
    ModelHint model;
};

// The message names and lengths of the instrument's family, by opcode.
struct OpcodeInfo {
    std::uint8_t opcode;
    std::string_view name;
    std::size_t length;
    std::size_t otherLength; // 0, or a second accepted length
};
const OpcodeInfo* opcodeInfo(std::uint8_t opcode);

// A universal device inquiry reply of its full length, as an instrument answers.
bool isWholeInquiryReply(const Bytes& message);

// Refused with the reader's reason when the bytes are not a file of that kind; a SysEx stream
// that ends inside a message is refused as cut short.
ReadResult<FileContents> readFileContents(FileKind kind, std::string_view filePath,
                                          const Bytes& bytes);

// Why a SysEx stream is cut short: an F0 after the last F7. Nothing when it is not.
std::optional<FileRefusal> cutShortRefusal(const Bytes& bytes);

} // namespace veltrix
