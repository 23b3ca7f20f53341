// The library window on the real main window: how long it takes to open with the 101 built-in
// programs, how long a first scan of a folder of 1,000 ROMs takes (and how long a call queued
// to the GUI thread waits meanwhile), how long the window takes to open at the next start with
// that folder cached, and the cores its preview costs while it runs a program (utime + stime of
// /proc/self/stat with the preview against the same time without it, the main window paused),
// and how long the list of 1,101 rows takes to follow a keystroke in the search box (the call,
// then with the list laid out and painted).
//
// It reads no command line: it sets up its own temporary home and the dummy audio driver, and
// needs only an X server (run-library.sh provides one, with software GL as the tests use).
// BRIXO_BENCH_PREVIEW_SECONDS sets the length of each preview measurement (default 10).
#include "app/BrixoFrame.h"
#include "app/LibraryPreview.h"
#include "app/LibraryWindow.h"
#include "config/BrixoConfig.h"
#include "config/UserMessage.h"
#include "core/ProgramDatabase.h"
#include "core/ProgramLibrary.h"
#include "input/Joysticks.h"
#include "WindowBench.h"

#include <wx/init.h>
#include <wx/timer.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>

using namespace brixo;

namespace {

using Clock = std::chrono::steady_clock;
using windowbench::cpuSeconds;
using windowbench::runLoop;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Dispatches events until `done` or 20 s; false on the timeout.
template <typename Done>
bool dispatchUntil(Done done)
{
    const Clock::time_point end = Clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (Clock::now() > end)
            return false;
        wxTheApp->Yield(true);
        wxTheApp->ProcessPendingEvents();
    }
    return true;
}

// 1,000 ROMs no catalogue knows, of 100 to 3,500 random bytes, ten folders of a hundred.
void writeRoms(const std::string& folder)
{
    std::mt19937 random(8);
    for (int f = 0; f < 10; ++f) {
        const std::string sub = folder + "/set" + std::to_string(f);
        ::mkdir(sub.c_str(), 0755);
        for (int n = 0; n < 100; ++n) {
            std::vector<char> bytes(100 + random() % 3400);
            for (char& b : bytes)
                b = static_cast<char>(random());
            std::ofstream(sub + "/rom" + std::to_string(n) + ".ch8", std::ios::binary).write(bytes.data(),
                                                                                             std::streamsize(bytes.size()));
        }
    }
}

struct App {
    SdlSubsystems sdl;
    UserMessages messages;
    BrixoConfig config{messages};
    Joysticks joysticks;

    BrixoFrame* start()
    {
        BrixoFrame* frame = new BrixoFrame(nullptr, wxID_ANY,
                                           FrameCollaborators{config, joysticks, ProgramDatabase::builtIn(), messages, sdl});
        frame->Show();
        wxTheApp->SetTopWindow(frame);
        runLoop(0.5);
        return frame;
    }
    void end(BrixoFrame*& frame)
    {
        frame->exitApplication();
        runLoop(0.5); // the toolkit deletes the window
        frame = nullptr;
    }
};

// The window shown on screen with `rows` rows and no scan running.
bool libraryReady(BrixoFrame* frame, int rows)
{
    LibraryWindow* library = frame->getLibraryWindow();
    return library && library->IsShownOnScreen() && library->getList()->GetItemCount() == rows &&
           !library->isScanning() && library->getScansShown() > 0;
}

// The median, the least and the most of `ms`, in place.
void printTimes(const char* what, std::vector<double>& ms)
{
    std::sort(ms.begin(), ms.end());
    std::printf("%-38s%7.2f ms median (%.2f to %.2f, %zu times)\n", what, ms[ms.size() / 2], ms.front(), ms.back(),
                ms.size());
}

// A search of one letter typed and cleared again, over and over: each a refresh of the list.
void refreshTimes(LibraryWindow* library)
{
    wxTextCtrl* search = library->getSearch();
    wxListCtrl* list = library->getList();
    const int all = list->GetItemCount();
    int some = 0;
    std::vector<double> narrow, widen, narrowShown, widenShown;
    for (int round = 0; round < 41; ++round) {
        for (const char* text : {"e", ""}) {
            Clock::time_point start = Clock::now();
            search->SetValue(text);
            (*text ? narrow : widen).push_back(msSince(start));
            if (*text)
                some = list->GetItemCount();
            wxTheApp->ProcessIdle(); // the list lays its rows out
            list->Update();          // and paints them
            (*text ? narrowShown : widenShown).push_back(msSince(start));
        }
    }
    std::printf("refresh, %d rows, %d of them with an \"e\":\n", all, some);
    printTimes("  search cleared:", widen);
    printTimes("  search cleared, painted:", widenShown);
    printTimes("  \"e\" typed:", narrow);
    printTimes("  \"e\" typed, painted:", narrowShown);
    std::fflush(stdout);
}

