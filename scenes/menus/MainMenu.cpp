/*
 * Lays out the animated menu and answers its taps. build() adds the title, the buttons and the
 * table with its groups of props, then the popup above them, and last sets the knobs and the music
 * from the stored switches, so the sprites must exist by then. After that the actions carry the
 * animation on their own. A new touch goes either to the visible popup, in the popup's
 * coordinates, or to the play, like and settings buttons. The step field lets play through once,
 * and a delayed callback then changes the scene. The settings store holds the two switches; the
 * knobs and the audio player follow it.
 */
#include "scenes/menus/MainMenu.h"

#include <string>
#include <vector>

#include "app/InterfaceJNI.h"
#include "app/SceneManager.h"
#include "engine/actions/Compound.h"
#include "engine/actions/Instants.h"
#include "engine/actions/Intervals.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/services/AudioPlayer.h"
#include "engine/services/SettingsStore.h"
#include "scenes/common/KitActions.h"
#include "scenes/common/Unstretch.h"
#include "scenes/menus/LevelScreen.h"

using eng::Action;
using eng::Vec2;

namespace {
constexpr const char* kMusic = "PlayAreaBG.mp3";
constexpr const char* kBackground = "MainScreen_bg.png";
constexpr const char* kSwitchOn = "Mainscreen_Screenon_btn.png";
constexpr const char* kSwitchOff = "Mainscreen_Screenoff_btn.png";
// Popup-local knob places: x of the two ends, y of the two switches.
constexpr float kKnobOnX = 320;
constexpr float kKnobOffX = 445;
constexpr float kMusicKnobY = 270;
constexpr float kSoundKnobY = 166;
// Effects are turned down, not off, while the sound switch is off.
constexpr float kQuietEffects = 0.01f;

using kit::forever;
using kit::sequence;
using kit::wait;

// The turn is relative to the angle the sprite has when the step starts. A loop therefore ends at
// its starting angle only if its degrees add up to zero or to a full turn, as the knife's 30, -30,
// 30, -30 do.
Action* rock(double seconds, float degrees) {
    return eng::RotateBy::create(seconds, degrees);
}
// The file name is captured by copy because the action runs long after the caller's string is
// gone. The sprite is captured as a bare pointer; the callers here run the action on that same
// sprite.
Action* pictureChange(eng::Sprite* sprite, const std::string& file) {
    return eng::CallFunc::create([sprite, file] { sprite->setTexture(file); });
}
// 0.9 of a scale, taken in double precision and stored as a float.
float ninetyPercent(float scale) {
    return static_cast<float>(0.9 * scale);
}

eng::SettingsStore& settings() {
    return eng::Director::instance().settings();
}
eng::AudioPlayer& audio() {
    return eng::Director::instance().audio();
}

// Starts the tune from the top, also after a pause, so switching the music off and on again does
// not resume it where it stopped.
void restartMusic() {
    audio().stopBackgroundMusic();
    audio().playBackgroundMusic(kMusic, true);
}

// The knob slides to the other end while its picture changes halfway.
void slideKnob(eng::Sprite* knob, bool turnOn) {
    // The y is read from the knob, so one function serves both switches. Callers stop the knob's
    // earlier actions first, or two slides would drive its position at once.
    const float y = knob->getPositionY();
    // The knob first jumps to the end it is leaving, so the slide covers the full way even if an
    // earlier one was cut short. Turning on starts at 445 and ends at 320.
    knob->setPosition(turnOn ? kKnobOffX : kKnobOnX, y);
    // Both branches start together: the picture changes at 0.15 s, half of the 0.3 s slide.
    knob->runAction(eng::Spawn::create(
        {sequence({wait(0.15), pictureChange(knob, turnOn ? kSwitchOn : kSwitchOff)}),
         sequence({eng::MoveTo::create(0.3, {turnOn ? kKnobOnX : kKnobOffX, y}),
                   eng::FadeIn::create(0.01)})}));
}

// A prop group's root scale: a, with the table's stretch undone so the props
// keep their shape on wide and tall windows.
Vec2 propScale(double a, Vec2 unstretch) {
    // The product is taken in double and rounded once per axis. With a = 0.4 and an unstretch of
    // {1, 0.5} the scale is {0.4, 0.2}.
    return {static_cast<float>(a * unstretch.x), static_cast<float>(a * unstretch.y)};
}

// The position is in the table picture's coordinates. Parts added to the returned root use the
// root's own picture coordinates and inherit its scale, so a group can be moved or resized here
// without touching its parts.
eng::Sprite* addGroup(eng::Node* table, const std::string& file, Vec2 local, double a,
                      Vec2 unstretch) {
    eng::Sprite* root = eng::Sprite::create(file);
    root->setPosition(local);
    const Vec2 scale = propScale(a, unstretch);
    root->setScale(scale.x, scale.y);
    table->addChild(root);
    return root;
}
}  // namespace

