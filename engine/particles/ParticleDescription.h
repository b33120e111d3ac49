#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Types.h"
#include "engine/render/Texture.h"

namespace eng {

enum class EmitterMode { Gravity = 0, Radius = 1 };

// A particle effect as the particle designer saves it (an XML property list).
// Emission angles are degrees counter-clockwise from +x; particle rotation is
// degrees clockwise, like node rotation; colours run from 0 to 1; times are
// seconds; lengths are points in the emitter's own space. Every `...Variance`
// widens its value by a uniform amount in [-variance, +variance].
// Keys a file leaves out take the defaults below; only "maxParticles" and
// "particleLifespan" are required.
struct ParticleDescription {
    static constexpr int kMaxParticlesLimit = 100000;
    static constexpr float kForever = -1;      // `duration`: emit until stopped
    static constexpr float kSameAsStart = -1;  // `finishSize`: keep the start size

    int maxParticles = 0;
    float duration = kForever;  // any negative value means forever
    float emissionRate = 0;     // particles per second; "maxParticles / particleLifespan" if absent
    float life = 0;
    float lifeVariance = 0;
    float angle = 0;
    float angleVariance = 0;
    Vec2 sourcePosition;  // where the emitter node starts
    Vec2 sourcePositionVariance;

    float startSize = 0;
    float startSizeVariance = 0;
    float finishSize = kSameAsStart;  // any negative value keeps the start size
    float finishSizeVariance = 0;
    float rotationStart = 0;
    float rotationStartVariance = 0;
    float rotationEnd = 0;
    float rotationEndVariance = 0;
    Color4F startColor{1, 1, 1, 1};
    Color4F startColorVariance{0, 0, 0, 0};
    Color4F finishColor{1, 1, 1, 1};  // each missing channel copies the start colour's
    Color4F finishColorVariance{0, 0, 0, 0};

    EmitterMode emitterMode = EmitterMode::Gravity;
    struct Gravity {
        Vec2 gravity;
        float speed = 0;
        float speedVariance = 0;
        float radialAcceleration = 0;
        float radialAccelVariance = 0;
        float tangentialAcceleration = 0;
        float tangentialAccelVariance = 0;
    } gravityMode;
    struct Radius {
        float maxRadius = 0;  // start radius
        float maxRadiusVariance = 0;
        float minRadius = 0;  // end radius
        float minRadiusVariance = 0;
        float rotatePerSecond = 0;  // degrees, counter-clockwise
        float rotatePerSecondVariance = 0;
    } radiusMode;

    BlendFunc blend;  // GL enumerant values, as written in the file
    std::string textureFileName;
    Image textureImage;     // the decoded "textureImageData"; empty when the file has none
    int yCoordFlipped = 1;  // -1: the picture is drawn upside down
};

// Reads a description from the text of a property list. On failure returns
// nothing and says why in `error`: a malformed property list, a missing
// required key, a value of the wrong type, a value that is not finite or is
// absurd (maxParticles outside 1..kMaxParticlesLimit, a negative lifespan or
// rate, an unknown emitter type or blend factor), or a broken embedded picture.
std::optional<ParticleDescription> parseParticleDescription(std::string_view text,
                                                            std::string& error);
// The same, from a file.
std::optional<ParticleDescription> loadParticleDescription(const std::string& path,
                                                           std::string& error);

}  // namespace eng
