/*
 * Lets callers write the usual gl* names while each call goes through a pointer filled in at run
 * time. One list of type and name pairs drives this: it expands here into extern declarations, and
 * in GlApi.cpp into the definitions and the loading code. The macros below the list then turn
 * glClear(mask) into bf_glClear(mask). The pointers start out null, so gl::Load has to succeed,
 * with a context current, before the first call. Setting GL_GLES_PROTOTYPES to 0 makes gl3.h
 * supply types, constants and PFN typedefs without declaring the functions.
 */
#pragma once
// OpenGL ES 3.0 entry points, loaded through SDL at run time so one binary
// drives an ES context or a desktop 3.3 core one.
#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

#include <string>

// Each entry pairs a PFN type from gl3.h with the exact name the driver is asked for. A new
// function needs a line here and a matching #define below: without the #define the plain name is
// undeclared, and without the line its bf_ pointer is. A repeated entry breaks the build, because
// its pointer would be defined twice. Load fails at the first entry it can't find, so a function
// listed here is mandatory, not optional. A backslash must end each line but the last, and a //
// comment in front of one would swallow the rest of the list.
#define BF_GL_FUNCTIONS(X)                                                                                             \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                                                                         \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                                                                           \
    X(PFNGLBINDBUFFERPROC, glBindBuffer)                                                                               \
    X(PFNGLBINDTEXTUREPROC, glBindTexture)                                                                             \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                                                                     \
    X(PFNGLBLENDFUNCPROC, glBlendFunc)                                                                                 \
    X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)                                                                 \
    X(PFNGLBUFFERDATAPROC, glBufferData)                                                                               \
    X(PFNGLBUFFERSUBDATAPROC, glBufferSubData)                                                                         \
    X(PFNGLCLEARPROC, glClear)                                                                                         \
    X(PFNGLCLEARCOLORPROC, glClearColor)                                                                               \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                                                                         \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                                                                         \
    X(PFNGLCREATESHADERPROC, glCreateShader)                                                                           \
    X(PFNGLCULLFACEPROC, glCullFace)                                                                                   \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                                                                         \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                                                                         \
    X(PFNGLDELETESHADERPROC, glDeleteShader)                                                                           \
    X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                                                                       \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)                                                               \
    X(PFNGLDEPTHFUNCPROC, glDepthFunc)                                                                                 \
    X(PFNGLDEPTHMASKPROC, glDepthMask)                                                                                 \
    X(PFNGLDISABLEPROC, glDisable)                                                                                     \
    X(PFNGLDRAWARRAYSPROC, glDrawArrays)                                                                               \
    X(PFNGLDRAWELEMENTSPROC, glDrawElements)                                                                           \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, glDrawElementsInstanced)                                                         \
    X(PFNGLDRAWARRAYSINSTANCEDPROC, glDrawArraysInstanced)                                                             \
    X(PFNGLENABLEPROC, glEnable)                                                                                       \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)                                                     \
    X(PFNGLFINISHPROC, glFinish)                                                                                       \
    X(PFNGLGENBUFFERSPROC, glGenBuffers)                                                                               \
    X(PFNGLGENTEXTURESPROC, glGenTextures)                                                                             \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                                                                     \
    X(PFNGLGENERATEMIPMAPPROC, glGenerateMipmap)                                                                       \
    X(PFNGLGETERRORPROC, glGetError)                                                                                   \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                                                                 \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                                                                           \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                                                                   \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                                                                             \
    X(PFNGLGETSTRINGPROC, glGetString)                                                                                 \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                                                               \
    X(PFNGLBINDATTRIBLOCATIONPROC, glBindAttribLocation)                                                               \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                                                                             \
    X(PFNGLPIXELSTOREIPROC, glPixelStorei)                                                                             \
    X(PFNGLREADPIXELSPROC, glReadPixels)                                                                               \
    X(PFNGLSCISSORPROC, glScissor)                                                                                     \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                                                                           \
    X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                                                                               \
    X(PFNGLTEXIMAGE3DPROC, glTexImage3D)                                                                               \
    X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                                                                         \
    X(PFNGLTEXSUBIMAGE3DPROC, glTexSubImage3D)                                                                         \
    X(PFNGLUNIFORM1FPROC, glUniform1f)                                                                                 \
    X(PFNGLUNIFORM1IPROC, glUniform1i)                                                                                 \
    X(PFNGLUNIFORM2FPROC, glUniform2f)                                                                                 \
    X(PFNGLUNIFORM3FPROC, glUniform3f)                                                                                 \
    X(PFNGLUNIFORM4FPROC, glUniform4f)                                                                                 \
    X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                                                                   \
    X(PFNGLUSEPROGRAMPROC, glUseProgram)                                                                               \
    X(PFNGLVERTEXATTRIBDIVISORPROC, glVertexAttribDivisor)                                                             \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)                                                             \
    X(PFNGLVIEWPORTPROC, glViewport)                                                                                   \
    X(PFNGLCOLORMASKPROC, glColorMask)                                                                                 \
    X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                                                                     \
    X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                                                               \
    X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                                                                     \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)                                                           \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer)                                                     \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)                                                       \
    X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)                                                                   \
    X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)                                                             \
    X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)                                                                   \
    X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)                                                             \
    X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer)

