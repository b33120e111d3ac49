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

Texture* TextureCache::get(const std::string& name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.get();
    const std::string path = resolve(name);
    Texture* texture = nullptr;
    if (!path.empty() && decoder_ && sizeReader_) {
        if (const auto size = sizeReader_(path)) {
            if (!workers_) workers_ = std::make_unique<WorkerPool>(workerCount());
            texture = Texture::createDecoding(
                size->first, size->second,
                workers_->run([decoder = decoder_, path] { return decoder(path); }), name);
        }
    } else if (!path.empty() && decoder_) {
        Image image = decoder_(path);
        if (!image.empty()) texture = Texture::createWithImage(std::move(image), name);
    }
    if (!texture) {
        if (warned_.insert(name).second) log::warn("cannot load picture \"" + name + "\"");
        return nullptr;
    }
    textures_.emplace(name, texture);
    return texture;
}

void TextureCache::add(const std::string& name, Texture* texture) {
    if (texture) textures_[name] = texture;
}

void TextureCache::purgeAll() {
    textures_.clear();
}

}  // namespace eng
