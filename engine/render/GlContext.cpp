#include "engine/render/GlContext.h"

#include <algorithm>
#include <vector>

namespace eng::gl {
namespace {

bool gContextAlive = false;
bool gContextCanBeLost = false;

// Never destroyed: holders may go away among the statics, after it would.
std::vector<ContextObject*>& holders() {
    static auto* all = new std::vector<ContextObject*>();
    return *all;
}

}  // namespace

void setContextAlive(bool alive) {
    gContextAlive = alive;
    // A new context holds none of the objects named so far, a gone one
    // can delete none of them.
    forgetContextObjects();
}

bool contextAlive() {
    return gContextAlive;
}

void setContextCanBeLost(bool canBeLost) {
    gContextCanBeLost = canBeLost;
}

bool contextCanBeLost() {
    return gContextCanBeLost;
}

ContextObject::ContextObject() {
    holders().push_back(this);
}

ContextObject::~ContextObject() {
    std::erase(holders(), this);
}

void forgetContextObjects() {
    for (ContextObject* holder : holders()) holder->forgetObjects();
}

void remakeContextObjects() {
    // A copy: remaking may register holders made on first use.
    const std::vector<ContextObject*> all = holders();
    for (ContextObject* holder : all) holder->remakeObjects();
}

}  // namespace eng::gl
