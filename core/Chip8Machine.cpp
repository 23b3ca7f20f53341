// Construction, resets, machine type changes, memory access faults, loading and the trace ring.
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>
#include <filesystem>

#include "core/Chip8.h"
#include "core/Chip8Font.h"
#include "core/FontStyles.h"
#include "resources/programs/builtin_programs.h"

namespace brixo {

namespace {

// MegaChip's two pictures, 256x192 pixels, are allocated at the first switch to MegaChip; every
// switch clears them before anything reads them.
const unsigned MEGA_PIXELS = 256u * 192u;

// Only the low 32 bits are kept, so the seed wraps about every 49.7 days, and two machines built
// within the same millisecond start with the same random numbers. For example, 5250900
// microseconds split into 5 s and 250900 us, giving 5 * 1000 + 250 = 5250.
uint32_t millisecondSeed()
{
    using namespace std::chrono;
    const auto us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    const long long seconds = us / 1000000;
    const long long micros = us % 1000000;
    return static_cast<uint32_t>(seconds * 1000 + micros / 1000);
}

} // namespace

Chip8::Chip8()
{
    for (auto& key : keys)
        key.store(false, std::memory_order_relaxed);
    // run() pushes only while the stack is below this depth, so its calls never reallocate.
    stack.reserve(MAX_STACK_DEPTH);
    randomGenerator.seed(millisecondSeed());
    allocateScreens();
    initialize(Chip8Types::CHIP8);
}

Chip8::~Chip8()
{
    romLoaded = false;
    running = false;
}

// The type must be set before this call, and both pictures must be cleared after it, since new[]
// leaves them uninitialised. Once allocated they are kept, and later calls return early.
void Chip8::allocateScreens()
{
    if (type != Chip8Types::MCHIP8 || megaScreen)
        return;
    // uint32_t storage keeps the pictures aligned for whole-pixel access.
    megaScreen.reset(new uint32_t[MEGA_PIXELS]);
    megaDrawing.reset(new uint32_t[MEGA_PIXELS]);
    screen = reinterpret_cast<uint8_t*>(megaScreen.get());
    gfxBuffer = reinterpret_cast<uint8_t*>(megaDrawing.get());
}

void Chip8::ChangeMachineType(Chip8Types t, bool extended)
{
    setExtendedMode(extended);
    setType(t);
    allocateScreens();
    clearScreen(); // the presented picture until the next present: opaque black
    clearGfx();
}

void Chip8::initialize(Chip8Types t)
{
    ChangeMachineType(t, getExtendedMode());
    memorySize = 4096;
    // make_unique zeroes the block. No font is in it yet; load() swaps in a block of its own.
    _memory = std::make_unique<uint8_t[]>(memorySize);
    memoryReplaced = true;
    reset();
    romLoaded = false;
    running = false;
    if (t == Chip8Types::XOCHIP)
        startXoChip();
}

// Puts registers, timers, keys and screen back to their starting state but leaves memory alone. It
// also clears romLoaded, so run() returns at once until load() sets it again.
void Chip8::reset()
{
    soundSamplesPending = false;
    soundBuffer.reset();
    soundRepeat = 0;
    // A play request still pending hands over an empty sound, never a missing buffer.
    soundBufferSize = 0;
    allocateScreens();
    clearScreen();
    clearGfx();
    romLoaded = false;
    PC = 0x200;
    delayTimer = 0;
    soundTimer = 0;
    I = 0;
    for (auto& key : keys)
        key.store(false, std::memory_order_relaxed);
    std::memset(V, 0, sizeof V);
    // Left set, this would make run() return without executing anything until the next timer tick.
    tickWait = false;
    releaseKey = -1;
    running = false;
}

// Zeroes everything above the font, so it has to run before a program image is copied in.
void Chip8::loadFont()
{
    const uint32_t font = memorySize < CHIP8_FONT_LOAD_SIZE ? memorySize : CHIP8_FONT_LOAD_SIZE;
    std::memcpy(_memory.get(), Chip8Font, font);
    std::memset(_memory.get() + font, 0, memorySize - font);
    memoryReplaced = true;
}

// Overwrites just the font bytes, so a loaded program stays intact. The large characters follow
// the small ones directly; with less memory than both need, nothing changes.
void Chip8::loadFontStyle(const FontStyle& style)
{
    if (!_memory || memorySize < sizeof style.small + sizeof style.big)
        return;
    std::memcpy(_memory.get(), style.small, sizeof style.small);
    std::memcpy(_memory.get() + sizeof style.small, style.big, sizeof style.big);
    memoryReplaced = true;
}

void Chip8::load(const char* image, unsigned length)
{
    // Has to come first: it installs a 4096-byte block and clears romLoaded, both of which are
    // replaced below.
    initialize(Chip8Types::CHIP8);
    // The image starts at 0x200, which leaves 0x1000 zero bytes after it. An image of 0x100 bytes
    // gets 0x1300 bytes of memory and ends at 0x2FF.
    memorySize = length + 0x1200;
    // Not zeroed: loadFont and the image fill all of it.
    _memory.reset(new uint8_t[memorySize]);
    memoryReplaced = true;
    loadFont();
    if (length)
        std::memcpy(_memory.get() + 0x200, image, length);
    romLoaded = true;
    // Each load gets a fresh allowance of full reports, and -1 lets the first withheld one print
    // its summary at once.
    reportsStarted = withheldReports = 0;
    reportTraced = false;
    reportPrinted = true;
    lastSummaryMs = -1;
}

// The whole file is read and checked before load() is called, so a failure leaves the current
// machine as it was. An empty file is accepted and loads as an empty image.
bool Chip8::loadGame(const char* path)
{
    if (!path || !*path)
        return false;
    // The error_code overload does not throw; if the check itself fails, opening the file decides.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec))
        return false;

    std::ifstream file(path, std::ios::in | std::ios::binary);
    if (!file.is_open())
        return false;
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    if (size < 0 || size > static_cast<std::streamoff>(MAX_IMAGE_SIZE))
        return false;
    file.seekg(0, std::ios::beg);

    std::vector<char> block(static_cast<size_t>(size));
    if (size > 0)
        file.read(block.data(), size);
    if (!file || file.gcount() != size)
        return false;
    load(block.data(), static_cast<unsigned>(size));
    return true;
}

void Chip8::loadBios() { load(reinterpret_cast<const char*>(bios_ch8), bios_ch8_len); }

void Chip8::loadKeypad() { load(reinterpret_cast<const char*>(keypad_ch8), keypad_ch8_len); }

void Chip8::writeMemBFault(unsigned adr)
{
    if (!reportFault())
        return;
    printBacktrace();
    if (!_memory)
        message("CHIP8::writeMemB(adr, byte): _memory is NULL !\n");
    else
        message("CHIP8::writeMemB(adr, byte): adr out of bounds ! (Adr: %04X > MemorySize: %08X)\n", adr,
               memorySize);
}

// Gives 0 whether or not the fault is printed, so the instruction carries on with that value.
unsigned char Chip8::readMemBFault(unsigned adr)
{
    if (!reportFault())
        return 0;
    printBacktrace();
    if (!_memory)
        message("CHIP8::ReadMemB(adr): _memory is NULL !\n");
    else
        message("CHIP8::ReadMemB(adr): adr out of bounds ! (Adr: %04X > MemorySize: %08X)\n", adr, memorySize);
    return 0;
}

unsigned short Chip8::readMemSFault(unsigned adr)
{
    if (!reportFault())
        return 0;
    if (!_memory)
        message("CHIP8::ReadMemS(adr): _memory is NULL !\n");
    else
        message("CHIP8::ReadMemS(adr): adr out of bounds ! (Adr/Adr+1: %04X(%04X) > MemorySize: %08X)\n", adr,
               adr + 1, memorySize);
    return 0;
}

void Chip8::backtrace(std::string line)
{
    // Taken before nextTrace() moves on, because printBacktrace() looks up the text under the same
    // slot as its entry. The mask needs TRACE_RING to be a power of two.
    const unsigned slot = static_cast<unsigned>(traceTotal & (TRACE_RING - 1));
    TraceEntry& e = nextTrace();
    e.kind = TRACE_TEXT;
    traceText[slot] = std::move(line);
}

// The result stays in reportPrinted, so the message() that follows a trace is printed or withheld
// together with it.
bool Chip8::beginReport()
{
    ++reportsStarted;
    reportPrinted = reportsStarted <= FULL_REPORTS;
    return reportPrinted;
}

// The format must take three unsigned values in this order: opcode, part, address. The fault bit
// is set even when there is no message output.
void Chip8::unknownOpcode(const char* format, unsigned part, unsigned address)
{
    faults |= FAULT_OPCODE;
    printBacktrace();
    message(format, opcode, part, address);
}

void Chip8::message(const char* format, ...)
{
    if (!messageOut)
        return;
    // A text after a trace ends the trace's report; any other text is a report of its own.
    if (!reportTraced)
        beginReport();
    reportTraced = false;
    va_list args;
    va_start(args, format);
    if (reportPrinted) {
        std::vfprintf(messageOut, format, args);
        va_end(args);
        return;
    }
    // Formatted even when withheld, since the summary quotes it; longer texts are cut to 255
    // characters.
    char text[256];
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    ++withheldReports;
    const int64_t now = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now().time_since_epoch()).count();
    // At most one summary a second. If one was just printed and 40 more reports are withheld
    // within the second, they are only counted; the next one after it prints "41 more faults".
    // Without a further report the count stays unprinted.
    if (lastSummaryMs >= 0 && now - lastSummaryMs < 1000)
        return;
    const size_t length = std::strcspn(text, "\n");
    std::fprintf(messageOut, "%llu more faults, last: %.*s\n", static_cast<unsigned long long>(withheldReports),
                 static_cast<int>(length), text);
    std::fflush(messageOut);
    withheldReports = 0;
    lastSummaryMs = now;
}

