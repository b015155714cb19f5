/*
 * Stores the phantom banks in one file of fixed-size slots and restores them from it, writes the
 * files kept at exit one by one, and reduces the library to a 64-bit fingerprint. The build and
 * apply functions use the same layout, and a file built for n banks is accepted only by a vector
 * of n banks. libraryFingerprint feeds categories and then records through Fingerprint in a fixed
 * order, so the same library always gives the same value.
 */
#include "files/kept_files.h"

#include <algorithm>

#include "files/atomic_write.h"

namespace veltrix {

namespace {

constexpr std::uint8_t kFilledSlot = 1;

// FNV-1a: cheap, and any change to the bytes changes it for all practical purposes.
class Fingerprint {
public:
    // Because the length follows each field, add("ab") then add("c") hashes "ab2;c1;", while
    // add("a") then add("bc") hashes "a1;bc2;", so the two give different values.
    void add(std::string_view bytes) {
        for (const char c : bytes) {
            m_value = (m_value ^ static_cast<std::uint8_t>(c)) * kPrime;
        }
        // The length too, so that moving bytes between neighbouring fields shows.
        const std::string length = std::to_string(bytes.size()) + ";";
        for (const char c : length) {
            m_value = (m_value ^ static_cast<std::uint8_t>(c)) * kPrime;
        }
    }
    [[nodiscard]] std::uint64_t value() const { return m_value; }

private:
    static constexpr std::uint64_t kPrime = 1099511628211ULL;
    std::uint64_t m_value = 14695981039346656037ULL;
};

} // namespace

Bytes buildPhantomBanksFile(const std::vector<ProgramBank>& banks) {
    Bytes file;
    file.reserve(banks.size() * kSlotsPerBank * kPhantomSlotSize);
    for (const auto& bank : banks) {
        for (const auto& record : bank) {
            // Only a record with exactly kProgramDataSize data bytes is stored. Any other record,
            // even one with a name, becomes an all-zero slot. padName must yield kNameLength bytes
            // for later slots to stay in place.
            const bool filled = record.data.size() == kProgramDataSize;
            file.push_back(filled ? kFilledSlot : 0);
            std::string name = filled ? padName(record.name) : std::string(kNameLength, '\0');
            std::string data = filled ? record.data : std::string(kProgramDataSize, '\0');
            file.insert(file.end(), name.begin(), name.end());
            file.insert(file.end(), data.begin(), data.end());
        }
    }
    return file;
}

bool applyPhantomBanksFile(const Bytes& file, std::vector<ProgramBank>& banks) {
    // The size is checked before any record is touched, so a mismatch leaves every bank as it was.
    if (file.size() != banks.size() * kSlotsPerBank * kPhantomSlotSize) {
        return false;
    }
    auto at = file.begin();
    for (auto& bank : banks) {
        for (auto& record : bank) {
            // Only a flag byte of exactly 1 means filled; any other value loads the slot as empty.
            // The name is taken with its stored padding.
            const bool filled = *at == kFilledSlot;
            const auto name = at + 1;
            const auto data = name + static_cast<std::ptrdiff_t>(kNameLength);
            record = ProgramRecord{};
            if (filled) {
                record.name.assign(name, data);
                record.data.assign(data, data + static_cast<std::ptrdiff_t>(kProgramDataSize));
            }
            at += static_cast<std::ptrdiff_t>(kPhantomSlotSize);
        }
    }
    return true;
}

std::vector<KeptFileFailure> writeKeptFiles(const std::filesystem::path& folder,
                                            const std::vector<KeptFile>& files) {
    std::vector<KeptFileFailure> failures;
    for (const auto& f : files) {
        const std::filesystem::path path = folder / f.name;
        // A failed write is recorded, and the remaining files are still written.
        if (auto why = atomicWriteFailure(path, f.bytes)) {
            failures.push_back({path, std::move(*why)});
        }
    }
    return failures;
}

std::uint64_t libraryFingerprint(const CategoryNames& categories,
                                 const std::vector<ProgramRecord>& records, int count) {
    Fingerprint f;
    for (const auto& name : categories) {
        f.add(name);
    }
    // count is clamped to 0..records.size(): -1 hashes no records, and 5 with 3 records hashes 3.
    const auto n = std::min(static_cast<std::size_t>(std::max(count, 0)), records.size());
    for (std::size_t i = 0; i < n; ++i) {
        f.add(records[i].name);
        f.add(records[i].data);
        f.add(records[i].category);
    }
    return f.value();
}

} // namespace veltrix
