// Program images a user may open by mistake, loaded by the machine itself: each is either
// taken and runs without bringing the machine down, or refused with the machine unchanged.
#include "core/Chip8.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace brixo;

namespace {

const unsigned MIB16 = 16u * 1024u * 1024u;

std::string tempDir()
{
    static std::string dir;
    if (dir.empty()) {
        char pattern[] = "/tmp/brixo-badrom-XXXXXX";
        dir = mkdtemp(pattern);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        });
    }
    return dir;
}

std::string writeFile(const std::string& name, const std::vector<unsigned char>& bytes)
{
    const std::string path = tempDir() + "/" + name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return path;
}

std::string sizedFile(const std::string& name, off_t size)
{
    const std::string path = tempDir() + "/" + name;
    const int fd = open(path.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0644);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(ftruncate(fd, size), 0);
    // A recognisable first instruction, so a refused load can be told from a taken one.
    const unsigned char first[2] = {0x6A, 0x42};
    EXPECT_EQ(pwrite(fd, first, 2, 0), 2);
    close(fd);
    return path;
}

// Standard output goes to /dev/null while it lives: random programs print a trace for every
// fault they make.
class QuietStdout {
public:
    QuietStdout()
    {
        std::fflush(stdout);
        saved = dup(1);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        close(null);
    }
    ~QuietStdout()
    {
        std::fflush(stdout);
        dup2(saved, 1);
        close(saved);
    }

private:
    int saved;
};

// What the rest of the program may rely on after every step, whatever the program did.
void expectConsistent(Chip8& m)
{
    ScreenPicture picture;
    m.copyPicture(picture);
    ASSERT_EQ(picture.data.size(), size_t(m.getWidth()) * m.getHeight() * (m.getType() == Chip8Types::MCHIP8 ? 4u : 1u));
    ASSERT_LE(m.getStackDepth(), Chip8::MAX_STACK_DEPTH);
    if (m.getSoundBufferSize() > 0) {
        ASSERT_NE(m.getSoundBuffer(), nullptr);
    }
}

// A small program of our own, to tell "unchanged" from "replaced".
void loadKnownProgram(Chip8& m)
{
    const char program[] = {0x12, 0x00, 0x55, 0x66};
    m.load(program, sizeof program);
    m.SetSyncClockToOriginal(false);
}

struct Snapshot {
    bool loaded;
    uint32_t memorySize, pc;
    unsigned char first, third;
    explicit Snapshot(Chip8& m)
        : loaded(m.loaded()), memorySize(m.getMemorySize()), pc(m.getPC()), first(m.readMemB(0x200)),
          third(m.readMemB(0x202))
    {
    }
    bool operator==(const Snapshot& o) const
    {
        return loaded == o.loaded && memorySize == o.memorySize && pc == o.pc && first == o.first && third == o.third;
    }
};

TEST(BadRom, EmptyImageIsTakenAndRunsAsZeros)
{
    Chip8 m;
    ASSERT_TRUE(m.loadGame(writeFile("empty.ch8", {}).c_str()));
    EXPECT_EQ(m.getMemorySize(), 0x1200u);
    m.SetSyncClockToOriginal(false);
    QuietStdout quiet;
    for (int i = 0; i < 5000; ++i)
        m.execute(0.5);
    expectConsistent(m);
    EXPECT_TRUE(m.isRunning());
}

// Images at and past the size limit, a directory, a missing file: refused ones leave the
// machine exactly as it was.
TEST(BadRom, SizeLimitDirectoryAndMissingFile)
{
    struct Case {
        const char* what;
        std::string path;
        bool taken;
    };
    const std::string dir = tempDir() + "/folder.ch8";
    mkdir(dir.c_str(), 0755);
    const Case cases[] = {
        {"16 MiB", sizedFile("limit.ch8", MIB16), true},
        {"16 MiB + 1", sizedFile("huge.ch8", MIB16 + 1), false},
        {"far too large", sizedFile("giant.ch8", off_t(1) << 33), false},
        {"directory", dir, false},
        {"missing", tempDir() + "/missing.ch8", false},
        {"empty path", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Chip8 m;
        loadKnownProgram(m);
        const Snapshot before(m);
        EXPECT_EQ(m.loadGame(c.path.c_str()), c.taken);
        if (c.taken) {
            EXPECT_EQ(m.getMemorySize(), MIB16 + 0x1200u);
            EXPECT_EQ(m.readMemB(0x200), 0x6A);
            m.execute(0.5);
            EXPECT_EQ(m.getV(0xA), 0x42);
        } else {
            EXPECT_TRUE(Snapshot(m) == before);
        }
        std::remove(c.path.c_str());
    }
    rmdir(dir.c_str());
}

// Without read permission. Tests run as root here, where permissions do not stop reading:
// the load is then tried in a child process that has given up root (user "nobody").
TEST(BadRom, FileWithoutReadPermissionIsRefused)
{
    const std::string path = writeFile("secret.ch8", {0x6A, 0x01, 0x12, 0x00});
    chmod(tempDir().c_str(), 0755);
    chmod(path.c_str(), 0000);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(3);
        Chip8 m;
        loadKnownProgram(m);
        const Snapshot before(m);
        const bool taken = m.loadGame(path.c_str());
        _exit(taken ? 1 : (Snapshot(m) == before ? 0 : 2));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3)
        GTEST_SKIP() << "cannot give up root here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the unreadable file was loaded; 2: the machine changed";
    chmod(path.c_str(), 0644);
    std::remove(path.c_str());
}

