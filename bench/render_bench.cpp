/*
 * Measures what it costs to draw 2,000 textured quads with the engine's GL renderer, alone and
 * against SDL's own renderer, and to load a PNG. One headless window and context serve the whole
 * program: SpriteScene builds a node tree on it, and SdlQuads copies the tree's textures and
 * positions to a second window. Both renderers work on one thread, so the engine's context must be
 * made current again after SDL's has been used. SpriteScene resets the shared Director at both
 * ends of its life, so only one may be alive at a time.
 */
#include <SDL.h>
#include <benchmark/benchmark.h>
#include "engine/render/Gl.h"

#include <time.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Platform.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/PngCodec.h"

using namespace eng;

namespace {

constexpr int kSprites = 2000;
constexpr int kTextures = 10;
constexpr int kGroups = 10;
constexpr int kSubgroups = 4;
constexpr int kSpriteSize = 24;
constexpr Size kWindow{640, 1136};

double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Fills rows of four bytes a pixel. The seed shifts red and blue so that the textures differ, and
// the cast wraps what passes 255: at x = 639 of 640 with seed 3, red is 254 + 69 = 323, stored as
// 67. Alpha stays between 192 and 255, so many pixels are slightly see-through.
Image patternImage(int width, int height, int seed) {
    Image image{width, height, {}};
    image.rgba.reserve(static_cast<std::size_t>(width * height * 4));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.rgba.insert(image.rgba.end(), {static_cast<uint8_t>(x * 255 / width + seed * 23),
                                                 static_cast<uint8_t>(y * 255 / height),
                                                 static_cast<uint8_t>((x * y + seed * 41) % 256),
                                                 static_cast<uint8_t>(255 - (x + y) % 64)});
    return image;
}

// The headless window and its GL context, made once for the whole program.
struct GlWindow {
    std::unique_ptr<Platform> platform;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;

    // Built at the first call. The window and context are those current right after
    // Platform::create, kept so that makeCurrent can return to them.
    static GlWindow& get() {
        static GlWindow instance = [] {
            GlWindow w;
            PlatformConfig config;
            config.windowSize = kWindow;
            config.headless = true;
            w.platform = Platform::create(config);
            w.window = SDL_GL_GetCurrentWindow();
            w.context = SDL_GL_GetCurrentContext();
            return w;
        }();
        return instance;
    }
    void makeCurrent() const { SDL_GL_MakeCurrent(window, context); }
};

// 2,000 sprites in 10 rotated, scaled groups of 4 rotated subgroups each.
// Consecutive sprites share a texture in runs of `runLength`.
class SpriteScene {
public:
    explicit SpriteScene(int runLength) {
        Director& director = Director::instance();
        director.reset();
        // The Director is attached anew for each scene, before any texture is made.
        GlWindow::get().platform->attachDirector();
        for (int t = 0; t < kTextures; ++t)
            textures_.emplace_back(
                Texture::createWithImage(patternImage(kSpriteSize, kSpriteSize, t)));
        Scene* scene = Scene::create();
        director.runWithScene(scene);
        int index = 0;
        for (int g = 0; g < kGroups; ++g) {
            Node* group = Node::create();
            // Two rows of five: g % 5 gives x from 64 to 576, and the whole-number g / 5 gives y
            // 200 or 600.
            group->setPosition(64.0f + 128.0f * static_cast<float>(g % 5),
                               200.0f + 400.0f * static_cast<float>(g / 5));
            // An uneven scale above rotated subgroups shears the sprites, so their world
            // transforms are more than a turn and a size.
            group->setScale(1.2f, 0.8f);
            scene->addChild(group);
            groups_.push_back(group);
            for (int s = 0; s < kSubgroups; ++s) {
                Node* sub = Node::create();
                sub->setPosition(static_cast<float>(s * 20 - 30), static_cast<float>(s * 30));
                sub->setRotation(static_cast<float>(s * 15));
                group->addChild(sub);
                // 2000 / 10 / 4 = 50 sprites a subgroup, ten to a row. The index runs on across
                // subgroups and groups, so a texture run can span them.
                for (int i = 0; i < kSprites / kGroups / kSubgroups; ++i, ++index) {
                    // With runLength 200, sprites 0 to 199 take texture 0 and 200 to 399 texture
                    // 1, one for each group. With 1, neighbours always differ.
                    Sprite* sprite =
                        Sprite::createWithTexture(textures_[(index / runLength) % kTextures].get());
                    sprite->setPosition(static_cast<float>((i % 10) * 9 - 45),
                                        static_cast<float>((i / 10) * 11 - 25));
                    sprite->setRotation(static_cast<float>(i * 7));
                    sub->addChild(sprite);
                    sprites_.push_back(sprite);
                }
            }
        }
        // Draws once here so that no timed frame is the scene's first.
        director.drawFrame(0);
    }
    // The body runs before the members are destroyed, so textures_ still holds its references
    // during the reset.
    ~SpriteScene() { Director::instance().reset(); }

