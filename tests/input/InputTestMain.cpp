// GoogleTest entry for the input tests: the real application object, whose event filter hands
// the key events to the main window, with a temporary home and the dummy audio driver.
#include "WxTestSupport.h"
#include "app/BrixoApp.h"
#include "app/BrixoFrame.h"

#include <gtest/gtest.h>
#include <wx/init.h>
#include <wx/log.h>

#include <cstdlib>

using namespace brixo;

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS(); // listing the tests needs no display

    testsupport::useTemporaryHome();
    setenv("SDL_AUDIODRIVER", std::getenv("SDL_AUDIODRIVER") ? std::getenv("SDL_AUDIODRIVER") : "dummy", 1);
    wxApp::SetInstance(new BrixoApp);
    if (!wxEntryStart(argc, argv))
        return 2;
    // Log messages go to the standard error output, never to a message box that would block.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    if (!wxTheApp->CallOnInit())
        return 3;
    testsupport::pumpEvents(200);

    const int result = RUN_ALL_TESTS();

    BrixoFrame* frame = static_cast<BrixoApp*>(wxTheApp)->getMainFrame();
    if (frame && !frame->isClosing())
        frame->exitApplication();
    testsupport::pumpEvents(100);
    wxTheApp->OnExit();
    wxEntryCleanup();
    testsupport::endTestProcess(result);
}