MainMenu* MainMenu::create() {
    return createLayer<MainMenu>();
}

// Must name the same picture that build() passes to addFullScreen, which is why both use the
// constant; another name would load a texture the menu does not show.
void MainMenu::prefetchPictures() {
    // The cache keeps it, so the menu's sprite takes this very texture.
    eng::Director::instance().textureCache().get(kBackground);
}

eng::Scene* MainMenu::createScene() {
    return createSceneWith<MainMenu>();
}

bool MainMenu::build() {
    style.banner = Banner::Hide;
    style.onBackKey = [] { eng::Director::instance().end(); };
    style.particle = {50, true, 3.0};

    addFullScreen(kBackground);
    addTitle();
    addButtons();
    addTable();
    addSettingsPopup();
    // Needs the knobs that addSettingsPopup has just made.
    applyStoredSettings();
    awaitGesture(kit::Gesture::tap(playButton));
    return true;
}

// --- layout: title and buttons ------------------------------------------------

void MainMenu::addTitle() {
    titleSprite = addSprite(this, "MainScreen_title.png", stretched({390, 1250}), factorMin);
    addSprite(titleSprite, "MainScreen_bread.png", {436, 129});
    addSprite(titleSprite, "MainScreen_bread.png", {396, 129});
    eng::Sprite* knife = addSprite(titleSprite, "MainScreen_knife.png", {486, 79});
    // The knife turns about its lower right corner instead of its middle.
    knife->setAnchorPoint({1, 0});
    addSprite(titleSprite, "MainScreen_Omlette.png", {121, 121});

    // The title drops from y 1250 to 935, bounces up to 955 and settles at 935. This runs beside
    // the endless scaling below, since one changes only the position and the other only the scale.
    titleSprite->runAction(sequence({eng::MoveTo::create(0.3, stretched({390, 935})),
                                     eng::MoveTo::create(0.1, stretched({390, 955})),
                                     eng::MoveTo::create(0.1, stretched({390, 935}))}));
    // Height and width shrink to nine tenths in turn. The targets are absolute, so each must
    // include factorMin or the title would lose its fit to the window.
    titleSprite->runAction(forever({eng::ScaleTo::create(1.5, factorMin, ninetyPercent(factorMin)),
                                    eng::ScaleTo::create(1.5, ninetyPercent(factorMin), factorMin),
                                    eng::ScaleTo::create(1.5, factorMin, factorMin)}));
    knife->runAction(
        forever({wait(3), rock(0.5, 30), rock(0.5, -30), rock(0.5, 30), rock(0.5, -30)}));
}

void MainMenu::addButtons() {
    playButton = addSprite(this, "MainScreen_play_btn.png", stretched({320, 605}), factorMin);
    playButton->runAction(forever({eng::ScaleTo::create(1.35, ninetyPercent(factorMin), factorMin),
                                   eng::ScaleTo::create(1.45, factorMin, ninetyPercent(factorMin)),
                                   eng::ScaleTo::create(1.5, factorMin, factorMin)}));
    // A separate loop of 4 + 1 + 3 = 8 s beside the scaling loop of 1.35 + 1.45 + 1.5 = 4.3 s, so
    // the spin meets the pulse at a different point each time. A full 360 degrees leaves the
    // button upright.
    playButton->runAction(forever({wait(4), rock(1, 360), wait(3)}));

    likeButton = addSprite(this, "MainScreen_like_btn.png", stretched({-75, 885}), factorMin);
    // Slides in from beyond the left edge, overshoots to x 80 and settles at 65.
    likeButton->runAction(sequence({eng::MoveTo::create(0.5, stretched({80, 885})),
                                    eng::MoveTo::create(0.1, stretched({65, 885}))}));

    settingsButton =
        addSprite(this, "MainScreen_Setting_btn.png", stretched({65, 1355}), factorMin);
    settingsButton->runAction(sequence({eng::MoveTo::create(0.5, stretched({65, 985})),
                                        eng::MoveTo::create(0.1, stretched({65, 1000}))}));
}

