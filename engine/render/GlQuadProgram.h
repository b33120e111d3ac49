#pragma once

#include "engine/render/Gl.h"

#include <memory>

#include "engine/render/GlContext.h"

namespace eng::gl {

// The shader every quad is drawn with: texel times vertex colour, positions in
// target pixels, and, in the variant stencil drawing uses, an alpha test. The
// variant without it is cheaper: a shader that can discard keeps a driver
// from drawing opaque quads the quick way.
class GlQuadProgram : private ContextObject {
public:
    // Fixed attribute slots, bound before linking.
    static constexpr GLuint kPosition = 0;
    static constexpr GLuint kTexCoord = 1;
    static constexpr GLuint kColor = 2;
    // Alpha-test threshold that lets every fragment through.
    static constexpr float kNoAlphaTest = -1.0f;

    // Null (with a warning) when the driver rejects the shaders.
    static std::unique_ptr<GlQuadProgram> create(bool alphaTest = true);
    ~GlQuadProgram() override;

    // Binds the program for a target of the given pixel size; fragments whose
    // alpha is at or below the threshold are discarded (alpha-test variant).
    void use(int targetWidth, int targetHeight, float alphaThreshold) const;

private:
    GlQuadProgram(GLuint program, bool alphaTest);
    void findUniforms();
    void forgetObjects() override { program_ = 0; }
    // A new context that rejects the shaders draws nothing (with a warning).
    void remakeObjects() override;

    bool alphaTest_ = false;
    GLuint program_ = 0;
    GLint projection_ = -1;
    GLint alphaThreshold_ = -1;
    GLint sampler_ = -1;
};

}  // namespace eng::gl
