/*
 * Builds small program images in memory and runs them on the machine of a real, shown window.
 * Program's calls return the object itself, so an image is chained together in address order from
 * 0x200. SetUp resets the shared settings and answers message boxes before it creates the window,
 * which therefore starts under both. A test that drives the machine calls stopWorker first, then
 * load and step, and update to bring the window in line with the session.
 */
#include "CommandFixture.h"

#include "config/BrixoConfig.h"
#include "config/UserMessage.h"

#include "FrameTestSupport.h"
#include "WxTestSupport.h"

using namespace brixo;

namespace cmdtest {

Program& Program::words(std::initializer_list<uint16_t> list)
{
    for (uint16_t w : list) {
        data.push_back(static_cast<uint8_t>(w >> 8));
        data.push_back(static_cast<uint8_t>(w & 0xFF));
    }
    return *this;
}

Program& Program::at(unsigned address)
{
    // Only grows the image: an address already passed changes nothing. On an empty image
    // `at(0x210)` adds 16 zero bytes.
    if (address - 0x200 > data.size()) data.resize(address - 0x200, 0);
    return *this;
}

Program& Program::bytes(const std::vector<uint8_t>& more)
{
    data.insert(data.end(), more.begin(), more.end());
    return *this;
}

Program& Program::digitisedSound(unsigned rate, const std::vector<uint8_t>& samples)
{
    const size_t n = samples.size();
    // The high byte comes first: 300 samples are 0x00012C, stored as 00 01 2C.
    bytes({static_cast<uint8_t>(rate >> 8), static_cast<uint8_t>(rate), static_cast<uint8_t>(n >> 16),
           static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n), 0, 0, 0, 0, 0});
    return bytes(samples);
}

void CommandTest::SetUp()
{
    // Every test starts from the defaults of a first start.
    BrixoConfig* config = &testsupport::settings();
    config->loadConfig("General");
    config->resetConfig();
    config->setInverseColor(false);
    config->saveConfig("General");
    // Message boxes must never block a test.
    testsupport::messages().setHandler([](const wxString&, const wxString&, long) { return wxOK; });

    frame = testsupport::createFrame();
    ASSERT_TRUE(frame->IsShownOnScreen());
    testsupport::pumpEvents(50);
}

void CommandTest::TearDown()
{
    // The window goes first, while the handler can still answer a box raised as it closes.
    testsupport::destroyFrame(frame);
    testsupport::messages().setHandler({});
}

void CommandTest::stopWorker()
{
    frame->DeleteCPUThread();
    testsupport::pumpEvents(50);
}

void CommandTest::load(const Program& program)
{
    OpenRequest request;
    request.image.assign(program.image().begin(), program.image().end());
    request.settings.syncClock = testsupport::settings().getSyncClock();
    frame->getSession().open(request);
}

void CommandTest::step(int count)
{
    // One instruction per batch, on a clock of its own; the worker's pacing starts afresh after.
    EmulationSession& session = frame->getSession();
    const int32_t chosen = session.getFrequency();
    // At a frequency of 1000, each millisecond added to `now` makes one instruction due. The time
    // is only counted, not waited for.
    session.setFrequency(1000);
    session.restartPacing();
    auto now = EmulationSession::Clock::now();
    for (int i = 0; i < count; ++i, now += std::chrono::milliseconds(1)) session.runBatch(now);
    session.setFrequency(chosen);
    session.restartPacing();
}

void CommandTest::update()
{
    frame->update();
}

wxMenuItem* CommandTest::item(long id) const
{
    return frame->GetMenuBar()->FindItem(static_cast<int>(id));
}

} // namespace cmdtest
