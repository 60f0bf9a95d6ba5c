/*
 * Compiles a vertex and a fragment source, links them into one GL program and hands back the
 * driver's log when a step fails. Building needs a current GL context, and Use and Uniform only
 * make sense after Build has returned true.
 */
#include "platform/render/ShaderProgram.h"

namespace tf {

namespace {

GLuint Compile(GLenum type, const char* source, std::string& error)
{
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The length GL reports includes the terminating zero, and at least one byte is allocated even
    // when there is no log.
    std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    error = (type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log;
    glDeleteShader(shader);
    return 0;
}

} // namespace

ShaderProgram::~ShaderProgram()
{
    if (program_) glDeleteProgram(program_);
}

bool ShaderProgram::Build(const char* vertexSource, const char* fragmentSource,
                          const std::vector<const char*>& attributes, std::string& error)
{
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return false;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    // Slots bound here take effect at the next link, so this has to come before glLinkProgram.
    for (size_t i = 0; i < attributes.size(); ++i)
        glBindAttribLocation(program_, static_cast<GLuint>(i), attributes[i]);
    glLinkProgram(program_);
    // Attached shaders are only marked for deletion here; GL frees them once the program that
    // holds them is gone.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (ok) return true;
    GLint length = 0;
    glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program_, length, nullptr, log.data());
    error = "link: " + log;
    glDeleteProgram(program_);
    program_ = 0;
    return false;
}

} // namespace tf
