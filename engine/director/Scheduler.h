#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace eng {

class Node;

// Runs the scheduled callbacks of running nodes. Nodes with callbacks are
// retained until their last callback is unscheduled or used up.
class Scheduler {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;
    ~Scheduler();

    void schedule(Node* target, std::function<void(float)> callback, const std::string& key,
                  float interval, unsigned repeat, float delay);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAll(Node* target);
    // Marks the start of a frame: callbacks scheduled from now on first count
    // time on the next frame. update() alone opens a frame when this was not
    // called.
    void beginFrame();
    void update(double dt);
    void clear();

private:
    void compact();

    std::vector<Node*> targets_;
    uint64_t pass_ = 0;
    bool frameBegun_ = false;
};

}  // namespace eng