// Declares without defining, so many source files can include this header while the storage sits
// in GlApi.cpp. The entry X(PFNGLCLEARPROC, glClear) becomes extern PFNGLCLEARPROC bf_glClear. The
// prefix keeps the variable from sharing a symbol name with the glClear function that a linked GL
// library may export.
#define BF_GL_DECLARE(type, name) extern type bf_##name;
// The remapping macros that follow are plain text replacement and act on every later use of these
// names in the including file. A GL header with prototypes that is included afterwards would have
// its glClear declaration rewritten to bf_glClear and clash with the variable, so such a header
// has to come earlier or stay out. There is one set of pointers for the whole program, not one per
// context: a second Load overwrites what the first one stored.
BF_GL_FUNCTIONS(BF_GL_DECLARE)
#undef BF_GL_DECLARE

#define glActiveTexture bf_glActiveTexture
#define glAttachShader bf_glAttachShader
#define glBindBuffer bf_glBindBuffer
#define glBindTexture bf_glBindTexture
#define glBindVertexArray bf_glBindVertexArray
#define glBlendFunc bf_glBlendFunc
#define glBlendFuncSeparate bf_glBlendFuncSeparate
#define glBufferData bf_glBufferData
#define glBufferSubData bf_glBufferSubData
#define glClear bf_glClear
#define glClearColor bf_glClearColor
#define glCompileShader bf_glCompileShader
#define glCreateProgram bf_glCreateProgram
#define glCreateShader bf_glCreateShader
#define glCullFace bf_glCullFace
#define glDeleteBuffers bf_glDeleteBuffers
#define glDeleteProgram bf_glDeleteProgram
#define glDeleteShader bf_glDeleteShader
#define glDeleteTextures bf_glDeleteTextures
#define glDeleteVertexArrays bf_glDeleteVertexArrays
#define glDepthFunc bf_glDepthFunc
#define glDepthMask bf_glDepthMask
#define glDisable bf_glDisable
#define glDrawArrays bf_glDrawArrays
#define glDrawElements bf_glDrawElements
#define glDrawElementsInstanced bf_glDrawElementsInstanced
#define glDrawArraysInstanced bf_glDrawArraysInstanced
#define glEnable bf_glEnable
#define glEnableVertexAttribArray bf_glEnableVertexAttribArray
#define glFinish bf_glFinish
#define glGenBuffers bf_glGenBuffers
#define glGenTextures bf_glGenTextures
#define glGenVertexArrays bf_glGenVertexArrays
#define glGenerateMipmap bf_glGenerateMipmap
#define glGetError bf_glGetError
#define glGetProgramInfoLog bf_glGetProgramInfoLog
#define glGetProgramiv bf_glGetProgramiv
#define glGetShaderInfoLog bf_glGetShaderInfoLog
#define glGetShaderiv bf_glGetShaderiv
#define glGetString bf_glGetString
#define glGetUniformLocation bf_glGetUniformLocation
#define glBindAttribLocation bf_glBindAttribLocation
#define glLinkProgram bf_glLinkProgram
#define glPixelStorei bf_glPixelStorei
#define glReadPixels bf_glReadPixels
#define glScissor bf_glScissor
#define glShaderSource bf_glShaderSource
#define glTexImage2D bf_glTexImage2D
#define glTexImage3D bf_glTexImage3D
#define glTexParameteri bf_glTexParameteri
#define glTexSubImage3D bf_glTexSubImage3D
#define glUniform1f bf_glUniform1f
#define glUniform1i bf_glUniform1i
#define glUniform2f bf_glUniform2f
#define glUniform3f bf_glUniform3f
#define glUniform4f bf_glUniform4f
#define glUniformMatrix4fv bf_glUniformMatrix4fv
#define glUseProgram bf_glUseProgram
#define glVertexAttribDivisor bf_glVertexAttribDivisor
#define glVertexAttribPointer bf_glVertexAttribPointer
#define glViewport bf_glViewport
#define glColorMask bf_glColorMask
#define glGenFramebuffers bf_glGenFramebuffers
#define glDeleteFramebuffers bf_glDeleteFramebuffers
#define glBindFramebuffer bf_glBindFramebuffer
#define glFramebufferTexture2D bf_glFramebufferTexture2D
#define glFramebufferRenderbuffer bf_glFramebufferRenderbuffer
#define glCheckFramebufferStatus bf_glCheckFramebufferStatus
#define glGenRenderbuffers bf_glGenRenderbuffers
#define glDeleteRenderbuffers bf_glDeleteRenderbuffers
#define glBindRenderbuffer bf_glBindRenderbuffer
#define glRenderbufferStorage bf_glRenderbufferStorage
#define glBlitFramebuffer bf_glBlitFramebuffer

namespace gl {
/// Loads every entry point from the current context; false names the first one missing.
bool Load(std::string* missing);
} // namespace gl
