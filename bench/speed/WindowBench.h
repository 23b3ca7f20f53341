#pragma once
// What the benchmarks of the real windows share: an application object, the toolkit's event
// loop run for a while, and this process's CPU time and memory.
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/timer.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>

namespace windowbench {

class BenchApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

// Runs the toolkit's event loop for `seconds`, calling `everySecond` once a second.
inline void runLoop(double seconds, const std::function<void()>& everySecond = {})
{
    wxGUIEventLoop loop;
    wxEventLoopActivator activate(&loop);
    wxTimer stop;
    stop.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.Exit(); });
    stop.StartOnce(static_cast<int>(seconds * 1000));
    wxTimer tick;
    if (everySecond) {
        tick.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { everySecond(); });
        tick.Start(1000);
    }
    loop.Run();
}

// A field of /proc/self/status in kB ("VmRSS"); -1 when missing.
inline long statusKb(const char* field)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(in, line)) {
        if (line.compare(0, key.size(), key) == 0)
            return std::atol(line.c_str() + key.size());
    }
    return -1;
}

// utime + stime of this process, from /proc/self/stat (fields 14 and 15).
inline double cpuSeconds()
{
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return 0;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    unsigned long long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) utime = std::stoull(field);
        if (i == 15) stime = std::stoull(field);
    }
    return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

} // namespace windowbench
