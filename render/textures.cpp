/*
 * Creates OpenGL ES textures: each 2D creator picks an internal format, upload format, row
 * alignment and filter and hands them to create2D, which makes a name, binds it, uploads level 0
 * and applies setSampling. The LUT creator follows the same steps for a 3D texture. Every creator
 * leaves its texture bound and the unpack alignment changed.
 */
#include "render/textures.h"

namespace brelo {
namespace {

GLuint create2D(GLenum internalFormat, int w, int h, GLenum format, GLenum type, const void* pixels,
                GLint alignment, GLint filter)
{
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // Unpack alignment is global GL state, so it is set on every upload instead of trusting
    // whatever an earlier upload left.
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(internalFormat), w, h, 0, format, type, pixels);
    setSampling(GL_TEXTURE_2D, filter);
    return tex;
}

} // namespace

void setSampling(GLenum target, GLint filter)
{
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Only 3D textures have an R axis, so its wrap is set for that target alone.
    if (target == GL_TEXTURE_3D) glTexParameteri(target, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
}

GLuint createSrgbTexture(const std::uint8_t* rgba, int w, int h)
{
    return create2D(GL_SRGB8_ALPHA8, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba, 4, GL_LINEAR);
}

// The host's RAW develop sends 6-byte pixels, so rows are only 2-byte aligned.
GLuint createHalfRgbTexture(const std::uint16_t* halves, int w, int h)
{
    return create2D(GL_RGB16F, w, h, GL_RGB, GL_HALF_FLOAT, halves, 2, GL_LINEAR);
}

GLuint createFloatTexture(const float* rgba, int w, int h)
{
    return create2D(GL_RGBA32F, w, h, GL_RGBA, GL_FLOAT, rgba, 4, GL_NEAREST);
}

GLuint createTableTexture()
{
    // Null pixels allocate the 1024 × 5 storage with undefined contents.
    return create2D(GL_R32F, 1024, 5, GL_RED, GL_FLOAT, nullptr, 4, GL_NEAREST);
}

GLuint createLutTexture(const float* rgba, int n)
{
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_3D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // GL converts the float input to half precision; n = 33 gives 35937 RGBA texels.
    glTexImage3D(GL_TEXTURE_3D, 0, GL_RGBA16F, n, n, n, 0, GL_RGBA, GL_FLOAT, rgba);
    setSampling(GL_TEXTURE_3D, GL_LINEAR);
    return tex;
}

} // namespace brelo
