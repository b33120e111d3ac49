/*
 * Runs a particle fountain from a property list for a number of fixed steps and compares the
 * captured frames byte for byte, to show that the director's random seed alone decides the
 * picture. SetUp provides the texture, the file and a running scene before any fountain is
 * created.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/particles/ParticleSystem.h"
#include "tests/platform/GlTestSupport.h"
#include "tests/support/TempFolder.h"

using namespace eng;

namespace {

// A fountain with every kind of randomness, drawn additively with one picture.
constexpr const char* kFountain = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>maxParticles</key><integer>60</integer>
  <key>emissionRate</key><real>90</real>
  <key>particleLifespan</key><real>1.5</real>
  <key>particleLifespanVariance</key><real>0.5</real>
  <key>angle</key><real>90</real>
  <key>angleVariance</key><real>40</real>
  <key>speed</key><real>150</real>
  <key>speedVariance</key><real>60</real>
  <key>gravityy</key><real>-180</real>
  <key>sourcePositionVariancex</key><real>15</real>
  <key>startParticleSize</key><real>12</real>
  <key>startParticleSizeVariance</key><real>6</real>
  <key>finishParticleSize</key><real>4</real>
  <key>startColorRed</key><real>1</real>
  <key>startColorGreen</key><real>0.6</real>
  <key>startColorBlue</key><real>0.2</real>
  <key>startColorVarianceGreen</key><real>0.3</real>
  <key>finishColorAlpha</key><real>0.2</real>
  <key>blendFuncSource</key><integer>770</integer>
  <key>blendFuncDestination</key><integer>1</integer>
  <key>textureFileName</key><string>dot.png</string>
</dict></plist>
)";

class ParticlePixels : public gltest::GlSceneTest {
protected:
    // The frame after `frames` frames of a fountain started with `seed`.
    Image runFountain(uint32_t seed, int frames) {
        // Seeding comes before the system exists, so that every random number it draws follows
        // from the seed.
        director().seedRandom(seed);
        ParticleSystem* system = ParticleSystem::create(file_);
        // ASSERT_TRUE cannot be used in a function that returns a value, so the check is followed
        // by an explicit return.
        EXPECT_TRUE(system);
        if (!system) return {};
        system->setPosition(120, 100);
        scene()->addChild(system);
        for (int i = 0; i < frames; ++i) director().drawFrame(1.0 / 60.0);
        // Removing the system leaves the next run an empty scene. No frame is drawn after it, so
        // the capture still shows the fountain.
        system->removeFromParent();
        return gltest::platform().captureFrame();
    }

    void SetUp() override {
        gltest::GlSceneTest::SetUp();
        // The name matches textureFileName in the property list, so the cache supplies this
        // texture and no picture file is needed.
        director().textureCache().add("dot.png", gltest::solidTexture(4, 4, gltest::kWhite));
        std::ofstream(file_) << kFountain;
        director().drawFrame(0);  // the scene runs: every fountain starts on a running scene
    }

    // Declared before file_, whose initialiser calls it; members are initialised in declaration
    // order.
    testing_support::TempFolder dir_;
    std::string file_ = dir_.file("fountain.plist");
};

TEST_F(ParticlePixels, SameSeedDrawsTheSameFrameInOneDrawCall) {
    const Image first = runFountain(42, 40);
    EXPECT_EQ(renderer().drawCallsLastFrame(), 1u);
    std::size_t lit = 0;
    for (std::size_t i = 0; i < first.rgba.size(); i += 4) lit += first.rgba[i] > 0;
    EXPECT_GT(lit, 500u);

    const Image again = runFountain(42, 40);
    ASSERT_EQ(again.width, first.width);
    EXPECT_TRUE(again.rgba == first.rgba);
    EXPECT_FALSE(runFountain(43, 40).rgba == first.rgba);
}

}  // namespace
