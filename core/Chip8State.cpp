// Saved states of the machine: what captureState writes and restoreState reads back.
//
// Every field is one record of the body (core/StateFormat.h). A new field is a new tag
// (core/Chip8StateTags.h): its writer line in captureState, its reader line in decode (with a
// default when an older body lacks it), and its line in restoreState.
#include "core/Chip8.h"
#include "core/Chip8StateTags.h"
#include "core/StateFormat.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <sstream>
#include <vector>

namespace brixo {

namespace {


// Saves the machine as a body of tagged records and brings it back in two stages. captureState
// writes the records from the live fields. decode checks a body and fills a DecodedState, and
// restoreState touches the machine only once that has succeeded. The sizes of the picture records
// follow from the machine type and extended mode, so those are decoded first. takeWrittenPages
// serves callers that follow memory changes: it lists the pages written since the last call and
// tells whether the memory was replaced as a whole, as restoreState does.
enum MachineFlag : uint8_t { FlagLoaded = 1, FlagRunning = 2, FlagTickWait = 4, FlagDrawingNew = 8 };

constexpr uint32_t MaxMemorySize = Chip8::MAX_IMAGE_SIZE + 0x1200;
// The size playSound computes at its largest: 65535 * 256 + 255 = 16777215 samples.
constexpr uint32_t MaxSoundSamples = 0xFFFFu * 256u + 0xFFu; // what FX.. can ask for
// 0 is accepted as well, since drawScreen takes it as 256 for MegaChip.
constexpr uint16_t MaxSpriteSide = 256;
constexpr uint32_t PaletteSize = 256;

uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t le32(const uint8_t* p)
{
    return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
void put32(uint8_t* p, uint32_t v)
{
    // Lowest byte first, the order le32 reads, whatever the byte order of the host.
    for (unsigned n = 0; n < 4; ++n)
        p[n] = static_cast<uint8_t>(v >> (8 * n));
}

// MegaChip's pixels are stored 0xRRGGBBAA, red first.
uint32_t be32(const uint8_t* p)
{
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

// The state of a generator as its stream text gives it: the number before the one it gives next
// (next = a * state mod m), found with the inverse of a modulo the prime m.
constexpr uint64_t powerModulo(uint64_t base, uint64_t exponent, uint64_t modulus)
{
    uint64_t result = 1;
    // Squares the base for each bit of the exponent and multiplies in those whose bit is set:
    // exponent 5 uses base and base to the 4th. Intermediate products fit 64 bits as long as the
    // modulus is below 2 to the 32nd.
    for (base %= modulus; exponent; exponent >>= 1, base = base * base % modulus)
        if (exponent & 1)
            result = result * base % modulus;
    return result;
}

// The generator is taken by value: drawing a number from the copy leaves the machine's own
// sequence where it was, so saving does not alter the run.
uint64_t generatorState(std::minstd_rand generator)
{
    constexpr uint64_t m = std::minstd_rand::modulus;
    // By Fermat's little theorem, a to the power m - 2 is the inverse of a when m is prime.
    constexpr uint64_t inverse = powerModulo(std::minstd_rand::multiplier, m - 2, m);
    static_assert(std::minstd_rand::multiplier * inverse % m == 1, "the inverse of the multiplier");
    return uint64_t(generator()) * inverse % m;
}

bool knownType(uint32_t t)
{
    // The number comes from the body and may match no enumerator, so decode asks here before it
    // stores the type.
    switch (static_cast<Chip8Types>(t)) {
    case Chip8Types::CHIP8:
    case Chip8Types::HIRES_CHIP8:
    case Chip8Types::CHIP8_64X48:
    case Chip8Types::SCHIP8:
    case Chip8Types::MCHIP8:
    case Chip8Types::XOCHIP:
        return true;
    default:
        return false;
    }
}

// The size of the record `tag` must be `size`: fixed-size fields and the buffers whose size
// another field gives.
bool sized(const StateReader& in, StateTag tag, size_t size, const uint8_t*& data)
{
    // A missing record and one of the wrong size both give false; callers do not tell them apart.
    size_t actual = 0;
    return in.bytes(tag, data, actual) && actual == size;
}

} // namespace

// The state decoded and checked, before anything of the machine changes.
struct DecodedState {
    Chip8Types type = Chip8Types::CHIP8;
    bool extended = false;
    uint16_t spriteWidth = 0, spriteHeight = 0;
    Chip8BlendModes blend = Chip8BlendModes::BLEND_NORMAL;
    uint8_t collision = 0;
    uint8_t flags = 0;
    // -1 means that no key is waited for; the body holds 0xFF for it.
    int8_t releaseKey = -1;
    Quirks quirks;
    uint16_t opcode = 0;
    // This and the other data pointers are used after decode's StateReader is gone. They refer to
    // the caller's body, which must stay alive and unchanged until restoreState has copied from
    // them.
    const uint8_t* memory = nullptr;
    uint32_t memorySize = 0;
    const uint8_t* registers = nullptr;
    const uint8_t* rpl = nullptr;
    uint32_t index = 0, pc = 0;
    std::vector<uint16_t> stack;
    uint8_t delayTimer = 0, soundTimer = 0;
    const uint8_t* screen = nullptr;  // MegaChip
    const uint8_t* drawing = nullptr; // MegaChip
    // Has to start as zeros, because decodePixelBits only ORs bits in. For MegaChip and XO-Chip it
    // stays zero, and restoreState then clears the machine's bits with it.
    uint64_t pixelBits[2 * 64] = {};  // the other types but XO-Chip, as the machine keeps them
    const uint8_t* palette = nullptr;
    Chip8SoundState soundState = Chip8SoundState::SOUND_NONE;
    const uint8_t* samples = nullptr;
    uint32_t sampleCount = 0;
    // Kept apart from sampleCount because an empty sample record differs from none: the first
    // restores a buffer, the second leaves soundBuffer null.
    bool hasSamples = false;
    uint32_t sampleRate = 0;
    uint8_t soundRepeat = 0;
    std::minstd_rand random;
    // XO-Chip
    const uint8_t* planes = nullptr;
    uint8_t planeMask = 1;
    const uint8_t* xoFlags = nullptr;
    const uint8_t* audioPattern = nullptr;
    uint8_t pitch = 64;
};

namespace {

// The quirks, a byte per quirk in the order of quirkDescriptors(): the first ones in TagQuirks,
// the later ones in TagLaterQuirks. States from before the later quirks lack that record, or
// part of it: those quirks keep Brixo's settings.
bool decodeQuirks(const StateReader& in, Quirks& quirks)
{
    const uint8_t* p = nullptr;
    size_t n = 0;
    if (!sized(in, StateTag::Quirks, FIRST_STATE_QUIRKS, p))
        return false;
    // Starting from the default settings gives each quirk that the body does not mention a value.
    std::vector<uint8_t> settings = settingsOfQuirks(Quirks());
    std::copy(p, p + FIRST_STATE_QUIRKS, settings.begin());
    if (in.bytes(StateTag::LaterQuirks, p, n)) {
        // A shorter record is fine, but a longer one would run past the end of settings and holds
        // quirks unknown here.
        if (n > settings.size() - FIRST_STATE_QUIRKS)
            return false;
        std::copy(p, p + n, settings.begin() + FIRST_STATE_QUIRKS);
    }
    return quirksFromSettings(settings, quirks);
}

// The pixel bits of a screen of `width` x `height` (CHIP-8, HiRes, SCHIP): rows of width / 8
// bytes, the leftmost pixel in the top bit of the first. A body of the first version has the
// picture being drawn in a theme's colours instead: its pixels not in the theme's background
// colour are lit.
bool decodePixelBits(const StateReader& in, unsigned width, unsigned height, uint64_t* bits)
{
    const unsigned words = width > 64 ? 2u : 1u;
    const uint8_t* p = nullptr;
    if (in.has(StateTag::PixelBits)) {
        const unsigned rowBytes = width / 8;
        if (!sized(in, StateTag::PixelBits, size_t(rowBytes) * height, p))
            return false;
        // Byte 9 of a 128 wide row goes to word 1, shifted left by 48, which puts it at columns 72
        // to 79.
        for (unsigned y = 0; y < height; ++y)
            for (unsigned b = 0; b < rowBytes; ++b)
                bits[y * words + b / 8] |= uint64_t(p[y * rowBytes + b]) << (56 - 8 * (b % 8));
        return true;
    }
    const uint8_t* drawing = nullptr;
    if (!sized(in, StateTag::Drawing, size_t(width) * height * 4, drawing) || !in.has(StateTag::Screen)
        || !sized(in, StateTag::ThemeColors, 8, p))
        return false;
    // The second of the two theme colours. le32 here and be32 below read different byte orders but
    // give the same 0xRRGGBBAA number, so the two can be compared.
    const uint32_t background = le32(p + 4);
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x)
            if (be32(drawing + (size_t(y) * width + x) * 4) != background)
                bits[y * words + x / 64] |= uint64_t(1) << (63 - x % 64);
    return true;
}

bool damaged(std::string& error, const char* what)
{
    error = std::string("the state is damaged (") + what + ")";
    return false;
}

// Checks each record before its value is used or cast to an enum. On failure error is set and s
// may be half filled, so the caller must drop it.
bool decode(const uint8_t* body, size_t size, DecodedState& s, std::string& error)
{
    StateReader in;
    if (!in.parse(body, size, error))
        return false;
    const uint8_t* p = nullptr;
    size_t n = 0;

    uint32_t type = 0;
    if (!in.u32(StateTag::Type, type))
        return damaged(error, "no machine type");
    if (!knownType(type)) {
        error = "the state is of a machine type this Brixo does not know (" + std::to_string(type) + ")";
        return false;
    }
    s.type = static_cast<Chip8Types>(type);
    uint8_t extended = 0;
    if (!in.u8(StateTag::Extended, extended) || extended > 1)
        return damaged(error, "extended mode");
    s.extended = extended != 0;
    // A scratch machine works out the size that belongs to this type and mode. The stored size
    // must agree, since the buffers restoreState copies into are allocated for the computed one.
    BaseCHIP8 geometry;
    geometry.setExtendedMode(s.extended);
    geometry.setType(s.type);
    if (!sized(in, StateTag::Geometry, 4, p) || le16(p) != geometry.getWidth() || le16(p + 2) != geometry.getHeight())
        return damaged(error, "screen size");
    const unsigned width = geometry.getWidth();
    const unsigned height = geometry.getHeight();
    const size_t pictureBytes = size_t(width) * height * 4;

    if (!sized(in, StateTag::SpriteSize, 4, p) || le16(p) > MaxSpriteSide || le16(p + 2) > MaxSpriteSide)
        return damaged(error, "sprite size");
    s.spriteWidth = le16(p);
    s.spriteHeight = le16(p + 2);
    uint8_t byte = 0;
    if (!in.u8(StateTag::BlendMode, byte) || byte > static_cast<uint8_t>(Chip8BlendModes::BLEND_MUL))
        return damaged(error, "blend mode");
    s.blend = static_cast<Chip8BlendModes>(byte);
    if (!in.u8(StateTag::Collision, s.collision))
        return damaged(error, "collision colour");
    // Four flags are defined, in the low four bits; a body with any other bit set is refused.
    if (!in.u8(StateTag::MachineFlags, s.flags) || (s.flags & ~0x0F) != 0)
        return damaged(error, "machine flags");
    if (!in.u8(StateTag::ReleaseKey, byte) || (byte > 15 && byte != 0xFF))
        return damaged(error, "key waited for");
    s.releaseKey = byte == 0xFF ? int8_t(-1) : static_cast<int8_t>(byte);

    if (!decodeQuirks(in, s.quirks))
        return damaged(error, "quirks");

    if (!in.u16(StateTag::Opcode, s.opcode))
        return damaged(error, "opcode");
    // The memory size is free between 1 and the limit, and the limit also bounds what restoreState
    // allocates.
    if (!in.bytes(StateTag::Memory, p, n) || n == 0 || n > MaxMemorySize)
        return damaged(error, "memory");
    s.memory = p;
    s.memorySize = static_cast<uint32_t>(n);
    if (!sized(in, StateTag::Registers, 16, s.registers) || !sized(in, StateTag::RplFlags, 8, s.rpl))
        return damaged(error, "registers");
    if (!in.u32(StateTag::Index, s.index) || !in.u32(StateTag::PC, s.pc))
        return damaged(error, "registers");
    // Two bytes an entry, so an odd length is damage. The depth limit lets the entries fit in what
    // restoreState reserves.
    if (!in.bytes(StateTag::Stack, p, n) || n % 2 != 0 || n / 2 > Chip8::MAX_STACK_DEPTH)
        return damaged(error, "stack");
    s.stack.resize(n / 2);
    for (size_t e = 0; e < s.stack.size(); ++e)
        s.stack[e] = le16(p + 2 * e);
    if (!sized(in, StateTag::Timers, 2, p))
        return damaged(error, "timers");
    s.delayTimer = p[0];
    s.soundTimer = p[1];

    if (s.type == Chip8Types::MCHIP8) {
        // The program's own colours, in either version.
        if (!sized(in, StateTag::Screen, pictureBytes, s.screen) || !sized(in, StateTag::Drawing, pictureBytes, s.drawing))
            return damaged(error, "screen");
    } else if (s.type != Chip8Types::XOCHIP && !decodePixelBits(in, width, height, s.pixelBits))
        return damaged(error, "screen");
    if (!sized(in, StateTag::Palette, PaletteSize * 4, s.palette))
        return damaged(error, "palette");

    uint32_t soundState = 0;
    if (!in.u32(StateTag::SoundState, soundState) || soundState > static_cast<uint32_t>(Chip8SoundState::SOUND_STOP))
        return damaged(error, "sound state");
    s.soundState = static_cast<Chip8SoundState>(soundState);
    // The one sound record that may be missing: captureState leaves it out when there is neither a
    // sample buffer nor a pending sound.
    s.hasSamples = in.bytes(StateTag::SoundSamples, p, n);
    if (s.hasSamples) {
        if (n > MaxSoundSamples)
            return damaged(error, "sound samples");
        s.samples = p;
        s.sampleCount = static_cast<uint32_t>(n);
    }
    if (!in.u32(StateTag::SoundRate, s.sampleRate) || !in.u8(StateTag::SoundRepeat, s.soundRepeat))
        return damaged(error, "sound");

    std::string random;
    // The largest state, 2147483646, has ten digits. Checking length and digits first means that
    // stoull below can neither throw nor overflow.
    if (!in.text(StateTag::Random, random) || random.empty() || random.size() > 10 ||
        random.find_first_not_of("0123456789") != std::string::npos)
        return damaged(error, "random generator");
    const unsigned long long value = std::stoull(random);
    // The generator multiplies its state, so from 0 it would give 0 for ever; numbers from the
    // modulus upwards are not states at all.
    if (value == 0 || value >= std::minstd_rand::modulus)
        return damaged(error, "random generator");
    std::istringstream text(random);
    text >> s.random;
    if (text.fail())
        return damaged(error, "random generator");

    if (s.type == Chip8Types::XOCHIP) {
        const size_t pixels = size_t(geometry.getWidth()) * geometry.getHeight();
        if (!sized(in, StateTag::Planes, pixels, s.planes))
            return damaged(error, "planes");
        // A pixel has one bit for each of two planes, so 3 is the highest value.
        for (size_t at = 0; at < pixels; ++at)
            if (s.planes[at] > 3)
                return damaged(error, "planes");
        if (!in.u8(StateTag::PlaneMask, s.planeMask) || s.planeMask > 3)
            return damaged(error, "plane mask");
        if (!sized(in, StateTag::XoFlags, 16, s.xoFlags))
            return damaged(error, "registers");
        if (!sized(in, StateTag::AudioPattern, Chip8::PATTERN_BYTES, s.audioPattern) || !in.u8(StateTag::Pitch, s.pitch))
            return damaged(error, "sound pattern");
    }
    return true;
}

} // namespace

bool Chip8::takeWrittenPages(std::vector<uint32_t>& pages)
{
    pages.clear();
    // Visits just the set bits, lowest first, so the pages come out in ascending order: bit 3 of
    // word 1 is page 67. bits & (bits - 1) removes the bit just handled.
    for (unsigned w = 0; w < WRITTEN_PAGE_WORDS; ++w)
        for (uint64_t bits = writtenPages[w]; bits; bits &= bits - 1)
            pages.push_back(w * 64 + static_cast<uint32_t>(__builtin_ctzll(bits)));
    std::memset(writtenPages, 0, sizeof writtenPages);
    // False means the memory was replaced since the last call. The page list does not cover that,
    // so the caller has to take the whole memory. Both marks are reset here, so each call reports
    // what happened since the one before.
    const bool tracked = !memoryReplaced;
    memoryReplaced = false;
    return tracked;
}

void Chip8::captureState(std::vector<uint8_t>& out, size_t* memoryAt) const
{
    StateWriter w(out);
    w.u32(StateTag::Type, static_cast<uint32_t>(type));
    w.u8(StateTag::Extended, extendedMode ? 1 : 0);
    const uint8_t geometry[4] = {static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8),
                                 static_cast<uint8_t>(height), static_cast<uint8_t>(height >> 8)};
    w.bytes(StateTag::Geometry, geometry, 4);
    const uint8_t sprite[4] = {static_cast<uint8_t>(spriteWidth), static_cast<uint8_t>(spriteWidth >> 8),
                               static_cast<uint8_t>(spriteHeight), static_cast<uint8_t>(spriteHeight >> 8)};
    w.bytes(StateTag::SpriteSize, sprite, 4);
    w.u8(StateTag::BlendMode, static_cast<uint8_t>(spriteBlendMode));
    w.u8(StateTag::Collision, collisionColorIndex);
    w.u8(StateTag::MachineFlags, static_cast<uint8_t>((romLoaded ? FlagLoaded : 0) | (running ? FlagRunning : 0) |
                                               (tickWait ? FlagTickWait : 0) | (gfxDirty ? FlagDrawingNew : 0)));
    w.u8(StateTag::ReleaseKey, releaseKey < 0 ? 0xFF : static_cast<uint8_t>(releaseKey));
    // Split in two records at the same count decodeQuirks uses; the order is that of
    // quirkDescriptors().
    const std::vector<uint8_t> q = settingsOfQuirks(quirks);
    w.bytes(StateTag::Quirks, q.data(), FIRST_STATE_QUIRKS);
    w.bytes(StateTag::LaterQuirks, q.data() + FIRST_STATE_QUIRKS, q.size() - FIRST_STATE_QUIRKS);
    w.u16(StateTag::Opcode, opcode);
    // With memoryAt set, no memory record is written; the caller gets the offset in out where it
    // belongs. decode refuses the body until that record is there.
    if (memoryAt)
        *memoryAt = out.size();
    else
        w.bytes(StateTag::Memory, _memory.get(), memorySize);
    w.bytes(StateTag::Registers, V, 16);
    w.bytes(StateTag::RplFlags, rplFlags, 8);
    w.u32(StateTag::Index, I);
    w.u32(StateTag::PC, PC);
    // The usual few return addresses without an allocation.
    uint8_t shallow[64];
    // 64 bytes hold 32 return addresses; a deeper stack goes to the vector, which otherwise stays
    // empty.
    std::vector<uint8_t> deep(stack.size() * 2 > sizeof shallow ? stack.size() * 2 : 0);
    uint8_t* stackBytes = deep.empty() ? shallow : deep.data();
    for (size_t e = 0; e < stack.size(); ++e) {
        stackBytes[2 * e] = static_cast<uint8_t>(stack[e]);
        stackBytes[2 * e + 1] = static_cast<uint8_t>(stack[e] >> 8);
    }
    w.bytes(StateTag::Stack, stackBytes, stack.size() * 2);
    const uint8_t timers[2] = {delayTimer, soundTimer};
    w.bytes(StateTag::Timers, timers, 2);
    if (type == Chip8Types::MCHIP8) {
        const size_t pictureBytes = size_t(width) * height * 4;
        w.bytes(StateTag::Screen, screen, pictureBytes);
        w.bytes(StateTag::Drawing, gfxBuffer, pictureBytes);
    } else if (type != Chip8Types::XOCHIP) {
        // A row's words one after the other, each most significant byte first.
        const unsigned words = bitRowWords();
        uint8_t rows[128 / 8 * PIXEL_BIT_ROWS];
        // The second bound keeps the loop inside rows, which has room for two words in each of
        // PIXEL_BIT_ROWS rows.
        for (unsigned k = 0; k < words * height && k < 2 * PIXEL_BIT_ROWS; ++k)
            for (unsigned b = 0; b < 8; ++b)
                rows[8 * k + b] = static_cast<uint8_t>(pixelBits[k] >> (56 - 8 * b));
        w.bytes(StateTag::PixelBits, rows, size_t(width / 8) * height);
    }
    uint8_t paletteBytes[PaletteSize * 4];
    for (uint32_t e = 0; e < PaletteSize; ++e)
        put32(paletteBytes + 4 * e, palette[e]);
    w.bytes(StateTag::Palette, paletteBytes, sizeof paletteBytes);
    w.u32(StateTag::SoundState, static_cast<uint32_t>(soundState));
    // The samples of a sound just started may still be in the machine's memory. They are read from
    // there without clearing the pending mark, as takePendingSamples would, because saving must
    // not change the machine.
    if (soundSamplesPending) {
        // Read as the sound output will read them: beyond the memory, zeros.
        std::vector<uint8_t> pending(soundBufferSize, 0);
        if (_memory && soundSamplesFrom < memorySize && soundBufferSize > 0)
            std::memcpy(pending.data(), _memory.get() + soundSamplesFrom,
                        std::min<uint32_t>(soundBufferSize, memorySize - soundSamplesFrom));
        w.bytes(StateTag::SoundSamples, pending.data(), soundBufferSize);
    } else if (soundBuffer) {
        w.bytes(StateTag::SoundSamples, soundBuffer.get(), soundBufferSize);
    }
    w.u32(StateTag::SoundRate, soundBufferFrequency);
    w.u8(StateTag::SoundRepeat, soundRepeat);
    // Saved as decimal text, the form decode reads back through the generator's stream operator.
    w.text(StateTag::Random, std::to_string(generatorState(randomGenerator)));
    if (type == Chip8Types::XOCHIP) {
        w.bytes(StateTag::Planes, planes.data(), size_t(width) * height);
        w.u8(StateTag::PlaneMask, planeMask);
        w.bytes(StateTag::XoFlags, xoFlags, 16);
        w.bytes(StateTag::AudioPattern, audioPattern, PATTERN_BYTES);
        w.u8(StateTag::Pitch, pitch);
    }
}

// Returns false with error set and the machine unchanged if decode refuses the body.
bool Chip8::restoreState(const uint8_t* body, size_t size, std::string& error)
{
    DecodedState s;
    if (!decode(body, size, s, error))
        return false;

    // Everything that can fail is done before the machine changes.
    std::unique_ptr<uint8_t[]> memory(new uint8_t[s.memorySize]);
    std::memcpy(memory.get(), s.memory, s.memorySize);
    std::unique_ptr<uint8_t[]> samples;
    if (s.hasSamples) {
        // At least one byte, as in takePendingSamples, so that an empty sound still has a buffer.
        samples.reset(new uint8_t[s.sampleCount ? s.sampleCount : 1]);
        if (s.sampleCount)
            std::memcpy(samples.get(), s.samples, s.sampleCount);
    }
    // decode has bounded the depth, so the assign below needs no further allocation.
    stack.reserve(MAX_STACK_DEPTH);

    // Mode and type come first because width and height follow from them; allocateScreens and the
    // picture copies below depend on that size.
    setExtendedMode(s.extended);
    setType(s.type);
    allocateScreens();
    spriteWidth = s.spriteWidth;
    spriteHeight = s.spriteHeight;
    spriteBlendMode = s.blend;
    collisionColorIndex = s.collision;
    romLoaded = (s.flags & FlagLoaded) != 0;
    running = (s.flags & FlagRunning) != 0;
    tickWait = (s.flags & FlagTickWait) != 0;
    // These two marks are not part of a state: the machine resumes between instructions with no
    // fault reported.
    inInstruction = false;
    faultReported = false;
    releaseKey = s.releaseKey;
    quirks = s.quirks;
    opcode = s.opcode;
    _memory = std::move(memory);
    // Makes the next takeWrittenPages return false, since the marked pages say nothing about the
    // new memory.
    memoryReplaced = true;
    memorySize = s.memorySize;
    std::memcpy(V, s.registers, 16);
    std::memcpy(rplFlags, s.rpl, 8);
    I = s.index;
    PC = s.pc;
    stack.assign(s.stack.begin(), s.stack.end());
    delayTimer = s.delayTimer;
    soundTimer = s.soundTimer;
    gfxDirty = (s.flags & FlagDrawingNew) != 0;
    // The other types present at the end of every instruction: a picture not presented yet is
    // the blank one of a new screen.
    blankShown = type != Chip8Types::MCHIP8 && gfxDirty;
    if (type == Chip8Types::MCHIP8) {
        std::memcpy(screen, s.screen, size_t(width) * height * 4);
        std::memcpy(gfxBuffer, s.drawing, size_t(width) * height * 4);
    }
    std::memcpy(pixelBits, s.pixelBits, sizeof pixelBits);
    for (uint32_t e = 0; e < PaletteSize; ++e)
        palette[e] = le32(s.palette + 4 * e);
    soundState = s.soundState;
    // A sound still pending from before would otherwise make takePendingSamples overwrite the
    // restored samples.
    soundSamplesPending = false;
    soundBuffer = std::move(samples);
    soundBufferSize = s.hasSamples ? s.sampleCount : 0;
    soundBufferFrequency = s.sampleRate;
    soundRepeat = s.soundRepeat;
    // A sound that was playing plays again from its start.
    soundRefresh = soundState == Chip8SoundState::SOUND_PLAY && soundBuffer != nullptr;
    randomGenerator = s.random;
    // Held keys are not saved, so each one starts as released.
    for (auto& key : keys)
        key.store(false, std::memory_order_relaxed);
    if (type == Chip8Types::XOCHIP) {
        // Sized for the largest picture whatever the current one is; the pixels past width *
        // height stay 0.
        planes.assign(MAX_PLANE_PIXELS, 0);
        std::memcpy(planes.data(), s.planes, size_t(width) * height);
        planeMask = s.planeMask;
        std::memcpy(xoFlags, s.xoFlags, 16);
        std::memcpy(audioPattern, s.audioPattern, PATTERN_BYTES);
        pitch = s.pitch;
    } else {
        planes.clear();
    }

    return true;
}

} // namespace brixo
