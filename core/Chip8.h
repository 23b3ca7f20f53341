#pragma once
// The emulated machine of the CHIP-8 family: CHIP-8, HiRes CHIP-8, SCHIP, MegaChip and XO-Chip.
//
// BaseCHIP8 holds the machine type and the display attributes; Chip8 adds memory, registers,
// stack, timers, keypad, the screen (pixel bits; XO-Chip planes; MegaChip's two colour buffers
// and palette), the digitised-sound state, the XO-Chip sound pattern, and the interpreter itself.
// The machine holds no colours of its own: lit and unlit pixels get theirs from the display.
//
// Threading: execute() runs on the worker thread. setKey() may be called from any thread at
// any time (one atomic flag per key). Every other operation must be serialised with execute()
// by the owner.
#include <array>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include <random>
#include <string>
#include <vector>

#include "core/Chip8Types.h"
#include "core/ScreenPicture.h"
#include "core/Quirks.h"
#include "core/SpriteBitsWide.h"

namespace brixo {

struct FontStyle;

// Sound requests handed to the sound output.
enum class Chip8SoundState : uint32_t {
    SOUND_NONE = 0,
    SOUND_PLAY = 1,
    SOUND_STOP = 2
};

class BaseCHIP8 {
public:
    uint16_t getWidth() const { return width; }
    uint16_t getHeight() const { return height; }
    uint16_t getSpriteWidth() const { return spriteWidth; }
    void setSpriteWidth(uint16_t w) { spriteWidth = w; }
    uint16_t getSpriteHeight() const { return spriteHeight; }
    void setSpriteHeight(uint16_t h) { spriteHeight = h; }
    bool getExtendedMode() const { return extendedMode; }
    void setExtendedMode(bool e) { extendedMode = e; }
    Chip8BlendModes getSpriteBlendMode() const { return spriteBlendMode; }
    void setSpriteBlendMode(Chip8BlendModes mode) { spriteBlendMode = mode; }
    uint8_t getCollisionColorIndex() const { return collisionColorIndex; }
    void setCollisionColorIndex(uint8_t index) { collisionColorIndex = index; }
    Chip8Types getType() const { return type; }

    // Sets the type and the screen size that goes with it (SCHIP reads extendedMode).
    void setType(Chip8Types t);
    const char* getTypeStr() const;
    // Base unit of the speed control: 40, 80 for SCHIP, 640 for MegaChip.
    unsigned getFrequencyMultiplicator() const;

protected:
    uint16_t width = 0;
    uint16_t height = 0;
    uint16_t spriteWidth = 0;
    uint16_t spriteHeight = 0;
    Chip8BlendModes spriteBlendMode = Chip8BlendModes::BLEND_NORMAL;
    uint8_t collisionColorIndex = 0;
    bool extendedMode = false;
    Chip8Types type = Chip8Types::CHIP8;
};

class Chip8 : public BaseCHIP8 {
public:
    static constexpr unsigned MAX_STACK_DEPTH = 1024;
    static constexpr unsigned TRACE_LINES = 30;
    static constexpr uint32_t MAX_IMAGE_SIZE = 16u * 1024u * 1024u; // largest file loadGame accepts
    static constexpr double BASE_CLOCK_MS = 16.666667938232422;  // one 60 Hz timer period

    Chip8();
    virtual ~Chip8();
    Chip8(const Chip8&) = delete;
    Chip8& operator=(const Chip8&) = delete;

    // --- Machine, memory and loading -------------------------------------------------------
    void initialize(Chip8Types t);
    void reset();
    void ChangeMachineType(Chip8Types t, bool extended);
    void load(const char* image, unsigned length);
    bool loadGame(const char* path);
    void loadBios();
    void loadKeypad();
    void loadFont();
    // The small and big fonts of an interpreter Octo imitates, in place of Brixo's own.
    void loadFontStyle(const FontStyle& style);

