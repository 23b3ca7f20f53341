// Byte-wide sprites on one-word rows: the vector loop against the plain one.
#include "core/SpriteBits.h"
#include "core/SpriteBitsWide.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

using namespace brixo;

namespace {

using spritebits::Rows;

TEST(SpriteBits, VectorRowsMatchThePlainLoop)
{
    for (const bool wrapped : {true, false}) {
        // A function pointer, null where the processor lacks the instructions; the skip then ends
        // the whole test.
        const spritebits::NarrowRows vector = spritebits::vectorNarrowRows(wrapped);
        if (!vector)
            GTEST_SKIP() << "no vector instructions on this processor";
        std::mt19937 random(wrapped ? 7 : 11);
        for (int round = 0; round < 4000; ++round) {
            const unsigned h = round % 2 ? 32 : 64;
            // Only the first h rows are filled. The rest stay zero and are compared too, so a
            // stray write past the screen's height shows up.
            std::array<uint64_t, 128> plain{};
            for (unsigned r = 0; r < h; ++r)
                plain[r] = (uint64_t(random()) << 32) ^ random();
            std::array<uint8_t, 32> data;
            for (uint8_t& b : data)
                b = static_cast<uint8_t>(random());
            const unsigned rows = 1 + random() % 16;
            // Columns from 57 on push part of the byte over the right edge.
            const unsigned x0 = random() % 64;
            // The whole byte range, so the start row is often beyond h and both loops must reduce
            // it alike.
            const auto y = static_cast<unsigned char>(random());
            // Copied before the plain loop runs, as that changes its rows in place and both must
            // start from the same picture.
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

} // namespace
