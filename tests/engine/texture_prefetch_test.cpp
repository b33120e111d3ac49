#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/director/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/PngCodec.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/PatternImage.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WarningLog.h"

using namespace eng;
using testing_support::HeadlessApp;
using testing_support::patternImage;
using testing_support::TempFolder;
using testing_support::WarningLog;

namespace {

// The pictures live in a folder of their own, which the cache can be made to
// forget: what it hands out then can only be what it already had.
class TexturePrefetch : public ::testing::Test {
protected:
    TexturePrefetch() { cache().setSearchPaths({folder_.path().string()}); }
    ~TexturePrefetch() override { cache().setPrefetchOnWorkers(true); }

    static TextureCache& cache() { return Director::instance().textureCache(); }
    void write(const std::string& name, const Image& image) {
        ASSERT_TRUE(encodePng(image, folder_.file(name)));
    }
    // The cache no longer finds any file.
    static void forgetTheFolder() { cache().setSearchPaths({}); }

    HeadlessApp app_;
    TempFolder folder_;
};

// The switch that opens a scene purges first: a picture prefetched before it
// outlives that purge, once, and is the very picture decoded from the file;
// one still not asked for at the purge after goes.
TEST_F(TexturePrefetch, APictureOutlivesOnePurgeWithItsOwnPixels) {
    const Image page = patternImage(37, 23);
    write("asked.png", page);
    write("late.png", page);
    cache().prefetch({"asked.png", "late.png"});
    app_.stepFrames(1);  // nothing but the cache holds them now
    forgetTheFolder();
    cache().purgeAll();
    Sprite* asked = Sprite::create("asked.png");
    cache().purgeAll();
    WarningLog warnings;  // the late one is not found
    Sprite* late = Sprite::create("late.png");

    ASSERT_NE(asked->getTexture(), nullptr);
    EXPECT_EQ(asked->getContentSize(), Size(37, 23));
    EXPECT_EQ(asked->getTexture()->image().rgba, page.rgba);
    EXPECT_EQ(late->getTexture(), nullptr);
}

// A missing or broken picture is passed over without a word (the scene that
// asks for it hears of it as ever), and the rest are still prefetched.
TEST_F(TexturePrefetch, AMissingOrBrokenPictureIsPassedOverQuietly) {
    write("page.png", patternImage(4, 4));
    {
        std::ofstream broken(folder_.file("broken.png"), std::ios::binary);
        broken << "no picture";
    }
    WarningLog warnings;
    cache().prefetch({"missing.png", "broken.png", "page.png"});
    EXPECT_TRUE(warnings.lines.empty());
    app_.stepFrames(1);
    cache().purgeAll();
    forgetTheFolder();

    EXPECT_NE(cache().get("page.png"), nullptr);
    EXPECT_EQ(cache().get("missing.png"), nullptr);
    EXPECT_EQ(warnings.lines.size(), 1u);
}

// Prefetches nobody has asked for yet hold at most `mostBytes` of pixels
// (by default a scene or two's big pictures): the list stops at the first
// picture that would pass it, even when a later one would fit.
TEST_F(TexturePrefetch, WhatItHoldsStaysWithinItsBound) {
    constexpr int kSide = 1024;  // 4 MB of pixels
    constexpr std::size_t kMB = 1u << 20;
    write("big_1.png", Image{kSide, kSide, std::vector<uint8_t>(kSide * kSide * 4, 200)});
    for (const char* copy : {"big_2.png", "big_3.png"})
        std::filesystem::copy_file(folder_.file("big_1.png"), folder_.file(copy));
    write("small.png", patternImage(8, 8));
    const std::vector<std::string> names{"big_1.png", "big_2.png", "big_3.png", "small.png"};
    struct Case {
        std::size_t mostBytes;
        int held;
    };
    for (const Case& bound : {Case{TextureCache::kMostPrefetchedBytes, 4}, Case{8 * kMB, 2},
                              Case{10 * kMB, 2}, Case{3 * kMB, 0}}) {
        cache().setSearchPaths({folder_.path().string()});
        cache().prefetch(names, bound.mostBytes);
        app_.stepFrames(1);
        cache().purgeAll();
        forgetTheFolder();

        WarningLog warnings;  // those not prefetched are not found
        int held = 0;
        for (const std::string& name : names) held += cache().get(name) != nullptr;
        EXPECT_EQ(held, bound.held) << "at most " << bound.mostBytes / kMB << " MB";
        // Nothing is left for the next bound.
        cache().purgeAll();
        cache().purgeAll();
        app_.stepFrames(1);
    }
}

// Between frames, one prefetched picture at a time whose pixels have
// arrived is handed to the renderer to ready (upload), each once; the
// scene then gets that very picture.
TEST_F(TexturePrefetch, OnePictureAFrameIsReadiedOnceItsPixelsArrive) {
    write("phone.png", patternImage(64, 48));
    write("page.png", patternImage(48, 64));
    cache().prefetch({"phone.png", "page.png"});
    std::vector<Texture*> readied;
    const auto ready = [&readied](Texture& texture) {
        readied.push_back(&texture);
        texture.gpuHandle = 1;  // as an upload leaves it
    };
    // The decodes run on workers: wait for them, a frame's turn at a time.
    for (int turn = 0; readied.size() < 2 && turn < 5000; ++turn) {
        const std::size_t before = readied.size();
        cache().prepareOnePrefetched(ready);
        ASSERT_LE(readied.size(), before + 1) << "more than one in one turn";
        if (readied.size() == before) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(readied.size(), 2u);
    cache().prepareOnePrefetched(ready);
    EXPECT_EQ(readied.size(), 2u) << "a readied picture was readied again";

    Texture* phone = cache().get("phone.png");
    EXPECT_TRUE(phone == readied[0] || phone == readied[1]);
    for (Texture* texture : readied) texture->gpuHandle = 0;  // no GPU copy to free
}

// Without worker threads (a browser), a prefetch decodes nothing on the
// frame that asks: between frames, each turn decodes one picture or readies
// one decoded, and the scene then gets those very pictures, decoded once.
TEST_F(TexturePrefetch, WithoutWorkersEachTurnBetweenFramesDoesOnePieceOfIt) {
    write("phone.png", patternImage(64, 48));
    write("page.png", patternImage(48, 64));
    int decodes = 0;
    cache().setDecoder(
        [&decodes](const std::string& path) {
            ++decodes;
            return decodePng(path);
        },
        pngSize);
    cache().setPrefetchOnWorkers(false);
    cache().prefetch({"phone.png", "page.png"});
    EXPECT_EQ(decodes, 0);

    std::vector<Texture*> readied;
    const auto ready = [&readied](Texture& texture) {
        readied.push_back(&texture);
        texture.gpuHandle = 1;  // as an upload leaves it
    };
    for (int turn = 1; turn <= 4; ++turn) {
        cache().prepareOnePrefetched(ready);
        EXPECT_EQ(decodes + static_cast<int>(readied.size()), turn) << "turn " << turn;
        EXPECT_LE(static_cast<int>(readied.size()), decodes) << "readied before it was decoded";
    }
    cache().prepareOnePrefetched(ready);
    ASSERT_EQ(readied.size(), 2u);

    Texture* phone = cache().get("phone.png");
    Texture* page = cache().get("page.png");
    EXPECT_TRUE((phone == readied[0] && page == readied[1]) ||
                (phone == readied[1] && page == readied[0]));
    EXPECT_TRUE(phone->image().rgba == patternImage(64, 48).rgba);
    EXPECT_EQ(decodes, 2);
    for (Texture* texture : readied) texture->gpuHandle = 0;  // no GPU copy to free
}

}  // namespace
