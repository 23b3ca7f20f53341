// Saved states: a restored machine runs on exactly as the saved one, bad files are refused
// without touching the machine, and the rewind history gives back every recent frame.
#include "core/Chip8StateTags.h"
#include "core/StateFormat.h"
#include "core/StateHistory.h"
#include "tests/core/CoreTestSupport.h"

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>

using namespace brixo;

namespace {

// A loop that draws random font sprites, counts in V2/V3, sets DT and calls a subroutine.
std::vector<uint16_t> drawingLoop(uint16_t at)
{
    return {0xC03F, 0xC11F, 0xA000, 0xD015, 0x7201, 0xF215, uint16_t(0x2000 | (at + 16)), uint16_t(0x1000 | at),
            0x7301, 0x00EE};
}

constexpr uint16_t DataAt = 0x300;

// A program for a machine type: its switch, for MegaChip a palette, sprite size, blend mode and
// a digitised sound, then the drawing loop; data at DataAt.
std::vector<char> programFor(Chip8Types type)
{
    std::vector<uint16_t> words;
    if (type == Chip8Types::HIRES_CHIP8) {
        words = {0x1260};
        words.resize((0x2C0 - 0x200) / 2, 0);
    } else if (type == Chip8Types::SCHIP8) {
        words = {0x00FF};
    } else if (type == Chip8Types::MCHIP8) {
        words = {0x0011, 0x0308, 0x0405, 0x0802, 0x0907, 0x0100, DataAt, 0x0203, 0x0100, DataAt + 16, 0x0602};
    } else if (type == Chip8Types::XOCHIP) {
        // both planes, 128x64, a sound pattern and pitch, the flag registers
        words = {0xF301, 0x00FF, 0xA000 | DataAt, 0xF002, 0x6050, 0xF03A, 0x6307, 0xF375};
    }
    const auto loop = drawingLoop(static_cast<uint16_t>(0x200 + 2 * words.size()));
    words.insert(words.end(), loop.begin(), loop.end());
    words.resize((DataAt - 0x200) / 2, 0);
    std::vector<char> image = assemble(words);
    const uint8_t palette[16] = {0xFF, 0xFF, 0, 0, 0x80, 0, 0xFF, 0, 0xFF, 0, 0, 0xFF, 0x40, 0x10, 0x20, 0x30};
    image.insert(image.end(), palette, palette + 16);
    const uint8_t sound[10] = {0x1F, 0x40, 0x00, 0x00, 0x20, 0, 0, 0, 0, 0}; // 8000 Hz, 32 samples
    image.insert(image.end(), sound, sound + 10);
    for (int n = 0; n < 32; ++n)
        image.push_back(static_cast<char>(n * 8));
    return image;
}

void startProgram(Chip8& machine, Chip8Types type)
{
    const std::vector<char> image = programFor(type);
    machine.load(image.data(), static_cast<unsigned>(image.size()));
    if (type == Chip8Types::CHIP8_64X48)
        machine.ChangeMachineType(Chip8Types::CHIP8_64X48, false);
    if (type == Chip8Types::XOCHIP)
        machine.startXoChip();
}

// Steps with a 60 Hz tick after every seventh.
void run(Chip8& machine, unsigned steps)
{
    for (unsigned n = 1; n <= steps; ++n) {
        machine.execute(1.0);
        if (n % 7 == 0)
            machine.tickTimers();
    }
}

// What brixo-run prints as the machine state, and the presented picture.
std::string stateLine(Chip8& m)
{
    char v[33];
    for (unsigned char n = 0; n < 16; ++n)
        std::snprintf(v + 2 * n, 3, "%02X", m.getV(n));
    char line[200];
    std::snprintf(line, sizeof line, "type=%s size=%dx%d PC=%04X I=%06X DT=%d ST=%d V=%s stack=%u", m.getTypeStr(),
                  int(m.getWidth()), int(m.getHeight()), unsigned(m.getPC()), unsigned(m.getI()),
                  int(m.getDelayTimer()), int(m.getSoundTimer()), v, m.getStackDepth());
    return line;
}

ScreenPicture picture(const Chip8& m)
{
    ScreenPicture p;
    m.copyPicture(p);
    return p;
}

std::vector<uint8_t> capture(const Chip8& m)
{
    std::vector<uint8_t> body;
    m.captureState(body);
    return body;
}

class StateRoundTrip : public ::testing::TestWithParam<Chip8Types> {};

TEST_P(StateRoundTrip, RestoredMachineRunsOnAsTheSavedOne)
{
    Chip8 original;
    startProgram(original, GetParam());
    run(original, 200);
    ASSERT_EQ(GetParam(), original.getType());
    const std::vector<uint8_t> file = wrapStateFile(capture(original));
    run(original, 300);

    std::vector<uint8_t> body;
    std::string error;
    ASSERT_TRUE(unwrapStateFile(file, body, error)) << error;
    // into a fresh machine, and back into the one that ran on
    Chip8 fresh;
    ASSERT_TRUE(fresh.restoreState(body.data(), body.size(), error)) << error;
    run(fresh, 300);
    EXPECT_EQ(stateLine(original), stateLine(fresh));
    EXPECT_EQ(picture(original), picture(fresh));
    EXPECT_EQ(capture(original), capture(fresh));

    const std::vector<uint8_t> after = capture(original);
    ASSERT_TRUE(original.restoreState(body.data(), body.size(), error)) << error;
    run(original, 300);
    EXPECT_EQ(after, capture(original));
    if (GetParam() == Chip8Types::XOCHIP) {
        EXPECT_EQ(0x50, fresh.getPitch());
        EXPECT_EQ(128, fresh.getWidth());
        EXPECT_EQ(3, fresh.getPlaneMask());
    }
    if (GetParam() == Chip8Types::MCHIP8) {
        EXPECT_EQ(Chip8SoundState::SOUND_PLAY, fresh.getSoundState());
        EXPECT_EQ(32u, fresh.getSoundBufferSize());
        EXPECT_EQ(8000u, fresh.getSoundBufferFrequency());
    }
}

INSTANTIATE_TEST_SUITE_P(AllTypes, StateRoundTrip,
                         ::testing::Values(Chip8Types::CHIP8, Chip8Types::HIRES_CHIP8, Chip8Types::CHIP8_64X48, Chip8Types::SCHIP8, Chip8Types::MCHIP8, Chip8Types::XOCHIP));

TEST(State, RestoreReleasesKeysAndReplaysTheSound)
{
    Chip8 machine;
    startProgram(machine, Chip8Types::MCHIP8);
    run(machine, 20);
    const std::vector<uint8_t> body = capture(machine);
    machine.getSoundRefresh();
    machine.setKey(5, true);
    std::string error;
    ASSERT_TRUE(machine.restoreState(body.data(), body.size(), error)) << error;
    EXPECT_FALSE(machine.getKey(5));
    EXPECT_TRUE(machine.getSoundRefresh()); // the sound output starts the music again
}

// A digitised sound of no samples, saved before the sound output took it: the state is written
// (its samples record empty) and loads back.
TEST(State, ASoundOfNoSamplesSavesAndLoads)
{
    // MegaChip on, I = DataAt, play the sound there once, then wait in a loop.
    std::vector<char> image = assemble({0x0011, 0x0100, DataAt, 0x0601, 0x1208});
    image.resize(DataAt - 0x200, 0);
    const uint8_t sound[10] = {0x1F, 0x40, 0x00, 0x00, 0x00, 0, 0, 0, 0, 0}; // 8000 Hz, no samples
    image.insert(image.end(), sound, sound + 10);
    Chip8 machine;
    machine.load(image.data(), static_cast<unsigned>(image.size()));
    run(machine, 10);
    const std::vector<uint8_t> body = capture(machine);
    Chip8 copy;
    std::string error;
    ASSERT_TRUE(copy.restoreState(body.data(), body.size(), error)) << error;
    EXPECT_EQ(capture(copy), body);
}

// The body of the first version of a state: the pictures in a theme's colours (its two colours
// recorded beside them) in place of the pixel bits. Made from today's body of the same machine.
std::vector<uint8_t> firstVersionBody(const Chip8& m, const std::vector<uint8_t>& body, uint32_t lit, uint32_t unlit)
{
    std::vector<uint8_t> old;
    StateWriter w(old);
    for (size_t at = 0; at + 6 <= body.size();) {
        const auto tag = static_cast<StateTag>(body[at] | (body[at + 1] << 8));
        const uint32_t size = uint32_t(body[at + 2]) | (uint32_t(body[at + 3]) << 8) | (uint32_t(body[at + 4]) << 16)
                              | (uint32_t(body[at + 5]) << 24);
        if (tag != StateTag::PixelBits)
            w.bytes(tag, body.data() + at + 6, size);
        at += 6 + size;
    }
    if (m.getType() != Chip8Types::MCHIP8) {
        std::vector<uint8_t> rgba;
        for (unsigned y = 0; y < m.getHeight(); ++y)
            for (unsigned x = 0; x < m.getWidth(); ++x) {
                const uint32_t c = m.pictureAt(x, y) ? lit : unlit;
                for (unsigned k = 0; k < 4; ++k)
                    rgba.push_back(static_cast<uint8_t>(c >> (24 - 8 * k)));
            }
        w.bytes(StateTag::Screen, rgba.data(), rgba.size());
        w.bytes(StateTag::Drawing, rgba.data(), rgba.size());
    }
    const uint8_t colours[8] = {uint8_t(lit),        uint8_t(lit >> 8),    uint8_t(lit >> 16),   uint8_t(lit >> 24),
                                uint8_t(unlit),      uint8_t(unlit >> 8),  uint8_t(unlit >> 16), uint8_t(unlit >> 24)};
    w.bytes(StateTag::ThemeColors, colours, 8);
    return old;
}

TEST(State, FirstVersionStatesLoadTheirPicturesAsPixels)
{
    for (Chip8Types type : {Chip8Types::CHIP8, Chip8Types::SCHIP8, Chip8Types::MCHIP8, Chip8Types::XOCHIP}) {
        SCOPED_TRACE(static_cast<int>(type));
        Chip8 saved;
        startProgram(saved, type);
        run(saved, 40);
        const std::vector<uint8_t> body = capture(saved);
        // In the Game Boy theme's colours, inverted: "off" is the theme's background colour.
        const std::vector<uint8_t> old = firstVersionBody(saved, body, 0x9CB916FFu, 0x103F10FFu);
        ASSERT_NE(body, old);
        Chip8 loaded;
        std::string error;
        ASSERT_TRUE(loaded.restoreState(old.data(), old.size(), error)) << error;
        EXPECT_EQ(picture(saved), picture(loaded));
        EXPECT_EQ(body, capture(loaded)); // and saved again in today's form
    }
    // Of the file around it, both versions are read.
    std::vector<uint8_t> file = wrapStateFile({1, 2, 3});
    file[8] = 1;
    std::vector<uint8_t> out;
    std::string error;
    EXPECT_TRUE(unwrapStateFile(file, out, error)) << error;
    file[8] = 3;
    EXPECT_FALSE(unwrapStateFile(file, out, error));
}

TEST(State, TheRandomGeneratorIsWrittenAsItsStreamText)
{
    for (uint32_t seed : {1u, 12345u, 2147483646u}) {
        Chip8 machine;
        machine.seedRandom(seed);
        std::minstd_rand same(seed);
        std::ostringstream text;
        text << same;
        StateReader in;
        std::string error, random;
        const std::vector<uint8_t> body = capture(machine);
        ASSERT_TRUE(in.parse(body.data(), body.size(), error)) << error;
        ASSERT_TRUE(in.text(StateTag::Random, random));
        EXPECT_EQ(text.str(), random) << seed;
    }
}

// --- refusal of bad files -------------------------------------------------------------------

// The records of a body, to change one and write the body again.
std::vector<std::pair<StateTag, std::vector<uint8_t>>> records(const std::vector<uint8_t>& body)
{
    std::vector<std::pair<StateTag, std::vector<uint8_t>>> out;
    size_t at = 0;
    while (at < body.size()) {
        const auto tag = static_cast<StateTag>(body[at] | (body[at + 1] << 8));
        const size_t size = body[at + 2] | (body[at + 3] << 8) | (body[at + 4] << 16) | (size_t(body[at + 5]) << 24);
        out.emplace_back(tag, std::vector<uint8_t>(body.begin() + at + 6, body.begin() + at + 6 + size));
        at += 6 + size;
    }
    return out;
}

std::vector<uint8_t> withRecord(const std::vector<uint8_t>& body, StateTag tag, const std::vector<uint8_t>* value)
{
    std::vector<uint8_t> out;
    StateWriter w(out);
    for (const auto& r : records(body)) {
        if (r.first != tag)
            w.bytes(r.first, r.second.data(), r.second.size());
        else if (value)
            w.bytes(tag, value->data(), value->size());
    }
    return out;
}

void putU32(std::vector<uint8_t>& file, size_t at, uint32_t v)
{
    for (unsigned n = 0; n < 4; ++n)
        file[at + n] = static_cast<uint8_t>(v >> (8 * n));
}

TEST(State, BadFilesAreRefusedAndTheMachineStaysAsItWas)
{
    Chip8 source;
    startProgram(source, Chip8Types::SCHIP8);
    run(source, 100);
    const std::vector<uint8_t> body = capture(source);
    const std::vector<uint8_t> good = wrapStateFile(body);

    using Damage = std::function<std::vector<uint8_t>()>;
    auto changedRecord = [&](StateTag tag, std::vector<uint8_t> value) {
        return [=] { return wrapStateFile(withRecord(body, tag, &value)); };
    };
    auto missingRecord = [&](StateTag tag) { return [=] { return wrapStateFile(withRecord(body, tag, nullptr)); }; };
    const std::vector<uint8_t> stackTooDeep((Chip8::MAX_STACK_DEPTH + 1) * 2, 0);
    const struct {
        const char* name;
        Damage make;
        const char* message; // a part of the message
    } cases[] = {
        {"empty", [] { return std::vector<uint8_t>(); }, "not a Brixo state"},
        {"foreign", [] { return std::vector<uint8_t>{0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13}; },
         "not a Brixo state"},
        {"header cut", [&] { return std::vector<uint8_t>(good.begin(), good.begin() + 12); }, "cut short"},
        {"body cut", [&] { return std::vector<uint8_t>(good.begin(), good.end() - 100); }, "cut short"},
        {"bytes after", [&] { auto f = good; f.push_back(0); return f; }, "after its end"},
        {"flipped byte", [&] { auto f = good; f[good.size() / 2] ^= 0x10; return f; }, "checksum"},
        {"newer version", [&] { auto f = good; putU32(f, 8, StateFileVersion + 1); return f; }, "newer version"},
        {"version 0", [&] { auto f = good; putU32(f, 8, 0); return f; }, "damaged"},
        {"huge size", [&] { auto f = good; putU32(f, 12, 0xFFFFFFF0u); return f; }, "claims"},
        {"record cut", [&] { auto b = body; b.push_back(1); b.push_back(0); b.push_back(9); return wrapStateFile(b); },
         "cut short"},
        {"record twice", [&] { auto b = body; b.insert(b.end(), body.begin(), body.begin() + 10); return wrapStateFile(b); },
         "twice"},
        {"unknown type", changedRecord(StateTag::Type, {9, 0, 0, 0}), "machine type"},
        {"no type", missingRecord(StateTag::Type), "no machine type"},
        {"wrong geometry", changedRecord(StateTag::Geometry, {64, 0, 32, 0}), "screen size"},
        {"no memory", missingRecord(StateTag::Memory), "memory"},
        {"empty memory", changedRecord(StateTag::Memory, {}), "memory"},
        {"odd stack", changedRecord(StateTag::Stack, {1, 2, 3}), "stack"},
        {"stack too deep", changedRecord(StateTag::Stack, stackTooDeep), "stack"},
        {"short screen", changedRecord(StateTag::PixelBits, std::vector<uint8_t>(100)), "screen"},
        {"no screen", missingRecord(StateTag::PixelBits), "screen"}, // nor the pictures of the first version
        {"blend mode", changedRecord(StateTag::BlendMode, {6}), "blend"},
        {"sprite size", changedRecord(StateTag::SpriteSize, {1, 1, 8, 0}), "sprite"},
        {"quirk value", changedRecord(StateTag::Quirks, {1, 3, 0, 0, 0, 0, 0, 0}), "quirks"},
        {"display wait value", changedRecord(StateTag::Quirks, {1, 0, 0, 0, 0, 3, 0, 0}), "quirks"},
        {"later quirk value", changedRecord(StateTag::LaterQuirks, {2, 0}), "quirks"},
        {"later quirks too many", changedRecord(StateTag::LaterQuirks, std::vector<uint8_t>(40)), "quirks"},
        {"key waited for", changedRecord(StateTag::ReleaseKey, {16}), "key"},
        {"sound state", changedRecord(StateTag::SoundState, {3, 0, 0, 0}), "sound"},
        {"random zero", changedRecord(StateTag::Random, {'0'}), "random"},
        {"random text", changedRecord(StateTag::Random, {'1', 'x'}), "random"},
        {"random too large", changedRecord(StateTag::Random, {'2', '1', '4', '7', '4', '8', '3', '6', '4', '7'}), "random"},
    };

    Chip8 target;
    startProgram(target, Chip8Types::MCHIP8);
    run(target, 50);
    const std::vector<uint8_t> before = capture(target);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> loaded;
        std::string error;
        const std::vector<uint8_t> file = c.make();
        bool ok = unwrapStateFile(file, loaded, error);
        if (ok)
            ok = target.restoreState(loaded.data(), loaded.size(), error);
        EXPECT_FALSE(ok);
        EXPECT_NE(std::string::npos, error.find(c.message)) << error;
        EXPECT_EQ(before, capture(target));
    }
    // the undamaged file still loads
    std::vector<uint8_t> loaded;
    std::string error;
    ASSERT_TRUE(unwrapStateFile(good, loaded, error)) << error;
    EXPECT_TRUE(target.restoreState(loaded.data(), loaded.size(), error)) << error;
}

