#include "scenes/menus/LevelScreen.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "app/GameState.h"
#include "app/InterfaceJNI.h"
#include "app/SceneManager.h"
#include "app/SceneRegistry.h"
#include "engine/actions/Compound.h"
#include "engine/actions/Instants.h"
#include "engine/actions/Intervals.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/services/SettingsStore.h"
#include "engine/widgets/Menu.h"
#include "engine/widgets/ScrollView.h"
#include "scenes/common/Unstretch.h"
#include "scenes/menus/MainMenu.h"

using eng::Action;

namespace {
constexpr const char* kFirstVisitKey = "Load_Doodle_SC";
constexpr double kGlideSeconds = 3.0;

// The list's view and its inner container, in list units, at the design shape.
constexpr eng::Size kListView{645, 1100};
constexpr eng::Size kListContent{645, 1370};
// Inner-container layout: two columns, rows 210 apart from the top row down.
constexpr float kColumnX[2] = {170, 470};
constexpr float kTopRowGap = kListContent.height - 1250;  // from the container's top
constexpr float kRowStep = 210;
// Inner-container heights of the two scroll positions the list returns to.
constexpr float kMiddleY = -260;
constexpr float kBottomY = 0;

// What each entry shows, sets and opens: the scene registry's level-list
// entries in its order, then the host's page of more games, which has no
// scene and stores its scroll index only after asking the host.
struct Entry {
    const SceneRow* scene;  // null: more games
    std::optional<int32_t> dishCode;
    int32_t scrollIndex;
    const char* thumbnail;
};
constexpr int32_t kMoreGamesScrollIndex = 2;

const std::vector<Entry>& entryTable() {
    static const std::vector<Entry> table = [] {
        std::vector<Entry> entries;
        for (const SceneRow& scene : sceneRegistry())
            for (const LevelListEntry& entry : scene.levelList)
                entries.push_back({&scene, entry.dishCode, scene.scrollIndex, entry.thumbnail});
        entries.push_back({nullptr, {}, kMoreGamesScrollIndex, "Level_Thumb_12.png"});
        return entries;
    }();
    return table;
}

// Each button's idle pulse: a lead wait (0: none), then the pulse, then one
// or two waits, so the buttons take turns.
struct Pulse {
    double lead;
    double rest;
    double extraRest;  // 0: none
};
constexpr std::array<Pulse, LevelScreen::kEntries> kPulses = {{
    {1.0, 7.5, 0},
    {3.0, 5.5, 0},
    {5.0, 3.5, 0},
    {9.0, 1.6, 0},
    {7.0, 2.7, 0},
    {4.2, 4.4, 0},
    {0, 6.6, 3.1},
    {3.7, 8.4, 0},
    {2.8, 9.3, 0},
    {1.5, 7.5, 0},
    {3.3, 6.7, 0},
    {2.6, 7.7, 0},
}};

float ninetyPercent(float scale) {
    return static_cast<float>(0.9 * scale);
}
}  // namespace

LevelScreen* LevelScreen::create() {
    return createLayer<LevelScreen>();
}

eng::Scene* LevelScreen::createScene() {
    return createSceneWith<LevelScreen>();
}

bool LevelScreen::build() {
    style.banner = Banner::Hide;
    style.onBackKey = [this] { Click_Back_SP(nullptr); };
    addFullScreen("Level_Bg.png");
    addBackMenu();
    addLevelList();
    showFirstVisitOrRestore();
    return true;
}

// --- layout -------------------------------------------------------------------------

void LevelScreen::addBackMenu() {
    eng::MenuItemImage* back =
        eng::MenuItemImage::create("FruitTapping_BackBTN.png", "FruitTapping_BackBTN.png",
                                   [this](eng::Ref* sender) { Click_Back_SP(sender); });
    back->setPosition(stretched({50, 1086}));
    back->setScale(ninetyPercent(factorMin));
    backMenu = eng::Menu::create({back});
    backMenu->setPosition(0, 0);
    addChild(backMenu, 1002);
}

// The list lives inside an invisible copy of the background, which is
// stretched to the window like the background itself.
void LevelScreen::addLevelList() {
    listFrame = addSprite(this, "Level_Bg.png", stretched({320, 500}));
    listFrame->setScale(factorX, factorY);
    listFrame->setOpacity(0);
    listFrame->setColor(eng::Color3B::black());

    levelList = eng::ScrollView::create();
    levelList->setAnchorPoint({0.5f, 0});
    levelList->setPosition(320, 0);
    // Undoes the frame's stretch so the thumbnails keep their shape on any
    // window; on a relatively taller one the view grows by as much as its
    // scale shrinks, so the list still reaches up to the header.
    const eng::Vec2 unstretch = kit::undoStretch(factorX, factorY, factorMin);
    levelList->setScale(unstretch.x, unstretch.y);
    const float viewHeight = kListView.height / unstretch.y;
    const float contentHeight = std::max(kListContent.height, viewHeight);
    levelList->setContentSize({kListView.width, viewHeight});
    levelList->setDirection(eng::ScrollView::Direction::Vertical);
    levelList->setBounceEnabled(false);
    levelList->setScrollBarOpacity(0);
    levelList->setInnerContainerSize({kListContent.width, contentHeight});
    lowestInnerY = viewHeight - contentHeight;
    listFrame->addChild(levelList);

    for (int i = 0; i < kEntries; ++i) {
        eng::Button* button =
            eng::Button::create(entryTable()[static_cast<std::size_t>(i)].thumbnail);
        button->setHighlighted(false);
        button->setZoomScale(0);
        button->setScale9Enabled(false);
        button->setPosition(kColumnX[i % 2],
                            contentHeight - kTopRowGap - kRowStep * static_cast<float>(i / 2));
        button->addTouchEventListener([this](eng::Ref* sender, eng::Button::TouchEventType type) {
            onScrollViewAction_Main(sender, type);
        });
        levelList->getInnerContainer()->addChild(button);
        levelButtons[static_cast<std::size_t>(i)] = button;
    }
    buttonBaseScale = {levelButtons[0]->getScaleX(), levelButtons[0]->getScaleY()};
}

