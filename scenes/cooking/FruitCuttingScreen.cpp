/*
 * Runs a scene in which fruit is cut, tipped into a mixer, blended and poured into a glass. The
 * shared `cutting` helper handles the cutting and calls Call_Mixer when it is done; from there
 * `step` alternates between steps that wait for a tap and steps that play an animation.
 * onTouchesBegan accepts a tap only in the matching waiting step and starts the animation, whose
 * end calls HandMoveCall to open the next wait. The mixer's sprites exist only once Call_Mixer has
 * run, so code that uses them must not be reached during the cutting. The last animation hands
 * over to the story.
 */
#include "scenes/cooking/FruitCuttingScreen.h"

#include <string>

#include "app/Story.h"
#include "engine/actions/Intervals.h"
#include "engine/director/Director.h"
#include "engine/events/Touch.h"
#include "engine/nodes/Scene.h"
#include "engine/services/AudioPlayer.h"
#include "scenes/common/KitActions.h"

using eng::Vec2;

namespace {
constexpr const char* kToolSound = "10 - tools selcet.mp3";
constexpr const char* kButtonUpPicture = "JuiceMakerScreen_btn2.png";
constexpr const char* kJuiceFrame1 = "JuiceMakerScreen_Juice_1.png";

// The four pieces on the plate, inside its rim, and their flight into the jar
// (plate pixels): after a wait, over the jar, then down into it; two play the
// tool sound.
struct Piece {
    const char* picture;
    Vec2 onPlate;
    float rotation;
    float scale;
    // The three times add up to the moment the piece vanishes: 0.7 + 0.3 + 0.3 = 1.3 s for the
    // first piece and 1.55 s for each of the others.
    double wait;
    double overJarSeconds;
    double intoJarSeconds;
    Vec2 intoJar;
    // Seconds counted from the piece's vanishing, not from the start of its flight; a negative
    // value means no sound.
    double soundAfter;
};
// Has to be negative, because 0 is a real delay: it plays the sound as soon as the piece is gone.
constexpr double kSilent = -1;
constexpr Vec2 kOverJar{420, 150};
constexpr std::array<Piece, 4> kPieces{{
    {"VegitableCutting_Grapes_Pices_1.png", {90, 145}, 0, 1.2f, 0.7, 0.3, 0.3, {450, 20}, 0},
    {"VegitableCutting_Grapes_Pices_2.png",
     {195, 135},
     0,
     1.2f,
     0.8,
     0.4,
     0.35,
     {450, 40},
     kSilent},
    {"VegitableCutting_Strawbery_Pices_2.png", {96, 74}, 95, 1.4f, 0.9, 0.3, 0.35, {450, 30}, 0.1},
    {"VegitableCutting_Strawbery_Pices_1.png",
     {190, 85},
     -145,
     1.4f,
     0.85,
     0.35,
     0.35,
     {450, 10},
     kSilent},
}};

// The fruit in the jar: where it lies (jar pixels), its scale and when it appears.
struct JarFruit {
    const char* picture;
    Vec2 at;
    float scale;
    // Equals the flight time of the piece with the same index in kPieces (1.3 s, then 1.55 s), so
    // the fruit shows in the jar just as the flying piece disappears. Change both tables together.
    double showAfter;
};
constexpr std::array<JarFruit, 4> kJarFruit{{
    {"JuiceMakerScreen_Firuts_parts_1.png", {150, 90}, 1, 1.3},
    {"JuiceMakerScreen_Firuts_parts_2.png", {85, 100}, 1, 1.55},
    {"JuiceMakerScreen_Firuts_parts_3.png", {75, 170}, 1.1f, 1.55},
    {"JuiceMakerScreen_Firuts_parts_4.png", {185, 185}, 1.15f, 1.55},
}};

constexpr kit::VesselLayers kJuiceGlass{
    "Juice_back_glass.png", "Juice_inside.png", "Juice_Top_glass_part.png", 188, {188, 203}};
// In mixer base pixels. It both places the jar and is passed to the pour, so the two stay in
// agreement.
constexpr Vec2 kJarHome{145, 426};
constexpr float kKnifeLiftHeight = 350;
}  // namespace

FruitCuttingScreen* FruitCuttingScreen::create() {
    return createLayer<FruitCuttingScreen>();
}

eng::Scene* FruitCuttingScreen::createScene() {
    return createSceneWith<FruitCuttingScreen>();
}

