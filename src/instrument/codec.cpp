/*
 * Converts record data between 8-bit bytes and a 7-bit form in which every byte is below 128. Each
 * group of up to seven bytes becomes one flag byte holding their high bits, followed by the seven
 * low parts. Only three record lengths are accepted (80, 192 and 256 bytes unpacked); any other
 * length packs or unpacks to an empty result. The Bytes and string versions share the same
 * templates.
 */
#include "instrument/codec.h"

#include <array>

namespace veltrix {

namespace {

// One flag byte carries the high bits of up to seven data bytes, bit k for byte k of the group.
constexpr std::size_t kGroup = 7;

struct Form {
    std::size_t unpacked;
    std::size_t packed;
};
// The only accepted lengths; packedSize and unpackedSize look up both directions in this table.
constexpr std::array<Form, 3> kForms = {
    {{80, kComboPackedSize}, {192, kProgramPackedSize}, {256, kWavePackedSize}}};

// An 80-byte record gives 12 groups, 11 full and 3 bytes in the last, and the loop writes 12 flag
// bytes plus 80 data bytes.
template <typename Out, typename In> Out packImpl(const In& data) {
    const std::size_t outSize = packedSize(data.size());
    Out out;
    if (outSize == 0) {
        return out;
    }
    out.resize(outSize);
    std::size_t o = 0;
    for (std::size_t start = 0; start < data.size(); start += kGroup) {
        const std::size_t len = std::min(kGroup, data.size() - start);
        // The flag slot is reserved first and filled once its group is done.
        const std::size_t flagAt = o++;
        unsigned flag = 0;
        for (std::size_t k = 0; k < len; ++k) {
            auto b = static_cast<std::uint8_t>(data[start + k]);
            // A byte of 200 is written as 72, with bit k set in the group's flag.
            if (b >= 128) {
                flag |= 1U << k;
                b = static_cast<std::uint8_t>(b - 128);
            }
            out[o++] = static_cast<typename Out::value_type>(b);
        }
        out[flagAt] = static_cast<typename Out::value_type>(flag);
    }
    return out;
}

template <typename Out, typename In> Out unpackImpl(const In& packed) {
    const std::size_t outSize = unpackedSize(packed.size());
    Out out;
    if (outSize == 0) {
        return out;
    }
    out.resize(outSize);
    std::size_t i = 0;
    for (std::size_t start = 0; start < outSize; start += kGroup) {
        const std::size_t len = std::min(kGroup, outSize - start);
        // The last group may be shorter than seven bytes; the output size decides how many bytes
        // follow its flag.
        const auto flag = static_cast<std::uint8_t>(packed[i++]);
        for (std::size_t k = 0; k < len; ++k) {
            auto b = static_cast<std::uint8_t>(packed[i++]);
            if ((flag >> k) & 1U) {
                b = static_cast<std::uint8_t>(b + 128);
            }
            out[start + k] = static_cast<typename Out::value_type>(b);
        }
    }
    return out;
}

} // namespace

// Zero means the length is not one of the accepted forms.
std::size_t packedSize(std::size_t unpackedSize) {
    for (const auto& f : kForms) {
        if (f.unpacked == unpackedSize) {
            return f.packed;
        }
    }
    return 0;
}

std::size_t unpackedSize(std::size_t packedSize) {
    for (const auto& f : kForms) {
        if (f.packed == packedSize) {
            return f.unpacked;
        }
    }
    return 0;
}

Bytes pack(const Bytes& data) {
    return packImpl<Bytes>(data);
}
Bytes unpack(const Bytes& packed) {
    return unpackImpl<Bytes>(packed);
}
std::string packString(const std::string& data) {
    return packImpl<std::string>(data);
}
std::string unpackString(const std::string& packed) {
    return unpackImpl<std::string>(packed);
}

} // namespace veltrix
