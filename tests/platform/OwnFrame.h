#pragma once

#include <memory>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/GlObjects.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/RedrawMode.h"
#include "engine/render/Texture.h"

namespace gltest {

// A frame of any size, drawn by a renderer of its own (the platform's frame
// has the size of the GL tests).
struct OwnFrame {
    OwnFrame(eng::Size size, eng::RedrawMode mode) {
        const int width = static_cast<int>(size.width), height = static_cast<int>(size.height);
        texture = eng::Texture::createWithImage(eng::Image{width, height, {}}, "test frame");
        framebuffer = std::make_unique<eng::gl::GlFramebuffer>(*texture);
        renderer = eng::GlRenderer::create(framebuffer.get());
        if (renderer) renderer->setRedrawMode(mode);
    }
    bool ready() const { return renderer && framebuffer->complete(); }
    eng::Image pixels() const {
        return eng::gl::readPixels(framebuffer->id(), framebuffer->width(), framebuffer->height());
    }

    eng::RefPtr<eng::Texture> texture;
    std::unique_ptr<eng::gl::GlFramebuffer> framebuffer;
    std::unique_ptr<eng::GlRenderer> renderer;  // until handed to the director
};

}  // namespace gltest
