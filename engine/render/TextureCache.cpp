/*
 * Serves textures by name and keeps them from being decoded twice. textures_ holds a reference per
 * entry, prefetched_ holds pictures decoded ahead of need, and live_ holds plain pointers that own
 * nothing. A miss in get() runs through load() to track(), which enters the new texture in live_
 * and points it back at the cache. Purging and releaseAbandoned() only drop references, so a
 * texture still held elsewhere is found again through live_.
 */
#include "engine/render/TextureCache.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>

#include "engine/base/Log.h"
#include "engine/base/Threads.h"

namespace eng {

namespace {

// Enough to decode a scene's pictures side by side, few enough to leave the
// main thread and the GL driver their cores.
std::size_t workerCount() {
    // The core count may be reported as 0 when unknown, and the test keeps the unsigned
    // subtraction from wrapping: 0 to 3 cores give 1 worker, 4 give 2, 8 or more give 6.
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp<std::size_t>(cores > 2 ? cores - 2 : 1, 1, 6);
}

// Pictures nothing shows any more that stay decoded: the small ones a scene
// swaps back and forth (a pressed button, a blink).
constexpr std::size_t kAbandonedKeptBytes = 1u << 20;

std::size_t pixelBytes(int width, int height) {
    // Widened before multiplying, so large sides do not overflow int. At four bytes a pixel, 512
    // by 256 gives 524288.
    return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

std::size_t pixelBytes(const Texture& texture) {
    return pixelBytes(texture.width(), texture.height());
}

}  // namespace

TextureCache::~TextureCache() {
    // Back pointers go first: live_ is destroyed before textures_, and textures held elsewhere may
    // outlive the cache altogether.
    for (auto& [name, texture] : live_) texture->cache_ = nullptr;
}

Texture* TextureCache::get(const std::string& name) {
    Texture* texture = lookUpOrLoad(name);
    // A larger number means asked for later; 0 is left for pictures that came through add() and
    // were never asked for.
    if (texture) uses_[name].asked = ++asks_;
    return texture;
}

Texture* TextureCache::lookUpOrLoad(const std::string& name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.get();
    if (auto it = live_.find(name); it != live_.end()) {
        // Reached after a purge or a prefetch. The new reference is taken before the prefetched
        // one is dropped, which may be the last.
        textures_.emplace(name, it->second);
        prefetched_.erase(name);
        return it->second;
    }
    Texture* texture = load(name);
    if (!texture) {
        // Only the warning is remembered, not the failure: the next ask tries the file again.
        if (warned_.insert(name).second)
            log::warn("cannot load picture \"" + log::clipped(name, log::kQuotedNameChars) + "\"");
        return nullptr;
    }
    textures_.emplace(name, texture);
    return texture;
}

void TextureCache::prefetch(const std::vector<std::string>& names, std::size_t mostBytes) {
    // The budget is counted from sizes known before decoding, so without a size reader nothing is
    // prefetched.
    if (!decoder_ || !sizeReader_) return;
    std::size_t held = 0;
    for (const auto& [name, entry] : prefetched_) held += pixelBytes(*entry.texture);
    for (const std::string& name : names) {
        // A name listed twice, or still held from an earlier prefetch, is in live_ by now and is
        // not counted again.
        if (textures_.count(name) || live_.count(name)) continue;
        const std::string path = resolve(name);
        const auto size = path.empty() ? std::nullopt : sizeReader_(path);
        if (!size) continue;
        // With the default limit of 33554432 bytes, two pictures of 2048 by 2048 (16777216 bytes
        // each) just fit and a third ends the list.
        const std::size_t bytes = pixelBytes(size->first, size->second);
        // The first pictures matter most: the list stops at the first that
        // would not fit.
        if (held + bytes > mostBytes) return;
        if (Texture* texture = startDecoding(name, path, *size, prefetchOnWorkers_)) {
            prefetched_[name] = {texture, false};
            held += bytes;
        }
    }
}

// Asks the cheapest source first: a texture at hand, then the file's header, then a full decode
// whose pixels are thrown away. Nothing is added to the cache.
std::optional<Size> TextureCache::pictureSize(const std::string& name) const {
    if (const auto it = textures_.find(name); it != textures_.end()) return it->second->pixelSize();
    if (const auto it = live_.find(name); it != live_.end()) return it->second->pixelSize();
    const std::string path = resolve(name);
    if (path.empty() || !decoder_) return std::nullopt;
    if (sizeReader_) {
        const auto size = sizeReader_(path);
        if (!size) return std::nullopt;
        return Size{static_cast<float>(size->first), static_cast<float>(size->second)};
    }
    const Image image = decoder_(path);
    if (image.empty()) return std::nullopt;
    return Size{static_cast<float>(image.width), static_cast<float>(image.height)};
}

Texture* TextureCache::load(const std::string& name) {
    const std::string path = resolve(name);
    if (path.empty() || !decoder_) return nullptr;
    // With a size reader the texture is handed out before its pixels exist; without one the decode
    // runs here and its failure shows as null.
    if (sizeReader_) {
        const auto size = sizeReader_(path);
        return size ? startDecoding(name, path, *size) : nullptr;
    }
    Image image = decoder_(path);
    return image.empty() ? nullptr : track(name, Texture::createWithImage(std::move(image), name));
}

Texture* TextureCache::startDecoding(const std::string& name, const std::string& path,
                                     std::pair<int, int> size, bool onWorkers) {
    // Holds its own copies of the decoder and the path, so a later setDecoder() does not disturb a
    // job still waiting.
    auto decode = [decoder = decoder_, path] { return Texture::examine(decoder(path)); };
    PendingImage pixels;
    if (onWorkers) {
        if (!workers_) workers_ = std::make_unique<WorkerPool>(workerCount());
        pixels = workers_->run(std::move(decode));
    } else {
        // Nothing is decoded yet: a deferred task runs in the thread that first waits for its
        // result.
        pixels = std::async(std::launch::deferred, std::move(decode)).share();
    }
    return track(name, Texture::createDecoding(size.first, size.second, std::move(pixels), name));
}

Texture* TextureCache::track(const std::string& name, Texture* texture) {
    if (!texture) return nullptr;
    texture->cache_ = this;
    // live_ takes no reference, so the pointer is good only while the texture exists; forget()
    // takes it out.
    live_[name] = texture;
    return texture;
}

void TextureCache::forget(const std::string& name, const Texture* texture) {
    // The name may belong to a newer texture by now, whose entry must stay.
    if (const auto it = live_.find(name); it != live_.end() && it->second == texture)
        live_.erase(it);
}

Image TextureCache::decodeAgain(const std::string& name) const {
    const std::string path = resolve(name);
    return path.empty() || !decoder_ ? Image{} : decoder_(path);
}

void TextureCache::add(const std::string& name, Texture* texture) {
    if (!texture) return;
    textures_[name] = texture;
    prefetched_.erase(name);
    // The name means this texture from now on.
    if (const auto it = live_.find(name); it != live_.end()) {
        // A displaced texture that is still held elsewhere must not reach the cache under a name
        // that now means another.
        it->second->cache_ = nullptr;
        live_.erase(it);
    }
}

void TextureCache::prepareOnePrefetched(const std::function<void(Texture&)>& prepare) {
    for (auto& [name, entry] : prefetched_) {
        Texture& texture = *entry.texture;
        // Already on the GPU. An entry whose handle `prepare` leaves at 0 is picked again on the
        // next call.
        if (texture.gpuHandle != 0) continue;
        if (texture.pixelsDeferred()) {
            // Decoding uses up this call; the upload is left to a later one.
            texture.settle();
            return;
        }
        if (!texture.pixelsReady()) continue;  // still on a worker
        prepare(texture);
        return;
    }
}

void TextureCache::releaseAbandoned() {
    std::vector<std::pair<uint64_t, std::string>> abandoned;  // latest asked first
    for (const auto& [name, texture] : textures_) {
        Use& use = uses_[name];
        // A texture made elsewhere and added has no file to come back from.
        if (!texture->comesFromFile()) continue;
        // A count of 1 is the cache's own reference. A picture not yet seen with another holder
        // stays, so one loaded ahead of its sprite is not dropped.
        if (texture->referenceCount() > 1)
            use.shown = true;
        else if (use.shown)
            abandoned.emplace_back(use.asked, name);
    }
    std::sort(abandoned.begin(), abandoned.end(), std::greater<>());
    std::size_t kept = 0;
    for (const auto& [asked, name] : abandoned) {
        const std::size_t bytes = pixelBytes(*textures_.at(name));
        // A picture that does not fit is dropped and the walk goes on, so a smaller, older one may
        // still stay. Of 256 by 256 pictures, at 262144 bytes each, the four latest are kept.
        if (kept + bytes <= kAbandonedKeptBytes) {
            kept += bytes;
            continue;
        }
        textures_.erase(name);
        uses_.erase(name);
    }
}

void TextureCache::purgeAll() {
    textures_.clear();
    uses_.clear();
    // The exchange returns the old mark: the first purge finds false, sets it and keeps the
    // picture; the second finds true and erases it.
    for (auto it = prefetched_.begin(); it != prefetched_.end();)
        it = std::exchange(it->second.purged, true) ? prefetched_.erase(it) : std::next(it);
}

}  // namespace eng
