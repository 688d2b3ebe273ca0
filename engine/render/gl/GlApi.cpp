/*
 * Gives the function pointers their storage and fills them by name from the current context.
 */
#include "engine/render/gl/GlApi.h"

#include <SDL.h>

namespace engine::gl {

#define DUNOR_GL_DEFINE(type, name) type name = nullptr;
DUNOR_GL_FUNCTIONS(DUNOR_GL_DEFINE)
DUNOR_GL_OPTIONAL_FUNCTIONS(DUNOR_GL_DEFINE)
#undef DUNOR_GL_DEFINE

bool LoadFunctions(const char*& missing) {
    missing = nullptr;
// The lookups continue after a failure, so later pointers are still set while `missing` keeps the
// first name.
#define DUNOR_GL_LOAD(type, name)                                \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name)); \
    if (!name && !missing) missing = #name;
    DUNOR_GL_FUNCTIONS(DUNOR_GL_LOAD)
#undef DUNOR_GL_LOAD
#define DUNOR_GL_LOAD_OPTIONAL(type, name) name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name));
    DUNOR_GL_OPTIONAL_FUNCTIONS(DUNOR_GL_LOAD_OPTIONAL)
#undef DUNOR_GL_LOAD_OPTIONAL
    return missing == nullptr;
}

}  // namespace engine::gl
