#pragma once
#include "app/GlApi.h"

#include <string>

/// A linked GL program. Sources leave out the #version line: the context
/// decides between GLSL ES 3.00 and desktop GLSL 3.30.
class ShaderProgram
{
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    static void SetEmbedded(bool es) { es_ = es; }

    bool Build(const char* vertex, const char* fragment, std::string* error);
    GLuint id() const { return program_; }
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }
    void Use() const { glUseProgram(program_); }

private:
    static inline bool es_ = true;
    GLuint program_ = 0;
};
