// Screenshot: the canvas's picture written in the format of the chosen filter, under the
// chosen path, with the filter's extension added only to a file name without a dot.
#include "CommandFixture.h"
#include "FrameTestSupport.h"

#include "config/UserMessage.h"
#include "display/Chip8GL.h"

#include "WxTestSupport.h"

#include <wx/image.h>
#include <wx/log.h>

#include <fstream>

using namespace brixo;

using cmdtest::CommandTest;

namespace {

// The first bytes of each format.
std::string magicOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    char head[4] = {};
    in.read(head, sizeof head);
    const std::string h(head, sizeof head);
    if (h.compare(0, 4, "\x89PNG") == 0) return "PNG";
    if (h.compare(0, 2, "\xFF\xD8") == 0) return "JPEG";
    if (h.compare(0, 2, "BM") == 0) return "BMP";
    return "?";
}

bool exists(const std::string& path)
{
    return std::ifstream(path).good();
}

class ScreenshotTest : public CommandTest {
protected:
    void SetUp() override
    {
        CommandTest::SetUp();
        dir = testsupport::makeTempDir("brixo-shot");
        testsupport::messages().setHandler([this](const wxString& text, const wxString& caption, long) {
            messages.push_back(caption + ": " + text);
            return wxOK;
        });
        // A few frames drawn at the window's size.
        ASSERT_TRUE(testsupport::waitUntil([this] { return frame->getCanvas()->getScreenshot().IsOk(); }));
        testsupport::pumpEvents(100);
    }

    std::string dir;
    std::vector<wxString> messages;
};

} // namespace

TEST_F(ScreenshotTest, EachFilterWritesItsFormatUnderThePathChosen)
{
    const struct {
        const char* typed;   // the name given in the dialog, inside `dir`
        int filter;          // 0 PNG, 1 JPEG, 2 BMP
        const char* written; // the file that must appear
        const char* format;
    } cases[] = {
        {"shot", 0, "shot.png", "PNG"},
        {"shot", 1, "shot.jpg", "JPEG"},
        {"shot", 2, "shot.bmp", "BMP"},
        {"named.bmp", 1, "named.bmp", "JPEG"}, // the filter decides the format
        {"named.jpg", 0, "named.jpg", "PNG"},
        {".hidden", 2, ".hidden", "BMP"},      // a leading dot counts as a dot
        {"sub.dir/plain", 0, "sub.dir/plain.png", "PNG"}, // only the file name part is looked at
    };
    wxMkdir(dir + "/sub.dir");
    const wxSize canvas(frame->getCanvas()->GetWidth(), frame->getCanvas()->GetHeight());
    ASSERT_EQ(canvas, wxSize(640, 320));

    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        EXPECT_TRUE(frame->saveScreenshot(dir + "/" + c.typed, c.filter));
        const std::string path = dir + "/" + c.written;
        ASSERT_TRUE(exists(path));
        EXPECT_EQ(magicOf(path), c.format);
        wxImage image(path);
        ASSERT_TRUE(image.IsOk());
        EXPECT_EQ(image.GetSize(), canvas);
        EXPECT_EQ(messages, std::vector<wxString>{"Brixo: Screenshot saved."});
    }
}

TEST_F(ScreenshotTest, PictureHasTheCanvasSizeNotTheMachineResolution)
{
    frame->SetClientSize(480, 160);
    ASSERT_TRUE(testsupport::waitUntil([this] { return frame->getCanvas()->GetWidth() == 480; }));
    testsupport::pumpEvents(200); // frames drawn at the new size
    ASSERT_TRUE(frame->saveScreenshot(dir + "/small", 0));
    wxImage image(dir + "/small.png");
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetSize(), wxSize(480, 160));
}

TEST_F(ScreenshotTest, UnwritableFileGivesNoConfirmation)
{
    wxLogNull quiet; // the image code reports the failure itself
    EXPECT_FALSE(frame->saveScreenshot(dir + "/missing/folder/shot", 0));
    EXPECT_TRUE(messages.empty());
}

TEST_F(ScreenshotTest, F12SavesAPngInBrixoInThePicturesFolderWithoutADialog)
{
    const std::string pictures = dir + "/My Pictures";
    setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
    const Command* command = frame->commands().findByKey(KeyChord{wxMOD_NONE, WXK_F12});
    ASSERT_NE(nullptr, command);
    std::vector<std::string> paths;
    for (int shot = 0; shot < 2; ++shot) {
        command->run();
        const wxString status = frame->getStatusBar()->GetStatusText(0);
        ASSERT_TRUE(status.StartsWith("Screenshot saved to " + pictures + "/Brixo/brixo-")) << status;
        const std::string path = status.Mid(strlen("Screenshot saved to ")).ToStdString();
        EXPECT_EQ("PNG", magicOf(path));
        paths.push_back(path);
    }
    EXPECT_NE(paths[0], paths[1]); // the second one is not written over the first
    EXPECT_EQ("PNG", magicOf(paths[0]));
    EXPECT_TRUE(messages.empty());

    // A Pictures folder that can't be made is told in the status bar, and nothing else.
    std::ofstream(dir + "/file") << "x";
    setenv("XDG_PICTURES_DIR", (dir + "/file").c_str(), 1);
    command->run();
    EXPECT_TRUE(frame->getStatusBar()->GetStatusText(0).StartsWith("Screenshot not saved: "));
    EXPECT_TRUE(messages.empty());
    unsetenv("XDG_PICTURES_DIR");
}
