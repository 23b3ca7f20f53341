// A state that can't be saved is told once, in Brixo's own words, with nothing from the toolkit
// before it.
#include "FrameFixture.h"
#include "TestPrograms.h"

#include "config/UserMessage.h"

#include <wx/log.h>

#include <cstdlib>
#include <fstream>

using namespace brixo;

using namespace testsupport;

namespace {

// Every message the toolkit would show in a box.
class RecordedLog : public wxLog {
public:
    std::vector<wxString> lines;

protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& text) override
    {
        if (level <= wxLOG_Warning)
            lines.push_back(text);
    }
};

} // namespace

TEST_F(FrameTest, AFailedStateSaveShowsBrixosMessageAlone)
{
    std::vector<std::string> shown;
    messages().setHandler([&](const wxString& text, const wxString&, long) {
        shown.push_back(text.ToStdString());
        return wxOK;
    });
    frame = createFrame();
    ASSERT_TRUE(frame->OpenRom(writeRomFile(programs::counter(), "count.ch8")));

    // The data folder lies below a plain file: no folder can be made there.
    const std::string blocker = makeTempDir("brixo-blocked") + "/file";
    std::ofstream(blocker) << "x";
    const std::string dataHome = std::getenv("XDG_DATA_HOME");
    setenv("XDG_DATA_HOME", (blocker + "/share").c_str(), 1);
    auto* log = new RecordedLog;
    wxLog* before = wxLog::SetActiveTarget(log);
    const bool saved = frame->saveState(3);
    pumpEvents(100);
    wxLog::FlushActive();
    wxLog::SetActiveTarget(before);
    setenv("XDG_DATA_HOME", dataHome.c_str(), 1);

    EXPECT_FALSE(saved);
    EXPECT_TRUE(log->lines.empty()) << log->lines.front();
    ASSERT_EQ(1u, shown.size());
    EXPECT_EQ(0u, shown[0].find("The state can't be saved: ")) << shown[0];
    delete log;
    messages().setHandler({});
}
