/*
 * Builds a ParticleDescription from property list text, or from a file holding it. The parsed
 * dictionary is wrapped in a DictReader, which four read functions share in turn: common values,
 * looks, motion, texture. A bad value does not stop them; the reader records the first problem,
 * hands back a usable number and goes on. Only at the end is the recorded error checked, and a
 * description with a problem is thrown away whole. The texture comes last so that a picture is not
 * decoded for a description that has already failed.
 */
#include "engine/particles/ParticleDescription.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/particles/EmbeddedImage.h"
#include "engine/particles/PropertyList.h"

namespace eng {
namespace {

// Larger magnitudes are typing mistakes or garbage, and would overflow the motion maths.
constexpr double kMaxMagnitude = 1e7;
// Descriptions are a few kilobytes; bigger files are not descriptions.
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

bool isBlendFactor(uint32_t factor) {
    // GL_ZERO, GL_ONE, GL_SRC_COLOR .. GL_SRC_ALPHA_SATURATE, GL_CONSTANT_COLOR ..
    // GL_ONE_MINUS_CONSTANT_ALPHA
    return factor <= 1 || (factor >= 0x0300 && factor <= 0x0308) ||
           (factor >= 0x8001 && factor <= 0x8004);
}

// Reads typed values and keeps the first problem it meets.
class DictReader {
public:
    explicit DictReader(const PropertyDict& dict) : dict_(dict) {}

    bool has(std::string_view key) const { return dict_.find(key) != dict_.end(); }
    const std::string& error() const { return error_; }
    // Later problems are dropped, so callers may report a follow-on failure without hiding its
    // cause.
    void fail(std::string_view key, const std::string& problem) {
        if (error_.empty()) error_ = "key \"" + std::string(key) + "\": " + problem;
    }

    // A missing key yields 0, which may then fail the caller's own range check. For "maxParticles"
    // that check calls fail() too, but the message recorded here stays.
    double required(std::string_view key) {
        if (!has(key)) {
            if (error_.empty()) error_ = "required key \"" + std::string(key) + "\" is missing";
            return 0;
        }
        return number(key, 0);
    }

    // A missing key returns the fallback before the range check, so defaults are not tested.
    // Booleans count as 1 and 0. A value of another type records a problem and leaves the fallback
    // in place.
    double number(std::string_view key, double fallback) {
        const auto it = dict_.find(key);
        if (it == dict_.end()) return fallback;
        double value = fallback;
        if (const double* n = std::get_if<double>(&it->second))
            value = *n;
        else if (const bool* b = std::get_if<bool>(&it->second))
            value = *b ? 1 : 0;
        else
            fail(key, "not a number");
        // The finite test is needed besides the magnitude test: a NaN compares false with
        // everything, and the number parser lets texts such as "nan" and "inf" through to here.
        if (!std::isfinite(value) || std::fabs(value) > kMaxMagnitude) {
            fail(key, "value out of range");
            return fallback;
        }
        return value;
    }
    float real(std::string_view key, float fallback) {
        return static_cast<float>(number(key, fallback));
    }

    // A missing key and an empty string look the same to the caller; neither is an error.
    std::string text(std::string_view key) {
        const auto it = dict_.find(key);
        if (it == dict_.end()) return {};
        if (const std::string* s = std::get_if<std::string>(&it->second)) return *s;
        fail(key, "not a string");
        return {};
    }

