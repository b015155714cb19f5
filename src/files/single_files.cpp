/*
 * Reads and writes files holding one Program or one Combo. Writing gives the raw record, or the
 * edit-buffer message built from it when the name ends in "syx". Reading picks the form from the
 * file's exact size alone, checks each message with messageRefusal, and unpacks its packed bytes.
 * A form that carries no name takes it from the path through nameFromPath.
 */
#include "files/single_files.h"

#include <algorithm>

#include "files/byte_fields.h"
#include "files/file_io.h"
#include "files/message_check.h"
#include "instrument/codec.h"
#include "instrument/instrument_data.h"
#include "instrument/messages.h"

namespace veltrix {

namespace {

constexpr std::string_view kSysExEnding = "syx";
constexpr std::size_t kExtensionLength = 4;      // ".qvp"
constexpr std::size_t kEditDumpDataPosition = 5; // 6th byte
constexpr std::size_t kSlotDumpDataPosition = 7; // 8th byte
constexpr std::size_t kNamePosition = 7;         // 8th byte of a name message
constexpr std::size_t kNameFirstEnd = 23;        // the 24th byte closes a leading name message

// Example: "bass.qvp" loses its last four characters and becomes "bass" before padName. A name of
// four characters or fewer is emptied before padding.
std::string nameFromPath(std::string_view filePath, bool dropExtension) {
    std::string name = latin1FromUtf8(fileNameOf(filePath));
    if (dropExtension) {
        name.resize(name.size() > kExtensionLength ? name.size() - kExtensionLength : 0);
    }
    return padName(name);
}

// Where a record travels inside a dump message, and what the message is called in a refusal.
struct DumpForm {
    std::uint8_t opcode;
    std::string_view what;
    // Counted from the message's first byte; packedLength packed bytes follow from there.
    std::size_t dataAt;
    std::size_t packedLength;
};
constexpr DumpForm kProgramEditDump{opcode::kEditBufferDump, "an edit-buffer dump",
                                    kEditDumpDataPosition, kProgramPackedSize};
constexpr DumpForm kProgramSlotDump{opcode::kProgramDump, "a Program dump", kSlotDumpDataPosition,
                                    kProgramPackedSize};
// The Combo's edit-buffer form is the Program's message with the Combo's packed bytes.
constexpr DumpForm kComboEditDump{opcode::kEditBufferDump, "an edit-buffer dump",
                                  kEditDumpDataPosition, kComboPackedSize};
constexpr DumpForm kComboSlotDump{opcode::kComboDump, "a Combo dump", kSlotDumpDataPosition,
                                  kComboPackedSize};

// The record packed in the message of `length` bytes at `at`, once the message is checked.
ReadResult<LoadedRecord> unpacked(const Bytes& file, std::size_t at, std::size_t length,
                                  const DumpForm& form, std::string name) {
    // A refused message returns its refusal and nothing is unpacked.
    if (auto why = messageRefusal(file, at, length, form.opcode, form.what)) {
        return std::move(*why);
    }
    return LoadedRecord{unpackString(fieldAt(file, at + form.dataAt, form.packedLength)),
                        std::move(name)};
}

} // namespace

// Only the last three characters count, in any case, so both "bank.SYX" and a name without a dot
// such as "banksyx" choose the SysEx form.
bool wantsSysExForm(std::string_view fileName) {
    return endsWithNoCase(fileName, kSysExEnding);
}

std::optional<Bytes> buildSingleProgramFile(const std::string& data, std::string_view fileName) {
    if (data.size() != kProgramDataSize) {
        return std::nullopt;
    }
    // Neither form stores the name; reading takes it back from the path.
    return wantsSysExForm(fileName) ? msg::editBufferDump(data) : toBytes(data);
}

std::optional<Bytes> buildSingleComboFile(const std::string& data, std::string_view fileName) {
    if (data.size() != kComboDataSize) {
        return std::nullopt;
    }
    // The Combo form is the same edit-buffer message, with the Combo's 92 packed bytes.
    return wantsSysExForm(fileName) ? msg::editBufferDump(data) : toBytes(data);
}

// Takes a size, so single files can be told from banks before the file is read; each size accepted
// here needs its own case in readSingleProgramFile.
bool isSingleProgramFileSize(std::uintmax_t size) {
    return size == kSingleProgramRawSize || size == kSingleProgramSysExSize ||
           size == kSingleProgramDumpSize || size == kSingleProgramNamedSize;
}

bool isSingleComboFileSize(std::uintmax_t size) {
    return size == kSingleComboRawSize || size == kSingleComboSysExSize ||
           size == kSingleComboDumpSize;
}

// The size alone decides the form, so a 192-byte file is taken as a raw record without any check
// of its content.
ReadResult<LoadedRecord> readSingleProgramFile(const Bytes& file, std::string_view filePath) {
    switch (file.size()) {
    case kSingleProgramRawSize:
        return LoadedRecord{toString(file), nameFromPath(filePath, true)};
    case kSingleProgramSysExSize:
        return unpacked(file, 0, file.size(), kProgramEditDump, nameFromPath(filePath, true));
    case kSingleProgramDumpSize:
        return unpacked(file, 0, file.size(), kProgramSlotDump, nameFromPath(filePath, true));
    case kSingleProgramNamedSize: {
        // The name message comes first when the first F7 closes it.
        const bool nameFirst = file[kNameFirstEnd] == kSysExEnd;
        const std::size_t nameAt = nameFirst ? 0 : msglen::kProgramDump;
        const std::size_t dumpAt = nameFirst ? msglen::kProgramName : 0;
        // The name message is checked before anything is read from it. The name comes from its 16
        // bytes starting at the eighth byte, not from the path.
        if (auto why = messageRefusal(file, nameAt, msglen::kProgramName, opcode::kProgramName,
                                      "a Program name message")) {
            return std::move(*why);
        }
        return unpacked(file, dumpAt, msglen::kProgramDump, kProgramSlotDump,
                        fieldAt(file, nameAt + kNamePosition, kNameLength));
    }
    default:
        // This text must list the same four sizes as the constants.
        return refusal::wrongSize(file.size(), "192, 226, 228 or 252");
    }
}

ReadResult<LoadedRecord> readSingleComboFile(const Bytes& file, std::string_view filePath) {
    // Built before the switch, so it is made even for a refused size. The extension is kept:
    // "lead.qvc" names the Combo "lead.qvc".
    std::string name = nameFromPath(filePath, false);
    switch (file.size()) {
    case kSingleComboRawSize:
        return LoadedRecord{toString(file), std::move(name)};
    case kSingleComboSysExSize:
        return unpacked(file, 0, file.size(), kComboEditDump, std::move(name));
    case kSingleComboDumpSize:
        return unpacked(file, 0, file.size(), kComboSlotDump, std::move(name));
    default:
        return refusal::wrongSize(file.size(), "80, 98 or 100");
    }
}

} // namespace veltrix
