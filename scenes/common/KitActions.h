#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/Compound.h"
#include "engine/actions/Instants.h"
#include "engine/actions/Intervals.h"

// Short forms of the action shapes every scene writes: a story reads better
// as sequence({wait(0.5), call(...)}) than as nested factory calls.
namespace kit {

// Action tags the kit uses, so that stopping one kind of motion on a node
// leaves its other actions (a pulse, a fade) running.
enum ActionKey : int {
    kHandMoveKey = 0x4841,  // the pointing hand's bob or glide
    kLoopKey,               // a scene's own endless effect on a node
    kIdleHintKey,           // the pointing hand shown again by the idle hint
};

inline eng::DelayTime* wait(double seconds) {
    return eng::DelayTime::create(seconds);
}
inline eng::Action* sequence(std::initializer_list<eng::Action*> steps) {
    return eng::Sequence::create(steps);
}
inline eng::Action* sequence(const std::vector<eng::Action*>& steps) {
    return eng::Sequence::create(steps);
}
inline eng::Action* together(std::initializer_list<eng::Action*> steps) {
    return eng::Spawn::create(steps);
}
inline eng::Action* forever(std::initializer_list<eng::Action*> steps) {
    return eng::RepeatForever::create(eng::Sequence::create(steps));
}
inline eng::Action* repeat(eng::Action* action, unsigned times) {
    return eng::Repeat::create(action, times);
}
inline eng::Action* call(std::function<void()> fn) {
    return eng::CallFunc::create(std::move(fn));
}
template <class T>
eng::Action* call(T* object, void (T::*method)()) {
    return eng::CallFunc::create(object, method);
}
// Waits, then calls.
inline eng::Action* after(double seconds, std::function<void()> fn) {
    return sequence({wait(seconds), call(std::move(fn))});
}
// Shrinks to `low` and grows back to `high`, `seconds` each way.
inline eng::Action* pulse(double seconds, float low, float high) {
    return sequence({eng::ScaleTo::create(seconds, low), eng::ScaleTo::create(seconds, high)});
}
inline eng::Action* moveTo(double seconds, eng::Vec2 to) {
    return eng::MoveTo::create(seconds, to);
}
inline eng::Action* scaleTo(double seconds, float scale) {
    return eng::ScaleTo::create(seconds, scale);
}
inline eng::Action* fadeTo(double seconds, std::uint8_t opacity) {
    return eng::FadeTo::create(seconds, opacity);
}
// Changes a sprite's picture as a one-picture animation, so the change falls
// in line with the moves of a sequence.
inline eng::Action* showPicture(const char* file, double seconds = 0) {
    return eng::Animate::create({file}, seconds);
}
inline eng::Action* show() {
    return eng::Show::create();
}
inline eng::Action* hide() {
    return eng::Hide::create();
}
inline eng::Action* removeSelf() {
    return eng::RemoveSelf::create();
}
// The action with a key, for Node::stopActionByTag.
inline eng::Action* keyed(ActionKey key, eng::Action* action) {
    if (action) action->setTag(key);
    return action;
}

}  // namespace kit
