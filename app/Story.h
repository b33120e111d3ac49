#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "app/SceneRegistry.h"

// The story chain: which scene follows which, the story integers each
// hand-off sets and the host calls the story makes. A scene hands off by
// naming the step it has finished, never its successor:
//     handOff(story::next(StoryStep::AfterVegCutting));

// Every hand-off of the story, in story order, named after what is done.
enum class StoryStep : std::uint8_t {
    AfterCollectTools,
    AfterMatchShadow,
    AfterVegCutting,
    AfterBabySoup,
    AfterFruitTapping,
    AfterFruitCutting,
    AfterBabyJuice,
    AfterHotDog,
    AfterOmelette,
    AfterBabyHotDogAndOmelette,
    AfterPizza,
    AfterBabyPizza,
    AfterToast,
    AfterBabyToast,
    AfterBurger,
    AfterBabyBurger,
    AfterFridge,
    AfterKitchen,
};

// What the story asks of the host.
enum class HostCall : std::uint8_t { Interstitial, ImagePermission };

struct StoryRow {
    StoryStep step;
    SceneId from;
    std::optional<int32_t> fromDish;  // the dish `from` was playing, for a scene with several
    SceneId next;
    // Set before `next` is built; unset ones stay as they are.
    std::optional<int32_t> levelIndex;
    std::optional<int32_t> foodIndex;
    std::span<const HostCall> hostCallsAfter;  // once `next` is pushed
};

// The host calls a scene makes as it is built, from the story or the level
// list alike: for one dish, or (no dish) for every one.
struct Arrival {
    SceneId scene;
    std::optional<int32_t> dish;
    std::span<const HostCall> hostCalls;
};

namespace story {

// Every step, in story order: each begins where the one before it led.
std::span<const StoryRow> table();
// Sets the step's integers, opens its next scene and makes its host calls.
void go(StoryStep step);
// The same, as the action SceneKit::handOff takes.
std::function<void()> next(StoryStep step);
// Starts decoding the big pictures of the step's next scene, for a scene
// whose end is in sight (its next button shows), so that the switch waits
// for less.
void prepare(StoryStep step);

// Makes the host calls of the scene's arrival with the dish the story
// integers pick now; called by the scene where it is built.
void arrive(SceneId scene);
std::span<const HostCall> arrivalCalls(SceneId scene, std::optional<int32_t> dish);

}  // namespace story
