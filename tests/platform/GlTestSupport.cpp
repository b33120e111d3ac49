/*
 * Gives the GL tests one headless platform for the whole program, a fresh scene for each test, and
 * helpers to make textures in code and check the drawn pixels. A typical test adds sprites through
 * addSolid, calls drawFrame to render and copy the frame, then passes pixelAt's result to
 * colourNear. The platform must exist before a fixture's SetUp, which googletest ensures by
 * setting up global environments first.
 */
#include "tests/platform/GlTestSupport.h"

#include "engine/render/Gl.h"

#include <cstdlib>
#include <memory>

namespace gltest {
namespace {

class PlatformEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        eng::PlatformConfig config;
        config.title = "platform tests";
        config.windowSize = {kWidth, kHeight};
        config.headless = true;
        platform_ = eng::Platform::create(config);
        // A fatal failure here keeps googletest from running the tests, so platform() is not
        // reached with a null pointer.
        ASSERT_NE(platform_, nullptr) << "no headless GL context";
    }
    void TearDown() override {
        // The director is a singleton that outlives the platform, so it is reset while the
        // platform still exists.
        eng::Director::instance().reset();
        platform_.reset();
    }
    eng::Platform* get() const { return platform_.get(); }

private:
    std::unique_ptr<eng::Platform> platform_;
};

// Registration happens during static initialisation, ahead of RUN_ALL_TESTS. Googletest owns and
// deletes the environment; this pointer only borrows it.
PlatformEnvironment* const gEnvironment = dynamic_cast<PlatformEnvironment*>(
    ::testing::AddGlobalTestEnvironment(new PlatformEnvironment));

}  // namespace

eng::Platform& platform() {
    return *gEnvironment->get();
}

void GlSceneTest::SetUp() {
    // Starts from an empty director whatever ran before, then attaches it to the platform before a
    // scene runs on it.
    director().reset();
    ASSERT_TRUE(platform().attachDirector());
    scene_ = eng::Scene::create();
    director().runWithScene(scene_);
}

void GlSceneTest::TearDown() {
    director().reset();
}

eng::Image GlSceneTest::drawFrame() {
    director().drawFrame(0);
    return platform().captureFrame();
}

eng::Sprite* GlSceneTest::addSolid(int width, int height, eng::Color4B colour, eng::Vec2 position,
                                   int z) {
    eng::Sprite* sprite = eng::Sprite::createWithTexture(solidTexture(width, height, colour));
    sprite->setPosition(position);
    scene_->addChild(sprite, z);
    return sprite;
}

eng::Texture* solidTexture(int width, int height, eng::Color4B colour) {
    // Pixels are four bytes each in RGBA order, so a 2 x 3 picture fills 24 bytes.
    eng::Image image{width, height, {}};
    for (int i = 0; i < width * height; ++i)
        image.rgba.insert(image.rgba.end(), {colour.r, colour.g, colour.b, colour.a});
    return eng::Texture::createWithImage(std::move(image));
}

eng::Texture* quadrantTexture(int size, eng::Color4B topLeft, eng::Color4B topRight,
                              eng::Color4B bottomLeft, eng::Color4B bottomRight) {
    eng::Image image{size, size, {}};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Row 0 is the top of the picture. With an odd size the right and bottom parts get the
            // extra pixel: size 5 splits into 2 and 3.
            const bool top = y < size / 2, left = x < size / 2;
            const eng::Color4B c =
                top ? (left ? topLeft : topRight) : (left ? bottomLeft : bottomRight);
            image.rgba.insert(image.rgba.end(), {c.r, c.g, c.b, c.a});
        }
    }
    return eng::Texture::createWithImage(std::move(image));
}

eng::Color4B pixelAt(const eng::Image& frame, int x, int y) {
    // Frame rows run from the top while y counts from the bottom, so in a 240 x 320 frame y 0 is
    // row 319, and the point (10, 0) starts at byte (319 * 240 + 10) * 4 = 306280. Both
    // coordinates must lie inside the frame.
    const int row = frame.height - 1 - y;
    const std::size_t i = (static_cast<std::size_t>(row) * static_cast<std::size_t>(frame.width) +
                           static_cast<std::size_t>(x)) *
                          4;
    return {frame.rgba[i], frame.rgba[i + 1], frame.rgba[i + 2], frame.rgba[i + 3]};
}

::testing::AssertionResult colourNear(eng::Color4B actual, eng::Color4B expected, int tolerance) {
    // The difference is taken in int so that it can go negative. With tolerance 2, 253 matches 255
    // and 252 does not.
    const auto close = [&](int a, int e) { return std::abs(a - e) <= tolerance; };
    if (close(actual.r, expected.r) && close(actual.g, expected.g) && close(actual.b, expected.b) &&
        close(actual.a, expected.a))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "colour (" << int{actual.r} << ", " << int{actual.g} << ", " << int{actual.b} << ", "
           << int{actual.a} << "), expected (" << int{expected.r} << ", " << int{expected.g} << ", "
           << int{expected.b} << ", " << int{expected.a} << ") within " << tolerance;
}

}  // namespace gltest
