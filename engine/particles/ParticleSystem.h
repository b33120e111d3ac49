#pragma once

#include <string>
#include <vector>

#include "engine/nodes/Node.h"
#include "engine/particles/ParticleDescription.h"

namespace eng {

class Texture;

// One living particle. Positions are in the emitter node's own space, so the
// particles move, scale and turn with the node and its parents.
struct Particle {
    Vec2 origin;  // where it was born
    Vec2 position;
    Vec2 velocity;  // gravity mode
    float radialAcceleration = 0;
    float tangentialAcceleration = 0;
    float angle = 0;  // radius mode, radians counter-clockwise around `origin`
    float radiansPerSecond = 0;
    float radius = 0;
    float radiusPerSecond = 0;
    Color4F color;
    Color4F colorPerSecond;
    float size = 0;
    float sizePerSecond = 0;
    float rotation = 0;  // degrees clockwise
    float rotationPerSecond = 0;
    float timeToLive = 0;
};

// An emitter made from a particle description file. The node's position is
// the emitter; it updates once a frame while it is part of the running scene
// (so it pauses with its node) and draws each particle as one quad with the
// description's texture and blend function. Variances draw from the
// director's cosmetic random source, so a seeded source repeats a run
// exactly and the game's own choices do not depend on the effects.
class ParticleSystem : public Node {
public:
    // What one emitter may ask of a frame: living particles, and births per
    // second. A description asking more is clamped, with a warning.
    static constexpr int kMaxParticles = 2000;
    static constexpr float kMaxEmissionRate = 6000;

    // `file` is an asset name found through the texture cache's search paths,
    // or an absolute path. Null, with one warning naming the file, when the
    // description is missing or malformed.
    static ParticleSystem* create(const std::string& file);
    using Node::init;
    bool init(const std::string& file);

    const ParticleDescription& description() const { return description_; }
    const std::vector<Particle>& particles() const { return particles_; }
    std::size_t getParticleCount() const { return particles_.size(); }
    // True while the emitter still emits: until `duration` ran out or stopSystem().
    bool isActive() const { return active_; }
    // Ends emission; living particles finish their lives.
    void stopSystem() { active_ = false; }
    // Removes the system from its parent once it is inactive and empty.
    void setAutoRemoveOnFinish(bool autoRemove) { autoRemoveOnFinish_ = autoRemove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }

    // The picture: the embedded one, else "textureFileName" next to the
    // description or through the texture cache's search paths. A name that
    // is absolute or holds ".." is refused with a warning. Null when none
    // loads: the system then runs but draws nothing.
    Texture* getTexture() const { return texture_.get(); }
    // Our pictures have straight alpha, so a source factor of GL_ONE (meant for
    // premultiplied pictures) is drawn as GL_SRC_ALPHA.
    BlendFunc getBlendFunc() const { return blend_; }
    void setBlendFunc(BlendFunc blend) { blend_ = blend; }

    void onEnter() override;

protected:
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

private:
    void update(float dt);
    void emit(float dt);
    void spawn();
    void advance(float dt);
    void loadTexture(const std::string& file);

    ParticleDescription description_;
    std::vector<Particle> particles_;
    RefPtr<Texture> texture_;
    BlendFunc blend_;
    bool active_ = true;
    bool autoRemoveOnFinish_ = false;
    float elapsed_ = 0;
    double emissionBacklog_ = 0;  // particles owed to the rate but not yet born
};

}  // namespace eng