// Every quirk is saved, the later ones in a record of their own; a state from before them
// (without that record) loads with Brixo's settings for them.
TEST(State, QuirksRoundTripAndOlderStatesLoad)
{
    Chip8 source;
    startProgram(source, Chip8Types::SCHIP8);
    source.setQuirks(findPreset("superchip")->quirks);
    run(source, 20);
    const std::vector<uint8_t> body = capture(source);
    Chip8 target;
    std::string error;
    ASSERT_TRUE(target.restoreState(body.data(), body.size(), error)) << error;
    EXPECT_EQ(findPreset("superchip")->quirks, target.getQuirks());

    const std::vector<uint8_t> older = withRecord(body, StateTag::LaterQuirks, nullptr);
    ASSERT_TRUE(target.restoreState(older.data(), older.size(), error)) << error;
    Quirks expected = findPreset("superchip")->quirks;
    expected.wideLowResSprites = Quirks().wideLowResSprites;
    expected.halfPixelScrolls = Quirks().halfPixelScrolls;
    EXPECT_EQ(expected, target.getQuirks());
}

TEST(StateFile, WrittenInOnePieceAndReadBack)
{
    const std::string path = ::testing::TempDir() + "/brixo-state-test.state";
    const std::vector<uint8_t> first(1000, 7), second(10, 9);
    std::string error;
    ASSERT_TRUE(writeFileAtomically(path, first, error)) << error;
    ASSERT_TRUE(writeFileAtomically(path, second, error)) << error;
    std::vector<uint8_t> read;
    ASSERT_TRUE(readStateFile(path, read, error)) << error;
    EXPECT_EQ(second, read);
    EXPECT_FALSE(std::ifstream(path + ".tmp").good());
    // a folder that does not exist: the error names the file, nothing is written
    EXPECT_FALSE(writeFileAtomically(::testing::TempDir() + "/no/such/folder/x.state", first, error));
    EXPECT_NE(std::string::npos, error.find("x.state.tmp"));
    EXPECT_FALSE(readStateFile(::testing::TempDir(), read, error));
    std::remove(path.c_str());
}

