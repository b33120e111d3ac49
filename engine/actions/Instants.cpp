/*
 * Makes changes that need no time: execute() applies one directly to the target node, or calls a
 * stored function.
 */
#include "engine/actions/Instants.h"

#include "engine/nodes/Node.h"

namespace eng {

Show* Show::create() {
    return makeAutoreleased<Show>();
}
void Show::execute() {
    target_->setVisible(true);
}

Hide* Hide::create() {
    return makeAutoreleased<Hide>();
}
void Hide::execute() {
    target_->setVisible(false);
}

RemoveSelf* RemoveSelf::create() {
    return makeAutoreleased<RemoveSelf>();
}
void RemoveSelf::execute() {
    target_->removeFromParent();
}

CallFunc* CallFunc::create(std::function<void()> fn) {
    return makeAutoreleased<CallFunc>(std::move(fn));
}
// Returns false for an empty function, since calling one in execute() would throw
// std::bad_function_call.
bool CallFunc::init(std::function<void()> fn) {
    fn_ = std::move(fn);
    return static_cast<bool>(fn_);
}
void CallFunc::execute() {
    // The call may stop this very action; keep the function alive meanwhile.
    const std::function<void()> fn = fn_;
    fn();
}

}  // namespace eng