// The order matters: the pieces are children of the plate, so the plate comes first, and
// cutting.start takes pointers to the pieces, so they must exist by then.
bool FruitCuttingScreen::build() {
    addBannerPlaceholder();
    background = addFullScreen("Vegitable_Cuttingbg.png");
    addBackButton({65, 981}, 1000);
    cutting.addPlate();
    addPieces();
    cutting.addBoard();

    // Pairs each whole fruit with its two pieces by index: 0 and 1 are the grapes, 2 and 3 the
    // strawberry. Reordering kPieces would put the wrong pieces with a fruit.
    cutting.start({{{"VegitableCutting_Grapes_Full_1.png", "VegitableCutting_Grapes_Full_2.png",
                     pieces[0], pieces[1]},
                    {"VegitableCutting_Strawbery_Full_1.png",
                     "VegitableCutting_Strawbery_Full_2.png", pieces[2], pieces[3]}},
                   kKnifeLiftHeight,
                   [this] { Call_Mixer(); }});
    return true;
}

// Appends the pieces in the order of kPieces; tipPlateIntoJar relies on the shared index. It must
// run only once, since a second run would append four more.
void FruitCuttingScreen::addPieces() {
    for (const Piece& piece : kPieces) {
        eng::Sprite* sprite = addSprite(cutting.plate, piece.picture, piece.onPlate, piece.scale);
        sprite->setRotation(piece.rotation);
        sprite->setVisible(false);
        pieces.push_back(sprite);
    }
}

// --- the mixer -----------------------------------------------------------------------

void FruitCuttingScreen::Call_Mixer() {
    step = Step::MixerComing;
    cutting.clearAway();
    // The plate leaves to the left, is moved to its new height while hidden and comes back in.
    // That takes 0.65 + 0.01 + 0.55 + 0.65 = 1.86 s, while the mixer is in place after 1.0 s, so
    // the plate's arrival can open the next step.
    cutting.plate->runAction(
        kit::sequence({kit::moveTo(0.65, centred({-500, 680})), kit::hide(),
                       kit::moveTo(0.01, centred({-340, 245})), kit::wait(0.55), kit::show(),
                       kit::moveTo(0.65, centred({140, 245})),
                       kit::call(this, &FruitCuttingScreen::HandMoveCall)}));
    addMixer();
    mixerShadow->runAction(
        kit::sequence({kit::wait(0.35), kit::show(), kit::moveTo(0.65, centred({380, 465}))}));
    mixerBase->runAction(
        kit::sequence({kit::wait(0.35), kit::show(), kit::moveTo(0.65, centred({480, 300}))}));
}

void FruitCuttingScreen::addMixer() {
    mixerShadow =
        addSprite(this, "JuiceMakerScreen_Mixer_shadow.png", centred({750, 465}), factorMin);
    mixerShadow->setVisible(false);
    mixerBase =
        addSprite(this, "JuiceMakerScreen_bottom_part.png", centred({850, 300}), factorMin, 5);
    // Anchored at the bottom centre, so that the shaking in mix, which changes only the height,
    // leaves the foot of the mixer still.
    mixerBase->setAnchorPoint({0.5f, 0});
    mixerBase->setVisible(false);
    mixerButton = addSprite(mixerBase, kButtonUpPicture, {145, 99});
    jar = addSprite(mixerBase, "JuiceMakerScreen_Bowl_Bak_part.png", kJarHome);
    jarJuice = addSprite(jar, kJuiceFrame1, {155, 37});
    jarJuice->setAnchorPoint({0.5f, 0.1f});
    // Transparent instead of hidden, so that the FadeIn in mix can bring the juice up.
    jarJuice->setOpacity(0);
    for (std::size_t i = 0; i < kJarFruit.size(); ++i) {
        const JarFruit& fruit = kJarFruit[i];
        fruitParts[i] = addSprite(jar, fruit.picture, fruit.at, fruit.scale);
        fruitParts[i]->setVisible(false);
    }
    // Order 1 keeps the front glass over the juice and the fruit, which are drawn inside the jar.
    jarFront = addSprite(jar, "JuiceMakerScreen_Bowl_top_part.png", {134, 165}, 1, 1);
    pourStream = addSprite(jar, "FoodScreen_New_juice_flow_03.png", {-75, 295});
    kit::animateStream(pourStream, "FoodScreen_New_juice_flow_02.png",
                       "FoodScreen_New_juice_flow_03.png", "FoodScreen_New_juice_flow_01.png");
    lidShadow = addSprite(mixerBase, "JuiceMakerScreen_Mixer_top_part.png", {135, -110});
    lidShadow->setColor(eng::Color3B::black());
    lidShadow->setOpacity(65);
    // The lid is a child of the base, not of the jar, and starts below it. Hence taps on it are
    // tested in base pixels, and it does not follow the jar when that moves.
    lid = addSprite(mixerBase, "JuiceMakerScreen_Mixer_top_part.png", {130, -95});
}

