/*
 * Defines the function pointers that the header declares and fills them from the current GL
 * context. Load walks the shared list in order and stops at the first name that SDL can't resolve,
 * leaving the pointers after it as they were.
 */
#include "app/GlApi.h"

#include <SDL2/SDL.h>

// Null until Load runs, so a gl* call made earlier goes through a null pointer.
#define BF_GL_DEFINE(type, name) type bf_##name = nullptr;
BF_GL_FUNCTIONS(BF_GL_DEFINE)
#undef BF_GL_DEFINE

bool gl::Load(std::string* missing)
{
// The name is used only with # and ##, which keeps the preprocessor from expanding it first. The
// header has already remapped glClear to bf_glClear, so passing the name through one more macro
// layer would make SDL look up "bf_glClear" instead of "glClear".
#define BF_GL_LOAD(type, name)                                                                                         \
    bf_##name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name));                                                  \
    if (!bf_##name) {                                                                                                  \
        if (missing)                                                                                                   \
            *missing = #name;                                                                                          \
        return false;                                                                                                  \
    }
    // Expands to one lookup and one early return per entry, so a false result can leave the set
    // half filled.
    BF_GL_FUNCTIONS(BF_GL_LOAD)
#undef BF_GL_LOAD
    return true;
}
