#pragma once

namespace eng::gl {

// The platform says when its GL context exists. While it does, objects delete
// their GL objects as they go; afterwards those are simply forgotten.
void setContextAlive(bool alive);
bool contextAlive();

// A browser may take the context away at any time and hand back an empty one.
// Where it can, pictures made in memory keep their pixels after upload and
// render targets keep a copy of what was drawn into them, so that all of it
// can be made again. Set by the platform before anything is drawn; off on the
// desktop, which then keeps no pixels and reads nothing back.
void setContextCanBeLost(bool canBeLost);
bool contextCanBeLost();

// Something that holds names of GL objects. Once the context that made them is
// gone, those names mean nothing, or, in the next context, somebody else's
// objects: they must be forgotten, never deleted.
class ContextObject {
public:
    ContextObject(const ContextObject&) = delete;
    ContextObject& operator=(const ContextObject&) = delete;

protected:
    ContextObject();
    virtual ~ContextObject();

private:
    friend void forgetContextObjects();
    friend void remakeContextObjects();
    // Drops the names without deleting anything.
    virtual void forgetObjects() = 0;
    // Makes again, in the current context, what must exist before the next
    // frame; what is made at first use needs nothing here.
    virtual void remakeObjects() {}
};

// Every holder forgets its names (the context is gone, or a new one replaced
// it with nothing in it).
void forgetContextObjects();
// Then each makes again what it needs before the next frame. Textures come
// back at their next use.
void remakeContextObjects();

}  // namespace eng::gl
