#include "files/single_files.h"

#include <algorithm>

#include "files/byte_fields.h"
#include "files/file_io.h"
#include "instrument/codec.h"
#include "instrument/instrument_data.h"
#include "instrument/messages.h"

namespace veltrix {

namespace {

constexpr std::string_view kSysExEnding = "syx";
constexpr std::size_t kExtensionLength = 4;      // ".qvp"
constexpr std::size_t kEditDumpDataPosition = 5; // 6th byte
constexpr std::size_t kSlotDumpDataPosition = 7; // 8th byte
constexpr std::size_t kNameFirstEnd = 23;        // the 24th byte closes a leading name message

std::string nameFromPath(std::string_view filePath, bool dropExtension) {
    std::string name = latin1FromUtf8(fileNameOf(filePath));
    if (dropExtension) {
        name.resize(name.size() > kExtensionLength ? name.size() - kExtensionLength : 0);
    }
    return padName(name);
}

std::optional<LoadedRecord> unpacked(const Bytes& file, std::size_t position, std::size_t length,
                                     std::string name) {
    std::string data = unpackString(fieldAt(file, position, length));
    if (data.empty()) {
        return std::nullopt;
    }
    return LoadedRecord{std::move(data), std::move(name)};
}

} // namespace

bool wantsSysExForm(std::string_view fileName) {
    return endsWithNoCase(fileName, kSysExEnding);
}

std::optional<Bytes> buildSingleProgramFile(const std::string& data, std::string_view fileName) {
    if (data.size() != kProgramDataSize) {
        return std::nullopt;
    }
    return wantsSysExForm(fileName) ? msg::editBufferDump(data) : toBytes(data);
}

std::optional<Bytes> buildSingleComboFile(const std::string& data, std::string_view fileName) {
    if (data.size() != kComboDataSize) {
        return std::nullopt;
    }
    // The Combo form is the same edit-buffer message, with the Combo's 92 packed bytes.
    return wantsSysExForm(fileName) ? msg::editBufferDump(data) : toBytes(data);
}

bool isSingleProgramFileSize(std::uintmax_t size) {
    return size == kSingleProgramRawSize || size == kSingleProgramSysExSize ||
           size == kSingleProgramDumpSize || size == kSingleProgramNamedSize;
}

bool isSingleComboFileSize(std::uintmax_t size) {
    return size == kSingleComboRawSize || size == kSingleComboSysExSize ||
           size == kSingleComboDumpSize;
}

std::optional<LoadedRecord> readSingleProgramFile(const Bytes& file, std::string_view filePath) {
    switch (file.size()) {
    case kSingleProgramRawSize:
        return LoadedRecord{toString(file), nameFromPath(filePath, true)};
    case kSingleProgramSysExSize:
        return unpacked(file, kEditDumpDataPosition, kProgramPackedSize,
                        nameFromPath(filePath, true));
    case kSingleProgramDumpSize:
        return unpacked(file, kSlotDumpDataPosition, kProgramPackedSize,
                        nameFromPath(filePath, true));
    case kSingleProgramNamedSize: {
        const auto end = std::find(file.begin() + 1, file.end(), kSysExEnd);
        if (end == file.end()) {
            return std::nullopt;
        }
        const auto endAt = static_cast<std::size_t>(end - file.begin());
        if (endAt == kNameFirstEnd) {
            return unpacked(file, msglen::kProgramName + kSlotDumpDataPosition, kProgramPackedSize,
                            fieldAt(file, kSlotDumpDataPosition, kNameLength));
        }
        std::string name = fieldAt(file, endAt + 1 + kSlotDumpDataPosition, kNameLength);
        if (name.size() != kNameLength) {
            return std::nullopt;
        }
        return unpacked(file, kSlotDumpDataPosition, kProgramPackedSize, std::move(name));
    }
    default:
        return std::nullopt;
    }
}

std::optional<LoadedRecord> readSingleComboFile(const Bytes& file, std::string_view filePath) {
    std::string name = nameFromPath(filePath, false);
    switch (file.size()) {
    case kSingleComboRawSize:
        return LoadedRecord{toString(file), std::move(name)};
    case kSingleComboSysExSize:
        return unpacked(file, kEditDumpDataPosition, kComboPackedSize, std::move(name));
    case kSingleComboDumpSize:
        return unpacked(file, kSlotDumpDataPosition, kComboPackedSize, std::move(name));
    default:
        return std::nullopt;
    }
}

} // namespace veltrix
