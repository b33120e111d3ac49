// libFuzzer entry for the particle description parser: any input must either
// be rejected with a reason or yield a description the emitter can run safely.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/particles/ParticleDescription.h"

namespace {

bool finite(eng::Color4F c) {
    return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

// Colours and the emission rate are not in the list below; the return expression tests them, and a
// NaN rate fails there because any comparison with NaN is false.
bool runnable(const eng::ParticleDescription& d) {
    const auto& g = d.gravityMode;
    const auto& r = d.radiusMode;
    const float values[] = {
        d.duration,      d.life,      d.lifeVariance,       d.angle,
        d.angleVariance, d.startSize, d.finishSize,         g.gravity.x,
        g.gravity.y,     g.speed,     g.radialAcceleration, g.tangentialAcceleration,
        r.maxRadius,     r.minRadius, r.rotatePerSecond};
    for (const float v : values)
        if (!std::isfinite(v)) return false;
    // An empty image passes, since a description may come without one. Otherwise the pixel buffer
    // must hold four bytes per pixel, so 2 by 3 pixels need 24. The cast comes first so that the
    // whole product is worked out in size_t.
    const bool imageConsistent =
        d.textureImage.empty() ||
        d.textureImage.rgba.size() ==
            static_cast<std::size_t>(d.textureImage.width) * d.textureImage.height * 4;
    return d.maxParticles >= 1 && d.maxParticles <= eng::ParticleDescription::kMaxParticlesLimit &&
           d.life >= 0 && d.emissionRate >= 0 && finite(d.startColor) && finite(d.finishColor) &&
           imageConsistent;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::string error;
    const auto description = eng::parseParticleDescription(
        std::string_view(reinterpret_cast<const char*>(data), size), error);
    // Traps on either broken promise: an accepted description that is not runnable, or a rejection
    // that leaves the error text empty.
    if (description ? !runnable(*description) : error.empty()) __builtin_trap();
    return 0;
}
