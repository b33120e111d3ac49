/*
 * Changes a node's position, scale, rotation, opacity or picture over a span of time. init()
 * stores the goal and the length, start() records the node's present value where one is needed,
 * and update(t) sets the value that belongs to progress t. Values are worked out from the recorded
 * start rather than added up frame by frame, so rounding errors do not pile up. It also means that
 * start() must precede update(), and that other changes to the same property are overwritten by
 * the next update.
 */
#include "engine/actions/Intervals.h"

#include <cmath>

#include "engine/nodes/Node.h"

namespace eng {
namespace {
// Exact at the end: a + (b - a) need not equal b in floating point.
float lerp(float a, float b, float t) {
    return t >= 1.0f ? b : a + (b - a) * t;
}
Vec2 lerp(Vec2 a, Vec2 b, float t) {
    return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)};
}
}  // namespace

DelayTime* DelayTime::create(double seconds) {
    return makeAutoreleased<DelayTime>(seconds);
}

MoveTo* MoveTo::create(double seconds, Vec2 to) {
    return makeAutoreleased<MoveTo>(seconds, to);
}
bool MoveTo::init(double seconds, Vec2 to) {
    to_ = to;
    return initDuration(seconds);
}
void MoveTo::start(Node* target) {
    IntervalAction::start(target);
    from_ = target->getPosition();
}
void MoveTo::update(float t) {
    // A reshaped t above 1 is held at to_ here, while MoveBy travels past its offset.
    target_->setPosition(t >= 1.0f ? to_ : lerp(from_, to_, t));
}

MoveBy* MoveBy::create(double seconds, Vec2 offset) {
    return makeAutoreleased<MoveBy>(seconds, offset);
}
bool MoveBy::init(double seconds, Vec2 offset) {
    offset_ = offset;
    return initDuration(seconds);
}
void MoveBy::start(Node* target) {
    IntervalAction::start(target);
    // Read afresh on each start, so a repeated MoveBy goes on from where the last round ended:
    // three rounds of 10 move the node 30.
    from_ = target->getPosition();
}
void MoveBy::update(float t) {
    target_->setPosition(from_ + offset_ * t);
}

JumpBy* JumpBy::create(double seconds, Vec2 offset, float height, int jumps) {
    return makeAutoreleased<JumpBy>(seconds, offset, height, jumps);
}
bool JumpBy::init(double seconds, Vec2 offset, float height, int jumps) {
    offset_ = offset;
    height_ = height;
    // With zero jumps the arc below would stay at 0 and the node would slide along flat.
    jumps_ = std::max(1, jumps);
    return initDuration(seconds);
}
void JumpBy::start(Node* target) {
    IntervalAction::start(target);
    from_ = target->getPosition();
    end_ = from_ + offset_;
}
void JumpBy::update(float t) {
    // Lands on end_ itself, as from_ plus offset_ can miss JumpTo's goal by a rounding error.
    if (t >= 1.0f) {
        target_->setPosition(end_);
        return;
    }
    // Progress within the current hop: with 2 jumps, t = 0.75 gives 1.5, so the second hop is half
    // done.
    const float arc = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    // The parabola is 0 at both ends of a hop and reaches height_ at arc = 0.5, where 4 * 0.5 *
    // 0.5 is 1.
    const float lift = height_ * 4.0f * arc * (1.0f - arc);
    target_->setPosition({from_.x + offset_.x * t, from_.y + offset_.y * t + lift});
}

JumpTo* JumpTo::create(double seconds, Vec2 to, float height, int jumps) {
    return makeAutoreleased<JumpTo>(seconds, to, height, jumps);
}
bool JumpTo::init(double seconds, Vec2 to, float height, int jumps) {
    to_ = to;
    // The offset is unknown until start() sees where the node stands, so a zero one fills in.
    return JumpBy::init(seconds, {}, height, jumps);
}
// The base start has to run first: it records from_, which the offset needs, and sets end_ from
// the old offset, which is then replaced.
void JumpTo::start(Node* target) {
    JumpBy::start(target);
    offset_ = to_ - from_;
    end_ = to_;
}

