/*
 * Compiles fragment shaders, links each with a shared vertex shader into a Program, and caches
 * uniform locations by name. When a compile or link fails, the code fetches the GL info log, trims
 * trailing newlines and spaces, and deletes the failed object. It then throws Error prefixed with
 * the program's name, or a fallback message when the log is empty.
 */
#include "render/program.h"

#include "model/error.h"

#include <vector>

namespace brelo {
namespace {

template <class GetIv, class GetLog>
std::string infoLog(GLuint object, GetIv getIv, GetLog getLog)
{
    GLint length = 0;
    getIv(object, GL_INFO_LOG_LENGTH, &length);
    // A length of 0 or 1, which is just the terminator, means there is no log text.
    if (length <= 1) return {};
    std::vector<char> log(static_cast<std::size_t>(length));
    getLog(object, length, nullptr, log.data());
    // The string is built from the C string, so the text stops at the first null.
    std::string text(log.data());
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

[[noreturn]] void fail(std::string_view program, const std::string& log, const char* fallback)
{
    throw Error(std::string(program) + ": " + (log.empty() ? fallback : log));
}

} // namespace

GLuint compileShader(GLenum stage, const std::string& source, std::string_view program)
{
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::string log = infoLog(shader, glGetShaderiv, glGetShaderInfoLog);
        glDeleteShader(shader);
        fail(program, log, "shader error");
    }
    return shader;
}

Program::Program(std::string name, GLuint vertexShader, const std::string& fragmentSource) : name_(std::move(name))
{
    GLuint fragment = compileShader(GL_FRAGMENT_SHADER, fragmentSource, name_);
    id_ = glCreateProgram();
    glAttachShader(id_, vertexShader);
    glAttachShader(id_, fragment);
    // The attribute binding must come before linking to take effect.
    glBindAttribLocation(id_, 0, "a_pos");
    glLinkProgram(id_);
    // Only the fragment shader is deleted. The shared vertex shader is detached but kept, because
    // other programs attach it too.
    glDetachShader(id_, vertexShader);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        std::string log = infoLog(id_, glGetProgramiv, glGetProgramInfoLog);
        glDeleteProgram(id_);
        fail(name_, log, "link error");
    }
}

Program::~Program()
{
    glDeleteProgram(id_);
}

GLint Program::location(const std::string& uniform)
{
    auto it = locations_.find(uniform);
    // A miss queries GL once and stores the result, -1 included, so later calls with the same name
    // skip the query.
    if (it == locations_.end()) it = locations_.emplace(uniform, glGetUniformLocation(id_, uniform.c_str())).first;
    return it->second;
}

} // namespace brelo
