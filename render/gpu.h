#pragma once

#include "render/lut_store.h"
#include "render/program.h"
#include "render/readback.h"
#include "render/target_pool.h"

#include <GLES3/gl3.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace brelo {

// The renderer's GPU resources and the pass mechanism: a pass binds a program
// (`use`), binds its inputs (`bindTex`), sets its uniforms and draws the full-screen
// quad into a target (`draw`). Needs the renderer's context current throughout.
class Gpu {
public:
    // Throws Error when float targets are missing or a program does not build.
    Gpu();
    ~Gpu();
    Gpu(const Gpu&) = delete;
    Gpu& operator=(const Gpu&) = delete;

    Program& use(const std::string& program);
    // A program built with `defines` in front of its source, linked on first use: a
    // software rasteriser pays for every branch of a uniform `if`, so a pass should
    // carry only the code it runs. Same source, same uniforms, same maths as the
    // general program.
    Program& use(const std::string& program, const std::string& defines);
    // The `layer` program for one kind code and blend code.
    Program& useLayer(int kind, int blend);
    void bindTex(int unit, GLuint tex, GLenum target = GL_TEXTURE_2D);
    // Binds a working target as the program's `sampler` on `unit`, with the size of
    // its used part as `<sampler>Size`, which the shader's reads keep within.
    void bindTarget(Program& program, const std::string& sampler, int unit, const RenderTarget& target);
    void draw(const RenderTarget& target) { draw(target.fbo, target.w, target.h); }
    void draw(GLuint fbo, int w, int h);

    // Programs drawn since the last clearPassLog, in order.
    const std::vector<std::string>& passLog() const { return passLog_; }
    void clearPassLog() { passLog_.clear(); }

    int maxTextureSize() const { return maxTextureSize_; }

    TargetPool pool;
    LutStore luts;
    GLuint tableTex = 0; // curve rows of the layer program
    GLuint emptyLut = 0; // bound whenever no LUT applies
    Rgba8Target rgba8;   // small and 8-bit readbacks
    Rgba8Target canvas;  // the bitmap of renderBitmap

private:
    GLuint vertexShader_ = 0;
    GLuint quadBuffer_ = 0;
    GLuint vao_ = 0;
    int maxTextureSize_ = 0;
    std::map<std::string, std::unique_ptr<Program>, std::less<>> programs_;
    std::map<std::pair<std::string, std::string>, std::unique_ptr<Program>> variants_; // by name and defines
    Program* current_ = nullptr;
    std::vector<std::string> passLog_;
};

} // namespace brelo
