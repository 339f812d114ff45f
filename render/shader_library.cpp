/*
 * Assembles GLSL ES source text from embedded shader files found by file name. The vertex shader
 * is the version line followed by quad.vert. Each fragment program is the version line, the
 * caller's defines, the precision lines, the shared header and then the program's own file.
 */
#include "render/shader_library.h"

#include "model/error.h"

namespace brelo {
namespace {

constexpr std::string_view kVersion = "#version 300 es\n";
constexpr std::string_view kPrecision =
    "precision highp float;\nprecision highp int;\nprecision highp sampler2D;\nprecision highp sampler3D;\n";

std::string_view shaderFile(std::string_view fileName)
{
    for (const EmbeddedShader& shader : embeddedShaders())
        if (shader.fileName == fileName) return shader.text;
    // An unknown file name throws Error; it never yields an empty source.
    throw Error("No shader named " + std::string(fileName));
}

} // namespace

std::string vertexShaderSource()
{
    return std::string(kVersion) + std::string(shaderFile("quad.vert"));
}

std::string fragmentShaderSource(std::string_view program, std::string_view defines)
{
    std::string source(kVersion);
    // Defines follow the version line, which GLSL ES requires first, so both the header and the
    // program see them.
    source += defines;
    source += kPrecision;
    source += shaderFile("header.glsl");
    source += "#line 1\n"; // compiler messages then count lines of the program's own file
    source += shaderFile(std::string(program) + ".frag");
    return source;
}

} // namespace brelo
