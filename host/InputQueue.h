#pragma once

#include <deque>
#include <functional>

#include "host/InputScript.h"

// Input waiting for its moment: a replayed file, or the gestures of the
// autoplay player. Events come out in the order they went in.
class InputQueue {
public:
    void add(const InputEvent& event) { events_.push_back(event); }
    bool empty() const { return events_.empty(); }
    // The time of the last event queued, or `fallback` when none is waiting.
    double lastTime(double fallback) const {
        return events_.empty() ? fallback : events_.back().time;
    }
    // Hands out, in order, every event due by `now`. Times are compared with
    // half a frame of slack so a time written with six decimals still lands
    // on the frame it was recorded in.
    void deliverDue(double now, double frame,
                    const std::function<void(const InputEvent&)>& deliver) {
        while (!events_.empty() && events_.front().time <= now + frame / 2) {
            const InputEvent event = events_.front();
            events_.pop_front();
            deliver(event);
        }
    }

private:
    std::deque<InputEvent> events_;
};