    // One frame: the groups turn, so every world transform changes.
    void drawFrame() {
        ++frame_;
        for (Node* group : groups_) group->setRotation(static_cast<float>(frame_ % 360));
        Director::instance().drawFrame(1.0 / 60.0);
    }
    std::size_t drawCalls() const {
        return dynamic_cast<GlRenderer&>(Director::instance().renderer()).drawCallsLastFrame();
    }
    const std::vector<Sprite*>& sprites() const { return sprites_; }
    // Searches by pointer identity. It is called while SdlQuads is built, not in the timed loops.
    int textureIndexOf(const Sprite* sprite) const {
        for (int t = 0; t < kTextures; ++t)
            if (textures_[static_cast<std::size_t>(t)].get() == sprite->getTexture()) return t;
        return 0;
    }

private:
    std::vector<RefPtr<Texture>> textures_;
    // Plain pointers into the running scene's tree, good only until the Director is reset.
    std::vector<Node*> groups_;
    std::vector<Sprite*> sprites_;
    int frame_ = 0;
};

// The same quads through SDL's own GLES 2 renderer, on a second hidden window.
class SdlQuads {
public:
    // Takes only the texture and the world centre from each sprite: the quads stay 24 by 24 and
    // turn by an angle of their own.
    explicit SdlQuads(const SpriteScene& scene) {
        // SDL reads this hint when the renderer is created, so it must be set first.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
        window_ = SDL_CreateWindow("sdl renderer", 0, 0, static_cast<int>(kWindow.width),
                                   static_cast<int>(kWindow.height),
                                   SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
        renderer_ = window_ ? SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        // On failure the textures and quads stay empty; callers must check ok() before drawing.
        if (!renderer_) return;
        for (int t = 0; t < kTextures; ++t) {
            const Image image = patternImage(kSpriteSize, kSpriteSize, t);
            // On a little-endian machine this packed format lies in memory as R, G, B, A, the byte
            // order of the image.
            SDL_Texture* texture =
                SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC,
                                  image.width, image.height);
            SDL_UpdateTexture(texture, nullptr, image.rgba.data(), image.width * 4);
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            textures_.push_back(texture);
        }
        for (const Sprite* sprite : scene.sprites()) {
            const Vec2 centre =
                sprite->convertToWorldSpace({kSpriteSize / 2.0f, kSpriteSize / 2.0f});
            // SDL's y runs down from the top while the scene's runs up, so the centre is flipped:
            // y = 200 gives a top edge of 1136 - 200 - 12 = 924.
            quads_.push_back(
                {textures_[static_cast<std::size_t>(scene.textureIndexOf(sprite))],
                 {centre.x - kSpriteSize / 2.0f, kWindow.height - centre.y - kSpriteSize / 2.0f,
                  kSpriteSize, kSpriteSize},
                 0.0});
        }
    }
    // Textures go before their renderer and the renderer before its window. The engine's context
    // is made current last, because the SpriteScene declared before this object is destroyed after
    // it.
    ~SdlQuads() {
        for (SDL_Texture* texture : textures_) SDL_DestroyTexture(texture);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        GlWindow::get().makeCurrent();
    }
    bool ok() const { return renderer_ != nullptr; }

