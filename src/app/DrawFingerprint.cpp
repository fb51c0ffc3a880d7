#include "app/DrawFingerprint.h"

#include "app/GlApi.h"

#include <cstring>
#include <type_traits>

namespace {

enum class Fn
{
#define BF_GL_ID(type, name) k_##name,
    BF_GL_FUNCTIONS(BF_GL_ID)
#undef BF_GL_ID
};

uint64_t gHash = 0;
uint64_t gFresh = 0; ///< counts uploads and new objects: a frame with one never matches another
bool gDry = false;

void MixWord(uint64_t w)
{
    gHash = (gHash ^ w) * 0x100000001b3ull;
    gHash ^= gHash >> 29;
}

void MixBytes(const void* data, long size)
{
    if (!data || size <= 0)
        return;
    const auto* p = static_cast<const unsigned char*>(data);
    long i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t w;
        std::memcpy(&w, p + i, 8);
        MixWord(w);
    }
    uint64_t tail = 0;
    std::memcpy(&tail, p + i, static_cast<size_t>(size - i));
    MixWord(tail ^ static_cast<uint64_t>(size) << 56);
}

template <typename T> void MixArg(T v)
{
    if constexpr (std::is_pointer_v<T>)
        MixWord(reinterpret_cast<uintptr_t>(v));
    else if constexpr (std::is_floating_point_v<T>) {
        const float f = static_cast<float>(v);
        uint32_t bits;
        std::memcpy(&bits, &f, 4);
        MixWord(bits);
    } else
        MixWord(static_cast<uint64_t>(v));
}

constexpr bool Paints(Fn f)
{
    return f == Fn::k_glClear || f == Fn::k_glDrawArrays || f == Fn::k_glDrawElements ||
           f == Fn::k_glDrawArraysInstanced || f == Fn::k_glDrawElementsInstanced || f == Fn::k_glBlitFramebuffer;
}

constexpr bool MakesSomethingNew(Fn f)
{
    return f == Fn::k_glTexImage2D || f == Fn::k_glTexImage3D || f == Fn::k_glTexSubImage3D ||
           f == Fn::k_glGenTextures || f == Fn::k_glGenBuffers || f == Fn::k_glGenVertexArrays ||
           f == Fn::k_glGenerateMipmap || f == Fn::k_glGenFramebuffers || f == Fn::k_glGenRenderbuffers ||
           f == Fn::k_glRenderbufferStorage;
}

template <Fn id, typename F> struct Hook;

template <Fn id, typename R, typename... A> struct Hook<id, R (*)(A...)>
{
    static inline R (*real)(A...) = nullptr;

    static R Call(A... a)
    {
        MixWord(static_cast<uint64_t>(id) + 1);
        (MixArg(a), ...);
        // Pointers that carry data: what they point at is what counts.
        if constexpr (id == Fn::k_glBufferData)
            Data(a...);
        else if constexpr (id == Fn::k_glBufferSubData)
            SubData(a...);
        else if constexpr (id == Fn::k_glUniformMatrix4fv)
            Matrices(a...);
        else if constexpr (id == Fn::k_glDeleteTextures)
            Names(a...);
        else if constexpr (MakesSomethingNew(id))
            MixWord(++gFresh);
        if constexpr (Paints(id)) {
            if (gDry)
                return;
        }
        return real(a...);
    }

private:
    static void Names(GLsizei n, const GLuint* names) { MixBytes(names, static_cast<long>(n) * 4); }
    static void Data(GLenum, GLsizeiptr size, const void* data, GLenum) { MixBytes(data, static_cast<long>(size)); }
    static void SubData(GLenum, GLintptr, GLsizeiptr size, const void* data)
    {
        MixBytes(data, static_cast<long>(size));
    }
    static void Matrices(GLint, GLsizei count, GLboolean, const GLfloat* m)
    {
        MixBytes(m, static_cast<long>(count) * 16 * static_cast<long>(sizeof(GLfloat)));
    }
};

} // namespace

namespace DrawFingerprint {

void Begin(bool dry)
{
    gHash = 0xcbf29ce484222325ull;
    gDry = dry;
#define BF_GL_HOOK(type, name)                                                                                         \
    Hook<Fn::k_##name, type>::real = bf_##name;                                                                        \
    bf_##name = &Hook<Fn::k_##name, type>::Call;
    BF_GL_FUNCTIONS(BF_GL_HOOK)
#undef BF_GL_HOOK
}

uint64_t End()
{
#define BF_GL_UNHOOK(type, name) bf_##name = Hook<Fn::k_##name, type>::real;
    BF_GL_FUNCTIONS(BF_GL_UNHOOK)
#undef BF_GL_UNHOOK
    gDry = false;
    return gHash;
}

namespace {
uint64_t gOuterHash = 0;
bool gOuterDry = false;
} // namespace

void BeginSection(bool dry)
{
    gOuterHash = gHash;
    gOuterDry = gDry;
    gHash = 0xcbf29ce484222325ull;
    gDry = dry;
}

uint64_t EndSection()
{
    const uint64_t section = gHash;
    gHash = gOuterHash;
    gDry = gOuterDry;
    return section;
}

bool Dry()
{
    return gDry;
}

void Mix(uint64_t hash)
{
    MixWord(hash);
}

} // namespace DrawFingerprint
