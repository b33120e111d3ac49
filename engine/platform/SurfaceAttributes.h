#pragma once

namespace eng {

// Bits of the drawing surface the program asks for before its view is made.
struct SurfaceAttributes {
    int redBits = 0;
    int greenBits = 0;
    int blueBits = 0;
    int alphaBits = 0;
    int depthBits = 0;
    int stencilBits = 0;
    int multisamples = 0;
    bool operator==(const SurfaceAttributes&) const = default;
};

// 8 bits a colour channel, 24 bits of depth and 8 of stencil, no multisampling.
inline constexpr SurfaceAttributes kRgba8Depth24Stencil8{.redBits = 8,
                                                         .greenBits = 8,
                                                         .blueBits = 8,
                                                         .alphaBits = 8,
                                                         .depthBits = 24,
                                                         .stencilBits = 8,
                                                         .multisamples = 0};

}  // namespace eng
