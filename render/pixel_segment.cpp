/*
 * Chains per-pixel `layer` passes. For each LayerUniforms, pixelSegment takes a pooled target and
 * selects the program for the pass's kind and blend. It binds the previous result at unit 0,
 * uploads the table rows, the LUT and the uniforms, then draws, so each pass reads the output of
 * the one before.
 */
#include "render/pixel_segment.h"

namespace brelo {
namespace {

// Rows of earlier passes may stay behind: this pass's flags never read them.
void writeTableRows(Gpu& gpu, const std::vector<TableRow>& rows)
{
    if (rows.empty()) return;
    gpu.bindTex(2, gpu.tableTex);
    // The rows are single-channel floats, so 4-byte alignment matches every row's stride.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    for (const TableRow& row : rows)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, row.row, GLsizei(row.texels.size()), 1, GL_RED, GL_FLOAT,
                        row.texels.data());
}

void setUniforms(Gpu& gpu, Program& program, const LayerUniforms& u)
{
    writeTableRows(gpu, u.rows);
    // Unit 3 always gets a 3D texture: a zero `lut` binds gpu.emptyLut instead.
    gpu.bindTex(3, u.lut ? u.lut : gpu.emptyLut, GL_TEXTURE_3D);
    program.set("u_kind", u.kind);
    program.set("u_opacity", u.opacity);
    program.set("u_blend", u.blend);
    glUniform1fv(program.location("u_p"), GLsizei(u.p.size()), u.p.data());
    // u_c is a vec3 array, so its 36 floats upload as 12 colours.
    glUniform3fv(program.location("u_c"), GLsizei(u.c.size() / 3), u.c.data());
    program.set("u_flags", u.flags);
}

} // namespace

RenderTarget pixelSegment(Gpu& gpu, RenderTarget input, std::span<const LayerUniforms> passes)
{
    if (passes.empty()) return input;
    gpu.bindTex(2, gpu.tableTex);
    for (const LayerUniforms& pass : passes) {
        RenderTarget output = gpu.pool.acquire(input.w, input.h, input.float32);
        Program& program = gpu.useLayer(pass.kind, pass.blend);
        gpu.bindTarget(program, "u_src", 0, input);
        program.set("u_table", 2);
        program.set("u_lut", 3);
        setUniforms(gpu, program, pass);
        gpu.draw(output);
        // The input goes back to the pool once it has been drawn from, and the final target is
        // left for the caller to release.
        gpu.pool.release(input);
        input = output;
    }
    return input;
}

} // namespace brelo
