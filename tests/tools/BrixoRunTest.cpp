// Runs the built brixo-run on small ROMs written here and checks what it prints and writes.
#include "core/Quirks.h"
#include "display/ColorTheme.h"
#include "tests/tools/BrixoRunFixture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <png.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace brixo;

namespace {

using RunResult = ToolRun;

std::string readFile(const std::string& path) { return readWholeFile(path); }

class BrixoRun : public BrixoRunFixture {
protected:
    // The --state line of a run that must succeed and print nothing else.
    std::string stateOf(const std::vector<std::string>& args)
    {
        RunResult r = run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        return r.out;
    }
};

struct Png {
    unsigned width = 0, height = 0;
    int colorType = -1, bitDepth = 0;
    std::vector<unsigned char> rgba;
};

bool readPng(const std::string& path, Png& png)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return false;
    // No transformations: the header's own format and the stored bytes.
    png_structp rd = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(rd);
    if (setjmp(png_jmpbuf(rd))) {
        png_destroy_read_struct(&rd, &info, nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(rd, f);
    png_read_info(rd, info);
    png.width = png_get_image_width(rd, info);
    png.height = png_get_image_height(rd, info);
    png.colorType = png_get_color_type(rd, info);
    png.bitDepth = png_get_bit_depth(rd, info);
    if (png.colorType != PNG_COLOR_TYPE_RGB_ALPHA || png.bitDepth != 8) {
        png_destroy_read_struct(&rd, &info, nullptr);
        std::fclose(f);
        return true;
    }
    png.rgba.assign(size_t(png.width) * png.height * 4, 0);
    std::vector<png_bytep> rows(png.height);
    for (unsigned y = 0; y < png.height; ++y)
        rows[y] = png.rgba.data() + size_t(y) * png.width * 4;
    png_read_image(rd, rows.data());
    png_read_end(rd, nullptr);
    png_destroy_read_struct(&rd, &info, nullptr);
    std::fclose(f);
    return true;
}

int countLines(const std::string& s)
{
    int n = 0;
    for (char c : s)
        n += c == '\n';
    return n;
}

TEST_F(BrixoRun, StateLineAfterAShortRun)
{
    const std::string path = rom({
        0x6A, 0x12, // 200: VA = 12
        0xA3, 0x45, // 202: I = 345
        0x63, 0x07, // 204: V3 = 7
        0xF3, 0x15, // 206: DT = V3, ticks to 6 at the end of the step
        0xF3, 0x18, // 208: ST = V3, ticks to 6; DT 5
        0x22, 0x0E, // 20A: call 20E; timers 5 and 4
        0x00, 0x00, // 20C: not reached
        0x12, 0x0E, // 20E: endless loop
    });
    EXPECT_EQ(stateOf({"--steps", "7", "--state", path}),
        "type=Chip-8 size=64x32 PC=020E I=000345 DT=3 ST=4 V=00000007000000000000120000000000 stack=1\n");
}

TEST_F(BrixoRun, StateFollowsTheMachineTypeAndTheTwentyFourBitIndex)
{
    const std::string path = rom({
        0x00, 0xFF,             // 200: SCHIP 128x64
        0x12, 0x02,             // 202: loop
    });
    EXPECT_EQ(stateOf({"--steps", "2", "--state", path}),
        "type=SChip-8 size=128x64 PC=0202 I=000000 DT=0 ST=0 V=00000000000000000000000000000000 stack=0\n");

    const std::string mega = rom({
        0x00, 0x11,             // 200: MegaChip 256x192
        0x01, 0x12, 0x34, 0x56, // 202: I = 123456
        0x12, 0x06,             // 206: loop
    }, "mega.ch8");
    EXPECT_EQ(stateOf({"--steps", "3", "--state", mega}),
        "type=MChip-8 size=256x192 PC=0206 I=123456 DT=0 ST=0 V=00000000000000000000000000000000 stack=0\n");

    // XO-Chip by its preset: the four-byte load reaches the top of its 64 KiB.
    const std::string xo = rom({
        0x00, 0xFF,             // 200: 128x64
        0xF0, 0x00, 0xFF, 0xF0, // 202: I = FFF0
        0x12, 0x06,             // 206: loop
    }, "xo.ch8");
    EXPECT_EQ(stateOf({"--quirks", "xochip", "--steps", "3", "--state", xo}),
        "type=XO-Chip size=128x64 PC=0206 I=00FFF0 DT=0 ST=0 V=00000000000000000000000000000000 stack=0\n");
}

TEST_F(BrixoRun, PngHoldsThePresentedScreenPixelForPixel)
{
    const std::string path = rom({
        0x60, 0x02, // 200: V0 = 2 (x)
        0x61, 0x01, // 202: V1 = 1 (y)
        0x62, 0x0A, // 204: V2 = A
        0xF2, 0x29, // 206: I = font A
        0xD0, 0x15, // 208: draw it at (2, 1)
        0x12, 0x0A, // 20A: loop
    });
    const std::string png = dir + "/shot.png";
    RunResult r = run({"--steps", "10", "--png", png, path});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    Png image;
    ASSERT_TRUE(readPng(png, image));
    ASSERT_EQ(image.colorType, PNG_COLOR_TYPE_RGB_ALPHA);
    ASSERT_EQ(image.bitDepth, 8);
    ASSERT_EQ(image.width, 64u);
    ASSERT_EQ(image.height, 32u);

    const unsigned char glyph[5] = {0xF0, 0x90, 0xF0, 0x90, 0x90};
    std::vector<unsigned char> expected(64 * 32 * 4);
    for (unsigned y = 0; y < 32; ++y)
        for (unsigned x = 0; x < 64; ++x) {
            const bool lit = y >= 1 && y < 6 && x >= 2 && x < 10 && (glyph[y - 1] >> (7 - (x - 2)) & 1);
            unsigned char* p = &expected[(y * 64 + x) * 4];
            p[0] = p[1] = p[2] = lit ? 0xFF : 0x00;
            p[3] = 0xFF;
        }
    EXPECT_EQ(image.rgba, expected);
}

TEST_F(BrixoRun, PngKeepsTheAlphaByteAndTheMegaChipSize)
{
    // A MegaChip scroll fills the presented screen from the drawing buffer with alpha FE.
    const std::string path = rom({
        0x00, 0x11, // 200: MegaChip
        0x00, 0xE0, // 202: present and clear
        0x00, 0xC1, // 204: scroll down 1
        0x12, 0x06, // 206: loop
    });
    const std::string png = dir + "/mega.png";
    RunResult r = run({"--steps", "4", "--png", png, path});
    ASSERT_EQ(r.status, 0) << r.err;
    Png image;
    ASSERT_TRUE(readPng(png, image));
    ASSERT_EQ(image.width, 256u);
    ASSERT_EQ(image.height, 192u);
    ASSERT_EQ(image.rgba.size(), 256u * 192u * 4u);
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        const unsigned px = unsigned(image.rgba[i]) << 24 | unsigned(image.rgba[i + 1]) << 16
            | unsigned(image.rgba[i + 2]) << 8 | image.rgba[i + 3];
        ASSERT_EQ(px, 0x000000FEu) << "pixel " << i / 4;
    }
}

// The PNG of an archive program is in its author's colours unless a theme is named.
TEST_F(BrixoRun, ThePngTakesTheProgramsColoursOrTheNamedTheme)
{
    std::ifstream in(std::string(BRIXO_LIBRARY_DIR) + "/roms/octojam5title.ch8", std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    const std::string path = rom(std::vector<unsigned char>(bytes.begin(), bytes.end()));
    const struct {
        std::vector<std::string> theme;
        uint32_t background; // 0xRRGGBB of most of the picture
        uint32_t lit;        // ... and of the rest
    } cases[] = {
        {{}, 0xFF69B4, 0x000080}, // its author's "hotpink" and "navy" (Octo draws it on plane 1)
        {{"--theme", "program"}, 0xFF69B4, 0x000080},
        {{"--theme", "default"}, themeColors(ColorTheme::Default, false).unlit() >> 8,
         themeColors(ColorTheme::Default, false).lit() >> 8},
        {{"--theme", "gameboy"}, themeColors(ColorTheme::GameBoy, false).unlit() >> 8,
         themeColors(ColorTheme::GameBoy, false).lit() >> 8},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.theme;
        const std::string png = dir + "/title.png";
        for (const std::string& a : {std::string("--steps"), std::string("3000"), std::string("--png"), png, path})
            args.push_back(a);
        RunResult r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        Png image;
        ASSERT_TRUE(readPng(png, image));
        std::map<uint32_t, size_t> counts;
        for (size_t i = 0; i + 3 < image.rgba.size(); i += 4)
            ++counts[uint32_t(image.rgba[i]) << 16 | uint32_t(image.rgba[i + 1]) << 8 | image.rgba[i + 2]];
        ASSERT_FALSE(counts.empty());
        uint32_t px = 0;
        size_t most = 0;
        for (const auto& [colour, count] : counts)
            if (count > most) {
                most = count;
                px = colour;
            }
        EXPECT_EQ(px, c.background) << (c.theme.empty() ? "no theme" : c.theme[1]);
        counts.erase(px);
        ASSERT_EQ(counts.size(), 1u);
        EXPECT_EQ(counts.begin()->first, c.lit) << (c.theme.empty() ? "no theme" : c.theme[1]);
    }
    EXPECT_EQ(run({"--theme", "Purple", path}).status, 2);
}

TEST_F(BrixoRun, PressScheduleStartsBeforeStepSAndEndsBeforeStepE)
{
    // Waits for a key (FX0A, ending on the press under Brixo's preset), then for its release:
    // while held the loop alternates E0A1 (even steps from 4 on) and a jump back; released, E0A1
    // skips to 206.
    const std::string path = rom({
        0xF0, 0x0A, // 200: V0 = key (waits)
        0xE0, 0xA1, // 202: skip if key V0 is up
        0x12, 0x02, // 204: still down: again
        0x12, 0x06, // 206: released: stay here
    });
    const struct {
        const char* press;
        const char* steps;
        const char* pc;
    } cases[] = {
        {"0@3", "3", "PC=0200"},   // steps 0..2 still wait
        {"0@3", "4", "PC=0202"},   // step 3 sees the key
        {"0@3", "40", "PC=0202"},  // without an end it stays down
        {"0@3-8", "9", "PC=0206"}, // step 8 sees it up
        {"0@3-9", "9", "PC=0204"}, // step 8 still sees it down
    };
    for (const auto& c : cases) {
        const std::string state
            = stateOf({"--quirks", "brixo", "--press", c.press, "--steps", c.steps, "--state", path});
        EXPECT_NE(state.find(std::string(" ") + c.pc + " "), std::string::npos)
            << "--press " << c.press << " --steps " << c.steps << ": " << state;
    }
    // The lowest held key is taken, and the key digit is hex.
    const std::string state
        = stateOf({"--quirks", "brixo", "--press", "c@0", "--press", "B@0", "--steps", "1", "--state", path});
    EXPECT_NE(state.find(" V=0B000000"), std::string::npos) << state;
}

TEST_F(BrixoRun, PokesLandInMemoryAfterLoading)
{
    const std::string path = rom({
        0xA1, 0xFE, // 200: I = 1FE, made 1FF by the poke of 201
        0xF1, 0x65, // 202: V0 = [1FF], V1 = [200]
        0x12, 0x04, // 204: loop
    });
    EXPECT_NE(stateOf({"--poke", "1FF=3", "--poke", "0x201=0xff", "--steps", "3", "--state", path})
                  .find(" V=03A1000000"),
        std::string::npos);
    // Memory ends 0x1200 bytes past the image: its last byte takes a poke, the next one is refused.
    EXPECT_EQ(run({"--poke", "1205=1", "--steps", "1", path}).status, 0);
    for (const char* address : {"1206", "99999", "FFFFFF"}) {
        RunResult r = run({"--poke", std::string(address) + "=1", "--steps", "1", path});
        EXPECT_EQ(r.status, 2) << address;
        EXPECT_EQ(r.out, "") << address;
        EXPECT_NE(r.err.find("past the end of memory"), std::string::npos) << r.err;
        EXPECT_EQ(countLines(r.err), 1) << r.err;
    }
}

TEST_F(BrixoRun, FilesThatAreNoProgramAreRefusedWithTheReasonAndNeverRead)
{
    const std::string fifo = dir + "/fifo.ch8";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    struct Case {
        std::string path;
        const char* reason;
        int status;
    };
    const Case cases[] = {
        {fifo, "it is not a regular file", 2},          // an open for reading would wait for a writer
        {"/dev/zero", "it is not a regular file", 2},   // reads for ever
        {dir, "it is a folder", 2},
        {dir + "/missing.ch8", "No such file or directory", 2},
        {rom({}, "empty.ch8"), "it is empty", 1},       // the window refuses it too
    };
    for (const Case& c : cases) {
        RunResult r = run({"--steps", "10", c.path});
        EXPECT_EQ(r.status, c.status) << c.path;
        EXPECT_EQ(r.out, "") << c.path;
        EXPECT_EQ(r.err.rfind("brixo-run: cannot read ROM '" + c.path + "': ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
        EXPECT_EQ(countLines(r.err), 1) << r.err;
    }
}

TEST_F(BrixoRun, FaultReportsAreBoundedAndQuietPrintsNone)
{
    const std::string path = rom({0xF0, 0xFF, 0x12, 0x00}); // an unknown opcode, again and again
    RunResult r = run({"--steps", "1000000", path});
    ASSERT_EQ(r.status, 0) << r.err;
    // The first reports whole, in their format: 30 trace lines, then the fault.
    EXPECT_EQ(r.out.rfind("Trace -29: 0200: F0FF\n", 0), 0u) << r.out.substr(0, 200);
    const std::string fault = "Unkown Other opcode: F0FF (FF) at address 0200.\n";
    size_t reports = 0;
    for (size_t at = r.out.find("\n" + fault); at != std::string::npos; at = r.out.find("\n" + fault, at + 1))
        ++reports;
    EXPECT_EQ(reports, 20u);
    // Then summaries, no more than one a second: the run takes a few seconds at most.
    EXPECT_NE(r.out.find(" more faults, last: Unkown Other opcode: F0FF (FF) at address 0200.\n"), std::string::npos);
    EXPECT_LT(r.out.size(), 20u * 31u * 40u + 10u * 80u) << "half a million faults, printed";

    r = run({"--quiet", "--steps", "1000000", path});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
}

TEST_F(BrixoRun, StepClockIsReproducibleAndWallClockFollowsTime)
{
    const std::string path = rom({
        0x60, 0xFF, // 200: V0 = FF
        0xF0, 0x15, // 202: DT = FF
        0x12, 0x04, // 204: loop
    });
    const std::vector<std::string> args{"--steps", "100", "--state", path};
    const std::string first = stateOf(args);
    EXPECT_NE(first.find(" DT=156 "), std::string::npos) << first; // FF less 99 ticks
    EXPECT_EQ(stateOf(args), first);

    // A hundred instructions take far less than the seconds that 60 Hz ticks would need to
    // bring the timer below 200.
    std::vector<std::string> wall{"--clock", "wall"};
    wall.insert(wall.end(), args.begin(), args.end());
    const std::string state = stateOf(wall);
    const auto at = state.find(" DT=");
    ASSERT_NE(at, std::string::npos) << state;
    EXPECT_GT(std::atoi(state.c_str() + at + 4), 200) << state;
}

TEST_F(BrixoRun, QuirksChooseHowTheProgramRuns)
{
    const std::string path = rom({
        0x61, 0x05, // 200: V1 = 5
        0x62, 0x03, // 202: V2 = 3
        0x81, 0x26, // 204: V1 = V1 >> 1 or V2 >> 1
        0xA3, 0x00, // 206: I = 300
        0xF1, 0x55, // 208: store V0..V1
        0x12, 0x0A, // 20A: loop
    });
    const struct {
        const char* quirks;
        const char* index;
        const char* v1;
    } cases[] = {{"brixo", "I=000300", "V=0002"}, {"originalChip8", "I=000302", "V=0001"},
                 {"chip48", "I=000301", "V=0002"}, {"auto", "I=000302", "V=0001"}}; // unknown ROM: guessed modern CHIP-8
    for (const auto& c : cases) {
        const std::string state = stateOf({"--quirks", c.quirks, "--steps", "6", "--state", path});
        EXPECT_NE(state.find(c.index), std::string::npos) << c.quirks << ": " << state;
        EXPECT_NE(state.find(c.v1), std::string::npos) << c.quirks << ": " << state;
    }
}

TEST_F(BrixoRun, FrameClockTicksEveryNInstructionsAndAfterAWaitingSprite)
{
    const std::string path = rom({
        0x60, 0x64, // 200: V0 = 100
        0xF0, 0x15, // 202: DT = 100
        0xD1, 0x21, // 204: sprite (a frame's end under the display-wait quirk)
        0x12, 0x06, // 206: loop
    });
    // 3 + 997 loop instructions: 100 frames of 10 under Brixo's quirks.
    EXPECT_NE(stateOf({"--clock", "frame=10", "--steps", "1000", "--state", path}).find(" DT=0 "), std::string::npos);
    const std::string brixo = stateOf({"--clock", "frame=10", "--steps", "25", "--state", path});
    EXPECT_NE(brixo.find(" DT=98 "), std::string::npos) << brixo; // ticks after steps 10 and 20
    // The VIP's sprite ends the first frame at step 3: ticks after steps 3, 13 and 23.
    const std::string vip = stateOf({"--quirks", "originalChip8", "--clock", "frame=10", "--steps", "25", "--state", path});
    EXPECT_NE(vip.find(" DT=97 "), std::string::npos) << vip;
}

TEST_F(BrixoRun, InfoNamesTheHashAndTheQuirksOfAnUnknownRom)
{
    const std::string path = rom({'a', 'b', 'c'});
    RunResult r = run({"--info", "--steps", "0", path});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "sha1=a9993e364706816aba3e25717850c26c9cd0d89d\n"
                     "not in the program database\n"
                     "source=guess\n"
                     "quirks=modernChip8 (Modern CHIP-8, guessed)\n"
                     + describeQuirks(findPreset("modernChip8")->quirks) + "\n");
}

TEST_F(BrixoRun, UnreadableRomAndBadOptionsExitWithStatusTwoAndOneLine)
{
    const std::string good = rom({0x12, 0x00});
    const std::vector<std::vector<std::string>> failures{
        {dir + "/missing.ch8"},
        {"--state", dir},            // a folder is no ROM
        {"--steps", "many", good},
        {"--press", "Z@1", good},
        {"--bios"},
        {},
    };
    for (const auto& args : failures) {
        RunResult r = run(args);
        std::string shown;
        for (const auto& a : args)
            shown += a + " ";
        EXPECT_EQ(r.status, 2) << shown;
        EXPECT_EQ(r.out, "") << shown;
        EXPECT_EQ(countLines(r.err), 1) << shown << r.err;
        EXPECT_EQ(r.err.back(), '\n') << shown;
    }
}

TEST_F(BrixoRun, HelpListsEveryOptionAndRunsNothing)
{
    const std::string good = rom({0x12, 0x00});
    const std::vector<std::vector<std::string>> asks{{"--help"}, {"-h"}, {"--state", good, "-h"}, {"--bogus", "--help"}};
    for (const auto& args : asks) {
        RunResult r = run(args);
        EXPECT_EQ(r.status, 0) << args.back();
        EXPECT_EQ(r.err, "") << args.back();
        EXPECT_EQ(r.out.rfind("usage: brixo-run", 0), 0u) << r.out;
        // No state line: nothing ran.
        EXPECT_EQ(r.out.find("PC="), std::string::npos) << r.out;
        for (const char* option : {"--steps", "--press", "--clock step", "--clock wall", "--clock frame=N", "--quirks",
                                   "--info", "--poke", "--png", "--state", "--break", "--trace", "--help"})
            EXPECT_NE(r.out.find(option), std::string::npos) << option;
    }
}

TEST_F(BrixoRun, ListLibraryPrintsEveryBundledProgramTabSeparated)
{
    RunResult r = run({"--list-library"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(countLines(r.out), 101);
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);)
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 3) << line;
    EXPECT_NE(r.out.find("\nbr8kout\tBr8kout\tSharpenedSpoon\tchip8\n"), std::string::npos);
}

TEST_F(BrixoRun, LibraryRunsTheBundledBytesAndRefusesAnUnknownName)
{
    RunResult r = run({"--library", "br8kout", "--info", "--steps", "2000", "--state"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("sha1=31fc1c53cc610a9f4b9c5705c5a0f33fc028d123\n", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("title=Br8kout\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("PC=0200"), std::string::npos) << r.out; // it ran

    r = run({"--library", "no-such-game"});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(countLines(r.err), 1) << r.err;
    EXPECT_NE(r.err.find("no-such-game"), std::string::npos) << r.err;
}

TEST_F(BrixoRun, UnwritablePngFailsButStillPrintsTheState)
{
    const std::string path = rom({0x12, 0x00});
    RunResult r = run({"--steps", "1", "--png", dir + "/no/such/dir/x.png", "--state", path});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(countLines(r.err), 1) << r.err;
    EXPECT_NE(r.out.find("type=Chip-8 "), std::string::npos) << r.out;
}

} // namespace

TEST_F(BrixoRun, BreakStopsBeforeTheAddressAndPrintsTheStateLine)
{
    const std::string path = rom({
        0x60, 0x05, // 200: V0 = 5
        0x70, 0xFF, // 202: V0 -= 1
        0x30, 0x00, // 204: skip the jump when V0 = 0
        0x12, 0x02, // 206: jump 202
        0x61, 0x01, // 208: V1 = 1
        0x12, 0x0A, // 20A: loop
    });
    RunResult r = run({"--break", "208", "--state", path});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "type=Chip-8 size=64x32 PC=0208 I=000000 DT=0 ST=0 V=00000000000000000000000000000000 stack=0\n");

    // The first of several addresses that is reached; one where the run starts stops at once.
    EXPECT_EQ(stateOf({"--break", "0x20A", "--break", "0x206", path}).substr(0, 34),
              "type=Chip-8 size=64x32 PC=0206 I=0");
    EXPECT_EQ(stateOf({"--break", "200", path}),
              "type=Chip-8 size=64x32 PC=0200 I=000000 DT=0 ST=0 V=00000000000000000000000000000000 stack=0\n");

    r = run({"--steps", "100", "--break", "300", path});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "brixo-run: no break address reached in 100 steps\n");
}

TEST_F(BrixoRun, TraceHoldsEveryExecutedAddressAndOpcode)
{
    const std::string path = rom({
        0x60, 0x02, // 200: V0 = 2
        0x70, 0xFF, // 202: V0 -= 1
        0x30, 0x00, // 204: skip the jump when V0 = 0
        0x12, 0x02, // 206: jump 202
        0x12, 0x08, // 208: loop
    });
    const std::string trace = dir + "/trace.txt";
    RunResult r = run({"--steps", "9", "--trace", trace, path});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(readFile(trace), "0200 6002\n0202 70FF\n0204 3000\n0206 1202\n"
                               "0202 70FF\n0204 3000\n0208 1208\n0208 1208\n0208 1208\n");

    r = run({"--trace", dir + "/missing/trace.txt", path});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "brixo-run: cannot write trace '" + dir + "/missing/trace.txt': No such file or directory\n");
}