// --- step driver -----------------------------------------------------------------------

void FruitCuttingScreen::HandMoveCall() {
    setTouchEnabled(true);
    switch (step) {
        case Step::MixerComing:
            step = Step::AwaitPlate;
            cutting.board->setLocalZOrder(5);
            cutting.pointBetween(kit::Gesture::tap(cutting.plate), {150, 35}, {185, 35}, 0.35);
            return;
        case Step::PlateTipping:
            step = Step::AwaitLid;
            cutting.pointBetween(kit::Gesture::tap(lid), {395, 0}, {430, 0}, 0.35);
            return;
        case Step::LidGoingOn:
            step = Step::AwaitButton;
            cutting.pointBetween(kit::Gesture::tap(mixerButton), {465, 160}, {420, 160}, 0.35);
            return;
        case Step::Mixing:
            step = Step::GlassComing;
            bringGlass();
            return;
        case Step::GlassComing:
            step = Step::AwaitPour;
            cutting.pointBetween(kit::Gesture::tap(jar), {465, 480}, {420, 480}, 0.35);
            return;
        case Step::Pouring:
            // No case answers HandedOver, so a late call or tap cannot hand over a second time.
            step = Step::HandedOver;
            handOff(story::next(StoryStep::AfterFruitCutting));
            return;
        default:
            return;
    }
}

// Plays the plate's tipping, the flight of the pieces and the fruit showing up in the jar side by
// side. Only the plate's callback moves the step on; the other two merely keep time with it.
void FruitCuttingScreen::tipPlateIntoJar() {
    awaitGesture(kit::Gesture::none());
    cutting.hideHand();
    cutting.tipPlate(925, 1, [this] { HandMoveCall(); });
    for (std::size_t i = 0; i < kPieces.size(); ++i) {
        const Piece& piece = kPieces[i];
        std::vector<eng::Action*> flight{
            kit::wait(piece.wait), kit::moveTo(piece.overJarSeconds, kOverJar),
            kit::moveTo(piece.intoJarSeconds, piece.intoJar), kit::hide()};
        // Added after the hide, so the delay starts there: the third piece vanishes at 1.55 s and
        // sounds at 1.65 s.
        if (piece.soundAfter >= 0)
            flight.push_back(kit::after(piece.soundAfter, [this] { playSound(kToolSound); }));
        pieces[i]->runAction(kit::sequence(flight));
    }
    for (std::size_t i = 0; i < fruitParts.size(); ++i)
        fruitParts[i]->runAction(kit::sequence({kit::wait(kJarFruit[i].showAfter), kit::show()}));
}

// Ends the mixing. The juice animation and the shaking repeat forever and may be stopped at any
// point, so picture and scale are set back by hand. Stopping the juice also ends its 2.5 s fade,
// so a kMixingSeconds below that would leave it partly transparent.
void FruitCuttingScreen::Call_TempChaneg() {
    jarJuice->stopAllActions();
    jarJuice->setTexture(kJuiceFrame1);
    mixerBase->stopAllActions();
    mixerBase->setScale(factorMin);
    mixerButton->setTexture(kButtonUpPicture);
    runAction(kit::call(this, &FruitCuttingScreen::HandMoveCall));
}

void FruitCuttingScreen::bringGlass() {
    awaitGesture(kit::Gesture::none());
    glass = bringVessel(*this, kJuiceGlass, factorMin * 0.55f, 480, [this] { HandMoveCall(); });
    // Cuts off the mixing sound that mix started.
    stopAllSounds();
}

// --- touch rules -----------------------------------------------------------------------

void FruitCuttingScreen::onTouchesBegan(const std::vector<eng::Touch*>& touches) {
    touchPoint = layerPointOf(touches);
    const Vec2 world = convertToWorldSpace(touchPoint);
    if (tapBackButton(touchPoint)) return;
    if (step == Step::Cutting) {
        cutting.touch(cutting.board->convertToNodeSpace(world));
        return;
    }
    // Relies on mixerBase being set in every step but Cutting; Call_Mixer changes the step and
    // creates the mixer in the same call, so no touch falls between.
    const Vec2 mixerPoint = mixerBase->convertToNodeSpace(world);
    switch (step) {
        case Step::AwaitPlate:
            if (cutting.plate->getBoundingBox().containsPoint(touchPoint)) tapPlate();
            return;
        case Step::AwaitLid:
            if (lid->getBoundingBox().containsPoint(mixerPoint)) putLidOn();
            return;
        case Step::AwaitButton:
            if (mixerButton->getBoundingBox().containsPoint(mixerPoint)) mix();
            return;
        case Step::AwaitPour:
            // The base's box does not include its children, so the jar is tested as well; a tap on
            // either one pours.
            if (jar->getBoundingBox().containsPoint(mixerPoint) ||
                mixerBase->getBoundingBox().containsPoint(touchPoint))
                pourIntoGlass();
            return;
        default:
            return;
    }
}

