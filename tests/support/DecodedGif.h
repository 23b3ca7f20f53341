/*
 * Loads a whole GIF through giflib and replays it on one screen buffer, so that tests can compare
 * what a viewer would have after each image. decode() paints the images in file order and stores a
 * copy of the screen with each, while colours() turns giflib's tables into 0xRRGGBB values. Every
 * pixel of an image overwrites the screen; transparency and disposal are not applied.
 */
#pragma once
// A GIF file read back with giflib's decoder: its size, colour tables, images and delays, and the
// whole screen after each image.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

struct Decoded {
    int width = 0, height = 0;
    std::vector<uint32_t> globalColours;
    struct Image {
        int left, top, width, height, delay;
        std::vector<uint32_t> localColours; // empty: the global table
        std::vector<uint32_t> picture;      // the whole screen after this image, 0xRRGGBB
    };
    std::vector<Image> images;
    // In GIF units of a hundredth of a second: three images of 5 give 15, or 150 ms.
    int totalDelay() const
    {
        int sum = 0;
        for (const Image& i : images)
            sum += i.delay;
        return sum;
    }
};

// A null map gives an empty vector, which is how decode() recognises an image without its own
// table. Red 0x12, green 0x34, blue 0x56 become 0x123456.
inline std::vector<uint32_t> colours(const ColorMapObject* map)
{
    std::vector<uint32_t> out;
    for (int i = 0; map && i < map->ColorCount; ++i)
        out.push_back(uint32_t(map->Colors[i].Red) << 16 | uint32_t(map->Colors[i].Green) << 8 | map->Colors[i].Blue);
    return out;
}

inline Decoded decode(const std::string& path)
{
    Decoded out;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    EXPECT_NE(gif, nullptr) << GifErrorString(error);
    if (!gif)
        return out;
    EXPECT_EQ(DGifSlurp(gif), GIF_OK) << GifErrorString(gif->Error);
    out.width = gif->SWidth;
    out.height = gif->SHeight;
    out.globalColours = colours(gif->SColorMap);
    // No table colour has the top byte set, so 0xFFFFFFFF marks pixels that no image has covered
    // yet.
    std::vector<uint32_t> screen(size_t(out.width) * out.height, 0xFFFFFFFF);
    for (int n = 0; n < gif->ImageCount; ++n) {
        const SavedImage& saved = gif->SavedImages[n];
        // An image without a graphics control extension ends up with delay 0.
        GraphicsControlBlock control{};
        DGifSavedExtensionToGCB(gif, n, &control);
        Decoded::Image image{saved.ImageDesc.Left, saved.ImageDesc.Top, saved.ImageDesc.Width,
                             saved.ImageDesc.Height, control.DelayTime, colours(saved.ImageDesc.ColorMap), {}};
        const std::vector<uint32_t>& table = image.localColours.empty() ? out.globalColours : image.localColours;
        // On a screen 64 wide, pixel (3, 1) of an image at left 10, top 2 lands at (2 + 1) * 64 +
        // 10 + 3 = 205. A colour index beyond the table throws.
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                screen[size_t(image.top + y) * out.width + image.left + x] =
                    table.at(saved.RasterBits[size_t(y) * image.width + x]);
        image.picture = screen;
        out.images.push_back(std::move(image));
    }
    DGifCloseFile(gif, &error);
    return out;
}
