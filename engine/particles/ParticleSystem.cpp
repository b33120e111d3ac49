/*
 * Runs and draws a particle emitter. Loading fills the description, limits what it may ask of a
 * frame, and picks the blend function and texture; entering a scene then schedules the per-frame
 * update. Each update first adds newborn particles, then moves all living ones and drops the dead,
 * and drawing turns each particle left into one quad. The particle list links these steps, and its
 * size stays within the description's maximum because emission counts the free slots first.
 * Emission ends when the duration runs out or the system is stopped, while the particles already
 * born live on.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace eng {
namespace {

constexpr float kRadiansPerDegree = std::numbers::pi_v<float> / 180.0f;

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

Color4F operator+(Color4F a, Color4F b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}
Color4F operator-(Color4F a, Color4F b) {
    return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}
Color4F operator*(Color4F c, float s) {
    return {c.r * s, c.g * s, c.b * s, c.a * s};
}

// Draws `base` widened by a uniform amount in [-variance, variance].
class Variation {
public:
    explicit Variation(RandomSource& random) : random_(random) {}
    float operator()(float base, float variance) {
        return base + variance * random_.uniform(-1, 1);
    }
    // Channels are clamped because the variance can push them outside 0 to 1. Braces evaluate
    // their items from left to right, so the four random draws keep a fixed order.
    Color4F operator()(Color4F base, Color4F variance) {
        return {clamp01((*this)(base.r, variance.r)), clamp01((*this)(base.g, variance.g)),
                clamp01((*this)(base.b, variance.b)), clamp01((*this)(base.a, variance.a))};
    }

private:
    RandomSource& random_;
};

// A relative name without "..": looked up in a folder, it stays inside it.
bool staysInside(const std::string& name) {
    const std::filesystem::path path(name);
    if (path.has_root_path()) return false;
    // Whole path parts are compared, so "a..b.png" passes and "a/../b.png" does not.
    return std::none_of(path.begin(), path.end(),
                        [](const std::filesystem::path& part) { return part == ".."; });
}

// Clamping first keeps the rounded result between 0 and `scale`, so the cast cannot wrap. With a
// scale of 255, 0.5 gives 127.5 and rounds to 128.
uint8_t channel(float unit, uint8_t scale) {
    return static_cast<uint8_t>(std::lround(clamp01(unit) * static_cast<float>(scale)));
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& file) {
    return makeAutoreleased<ParticleSystem>(file);
}

bool ParticleSystem::init(const std::string& file) {
    const std::string path = Director::instance().textureCache().resolve(file);
    // This text is reported when the name resolves to no path; otherwise the loader replaces it
    // with its own reason.
    std::string problem = "no such file";
    std::optional<ParticleDescription> description;
    if (!path.empty()) description = loadParticleDescription(path, problem);
    if (!description) {
        log::warn("cannot load particle description \"" + file + "\": " + problem);
        return false;
    }
    description_ = std::move(*description);
    // A lifespan of 0 (an infinite rate) or a huge count would spend whole
    // frames on particles.
    if (description_.maxParticles > kMaxParticles ||
        !(description_.emissionRate <= kMaxEmissionRate)) {
        log::warn("particle description \"" + file + "\" asks for more than a frame can draw; " +
                  "limited to " + std::to_string(kMaxParticles) + " particles, " +
                  std::to_string(static_cast<int>(kMaxEmissionRate)) + " a second");
        // The two limits are applied separately. A description of 5000 particles living 2 seconds
        // has a default rate of 2500, which stays as it is while the count falls to 2000.
        description_.maxParticles = std::min(description_.maxParticles, kMaxParticles);
        if (!(description_.emissionRate <= kMaxEmissionRate))
            description_.emissionRate = kMaxEmissionRate;
    }
    // A copy, so description() still reports the factors the file gave after the change below or a
    // call to setBlendFunc().
    blend_ = description_.blend;
    if (blend_.src == BlendFunc::kOne) blend_.src = BlendFunc::kSrcAlpha;
    setPosition(description_.sourcePosition);
    // Must follow the limiting above. With the full capacity reserved, later births need no
    // reallocation.
    particles_.reserve(static_cast<std::size_t>(description_.maxParticles));
    loadTexture(file);
    return true;
}

void ParticleSystem::loadTexture(const std::string& file) {
    if (!description_.textureImage.empty()) {
        // The texture keeps the pixels; the description need not hold a second copy.
        texture_ = Texture::createWithImage(std::move(description_.textureImage),
                                            description_.textureFileName);
        // A moved-from image has no promised content; assigning an empty one makes its state
        // certain.
        description_.textureImage = {};
        return;
    }
    const std::string& name = description_.textureFileName;
    if (name.empty()) return;
    if (!staysInside(name)) {
        log::warn("particle description \"" + file +
                  "\" names a picture outside the asset folders: \"" +
                  log::clipped(name, log::kQuotedNameChars) + "\"");
        return;
    }
    // Designer files name their picture relative to themselves; the texture
    // cache alone finds the file, so a name beside the description is given
    // as the description was (an asset name or an absolute path).
    TextureCache& cache = Director::instance().textureCache();
    // For a description "fx/fire.plist" and a picture "fire.png" this gives "fx/fire.png". If that
    // is not found, the bare name goes through the search paths.
    const std::string beside = (std::filesystem::path(file).parent_path() / name).string();
    texture_ = cache.get(cache.resolve(beside).empty() ? name : beside);
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Scheduled on entering (not at creation) so that a system that never
    // joins a scene is not kept alive by the scheduler.
    schedule([this](float dt) { update(dt); }, "particles");
}

// Newborn particles are advanced in the frame of their birth, so one whose life is no longer than
// `dt` is never drawn. Removal comes last because leaving the parent may release the last
// reference to this system.
void ParticleSystem::update(float dt) {
    if (active_) emit(dt);
    advance(dt);
    if (!active_ && particles_.empty() && autoRemoveOnFinish_) removeFromParent();
}

void ParticleSystem::emit(float dt) {
    float emitting = dt;
    elapsed_ += dt;
    if (description_.duration >= 0 && elapsed_ >= description_.duration) {
        // Only the part of the frame before the end counts. With a duration of 1, an elapsed time
        // of 0.95 and a `dt` of 0.1, the clock reaches 1.05 and 0.05 seconds still emit.
        emitting = std::max(0.0f, dt - (elapsed_ - description_.duration));
        active_ = false;
    }
    // The list never outgrows the maximum, so this unsigned subtraction cannot wrap.
    const std::size_t room =
        static_cast<std::size_t>(description_.maxParticles) - particles_.size();
    std::size_t count = room;
    if (std::isfinite(description_.emissionRate)) {
        // The backlog carries fractions between frames. At 10 a second and a `dt` of 0.25, 2.5 are
        // owed: 2 are born and 0.5 is kept, so the next frame reaches 3 and bears 3.
        emissionBacklog_ += static_cast<double>(description_.emissionRate) * emitting;
        count = std::min(room, static_cast<std::size_t>(emissionBacklog_));
        // A full emitter owes nothing: slots that free up later do not burst.
        emissionBacklog_ = count == room ? 0.0 : emissionBacklog_ - static_cast<double>(count);
    }
    for (std::size_t i = 0; i < count; ++i) spawn();
}

// Picks random start and end values and stores their difference divided by the lifetime as a rate
// per second: size 10 growing to 30 over 4 seconds gives 5. The order of the `vary` calls matters,
// since with a seeded source a moved or added call changes the values drawn after it.
void ParticleSystem::spawn() {
    const ParticleDescription& d = description_;
    Variation vary(Director::instance().cosmeticRandom());
    Particle p;
    p.timeToLive = std::max(0.0f, vary(d.life, d.lifeVariance));
    // A lifetime of 0 gives rates of 0 instead of a division by zero.
    const float perLife = p.timeToLive > 0 ? 1.0f / p.timeToLive : 0.0f;
    // Centred on 0 because init() has already moved the node itself to the source position.
    p.origin = {vary(0, d.sourcePositionVariance.x), vary(0, d.sourcePositionVariance.y)};
    p.position = p.origin;

    p.color = vary(d.startColor, d.startColorVariance);
    const Color4F end = vary(d.finishColor, d.finishColorVariance);
    p.colorPerSecond = (end - p.color) * perLife;
    p.size = std::max(0.0f, vary(d.startSize, d.startSizeVariance));
    // Keeping the start size means this particle's own varied size, not the description's base
    // value.
    const float endSize =
        d.finishSize < 0 ? p.size : std::max(0.0f, vary(d.finishSize, d.finishSizeVariance));
    p.sizePerSecond = (endSize - p.size) * perLife;
    p.rotation = vary(d.rotationStart, d.rotationStartVariance);
    p.rotationPerSecond = (vary(d.rotationEnd, d.rotationEndVariance) - p.rotation) * perLife;

    // In gravity mode this is the direction of flight, in radius mode the starting place on the
    // circle.
    const float angle = vary(d.angle, d.angleVariance) * kRadiansPerDegree;
    if (d.emitterMode == EmitterMode::Gravity) {
        const auto& g = d.gravityMode;
        p.velocity = Vec2{std::cos(angle), std::sin(angle)} * vary(g.speed, g.speedVariance);
        p.radialAcceleration = vary(g.radialAcceleration, g.radialAccelVariance);
        p.tangentialAcceleration = vary(g.tangentialAcceleration, g.tangentialAccelVariance);
    } else {
        const auto& r = d.radiusMode;
        p.angle = angle;
        p.radius = vary(r.maxRadius, r.maxRadiusVariance);
        p.radiusPerSecond = (vary(r.minRadius, r.minRadiusVariance) - p.radius) * perLife;
        p.radiansPerSecond = vary(r.rotatePerSecond, r.rotatePerSecondVariance) * kRadiansPerDegree;
        // The same formula as in advance(), so the particle starts on its circle and does not jump
        // there.
        p.position = p.origin + Vec2{std::cos(angle), std::sin(angle)} * p.radius;
    }
    particles_.push_back(p);
}

void ParticleSystem::advance(float dt) {
    const Vec2 gravity = description_.gravityMode.gravity;
    const bool gravityMode = description_.emitterMode == EmitterMode::Gravity;
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // The last particle fills the gap, which avoids shifting the rest but does not keep
            // their order. The index stays put so that the moved particle is handled next.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (gravityMode) {
            // Radial acceleration points away from the emitter, tangential turns counter-clockwise.
            const float distance = p.position.length();
            // A particle exactly on the emitter has no outward direction; the zero vector leaves
            // it with gravity alone.
            const Vec2 radial = distance > 0 ? p.position * (1.0f / distance) : Vec2{};
            const Vec2 tangential{-radial.y, radial.x};
            const Vec2 acceleration =
                gravity + radial * p.radialAcceleration + tangential * p.tangentialAcceleration;
            // Velocity changes before position, so the new speed already counts in this step: from
            // rest, a gravity of -10 and a `dt` of 0.1 give a speed of -1 and a move of -0.1.
            p.velocity += acceleration * dt;
            p.position += p.velocity * dt;
        } else {
            p.angle += p.radiansPerSecond * dt;
            p.radius += p.radiusPerSecond * dt;
            p.position = p.origin + Vec2{std::cos(p.angle), std::sin(p.angle)} * p.radius;
        }
        p.color = p.color + p.colorPerSecond * dt;
        p.size = std::max(0.0f, p.size + p.sizePerSecond * dt);
        p.rotation += p.rotationPerSecond * dt;
        ++i;
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!texture_ || getOpacity() == 0) return;
    QuadCommand quad;
    quad.texture = texture_.get();
    quad.blend = blend_;
    // Corners run bottom left, bottom right, top left, top right. Unflipped, the top has v = 0;
    // flipping swaps the two v values and leaves the corners alone.
    const float top = description_.yCoordFlipped < 0 ? 1.0f : 0.0f;
    const float bottom = 1.0f - top;
    quad.uv[0] = {0, bottom};
    quad.uv[1] = {1, bottom};
    quad.uv[2] = {0, top};
    quad.uv[3] = {1, top};
    const Color3B tint = getColor();
    const float opacity = static_cast<float>(getOpacity()) / 255.0f;
    for (const Particle& p : particles_) {
        const float half = p.size * 0.5f;
        // Clockwise rotation of the corner offsets (y points up).
        const float radians = p.rotation * kRadiansPerDegree;
        // Both vectors are half a side long. At 90 degrees `across` points down and `up` points
        // right, which is a clockwise quarter turn.
        const Vec2 across = Vec2{std::cos(radians), -std::sin(radians)} * half;
        const Vec2 up = Vec2{std::sin(radians), std::cos(radians)} * half;
        quad.corners[0] = nodeToWorld.apply(p.position - across - up);
        quad.corners[1] = nodeToWorld.apply(p.position + across - up);
        quad.corners[2] = nodeToWorld.apply(p.position - across + up);
        quad.corners[3] = nodeToWorld.apply(p.position + across + up);
        // The node's colour scales red, green and blue, and its opacity scales only the alpha.
        quad.color = {channel(p.color.r, tint.r), channel(p.color.g, tint.g),
                      channel(p.color.b, tint.b), channel(p.color.a * opacity, 255)};
        renderer.submitQuad(quad);
    }
}

}  // namespace eng
