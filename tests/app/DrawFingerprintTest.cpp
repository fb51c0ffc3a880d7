// The hash of a frame's GL calls, over stand-in entry points (no context needed).
#include "app/DrawFingerprint.h"
#include "app/GlApi.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

int gPainted = 0;
void FakeClear(GLbitfield)
{
    ++gPainted;
}
void FakeDrawArrays(GLenum, GLint, GLsizei)
{
    ++gPainted;
}
void FakeUniform4f(GLint, GLfloat, GLfloat, GLfloat, GLfloat) {}
void FakeBufferSubData(GLenum, GLintptr, GLsizeiptr, const void*) {}
void FakeTexImage2D(GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*) {}

/// A frame as the renderers would make it: a clear, a panel, an upload of instance data.
struct Frame
{
    float x = 10;
    std::vector<float> instances{1, 2, 3, 4};
    bool upload = false;
};

uint64_t Hash(const Frame& f, bool dry = false)
{
    DrawFingerprint::Begin(dry);
    glClear(GL_COLOR_BUFFER_BIT);
    glUniform4f(3, f.x, 20, 30, 40);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(f.instances.size() * sizeof(float)),
                    f.instances.data());
    if (f.upload)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glDrawArrays(GL_TRIANGLES, 0, 6);
    return DrawFingerprint::End();
}

class DrawFingerprintTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bf_glClear = FakeClear;
        bf_glDrawArrays = FakeDrawArrays;
        bf_glUniform4f = FakeUniform4f;
        bf_glBufferSubData = FakeBufferSubData;
        bf_glTexImage2D = FakeTexImage2D;
        gPainted = 0;
    }
};

TEST_F(DrawFingerprintTest, SameCallsHashTheSameAndAnyChangeShows)
{
    const Frame base;
    EXPECT_EQ(Hash(base), Hash(base));
    EXPECT_EQ(Hash(base, true), Hash(base)) << "a dry pass hashes like a painting one";

    Frame moved = base;
    moved.x = 10.5f;
    EXPECT_NE(Hash(moved), Hash(base)) << "an argument";
    Frame shifted = base;
    shifted.instances[3] = 4.01f; // same buffer, same size: only the contents differ
    EXPECT_NE(Hash(shifted), Hash(base)) << "uploaded data";
    Frame uploading = base;
    uploading.upload = true;
    EXPECT_NE(Hash(uploading), Hash(uploading)) << "a frame that uploads a texture never matches";
}

TEST_F(DrawFingerprintTest, ADryPassPaintsNothingAndTheRealEntryPointsComeBack)
{
    Hash(Frame{}, true);
    EXPECT_EQ(gPainted, 0);
    Hash(Frame{});
    EXPECT_EQ(gPainted, 2);
    EXPECT_EQ(bf_glClear, &FakeClear);
    glClear(0);
    EXPECT_EQ(gPainted, 3);
}

} // namespace