// Whether the next instruction copies thousands of bytes from outside memory (a digitised
// sound or a MegaChip sprite whose data lies past the end): each such byte prints the whole
// trace, which takes minutes for the 16 million samples a sound may announce. Random runs stop
// before such an instruction; they are about crashes, not about that cost.
bool nextCopiesFromOutsideMemory(Chip8& m)
{
    const uint32_t pc = m.getPC(), size = m.getMemorySize();
    if (pc + 1 >= size)
        return false;
    const unsigned op = m.readMemS(pc);
    unsigned long first = m.getI(), count = 0;
    if ((op & 0xFF00) == 0x0600) {
        count = (unsigned long)m.readMemS(first + 2) * 256 + m.readMemB(first + 4);
        first += 10;
    } else if ((op & 0xF000) == 0xD000 && m.getType() == Chip8Types::MCHIP8) {
        count = (unsigned long)(m.getSpriteWidth() ? m.getSpriteWidth() : 256) *
                (m.getSpriteHeight() ? m.getSpriteHeight() : 256);
    }
    return first + count > size + 1000ul;
}

std::vector<unsigned char> noise(std::mt19937& rnd, unsigned length)
{
    std::vector<unsigned char> bytes(length);
    for (auto& b : bytes)
        b = static_cast<unsigned char>(rnd());
    return bytes;
}

// 20000 steps with random keys, the machine checked every 97 steps and at the end; with
// `untilOutsideCopy`, up to an instruction that would copy from outside memory.
void runNoise(Chip8& m, std::mt19937& rnd, bool untilOutsideCopy)
{
    m.SetSyncClockToOriginal(false);
    QuietStdout quiet;
    for (int step = 0; step < 20000; ++step) {
        if (step % 1000 == 0)
            m.setKey(static_cast<unsigned char>(rnd() & 15), (rnd() & 1) != 0);
        if (untilOutsideCopy && nextCopiesFromOutsideMemory(m))
            break;
        m.execute(0.5);
        if (step % 97 == 0)
            expectConsistent(m);
    }
    expectConsistent(m);
}

// Random bytes of several sizes run for a long while: the program switches machine types,
// draws, plays sounds and faults as it likes, and the machine stays consistent.
TEST(BadRom, RandomBytesRunWithoutBringingTheMachineDown)
{
    std::mt19937 rnd(20261220);
    for (unsigned length : {1u, 97u, 4096u, 65536u}) {
        for (int seed = 0; seed < 5; ++seed) {
            SCOPED_TRACE(testing::Message() << length << " bytes, run " << seed);
            const std::vector<unsigned char> bytes = noise(rnd, length);
            Chip8 m;
            ASSERT_TRUE(m.loadGame(writeFile("noise.ch8", bytes).c_str()));
            runNoise(m, rnd, true);
            if (m.getSoundRefresh() && m.getSoundState() == Chip8SoundState::SOUND_PLAY) {
                unsigned sum = 0;
                for (unsigned i = 0; i < m.getSoundBufferSize(); ++i)
                    sum += m.getSoundBuffer()[i];
                (void)sum;
            }
        }
    }
}

// The same on XO-Chip: its planes, ranges, four-byte loads and pattern loads on random bytes,
// including images that fill its 64 KiB and one larger.
TEST(BadRom, RandomBytesRunOnXoChipWithoutBringingTheMachineDown)
{
    std::mt19937 rnd(20261221);
    for (unsigned length : {1u, 97u, 4096u, 65024u, 70000u}) {
        for (int seed = 0; seed < 5; ++seed) {
            SCOPED_TRACE(testing::Message() << length << " bytes, run " << seed);
            const std::vector<unsigned char> bytes = noise(rnd, length);
            Chip8 m;
            ASSERT_TRUE(m.loadGame(writeFile("noise.ch8", bytes).c_str()));
            m.startXoChip();
            ASSERT_GE(m.getMemorySize(), 0x10000u);
            ASSERT_EQ(m.readMemB(0x200 + length - 1), bytes.back());
            runNoise(m, rnd, false);
            EXPECT_EQ(m.getType(), Chip8Types::XOCHIP);
        }
    }
}

} // namespace
