/*
 * Opens font files through one FreeType library and renders text with their faces. get() turns a
 * name into a path for open(), and walks the fallback paths when that yields no font. Opened fonts
 * belong to the registry, so callers must not delete them. Nothing here locks, so calls must not
 * overlap between threads.
 */
#include "engine/text/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/text/TextRaster.h"

namespace eng {
namespace {

std::vector<std::string> defaultFallbackPaths() {
    return {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
            "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
}

struct FontRegistry {
    FT_Library library = nullptr;
    std::map<std::string, std::unique_ptr<Font>> byPath;  // null: the file did not load
    std::set<std::string> warnedNames;
    std::vector<std::string> fallbackPaths = defaultFallbackPaths();

    FontRegistry() {
        if (FT_Init_FreeType(&library) != 0) library = nullptr;
    }
    ~FontRegistry() {
        byPath.clear();  // faces go before their library
        if (library) FT_Done_FreeType(library);
    }
};

FontRegistry& registry() {
    static FontRegistry fonts;
    return fonts;
}

}  // namespace

Font::~Font() {
    FT_Done_Face(face_);
}

Font* Font::open(const std::string& path) {
    FontRegistry& fonts = registry();
    // The entry starts out null and stays so when loading fails, so a bad file is not tried again.
    auto [it, inserted] = fonts.byPath.try_emplace(path);
    if (inserted && fonts.library) {
        FT_Face face = nullptr;
        if (FT_New_Face(fonts.library, path.c_str(), 0, &face) == 0)
            it->second.reset(new Font(face, path));
    }
    return it->second.get();
}

Font* Font::get(const std::string& file) {
    const std::string path = Director::instance().textureCache().resolve(file);
    if (Font* font = path.empty() ? nullptr : open(path)) return font;
    FontRegistry& fonts = registry();
    Font* fallback = nullptr;
    // Chosen anew on each call, so changed fallback paths take effect at once; open() remembers
    // the files already tried.
    for (const std::string& candidate : fonts.fallbackPaths)
        if ((fallback = open(candidate))) break;
    if (fonts.warnedNames.insert(file).second) {
        const std::string problem = path.empty() ? "not found" : "cannot be read";
        log::warn(
            "font \"" + file + "\" " + problem +
            (fallback ? "; using " + fallback->path() : "; no fallback font, text stays empty"));
    }
    return fallback;
}

void Font::setFallbackPaths(std::vector<std::string> paths) {
    registry().fallbackPaths = paths.empty() ? defaultFallbackPaths() : std::move(paths);
}

Image Font::render(const std::string& utf8, float size, TextAlignment alignment) const {
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (utf8.empty() || !(size > 0 && size <= kMaxSize)) return {};
    // The face is shared by renderings of different sizes, so the size is set each time. FreeType
    // counts in 64ths of a point, and at 72 dpi a point is a pixel: 12.5 becomes 800.
    if (FT_Set_Char_Size(face_, 0, std::lround(size * 64), 72, 72) != 0) return {};
    return rasterizeText(face_, utf8, alignment, kMaxImageSide);
}

}  // namespace eng
