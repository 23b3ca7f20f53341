#include "WxTestSupport.h"

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/utils.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The folders makeTempDir made in this process. Held on the heap and never destroyed by a
// static destructor: they are removed only after every static destructor has run.
std::vector<std::string>* madeFolders = nullptr;
pid_t madeBy = 0;

// Runs after the static destructors of the test program, among them the configuration store's
// last flush into the temporary home, so nothing is written into these folders once they are
// gone. A forked child that exits leaves its parent's folders alone.
__attribute__((destructor)) void removeMadeFolders()
{
    if (madeFolders == nullptr || getpid() != madeBy)
        return;
    for (const std::string& folder : *madeFolders) {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    delete madeFolders;
    madeFolders = nullptr;
}

} // namespace

namespace testsupport {

static void dispatchPending()
{
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (loop) {
        while (loop->Pending()) loop->Dispatch();
    }
    if (wxTheApp) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->ProcessIdle();
    }
    wxYield();
}

void pumpEvents(int ms)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        dispatchPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } while (std::chrono::steady_clock::now() < end);
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs)
{
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) return done();
        dispatchPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::string makeTempDir(const std::string& prefix)
{
    const char* base = std::getenv("TMPDIR");
    std::string tmpl = std::string(base && *base ? base : "/tmp") + "/" + prefix + "-XXXXXX";
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
    if (madeFolders == nullptr) {
        madeFolders = new std::vector<std::string>;
        madeBy = getpid();
    }
    madeFolders->push_back(tmpl);
    return tmpl;
}

std::string useTemporaryHome()
{
    std::string home = makeTempDir("brixo-home");
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    return home;
}

// A call of its own, so that endTestProcess shows as a frame of what exit() runs.
[[noreturn]] __attribute__((noinline)) static void exitNow(int status)
{
    std::exit(status);
}

__attribute__((noinline)) void endTestProcess(int status)
{
    exitNow(status);
}

} // namespace testsupport
