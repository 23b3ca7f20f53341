// The on-screen text in the window: a known program's title longer than the canvas is wide shows
// its start with an ellipsis, in a text sized to the canvas.
#include "FrameFixture.h"
#include "TestPrograms.h"

#include "core/ProgramDatabase.h"
#include "display/Chip8GL.h"

using namespace brixo;

using namespace testsupport;

// Gives the frame a database that knows one small ROM under a long title, opens that ROM with the
// HUD switched on, and waits until the canvas has drawn the title's line. The text as drawn is
// then compared with the whole text.
TEST_F(FrameTest, ALongTitleShowsOnTheHudWithAnEllipsis)
{
    const std::vector<uint8_t> rom = programs::counter();
    const std::string sha1 = sha1Hex(rom.data(), rom.size());
    const std::string title = "The Remarkably Long Journey Of A Small Program Across The Whole Of Its Screen";
    ProgramDatabase db;
    std::string error;
    // The second JSON maps the ROM's hash to index 0 of the program list in the first.
    ASSERT_TRUE(db.parse(R"([{"title": ")" + title + R"(", "authors": ["Ann Author", "Bo Builder"],
                             "roms": {")" + sha1 + R"(": {"platforms": ["modernChip8"]}}}])",
                         "{\"" + sha1 + "\": 0}", error))
        << error;
    frame = createFrame(&db);
    frame->SetClientSize(640, 320);
    frame->SetDisplayHUD(true);
    ASSERT_TRUE(frame->OpenRom(writeRomFile(rom, "long.ch8")));
    const std::string whole = title + " by Ann Author, Bo Builder";
    Chip8GL* canvas = frame->getCanvas();
    // The title's line, as drawn.
    const auto drawnTitle = [&] {
        const std::vector<T_TEXT>& lines = canvas->getHUDLines();
        const std::vector<std::string>& drawn = canvas->getDrawnHUDTexts();
        // Both lists are bounded, since the drawn texts may not yet match the lines in number.
        for (size_t n = 0; n < lines.size() && n < drawn.size(); ++n)
            if (lines[n].text == whole)
                return drawn[n];
        return std::string();
    };
    ASSERT_TRUE(waitUntil([&] { return drawnTitle().size() > 3; })) << "the title is drawn";
    const std::string shown = drawnTitle();
    // The ellipsis takes three bytes in UTF-8, hence the 3 here and in the wait above.
    EXPECT_EQ(shown.substr(shown.size() - 3), "\u2026") << shown;
    EXPECT_EQ(whole.rfind(shown.substr(0, shown.size() - 3), 0), 0u) << shown;
    EXPECT_GT(shown.size(), whole.size() / 2) << "most of it shows";
    // With a height of 320 the limit is 320 / 20 = 16.
    EXPECT_LE(canvas->getHUDTextSize(), 320u / 20) << "six lines leave most of the picture free";
}
