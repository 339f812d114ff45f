#pragma once

#include <GLES3/gl3.h>

#include <string>
#include <string_view>
#include <unordered_map>

namespace brelo {

// One linked program with a cache of its uniform locations, looked up once per
// name. Unused uniforms (optimised away) have location -1, which GL ignores.
class Program {
public:
    // Compiles `fragmentSource` and links it with the shared vertex shader; throws
    // Error with the program's name and the compiler's or linker's log.
    Program(std::string name, GLuint vertexShader, const std::string& fragmentSource);
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    const std::string& name() const { return name_; }
    GLuint id() const { return id_; }
    GLint location(const std::string& uniform);

    void set(const std::string& uniform, float v) { glUniform1f(location(uniform), v); }
    void set(const std::string& uniform, int v) { glUniform1i(location(uniform), v); }
    void set(const std::string& uniform, float x, float y) { glUniform2f(location(uniform), x, y); }
    void set(const std::string& uniform, int x, int y) { glUniform2i(location(uniform), x, y); }
    void set(const std::string& uniform, float x, float y, float z) { glUniform3f(location(uniform), x, y, z); }
    void set(const std::string& uniform, float x, float y, float z, float w)
    {
        glUniform4f(location(uniform), x, y, z, w);
    }

private:
    std::string name_;
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> locations_;
};

// Compiles one shader stage; throws Error naming `program` with the compiler's log,
// or "shader error" when the log is empty.
GLuint compileShader(GLenum stage, const std::string& source, std::string_view program);

} // namespace brelo
