#pragma once

#include <string>
#include <vector>

#include "engine/render/Texture.h"

struct FT_FaceRec_;

namespace eng {

enum class TextAlignment { Left, Center, Right };

// A TrueType (or other FreeType-readable) face. Each file is opened once and
// stays open for the whole program; sizes are set per rendering.
class Font {
public:
    static constexpr float kMaxSize = 512;
    static constexpr int kMaxImageSide = 4096;

    // The font of `file`: an asset name found through the texture cache's
    // search paths, or an absolute path. A font that cannot be found or read is
    // replaced by the first fallback font that loads, with one warning line per
    // file name; null when no fallback loads either.
    static Font* get(const std::string& file);
    // Fonts tried in order when a named one is missing. An empty list restores
    // the defaults: DejaVu Sans Bold, then DejaVu Sans.
    static void setFallbackPaths(std::vector<std::string> paths);

    // The text as white pixels whose alpha is the glyph coverage. Lines break
    // at '\n'; each line is aligned within the widest one. The picture is as
    // wide as the widest line and one line height per line tall (clipped to
    // kMaxImageSide). Empty for empty text or a size outside (0, kMaxSize].
    Image render(const std::string& utf8, float size, TextAlignment alignment) const;
    const std::string& path() const { return path_; }

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

private:
    Font(FT_FaceRec_* face, std::string path) : face_(face), path_(std::move(path)) {}
    static Font* open(const std::string& path);

    FT_FaceRec_* face_;
    std::string path_;
};

}  // namespace eng