    Vec2 vec2(const std::string& prefix) { return {real(prefix + "x", 0), real(prefix + "y", 0)}; }
    // Each channel falls back on its own, so a file may give only some of them. Values outside 0
    // to 1 are accepted here.
    Color4F color(const std::string& prefix, Color4F fallback) {
        return {real(prefix + "Red", fallback.r), real(prefix + "Green", fallback.g),
                real(prefix + "Blue", fallback.b), real(prefix + "Alpha", fallback.a)};
    }
    // The factor must be a whole number: 770.5 is cut to 770, no longer equals the value and is
    // refused. Negative values are mapped to ~0u first, because converting a negative double to an
    // unsigned integer is undefined. The magnitude limit in number() keeps the other conversions
    // in range.
    uint32_t blendFactor(std::string_view key, uint32_t fallback) {
        const double value = number(key, fallback);
        const auto factor = value >= 0 ? static_cast<uint32_t>(value) : ~0u;
        if (value != factor || !isBlendFactor(factor)) {
            fail(key, "unknown blend factor");
            return fallback;
        }
        return factor;
    }

private:
    // Only a reference, so the dictionary must outlive the reader.
    const PropertyDict& dict_;
    std::string error_;
};

// The count and the lifespan must be read before the emission rate, whose default is computed from
// them. Fractions of a particle are dropped before the range check, so 10.7 becomes 10 and 0.5 is
// refused.
void readCommon(DictReader& in, ParticleDescription& d) {
    const double maxParticles = std::floor(in.required("maxParticles"));
    if (maxParticles < 1 || maxParticles > ParticleDescription::kMaxParticlesLimit)
        in.fail("maxParticles", "must lie between 1 and " +
                                    std::to_string(ParticleDescription::kMaxParticlesLimit));
    else
        d.maxParticles = static_cast<int>(maxParticles);
    d.life = static_cast<float>(in.required("particleLifespan"));
    if (d.life < 0) in.fail("particleLifespan", "must not be negative");
    d.lifeVariance = in.real("particleLifespanVariance", 0);
    // A rate in the file wins, even 0. Without one, 200 particles living 4 seconds give 50 a
    // second, which keeps the emitter about full.
    if (in.has("emissionRate")) {
        d.emissionRate = in.real("emissionRate", 0);
        if (d.emissionRate < 0) in.fail("emissionRate", "must not be negative");
    } else {
        // A lifespan of 0 gives an infinite rate: the emitter refills every free slot at once.
        d.emissionRate = d.life > 0 ? static_cast<float>(d.maxParticles) / d.life
                                    : std::numeric_limits<float>::infinity();
    }
    d.duration = in.real("duration", ParticleDescription::kForever);
    d.angle = in.real("angle", 0);
    d.angleVariance = in.real("angleVariance", 0);
    d.sourcePosition = in.vec2("sourcePosition");
    d.sourcePositionVariance = in.vec2("sourcePositionVariance");
}

void readLooks(DictReader& in, ParticleDescription& d) {
    d.startSize = in.real("startParticleSize", 0);
    d.startSizeVariance = in.real("startParticleSizeVariance", 0);
    d.finishSize = in.real("finishParticleSize", ParticleDescription::kSameAsStart);
    d.finishSizeVariance = in.real("finishParticleSizeVariance", 0);
    d.rotationStart = in.real("rotationStart", 0);
    d.rotationStartVariance = in.real("rotationStartVariance", 0);
    d.rotationEnd = in.real("rotationEnd", 0);
    d.rotationEndVariance = in.real("rotationEndVariance", 0);
    d.startColor = in.color("startColor", {1, 1, 1, 1});
    d.startColorVariance = in.color("startColorVariance", {0, 0, 0, 0});
    // The start colour must already be read, as it supplies the missing channels: a start red of
    // 0.5 with only "finishColorAlpha" given fades the alpha and keeps the red at 0.5.
    d.finishColor = in.color("finishColor", d.startColor);
    d.finishColorVariance = in.color("finishColorVariance", {0, 0, 0, 0});
    d.blend.src = in.blendFactor("blendFuncSource", d.blend.src);
    d.blend.dst = in.blendFactor("blendFuncDestination", d.blend.dst);
}

// The keys of both modes are read whatever the type, so a malformed radius value also rejects a
// gravity description.
void readMotion(DictReader& in, ParticleDescription& d) {
    const double type = in.number("emitterType", 0);
    if (type != 0 && type != 1) in.fail("emitterType", "must be 0 (gravity) or 1 (radius)");
    d.emitterMode = type == 1 ? EmitterMode::Radius : EmitterMode::Gravity;
    auto& g = d.gravityMode;
    g.gravity = in.vec2("gravity");
    g.speed = in.real("speed", 0);
    g.speedVariance = in.real("speedVariance", 0);
    g.radialAcceleration = in.real("radialAcceleration", 0);
    g.radialAccelVariance = in.real("radialAccelVariance", 0);
    g.tangentialAcceleration = in.real("tangentialAcceleration", 0);
    g.tangentialAccelVariance = in.real("tangentialAccelVariance", 0);
    auto& r = d.radiusMode;
    r.maxRadius = in.real("maxRadius", 0);
    r.maxRadiusVariance = in.real("maxRadiusVariance", 0);
    r.minRadius = in.real("minRadius", 0);
    r.minRadiusVariance = in.real("minRadiusVariance", 0);
    r.rotatePerSecond = in.real("rotatePerSecond", 0);
    r.rotatePerSecondVariance = in.real("rotatePerSecondVariance", 0);
}

void readTexture(DictReader& in, ParticleDescription& d) {
    d.textureFileName = in.text("textureFileName");
    d.yCoordFlipped = static_cast<int>(in.number("yCoordFlipped", 1));
    const std::string data = in.text("textureImageData");
    // Stops when there is no embedded picture, or when an earlier problem already dooms the
    // description and decoding would be wasted work.
    if (data.empty() || !in.error().empty()) return;
    std::string problem;
    if (std::optional<Image> image = decodeEmbeddedImage(data, problem))
        d.textureImage = std::move(*image);
    else
        in.fail("textureImageData", problem);
}

}  // namespace

// Keys that no read function asks for are ignored. The dictionary stays in this scope because the
// reader refers to it.
std::optional<ParticleDescription> parseParticleDescription(std::string_view text,
                                                            std::string& error) {
    const std::optional<PropertyDict> dict = parsePropertyDict(text, error);
    if (!dict) return std::nullopt;
    DictReader in(*dict);
    ParticleDescription description;
    readCommon(in, description);
    readLooks(in, description);
    readMotion(in, description);
    readTexture(in, description);
    if (!in.error().empty()) {
        error = in.error();
        return std::nullopt;
    }
    return description;
}

std::optional<ParticleDescription> loadParticleDescription(const std::string& path,
                                                           std::string& error) {
    std::error_code ec;
    // The size is checked before a buffer of that size is allocated.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxFileBytes) {
        error = ec ? "no such file" : "file too large";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    // Binary mode makes the bytes read match the size on disk. A file that has become shorter
    // since it was measured sets the fail bit and is reported. An empty file passes here and is
    // refused by the XML parser.
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (!in) {
        error = "cannot read the file";
        return std::nullopt;
    }
    return parseParticleDescription(text, error);
}

}  // namespace eng
