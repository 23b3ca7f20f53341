// Byte-wide sprites on one-word rows: the vector loop and the rows a sprite marks, against the
// plain loop and a row-by-row model.
#include "core/SpriteBits.h"
#include "core/SpriteBitsWide.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

namespace {

using spritebits::Rows;

TEST(SpriteBits, VectorRowsMatchThePlainLoop)
{
    for (const bool wrapped : {true, false}) {
        const spritebits::NarrowRows vector = spritebits::vectorNarrowRows(wrapped);
        if (!vector)
            GTEST_SKIP() << "no vector instructions on this processor";
        std::mt19937 random(wrapped ? 7 : 11);
        for (int round = 0; round < 4000; ++round) {
            const unsigned h = round % 2 ? 32 : 64;
            std::array<uint64_t, 128> plain{};
            for (unsigned r = 0; r < h; ++r)
                plain[r] = (uint64_t(random()) << 32) ^ random();
            std::array<uint8_t, 32> data;
            for (uint8_t& b : data)
                b = static_cast<uint8_t>(random());
            const unsigned rows = 1 + random() % 16;
            const unsigned x0 = random() % 64;
            const auto y = static_cast<unsigned char>(random());
            std::array<uint64_t, 128> vectored = plain;
            const bool plainHit = wrapped
                                      ? spritebits::xorSprite<false, Rows::WrappedByMask, 1>(plain.data(), data.data(), rows, x0, y, h)
                                      : spritebits::xorSprite<false, Rows::Clipped, 1>(plain.data(), data.data(), rows, x0, y, h);
            const bool vectorHit = vector(vectored.data(), data.data(), rows, x0, y, h);
            ASSERT_EQ(vectored, plain) << "wrapped " << wrapped << " h " << h << " rows " << rows << " x " << x0 << " y " << int(y);
            ASSERT_EQ(vectorHit, plainHit) << "wrapped " << wrapped << " rows " << rows << " x " << x0 << " y " << int(y);
        }
    }
}

TEST(SpriteBits, RowsCoveredAreTheRowsDrawn)
{
    for (const unsigned h : {32u, 64u})
        for (unsigned y = 0; y < 256; y += 3)
            for (unsigned rows = 1; rows <= 16; ++rows) {
                uint64_t wrappedRows = 0, clippedRows = 0;
                for (unsigned r = 0; r < rows; ++r) {
                    const unsigned py = (y & (h - 1)) + r;
                    wrappedRows |= uint64_t(1) << (py % h);
                    if (py < h)
                        clippedRows |= uint64_t(1) << py;
                }
                const auto sy = static_cast<unsigned char>(y);
                ASSERT_EQ(spritebits::rowsCovered<true>(sy, rows, h), wrappedRows) << h << " " << y << " " << rows;
                ASSERT_EQ(spritebits::rowsCovered<false>(sy, rows, h), clippedRows) << h << " " << y << " " << rows;
            }
}

} // namespace