// --- rewind history ----------------------------------------------------------------------------

// The history holds `pushed` and nothing else: stepping back from the newest gives each in turn.
void expectHistoryHolds(StateHistory& history, const std::vector<std::vector<uint8_t>>& pushed)
{
    ASSERT_EQ(pushed.size(), history.frames());
    for (size_t n = pushed.size(); n-- > 0;) {
        EXPECT_EQ(pushed[n], history.newest()) << "frame " << n;
        EXPECT_EQ(n > 0, history.stepBack());
    }
}

TEST(StateHistory, StepsBackThroughStatesOfEverySize)
{
    std::mt19937 random(7);
    auto bytes = [&](size_t n, int changeEvery) {
        std::vector<uint8_t> v(n, 0x55);
        for (size_t i = 0; i < n; i += changeEvery)
            v[i] = static_cast<uint8_t>(random());
        return v;
    };
    // longer, shorter, equal, all different, empty, a few changes at the very end
    std::vector<std::vector<uint8_t>> states = {bytes(100, 3), bytes(5000, 1000), bytes(300, 1), bytes(300, 1),
                                                {},            bytes(64, 64),     bytes(70, 1)};
    states.push_back(states.back());
    states.back()[69] ^= 1;
    states.push_back(states.back());
    states.push_back(states[1]);
    // a longer state whose tail past the shorter one ends in a few zero bytes
    states.push_back(std::vector<uint8_t>(10, 1));
    states.push_back(states.back());
    states.back().insert(states.back().end(), {5, 0, 0});
    states.push_back(states[states.size() - 2]);

    // and random ones: mostly zero bytes, a few others, any length
    for (int n = 0; n < 300; ++n) {
        std::vector<uint8_t> state(random() % 300, 0);
        for (auto& b : state)
            if (random() % 6 == 0)
                b = static_cast<uint8_t>(random());
        states.push_back(state);
    }

    StateHistory history;
    for (auto state : states)
        history.push(state);
    expectHistoryHolds(history, states);
}

