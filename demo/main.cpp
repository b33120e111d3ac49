// engine_demo [--headless] [--frames N] [--screenshot FILE]
// A few coloured pictures made in code, moving with actions. Without
// --frames it runs until the window is closed.
#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/actions/Compound.h"
#include "engine/actions/Intervals.h"
#include "engine/director/Director.h"
#include "engine/nodes/DrawNode.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Platform.h"

using namespace eng;

namespace {

struct Options {
    bool headless = false;
    long frames = -1;  // until closed
    std::string screenshot;
};

// Returns false at the first unknown word or missing value; options read before it are already
// stored. strtol gives 0 for a word without digits, which draws no frames, and a negative count
// means until closed.
bool parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--frames" && i + 1 < argc) {
            options.frames = std::strtol(argv[++i], nullptr, 10);
        } else if (arg == "--screenshot" && i + 1 < argc) {
            options.screenshot = argv[++i];
        } else {
            return false;
        }
    }
    return true;
}

// A vertical gradient from `bottom` to `top`; `round` cuts it to a disc.
Texture* makePicture(int size, Color4B bottom, Color4B top, bool round) {
    Image image{size, size, {}};
    const float half = static_cast<float>(size) / 2;
    for (int y = 0; y < size; ++y) {
        // Row 0 is the top of the picture: t = 0 there makes mix return its second colour, the top
        // one, and t = 1 in the last row returns the bottom one. The size must be at least 2,
        // since size - 1 divides.
        const float t = static_cast<float>(y) / static_cast<float>(size - 1);
        // The difference is taken as int, so it may be negative: from 230 to 255 at t = 0.5 it is
        // 255 - 12.5, rounded to 243.
        const auto mix = [t](uint8_t a, uint8_t b) {
            return static_cast<uint8_t>(std::lround(b + (a - b) * t));
        };
        for (int x = 0; x < size; ++x) {
            // Measures from pixel centres, so the disc is symmetrical: at size 128, columns 0 and
            // 127 both lie 63.5 from the middle.
            const float d = std::hypot(static_cast<float>(x) + 0.5f - half,
                                       static_cast<float>(y) + 0.5f - half);
            const bool inside = !round || d <= half;
            // Alpha comes from the shape alone; the alpha of the two colours is not used.
            image.rgba.insert(image.rgba.end(),
                              {mix(bottom.r, top.r), mix(bottom.g, top.g), mix(bottom.b, top.b),
                               static_cast<uint8_t>(inside ? 255 : 0)});
        }
    }
    return Texture::createWithImage(std::move(image));
}

// The second move undoes the first, so the node does not drift however long it repeats. One round
// trip takes twice `seconds`.
Action* wander(Vec2 offset, double seconds) {
    return RepeatForever::create(
        Sequence::create({MoveBy::create(seconds, offset), MoveBy::create(seconds, offset * -1)}));
}

Scene* buildScene(Size window) {
    Scene* scene = Scene::create();
    Sprite* sky = Sprite::createWithTexture(
        makePicture(64, {250, 220, 160, 255}, {90, 160, 230, 255}, false));
    sky->setPosition(window.width / 2, window.height / 2);
    // Stretches the 64 pixel picture over the window: a width of 640 gives a scale of 10.
    sky->setScale(window.width / 64, window.height / 64);
    scene->addChild(sky, -1);

    const Color4B colours[][2] = {{{230, 60, 60, 255}, {255, 160, 120, 255}},
                                  {{60, 170, 80, 255}, {170, 240, 140, 255}},
                                  {{70, 90, 220, 255}, {160, 190, 255, 255}},
                                  {{240, 180, 40, 255}, {255, 240, 150, 255}}};
    // The balls climb from left to right, from 0.3 to 0.66 of the window's height. Even ones are
    // discs and odd ones squares, turning opposite ways.
    for (int i = 0; i < 4; ++i) {
        Sprite* ball =
            Sprite::createWithTexture(makePicture(128, colours[i][0], colours[i][1], i % 2 == 0));
        ball->setPosition(window.width * (0.2f + 0.2f * static_cast<float>(i)),
                          window.height * (0.3f + 0.12f * static_cast<float>(i)));
        scene->addChild(ball);
        // Each ball's move is 0.3 s longer than the last one's, so they fall out of step. The turn
        // is a separate action and runs alongside the move.
        ball->runAction(wander({0, window.height * 0.15f}, 1.0 + 0.3 * i));
        ball->runAction(RepeatForever::create(RotateBy::create(2.0, i % 2 ? -90.0f : 90.0f)));
    }

    DrawNode* dots = DrawNode::create();
    for (int i = 0; i < 12; ++i) {
        // 0.5236 radians is a twelfth of a full turn, so the dots close a ring. It is centred on
        // the node's origin, so the rotation below spins it in place.
        const float angle = static_cast<float>(i) * 0.5236f;
        dots->drawDot({std::cos(angle) * 120, std::sin(angle) * 120}, 18,
                      {1.0f, static_cast<float>(i) / 12.0f, 0.4f, 0.9f});
    }
    dots->setPosition(window.width / 2, window.height * 0.8f);
    scene->addChild(dots, 1);
    dots->runAction(RepeatForever::create(RotateBy::create(4.0, 360)));
    return scene;
}

}  // namespace

// Exits with 2 on bad arguments, 1 when there is no platform or the screenshot fails, and 0
// otherwise.
int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: engine_demo [--headless] [--frames N] [--screenshot FILE]\n");
        return 2;
    }
    PlatformConfig config;
    config.title = "Engine demo";
    config.headless = options.headless;
    std::unique_ptr<Platform> platform = Platform::create(config);
    if (!platform) return 1;

    Director& director = Director::instance();
    director.runWithScene(buildScene(director.getWinSize()));
    // Read after the scene is built, so that building it does not count towards the first frame's
    // time step.
    double last = platform->now();
    for (long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        if (!platform->pumpEvents() || director.hasEnded()) break;
        // Headless frames advance a fixed step so a run is repeatable.
        const double now = platform->now();
        director.drawFrame(options.headless ? director.getAnimationInterval() : now - last);
        last = now;
        platform->present();
    }
    // Taken before the reset, while the scene still stands. With no file name there is nothing to
    // save, which counts as success.
    const bool saved = options.screenshot.empty() || platform->saveScreenshot(options.screenshot);
    director.reset();
    return saved ? 0 : 1;
}