    void drawFrame() {
        ++frame_;
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        // All quads turn one degree a frame, each 7 degrees ahead of the one before: quad 10 in
        // frame 5 stands at 75.
        for (std::size_t i = 0; i < quads_.size(); ++i) {
            const Quad& q = quads_[i];
            SDL_RenderCopyExF(renderer_, q.texture, nullptr, &q.rect,
                              static_cast<double>((frame_ + static_cast<int>(i) * 7) % 360),
                              nullptr, SDL_FLIP_NONE);
        }
        // SDL may batch its draws. Flushing here hands them over inside the timed stretch.
        SDL_RenderFlush(renderer_);
    }

private:
    struct Quad {
        SDL_Texture* texture;
        SDL_FRect rect;
        double angle;
    };
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::vector<SDL_Texture*> textures_;
    std::vector<Quad> quads_;
    int frame_ = 0;
};

// Our renderer alone; the argument is the length of same-texture runs
// (200: textures grouped, 1: a texture change at every sprite).
void BM_GlRenderer2000Sprites(benchmark::State& state) {
    GlWindow::get().makeCurrent();
    SpriteScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        scene.drawFrame();
        state.PauseTiming();
        glFinish();  // keeps the software rasteriser from queueing frames
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = static_cast<double>(scene.drawCalls());
}
BENCHMARK(BM_GlRenderer2000Sprites)->Arg(200)->Arg(1)->Unit(benchmark::kMillisecond);

// Both renderers in the same run, alternating frame by frame; CPU time of
// the submitting thread only (the rasteriser's own threads are not counted).
void BM_GlVersusSdlRenderer(benchmark::State& state) {
    GlWindow::get().makeCurrent();
    SpriteScene scene(static_cast<int>(state.range(0)));
    SdlQuads sdl(scene);
    if (!sdl.ok()) {
        state.SkipWithError("SDL's opengles2 renderer is not available");
        return;
    }
    double glSeconds = 0, sdlSeconds = 0;
    for (auto _ : state) {
        // The last pass left SDL's context current. Switching back happens before the clock is
        // read, so it is not counted.
        GlWindow::get().makeCurrent();
        double start = threadCpuSeconds();
        scene.drawFrame();
        glSeconds += threadCpuSeconds() - start;
        // Waits for this frame outside the timed stretch, so that its rasterising does not run on
        // into the other renderer's turn.
        glFinish();
        start = threadCpuSeconds();
        sdl.drawFrame();
        sdlSeconds += threadCpuSeconds() - start;
        glFinish();
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["gl_cpu_ms"] = glSeconds / frames * 1e3;
    state.counters["sdl_cpu_ms"] = sdlSeconds / frames * 1e3;
    // Below 1 our renderer used less CPU: 2 ms against 4 ms gives 0.5.
    state.counters["ratio"] = sdlSeconds > 0 ? glSeconds / sdlSeconds : 0;
    state.counters["draw_calls"] = static_cast<double>(scene.drawCalls());
}
BENCHMARK(BM_GlVersusSdlRenderer)->Arg(200)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PngLoad640x1136(benchmark::State& state) {
    const std::string path =
        (std::filesystem::temp_directory_path() / "render_bench_picture.png").string();
    if (!encodePng(patternImage(640, 1136, 3), path)) {
        state.SkipWithError("cannot write the test picture");
        return;
    }
    // The picture was written once before the loop, so only reading and decoding are timed.
    // DoNotOptimize keeps the unused result from being optimised away.
    for (auto _ : state) benchmark::DoNotOptimize(decodePng(path));
    std::remove(path.c_str());
}
BENCHMARK(BM_PngLoad640x1136)->Unit(benchmark::kMillisecond);

}  // namespace
