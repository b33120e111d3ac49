#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/base/AssetResolver.h"
#include "engine/base/Ref.h"
#include "engine/base/Threads.h"
#include "engine/base/WorkerPool.h"
#include "engine/render/Texture.h"

namespace eng {

// Loads each picture once per name. The cache holds one reference per entry;
// purging drops only those, so textures used by live sprites stay alive, and
// while they do the cache still finds them: a scene switch does not decode
// again what the scene below still shows.
class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // Turns a full path into an image; returns an empty image on failure.
    using Decoder = std::function<Image(const std::string& path)>;
    // The pixel size of a picture file without decoding it; none when it
    // cannot tell.
    using SizeReader = std::function<std::optional<std::pair<int, int>>(const std::string& path)>;

    // Where pictures are looked up (and, through the director, every other asset).
    void setSearchPaths(std::vector<std::string> paths) {
        assets_.setSearchPaths(std::move(paths));
    }
    const std::vector<std::string>& searchPaths() const { return assets_.searchPaths(); }
    const AssetResolver& assets() const { return assets_; }
    // A decoder with a size reader decodes on worker threads, so that the
    // pictures a scene asks for decode side by side while it is being
    // built; its pictures must then be decodable off the main thread.
    // Prefetched pictures go: they were decoded by the decoder before.
    void setDecoder(Decoder decoder, SizeReader sizeReader = nullptr) {
        decoder_ = std::move(decoder);
        sizeReader_ = std::move(sizeReader);
        prefetched_.clear();
    }

    // Null when the picture cannot be found or decoded (warned once per name).
    Texture* get(const std::string& name);
    // Starts decoding pictures a scene about to open will ask for, so that
    // they are ready, or nearly, when it does. A prefetched picture outlives
    // the next purge (the switch that opens the scene purges first) and goes
    // at the one after unless asked for; what is held is bounded. Without
    // worker threads (a browser) the pictures decode later, one between two
    // frames (see prepareOnePrefetched), not on the frame that asks.
    // Missing pictures are passed over: get() warns of them as ever. What
    // prefetches hold stays within `mostBytes` of pixels: the list stops at
    // the first picture that would pass it.
    static constexpr std::size_t kMostPrefetchedBytes = 32u << 20;  // a scene or two's big pictures
    void prefetch(const std::vector<std::string>& names,
                  std::size_t mostBytes = kMostPrefetchedBytes);
    // The pixel size of a picture, read from its file's header where a size
    // reader is set (decoded to tell otherwise); none when it cannot be found
    // or read.
    std::optional<Size> pictureSize(const std::string& name) const;
    // Registers a texture under a name (pictures made at run time, tests).
    void add(const std::string& name, Texture* texture);
    void purgeAll();
    // Lets go of the pictures from files that something showed and nothing
    // holds any more (a page turned, a scene gone), keeping only the most
    // recently asked for of them up to a small size, so that a picture
    // swapped back and forth stays decoded. One asked for again decodes
    // anew from its file. Called after each frame.
    void releaseAbandoned();
    // Between frames, one piece of a prefetch's work: decodes a picture left
    // to decode here (without worker threads), or else hands one whose
    // pixels have arrived, not yet on the GPU, to `prepare` (a renderer
    // uploads it). One per frame, so that frames stay even and the switch
    // later decodes and uploads less.
    void prepareOnePrefetched(const std::function<void(Texture&)>& prepare);
    // Whether prefetches decode on worker threads (where the program has
    // them: the default) or between frames; tests try both.
    void setPrefetchOnWorkers(bool on) { prefetchOnWorkers_ = on && kHasThreads; }
    std::size_t size() const { return textures_.size(); }
    // Full path of an asset, or empty when no search path has it.
    std::string resolve(const std::string& name) const { return assets_.resolve(name); }

private:
    friend class Texture;
    // A new texture for the picture, decoding on the workers where it can;
    // null when it cannot be found or decoded.
    Texture* load(const std::string& name);
    // A texture of the size read from the file's header, its pixels decoded
    // on the workers, or else here when first needed.
    Texture* startDecoding(const std::string& name, const std::string& path,
                           std::pair<int, int> size, bool onWorkers = true);
    // Notes a texture this cache made, which it can load again.
    Texture* track(const std::string& name, Texture* texture);
    // get() without noting the ask.
    Texture* lookUpOrLoad(const std::string& name);
    void forget(const std::string& name, const Texture* texture);
    // The picture of this name decoded once more, here and now (its GL
    // texture was lost); empty when it cannot be.
    Image decodeAgain(const std::string& name) const;

    std::unordered_map<std::string, RefPtr<Texture>> textures_;
    // Every texture this cache made that still exists, held or not.
    std::unordered_map<std::string, Texture*> live_;
    std::unordered_set<std::string> warned_;
    struct Prefetched {
        RefPtr<Texture> texture;
        bool purged = false;  // outlived one purge already
    };
    std::unordered_map<std::string, Prefetched> prefetched_;
    // When each held picture was last asked for, and whether anything but
    // the cache has held it since it came.
    struct Use {
        uint64_t asked = 0;
        bool shown = false;
    };
    std::unordered_map<std::string, Use> uses_;
    uint64_t asks_ = 0;
    AssetResolver assets_;
    Decoder decoder_;
    SizeReader sizeReader_;
    std::unique_ptr<WorkerPool> workers_;  // made when first needed
    bool prefetchOnWorkers_ = kHasThreads;
};

}  // namespace eng
