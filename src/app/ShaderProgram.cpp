/*
 * Compiles and links a vertex and a fragment shader into the one program the object owns. Build
 * puts the version header before both sources, and each failing step deletes what it made, so a
 * failed build leaves no program behind. SetEmbedded takes effect only for later builds, because
 * the header is chosen inside Build.
 */
#include "app/ShaderProgram.h"

#include <vector>

namespace {

GLuint Compile(GLenum kind, const std::string& source, std::string* error)
{
    GLuint s = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
        // The extra byte keeps the buffer non-empty and terminated even when the driver reports a
        // log length of 0.
        std::vector<char> log(static_cast<size_t>(length) + 1);
        glGetShaderInfoLog(s, length, nullptr, log.data());
        if (error)
            *error = std::string(kind == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}

} // namespace

ShaderProgram::~ShaderProgram()
{
    if (program_)
        glDeleteProgram(program_);
}

bool ShaderProgram::Build(const char* vertex, const char* fragment, std::string* error)
{
    // GLSL wants #version first, so the header goes ahead of the source. ES has no default
    // precision for sampler2DArray, hence the explicit line.
    const std::string header =
        es_ ? "#version 300 es\nprecision highp float;\nprecision mediump sampler2DArray;\n" : "#version 330 core\n";
    GLuint vs = Compile(GL_VERTEX_SHADER, header + vertex, error);
    if (!vs)
        return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, header + fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Attached shaders are only marked here; GL frees them together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(length) + 1);
        glGetProgramInfoLog(program_, length, nullptr, log.data());
        if (error)
            *error = std::string("link: ") + log.data();
        glDeleteProgram(program_);
        // Zero tells the destructor that nothing is left to delete.
        program_ = 0;
        return false;
    }
    return true;
}
