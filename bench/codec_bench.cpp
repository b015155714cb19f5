/*
 * Times pack and unpack of 80-, 192- and 256-byte buffers; unpack works on the same sample packed
 * once, before its timed loop.
 */
#include <benchmark/benchmark.h>

#include "instrument/codec.h"

namespace {

veltrix::Bytes sample(std::size_t n) {
    veltrix::Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The product wraps to a byte, so values cover the full 0–255 range: i = 7 gives 270,
        // stored as 14.
        b[i] = static_cast<std::uint8_t>(i * 37 + 11);
    }
    return b;
}

void BM_Pack(benchmark::State& state) {
    const auto data = sample(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(veltrix::pack(data));
    }
}
BENCHMARK(BM_Pack)->Arg(80)->Arg(192)->Arg(256);

void BM_Unpack(benchmark::State& state) {
    const auto packed = veltrix::pack(sample(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(veltrix::unpack(packed));
    }
}
BENCHMARK(BM_Unpack)->Arg(80)->Arg(192)->Arg(256);

} // namespace
