#pragma once

#include "engine/base/Types.h"

namespace eng {

// One finger. View coordinates have their origin at the top left of the
// window (y down); GL coordinates at the bottom left (y up), like nodes.
class Touch {
public:
    Touch(int id, Vec2 viewLocation, float windowHeight);

    int getId() const { return id_; }
    Vec2 getLocationInView() const { return view_; }
    Vec2 getPreviousLocationInView() const { return previousView_; }
    Vec2 getStartLocationInView() const { return startView_; }
    Vec2 getLocation() const { return toGL(view_); }
    Vec2 getPreviousLocation() const { return toGL(previousView_); }
    Vec2 getStartLocation() const { return toGL(startView_); }
    Vec2 getDelta() const { return getLocation() - getPreviousLocation(); }

    void moveTo(Vec2 viewLocation);

private:
    Vec2 toGL(Vec2 view) const { return {view.x, windowHeight_ - view.y}; }

    int id_;
    Vec2 view_, previousView_, startView_;
    float windowHeight_;
};

}  // namespace eng
