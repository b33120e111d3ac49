#include "engine/render/TextureCache.h"

#include <filesystem>

#include "engine/base/Log.h"

namespace eng {

Texture* TextureCache::get(const std::string& name) {
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.get();
    Image image;
    const std::string path = resolve(name);
    if (!path.empty() && decoder_) image = decoder_(path);
    Texture* texture = image.empty() ? nullptr : Texture::createWithImage(std::move(image), name);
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
