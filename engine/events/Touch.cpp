/*
 * Keeps a touch's first, previous and current view points; each moveTo shifts current into
 * previous, so getDelta spans one move.
 */
#include "engine/events/Touch.h"

namespace eng {

Touch::Touch(int id, Vec2 viewLocation, float windowHeight)
    : id_(id),
      view_(viewLocation),
      previousView_(viewLocation),
      startView_(viewLocation),
      windowHeight_(windowHeight) {}

void Touch::moveTo(Vec2 viewLocation) {
    previousView_ = view_;
    view_ = viewLocation;
}

}  // namespace eng
