// The canvas: scaling, square pixels and bars, filtering, alpha, read-back orientation and
// stopped rendering.
#include "CanvasFixture.h"

using namespace brixo;

using namespace displaytest;

namespace {

// Counts pixels whose channels are neither 0 nor 255.
int blendedPixels(const wxImage& image)
{
    int count = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x) {
            Rgb p = pixelAt(image, x, y);
            for (int c : {p.r, p.g, p.b})
                if (c != 0 && c != 255) {
                    ++count;
                    break;
                }
        }
    return count;
}

struct ScaleCase {
    int clientW, clientH; // machine pixel (10, 5) then covers a block of clientW/64 x clientH/32
};

bool same(Rgb a, Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

// Pixels of `image` inside `area` that are not `inside`, and outside it that are not `outside`.
int misplaced(const wxImage& image, const wxRect& area, Rgb inside, Rgb outside)
{
    int wrong = 0;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (!same(pixelAt(image, x, y), area.Contains(x, y) ? inside : outside)) ++wrong;
    return wrong;
}

const Rgb kWhite{255, 255, 255}, kBlack{0, 0, 0}, kBar{0x00, 0x19, 0xFF};

} // namespace

TEST_F(CanvasTest, StretchedMachinePixelsBecomeSharpBlocksOverTheClientArea)
{
    // 640x320 gives 10x10 blocks; a square client area stretches them to 5x10, without bars.
    canvas->setKeepAspectRatio(false);
    canvas->setLetterboxColor(0x0019FFFF);
    for (ScaleCase sc : {ScaleCase{640, 320}, ScaleCase{320, 320}}) {
        SCOPED_TRACE(testing::Message() << sc.clientW << "x" << sc.clientH);
        resize(sc.clientW, sc.clientH);
        ScreenBuffer buffer(64, 32);
        buffer.set(10, 5, 0xFFFFFFFF);
        wxImage shot = draw(buffer);
        ASSERT_EQ(shot.GetWidth(), sc.clientW);
        ASSERT_EQ(shot.GetHeight(), sc.clientH);

        const int bw = sc.clientW / 64, bh = sc.clientH / 32;
        EXPECT_EQ(misplaced(shot, wxRect(10 * bw, 5 * bh, bw, bh), kWhite, kBlack), 0);
    }
}