// The very first showing glides the list from its bottom to its top while the
// layer's touches rest; later showings pulse at once and go back to about
// where the player left the list.
void LevelScreen::showFirstVisitOrRestore() {
    eng::SettingsStore& settings = eng::Director::instance().settings();
    if (settings.getInteger(kFirstVisitKey) != 0) {
        firstGlide = FirstGlide::Done;
        CallScrolling();
        // Never further than the list can scroll, where the view is tall.
        if (Scroll_Index_Level == 1)
            levelList->setInnerContainerPosition({0, std::max(kMiddleY, lowestInnerY)});
        else if (Scroll_Index_Level == 2)
            levelList->setInnerContainerPosition({0, kBottomY});
        return;
    }
    settings.setInteger(kFirstVisitKey, 1);
    setTouchEnabled(false);
    levelList->jumpToBottom();
    levelList->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.25), eng::CallFunc::create(this, &LevelScreen::CallScrolling),
         eng::DelayTime::create(0.75), eng::CallFunc::create([this] { setTouchEnabled(true); })}));
}

// --- step driver ------------------------------------------------------------------------

void LevelScreen::CallScrolling() {
    if (firstGlide == FirstGlide::Pending) {
        firstGlide = FirstGlide::Done;
        levelList->scrollToTop(static_cast<float>(kGlideSeconds), true);
        levelList->runAction(
            eng::Sequence::create({eng::DelayTime::create(kGlideSeconds),
                                   eng::CallFunc::create(this, &LevelScreen::CallScrolling)}));
        return;
    }
    const float baseX = buttonBaseScale.x;
    const float baseY = buttonBaseScale.y;
    for (int i = 0; i < kEntries; ++i) {
        const Pulse& pulse = kPulses[static_cast<std::size_t>(i)];
        std::vector<Action*> steps;
        if (pulse.lead > 0) steps.push_back(eng::DelayTime::create(pulse.lead));
        steps.push_back(eng::ScaleTo::create(0.35, ninetyPercent(baseX), ninetyPercent(baseY)));
        steps.push_back(eng::ScaleTo::create(0.35, baseX, baseY));
        steps.push_back(eng::DelayTime::create(pulse.rest));
        if (pulse.extraRest > 0) steps.push_back(eng::DelayTime::create(pulse.extraRest));
        levelButtons[static_cast<std::size_t>(i)]->runAction(
            eng::RepeatForever::create(eng::Sequence::create(steps)));
    }
}

// --- touch rules ------------------------------------------------------------------------

void LevelScreen::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    touchPoint = layerPointOf(touches);
}

void LevelScreen::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    layerPointOf(touches);
}

void LevelScreen::onTouchesEnded(const std::vector<eng::Touch*>& touches) {
    layerPointOf(touches);
}

void LevelScreen::Click_Back_SP(eng::Ref* /*sender*/) {
    SceneManager::ReplaceOrRun(&MainMenu::createScene);
}

void LevelScreen::onScrollViewAction_Main(eng::Ref* sender, eng::Button::TouchEventType eventType) {
    using Type = eng::Button::TouchEventType;
    if (eventType != Type::Began && eventType != Type::Ended) return;
    for (int i = 0; i < kEntries; ++i) {
        if (levelButtons[static_cast<std::size_t>(i)] != sender) continue;
        if (eventType == Type::Began)
            prefetchEntry(i);
        else
            openEntry(i);
        return;
    }
}

// The scene's big pictures (the drawing phone's) decode while the finger is
// still down, so that opening it waits for less; a touch that only scrolls
// leaves them to the cache, which lets them go.
void LevelScreen::prefetchEntry(int index) {
    const Entry& entry = entryTable()[static_cast<std::size_t>(index)];
    if (entry.scene) prefetchOpeningPictures(entry.scene->id);
}

void LevelScreen::openEntry(int index) {
    playSound("LevelIcon.mp3");
    const Entry& entry = entryTable()[static_cast<std::size_t>(index)];
    if (!entry.scene) {
        InterfaceJNI::MoreGame();
        Scroll_Index_Level = entry.scrollIndex;
        return;
    }
    Scroll_Index_Level = entry.scrollIndex;
    if (entry.dishCode) chooseDish(*entry.scene, *entry.dishCode);
    SceneManager::Open(entry.scene->id);
}
