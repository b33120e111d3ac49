/*
 * Drives input with made-up SDL events and compares what the running scene hears, written as text
 * lines, with the expected lines. InputRecorder sets up the scene and its listeners; the fixtures
 * derived from it differ in the route taken: PlatformQueue and ObservedPlatform push events into
 * SDL's queue and pump the shared platform, while Input hands them straight to an SdlInput of its
 * own. The tests at the end check the window and picture arithmetic alone, without events.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SdlInput.h"
#include "engine/platform/WindowFit.h"
#include "tests/platform/GlTestSupport.h"

using namespace eng;

namespace {

std::string touchLine(const char* phase, int id, Vec2 view) {
    return std::string(phase) + " " + std::to_string(id) + " (" +
           std::to_string(static_cast<int>(view.x)) + ", " +
           std::to_string(static_cast<int>(view.y)) + ")";
}

// Writes what the running scene hears as "began 0 (10, 20)", "key down 6".
class InputRecorder : public ::testing::Test {
protected:
    // The zero-length frame gets the scene running before listeners are tied to it. If attaching
    // fails, the assertion leaves SetUp and GoogleTest skips the test body, but TearDown still
    // runs.
    void SetUp() override {
        director().reset();
        ASSERT_TRUE(gltest::platform().attachDirector());
        Scene* scene = Scene::create();
        director().runWithScene(scene);
        director().drawFrame(0);
        auto* touches = TouchesListener::create();
        // Builds one handler per phase. The phase pointer is captured by value and stays valid
        // because the callers pass string literals. Only the first touch of a list is written
        // down, so the list must not be empty.
        const auto record = [this](const char* phase) {
            return [this, phase](const std::vector<Touch*>& list) {
                const Touch* t = list.front();
                heard.push_back(touchLine(phase, t->getId(), t->getLocationInView()));
            };
        };
        touches->onTouchesBegan = record("began");
        touches->onTouchesMoved = record("moved");
        touches->onTouchesEnded = record("ended");
        touches->onTouchesCancelled = record("cancelled");
        director().eventDispatcher().addListener(touches, scene);
        auto* keys = KeyListener::create();
        keys->onKeyPressed = [this](int code) {
            heard.push_back("key down " + std::to_string(code));
        };
        keys->onKeyReleased = [this](int code) {
            heard.push_back("key up " + std::to_string(code));
        };
        director().eventDispatcher().addListener(keys, scene);
    }
    void TearDown() override { director().reset(); }
    Director& director() { return Director::instance(); }

    std::vector<std::string> heard;
};

// Zeroing the event leaves the which field at 0, so the press counts as coming from a real mouse
// and not from SDL_TOUCH_MOUSEID.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event mouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// Finger positions are fractions of the window from 0 to 1, unlike the pixels of mouse events:
// (1.0, 0.75) in a 120 x 320 window is pixel (120, 240).
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

class PlatformQueue : public InputRecorder {};

// Through the real event queue of the headless window (not scaled).
TEST_F(PlatformQueue, LeftButtonIsOneFingerAndClosingEndsThePump) {
    // Motion counts as a touch only while the left button is held, so the moves to (5, 5) and (50,
    // 50) leave no line, nor does the right button.
    for (SDL_Event e :
         {mouseMotion(5, 5), mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), mouseMotion(30, 40),
          mouseButton(SDL_MOUSEBUTTONUP, 31, 41), mouseMotion(50, 50),
          mouseButton(SDL_MOUSEBUTTONDOWN, 9, 9, SDL_BUTTON_RIGHT)})
        SDL_PushEvent(&e);
    EXPECT_TRUE(gltest::platform().pumpEvents());
    EXPECT_EQ(heard, (std::vector<std::string>{"began 0 (10, 20)", "moved 0 (30, 40)",
                                               "ended 0 (31, 41)"}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(gltest::platform().pumpEvents());
}

SDL_Event windowEvent(Uint8 change, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = change;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

void pump(std::initializer_list<SDL_Event> events) {
    for (SDL_Event e : events) SDL_PushEvent(&e);
    gltest::platform().pumpEvents();
}

// The observer's view of the input, in the recorder's words.
std::string observedLine(const PlatformInput& input) {
    using Kind = PlatformInput::Kind;
    // There is no default, so a compiler that warns about unhandled enumerators will point here
    // when a kind is added.
    switch (input.kind) {
        case Kind::Down:
            return touchLine("began", input.finger, input.point);
        case Kind::Move:
            return touchLine("moved", input.finger, input.point);
        case Kind::Up:
            return touchLine("ended", input.finger, input.point);
        case Kind::Cancel:
            return touchLine("cancelled", input.finger, input.point);
        case Kind::BackPressed:
            return "key down " + std::to_string(kKeyBack);
        case Kind::BackReleased:
            return "key up " + std::to_string(kKeyBack);
    }
    return "?";
}

// The headless window, told it is half as wide: the 240 x 320 picture is
// scaled by half and centred vertically (y 80..240 of the window).
class ObservedPlatform : public InputRecorder {
protected:
    void SetUp() override {
        InputRecorder::SetUp();
        pump({windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 120, 320)});
    }
    // The platform outlives the test, while the observers capture local variables of the test body
    // that are gone by now. They are removed before the pump so that restoring the window size
    // cannot call them.
    void TearDown() override {
        gltest::platform().setInputObserver(nullptr);
        gltest::platform().setLifecycleObserver(nullptr);
        pump({windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, gltest::kWidth, gltest::kHeight)});
        InputRecorder::TearDown();
    }
};

TEST_F(ObservedPlatform, TheInputObserverSeesWhatTheDirectorTookAtTheSameViewPoints) {
    std::vector<std::string> observed;
    gltest::platform().setInputObserver(
        [&observed](const PlatformInput& input) { observed.push_back(observedLine(input)); });
    // With the picture at half scale and 80 pixels down, window (60, 160) becomes (60 / 0.5, (160
    // - 80) / 0.5) = (120, 160). Finger 77 leaves no line because the mouse button already holds
    // the one touch. Losing focus cancels at the last point heard, (60, 80), and the later button
    // release finds nothing to end.
    pump({mouseButton(SDL_MOUSEBUTTONDOWN, 60, 160), mouseMotion(30, 120),
          finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f), finger(SDL_FINGERUP, 77, 0.5f, 0.5f),
          windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), mouseButton(SDL_MOUSEBUTTONUP, 60, 160)});
    // Finger 5 holds the touch until it lifts, so finger 6 is ignored throughout, even its release
    // after finger 5 has gone.
    pump({finger(SDL_FINGERDOWN, 5, 1.0f, 0.75f), finger(SDL_FINGERDOWN, 6, 0.5f, 0.5f),
          finger(SDL_FINGERMOTION, 6, 0.25f, 0.5f), finger(SDL_FINGERMOTION, 5, 0.5f, 0.5f),
          finger(SDL_FINGERUP, 5, 0.5f, 0.5f), finger(SDL_FINGERUP, 6, 0.25f, 0.5f)});
    pump({key(SDL_KEYDOWN, SDLK_ESCAPE), key(SDL_KEYDOWN, SDLK_ESCAPE, true),
          key(SDL_KEYUP, SDLK_ESCAPE)});
    EXPECT_EQ(heard, (std::vector<std::string>{"began 0 (120, 160)", "moved 0 (60, 80)",
                                               "cancelled 0 (60, 80)", "began 1 (240, 320)",
                                               "moved 1 (120, 160)", "ended 1 (120, 160)",
                                               "key down 6", "key up 6"}));
    EXPECT_EQ(observed, heard);
}

TEST_F(ObservedPlatform, TheLifecycleObserverHearsMinimisingAndTheAppLeaving) {
    std::vector<LifecycleChange> changes;
    gltest::platform().setLifecycleObserver(
        [&changes](LifecycleChange change) { changes.push_back(change); });
    SDL_Event leaving{}, back{};
    leaving.type = SDL_APP_WILLENTERBACKGROUND;
    back.type = SDL_APP_DIDENTERFOREGROUND;
    // Minimising and restoring give the first pair of changes and the app events the second;
    // losing focus alone gives none.
    pump({windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
          windowEvent(SDL_WINDOWEVENT_RESTORED), leaving, back});
    using enum LifecycleChange;
    EXPECT_EQ(changes,
              (std::vector<LifecycleChange>{Background, Foreground, Background, Foreground}));

    gltest::platform().setLifecycleObserver(nullptr);
    pump({windowEvent(SDL_WINDOWEVENT_MINIMIZED)});
    EXPECT_EQ(changes.size(), 4u);
}

class Input : public InputRecorder {
protected:
    // A 240 x 320 picture in a 120 x 320 window: scaled by half and centred
    // vertically (y 80..240 of the window).
    SdlInput input{{240, 320}, {120, 320}};
    // Events are handled at once and in order, without SDL's queue. GoogleTest builds a new
    // fixture for each test, so no held button or finger carries over from the last one.
    void send(std::initializer_list<SDL_Event> events) {
        for (const SDL_Event& e : events) input.handle(e, director().eventDispatcher());
    }
};

TEST_F(Input, PointsOfAScaledWindowMapBackToGamePixels) {
    send({mouseButton(SDL_MOUSEBUTTONDOWN, 60, 160), mouseButton(SDL_MOUSEBUTTONUP, 0, 80)});
    send({finger(SDL_FINGERDOWN, 77, 1.0f, 0.75f), finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f),
          finger(SDL_FINGERUP, 77, 0.5f, 0.5f)});
    EXPECT_EQ(heard, (std::vector<std::string>{"began 0 (120, 160)", "ended 0 (0, 0)",
                                               "began 1 (240, 320)", "moved 1 (120, 160)",
                                               "ended 1 (120, 160)"}));
}

TEST_F(Input, TouchScreenMouseEchoesAreIgnored) {
    // SDL also reports touches as mouse events marked SDL_TOUCH_MOUSEID; taking these too would
    // count a tap twice.
    SDL_Event echo = mouseButton(SDL_MOUSEBUTTONDOWN, 60, 160);
    echo.button.which = SDL_TOUCH_MOUSEID;
    send({echo});
    EXPECT_TRUE(heard.empty());
}

TEST_F(Input, BackKeysPressOnDownAndReleaseOnUp) {
    for (const SDL_Keycode code : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK}) {
        heard.clear();
        send({key(SDL_KEYDOWN, code), key(SDL_KEYDOWN, code, true), key(SDL_KEYUP, code)});
        EXPECT_EQ(heard, (std::vector<std::string>{"key down 6", "key up 6"})) << code;
    }
    heard.clear();
    send({key(SDL_KEYDOWN, SDLK_a), key(SDL_KEYUP, SDLK_a)});
    EXPECT_TRUE(heard.empty());
}

TEST_F(Input, LosingTheWindowCancelsAHeldButton) {
    SDL_Event focusLost{};
    focusLost.type = SDL_WINDOWEVENT;
    focusLost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    send({mouseButton(SDL_MOUSEBUTTONDOWN, 60, 160), focusLost,
          mouseButton(SDL_MOUSEBUTTONUP, 60, 160)});
    EXPECT_EQ(heard, (std::vector<std::string>{"began 0 (120, 160)", "cancelled 0 (120, 160)"}));
}

struct FitCase {
    Size requested, available, window;
};

// GoogleTest finds this by argument-dependent lookup for its messages, so it has to stay in the
// namespace of FitCase.
void PrintTo(const FitCase& c, std::ostream* out) {
    *out << c.requested.width << "x" << c.requested.height << " in " << c.available.width << "x"
         << c.available.height;
}

class WindowFitting : public ::testing::TestWithParam<FitCase> {};

TEST_P(WindowFitting, ShrinksOnlyWhatDoesNotFitAndKeepsTheAspect) {
    const FitCase& c = GetParam();
    EXPECT_EQ(fitWindow(c.requested, c.available), c.window);
}

// The tighter side sets the scale and the other is rounded down: a height of 1040 gives a width of
// 640 * 1040 / 1136 = 585.9, so 585, and a width of 500 gives a height of 1136 * 500 / 640 =
// 887.5, so 887.
INSTANTIATE_TEST_SUITE_P(Cases, WindowFitting,
                         ::testing::Values(FitCase{{640, 1136}, {1920, 1200}, {640, 1136}},
                                           FitCase{{640, 1136}, {1920, 1040}, {585, 1040}},
                                           FitCase{{640, 1136}, {500, 2000}, {500, 887}},
                                           FitCase{{1080, 1920}, {1080, 1920}, {1080, 1920}}));

// The game never gets a landscape or over-wide frame, which would squash or
// mirror its layout; portrait windows keep their own size.
TEST(PortraitFrame, IsNeverWiderThanThreeToFour) {
    // A window wider than 3:4 keeps its height and gets three quarters of it as width: 1136 gives
    // 852 and 500 gives 375. At a height of 1 that would round down to 0, so the width stays at
    // least 1.
    const std::pair<Size, Size> cases[] = {{{640, 1136}, {640, 1136}},
                                           {{1536, 2048}, {1536, 2048}},
                                           {{1920, 1136}, {852, 1136}},
                                           {{2000, 500}, {375, 500}},
                                           {{1, 1}, {1, 1}},
                                           {{100, 1}, {1, 1}},
                                           {{4096, 4096}, {3072, 4096}}};
    for (const auto& [window, frame] : cases)
        EXPECT_EQ(portraitFrame(window), frame) << window.width << "x" << window.height;
}

TEST(Letterbox, CentresThePictureAndMapsPointsBack) {
    const Letterbox tall = fitPicture({640, 1136}, {1280, 1136});  // bars left and right
    EXPECT_FLOAT_EQ(tall.x, 320);
    EXPECT_FLOAT_EQ(tall.width, 640);
    EXPECT_EQ(tall.toPicture({960, 568}, {640, 1136}), Vec2(640, 568));
    // The width allows only scale 0.5, so the picture is 568 high and the bars are (1136 - 568) /
    // 2 = 284; point (160, 284) is then the middle of its top edge.
    const Letterbox wide = fitPicture({640, 1136}, {320, 1136});  // bars above and below
    EXPECT_FLOAT_EQ(wide.y, 284);
    EXPECT_EQ(wide.toPicture({160, 284}, {640, 1136}), Vec2(320, 0));
}

}  // namespace