TEST_F(CanvasTest, SquarePixelsAreCentredBetweenBarsOfTheLetterboxColour)
{
    EXPECT_TRUE(canvas->getKeepAspectRatio()); // the default
    canvas->setLetterboxColor(0x0019FFFF);
    const struct {
        int clientW, clientH;
        wxRect picture; // where a 64x32 screen goes
    } cases[] = {
        {640, 320, {0, 0, 640, 320}},   // the machine's proportions: no bars
        {320, 320, {0, 80, 320, 160}},  // bars above and below
        {1000, 320, {180, 0, 640, 320}}, // bars left and right
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clientW << "x" << c.clientH);
        resize(c.clientW, c.clientH);
        ScreenBuffer buffer(64, 32, 0xFFFFFFFF);
        wxImage shot = draw(buffer);
        ASSERT_EQ(shot.GetSize(), wxSize(c.clientW, c.clientH));
        EXPECT_EQ(canvas->getPictureRect(), c.picture);
        EXPECT_EQ(misplaced(shot, c.picture, kWhite, kBar), 0);
    }

    // Transparent pixels of a letterboxed picture still show black, not the bars' colour; each
    // machine pixel is a 5x5 square.
    resize(320, 320);
    ScreenBuffer clear(64, 32, 0xFFFFFF00);
    clear.set(10, 5, 0xFFFFFFFF);
    wxImage shot = draw(clear);
    const wxRect picture(0, 80, 320, 160), block(50, 80 + 25, 5, 5);
    int wrong = 0;
    for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 320; ++x) {
            const Rgb want = block.Contains(x, y) ? kWhite : picture.Contains(x, y) ? kBlack : kBar;
            if (!same(pixelAt(shot, x, y), want)) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(CanvasTest, AnAskedPictureSizeIsKeptWhileTheCanvasIsWiderOnly)
{
    canvas->setKeepAspectRatio(false);
    canvas->setLetterboxColor(0x0019FFFF);
    canvas->setRequestedPictureSize(wxSize(320, 160));
    ScreenBuffer white(64, 32, 0xFFFFFFFF);

    resize(500, 160); // wider than asked: the asked size, centred
    EXPECT_EQ(misplaced(draw(white), wxRect(90, 0, 320, 160), kWhite, kBar), 0);

    resize(500, 300); // resized both ways since: stretched over the canvas again
    EXPECT_EQ(misplaced(draw(white), wxRect(0, 0, 500, 300), kWhite, kBar), 0);
}

TEST_F(CanvasTest, FilteringBlendsTheBlockEdges)
{
    canvas->setFiltered(true);
    ScreenBuffer buffer(64, 32);
    buffer.set(10, 5, 0xFFFFFFFF);
    wxImage shot = draw(buffer);

    // Across the left edge of the block the grey rises from black to white.
    Rgb before = pixelAt(shot, 95, 55), edge = pixelAt(shot, 100, 55), centre = pixelAt(shot, 105, 55);
    EXPECT_GT(before.r, 0);
    EXPECT_LT(before.r, edge.r);
    EXPECT_LT(edge.r, 255);
    EXPECT_LT(edge.r, centre.r);
    EXPECT_GT(blendedPixels(shot), 0);
    // Far from the lit pixel the picture stays black.
    Rgb far = pixelAt(shot, 400, 200);
    EXPECT_EQ(far.r + far.g + far.b, 0);

    canvas->setFiltered(false);
    EXPECT_EQ(blendedPixels(draw(buffer)), 0);
}

TEST_F(CanvasTest, TransparentPixelsShowBlackWhateverTheirColour)
{
    ScreenBuffer buffer(64, 32, 0xFFFFFF00); // white, alpha 0
    buffer.set(0, 0, 0x00FF00FF);            // opaque green
    buffer.set(1, 0, 0x00FF0000);            // transparent green
    buffer.set(2, 0, 0xFF000080);            // half-transparent red
    wxImage shot = draw(buffer);

    Rgb opaque = pixelAt(shot, 5, 5), clear = pixelAt(shot, 15, 5), half = pixelAt(shot, 25, 5),
        background = pixelAt(shot, 300, 200);
    EXPECT_EQ(opaque.g, 255);
    EXPECT_EQ(clear.r + clear.g + clear.b, 0);
    EXPECT_EQ(background.r + background.g + background.b, 0);
    EXPECT_NEAR(half.r, 128, 2);
    EXPECT_EQ(half.g + half.b, 0);
}

TEST_F(CanvasTest, ScreenshotHasTheViewportSizeWithThePictureTopRowFirst)
{
    ScreenBuffer buffer(64, 32);
    buffer.set(0, 0, 0xFF0000FF);   // top left: red
    buffer.set(63, 0, 0x00FF00FF);  // top right: green
    buffer.set(0, 31, 0x0000FFFF);  // bottom left: blue
    wxImage shot = draw(buffer);
    ASSERT_TRUE(shot.IsOk());
    ASSERT_EQ(shot.GetWidth(), 640);
    ASSERT_EQ(shot.GetHeight(), 320);
    EXPECT_FALSE(shot.HasAlpha());

    struct Probe {
        int x, y;
        Rgb want;
    } probes[] = {
        {0, 0, {255, 0, 0}},     {9, 9, {255, 0, 0}},     {639, 0, {0, 255, 0}}, {630, 9, {0, 255, 0}},
        {0, 319, {0, 0, 255}},   {9, 310, {0, 0, 255}},   {639, 319, {0, 0, 0}}, {10, 10, {0, 0, 0}},
    };
    for (const Probe& p : probes) {
        Rgb got = pixelAt(shot, p.x, p.y);
        EXPECT_TRUE(got.r == p.want.r && got.g == p.want.g && got.b == p.want.b)
            << "at " << p.x << "," << p.y << ": " << got.r << "," << got.g << "," << got.b;
    }
}

TEST_F(CanvasTest, StoppedRenderingKeepsThePicture)
{
    ScreenBuffer red(64, 32, 0xFF0000FF), blue(64, 32, 0x0000FFFF);
    draw(red);
    canvas->setStopRender(true);
    Rgb kept = pixelAt(draw(blue), 320, 160);
    EXPECT_EQ(kept.r, 255);
    EXPECT_EQ(kept.b, 0);

    canvas->setStopRender(false);
    Rgb drawn = pixelAt(draw(blue), 320, 160);
    EXPECT_EQ(drawn.r, 0);
    EXPECT_EQ(drawn.b, 255);
}

TEST(CanvasOffScreen, RenderingBeforeTheCanvasIsShownIsHarmless)
{
    static int attribs[] = {WX_GL_RGBA, WX_GL_DOUBLEBUFFER, WX_GL_DEPTH_SIZE, 16, WX_GL_STENCIL_SIZE, 0, 0};
    wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "hidden");
    Chip8GL* canvas = new Chip8GL(frame, wxID_ANY, attribs);
    ScreenBuffer buffer(64, 32, 0xFFFFFFFF);
    canvas->Render(buffer.data(), buffer.width, buffer.height);
    canvas->Flip();
    EXPECT_FALSE(canvas->getScreenshot().IsOk());
    EXPECT_EQ(canvas->getFPS(), 0);
    frame->Destroy();
    testsupport::pumpEvents(20);
}
