// The pictures painted on first use, over stand-in GL entry points that keep
// what each layer was sent.
#include "app/TextRenderer.h"
#include "app/TextureLibrary.h"

#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

std::map<int, std::vector<uint8_t>> gSent; // layer -> the last bytes uploaded to it
int gMipmaps = 0;

void FakeGenTextures(GLsizei n, GLuint* out)
{
    for (GLsizei i = 0; i < n; ++i)
        out[i] = 7;
}
void FakeBindTexture(GLenum, GLuint) {}
void FakeDeleteTextures(GLsizei, const GLuint*) {}
void FakePixelStorei(GLenum, GLint) {}
void FakeTexParameteri(GLenum, GLenum, GLint) {}
void FakeTexImage3D(GLenum, GLint, GLint, GLsizei, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*) {}
void FakeGenerateMipmap(GLenum)
{
    ++gMipmaps;
}
void FakeTexSubImage3D(GLenum, GLint level, GLint, GLint, GLint layer, GLsizei w, GLsizei h, GLsizei d, GLenum, GLenum,
                       const void* pixels)
{
    ASSERT_EQ(level, 0);
    const auto* bytes = static_cast<const uint8_t*>(pixels);
    gSent[layer].assign(bytes, bytes + static_cast<size_t>(w) * h * d * 4);
}

class TextureLibraryTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_EQ(TTF_Init(), 0);
        text = new TextRenderer;
        std::string error;
        ASSERT_TRUE(text->Open({}, &error)) << error;
    }
    static void TearDownTestSuite()
    {
        delete text;
        text = nullptr;
        TTF_Quit();
    }
    void SetUp() override
    {
        bf_glGenTextures = FakeGenTextures;
        bf_glBindTexture = FakeBindTexture;
        bf_glDeleteTextures = FakeDeleteTextures;
        bf_glPixelStorei = FakePixelStorei;
        bf_glTexParameteri = FakeTexParameteri;
        bf_glTexImage3D = FakeTexImage3D;
        bf_glGenerateMipmap = FakeGenerateMipmap;
        bf_glTexSubImage3D = FakeTexSubImage3D;
        gSent.clear();
        gMipmaps = 0;
    }
    static TextRenderer* text;
};

TextRenderer* TextureLibraryTest::text = nullptr;

const std::vector<std::string> kSome{"block_hp3", "icon_coin", "pickup_long", "item_speedup", "block_sturdy", "wall"};

TEST_F(TextureLibraryTest, APictureIsPaintedWhenFirstAskedForAndSentBeforeItIsDrawn)
{
    TextureLibrary library;
    library.Build(*text);
    ASSERT_EQ(gSent.size(), 1u) << "only the plain white at the start";
    ASSERT_TRUE(gSent.count(0));
    EXPECT_EQ(library.Layer("no such picture"), 0);

    const int coin = library.Layer("icon_coin");
    ASSERT_GT(coin, 0);
    library.Upload();
    ASSERT_TRUE(gSent.count(coin));
    EXPECT_EQ(gSent.size(), 2u) << "nothing else painted";
    const int mipmaps = gMipmaps;
    library.Layer("icon_coin");
    library.Upload();
    EXPECT_EQ(gMipmaps, mipmaps) << "a picture already sent is not sent again";
}

TEST_F(TextureLibraryTest, EveryPictureIsTheSameWhicheverWayAndOrderItIsPainted)
{
    std::map<int, std::vector<uint8_t>> ahead;
    {
        TextureLibrary library;
        library.Build(*text);
        int painted = 0;
        while (library.PaintAhead())
            ++painted;
        library.Upload();
        EXPECT_GT(painted, 20);
        ahead = gSent;
    }
    gSent.clear();
    TextureLibrary asked;
    asked.Build(*text);
    for (auto it = kSome.rbegin(); it != kSome.rend(); ++it) {
        const int layer = asked.Layer(*it);
        ASSERT_GT(layer, 0) << *it;
        asked.Upload();
        ASSERT_TRUE(ahead.count(layer)) << *it;
        EXPECT_TRUE(gSent[layer] == ahead[layer]) << *it << " differs when asked for on its own";
    }
    asked.PaintCracks();
    asked.Upload();
    for (int level = 0; level < TextureLibrary::kCrackLevels; ++level) {
        const int layer = asked.CrackLayer() + level;
        EXPECT_TRUE(gSent[layer] == ahead[layer]) << "cracks, level " << level + 1;
    }
    // What is left is painted ahead after some were asked for: all of them, once.
    while (asked.PaintAhead()) {
    }
    asked.Upload();
    EXPECT_TRUE(gSent == ahead);
}

} // namespace
