#pragma once

#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Types.h"

namespace eng {

// Waits; does nothing else.
class DelayTime : public IntervalAction {
public:
    static DelayTime* create(double seconds);
    bool init(double seconds) { return initDuration(seconds); }
    void update(float) override {}
};

// Moves in a straight line to a point, or by an offset from the start point.
class MoveTo : public IntervalAction {
public:
    static MoveTo* create(double seconds, Vec2 to);
    bool init(double seconds, Vec2 to);
    void start(Node* target) override;
    void update(float t) override;

protected:
    Vec2 from_, to_;
};

class MoveBy : public IntervalAction {
public:
    static MoveBy* create(double seconds, Vec2 offset);
    bool init(double seconds, Vec2 offset);
    void start(Node* target) override;
    void update(float t) override;

private:
    Vec2 from_, offset_;
};

// Hops along a line: `jumps` parabolic arcs of height `height` each.
class JumpBy : public IntervalAction {
public:
    static JumpBy* create(double seconds, Vec2 offset, float height, int jumps);
    bool init(double seconds, Vec2 offset, float height, int jumps);
    void start(Node* target) override;
    void update(float t) override;

protected:
    Vec2 from_, offset_, end_;
    float height_ = 0;
    int jumps_ = 1;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(double seconds, Vec2 to, float height, int jumps);
    bool init(double seconds, Vec2 to, float height, int jumps);
    void start(Node* target) override;

private:
    Vec2 to_;
};

// Scales to absolute factors, or by factors relative to the start scale.
class ScaleTo : public IntervalAction {
public:
    static ScaleTo* create(double seconds, float scale) { return create(seconds, scale, scale); }
    static ScaleTo* create(double seconds, float scaleX, float scaleY);
    bool init(double seconds, float scaleX, float scaleY);
    void start(Node* target) override;
    void update(float t) override;

private:
    float fromX_ = 1, fromY_ = 1, toX_ = 1, toY_ = 1;
};

class ScaleBy : public IntervalAction {
public:
    static ScaleBy* create(double seconds, float factor) { return create(seconds, factor, factor); }
    static ScaleBy* create(double seconds, float factorX, float factorY);
    bool init(double seconds, float factorX, float factorY);
    void start(Node* target) override;
    void update(float t) override;

private:
    float fromX_ = 1, fromY_ = 1, factorX_ = 1, factorY_ = 1;
};

// Rotates by a number of degrees (clockwise positive), or to an angle along
// the shorter way round.
class RotateBy : public IntervalAction {
public:
    static RotateBy* create(double seconds, float degrees);
    bool init(double seconds, float degrees);
    void start(Node* target) override;
    void update(float t) override;

private:
    float from_ = 0, delta_ = 0;
};

class RotateTo : public IntervalAction {
public:
    static RotateTo* create(double seconds, float degrees);
    bool init(double seconds, float degrees);
    void start(Node* target) override;
    void update(float t) override;

private:
    float to_ = 0, from_ = 0, delta_ = 0;
};

// Fades opacity from its value at the start to a target (255 for FadeIn, 0
// for FadeOut).
class FadeTo : public IntervalAction {
public:
    static FadeTo* create(double seconds, uint8_t opacity);
    bool init(double seconds, uint8_t opacity);
    void start(Node* target) override;
    void update(float t) override;

private:
    uint8_t from_ = 255, to_ = 255;
};

struct FadeIn {
    static FadeTo* create(double seconds) { return FadeTo::create(seconds, 255); }
};
struct FadeOut {
    static FadeTo* create(double seconds) { return FadeTo::create(seconds, 0); }
};

// Shows pictures one after another, `secondsPerFrame` each; the first picture
// appears on the first step and the last stays when the action ends.
class Animate : public IntervalAction {
public:
    static Animate* create(std::vector<std::string> frames, double secondsPerFrame);
    bool init(std::vector<std::string> frames, double secondsPerFrame);
    void start(Node* target) override;
    void update(float t) override;

private:
    std::vector<std::string> frames_;
    int shown_ = -1;
};

}  // namespace eng
