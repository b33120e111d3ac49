#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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
        std::string args = " --headless --start baby --food-index 100 --size 640x1136 --frames 40";
        args += " --data " + folder.file("data");
        args += " --screenshot " + folder.file(name + ".png");
        if (!input.empty()) {
            std::ofstream(folder.file(name + ".txt")) << input;
            args += " --replay " + folder.file(name + ".txt");
        }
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

}  // namespace
