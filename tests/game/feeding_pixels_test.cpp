#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/PngCodec.h"
#include "tests/support/TempFolder.h"

#ifndef KITCHEN_PROGRAM
#error "the pixel tests need KITCHEN_PROGRAM (the built kitchen program)"
#endif

namespace {

struct Pixel {
    int r, g, b, a;
};

// The pixel at a view point (origin top left), as the screenshot stores it.
Pixel pixelAt(const eng::Image& image, int x, int y) {
    const auto at = static_cast<std::size_t>((y * image.width + x) * 4);
    return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2], image.rgba[at + 3]};
}
int difference(Pixel a, Pixel b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// The burger served in the real program on the GL renderer: its still
// picture is saved and covers the scene, and a tap cuts a hole in it.
class BurgerPixels : public ::testing::Test {
protected:
    // Runs the burger scene for a few frames, with an optional input script,
    // and returns the last frame.
    eng::Image run(const std::string& name, const std::string& input = {}) {
        std::string args = " --frames 40";
        if (!input.empty()) {
            std::ofstream(folder.file(name + ".txt")) << input;
            args += " --replay " + folder.file(name + ".txt");
        }
        return runProgram(name, args);
    }
    // The burger bitten by quick taps on a coarse grid over it, which meet
    // every bite point and leave pieces between them, up to `frames`.
    eng::Image eatenUpTo(const std::string& name, int frames, const std::string& extra = {}) {
        const std::string taps = folder.file("taps.txt");
        std::ofstream script(taps);
        double at = 0.2;
        for (const int y : {780, 870, 950})
            for (const int x : {230, 340, 430}) {
                script << at << " down " << x << ' ' << y << '\n'
                       << at + 0.03 << " up " << x << ' ' << y << '\n';
                at += 0.1;
            }
        script.close();
        return runProgram(name,
                          " --replay " + taps + " --frames " + std::to_string(frames) + extra);
    }
    eng::Image runProgram(const std::string& name, const std::string& extra) {
        std::string args = " --headless --start baby --food-index 100 --size 640x1136" + extra;
        args += " --data " + folder.file("data");
        args += " --screenshot " + folder.file(name + ".png");
        // Mesa's software driver loses a block per context; not the game's leak.
        const std::string command = "ASAN_OPTIONS=detect_leaks=0 " + std::string(KITCHEN_PROGRAM) +
                                    args + " > /dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return eng::decodePng(folder.file(name + ".png"));
    }

    testing_support::TempFolder folder;
};

// On the design window the burger's middle is at view (320, 874), the
// baby's cheek at (260, 560), far from any bite there.
constexpr int kBurgerX = 320, kBurgerY = 874;
constexpr int kCheekX = 260, kCheekY = 560;
// Falling crumbs lie over each other in squares smaller than this (pixels).
constexpr int kLargestCrumbs = 24;

TEST_F(BurgerPixels, TheSnapshotShowsTheBurgerAndABiteShowsTheTableThrough) {
    const eng::Image whole = run("whole");
    const eng::Image snapshot = eng::decodePng(folder.file("data/screeshot.png"));
    ASSERT_FALSE(whole.empty());
    ASSERT_EQ(snapshot.width, 640);
    ASSERT_EQ(snapshot.height, 1136);
    // The still picture is the scene as it was, burger included, fully opaque.
    const Pixel burger = pixelAt(snapshot, kBurgerX, kBurgerY);
    EXPECT_EQ(burger.a, 255);
    EXPECT_LE(difference(burger, pixelAt(whole, kBurgerX, kBurgerY)), 12)
        << "the screen shows the burger although the live one is hidden";
    EXPECT_LE(difference(pixelAt(snapshot, kCheekX, kCheekY), pixelAt(whole, kCheekX, kCheekY)),
              12);

    const eng::Image bitten = run("bitten", "0.2 down 320 874\n0.25 up 320 874\n");
    ASSERT_FALSE(bitten.empty());
    EXPECT_GT(difference(pixelAt(bitten, kBurgerX, kBurgerY), burger), 60)
        << "no hole where the tap was";
    EXPECT_LE(difference(pixelAt(bitten, kCheekX, kCheekY), pixelAt(whole, kCheekX, kCheekY)), 12)
        << "the bite reached beyond its brush";
}

// The frames of a trace's lines that play `file`.
std::vector<int> framesPlaying(const std::string& tracePath, const std::string& file) {
    std::vector<int> frames;
    std::ifstream trace(tracePath);
    const std::string frameKey = "{\"frame\":";
    for (std::string line; std::getline(trace, line);)
        if (line.rfind(frameKey, 0) == 0 && line.find("\"effect-play\"") != std::string::npos &&
            line.find("\"file\":\"" + file + "\"") != std::string::npos)
            frames.push_back(std::stoi(line.substr(frameKey.size())));
    return frames;
}

// The side of the largest square of pixels that differ between two frames
// by more than a shade, over the burger's upper part (the plate below slides
// away). Crumbs and the baby's breathing change specks and thin lines; a
// piece of the burger is a solid patch.
int largestChangedSquare(const eng::Image& a, const eng::Image& b) {
    constexpr int kLeft = 190, kRight = 450, kTop = 690, kBottom = 860, kShade = 48;
    constexpr int kWidth = kRight - kLeft;
    // Squares of changed pixels ending at each pixel of the row above and this one.
    std::vector<int> above(kWidth + 1, 0), row(kWidth + 1, 0);
    int largest = 0;
    for (int y = kTop; y < kBottom; ++y) {
        for (int x = kLeft; x < kRight; ++x) {
            const int i = x - kLeft + 1;
            const bool changed = difference(pixelAt(a, x, y), pixelAt(b, x, y)) > kShade;
            row[i] = changed ? 1 + std::min({above[i], row[i - 1], above[i - 1]}) : 0;
            largest = std::max(largest, row[i]);
        }
        std::swap(above, row);
    }
    return largest;
}

// What the bite points leave of the burger is eaten with bites the player
// hears, and the still picture goes only when nothing of the burger shows
// in it: the frames just before and after it goes look the same there.
TEST_F(BurgerPixels, NothingOfTheBurgerVanishesWithThePicture) {
    constexpr int kTracedFrames = 240;
    eatenUpTo("traced", kTracedFrames, " --trace " + folder.file("trace.jsonl"));
    const std::vector<int> done = framesPlaying(folder.file("trace.jsonl"), "done.mp3");
    const std::vector<int> bites = framesPlaying(folder.file("trace.jsonl"), "eat 2.mp3");
    ASSERT_EQ(done.size(), 1u);
    ASSERT_FALSE(bites.empty());
    const int lastBite = *std::max_element(bites.begin(), bites.end());
    EXPECT_GT(lastBite, done.front()) << "no bite after the bite points";
    ASSERT_LT(lastBite + 20, kTracedFrames) << "the trace ends before the picture goes";

    // The picture stays a few frames after the last bite, then goes.
    const eng::Image before = eatenUpTo("before", lastBite + 2);
    const eng::Image after = eatenUpTo("after", lastBite + 20);
    ASSERT_FALSE(before.empty());
    ASSERT_FALSE(after.empty());
    EXPECT_LT(largestChangedSquare(before, after), kLargestCrumbs)
        << "a piece of the burger vanished";
}

}  // namespace