ScaleTo* ScaleTo::create(double seconds, float scaleX, float scaleY) {
    return makeAutoreleased<ScaleTo>(seconds, scaleX, scaleY);
}
bool ScaleTo::init(double seconds, float scaleX, float scaleY) {
    toX_ = scaleX;
    toY_ = scaleY;
    return initDuration(seconds);
}
void ScaleTo::start(Node* target) {
    IntervalAction::start(target);
    fromX_ = target->getScaleX();
    fromY_ = target->getScaleY();
}
void ScaleTo::update(float t) {
    if (t >= 1.0f)
        target_->setScale(toX_, toY_);
    else
        target_->setScale(lerp(fromX_, toX_, t), lerp(fromY_, toY_, t));
}

ScaleBy* ScaleBy::create(double seconds, float factorX, float factorY) {
    return makeAutoreleased<ScaleBy>(seconds, factorX, factorY);
}
bool ScaleBy::init(double seconds, float factorX, float factorY) {
    factorX_ = factorX;
    factorY_ = factorY;
    return initDuration(seconds);
}
void ScaleBy::start(Node* target) {
    IntervalAction::start(target);
    fromX_ = target->getScaleX();
    fromY_ = target->getScaleY();
}
void ScaleBy::update(float t) {
    // The goal is relative to the start: scale 2 with factor 1.5 ends at 3, and a second round
    // goes from 3 to 4.5.
    target_->setScale(lerp(fromX_, fromX_ * factorX_, t), lerp(fromY_, fromY_ * factorY_, t));
}

RotateBy* RotateBy::create(double seconds, float degrees) {
    return makeAutoreleased<RotateBy>(seconds, degrees);
}
bool RotateBy::init(double seconds, float degrees) {
    delta_ = degrees;
    return initDuration(seconds);
}
void RotateBy::start(Node* target) {
    IntervalAction::start(target);
    from_ = target->getRotation();
}
void RotateBy::update(float t) {
    target_->setRotation(from_ + delta_ * t);
}

RotateTo* RotateTo::create(double seconds, float degrees) {
    return makeAutoreleased<RotateTo>(seconds, degrees);
}
bool RotateTo::init(double seconds, float degrees) {
    to_ = degrees;
    return initDuration(seconds);
}
void RotateTo::start(Node* target) {
    IntervalAction::start(target);
    from_ = target->getRotation();
    // remainder() yields a turn between -180 and 180. From 350 to 10 the plain difference is -340,
    // which becomes +20, the short way through 360.
    delta_ = std::remainder(to_ - from_, 360.0f);
}
void RotateTo::update(float t) {
    // In that case the turn runs up to 370; the last update stores 10, the same direction as the
    // angle asked for.
    target_->setRotation(t >= 1.0f ? to_ : from_ + delta_ * t);
}

FadeTo* FadeTo::create(double seconds, uint8_t opacity) {
    return makeAutoreleased<FadeTo>(seconds, opacity);
}
bool FadeTo::init(double seconds, uint8_t opacity) {
    to_ = opacity;
    return initDuration(seconds);
}
void FadeTo::start(Node* target) {
    IntervalAction::start(target);
    from_ = target->getOpacity();
}
void FadeTo::update(float t) {
    // Worked out in float and rounded, not cut off: halfway from 255 to 0 is 127.5, which becomes
    // 128.
    const float value = lerp(static_cast<float>(from_), static_cast<float>(to_), t);
    target_->setOpacity(static_cast<uint8_t>(std::lround(value)));
}

Animate* Animate::create(std::vector<std::string> frames, double secondsPerFrame) {
    return makeAutoreleased<Animate>(std::move(frames), secondsPerFrame);
}
bool Animate::init(std::vector<std::string> frames, double secondsPerFrame) {
    // Without frames, update() would arrive at index -1.
    if (frames.empty()) return false;
    frames_ = std::move(frames);
    return initDuration(secondsPerFrame * static_cast<double>(frames_.size()));
}
void Animate::start(Node* target) {
    IntervalAction::start(target);
    // Matches no index, so the first update after each start shows a picture, even if the same one
    // was shown last.
    shown_ = -1;
}
void Animate::update(float t) {
    const int count = static_cast<int>(frames_.size());
    // With 4 frames, t = 0.6 gives 2.4 and so index 2; t = 1 gives 4, which min() holds at the
    // last index, 3.
    const int index = std::min(count - 1, static_cast<int>(t * static_cast<float>(count)));
    if (index == shown_) return;
    shown_ = index;
    target_->showPicture(frames_[static_cast<std::size_t>(index)]);
}

}  // namespace eng
