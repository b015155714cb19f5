#pragma once

// Checks a file before it goes to the instrument: every SysEx message (framing, the 7-bit
// rule, opcode, length, bank and slot bytes) and every record's values against the
// catalogue's ranges, names included. Each problem says where it is and what is wrong.

#include <string>
#include <vector>

#include "files/file_contents.h"
#include "instrument/bytes.h"
#include "instrument/catalogue.h"

namespace veltrix {

struct FileProblem {
    std::string where; // "offset 228", "A001", "Combo A001 part 2", "entry 12"
    std::string what;
    // The bytes themselves are damaged (framing, 7-bit rule, opcode, length), not merely a
    // value out of its range: nothing may be converted from such a file.
    bool damage = false;
    bool operator==(const FileProblem&) const = default;
};

// The messages of a SysEx stream, with whatever lies between and after them.
std::vector<FileProblem> checkMessages(const Bytes& bytes, const Catalogue& catalogue);

// Every record the contents hold. A Program of 192 zero bytes is the editor's blank slot, not
// a sound, and its values are not checked.
std::vector<FileProblem> checkRecords(const FileContents& contents, const Catalogue& catalogue);

// Both, messages first (for SysEx forms).
std::vector<FileProblem> checkFile(const FileContents& contents, const Bytes& bytes,
                                   const Catalogue& catalogue);

} // namespace veltrix
