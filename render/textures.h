#pragma once

#include <GLES3/gl3.h>

#include <cstdint>

namespace brelo {

// Filtering (GL_LINEAR or GL_NEAREST) and clamp-to-edge wrapping for the texture
// bound to `target` (GL_TEXTURE_2D or GL_TEXTURE_3D).
void setSampling(GLenum target, GLint filter);

// 2D textures made from pixels as they are: no flip, no premultiplication, no
// colour conversion.
GLuint createSrgbTexture(const std::uint8_t* rgba, int w, int h);            // SRGB8_ALPHA8, linear
GLuint createHalfRgbTexture(const std::uint16_t* halves, int w, int h);      // RGB16F, linear
GLuint createFloatTexture(const float* rgba, int w, int h);                  // RGBA32F, nearest
GLuint createTableTexture();                                                 // R32F 1024 × 5, nearest
// RGBA16F n × n × n, red along the first axis; linear, clamp-to-edge.
GLuint createLutTexture(const float* rgba, int n);

} // namespace brelo
