/*
 * Compiles and links the quad shader in two variants, with and without an alpha test, and sets its
 * uniforms for each use. Both share the vertex shader and the attribute slots, so one vertex
 * layout serves either. An object is handed out only once its program has linked; after a context
 * loss the same object links again and looks its uniforms up anew.
 */
#include "engine/render/GlQuadProgram.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/render/GlObjects.h"

namespace eng::gl {
namespace {

// GLSL ES 1.00 runs on GLES 2 and 3 contexts alike.
constexpr const char* kVertexSource = R"(
attribute vec2 aPosition;
attribute vec2 aTexCoord;
attribute vec4 aColor;
uniform vec4 uProjection;
varying vec2 vTexCoord;
varying vec4 vColor;
void main() {
    gl_Position = vec4(aPosition * uProjection.xy + uProjection.zw, 0.0, 1.0);
    vTexCoord = aTexCoord;
    vColor = aColor;
}
)";

// A discarded fragment also leaves the stencil alone, which is how a clip takes the shape of its
// picture. At threshold 0 only fully transparent fragments go; at -1 none do, as alpha is not
// negative.
constexpr const char* kAlphaTestFragmentSource = R"(
precision mediump float;
uniform sampler2D uTexture;
uniform float uAlphaThreshold;
varying vec2 vTexCoord;
varying vec4 vColor;
void main() {
    vec4 colour = texture2D(uTexture, vTexCoord) * vColor;
    if (colour.a <= uAlphaThreshold) discard;
    gl_FragColor = colour;
}
)";

constexpr const char* kFragmentSource = R"(
precision mediump float;
uniform sampler2D uTexture;
varying vec2 vTexCoord;
varying vec4 vColor;
void main() {
    gl_FragColor = texture2D(uTexture, vTexCoord) * vColor;
}
)";

std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // GL's length counts the terminating zero it writes, so there is room for it; without a log
    // the string stays empty.
    std::string log(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, length, nullptr, log.data());
    else
        glGetShaderInfoLog(object, length, nullptr, log.data());
    return log;
}

GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    log::warn("quad shader does not compile: " + infoLog(shader, false));
    glDeleteShader(shader);
    return 0;
}

// The linked program, or 0 (with a warning) when the driver rejects it.
GLuint link(bool alphaTest) {
    const GLuint vertex = compile(GL_VERTEX_SHADER, kVertexSource);
    const GLuint fragment =
        compile(GL_FRAGMENT_SHADER, alphaTest ? kAlphaTestFragmentSource : kFragmentSource);
    GLuint program = 0;
    if (vertex != 0 && fragment != 0) {
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        // Slots take effect only at the next link, so they are bound before it.
        glBindAttribLocation(program, GlQuadProgram::kPosition, "aPosition");
        glBindAttribLocation(program, GlQuadProgram::kTexCoord, "aTexCoord");
        glBindAttribLocation(program, GlQuadProgram::kColor, "aColor");
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE) {
            log::warn("quad shader does not link: " + infoLog(program, true));
            glDeleteProgram(program);
            program = 0;
        }
    }
    // A linked program keeps working without its shader objects, and GL ignores the 0 of a failed
    // compile.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    return program;
}

}  // namespace

std::unique_ptr<GlQuadProgram> GlQuadProgram::create(bool alphaTest) {
    const GLuint program = link(alphaTest);
    if (program == 0) return nullptr;
    return std::unique_ptr<GlQuadProgram>(new GlQuadProgram(program, alphaTest));
}

GlQuadProgram::GlQuadProgram(GLuint program, bool alphaTest)
    : alphaTest_(alphaTest), program_(program) {
    findUniforms();
}

void GlQuadProgram::findUniforms() {
    projection_ = glGetUniformLocation(program_, "uProjection");
    // Stays -1 in the variant without the test, which tells use() to skip it.
    alphaThreshold_ = glGetUniformLocation(program_, "uAlphaThreshold");
    sampler_ = glGetUniformLocation(program_, "uTexture");
}

void GlQuadProgram::remakeObjects() {
    // The old name was already forgotten, so nothing is deleted; uniform locations belong to one
    // linked program and must be found again.
    program_ = link(alphaTest_);
    findUniforms();
}

GlQuadProgram::~GlQuadProgram() {
    if (contextAlive()) glDeleteProgram(program_);
}

void GlQuadProgram::use(int targetWidth, int targetHeight, float alphaThreshold) const {
    glUseProgram(program_);
    // Target pixels to clip space: x' = x * 2 / width - 1.
    const float width = static_cast<float>(targetWidth > 0 ? targetWidth : 1);
    const float height = static_cast<float>(targetHeight > 0 ? targetHeight : 1);
    // At width 1080, x = 0 gives -1, 540 gives 0 and 1080 gives 1.
    glUniform4f(projection_, 2.0f / width, 2.0f / height, -1.0f, -1.0f);
    if (alphaThreshold_ >= 0) glUniform1f(alphaThreshold_, alphaThreshold);
    // Texture unit 0, the one the renderer binds each run's texture to.
    glUniform1i(sampler_, 0);
}

}  // namespace eng::gl
