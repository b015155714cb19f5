#pragma once

// Files that hold records of a blank-padded name followed by a zero-padded data field, back to
// back without a header. The record types differ in what their data member is called, so the
// member is passed in.

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

#include "files/byte_fields.h"
#include "instrument/bytes.h"
#include "instrument/instrument_data.h"

namespace veltrix {

template <typename Record>
Bytes buildNamedRecordFile(const std::vector<Record>& records, std::string Record::*data,
                           std::size_t dataSize) {
    Bytes out;
    out.reserve(records.size() * (kNameLength + dataSize));
    for (const auto& r : records) {
        appendField(out, r.name, kNameLength, ' ');
        appendField(out, r.*data, dataSize, '\0');
    }
    return out;
}

// One record per whole record in the file, up to maxRecords; a trailing part record is left.
template <typename Record>
std::vector<Record>
parseNamedRecordFile(const Bytes& file, std::string Record::*data, std::size_t dataSize,
                     std::size_t maxRecords = std::numeric_limits<std::size_t>::max()) {
    const std::size_t recordSize = kNameLength + dataSize;
    const std::size_t count = std::min(file.size() / recordSize, maxRecords);
    std::vector<Record> out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = i * recordSize;
        Record r{};
        r.name = fieldAt(file, at, kNameLength);
        r.*data = fieldAt(file, at + kNameLength, dataSize);
        out.push_back(std::move(r));
    }
    return out;
}

} // namespace veltrix
