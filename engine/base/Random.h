#pragma once

#include <cstdint>
#include <random>

namespace eng {

// Uniform 32-bit source; seeded for reproducible runs and tests.
class RandomSource {
public:
    explicit RandomSource(uint32_t seed = 5489u) : engine_(seed) {}
    void seed(uint32_t value) { engine_.seed(value); }
    uint32_t next() { return static_cast<uint32_t>(engine_()); }
    // Uniform float in [lo, hi]; used by particle emitters.
    float uniform(float lo, float hi) {
        return lo + (hi - lo) * (static_cast<float>(next() >> 8) / 16777215.0f);
    }

private:
    std::mt19937 engine_;
};

}  // namespace eng