TEST(StateHistory, KeepsWithinItsBounds)
{
    StateHistory byFrames(10);
    StateHistory byBytes(1000, 20000);
    std::mt19937 random(3);
    for (int n = 0; n < 100; ++n) {
        std::vector<uint8_t> state(4000);
        for (auto& b : state)
            b = static_cast<uint8_t>(random());
        std::vector<uint8_t> copy = state;
        byFrames.push(state);
        byBytes.push(copy);
        EXPECT_LE(byBytes.bytes(), 20000u);
    }
    EXPECT_EQ(10u, byFrames.frames());
    EXPECT_GE(byBytes.frames(), 2u);
}

// Frames kept from the machine come back whole, whatever changed its memory in between: the
// program, a write from outside (the debugger), a memory made anew (XO-Chip's start, a load).
TEST(StateHistory, CapturedFramesComeBackWhole)
{
    Chip8 machine;
    startProgram(machine, Chip8Types::MCHIP8);
    StateHistory history;
    std::vector<std::vector<uint8_t>> frames;
    const std::vector<std::function<void()>> between = {
        [&] { run(machine, 50); },
        [&] { machine.writeMemB(0x3FFF, 0xA5); machine.writeMemB(machine.getMemorySize() - 1, 0x5A); },
        [&] { run(machine, 50); },
        [&] { startProgram(machine, Chip8Types::XOCHIP); },
        [&] { run(machine, 30); },
        [&] { machine.writeMemB(0xFFFF, 1); },
        [&] { startProgram(machine, Chip8Types::CHIP8); },
        [&] { machine.writeMemB(0x250, 0x77); },
        [&] { startProgram(machine, Chip8Types::CHIP8); }, // loaded again: the same size, other bytes
        [] {},
    };
    for (const auto& change : between) {
        change();
        frames.push_back(capture(machine));
        history.capture(machine);
    }
    expectHistoryHolds(history, frames);
}

// Rewinding k frames gives back the states of those frames, and running k frames from there
// comes to the state before the rewind.
TEST(StateHistory, RewindThenRunAgainIsDeterministic)
{
    for (Chip8Types type : {Chip8Types::CHIP8, Chip8Types::MCHIP8}) {
        SCOPED_TRACE(static_cast<int>(type));
        Chip8 machine;
        startProgram(machine, type);
        StateHistory history;
        std::vector<std::vector<uint8_t>> frames;
        auto frame = [&] {
            run(machine, 21);
            frames.push_back(capture(machine));
            history.capture(machine); // as the session keeps its frames
        };
        for (int n = 0; n < 120; ++n)
            frame();
        const size_t k = 45;
        std::string error;
        for (size_t back = 1; back <= k; ++back) {
            ASSERT_TRUE(history.stepBack());
            const auto& state = history.newest();
            ASSERT_TRUE(machine.restoreState(state.data(), state.size(), error)) << error;
            ASSERT_EQ(frames[frames.size() - 1 - back], capture(machine));
        }
        const std::vector<uint8_t> before = frames.back();
        frames.resize(frames.size() - k);
        for (size_t n = 0; n < k; ++n)
            frame();
        EXPECT_EQ(before, frames.back());
    }
}

} // namespace