    void writeMemB(unsigned adr, unsigned char value)
    {
        if (_memory && adr < memorySize) {
            _memory[adr] = value;
            writtenPages[adr >> (MEMORY_PAGE_BITS + 6)] |= uint64_t(1) << ((adr >> MEMORY_PAGE_BITS) & 63);
        } else {
            writeMemBFault(adr);
        }
    }
    unsigned char readMemB(unsigned adr)
    {
        if (_memory && adr < memorySize)
            return _memory[adr];
        return readMemBFault(adr);
    }
    unsigned short readMemS(unsigned adr)
    {
        if (_memory && adr < memorySize && adr + 1 < memorySize)
            return static_cast<unsigned short>((_memory[adr] << 8) | _memory[adr + 1]);
        return readMemSFault(adr);
    }

    bool loaded() const { return romLoaded; }
    bool isRunning() const { return running; }
    void setKey(unsigned char index, bool pressed)
    {
        if (index < 16)
            keys[index].store(pressed, std::memory_order_relaxed);
    }
    // The presented picture (or, for MegaChip, the one being drawn) into `out`; true when it
    // differs from what `out` held.
    bool copyPicture(ScreenPicture& out, bool drawing = false) const;
    // A pixel of the presented picture as copyPicture gives it: 0/1, the plane bits, or
    // MegaChip's 0xRRGGBBAA; 0 outside the screen.
    uint32_t pictureAt(unsigned x, unsigned y) const;

    void backtrace(unsigned short opcode, unsigned short address)
    {
        recordStep(nextTrace(), address, opcode);
    }
    void backtrace(std::string line);
    void printBacktrace();
    // Where the diagnostics and traces go: standard output unless changed. With nullptr they
    // are dropped before they are formatted (a fuzzer or batch run that reads none of them).
    void setMessageOutput(FILE* out) { messageOut = out; }
    // CXNN's random numbers start from this seed instead of the clock's: a run that can be repeated.
    void seedRandom(uint32_t seed) { randomGenerator.seed(seed); }
    FILE* getMessageOutput() const { return messageOut; }

    // Turns the loaded program's machine into an XO-Chip: 64 KiB of memory (the program and the
    // font stay), 64x32, plane 1 selected, the default sound pattern at pitch 64.
    void startXoChip();

    // --- Execution ---------------------------------------------------------------------------
    void execute(double instructionTimeMs); // one instruction: run(1)
    struct RunReport {
        unsigned steps = 0;        // instructions executed
        bool soundTimerOn = false; // the sound timer was non-zero after one of them
    };
    // Executes up to `limit` instructions, exactly as that many execute() calls would, and stops
    // early after an instruction that leaves the machine waiting for its timer tick or changes
    // the machine type: what the host does between steps changes then.
    RunReport run(unsigned limit);
    // With the 60 Hz clock on, the timers tick only when the host calls tickTimers() (60 times
    // a second on a TickSchedule); with it off, once at the end of every instruction.
    void SetSyncClockToOriginal(bool sync);
    void tickTimers(); // one 60 Hz tick of the delay and sound timers; ends a display wait
    // Under the display-wait quirk a DXYN holds the machine until the next tickTimers();
    // execute() does nothing meanwhile.
    bool waitingForTick() const { return tickWait; }
    // The quirks the instructions follow; kept across loads and resets.
    void setQuirks(const Quirks& q) { quirks = q; }
    const Quirks& getQuirks() const { return quirks; }
    bool opcodesMega(unsigned char x, unsigned char nn, unsigned char n);
    void opcodesSuper(unsigned char nn, unsigned char n);
    void opcodesCalc(unsigned char n, unsigned char x, unsigned char y);
    void opcodesKeyboard(unsigned char nn, unsigned char x);
    void opcodesOther(unsigned char nn, unsigned char x);

    // --- Screen --------------------------------------------------------------------------------
    // Whether pixel (x, y) of the picture being drawn is lit (CHIP-8, HiRes, SCHIP), wrapped
    // into the screen like a sprite's pixel.
    bool pixelLit(unsigned x, unsigned y) const;
    // MegaChip: a pixel of the picture being drawn, 0xRRGGBBAA (0 outside the screen).
    uint32_t megaPixel(unsigned x, unsigned y) const;
    void clearGfx();
    void clearScreen();
    void flip();
    void drawScreen(unsigned char x, unsigned char y, unsigned char n);
    unsigned getMegaColor(int column, int rowOffset, int x, int y);
    void setScreenAlpha(float alpha);
    void scrollDown(unsigned char n);
    void scrollUp(unsigned char n);
    void scrollRight();
    void scrollLeft();

