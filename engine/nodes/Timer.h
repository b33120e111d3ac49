#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace eng {

// One scheduled callback of a node (see Node::schedule).
struct Timer {
    std::string key;
    std::function<void(float)> callback;
    double interval = 0;
    double delay = 0;
    unsigned callsLeft = 0;
    double elapsed = 0;
    bool firedOnce = false;
    bool removed = false;
    uint64_t addedPass = 0;
};

}  // namespace eng
