// Runs the real main window with a CHIP-8 and a MegaChip program of its own at every speed
// step, with "Use Sleep" on and off, and reports for each run the achieved steps per second
// beside the nominal rate, the presented frames per second, the cores used while running and
// while paused (utime + stime of /proc/self/stat), the peak memory and how long a queued call
// waits for the GUI thread. With BRIXO_BENCH_MEMORY=1 a last run at 256x samples the resident
// memory over 60 seconds. The pacing rows watch every tick of the presentation timer while a
// program draws once per 60 Hz frame, and tell how many of 600 frames were presented once.
//
// BRIXO_BENCH_ONLY="<program> <speed> <on|off>" measures one row. It reads no command line: it sets up its own temporary home and the dummy audio driver, and
// needs only an X server (run-speed.sh provides one, with software GL as the tests use).
#include "app/BrixoFrame.h"
#include "app/DebuggerWindow.h"
#include "config/BrixoConfig.h"
#include "config/UserMessage.h"
#include "core/ProgramDatabase.h"
#include "input/Joysticks.h"
#include "display/Chip8GL.h"
#include "WindowBench.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/timer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace brixo;

namespace {

using Clock = std::chrono::steady_clock;
using windowbench::BenchApp;
using windowbench::cpuSeconds;
using windowbench::runLoop;
using windowbench::statusKb;

std::string writeProgram(const std::string& folder, const char* name, const std::vector<unsigned char>& bytes)
{
    const std::string path = folder + "/" + name;
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

void sendMenu(BrixoFrame* frame, long id)
{
    wxCommandEvent event(wxEVT_MENU, static_cast<int>(id));
    event.SetEventObject(frame);
    frame->GetEventHandler()->ProcessEvent(event);
}

// How long calls queued to the GUI thread wait before they run.
struct LatencyProbe {
    BrixoFrame* frame;
    double worstMs = 0;
    double totalMs = 0;
    int count = 0;
    void send()
    {
        const Clock::time_point sent = Clock::now();
        frame->CallAfter([this, sent]() {
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
            worstMs = std::max(worstMs, ms);
            totalMs += ms;
            ++count;
        });
    }
};

struct Run {
    const char* program;
    const char* speed; // "auto" or a menu label
    long speedId;      // 0: automatic
    bool useSleep;
};

void measure(BrixoFrame* frame, const std::string& path, const Run& run, double seconds, double pausedSeconds)
{
    // BRIXO_BENCH_ONLY="CHIP-8 1x on" measures that row alone.
    const char* only = std::getenv("BRIXO_BENCH_ONLY");
    if (only != nullptr && *only != '\0' &&
        std::string(only) != std::string(run.program) + " " + run.speed + " " + (run.useSleep ? "on" : "off"))
        return;
    frame->OpenRom(path);
    runLoop(0.3); // the program switches its machine type first
    if (run.speedId != 0)
        sendMenu(frame, run.speedId);
    else
        frame->SetSpeedAuto(true); // the menu item toggles; this row wants it on
    frame->SetUseSleep(run.useSleep);
    runLoop(0.5);

    int nominal = frame->getFrequency();
    if (nominal == -1) {
        nominal = static_cast<int>(frame->getSession().geometry().multiplicator * BASE_FREQ);
    }

    LatencyProbe probe{frame};
    std::vector<int> fpsSamples;
    const uint64_t steps0 = frame->getStepCount();
    const double cpu0 = cpuSeconds();
    const Clock::time_point start = Clock::now();
    runLoop(seconds, [&] {
        fpsSamples.push_back(frame->getCanvas()->getFPS());
        probe.send();
    });
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();
    const double cpu = cpuSeconds() - cpu0;
    const double steps = static_cast<double>(frame->getStepCount() - steps0) / wall;

    // The first sample may still hold the interval before the run.
    double fps = 0;
    int used = 0;
    for (size_t i = 1; i < fpsSamples.size(); ++i, ++used)
        fps += fpsSamples[i];
    fps = used ? fps / used : 0;

    // The same program paused.
    frame->SetPause(true);
    runLoop(0.3);
    const double pausedCpu0 = cpuSeconds();
    const Clock::time_point pausedStart = Clock::now();
    runLoop(pausedSeconds);
    const double pausedCores =
        (cpuSeconds() - pausedCpu0) / std::chrono::duration<double>(Clock::now() - pausedStart).count();
    frame->SetPause(false);

    std::printf("%-8s %-5s %-5s %9d %11.0f %6.3f %7.1f %7.2f %7.3f %8.1f %8.1f %8ld\n", run.program, run.speed,
                run.useSleep ? "on" : "off", nominal, steps, steps / nominal, fps, cpu / wall, pausedCores,
                probe.count ? probe.totalMs / probe.count : 0.0, probe.worstMs, statusKb("VmHWM"));
    std::fflush(stdout);
}

void memoryRun(BrixoFrame* frame, const std::string& path, double seconds)
{
    frame->OpenRom(path);
    runLoop(0.3);
    sendMenu(frame, frame->commandId("speed.256x"));
    frame->SetUseSleep(true);
    runLoop(5); // settle before the first sample
    std::vector<long> rss;
    int elapsed = 0;
    runLoop(seconds, [&] {
        rss.push_back(statusKb("VmRSS"));
        if (++elapsed % 10 == 0)
            std::printf("  t=%3ds RSS %ld kB, %d FPS, %llu steps\n", elapsed, rss.back(), frame->getCanvas()->getFPS(),
                        static_cast<unsigned long long>(frame->getStepCount()));
        std::fflush(stdout);
    });
    if (rss.size() < 2)
        return;
    const long first = rss.front();
    const long last = rss.back();
    const long peak = *std::max_element(rss.begin(), rss.end());
    std::printf("memory at 256x (MegaChip, Use Sleep on) over %.0f s: first %ld kB, last %ld kB, peak %ld kB, "
                "growth %.2f %%\n",
                seconds, first, last, peak, 100.0 * (last - first) / first);
}

// The debugger's cost: the step rate with its window closed and open (a breakpoint set where the
// program never goes, so every step is checked), at 1x and 256x and, for CHIP-8, unpaced ("max":
// 40 MHz, beyond what the machine reaches; MegaChip falls behind at 256x already, and a rate
// far beyond it would make one batch of steps last seconds). Closed and open take turns, twice each, and the better of
// each pair is shown: the machine's other load then matters less. BRIXO_BENCH_ONLY="debugger"
// measures these rows alone.
void debuggerRows(BrixoFrame* frame, const std::string& path, const char* program, double seconds)
{
    const char* only = std::getenv("BRIXO_BENCH_ONLY");
    if (only != nullptr && *only != '\0' && std::string(only) != "debugger")
        return;
    const struct {
        const char* label;
        long id; // 0: unpaced
    } speeds[] = {{"1x", frame->commandId("speed.1x")}, {"256x", frame->commandId("speed.256x")}, {"max", 0}};
    for (const auto& speed : speeds) {
        if (speed.id == 0 && std::string(program) != "CHIP-8")
            continue;
        for (bool sleep : {true, false}) {
            double rates[2] = {};
            for (int turn = 0; turn < 4; ++turn) {
                const int open = turn % 2;
                frame->OpenRom(path);
                runLoop(0.3);
                if (speed.id != 0)
                    sendMenu(frame, speed.id);
                else
                    frame->getSession().setFrequency(40000000);
                frame->SetUseSleep(sleep);
                if (open) {
                    frame->ShowDebugger(true);
                    frame->getSession().debugSetBreakpoint(0xFFE, true);
                }
                runLoop(0.5);
                const uint64_t steps0 = frame->getStepCount();
                const Clock::time_point start = Clock::now();
                runLoop(seconds);
                rates[open] = std::max(rates[open], static_cast<double>(frame->getStepCount() - steps0) /
                                                        std::chrono::duration<double>(Clock::now() - start).count());
                frame->ShowDebugger(false);
                runLoop(0.2);
            }
            std::printf("%-8s %-5s %-5s %14.0f %14.0f %8.2f %%\n", program, speed.label, sleep ? "on" : "off", rates[0],
                        rates[1], 100.0 * (rates[1] - rates[0]) / rates[0]);
            std::fflush(stdout);
        }
    }
}

// Frame pacing. The program draws one pixel more in every 60 Hz frame, so the number of lit
// pixels in a picture is the number of its frame. A handler on the presentation timer's event,
// beside the window's own, takes a snapshot on every tick: the window presents a picture when it
// differs from the previous tick's, so a frame number that no tick saw is a frame never presented,
// and the frames presented per second (the canvas's count) above the frames seen tell how many
// were presented twice. BRIXO_BENCH_ONLY="pacing" measures these rows alone.
const std::vector<unsigned char> PACING_PROGRAM = {
    0xA2, 0x20, // 200: I := dot
    0x60, 0x00, // 202: v0 := 0 (column)
    0x61, 0x00, // 204: v1 := 0 (row)
    0xF2, 0x07, // 206: frame: v2 := delay
    0x32, 0x00, // 208: if v2 != 0 then
    0x12, 0x06, // 20A:   jump frame (the frame is not over)
    0x62, 0x01, // 20C: v2 := 1
    0xF2, 0x15, // 20E: delay := v2 (zero at the next tick)
    0xD0, 0x11, // 210: sprite v0 v1 1
    0x70, 0x01, // 212: v0 += 1
    0x30, 0x40, // 214: if v0 != 64 then
    0x12, 0x06, // 216:   jump frame
    0x60, 0x00, // 218: v0 := 0
    0x71, 0x01, // 21A: v1 += 1
    0x12, 0x06, // 21C: jump frame
    0x00, 0x00, //
    0x80,       // 220: dot
};

// The lit pixels of a picture: those unlike its last pixel, which the program lights last.
int litPixels(const SessionSnapshot& snap)
{
    const ScreenPicture& picture = snap.frame;
    const size_t bytes = ScreenPicture::bytesPerPixel(picture.format);
    const size_t pixels = static_cast<size_t>(picture.width) * picture.height;
    if (pixels == 0 || picture.data.size() != pixels * bytes)
        return -1;
    const unsigned char* last = picture.data.data() + (pixels - 1) * bytes;
    int lit = 0;
    for (size_t i = 0; i + 1 < pixels; ++i)
        lit += std::memcmp(picture.data.data() + i * bytes, last, bytes) != 0;
    return lit;
}

void pacingRow(BrixoFrame* frame, const std::string& path, bool useSleep)
{
    const char* only = std::getenv("BRIXO_BENCH_ONLY");
    if (only != nullptr && *only != '\0' && std::string(only) != "pacing")
        return;
    const int Frames = 600;
    frame->OpenRom(path);
    sendMenu(frame, frame->commandId("speed.1x"));
    frame->SetUseSleep(useSleep);

    std::vector<int> seen;             // the frame number at every tick
    std::vector<double> intervalsMs;   // between ticks
    Clock::time_point lastTick{};
    SessionSnapshot snap;
    bool watching = false;
    auto onTick = [&](wxTimerEvent& event) {
        event.Skip(); // the window presents on the same event
        if (!watching)
            return;
        const Clock::time_point now = Clock::now();
        if (lastTick != Clock::time_point{})
            intervalsMs.push_back(std::chrono::duration<double, std::milli>(now - lastTick).count());
        lastTick = now;
        frame->getSession().snapshot(snap);
        seen.push_back(litPixels(snap));
    };
    frame->Bind(wxEVT_TIMER, onTick);
    runLoop(1.0); // past the start-up
    watching = true;
    std::vector<int> fpsSamples;
    // 600 frames after the first one seen, a second of slack, and the canvas's count once a second.
    runLoop(Frames / 60.0 + 1.5, [&] { fpsSamples.push_back(frame->getCanvas()->getFPS()); });
    watching = false;
    frame->Unbind(wxEVT_TIMER, onTick);

    std::vector<int> numbers;
    for (int n : seen)
        if (n >= 0 && (numbers.empty() || n != numbers.back()))
            numbers.push_back(n);
    if (numbers.size() < 2) {
        std::printf("pacing   %-5s no frames seen\n", useSleep ? "on" : "off");
        return;
    }
    // Frames from the first one seen on; every number seen once more is a frame presented once.
    const int first = numbers.front();
    const int last = std::min(numbers.back(), first + Frames - 1);
    const int frames = last - first + 1;
    int presented = 0;
    for (size_t i = 0; i < numbers.size() && numbers[i] <= last; ++i)
        presented += i == 0 || numbers[i] > numbers[i - 1];
    std::sort(intervalsMs.begin(), intervalsMs.end());
    const auto quantile = [&](double q) { return intervalsMs[static_cast<size_t>(q * (intervalsMs.size() - 1))]; };
    double fps = 0;
    for (size_t i = 1; i < fpsSamples.size(); ++i) // the first second may hold the start
        fps += fpsSamples[i];
    fps = fpsSamples.size() > 1 ? fps / static_cast<double>(fpsSamples.size() - 1) : 0;
    std::printf("pacing   %-5s %6d %9d %8.2f %7d %9.1f %8.2f %8.2f %8.2f\n", useSleep ? "on" : "off", frames, presented,
                100.0 * presented / frames, frames - presented, fps, quantile(0.5), quantile(0.99), intervalsMs.back());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    char home[] = "/tmp/brixo-speed-XXXXXX";
    if (!mkdtemp(home))
        return 2;
    setenv("HOME", home, 1);
    setenv("XDG_CONFIG_HOME", (std::string(home) + "/.config").c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);

    wxApp::SetInstance(new BenchApp);
    if (!wxEntryStart(argc, argv))
        return 2;
    wxTheApp->CallOnInit();
    wxInitAllImageHandlers();

    // CHIP-8: draws a sprite one pixel further right on every pass.
    const std::string chip8 = writeProgram(home, "draw.ch8",
                                           {0x00, 0xE0, 0xA2, 0x0A, 0xD0, 0x15, 0x70, 0x01, 0x12, 0x04,
                                            0xF0, 0x90, 0xF0, 0x90, 0xF0});
    const std::string pacing = writeProgram(home, "pacing.ch8", PACING_PROGRAM);
    // MegaChip: presents its 256x192 screen every third instruction.
    const std::string mega = writeProgram(home, "present.mc8", {0x00, 0x11, 0x00, 0xE0, 0x70, 0x01, 0x12, 0x02});

    SdlSubsystems sdl;
    UserMessages messages;
    BrixoConfig config(messages);
    Joysticks joysticks;
    BrixoFrame* frame = new BrixoFrame(nullptr, wxID_ANY,
                                       FrameCollaborators{config, joysticks, ProgramDatabase::builtIn(), messages, sdl});
    frame->Show();
    wxTheApp->SetTopWindow(frame);
    runLoop(0.5);

    std::printf("frame pacing: a CHIP-8 program at 1x that draws every 60 Hz frame, watched at every presentation\n");
    std::printf("%-8s %-5s %6s %9s %8s %7s %9s %8s %8s %8s\n", "", "sleep", "frames", "presented", "once", "skipped",
                "presents", "tick", "tick", "tick");
    std::printf("%-8s %-5s %6s %9s %8s %7s %9s %8s %8s %8s\n", "", "", "", "once", "%", "", "per s", "median", "p99",
                "max ms");
    for (bool sleep : {true, false})
        pacingRow(frame, pacing, sleep);
    std::printf("\n");

    std::printf("%-8s %-5s %-5s %9s %11s %6s %7s %7s %7s %8s %8s %8s\n", "program", "speed", "sleep", "nominal",
                "steps/s", "ratio", "FPS", "CPU", "paused", "lat.avg", "lat.max", "VmHWM");
    std::printf("%-8s %-5s %-5s %9s %11s %6s %7s %7s %7s %8s %8s %8s\n", "", "", "", "Hz", "", "", "", "cores",
                "cores", "ms", "ms", "kB");
    const double seconds = 4.0;
    const double pausedSeconds = 2.0;
    const struct {
        const char* label;
        long id;
    } speeds[] = {{"auto", 0},
                  {"1/40x", frame->commandId("speed.1/40x")},
                  {"1/20x", frame->commandId("speed.1/20x")},
                  {"1/4x", frame->commandId("speed.1/4x")},
                  {"1x", frame->commandId("speed.1x")},
                  {"2x", frame->commandId("speed.2x")},
                  {"4x", frame->commandId("speed.4x")},
                  {"8x", frame->commandId("speed.8x")},
                  {"16x", frame->commandId("speed.16x")},
                  {"32x", frame->commandId("speed.32x")},
                  {"256x", frame->commandId("speed.256x")}};
    // Every speed step for CHIP-8; MegaChip at its own rate and the steps around it.
    for (const auto& s : speeds)
        for (bool sleep : {true, false})
            measure(frame, chip8, Run{"CHIP-8", s.label, s.id, sleep}, seconds, pausedSeconds);
    for (const auto& s : speeds) {
        const std::string label = s.label;
        if (label != "auto" && label != "1x" && label != "16x" && label != "256x")
            continue;
        for (bool sleep : {true, false})
            measure(frame, mega, Run{"MegaChip", s.label, s.id, sleep}, seconds, pausedSeconds);
    }

    std::printf("\ndebugger cost: steps/s with the debugger window closed and open\n");
    std::printf("%-8s %-5s %-5s %14s %14s %10s\n", "program", "speed", "sleep", "closed", "open", "change");
    debuggerRows(frame, chip8, "CHIP-8", 3.0);
    debuggerRows(frame, mega, "MegaChip", 3.0);

    const char* memory = std::getenv("BRIXO_BENCH_MEMORY");
    if (memory != nullptr && std::string(memory) == "1")
        memoryRun(frame, mega, 60.0);

    frame->exitApplication();
    runLoop(0.2);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
