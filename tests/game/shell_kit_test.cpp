#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/events/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/services/AudioPlayer.h"
#include "scenes/common/SceneKit.h"
#include "tests/support/GameHarness.h"

namespace {

// The smallest scene on the kit: it remembers where its touches landed.
class KitProbe : public kit::SceneKit {
public:
    static KitProbe* create() { return createLayer<KitProbe>(); }
    bool build() override { return true; }
    void onTouchesBegan(const std::vector<eng::Touch*>& touches) override { touch(touches); }
    void onTouchesMoved(const std::vector<eng::Touch*>& touches) override { touch(touches); }
    void touch(const std::vector<eng::Touch*>& touches) {
        touched = layerPointOf(touches);
        wasTouched = true;
    }
    bool wasTouched = false;
    eng::Vec2 touched;
};

struct Kit : ::testing::Test {
    KitProbe& open() {
        game.start(kit::SceneKit::createSceneWith<KitProbe>());
        KitProbe* kit = game.runningLayer<KitProbe>();
        if (!kit) throw std::logic_error("the probe scene did not open");
        return *kit;
    }
    testing_support::GameHarness game;
};

TEST(KitScaling, FactorsAndCentringOffsetsFollowTheWindow) {
    struct Case {
        eng::Size window;
        float factorX, factorY, factorMin;
        float offset;  // design x = 0 in pixels
    };
    const Case cases[] = {
        {{640, 1136}, 1, 1, 1, 0},
        {{1080, 1920}, 1.6875f, 1.6901408f, 1.6875f, 0},
        {{1536, 2048}, 2.4f, 1.8028169f, 1.8028169f, 191.0986f},
    };
    for (const Case& c : cases) {
        testing_support::GameHarness game(c.window);
        game.start(kit::SceneKit::createSceneWith<KitProbe>());
        KitProbe* kit = game.runningLayer<KitProbe>();
        ASSERT_NE(kit, nullptr);
        EXPECT_FLOAT_EQ(kit->factorX, c.factorX);
        EXPECT_FLOAT_EQ(kit->factorY, c.factorY);
        EXPECT_FLOAT_EQ(kit->factorMin, c.factorMin);
        EXPECT_EQ(kit->stretched({640, 1136}), eng::Vec2(c.window.width, c.window.height));
        EXPECT_NEAR(kit->centred({0, 0}).x, c.offset, 0.01) << c.window.width;
        EXPECT_NEAR(kit->centred({100, 200}).y, 200 * c.factorMin, 0.01);
        // The uniformly scaled canvas sits centred on the wider window.
        if (c.window.width == 1536) {
            EXPECT_NEAR(kit->centred({640, 0}).x, 1344.9, 0.1);
        }
    }
}

// Where the rotation starts ("loadSound", "RandomSound"; absent when empty),
// what one RandomSound call plays and what is stored afterwards.
struct PraiseCase {
    std::optional<int> loadSound, voice;
    std::vector<std::string> played;
    int loadSoundAfter;
    std::optional<int> voiceAfter;
};

TEST(PraiseRotation, AlternatesWithTheParticleSoundAndWrapsAfterTheLastVoice) {
    const PraiseCase cases[] = {
        {std::nullopt, std::nullopt, {"awesome.mp3"}, 1, 1},
        {1, 5, {"particle.mp3"}, 0, 5},
        {0, 13, {"wonderful.mp3"}, 1, 14},
        {0, 22, {"Dressup Awsome1.mp3"}, 1, 23},
        {0, 23, {"woderful.mp3"}, 1, 0},
        {0, 24, {}, 1, 24},
        {0, -1, {}, 1, -1},
    };
    for (const PraiseCase& c : cases) {
        testing_support::GameHarness game;
        game.start(kit::SceneKit::createSceneWith<KitProbe>());
        if (c.loadSound) game.settings().setInteger("loadSound", *c.loadSound);
        if (c.voice) game.settings().setInteger("RandomSound", *c.voice);
        game.runningLayer<KitProbe>()->playPraise();
        const std::string where = "loadSound " + std::to_string(c.loadSound.value_or(-9)) +
                                  ", RandomSound " + std::to_string(c.voice.value_or(-9));
        EXPECT_EQ(game.audio().effectsPlayed(), c.played) << where;
        EXPECT_EQ(game.settings().getInteger("loadSound"), c.loadSoundAfter) << where;
        EXPECT_EQ(game.settings().contains("RandomSound"), c.voiceAfter.has_value()) << where;
        if (c.voiceAfter) {
            EXPECT_EQ(game.settings().getInteger("RandomSound"), *c.voiceAfter) << where;
        }
    }
}

TEST_F(Kit, TwoPraisesInARowPlayTheVoiceAndTheParticleSoundOnceEach) {
    KitProbe* kit = &open();
    kit->playPraise();
    kit->playPraise();
    kit->playPraise();
    EXPECT_EQ(game.audio().effectsPlayed(),
              (std::vector<std::string>{"awesome.mp3", "particle.mp3", "Dressup Aha.mp3"}));
    for (const auto& event : game.audio().events()) EXPECT_FALSE(event.loop);
}

TEST_F(Kit, OnlyTheBackKeyGoesBack) {
    open();
    EXPECT_EQ(game.hostCalls(), std::vector<std::string>{"BannerShow_Header"});
    for (int key : {4, 5, 7, 66}) {
        game.director().eventDispatcher().keyPressed(key);
        game.director().eventDispatcher().keyReleased(key);
    }
    EXPECT_EQ(game.hostCalls().size(), 1u);
    game.pressBack();
    EXPECT_EQ(game.hostCalls(), (std::vector<std::string>{"BannerShow_Header", "GoBack"}));
}

TEST_F(Kit, TouchesArriveInLayerCoordinatesFromTheFirstFingerOnly) {
    KitProbe* kit = &open();
    kit->setPosition(100, 50);
    game.press({300, 1136 - 400});
    ASSERT_TRUE(kit->wasTouched);
    EXPECT_EQ(kit->touched, eng::Vec2(200, 350));
    game.director().eventDispatcher().touchBegan(7, {10, 10});
    game.director().eventDispatcher().touchMoved(7, {20, 20});
    EXPECT_EQ(kit->touched, eng::Vec2(200, 350)) << "a second finger changed the touch point";
    game.release({300, 1136 - 400});
}

TEST_F(Kit, DisabledTouchesReachNoHandler) {
    KitProbe* kit = &open();
    kit->setTouchEnabled(false);
    game.tap({10, 10});
    EXPECT_FALSE(kit->wasTouched);
    kit->setTouchEnabled(true);
    game.tap({10, 10});
    EXPECT_TRUE(kit->wasTouched);
}

TEST_F(Kit, AParticleBurstSitsOnTheLayerScaledAndGoesAfterItsTime) {
    KitProbe* kit = &open();
    kit->burst({100, 200}, "starSuccess.plist");
    const eng::RefPtr<eng::ParticleSystem> burst = kit->lastParticle;
    ASSERT_TRUE(burst);
    EXPECT_EQ(burst->getParent(), kit);
    EXPECT_EQ(burst->getLocalZOrder(), 50);
    EXPECT_EQ(burst->getPosition(), eng::Vec2(100, 200));
    EXPECT_FLOAT_EQ(burst->getScale(), kit->factorMin);
    game.stepSeconds(2.9);
    EXPECT_EQ(burst->getParent(), kit);
    game.stepSeconds(0.2);
    EXPECT_EQ(burst->getParent(), nullptr);
    EXPECT_EQ(kit->lastParticle, nullptr) << "the pointer outlived its burst";
}

TEST_F(Kit, ANewerBurstStaysTheLastWhenAnOlderOneGoes) {
    KitProbe* kit = &open();
    kit->burst({100, 200}, "starSuccess.plist");
    game.stepSeconds(1.5);
    kit->burst({300, 200}, "starSuccess.plist");
    eng::ParticleSystem* newer = kit->lastParticle;
    game.stepSeconds(1.6);  // the first burst has gone
    EXPECT_EQ(kit->lastParticle, newer);
}

TEST_F(Kit, AHandOffRunsOnceHoweverOftenItIsAskedFor) {
    KitProbe* kit = &open();
    kit->awaitGesture(kit::Gesture::tap(kit));
    int handOffs = 0;
    for (int i = 0; i < 3; ++i) kit->handOff([&] { ++handOffs; });
    EXPECT_EQ(handOffs, 1);
    EXPECT_TRUE(kit->hasHandedOff());
    EXPECT_EQ(kit->awaitedGesture().kind, kit::Gesture::Kind::None)
        << "a finished scene waits for nothing";
}

// A loop stops when the scene leaves the screen, however it leaves: covered
// by the next scene of the story, or popped while a finger is still down.
TEST(KitLoops, LoopingSoundsStopWhenTheSceneLeaves) {
    using Kind = eng::RecordingAudioPlayer::Kind;
    for (const bool popped : {false, true}) {
        testing_support::GameHarness game;
        game.start(kit::SceneKit::createSceneWith<KitProbe>(),
                   popped ? kit::SceneKit::createSceneWith<KitProbe>() : nullptr);
        const eng::RefPtr<KitProbe> kit = game.runningLayer<KitProbe>();
        ASSERT_TRUE(kit);
        game.press({10, 10});
        const unsigned rub = kit->playLoop("towel_rub.mp3");
        const unsigned spray = kit->playLoop("Mask.mp3");
        kit->stopLoop(spray);
        if (popped)
            game.director().popToRootScene();
        else
            game.director().pushScene(kit::SceneKit::createSceneWith<KitProbe>());
        game.stepFrames(2);
        std::vector<unsigned> stops;
        for (const auto& event : game.audio().events())
            if (event.kind == Kind::EffectStop) stops.push_back(event.id);
        EXPECT_EQ(stops, (std::vector<unsigned>{spray, rub})) << (popped ? "popped" : "covered");
        EXPECT_TRUE(kit->runningLoops().empty());
    }
}

}  // namespace