    // --- Sound ---------------------------------------------------------------------------------
    void playSound(unsigned char loop);
    void clearSound();
    unsigned char timerSound() const { return soundTimer; }
    bool getSoundRefresh()
    {
        bool r = soundRefresh;
        soundRefresh = false;
        return r;
    }
    Chip8SoundState getSoundState() const { return soundState; }
    // The samples of the last DGISND, read from memory when first asked for after it.
    unsigned char* getSoundBuffer()
    {
        takePendingSamples();
        return soundBuffer.get();
    }
    unsigned getSoundBufferSize() const { return soundBufferSize; }
    unsigned getSoundBufferFrequency() const { return soundBufferFrequency; }
    unsigned char getSoundRepeat() const { return soundRepeat; }
    // XO-Chip: the 128 one-bit samples of the sound pattern and the pitch (F002, FX3A).
    static constexpr unsigned PATTERN_BYTES = 16;
    static constexpr unsigned MAX_PLANE_PIXELS = 128u * 64u; // the plane buffer: the largest screen
    const uint8_t* getAudioPattern() const { return audioPattern; }
    uint8_t getPitch() const { return pitch; }

    // --- Read accessors --------------------------------------------------------------------------
    uint32_t getPC() const { return PC; }
    uint32_t getI() const { return I; }
    uint8_t getV(unsigned char n) const { return V[n & 0xF]; }
    uint8_t getDelayTimer() const { return delayTimer; }
    uint8_t getSoundTimer() const { return soundTimer; }
    unsigned getStackDepth() const { return static_cast<unsigned>(stack.size()); }
    uint32_t getMemorySize() const { return memorySize; }
    bool getKey(unsigned char n) const { return keys[n & 0xF].load(std::memory_order_relaxed); }
    uint16_t getOpcode() const { return opcode; }
    uint32_t getPaletteEntry(unsigned char index) const { return palette[index]; }
    // XO-Chip: the selected planes (FN01) and a pixel's plane bits (bit 0 plane 1, bit 1 plane 2).
    uint8_t getPlaneMask() const { return planeMask; }
    uint8_t getPlanePixel(unsigned x, unsigned y) const
    {
        return x < width && y < height && type == Chip8Types::XOCHIP && y * width + x < planes.size() ? planes[y * width + x] : 0;
    }
    bool getSyncClock() const { return syncClock; }
    const std::vector<uint16_t>& getStack() const { return stack; } // oldest return address first

    // --- Debugger access: what the debugger changes in place while the program is stopped ------
    void setV(unsigned char n, uint8_t value) { V[n & 0xF] = value; }
    void setI(uint32_t value) { I = value; }
    void setPC(uint32_t value) { PC = value; }
    void setDelayTimer(uint8_t value) { delayTimer = value; }
    void setSoundTimer(uint8_t value) { soundTimer = value; }

    // Conditions met since the last takeFaults(), raised only on the paths that report them.
    enum Fault : unsigned {
        FAULT_MEMORY = 1,          // a read or write outside memory
        FAULT_OPCODE = 2,          // an unknown opcode
        FAULT_STACK_OVERFLOW = 4,  // a call with the stack full
        FAULT_STACK_UNDERFLOW = 8, // a return with the stack empty
    };
    bool hasFaults() const { return faults != 0; }
    unsigned takeFaults()
    {
        const unsigned f = faults;
        faults = 0;
        return f;
    }

