#pragma once

// Where the editing tools take their chance from. Windows are handed one RandomSource; the
// program seeds it from the clock, tests fix the seed so every "random" result is known.
//
//   SeededRandomSource random(42);
//   int v = random.uniformInt(0, 101);   // 0..101, both ends included
//   double r = random.uniformReal();     // [0, 1)

#include <cstdint>
#include <random>

namespace veltrix {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // An integer from lowest to highest, both included; lowest when highest is below it.
    virtual int uniformInt(int lowest, int highest) = 0;
    // A real number in [0, 1).
    virtual double uniformReal() = 0;
};

class SeededRandomSource : public RandomSource {
public:
    explicit SeededRandomSource(std::uint64_t seed) : m_engine(seed) {}
    // Seeded from the system clock: a new sequence every run.
    static SeededRandomSource fromClock();

    int uniformInt(int lowest, int highest) override;
    double uniformReal() override;

private:
    std::mt19937_64 m_engine;
};

} // namespace veltrix
