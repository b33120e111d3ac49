/*
 * Each create() returns an autoreleased listener, so registering or retaining it is what keeps it
 * alive.
 */
#include "engine/events/EventListener.h"

namespace eng {

TouchesListener* TouchesListener::create() {
    return makeAutoreleased<TouchesListener>();
}
TouchListener* TouchListener::create() {
    return makeAutoreleased<TouchListener>();
}
KeyListener* KeyListener::create() {
    return makeAutoreleased<KeyListener>();
}

}  // namespace eng