double previewCores(BrixoFrame* frame, const char* search, double seconds)
{
    LibraryWindow* library = frame->getLibraryWindow();
    library->close();
    runLoop(0.5);
    const double idle0 = cpuSeconds();
    Clock::time_point start = Clock::now();
    runLoop(seconds);
    const double idle = (cpuSeconds() - idle0) / (msSince(start) / 1000);

    frame->showLibrary();
    library->getSearch()->SetValue(search);
    runLoop(0.5);
    const uint64_t pictures = library->getPreview().picturesShown();
    const double busy0 = cpuSeconds();
    start = Clock::now();
    runLoop(seconds);
    const double wall = msSince(start) / 1000;
    const double busy = (cpuSeconds() - busy0) / wall;
    std::printf("preview of %-28s %6.3f cores (window %.3f, without %.3f), %.0f pictures/s, %s\n",
                library->getPreview().shownKey().c_str(), busy - idle, busy, idle,
                (library->getPreview().picturesShown() - pictures) / wall,
                library->getPreview().getSession().speed().automatic ? "automatic speed" : "fixed speed");
    std::fflush(stdout);
    return busy - idle;
}

} // namespace

int main(int argc, char** argv)
{
    char home[] = "/tmp/brixo-library-bench-XXXXXX";
    if (!mkdtemp(home))
        return 2;
    setenv("HOME", home, 1);
    setenv("XDG_CONFIG_HOME", (std::string(home) + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (std::string(home) + "/.local/share").c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const char* secondsText = std::getenv("BRIXO_BENCH_PREVIEW_SECONDS");
    const double previewSeconds = secondsText && std::atof(secondsText) > 0 ? std::atof(secondsText) : 10.0;

    wxApp::SetInstance(new windowbench::BenchApp);
    if (!wxEntryStart(argc, argv))
        return 2;
    wxTheApp->CallOnInit();

    const std::string roms = std::string(home) + "/roms";
    ::mkdir(roms.c_str(), 0755);
    writeRoms(roms);

    int status = 0;
    {
        App app;
        BrixoFrame* frame = app.start();

        // The built-in programs, on the first open (the window is made) and the next.
        Clock::time_point start = Clock::now();
        frame->showLibrary();
        if (!dispatchUntil([&] { return libraryReady(frame, 101); }))
            status = 1;
        std::printf("open, 101 programs, first time:       %7.1f ms (goal 300)\n", msSince(start));
        frame->getLibraryWindow()->close();
        runLoop(0.3);
        start = Clock::now();
        frame->showLibrary();
        if (!dispatchUntil([&] { return libraryReady(frame, 101) && frame->getLibraryWindow()->getScansShown() > 1; }))
            status = 1;
        std::printf("open, 101 programs, again:            %7.1f ms\n", msSince(start));

        // The first scan of 1,000 ROMs, with the GUI thread's answer time meanwhile.
        LibraryWindow* library = frame->getLibraryWindow();
        double worstWait = 0;
        int waits = 0;
        wxTimer probe; // every 5 ms a call queued to the GUI thread
        probe.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            const Clock::time_point sent = Clock::now();
            frame->CallAfter([&, sent] {
                worstWait = std::max(worstWait, msSince(sent));
                ++waits;
            });
        });
        const unsigned scans = library->getScansShown();
        start = Clock::now();
        library->addFolder(roms);
        probe.Start(5);
        if (!dispatchUntil([&] { return library->getScansShown() > scans && libraryReady(frame, 1101); }))
            status = 1;
        const double scanMs = msSince(start);
        probe.Stop();
        runLoop(0.1);
        std::printf("first scan, 1,000 ROMs:               %7.1f ms (goal 2000); %zu read; GUI answered %d times, "
                    "the longest wait %.1f ms\n",
                    scanMs, library->getLastProgress().filesRead, waits, worstWait);

        // The next start, with the folder cached.
        app.end(frame);
        frame = app.start();
        start = Clock::now();
        frame->showLibrary();
        if (!dispatchUntil([&] { return libraryReady(frame, 1101); }))
            status = 1;
        std::printf("open, 1,000 cached ROMs, next start:  %7.1f ms (goal 500); %zu read\n", msSince(start),
                    frame->getLibraryWindow()->getLastProgress().filesRead);
        std::fflush(stdout);
        refreshTimes(frame->getLibraryWindow());

        // The preview's cost, the main window paused.
        frame->SetPause(true);
        double worst = 0;
        for (const char* search : {"neat", "Cellular", "Black Rainbow", "Octojam 1 Title"})
            worst = std::max(worst, previewCores(frame, search, previewSeconds));
        std::printf("preview, the most:                    %7.3f cores (goal 0.1)\n", worst);
        app.end(frame);
    }
    wxEntryCleanup();
    std::system(("rm -rf '" + std::string(home) + "'").c_str());
    return status;
}
