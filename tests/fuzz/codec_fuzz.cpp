// The 7-in-8 packing: every record length packs into 7-bit bytes and unpacks to itself, and
// any packed bytes of a packed length unpack to a record that packs back to them once the bits
// that cannot travel are dropped.

#include <cstddef>
#include <cstdint>

#include "instrument/codec.h"
#include "tests/fuzz/fuzz_check.h"

using namespace veltrix;

namespace {

constexpr std::size_t kGroup = 7;
constexpr std::uint8_t kSevenBits = 0x7F;

// The packed form the packer writes for the record that unpacking these bytes gives: a byte's
// top bit is its flag bit added to its own eighth bit, so it moves into the flag, and flag bits
// without a byte in the group are dropped.
Bytes canonical(Bytes packed) {
    for (std::size_t flag = 0; flag < packed.size(); flag += kGroup + 1) {
        const std::size_t inGroup = std::min(kGroup, packed.size() - flag - 1);
        unsigned bits = 0;
        for (std::size_t k = 0; k < inGroup; ++k) {
            std::uint8_t& b = packed[flag + 1 + k];
            const unsigned top = ((packed[flag] >> k) ^ (b >> 7)) & 1U;
            bits |= top << k;
            b &= kSevenBits;
        }
        packed[flag] = static_cast<std::uint8_t>(bits);
    }
    return packed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Bytes input(data, data + size);

    const Bytes packed = pack(input);
    if (packedSize(size) == 0) {
        VELTRIX_FUZZ_CHECK(packed.empty());
    } else {
        VELTRIX_FUZZ_CHECK(packed.size() == packedSize(size));
        for (std::uint8_t b : packed) {
            VELTRIX_FUZZ_CHECK(b <= kSevenBits);
        }
        VELTRIX_FUZZ_CHECK(unpack(packed) == input);
        const std::string text(input.begin(), input.end());
        VELTRIX_FUZZ_CHECK(unpackString(packString(text)) == text);
    }

    const Bytes unpacked = unpack(input);
    if (unpackedSize(size) == 0) {
        VELTRIX_FUZZ_CHECK(unpacked.empty());
    } else {
        VELTRIX_FUZZ_CHECK(unpacked.size() == unpackedSize(size));
        VELTRIX_FUZZ_CHECK(pack(unpacked) == canonical(input));
    }
    return 0;
}
