/*
 * Holds a picture's pixels and what is known of their alpha, and tracks how its content changes.
 * Pixels come either at once, surveyed in init, or as a future whose job ran examine(); the first
 * use of those goes through settle() to takePending(), which moves the results in. Later drawing
 * into the texture gives it a new serial and records where it changed, so changedBetween() can
 * bound the difference. The GPU handle is freed through one hook shared by all textures.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>

#include "engine/base/Log.h"
#include "engine/render/OpaqueInside.h"
#include "engine/render/TextureCache.h"

namespace eng {
namespace {
Texture::ReleaseHook gReleaseHook = nullptr;
// Drawing a picture's opaque inside apart from its edges takes more draw
// calls: worth it for large parts only.
constexpr int kOpaqueInsideMinTexels = 128 * 128;
// Blocks of texels the opaque inside is found by: a few texels less of it
// for a survey many times quicker than texel by texel.
constexpr int kOpaqueInsideBlock = 8;

PixelBox opaqueInsideOf(const Image& image, bool opaque) {
    // An opaque picture needs no blending anywhere, so no separate inside is looked for.
    return opaque ? PixelBox{} : opaqueInside(image, kOpaqueInsideMinTexels, kOpaqueInsideBlock);
}

struct AlphaSurvey {
    bool opaque = false;
    PixelBox visible;
};

// One pass over the alpha: all of it full, and the box of what is not zero.
AlphaSurvey surveyAlpha(const Image& image) {
    const auto width = static_cast<std::size_t>(image.width);
    const auto height = static_cast<std::size_t>(image.height);
    AlphaSurvey survey;
    if (image.rgba.size() != width * height * 4) {  // no pixels: transparent until drawn into
        survey.visible = {0, 0, image.width, image.height};
        return survey;
    }
    bool opaque = true;
    std::size_t left = width, right = 0, top = height, bottom = 0;
    for (std::size_t y = 0; y < height; ++y) {
        // Points at the alpha byte of the row's first texel; each further texel is four bytes on.
        const uint8_t* alpha = image.rgba.data() + y * width * 4 + 3;
        std::size_t first = 0;
        while (first < width && alpha[first * 4] == 0) ++first;
        if (first == width) {
            opaque = false;
            continue;
        }
        // The row has a texel that is not zero at `first`, so the search from the right stops
        // there at the latest and needs no bound.
        std::size_t last = width - 1;
        while (alpha[last * 4] == 0) --last;
        if (first > 0 || last < width - 1) opaque = false;
        for (std::size_t x = first; opaque && x <= last; ++x) opaque = alpha[x * 4] == 255;
        left = std::min(left, first);
        right = std::max(right, last + 1);
        top = std::min(top, y);
        bottom = y + 1;
    }
    survey.opaque = opaque;
    // Still left = width and right = 0 when no row had a visible texel, which leaves the box
    // empty. Otherwise it grows by one texel, kept inside the picture: columns 3 to 6 of 10 give
    // left 3 and right 7, then 2 and 8.
    if (left < right) {
        const auto side = [](std::size_t v) { return static_cast<int>(v); };
        survey.visible = {side(left > 0 ? left - 1 : 0), side(top > 0 ? top - 1 : 0),
                          side(std::min(right + 1, width)), side(std::min(bottom + 1, height))};
    }
    return survey;
}

}  // namespace

Texture* Texture::createWithImage(Image image, std::string name) {
    return makeAutoreleased<Texture>(std::move(image), std::move(name));
}

Texture* Texture::createDecoding(int width, int height, PendingImage pixels, std::string name) {
    return makeAutoreleased<Texture>(width, height, std::move(pixels), std::move(name));
}

std::shared_ptr<DecodedImage> Texture::examine(Image image) {
    auto decoded = std::make_shared<DecodedImage>();
    // Both surveys read the pixels, so they come before the move that empties `image`.
    const AlphaSurvey survey = surveyAlpha(image);
    decoded->opaque = survey.opaque;
    decoded->visible = survey.visible;
    decoded->opaqueInside = opaqueInsideOf(image, survey.opaque);
    decoded->image = std::move(image);
    return decoded;
}

bool Texture::init(int width, int height, PendingImage pixels, std::string name) {
    if (width <= 0 || height <= 0 || !pixels.valid()) return false;
    width_ = width;
    height_ = height;
    // Stands until the pixels arrive, and for good if they fail to.
    visible_ = {0, 0, width, height};
    pending_ = std::move(pixels);
    name_ = std::move(name);
    return true;
}

void Texture::takePending() const {
    // Only this texture holds the pixels: they are moved, not copied.
    const std::shared_ptr<DecodedImage> decoded = pending_.get();
    // Cleared before the check, so that a failed picture is not waited for or warned about again
    // by the next settle().
    pending_ = {};
    if (!decoded || decoded->image.width != width_ || decoded->image.height != height_) {
        log::warn("cannot load picture \"" + name_ + "\"");
        return;
    }
    opaque_ = decoded->opaque;
    visible_ = decoded->visible;
    opaqueInside_ = decoded->opaqueInside;
    image_ = std::move(decoded->image);
}

bool Texture::init(Image image, std::string name) {
    if (image.empty()) return false;
    width_ = image.width;
    height_ = image.height;
    const AlphaSurvey survey = surveyAlpha(image);
    opaque_ = survey.opaque;
    visible_ = survey.visible;
    opaqueInside_ = opaqueInsideOf(image, survey.opaque);
    image_ = std::move(image);
    name_ = std::move(name);
    return true;
}

void Texture::dropPixels() {
    // Stays set over repeated calls, when the pixels are already gone; restorePixels() decodes
    // only if it is set.
    pixelsDropped_ = pixelsDropped_ || !image_.rgba.empty();
    image_.rgba.clear();
    image_.rgba.shrink_to_fit();
}

void Texture::restorePixels() {
    if (!pixelsDropped_ || !cache_) return;
    pixelsDropped_ = false;
    Image image = cache_->decodeAgain(name_);
    if (image.width != width_ || image.height != height_) {
        log::warn("cannot load picture \"" + name_ + "\" again");
        return;
    }
    image_ = std::move(image);
}

void Texture::keepCopy(Image pixels) {
    if (pixels.width == width_ && pixels.height == height_) image_ = std::move(pixels);
}

void Texture::contentChanged(const PixelBox& where) {
    // What was drawn in may be transparent anywhere.
    settle();
    opaque_ = false;
    opaqueInside_ = {};
    const uint64_t after = nextContentSerial();
    if (changes_.size() == kKnownChanges) changes_.erase(changes_.begin());
    // Each record starts at the serial where the one before it ended, a chain that
    // changedBetween() follows.
    changes_.push_back({contentSerial_, after, where});
    contentSerial_ = after;
}

PixelBox Texture::changedBetween(uint64_t from, uint64_t to) const {
    if (from == to) return {};
    const PixelBox whole{0, 0, width_, height_};
    auto change = std::find_if(changes_.begin(), changes_.end(),
                               [from](const ContentChange& c) { return c.before == from; });
    if (change == changes_.end()) return whole;
    PixelBox changed = change->where;
    // Joins the boxes from `from` up to `to`. With changes 1 to 4, 4 to 6 and 6 to 9, asking for 4
    // to 9 joins the last two; asking for 4 to 7 runs off the end and gives the whole picture.
    while (change->after != to) {
        if (++change == changes_.end()) return whole;
        changed = {std::min(changed.left, change->where.left),
                   std::min(changed.top, change->where.top),
                   std::max(changed.right, change->where.right),
                   std::max(changed.bottom, change->where.bottom)};
    }
    return changed;
}

uint64_t Texture::nextContentSerial() {
    // Shared by all textures and atomic, so serials stay distinct even across threads. The first
    // is 1, so 0 is never a texture's serial.
    static std::atomic<uint64_t> last{0};
    return ++last;
}

void Texture::releaseGpuCopy() {
    if (gpuHandle != 0 && gReleaseHook) gReleaseHook(gpuHandle);
    // Zeroed so that the destructor does not free the same handle twice.
    gpuHandle = 0;
}

void Texture::setReleaseHook(ReleaseHook hook) {
    gReleaseHook = hook;
}

Texture::~Texture() {
    if (cache_) cache_->forget(name_, this);
    if (gpuHandle != 0 && gReleaseHook) gReleaseHook(gpuHandle);
}

}  // namespace eng