// --- layout: the kitchen counter ------------------------------------------------

void MainMenu::addTable() {
    tableSprite = addSprite(this, "MainScreen_table.png", stretched({320, 215}));
    tableSprite->setScale(factorX, factorY);
    // The table is scaled differently in x and y, and its children inherit that. Each group root
    // takes this correction, so a new prop group needs it too.
    const Vec2 unstretch = kit::undoStretch(factorX, factorY, factorMin);
    addToaster(unstretch);
    addEggBowl(unstretch);
    addStove(unstretch);
    addJuiceMaker(unstretch);
    addVegetablePlate(unstretch);
    addBurger(unstretch);
}

void MainMenu::addToaster(Vec2 unstretch) {
    eng::Sprite* shadow = addGroup(tableSprite, "TosterMakerScreen_plate_tost_shadow.png",
                                   {135, 345}, 0.35, unstretch);
    shadow->setOpacity(200);
    // The order of adding is the layering: each slice of toast goes in between two toaster parts,
    // so the later part covers its lower end as it rises and sinks.
    eng::Sprite* toaster = addSprite(shadow, "TosterMakerScreen_Toaster_part_1.png", {100, 100});
    eng::Sprite* backToast = addSprite(toaster, "TosterMakerScreen_Tost_in_toster.png", {185, 360});
    backToast->runAction(forever(
        {eng::MoveTo::create(1, {185, 390}), eng::MoveTo::create(1, {185, 360}), wait(2.5)}));
    addSprite(toaster, "TosterMakerScreen_Toaster_part_2.png", {250, 160});
    eng::Sprite* frontToast =
        addSprite(toaster, "TosterMakerScreen_Tost_in_toster.png", {185, 280});
    // This loop lasts 5 s and the back slice's 4.5 s, so the front slice rises 0.5 s later in the
    // first round, 1 s in the second and 1.5 s in the third.
    frontToast->runAction(forever({wait(0.5), eng::MoveTo::create(1, {185, 310}),
                                   eng::MoveTo::create(1, {185, 280}), wait(2.5)}));
    addSprite(toaster, "TosterMakerScreen_Toaster_part_3.png", {250, 160});
    addSprite(toaster, "TosterMakerScreen_Toster_btn.png", {140, 110});
    addSprite(toaster, "TosterMakerScreen_Toster_btn2.png", {365, 170});
}

void MainMenu::addEggBowl(Vec2 unstretch) {
    eng::Sprite* bowl =
        addGroup(tableSprite, "VegitableCutting_egg_bwol.png", {150, 220}, 0.65, unstretch);
    eng::Sprite* egg = addSprite(bowl, "VegitableCutting_eggFull.png", {170, 100});
    egg->runAction(forever({wait(2), rock(0.35, -15), rock(0.5, 15), rock(0.5, -15), wait(2)}));
    eng::Sprite* tiltedEgg = addSprite(bowl, "VegitableCutting_eggFull1.png", {70, 100});
    tiltedEgg->setRotation(-10);
    // The four turns cancel out, so each round ends at the starting tilt of -10 degrees.
    tiltedEgg->runAction(
        forever({wait(2), rock(0.5, 15), rock(0.5, -15), rock(0.5, 15), rock(0.5, -15), wait(2)}));
    addSprite(bowl, "VegitableCutting_egg_bowl_top_part.png", {123, 65});
}

