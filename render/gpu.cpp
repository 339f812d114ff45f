/*
 * Owns the GL objects that every pass shares: one full-screen quad, a shared vertex shader, the
 * eleven named fragment programs linked up front, and define-specialised variants linked on
 * demand. A pass calls use or useLayer, which records the current program, then binds its inputs
 * and calls draw. draw renders the quad into a framebuffer and logs the current program's name, so
 * a use must come first.
 */
#include "render/gpu.h"

#include "model/error.h"
#include "render/shader_library.h"
#include "render/textures.h"

#include <array>
#include <cstring>

namespace brelo {
namespace {

constexpr std::array<const char*, 11> kPrograms{"input", "copy",     "blur",   "local",  "hs",   "denoise",
                                                "controls", "dissolve", "finish", "output", "layer"};

bool hasExtension(const char* name)
{
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i)
        if (std::strcmp(reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i))), name) == 0) return true;
    return false;
}

GLuint createEmptyLut()
{
    // A 2 × 2 × 2 table of zeroed entries, four floats each, so that a LUT sampler always has a
    // texture bound.
    const std::array<float, 2 * 2 * 2 * 4> zeros{};
    return createLutTexture(zeros.data(), 2);
}

} // namespace

Gpu::Gpu()
{
    // Checked before any object is created, so this throw leaves no GL resources behind.
    if (!hasExtension("GL_EXT_color_buffer_float")) throw Error("EXT_color_buffer_float is not available");
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTextureSize_);

    const float quad[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &quadBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    // Attribute 0 reads two floats per vertex; drawn as a four-vertex triangle strip, the corners
    // cover all of clip space.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);

    tableTex = createTableTexture();
    emptyLut = createEmptyLut();

    vertexShader_ = compileShader(GL_VERTEX_SHADER, vertexShaderSource(), "vertex");
    for (const char* name : kPrograms)
        programs_.emplace(name, std::make_unique<Program>(name, vertexShader_, fragmentShaderSource(name)));
}

Gpu::~Gpu()
{
    // Programs are destroyed before the vertex shader they were linked with.
    variants_.clear();
    programs_.clear();
    glDeleteShader(vertexShader_);
    glDeleteTextures(1, &tableTex);
    glDeleteTextures(1, &emptyLut);
    glDeleteBuffers(1, &quadBuffer_);
    glDeleteVertexArrays(1, &vao_);
}

Program& Gpu::use(const std::string& program)
{
    current_ = programs_.at(program).get();
    glUseProgram(current_->id());
    return *current_;
}

Program& Gpu::use(const std::string& program, const std::string& defines)
{
    if (defines.empty()) return use(program);
    // operator[] inserts an empty slot for a new name and defines pair, which the next line fills
    // by compiling, so each pair is built only once.
    std::unique_ptr<Program>& variant = variants_[{program, defines}];
    if (!variant) variant = std::make_unique<Program>(program, vertexShader_, fragmentShaderSource(program, defines));
    current_ = variant.get();
    glUseProgram(current_->id());
    return *current_;
}

Program& Gpu::useLayer(int kind, int blend)
{
    return use("layer", "#define LAYER_KIND " + std::to_string(kind) + "\n#define LAYER_BLEND " + std::to_string(blend) + "\n");
}

void Gpu::bindTex(int unit, GLuint tex, GLenum target)
{
    glActiveTexture(GL_TEXTURE0 + GLenum(unit));
    glBindTexture(target, tex);
}

void Gpu::bindTarget(Program& program, const std::string& sampler, int unit, const RenderTarget& target)
{
    bindTex(unit, target.tex);
    program.set(sampler, unit);
    // The size uniform's name is the sampler's name plus Size, e.g. u_src gives u_srcSize.
    program.set(sampler + "Size", float(target.w), float(target.h));
}

void Gpu::draw(GLuint fbo, int w, int h)
{
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, w, h);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    passLog_.push_back(current_->name());
}

} // namespace brelo
