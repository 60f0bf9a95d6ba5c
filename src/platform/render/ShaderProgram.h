// A linked pair of GLSL ES 1.00 shaders with fixed attribute slots, so that every vertex layout
// binds the same way in both programs.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/render/Gl.h"

namespace tf {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Attribute names in slot order: the first name gets slot 0, and so on.
    bool Build(const char* vertexSource, const char* fragmentSource, const std::vector<const char*>& attributes,
               std::string& error);
    void Use() const { glUseProgram(program_); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
    GLuint id() const { return program_; }

private:
    GLuint program_ = 0;
};

} // namespace tf