void MainMenu::addStove(Vec2 unstretch) {
    // The table already carries the window's scale; the stove adds only its own.
    stoveSprite = addGroup(tableSprite, "SoupScreen_stove.png", {380, 240}, 0.4, unstretch);
    style.smokeParent = stoveSprite;
    addSprite(stoveSprite, "SoupScreen_Bowl_back_part.png", {300, 420}, 1.125f);
    eng::Sprite* soup = addSprite(stoveSprite, "SoupScreen_soup.png", {302, 450});
    soup->setScale(1.19f, 1.06f);
    // The soup shrinks to 85% of its resting scale, first in width (1.19 to 1.0115), then in
    // height (1.06 to 0.901). A new resting scale needs new targets here as well.
    soup->runAction(forever({eng::ScaleTo::create(0.8, 1.0115f, 1.06f),
                             eng::ScaleTo::create(0.8, 1.19f, 0.901f),
                             eng::ScaleTo::create(0.8, 1.19f, 1.06f)}));

    // In the stove picture's coordinates. The lid's place, the end of its lift and the smoke all
    // use this one point.
    const Vec2 lidHome{312, 485};
    eng::Sprite* lid = addSprite(stoveSprite, "SoupScreen_Soup_bowl_top_part.png", lidHome, 1.125f);
    // One round is ten turns of 0.15 s, a 2 s rest and two moves of 0.65 s: 1.5 + 2 + 1.3 = 4.8 s.
    // The ten turns are five cancelling pairs, so the lid is level when it lifts.
    std::vector<Action*> rattleAndLift;
    for (int i = 0; i < 10; ++i) rattleAndLift.push_back(rock(0.15, i % 2 == 0 ? -10 : 10));
    rattleAndLift.push_back(wait(2));
    rattleAndLift.push_back(eng::MoveTo::create(0.65, {212, 585}));
    rattleAndLift.push_back(eng::MoveTo::create(0.65, lidHome));
    lid->runAction(eng::RepeatForever::create(eng::Sequence::create(rattleAndLift)));
    // Also 4 + 0.8 = 4.8 s a round, to stay in step with the lid. The smoke comes at 4 s, just
    // before the lid reaches its top at 4.15 s. Change the timing of both loops together.
    lid->runAction(forever(
        {wait(4), eng::CallFunc::create([this, lidHome] { smoke(lidHome, "smoke1.plist"); }),
         wait(0.8)}));
    addSprite(stoveSprite, "SoupScreen_bowl_top_part.png", {315, 355}, 1.125f);
}

void MainMenu::addJuiceMaker(Vec2 unstretch) {
    constexpr double a = 0.4;
    eng::Sprite* base =
        addGroup(tableSprite, "JuiceMakerScreen_bottom_part.png", {670, 330}, a, unstretch);
    // Scaling from the middle of the bottom edge keeps the foot still on the table while the
    // height shakes.
    base->setAnchorPoint({0.5f, 0});
    // The same a and unstretch that addGroup used, so every shake returns to exactly the scale the
    // group was given.
    const Vec2 rest = propScale(a, unstretch);
    // 98.5% of the resting height: 0.4 becomes 0.394 when unstretch.y is 1.
    const auto pressedY = static_cast<float>(a * unstretch.y * 0.985);
    base->runAction(forever(
        {eng::ScaleTo::create(0.1, rest.x, pressedY), eng::ScaleTo::create(0.1, rest.x, rest.y)}));
    eng::Sprite* button = addSprite(base, "JuiceMakerScreen_btn2.png", {145, 99});
    // Runs once, not in a loop: the other picture shows for 5 s after the menu is built, then the
    // first one returns for good.
    button->runAction(sequence({pictureChange(button, "JuiceMakerScreen_btn_1.png"), wait(5),
                                pictureChange(button, "JuiceMakerScreen_btn2.png")}));
    addSprite(base, "JuiceMakerScreen_Bowl_Bak_part.png", {145, 426});
    eng::Sprite* juice = addSprite(base, "JuiceMakerScreen_Juice_1.png", {165, 430});
    std::vector<std::string> frames;
    for (int i = 1; i <= 5; ++i) {
        // assets: "JuiceMakerScreen_Juice_%d.png" %d=1..5
        frames.push_back("JuiceMakerScreen_Juice_" + std::to_string(i) + ".png");
    }
    // The inner Repeat must be finite, because an endless one would never let the sequence reach
    // its wait.
    juice->runAction(forever({eng::Repeat::create(eng::Animate::create(frames, 0.2), 3), wait(3)}));
    addSprite(base, "JuiceMakerScreen_Bowl_top_part.png", {145, 426});
    addSprite(base, "JuiceMakerScreen_Mixer_top_part.png", {130, 564});
}

void MainMenu::addVegetablePlate(Vec2 unstretch) {
    eng::Sprite* plate =
        addGroup(tableSprite, "JuiceMakerScreen_Plate.png", {550, 340}, 0.4, unstretch);
    addSprite(plate, "SoupScreen_Vegitable.png", {155, 113});
}

