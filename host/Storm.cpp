#include "host/Storm.h"

#include <array>
#include <random>

namespace {

using Kind = InputEvent::Kind;

// Gaps between events: often none (several in one frame), mostly a frame or
// two, now and then a pause for thought.
constexpr std::array<double, 6> kGaps{0.0, 0.0, 1.0 / 60, 1.0 / 30, 0.1, 0.25};
// Chances, per gesture, of the rare kinds.
constexpr double kBackChance = 0.01;
constexpr double kPauseChance = 0.01;
constexpr double kSecondFingerChance = 0.15;
// The first finger's id; the second is the next one.
constexpr int kFirstFinger = 0;

class Generator {
public:
    Generator(uint32_t seed, eng::Size window, double startTime)
        : random_(seed), window_(window), time_(startTime) {}

    std::vector<InputEvent> take(std::size_t count) {
        while (events_.size() < count) gesture();
        events_.resize(count);
        // An unfinished gesture leaves a finger down; the last events lift it.
        for (int finger : {kFirstFinger, kFirstFinger + 1}) add(Kind::Up, anywhere(), finger);
        return std::move(events_);
    }

private:
    void gesture() {
        const double roll = chance();
        if (roll < kBackChance) {
            add(Kind::Back, {}, 0);
        } else if (roll < kBackChance + kPauseChance) {
            // Touches while in the background reach the game all the same;
            // no game time passes there.
            add(Kind::Pause, {}, 0);
            frozen_ = true;
            tap(kFirstFinger);
            add(Kind::Resume, {}, 0);
            frozen_ = false;
        } else if (roll < 0.5) {
            tap(kFirstFinger);
        } else {
            drag();
        }
    }

    void tap(int finger) {
        const eng::Vec2 at = anywhere();
        add(Kind::Down, at, finger);
        add(Kind::Up, at, finger);
    }

    // Far jumps between moves: a fast swipe, sometimes with another finger.
    void drag() {
        eng::Vec2 at = anywhere();
        add(Kind::Down, at, kFirstFinger);
        const bool secondFinger = chance() < kSecondFingerChance;
        if (secondFinger) add(Kind::Down, anywhere(), kFirstFinger + 1);
        const int moves = 1 + static_cast<int>(random_() % 8);
        for (int i = 0; i < moves; ++i) {
            at = {at.x + spread(window_.width), at.y + spread(window_.height)};
            add(Kind::Move, at, kFirstFinger);
            if (secondFinger && i % 2 == 0) add(Kind::Move, anywhere(), kFirstFinger + 1);
        }
        if (secondFinger) add(Kind::Up, anywhere(), kFirstFinger + 1);
        add(Kind::Up, at, kFirstFinger);
    }

    void add(Kind kind, eng::Vec2 at, int finger) {
        if (!frozen_) time_ += kGaps[random_() % kGaps.size()];
        events_.push_back({time_, kind, at, finger});
    }
    double chance() { return std::uniform_real_distribution<double>(0, 1)(random_); }
    float spread(float side) {
        return std::uniform_real_distribution<float>(-0.4f * side, 0.4f * side)(random_);
    }
    eng::Vec2 anywhere() {
        return {std::uniform_real_distribution<float>(-0.1f, 1.1f)(random_) * window_.width,
                std::uniform_real_distribution<float>(-0.1f, 1.1f)(random_) * window_.height};
    }

    std::mt19937 random_;
    eng::Size window_;
    double time_;
    bool frozen_ = false;
    std::vector<InputEvent> events_;
};

}  // namespace

std::vector<InputEvent> childsWorstInput(uint32_t seed, std::size_t count, eng::Size window,
                                         double startTime) {
    return Generator(seed, window, startTime).take(count);
}