    // --- Saved states (Chip8State.cpp) -----------------------------------------------------------
    // Everything that changes what the machine does next, as a body of tagged records
    // (core/StateFormat.h). `out` is overwritten and keeps its capacity.
    void captureState(std::vector<uint8_t>& out) const { captureState(out, nullptr); }
    // The same without the memory's record: `memoryAt` gets the offset in `out` where it would be.
    void captureState(std::vector<uint8_t>& out, size_t* memoryAt) const;
    // Memory in pages of 2^MEMORY_PAGE_BITS bytes: the numbers of those written since the last
    // call go to `pages` (in order), and true. False when the memory was made anew or loaded as
    // a whole since: any page may differ then. For one StateHistory that follows the machine.
    static constexpr unsigned MEMORY_PAGE_BITS = 12;
    bool takeWrittenPages(std::vector<uint32_t>& pages);
    const uint8_t* memoryBytes() const { return _memory.get(); }
    // Puts the machine in a captured state, with every key released. A body that is damaged or names no machine leaves the machine as it was and
    // sets `error` to a message for the user.
    bool restoreState(const uint8_t* body, size_t size, std::string& error);

protected:
    enum TraceKind : uint8_t { TRACE_STEP, TRACE_LDI, TRACE_TEXT };
    // One line of the trace ring, kept unformatted until printed: eight bytes, one store.
    struct TraceEntry {
        uint32_t address; // the instruction's address
        uint16_t opcode;  // TRACE_STEP: the opcode; TRACE_LDI: W
        uint8_t nn;       // TRACE_LDI: NN
        TraceKind kind;
    };
    // The ring holds the last TRACE_RING entries; the last TRACE_LINES of them are printed.
    static constexpr unsigned TRACE_RING = 32;
    static_assert((TRACE_RING & (TRACE_RING - 1)) == 0 && TRACE_RING >= TRACE_LINES, "ring size");

    TraceEntry& nextTrace() { return traces[traceTotal++ & (TRACE_RING - 1)]; }
    static void recordStep(TraceEntry& e, uint32_t address, uint16_t opcode)
    {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
        static_assert(sizeof(TraceEntry) == 8 && TRACE_STEP == 0, "one word per entry");
        const uint64_t word = address | (uint64_t(opcode) << 32); // nn 0, kind TRACE_STEP
        std::memcpy(&e, &word, sizeof word);
#else
        e = TraceEntry{address, opcode, 0, TRACE_STEP};
#endif
    }
    // One diagnostic, printf-style, to the message output.
    void message(const char* format, ...)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 3)))
#endif
        ;
    // An unknown opcode: its fault, the trace and the line that `format` makes of the opcode,
    // `part` (the opcode's field that chose nothing) and `address`.
    void unknownOpcode(const char* format, unsigned part, unsigned address)
#if defined(__GNUC__)
        __attribute__((format(printf, 2, 0)))