void FruitCuttingScreen::tapPlate() {
    step = Step::PlateTipping;
    playSound(kToolSound);
    tipPlateIntoJar();
}

// Lifts the lid straight up from y = -95 to 564 in base pixels. The shadow would stay behind on
// the table, so it is hidden first.
void FruitCuttingScreen::putLidOn() {
    step = Step::LidGoingOn;
    awaitGesture(kit::Gesture::none());
    cutting.hideHand();
    lidShadow->setVisible(false);
    playSound(kToolSound);
    lid->runAction(kit::sequence(
        {kit::moveTo(0.5, {130, 564}), kit::call(this, &FruitCuttingScreen::HandMoveCall)}));
}

// The mixer shakes while the fruit fades into juice; only the back button
// answers until it is done.
void FruitCuttingScreen::mix() {
    awaitGesture(kit::Gesture::none());
    cutting.hideHand();
    playSound("button_click.mp3");
    playSound("mixing.mp3");
    step = Step::Mixing;
    mixerButton->setTexture("JuiceMakerScreen_btn_1.png");
    jarJuice->runAction(eng::RepeatForever::create(eng::Animate::create(
        {kJuiceFrame1, "JuiceMakerScreen_Juice_2.png", "JuiceMakerScreen_Juice_3.png",
         "JuiceMakerScreen_Juice_4.png", "JuiceMakerScreen_Juice_5.png"},
        0.2)));
    // Runs beside the endless picture change, not after it, as a sequence would never get past a
    // step that repeats forever.
    jarJuice->runAction(eng::FadeIn::create(2.5));
    // The width stays at factorMin and only the height dips by 1.5 percent, five times a second.
    mixerBase->runAction(kit::forever({eng::ScaleTo::create(0.1, factorMin, factorMin * 0.985f),
                                       eng::ScaleTo::create(0.1, factorMin, factorMin)}));
    for (eng::Sprite* part : fruitParts) {
        part->runAction(eng::FadeOut::create(2.35));
        // Captures the sprite pointer and the flag by value, because the calls run long after this
        // loop has ended.
        const auto flipTo = [part](bool flipped) {
            return kit::call([part, flipped] { part->setFlippedX(flipped); });
        };
        // Three quick changes and a longer rest make one round of 3 * 0.15 + 0.65 = 1.1 s.
        part->runAction(
            kit::forever({flipTo(true), kit::wait(0.15), flipTo(false), kit::wait(0.15),
                          flipTo(true), kit::wait(0.15), flipTo(false), kit::wait(0.65)}));
    }
    // Timed on the layer, so that ending the mixing may stop everything on the juice.
    runAction(kit::after(kMixingSeconds, [this] { Call_TempChaneg(); }));
}

void FruitCuttingScreen::pourIntoGlass() {
    // The lid would stay hanging in the air when the jar moves away to pour.
    lid->setVisible(false);
    step = Step::Pouring;
    awaitGesture(kit::Gesture::none());
    cutting.hideHand();
    playSound("button_click.mp3");
    // The jar carries its juice and the stream along as children; the glass's liquid is passed in
    // as the part to be filled.
    kit::runPour(*this, {jar, {-20, 505}, -80, kJarHome, jarJuice, pourStream, glass.liquid});
    mixerBase->runAction(
        kit::sequence({kit::wait(2.25), kit::moveTo(0.45, centred({850, 300})), kit::hide()}));
    mixerShadow->runAction(
        kit::sequence({kit::wait(2.25), kit::moveTo(0.65, centred({850, 465})), kit::hide()}));
    // Base, shadow and glass all start at 2.25 s, so these waits belong together. The mixer is
    // gone by 2.9 s, and the glass calls HandMoveCall at 2.25 + 0.5 + 0.5 = 3.25 s, when the table
    // is clear.
    glass.back->runAction(
        kit::sequence({kit::wait(2.25),
                       kit::together({kit::moveTo(0.5, centred({320, 380})),
                                      kit::scaleTo(0.5, factorMin * 0.85f)}),
                       kit::wait(0.5), kit::call(this, &FruitCuttingScreen::HandMoveCall)}));
}

// Every action here starts on touch down, so drags and releases have nothing to do.
void FruitCuttingScreen::onTouchesMoved(const std::vector<eng::Touch*>& /*touches*/) {}

void FruitCuttingScreen::onTouchesEnded(const std::vector<eng::Touch*>& /*touches*/) {}
