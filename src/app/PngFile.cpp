#include "app/PngFile.h"

#include "engine/FileIo.h"

// The library's own code is not ours to fix; keep its warnings out of the build.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

bool WritePng(const std::string& path, int width, int height, const uint8_t* rgba, std::string& error)
{
    // Encoded in memory, so that a short write (a full disk) is seen and named, not left as a cut file.
    int size = 0;
    unsigned char* png = stbi_write_png_to_mem(rgba, width * 4, width, height, 4, &size);
    if (!png) {
        error = "the picture could not be encoded";
        return false;
    }
    const bool written = WriteFileBytes(path, std::string_view(reinterpret_cast<const char*>(png), size), false, error);
    STBIW_FREE(png);
    return written;
}
