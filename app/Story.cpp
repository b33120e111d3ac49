#include "app/Story.h"

#include <cstddef>
#include <iterator>

#include "app/GameState.h"
#include "app/InterfaceJNI.h"
#include "app/SceneManager.h"

namespace {

constexpr HostCall kInterstitial[] = {HostCall::Interstitial};
constexpr HostCall kInterstitialAndPermission[] = {HostCall::Interstitial,
                                                   HostCall::ImagePermission};

using S = StoryStep;
using Id = SceneId;
constexpr StoryRow kStory[] = {
    {S::AfterCollectTools, Id::CollectTools, {}, Id::MatchShadow, {}, {}, {}},
    {S::AfterMatchShadow, Id::MatchShadow, {}, Id::VegCutting, {}, {}, {}},
    {S::AfterVegCutting, Id::VegCutting, {}, Id::Baby, {}, 1, {}},
    {S::AfterBabySoup, Id::Baby, 1, Id::FruitTapping, {}, {}, {}},
    {S::AfterFruitTapping, Id::FruitTapping, {}, Id::FruitCutting, {}, {}, kInterstitial},
    {S::AfterFruitCutting, Id::FruitCutting, {}, Id::Baby, {}, 2, {}},
    {S::AfterBabyJuice, Id::Baby, 2, Id::FoodMaker, 3, {}, {}},
    {S::AfterHotDog, Id::FoodMaker, 3, Id::FoodMaker, 5, {}, {}},
    {S::AfterOmelette, Id::FoodMaker, 5, Id::Baby, {}, 3, {}},
    {S::AfterBabyHotDogAndOmelette, Id::Baby, 3, Id::FoodMaker, 2, {}, {}},
    {S::AfterPizza, Id::FoodMaker, 2, Id::Baby, {}, 4, {}},
    {S::AfterBabyPizza, Id::Baby, 4, Id::FoodMaker, 4, {}, {}},
    {S::AfterToast, Id::FoodMaker, 4, Id::Baby, {}, 5, {}},
    {S::AfterBabyToast, Id::Baby, 5, Id::FoodMaker, 1, {}, {}},
    {S::AfterBurger, Id::FoodMaker, 1, Id::Baby, {}, 100, {}},
    {S::AfterBabyBurger, Id::Baby, 100, Id::Fridge, {}, {}, kInterstitial},
    {S::AfterFridge, Id::Fridge, {}, Id::Kitchen, {}, {}, {}},
    {S::AfterKitchen, Id::Kitchen, {}, Id::Drawing, {}, {}, {}},
};

constexpr Arrival kArrivals[] = {
    {Id::Baby, 1, kInterstitial},  // the soup
    {Id::Baby, 3, kInterstitial},  // the hot dog and the omelette
    {Id::Kitchen, {}, kInterstitial},
    {Id::Drawing, {}, kInterstitialAndPermission},
};

// A row per step, in StoryStep order, so a step is its row's index.
constexpr bool oneRowPerStepInOrder() {
    if (std::size(kStory) != static_cast<std::size_t>(S::AfterKitchen) + 1) return false;
    for (std::size_t i = 0; i < std::size(kStory); ++i)
        if (static_cast<std::size_t>(kStory[i].step) != i) return false;
    return true;
}
static_assert(oneRowPerStepInOrder(), "the rows follow StoryStep, whose last step is AfterKitchen");

void callHost(std::span<const HostCall> calls) {
    for (const HostCall call : calls) {
        switch (call) {
            case HostCall::Interstitial:
                InterfaceJNI::IntertialCall();
                break;
            case HostCall::ImagePermission:
                InterfaceJNI::ImagePermission();
                break;
        }
    }
}

// What a scene still showing its own pictures decodes ahead for the next:
// its first few only (for the phone, its two layers and one page; the
// other page decodes at the switch), so that the two scenes' pictures at
// once stay near what one scene alone holds.
constexpr std::size_t kPreparedBytes = 9u << 20;

}  // namespace

namespace story {

std::span<const StoryRow> table() {
    return kStory;
}

void go(StoryStep step) {
    const StoryRow& row = kStory[static_cast<std::size_t>(step)];
    if (row.levelIndex) Level_Index = *row.levelIndex;
    if (row.foodIndex) Food_Index = *row.foodIndex;
    SceneManager::Open(row.next);
    callHost(row.hostCallsAfter);
}

std::function<void()> next(StoryStep step) {
    return [step] { go(step); };
}

void prepare(StoryStep step) {
    prefetchOpeningPictures(kStory[static_cast<std::size_t>(step)].next, kPreparedBytes);
}

std::span<const HostCall> arrivalCalls(SceneId scene, std::optional<int32_t> dish) {
    for (const Arrival& arrival : kArrivals)
        if (arrival.scene == scene && (!arrival.dish || arrival.dish == dish))
            return arrival.hostCalls;
    return {};
}

void arrive(SceneId scene) {
    callHost(arrivalCalls(scene, currentDish(sceneRow(scene))));
}

}  // namespace story
