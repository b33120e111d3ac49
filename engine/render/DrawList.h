#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/PixelRect.h"
#include "engine/render/Renderer.h"

namespace eng {

// One frame's drawing into the window, as it was submitted: the renderer
// draws it at the frame's end, piece by piece where only parts changed, and
// keeps it to tell what the next frame changes.
//
// Quads come in items: a run of quads from one source (the node drawing
// them) under one state (scissor, clip level, colour mask). An item has a
// key, its source and how many items of that source came before it in the
// frame, which lines it up with its counterpart in another frame; and the
// pixels it can touch.
class DrawList {
public:
    enum class OpKind : uint8_t {
        Item,  // a run of quads, or a clear
        PushScissor,
        PopScissor,
        BeginClip,
        EndStencil,
        EndClip,
        ColorMask
    };
    enum class ClipPhase : uint8_t { None, Marking, Drawing };

    struct Op {
        OpKind kind = OpKind::Item;
        std::size_t item = 0;                                   // Item
        PixelRect scissor;                                      // PushScissor
        float alphaThreshold = 0;                               // BeginClip
        std::array<bool, 4> colorMask{true, true, true, true};  // ColorMask
    };

    // What decides how a quad's fragments land, besides the quad itself and
    // the stencil (which the items that mark it account for).
    struct State {
        PixelRect scissor;  // the frame when nothing limits drawing
        uint32_t clipDepth = 0;
        ClipPhase clipPhase = ClipPhase::None;
        float alphaThreshold = 0;
        std::array<bool, 4> colorMask{true, true, true, true};
        bool operator==(const State&) const = default;
    };

    struct Item {
        const void* source = nullptr;
        uint32_t occurrence = 0;
        State state;
        bool clears = false;
        Color4F clearColour;
        std::size_t firstQuad = 0;
        std::size_t quadCount = 0;
        PixelRect bounds;  // every pixel it may change
    };

    // Forgets the last frame's drawing; the new one fills `frame`.
    void reset(PixelRect frame);
    const PixelRect& frame() const { return frame_; }

    void setSource(const void* source);
    void addQuad(const QuadCommand& quad);
    void pushScissor(const PixelRect& rect);
    void popScissor();
    void beginClip(float alphaThreshold);
    void endStencil();
    void endClip();
    void clear(Color4F colour);
    void setColorMask(const std::array<bool, 4>& mask);

    const std::vector<Op>& ops() const { return ops_; }
    const std::vector<Item>& items() const { return items_; }
    const QuadCommand& quad(std::size_t index) const { return quads_[index]; }
    // Whether the two items draw exactly the same pixels (given the same
    // stencil and what lies below).
    static bool sameDrawing(const DrawList& a, const Item& itemA, const DrawList& b,
                            const Item& itemB);
    // Whether the two items draw the same quads, but for what changed in
    // the pictures they show (a canvas painted on); if so, adds where that
    // shows to `changed`.
    static bool onlyTexelsChanged(const DrawList& a, const Item& itemA, const DrawList& b,
                                  const Item& itemB, std::vector<PixelRect>& changed);

private:
    struct Clip {
        float alphaThreshold = 0;
        ClipPhase phase = ClipPhase::Marking;
    };

    Item& itemForQuad();
    void startItem(bool clears);
    Op& addOp(OpKind kind);
    State currentState() const;

    PixelRect frame_;
    std::vector<Op> ops_;
    std::vector<Item> items_;
    std::vector<QuadCommand> quads_;
    std::vector<uint64_t> textureSerials_;  // per quad: what its texture showed
    std::vector<PixelRect> scissors_;
    std::vector<Clip> clips_;
    std::array<bool, 4> colorMask_{true, true, true, true};
    const void* source_ = nullptr;
    bool itemOpen_ = false;  // the last op is an item that quads may join
    std::unordered_map<const void*, uint32_t> itemsPerSource_;
};

}  // namespace eng
