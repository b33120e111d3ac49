/*
 * Turns two frames' draw lists into the areas whose pixels may differ. lineUp() pairs items by key
 * so that no two pairs cross, and addChangedPixels() then finds each new item unchanged, changed
 * only in its texels, or changed, and adds the matching area to the damage. Old items left without
 * a match add their bounds too, so that what vanished is drawn over.
 */
#include "engine/render/DrawListDiff.h"

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <vector>

namespace eng {
namespace {

struct ItemKey {
    const void* source = nullptr;
    uint32_t occurrence = 0;
    bool operator==(const ItemKey&) const = default;
};

struct ItemKeyHash {
    std::size_t operator()(const ItemKey& key) const {
        return std::hash<const void*>()(key.source) ^ (std::hash<uint32_t>()(key.occurrence) << 1);
    }
};

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// For each item of `after`, its counterpart in `before` (or kNone): among
// the items of equal key, the most that keep their order (the longest
// increasing run of their old positions).
std::vector<std::size_t> lineUp(const DrawList& before, const DrawList& after) {
    std::unordered_map<ItemKey, std::size_t, ItemKeyHash> oldIndex;
    oldIndex.reserve(before.items().size());
    for (std::size_t i = 0; i < before.items().size(); ++i) {
        const DrawList::Item& item = before.items()[i];
        // Keys are unique within a list because occurrence counts up per source, so emplace()
        // drops no item.
        oldIndex.emplace(ItemKey{item.source, item.occurrence}, i);
    }
    std::vector<std::size_t> newIndices, oldIndices;
    for (std::size_t i = 0; i < after.items().size(); ++i) {
        const DrawList::Item& item = after.items()[i];
        const auto found = oldIndex.find({item.source, item.occurrence});
        if (found == oldIndex.end()) continue;
        // These rise by construction, so only the old positions decide which pairs keep their
        // order.
        newIndices.push_back(i);
        oldIndices.push_back(found->second);
    }
    // Patience sorting: tails[k] ends the best increasing run of length k + 1.
    std::vector<std::size_t> tails, previous(oldIndices.size(), kNone);
    // Old positions 2, 0, 1 leave the run 0, 1: the 0 replaces the 2 as the best end of length 1,
    // and the 1 extends it. The item that was at 2 gets no counterpart and counts as changed.
    for (std::size_t i = 0; i < oldIndices.size(); ++i) {
        const auto place = std::lower_bound(tails.begin(), tails.end(), oldIndices[i],
                                            [&oldIndices](std::size_t tail, std::size_t value) {
                                                return oldIndices[tail] < value;
                                            });
        // Links to the end of the run one shorter, which the walk back from the last tail follows.
        if (place != tails.begin()) previous[i] = *(place - 1);
        if (place == tails.end())
            tails.push_back(i);
        else
            *place = i;
    }
    std::vector<std::size_t> counterpart(after.items().size(), kNone);
    for (std::size_t i = tails.empty() ? kNone : tails.back(); i != kNone; i = previous[i])
        counterpart[newIndices[i]] = oldIndices[i];
    return counterpart;
}

}  // namespace

void addChangedPixels(const DrawList& before, const DrawList& after, DamageRegion& damage) {
    const std::vector<std::size_t> counterpart = lineUp(before, after);
    std::vector<bool> oldKept(before.items().size(), false);
    std::vector<PixelRect> texels;
    for (std::size_t i = 0; i < after.items().size(); ++i) {
        const DrawList::Item& item = after.items()[i];
        const std::size_t old = counterpart[i];
        if (old != kNone && DrawList::sameDrawing(before, before.items()[old], after, item)) {
            oldKept[old] = true;
            continue;
        }
        // A failed onlyTexelsChanged() may leave rectangles from its first quads behind, so the
        // list is emptied before each use.
        texels.clear();
        if (old != kNone &&
            DrawList::onlyTexelsChanged(before, before.items()[old], after, item, texels)) {
            oldKept[old] = true;
            for (const PixelRect& rect : texels) damage.add(rect);
            continue;
        }
        // Covers the new place only. The old one stays unmarked in oldKept, so the last loop adds
        // it, and an item that moved damages both places.
        damage.add(item.bounds);
    }
    for (std::size_t i = 0; i < before.items().size(); ++i)
        if (!oldKept[i]) damage.add(before.items()[i].bounds);
}

}  // namespace eng