void MainMenu::addBurger(Vec2 unstretch) {
    eng::Sprite* plate =
        addGroup(tableSprite, "BurgerMakerScreen_plate.png", {630, 220}, 0.27, unstretch);
    eng::Sprite* bun = addSprite(plate, "BurgerMakerScreen_Burger_part_4.png", {270, 80}, 1.03f);
    // Anchored at its bottom edge, the bun is squashed down onto the plate. The other layers are
    // its children and are squashed with it.
    bun->setAnchorPoint({0.5f, 0});
    bun->runAction(
        forever({eng::ScaleTo::create(0.2, 1, 0.9f), eng::ScaleTo::create(0.2, 1, 1),
                 eng::ScaleTo::create(0.2, 1, 0.9f), eng::ScaleTo::create(0.2, 1, 1), wait(2.5)}));
    // The layers sit where the burger maker stacks them.
    addSprite(bun, "BurgerMakerScreen_Burger_part_2.png", {218, 185}, 0.965f);
    addSprite(bun, "BurgerMakerScreen_Burger_part_3.png", {218, 170}, 0.965f);
    eng::Sprite* tomato = addSprite(bun, "BurgerMakerScreen_Burger_part_5.png", {135, 200}, 1.15f);
    // Placed in the tomato's coordinates, so the scales multiply: 1.15 x 1.15 = 1.3225 relative to
    // the bun.
    addSprite(tomato, "BurgerMakerScreen_Burger_part_6.png", {245, 85}, 1.15f);
    addSprite(bun, "BurgerMakerScreen_Burger_part_7.png", {218, 215});
    addSprite(bun, "BurgerMakerScreen_Burger_part_8.png", {218, 305});
}

// --- layout: settings popup -------------------------------------------------------

void MainMenu::addSettingsPopup() {
    // Order 500 puts the dimmer over the menu, and the popup at 501 lies over the dimmer. The 501
    // of the popup's parts counts only among themselves.
    dimLayer = addFullScreen("Back_bg.png", 500);
    dimLayer->setOpacity(240);
    dimLayer->setVisible(false);

    settingsPopup = addSprite(this, "Mainscreen_Screensetting_popup.png", stretched({320, 568}),
                              factorMin, 501);
    settingsPopup->setVisible(false);
    musicTrack = addSprite(settingsPopup, "Mainscreen_Screentoggle.png", {380, 275}, 1, 501);
    soundTrack = addSprite(settingsPopup, "Mainscreen_Screentoggle.png", {380, 165}, 1, 501);
    // Transparent rather than removed, because touchPopup tests the tracks' boxes, which span the
    // whole switch and not just the knob.
    for (eng::Sprite* track : {musicTrack, soundTrack}) {
        track->setOpacity(0);
        track->setTag(1);
    }
    // Both knobs start at the on end with the on picture, so applyStoredSettings has to move only
    // those whose switch is stored as off.
    musicKnob = addSprite(settingsPopup, kSwitchOn, {kKnobOnX, kMusicKnobY}, 1, 501);
    soundKnob = addSprite(settingsPopup, kSwitchOn, {kKnobOnX, kSoundKnobY}, 1, 501);
    okButton = addSprite(settingsPopup, "Mainscreen_Screenok_btn.png", {295, 35}, 1, 501);
}

// Each showing puts the knobs where the stored switches are and restarts the
// music from its beginning when it is on.
void MainMenu::applyStoredSettings() {
    // The knob is put straight at the place and picture that slideKnob would end on when turning
    // off, without a slide on arrival.
    if (!settings().getBool("All_Sound")) {
        audio().setEffectsVolume(kQuietEffects);
        soundKnob->stopAllActions();
        soundKnob->setPosition(kKnobOffX, kSoundKnobY);
        soundKnob->setTexture(kSwitchOff);
    }
    if (settings().getBool("BG_Sound")) {
        restartMusic();
    } else {
        musicKnob->stopAllActions();
        musicKnob->setPosition(kKnobOffX, kMusicKnobY);
        musicKnob->setTexture(kSwitchOff);
    }
}

// --- touch rules ------------------------------------------------------------------

void MainMenu::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    touchPoint = layerPointOf(touches);
    // The popup is modal: while it is visible no touch reaches the buttons under it. Its controls
    // have boxes in popup coordinates, so the point goes from layer to world to popup space first.
    if (settingsPopup->isVisible()) {
        touchPopup(settingsPopup->convertToNodeSpace(convertToWorldSpace(touchPoint)));
        return;
    }
    TouchOnSprite();
    // The buttons are direct children of the layer, so their boxes can be compared with the layer
    // point without converting it.
    if (likeButton->getBoundingBox().containsPoint(touchPoint)) {
        playSound("ClickOnButton.mp3");
        InterfaceJNI::RateGame();
    } else if (settingsButton->getBoundingBox().containsPoint(touchPoint)) {
        openPopup();
    }
}