#endif
        ;
    void writeMemBFault(unsigned adr);
    unsigned char readMemBFault(unsigned adr);
    void copySamples(uint32_t from); // into soundBuffer, soundBufferSize samples
    // DGISND only notes where its samples are: a loop of them would otherwise copy up to 16 MiB
    // an instruction. They are copied when the sound output asks for them, once a frame at most.
    void takePendingSamples();
    unsigned short readMemSFault(unsigned adr);
    // Presents the picture being drawn if either picture changed since the last present.
    void presentIfChanged()
    {
        if (gfxDirty)
            flip();
    }
    void advanceIndexAfterTransfer(unsigned char x)
    {
        if (quirks.loadStore == LoadStoreIndex::AddX)
            I += x;
        else if (quirks.loadStore == LoadStoreIndex::AddX1)
            I += x + 1u;
    }
    // A skip passes over the next instruction, all four bytes of an XO-Chip F000 NNNN.
    uint32_t skipLength(uint32_t at) const
    {
        return (type == Chip8Types::XOCHIP && at + 1 < memorySize && _memory[at] == 0xF0 && _memory[at + 1] == 0) ? 4 : 2;
    }
    void skipNext() { PC += skipLength(PC); }
    // Instructions that run outside run()'s own loop, with the machine's registers in its members.
    void runOutOfLine(uint16_t op);
    bool calcRegisters(unsigned char n, unsigned char x, unsigned char y);
    void opcodesSystem(unsigned char x, unsigned char y, unsigned char n, unsigned char nn, unsigned nnn);
    void callOverflow();
    // XO-Chip's own instructions (Chip8XoChip.cpp).
    void opcodesXoSystem(unsigned char y, unsigned char n, unsigned char nn);
    void opcodesXoRange(unsigned char x, unsigned char y, unsigned char n);
    void opcodesXoOther(unsigned char nn, unsigned char x);
    void drawPlanes(unsigned char x, unsigned char y, unsigned char n);
    void clearPlanes(uint8_t mask);
    void scrollPlanes(int dx, int dy);
    void setXoResolution(bool extended);
    void unknownXoOpcode(); // reports the current opcode as unknown
    void allocateScreens();
    void scrollPixelBits(int dx, int dy);
    void drawMegaSprite(unsigned char x, unsigned char y);
    void drawMonoSprite(unsigned char x, unsigned char y);
    void scrollMega(int dx, int dy);
    void scrollGfx(int dx, int dy);

    // Reports a memory fault unless the current instruction has reported one already.
    bool reportFault()
    {
        faults |= FAULT_MEMORY;
        if (faultReported)
            return false;
        faultReported = inInstruction;
        return true;
    }

    bool romLoaded = false;
    bool running = false;
    bool tickWait = false;      // a DXYN waits for the next timer tick
    bool inInstruction = false; // execute() is running an instruction
    bool faultReported = false; // that instruction has reported its memory fault
    unsigned faults = 0;        // Fault bits since takeFaults()
    int8_t releaseKey = -1;     // FX0A under the key-release quirk: the key it waits to see let go
    Quirks quirks;
    bool soundRefresh = false;
    Chip8SoundState soundState = Chip8SoundState::SOUND_NONE;
    bool syncClock = true;
    uint16_t opcode = 0;
    std::unique_ptr<uint8_t[]> _memory;
    uint32_t memorySize = 0;
    uint8_t V[16] = {};
    uint8_t rplFlags[8] = {};
    uint32_t I = 0;
    uint32_t PC = 0;
    uint8_t* screen = nullptr;    // MegaChip's presented picture: megaScreen's bytes
    uint8_t* gfxBuffer = nullptr; // and the one being drawn: megaDrawing's bytes
    std::unique_ptr<uint8_t[]> soundBuffer;
    uint32_t soundBufferSize = 0;
    bool soundSamplesPending = false; // soundBuffer is still to be read from soundSamplesFrom
    uint32_t soundSamplesFrom = 0;
    uint32_t soundBufferFrequency = 0;
    uint8_t soundRepeat = 0;
    uint32_t palette[256] = {};
    uint8_t delayTimer = 0;
    uint8_t soundTimer = 0;
    std::vector<uint16_t> stack;         // capacity reserved up to MAX_STACK_DEPTH
    TraceEntry traces[TRACE_RING] = {}; // ring: slot traceTotal % TRACE_RING is written next
    std::atomic<bool> keys[16];

    uint64_t traceTotal = 0;                       // entries ever written
    std::array<std::string, TRACE_RING> traceText; // text of TRACE_TEXT slots
    FILE* messageOut = stdout;
    // Fault reports since the program was loaded: the first FULL_REPORTS in full (trace and
    // text), then at most one summary line a second for those withheld.
    static constexpr unsigned FULL_REPORTS = 20;
    bool beginReport();                // true when the report that starts now is printed
    uint64_t reportsStarted = 0;
    bool reportTraced = false;         // the report's trace came; its text comes next
    bool reportPrinted = true;
    uint64_t withheldReports = 0;
    int64_t lastSummaryMs = -1; // steady clock; -1 before the first summary
    // The screen of CHIP-8, HiRes and SCHIP (64 or 128 pixels wide, up to 64 high): one bit per
    // pixel, bit 63 - c % 64 of word c / 64 of bitRow(y) set when pixel (c, y) is lit. A row is
    // one word on a screen 64 pixels wide, two on one 128 wide, one after the other. These types
    // present at the end of every instruction, so the bits are the presented picture as well.
    static constexpr unsigned PIXEL_BIT_ROWS = 64;
    uint64_t pixelBits[PIXEL_BIT_ROWS * 2] = {};
    unsigned bitRowWords() const { return width > 64 ? 2u : 1u; }
    uint64_t* bitRow(unsigned y) { return pixelBits + y * bitRowWords(); }
    const uint64_t* bitRow(unsigned y) const { return pixelBits + y * bitRowWords(); }
    // Whether CHIP-8 and SCHIP sprites can go straight into the pixel bits (every type but
    // MegaChip and XO-Chip); if so, the functions for this screen are chosen.
    bool prepareSpritesOnBits();
    // XORs a sprite into rows of pixel bits and tells whether a lit pixel went out: one for
    // sprites a byte wide, one for two, on the screen of the last prepareSpritesOnBits().
    using XorRows = bool (*)(uint64_t* bits, const uint8_t* data, unsigned rows, unsigned x0, unsigned char y,
                             unsigned h);
    XorRows xorRows[2] = {};
    // Byte-wide sprites on a screen 64 pixels wide and 32 or 64 rows high (the common case) with
    // vector instructions, when the processor has them; null otherwise.
    spritebits::NarrowRows narrowRows = nullptr;
    // Whether DXY0 draws 16 pixels wide: in high resolution, and in low resolution by the quirk.
    bool sixteenWideSprite0() const { return extendedMode || quirks.wideLowResSprites; }
    // DXYN straight into the bits, after prepareSpritesOnBits(); false (and nothing changed) when
    // the sprite's bytes are not all in memory.
    bool drawOnBits(unsigned char x, unsigned char y, unsigned char n)
    {
        const unsigned rows = n ? n : 16u;
        const unsigned groups = n == 0 && sixteenWideSprite0() ? 2u : 1u;
        const uint32_t index = I;
        if (index > memorySize || groups * rows > memorySize - index)
            return false; // the bytes outside memory are read one by one, and the first fault reported
        spriteWidth = static_cast<uint16_t>(8 * groups);
        spriteHeight = static_cast<uint16_t>(rows);
        // The vector loop reads 32 bytes.
        const XorRows draw = groups == 1 && narrowRows && memorySize - index >= 32 ? narrowRows : xorRows[groups - 1];
        V[0xF] = draw(pixelBits, _memory.get() + index, rows, x & (width - 1u), y, height) ? 1 : 0;
        return true;
    }
    // MegaChip presents its drawing buffer by 00E0 (flip); the other types at the end of every
    // instruction that changed it.
    bool gfxDirty = true; // the presented picture may differ from the one being drawn
    // The screen was made anew (a type change, a reset) and nothing was presented since: the
    // picture shows opaque black until the next present.
    bool blankShown = true;
    std::minstd_rand randomGenerator; // CXNN, seeded once at construction

    // XO-Chip: one byte per pixel holding its plane bits (the picture drawn and presented), the
    // selected planes, the sound pattern.
    std::vector<uint8_t> planes;
    uint8_t planeMask = 1;
    uint8_t xoFlags[16] = {}; // FX75/FX85 hold V0..VF
    uint8_t audioPattern[PATTERN_BYTES] = {};
    uint8_t pitch = 64;

    // The pages writeMemB wrote since takeWrittenPages(), one bit each; memoryReplaced when the
    // memory was allocated or filled as a whole since. Last: the interpreter's members keep
    // their places.
    static constexpr unsigned WRITTEN_PAGE_WORDS = ((MAX_IMAGE_SIZE + 0x1200u) >> (MEMORY_PAGE_BITS + 6)) + 1;
    uint64_t writtenPages[WRITTEN_PAGE_WORDS] = {};
    bool memoryReplaced = true;
    // MegaChip's two pictures, 0xRRGGBBAA red first, 256x192; made at the first switch to MegaChip.
    std::unique_ptr<uint32_t[]> megaScreen;
    std::unique_ptr<uint32_t[]> megaDrawing;
};

} // namespace brixo
