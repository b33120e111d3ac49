#pragma once

#include <functional>

#include "engine/actions/Action.h"

namespace eng {

class Show : public InstantAction {
public:
    static Show* create();
    bool init() { return true; }

protected:
    void execute() override;
};

class Hide : public InstantAction {
public:
    static Hide* create();
    bool init() { return true; }

protected:
    void execute() override;
};

// Takes the target out of the tree, which also stops its actions.
class RemoveSelf : public InstantAction {
public:
    static RemoveSelf* create();
    bool init() { return true; }

protected:
    void execute() override;
};

class CallFunc : public InstantAction {
public:
    static CallFunc* create(std::function<void()> fn);
    // Calls a member function of `object`, e.g. CallFunc::create(this, &Game::next).
    template <class T>
    static CallFunc* create(T* object, void (T::*method)()) {
        return create([object, method] { (object->*method)(); });
    }
    bool init(std::function<void()> fn);

protected:
    void execute() override;

private:
    std::function<void()> fn_;
};

}  // namespace eng