void MainMenu::onTouchesMoved(const std::vector<eng::Touch*>& touches) {
    // The result is not stored, so touchPoint stays where the touch began.
    layerPointOf(touches);
}

void MainMenu::onTouchesEnded(const std::vector<eng::Touch*>& touches) {
    layerPointOf(touches);
}

void MainMenu::TouchOnSprite() {
    // The step test keeps a second tap during the 1.5 s delay from queuing another scene change.
    if (step != Step::WaitingForPlay || !playButton->getBoundingBox().containsPoint(touchPoint))
        return;
    playSound("next.mp3");
    step = Step::GoingToTheList;
    awaitGesture(kit::Gesture::none());
    burst(playButton->getPosition(), "Balloon1_Tapping.plist");
    // The wait leaves time for the burst to be seen before the scene is replaced.
    playButton->runAction(sequence({wait(1.5), eng::CallFunc::create(this, &MainMenu::Call_Baby)}));
}

void MainMenu::Call_Baby() {
    SceneManager::ReplaceOrRun(&LevelScreen::createScene);
}

// Expects a point in popup coordinates. At most one control answers a touch, and a touch beside
// all three leaves the popup open and unchanged.
void MainMenu::touchPopup(Vec2 popupPoint) {
    if (musicTrack->getBoundingBox().containsPoint(popupPoint))
        toggleMusic();
    else if (soundTrack->getBoundingBox().containsPoint(popupPoint))
        toggleSound();
    else if (okButton->getBoundingBox().containsPoint(popupPoint))
        closePopup();
}

void MainMenu::toggleMusic() {
    playSound("MenuOpen.mp3");
    // Read before the store is changed: the old value decides between pausing and restarting, and
    // its opposite is both stored and shown by the knob.
    const bool wasOn = settings().getBool("BG_Sound");
    musicKnob->stopAllActions();
    settings().setBool("BG_Sound", !wasOn);
    if (wasOn)
        audio().pauseBackgroundMusic();
    else
        restartMusic();
    slideKnob(musicKnob, !wasOn);
}

void MainMenu::toggleSound() {
    playSound("MenuOpen.mp3");
    const bool wasOn = settings().getBool("All_Sound");
    soundKnob->stopAllActions();
    settings().setBool("All_Sound", !wasOn);
    // Switching off lowers the volume to 0.01 and switching on restores it to 1; playSound is
    // called the same way in both states.
    audio().setEffectsVolume(wasOn ? kQuietEffects : 1.0f);
    slideKnob(soundKnob, !wasOn);
}

void MainMenu::closePopup() {
    playSound("Button_Effect.mp3");
    okButton->stopAllActions();
    // Stopping a pulse midway can leave the button anywhere between 0.9 and 1, so the scale is
    // reset before the new pulse.
    okButton->setScale(1);
    okButton->runAction(
        sequence({eng::ScaleTo::create(0.25, 0.9f), eng::ScaleTo::create(0.25, 1)}));
    // The popup and the dimmer use the same 0.4 s wait so that they vanish together. Until then
    // the popup is visible and still takes the touches.
    settingsPopup->runAction(sequence({wait(0.4), eng::Hide::create()}));
    dimLayer->runAction(sequence({wait(0.4), eng::Hide::create()}));
    // Once play has been tapped no gesture may be awaited again, so the play button is offered
    // only if the menu is still waiting for it.
    if (step == Step::WaitingForPlay) awaitGesture(kit::Gesture::tap(playButton));
}

void MainMenu::openPopup() {
    settingsButton->runAction(sequence({eng::ScaleTo::create(0.15, ninetyPercent(factorMin)),
                                        eng::ScaleTo::create(0.15, factorMin)}));
    playSound("Button_Effect.mp3");
    // Set while the popup is still hidden, so that it grows from nothing once shown.
    settingsPopup->setScale(0);
    dimLayer->runAction(sequence({wait(0.25), eng::Show::create()}));
    settingsPopup->runAction(
        sequence({wait(0.25), eng::Show::create(), eng::ScaleTo::create(0.15, factorMin)}));
    // The 0.4 s wait matches the popup's 0.25 s delay plus 0.15 s of growing, so the button pulses
    // only when the popup has its full size.
    okButton->runAction(
        sequence({wait(0.4), eng::ScaleTo::create(0.15, 0.9f), eng::ScaleTo::create(0.15, 1)}));
    awaitGesture(kit::Gesture::tap(okButton));
}
