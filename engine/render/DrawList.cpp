/*
 * Records a frame's drawing as ops, items and quads, and compares items from two such records. An
 * op or a change of source closes the open item, and the next quad then starts a new one under the
 * state that the scissor, clip and colour mask calls have left. Each quad widens its item's
 * bounds, and the comparisons check state and bounds before they go through the quads. reset()
 * must come first, because frame_ is the outermost scissor.
 */
#include "engine/render/DrawList.h"

#include <cmath>

#include "engine/render/QuadArea.h"
#include "engine/render/Texture.h"

namespace eng {
namespace {

// Textures are compared by serial and not by pointer. The serials come as separate arguments so
// that a caller can leave them out of the comparison by passing the same one twice.
bool sameQuad(const QuadCommand& a, uint64_t serialA, const QuadCommand& b, uint64_t serialB) {
    if (serialA != serialB || !(a.color == b.color) || !(a.blend == b.blend)) return false;
    for (int i = 0; i < 4; ++i)
        if (!(a.corners[i] == b.corners[i]) || !(a.uv[i] == b.uv[i])) return false;
    return true;
}

}  // namespace

void DrawList::reset(PixelRect frame) {
    frame_ = frame;
    ops_.clear();
    items_.clear();
    quads_.clear();
    textureSerials_.clear();
    scissors_.clear();
    clips_.clear();
    colorMask_ = {true, true, true, true};
    source_ = nullptr;
    itemOpen_ = false;
    itemsPerSource_.clear();
}

void DrawList::setSource(const void* source) {
    if (source == source_) return;
    source_ = source;
    itemOpen_ = false;
}

DrawList::State DrawList::currentState() const {
    State state;
    state.scissor = scissors_.empty() ? frame_ : scissors_.back();
    // Only the innermost clip is described in full: with two open, clipDepth is 2 while phase and
    // threshold come from the second.
    state.clipDepth = static_cast<uint32_t>(clips_.size());
    if (!clips_.empty()) {
        state.clipPhase = clips_.back().phase;
        state.alphaThreshold = clips_.back().alphaThreshold;
    }
    state.colorMask = colorMask_;
    return state;
}

void DrawList::startItem(bool clears) {
    Item item;
    item.source = source_;
    // A source seen for the first time starts at 0, so its items are numbered 0, 1, 2 in the order
    // they are opened.
    item.occurrence = itemsPerSource_[source_]++;
    item.state = currentState();
    item.clears = clears;
    item.firstQuad = quads_.size();
    addOp(OpKind::Item).item = items_.size();
    items_.push_back(item);
    // Has to follow addOp(), which closes the item. A clear stays closed, so that quads after it
    // get an item of their own.
    itemOpen_ = !clears;
}

DrawList::Item& DrawList::itemForQuad() {
    if (!itemOpen_) startItem(false);
    return items_.back();
}

void DrawList::addQuad(const QuadCommand& quad) {
    Item& item = itemForQuad();
    quads_.push_back(quad);
    // The serial is noted now because the texture may be painted on before the next frame is
    // compared; 0 stands for no texture.
    textureSerials_.push_back(quad.texture ? quad.texture->contentSerial() : 0);
    ++item.quadCount;
    item.bounds = boundingBox(item.bounds, intersection(pixelsUnder(quad), item.state.scissor));
}

DrawList::Op& DrawList::addOp(OpKind kind) {
    itemOpen_ = false;
    // The reference holds only until the next op is added, since ops_ may then move.
    Op& op = ops_.emplace_back();
    op.kind = kind;
    return op;
}

void DrawList::pushScissor(const PixelRect& rect) {
    const PixelRect outer = scissors_.empty() ? frame_ : scissors_.back();
    // The stack keeps the effective area while the op keeps the rectangle as given: inside columns
    // 0 to 50, pushing 30 to 80 leaves 30 to 50.
    scissors_.push_back(intersection(rect, outer));
    addOp(OpKind::PushScissor).scissor = rect;
}

void DrawList::popScissor() {
    // A pop with nothing pushed leaves the state alone but is still recorded as an op.
    if (!scissors_.empty()) scissors_.pop_back();
    addOp(OpKind::PopScissor);
}

void DrawList::beginClip(float alphaThreshold) {
    clips_.push_back({alphaThreshold, ClipPhase::Marking});
    addOp(OpKind::BeginClip).alphaThreshold = alphaThreshold;
}

void DrawList::endStencil() {
    if (!clips_.empty()) clips_.back().phase = ClipPhase::Drawing;
    addOp(OpKind::EndStencil);
}

void DrawList::endClip() {
    if (!clips_.empty()) clips_.pop_back();
    addOp(OpKind::EndClip);
}

void DrawList::clear(Color4F colour) {
    startItem(true);
    Item& item = items_.back();
    item.clearColour = colour;
    // A clear has no quads to derive bounds from; it touches all of the scissor area.
    item.bounds = item.state.scissor;
}

void DrawList::setColorMask(const std::array<bool, 4>& mask) {
    colorMask_ = mask;
    addOp(OpKind::ColorMask).colorMask = mask;
}

bool DrawList::onlyTexelsChanged(const DrawList& a, const Item& itemA, const DrawList& b,
                                 const Item& itemB, std::vector<PixelRect>& changed) {
    if (!(itemA.state == itemB.state) || itemA.clears || itemB.clears ||
        itemA.quadCount != itemB.quadCount || !(itemA.bounds == itemB.bounds))
        return false;
    for (std::size_t i = 0; i < itemA.quadCount; ++i) {
        const std::size_t qa = itemA.firstQuad + i, qb = itemB.firstQuad + i;
        const QuadCommand& quad = b.quads_[qb];
        const uint64_t before = a.textureSerials_[qa], after = b.textureSerials_[qb];
        // Giving `after` for both sides takes the serials out of the test, so just corners,
        // texture coordinates, colour and blend must match.
        if (!quad.texture || !sameQuad(a.quads_[qa], after, quad, after)) return false;
        if (before == after) continue;
        // Only this texture knows the serial before, if it had it.
        const PixelBox texels = quad.texture->changedBetween(before, after);
        changed.push_back(
            intersection(pixelsShowing(quad, texels, quad.texture->width(), quad.texture->height()),
                         itemB.bounds));
    }
    return true;
}

bool DrawList::sameDrawing(const DrawList& a, const Item& itemA, const DrawList& b,
                           const Item& itemB) {
    if (!(itemA.state == itemB.state) || itemA.clears != itemB.clears ||
        itemA.quadCount != itemB.quadCount || !(itemA.bounds == itemB.bounds))
        return false;
    if (itemA.clears) return itemA.clearColour == itemB.clearColour;
    for (std::size_t i = 0; i < itemA.quadCount; ++i) {
        const std::size_t qa = itemA.firstQuad + i, qb = itemB.firstQuad + i;
        if (!sameQuad(a.quads_[qa], a.textureSerials_[qa], b.quads_[qb], b.textureSerials_[qb]))
            return false;
    }
    return true;
}

}  // namespace eng
