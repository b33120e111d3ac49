#include "engine/render/TextureCache.h"

#include <algorithm>
#include <filesystem>
#include <thread>

#include "engine/base/Log.h"

namespace eng {

namespace {

// Enough to decode a scene's pictures side by side, few enough to leave the
// main thread and the GL driver their cores.
std::size_t workerCount() {
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp<std::size_t>(cores > 2 ? cores - 2 : 1, 1, 6);
}

}  // namespace

TextureCache::~TextureCache() {
    for (auto& [name, texture] : live_) texture->cache_ = nullptr;
}

Texture* TextureCache::get(const std::string& name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.get();
    if (auto it = live_.find(name); it != live_.end()) {
        textures_.emplace(name, it->second);
        return it->second;
    }
    const std::string path = resolve(name);
    Texture* texture = nullptr;
    if (!path.empty() && decoder_ && sizeReader_) {
        if (const auto size = sizeReader_(path)) {
            if (!workers_) workers_ = std::make_unique<WorkerPool>(workerCount());
            texture = Texture::createDecoding(size->first, size->second,
                                              workers_->run([decoder = decoder_, path] {
                                                  return Texture::examine(decoder(path));
                                              }),
                                              name);
        }
    } else if (!path.empty() && decoder_) {
        Image image = decoder_(path);
        if (!image.empty()) texture = Texture::createWithImage(std::move(image), name);
    }
    if (!texture) {
        if (warned_.insert(name).second)
            log::warn("cannot load picture \"" + log::clipped(name, log::kQuotedNameChars) + "\"");
        return nullptr;
    }
    textures_.emplace(name, texture);
    texture->cache_ = this;
    live_[name] = texture;
    return texture;
}

void TextureCache::forget(const std::string& name, const Texture* texture) {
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
    // The name means this texture from now on.
    if (const auto it = live_.find(name); it != live_.end()) {
        it->second->cache_ = nullptr;
        live_.erase(it);
    }
}

void TextureCache::purgeAll() {
    textures_.clear();
}

}  // namespace eng
