/*
 * Keeps one list of OpenGL functions as a macro and expands it wherever the renderer needs code
 * per function. This header expands it into declarations, and GlApi.cpp expands the same list into
 * null-initialised pointers and then into lookups by name, so the three cannot drift apart.
 * Control starts at LoadFunctions: until it has run with a context current, the pointers are null
 * and calling one crashes. After it returns true, the required pointers can be called like
 * ordinary functions, while an optional one has to be compared with null first, because its
 * absence is not reported.
 */
#pragma once

// Our own OpenGL 3.3 core entry points, loaded through SDL once a context exists. Include only from
// the renderer's sources.

#include <GL/glcorearb.h>

namespace engine::gl {

// X receives the pointer type and the function name. With glEnable, the list yields `extern
// PFNGLENABLEPROC glEnable;` here, `PFNGLENABLEPROC glEnable = nullptr;` in GlApi.cpp and a lookup
// of the string "glEnable" in LoadFunctions. The name is turned into that string, so it must be
// spelled exactly as OpenGL spells it, and the type must be the one belonging to that function,
// since the reinterpret_cast hides a mismatch from the compiler. An entry here is required: if it
// cannot be found, LoadFunctions returns false. The order matters only for which missing name is
// reported first.
#define DUNOR_GL_FUNCTIONS(X)                                                 \
    X(PFNGLGETSTRINGPROC, glGetString)                                        \
    X(PFNGLGETINTEGERVPROC, glGetIntegerv)                                    \
    X(PFNGLGETERRORPROC, glGetError)                                          \
    X(PFNGLENABLEPROC, glEnable)                                              \
    X(PFNGLDISABLEPROC, glDisable)                                            \
    X(PFNGLBLENDFUNCPROC, glBlendFunc)                                        \
    X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)                        \
    X(PFNGLDEPTHMASKPROC, glDepthMask)                                        \
    X(PFNGLDEPTHFUNCPROC, glDepthFunc)                                        \
    X(PFNGLCULLFACEPROC, glCullFace)                                          \
    X(PFNGLFRONTFACEPROC, glFrontFace)                                        \
    X(PFNGLVIEWPORTPROC, glViewport)                                          \
    X(PFNGLSCISSORPROC, glScissor)                                            \
    X(PFNGLCLEARCOLORPROC, glClearColor)                                      \
    X(PFNGLCLEARDEPTHPROC, glClearDepth)                                      \
    X(PFNGLCLEARPROC, glClear)                                                \
    X(PFNGLCOLORMASKPROC, glColorMask)                                        \
    X(PFNGLPOLYGONOFFSETPROC, glPolygonOffset)                                \
    X(PFNGLREADPIXELSPROC, glReadPixels)                                      \
    X(PFNGLPIXELSTOREIPROC, glPixelStorei)                                    \
    X(PFNGLFINISHPROC, glFinish)                                              \
    X(PFNGLGENTEXTURESPROC, glGenTextures)                                    \
    X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                              \
    X(PFNGLBINDTEXTUREPROC, glBindTexture)                                    \
    X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                                      \
    X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                                \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                                \
    X(PFNGLGENERATEMIPMAPPROC, glGenerateMipmap)                              \
    X(PFNGLGENBUFFERSPROC, glGenBuffers)                                      \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                                \
    X(PFNGLBINDBUFFERPROC, glBindBuffer)                                      \
    X(PFNGLBUFFERDATAPROC, glBufferData)                                      \
    X(PFNGLBUFFERSUBDATAPROC, glBufferSubData)                                \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                            \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)                      \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                            \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)            \
    X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, glDisableVertexAttribArray)          \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)                    \
    X(PFNGLVERTEXATTRIB4FPROC, glVertexAttrib4f)                              \
    X(PFNGLDRAWELEMENTSPROC, glDrawElements)                                  \
    X(PFNGLDRAWARRAYSPROC, glDrawArrays)                                      \
    X(PFNGLCREATESHADERPROC, glCreateShader)                                  \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                                  \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                                \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                                    \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                          \
    X(PFNGLDELETESHADERPROC, glDeleteShader)                                  \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                                \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                                  \
    X(PFNGLBINDATTRIBLOCATIONPROC, glBindAttribLocation)                      \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                                    \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                                  \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                        \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                                \
    X(PFNGLUSEPROGRAMPROC, glUseProgram)                                      \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                      \
    X(PFNGLUNIFORM1IPROC, glUniform1i)                                        \
    X(PFNGLUNIFORM1FPROC, glUniform1f)                                        \
    X(PFNGLUNIFORM3FPROC, glUniform3f)                                        \
    X(PFNGLUNIFORM4FPROC, glUniform4f)                                        \
    X(PFNGLUNIFORM4FVPROC, glUniform4fv)                                      \
    X(PFNGLUNIFORMMATRIX3FVPROC, glUniformMatrix3fv)                          \
    X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                          \
    X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                            \
    X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                      \
    X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                            \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)                  \
    X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)                          \
    X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)                    \
    X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)                          \
    X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)                    \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, glRenderbufferStorageMultisample) \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer)            \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)              \
    X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer)                            \
    X(PFNGLREADBUFFERPROC, glReadBuffer)

// Entry points the renderer can do without (null when the driver lacks them).
#define DUNOR_GL_OPTIONAL_FUNCTIONS(X)           \
    X(PFNGLFENCESYNCPROC, glFenceSync)           \
    X(PFNGLCLIENTWAITSYNCPROC, glClientWaitSync) \
    X(PFNGLDELETESYNCPROC, glDeleteSync)

// `extern` makes this a declaration only, so several sources can include the header while the
// single definition stays in GlApi.cpp; without it, each of them would define the pointers again
// and linking would fail. The helper macro is undefined after use, but the two list macros have to
// stay defined, because GlApi.cpp expands them again.
#define DUNOR_GL_DECLARE(type, name) extern type name;
// These are variables, not functions: `glClear(mask)` inside this namespace calls through the
// pointer. Living in engine::gl also keeps them apart from global functions of the same names that
// a linked OpenGL library may export. Code outside the namespace has to qualify the names.
DUNOR_GL_FUNCTIONS(DUNOR_GL_DECLARE)
DUNOR_GL_OPTIONAL_FUNCTIONS(DUNOR_GL_DECLARE)
#undef DUNOR_GL_DECLARE

// Resolves every entry point with the current context; false names the first one missing.
bool LoadFunctions(const char*& missing);

}  // namespace engine::gl
