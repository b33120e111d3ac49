#pragma once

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
    void setDecoder(Decoder decoder, SizeReader sizeReader = nullptr) {
        decoder_ = std::move(decoder);
        sizeReader_ = std::move(sizeReader);
    }

    // Null when the picture cannot be found or decoded (warned once per name).
    Texture* get(const std::string& name);
    // Registers a texture under a name (pictures made at run time, tests).
    void add(const std::string& name, Texture* texture);
    void purgeAll();
    std::size_t size() const { return textures_.size(); }
    // Full path of an asset, or empty when no search path has it.
    std::string resolve(const std::string& name) const { return assets_.resolve(name); }

private:
    friend class Texture;
    void forget(const std::string& name, const Texture* texture);
    // The picture of this name decoded once more, here and now (its GL
    // texture was lost); empty when it cannot be.
    Image decodeAgain(const std::string& name) const;

    std::unordered_map<std::string, RefPtr<Texture>> textures_;
    // Every texture this cache made that still exists, held or not.
    std::unordered_map<std::string, Texture*> live_;
    std::unordered_set<std::string> warned_;
    AssetResolver assets_;
    Decoder decoder_;
    SizeReader sizeReader_;
    std::unique_ptr<WorkerPool> workers_;  // made when first needed
};

}  // namespace eng