void Chip8::printBacktrace()
{
    if (!messageOut)
        return;
    // Set even if this report turns out to be withheld, so that the following message() doesn't
    // count it a second time.
    reportTraced = true;
    if (!beginReport())
        return;
    // The members must be current here, which is why run() copies its local ring back before it
    // hands an instruction over.
    const unsigned count = traceTotal < TRACE_LINES ? static_cast<unsigned>(traceTotal) : TRACE_LINES;
    for (unsigned n = 0; n < count; ++n) {
        const unsigned slot = static_cast<unsigned>((traceTotal - count + n) & (TRACE_RING - 1));
        const TraceEntry& e = traces[slot];
        // Lines run from oldest to newest. With a full count the newest is number 0; with only 3
        // entries they start at 1 - TRACE_LINES.
        const int number = static_cast<int>(n) + 1 - static_cast<int>(TRACE_LINES);
        switch (e.kind) {
        case TRACE_STEP:
            std::fprintf(messageOut, "Trace %02d: %04X: %04X\n", number, e.address, e.opcode);
            break;
        case TRACE_LDI:
            // For this kind, nn holds the top byte of the 24-bit address and opcode the word after
            // the instruction, not the instruction itself.
            std::fprintf(messageOut, "Trace %02d: %04X: LDI I, %04X %04X\n", number, e.address, e.nn, e.opcode);
            break;
        case TRACE_TEXT:
            std::fprintf(messageOut, "Trace %02d: %s\n", number, traceText[slot].c_str());
            break;
        }
    }
}

} // namespace brixo
