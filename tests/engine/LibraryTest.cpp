// The library's catalogue and the scan of the player's own folders.
#include "engine/LibraryCatalogue.h"
#include "engine/LibraryScanner.h"
#include "engine/RomFolderScan.h"

#include "core/ProgramDatabase.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>

using namespace brixo;

namespace {

// Takes a list because ROM bytes contain zeros: a string made from a plain literal such as
// "\x00\xE0" would end at the first one.
std::string bytes(std::initializer_list<unsigned char> values)
{
    return std::string(values.begin(), values.end());
}

// Keeps the library's order, so entry 0 is the program that programs().front() returns; the folder
// ROM test relies on that.
std::vector<CatalogueEntry> builtInEntries()
{
    std::vector<CatalogueEntry> entries;
    for (const LibraryProgram& program : ProgramLibrary::builtIn().programs())
        entries.push_back(catalogueEntry(program));
    return entries;
}

// selectEntries returns indices into the entries, not copies. This turns them into keys, in the
// same order, so a test can compare a whole sorted list.
std::vector<std::string> keys(const std::vector<CatalogueEntry>& entries, const std::vector<size_t>& picked)
{
    std::vector<std::string> out;
    for (size_t i : picked)
        out.push_back(entries[i].key);
    return out;
}

// Sets only what the sorting tests need; the SHA-1 and the plays keep their defaults until a test
// fills them in.
CatalogueEntry entry(const std::string& key, const std::string& title, const std::string& year,
                     const std::string& platform = "CHIP-8")
{
    CatalogueEntry e;
    e.key = key;
    e.title = title;
    e.year = year;
    e.platform = platform;
    return e;
}

// Gives each test a folder of its own, with helpers that take and return paths relative to it, so
// expected lists do not depend on its random name.
class RomFolderScanTest : public ::testing::Test {
protected:
    std::string root;
    void SetUp() override
    {
        // An array, not a pointer to a literal: mkdtemp replaces the six X's in place, and root is
        // copied from the result.
        char pattern[] = "/tmp/brixo-scan-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root = pattern;
    }
    // rm removes a symbolic link itself without following it, so the link back to root made by one
    // test does no harm here.
    void TearDown() override { std::system(("rm -rf '" + root + "'").c_str()); }
    void write(const std::string& relative, const std::string& bytes)
    {
        const std::string path = root + "/" + relative;
        // Creates the parent folders first, as ofstream does not. The path stands in single quotes
        // for the shell, so names given to write must not contain one.
        std::system(("mkdir -p \"$(dirname '" + path + "')\"").c_str());
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before a scan starts. Writing to an existing path replaces its content.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::vector<std::string> paths(const std::vector<ScannedRom>& roms) const
    {
        std::vector<std::string> out;
        for (const ScannedRom& rom : roms)
            out.push_back(rom.path.substr(root.size() + 1));
        return out;
    }
};

} // namespace

TEST(LibraryCatalogue, SearchesTitlesAuthorsAndDescriptionsAndFiltersByPlatform)
{
    const std::vector<CatalogueEntry> entries = builtInEntries();
    ASSERT_EQ(entries.size(), 101u);

    CatalogueQuery query;
    query.search = "NEAT";
    const std::vector<size_t> neat = selectEntries(entries, query);
    ASSERT_FALSE(neat.empty());
    // The search ignores case: "NEAT" finds the title's text in whatever case it is written.
    EXPECT_EQ(entries[neat[0]].key, "superneatboy");
    EXPECT_EQ(entries[neat[0]].platform, "XO-CHIP");

    query.search = "earnest"; // an author
    const size_t byAuthor = selectEntries(entries, query).size();
    EXPECT_GT(byAuthor, 5u);
    // The search for the author stays set, so an entry must now pass both conditions, and the
    // result can only shrink.
    query.platform = "XO-CHIP";
    const std::vector<size_t> xo = selectEntries(entries, query);
    EXPECT_LT(xo.size(), byAuthor);
    for (size_t i : xo)
        EXPECT_EQ(entries[i].platform, "XO-CHIP");

    // Starts from an empty query again; otherwise the author search would still narrow the counts
    // below.
    query = CatalogueQuery();
    size_t total = 0;
    for (const std::string& platform : platformNames()) {
        query.platform = platform;
        total += selectEntries(entries, query).size();
    }
    EXPECT_EQ(total, 101u); // every program has one of the four platforms
    query.platform = "XO-CHIP";
    EXPECT_EQ(selectEntries(entries, query).size(), 28u);
}

TEST(LibraryCatalogue, SortsByAnyColumnEitherWayWithEmptyFieldsLast)
{
    // Listed in neither title nor year order, so an unsorted result fails. The lower-case "alpha"
    // must still come before "Bravo", which a plain byte comparison would get wrong.
    const std::vector<CatalogueEntry> entries = {entry("c", "Cave", "2016"), entry("a", "alpha", ""),
                                                 entry("b", "Bravo", "2014", "SCHIP"), entry("d", "Delta", "2016")};
    CatalogueQuery query;
    EXPECT_EQ(keys(entries, selectEntries(entries, query)), (std::vector<std::string>{"a", "b", "c", "d"}));
    query.ascending = false;
    EXPECT_EQ(keys(entries, selectEntries(entries, query)), (std::vector<std::string>{"d", "c", "b", "a"}));
    // Turning the ascending list b, c, d, a around would give a, d, c, b. Instead only the years
    // are reversed: Cave and Delta, both 2016, keep their title order.
    query.sortBy = CatalogueColumn::Year; // ties stay in title order, the empty year last
    EXPECT_EQ(keys(entries, selectEntries(entries, query)), (std::vector<std::string>{"c", "d", "b", "a"}));
    query.ascending = true;
    EXPECT_EQ(keys(entries, selectEntries(entries, query)), (std::vector<std::string>{"b", "c", "d", "a"}));
    // Three entries share CHIP-8 and follow by title; SCHIP comes after them.
    query.sortBy = CatalogueColumn::Platform;
    EXPECT_EQ(keys(entries, selectEntries(entries, query)), (std::vector<std::string>{"a", "c", "d", "b"}));

    EXPECT_EQ(platformName("superchip"), "SCHIP");
    EXPECT_EQ(platformName("megachip8"), "MegaChip");
    EXPECT_EQ(platformName("xochip"), "XO-CHIP");
    EXPECT_EQ(platformName("originalChip8"), "CHIP-8");
}

TEST_F(RomFolderScanTest, FindsRomsInNestedFoldersAndPassesOverEverythingElse)
{
    write("a.ch8", bytes({0x00, 0xE0}));
    // The extension counts in upper case too.
    write("games/schip/b.SC8", bytes({0x00, 0xFF, 0x12, 0x00}));
    // Without an extension two bytes are enough here, while the table of names and sizes below
    // shows one byte refused.
    write("games/noext", bytes({0x12, 0x00}));
    write("games/photo.jpg", std::string(5000, 'x'));
    write("games/huge.bin", std::string(70000, 'x'));
    write("games/empty.ch8", "");
    // Has a ROM's extension but is no regular file; reading it could block the scan.
    ASSERT_EQ(::mkfifo((root + "/games/pipe.ch8").c_str(), 0644), 0);
    // Following this link without noticing the repeat would lead back through games/loop again and
    // again and list the ROMs more than once.
    ASSERT_EQ(::symlink(root.c_str(), (root + "/games/loop").c_str()), 0); // a folder reached twice
    ASSERT_EQ(::symlink((root + "/gone.ch8").c_str(), (root + "/dangling.ch8").c_str()), 0);

    RomHashCache cache;
    ScanProgress last;
    // The trailing slash must not show in the results: a doubled slash would leave "/a.ch8" after
    // paths cuts off root. The callback keeps only the latest progress, so last holds the final
    // counts.
    const std::vector<ScannedRom> roms = scanRomFolders({root + "/"}, cache, [&](const ScanProgress& p) { last = p; });
    EXPECT_EQ(paths(roms), (std::vector<std::string>{"a.ch8", "games/noext", "games/schip/b.SC8"}));
    ASSERT_EQ(roms.size(), 3u);
    // The length is passed because the data starts with a zero byte.
    EXPECT_EQ(roms[0].sha1, sha1Hex("\x00\xE0", 2));
    EXPECT_EQ(last.romsFound, 3u);
    EXPECT_EQ(last.filesRead, 3u); // none but the ROMs were read
    EXPECT_EQ(cache.size(), 3u);
}

TEST_F(RomFolderScanTest, ASecondScanReadsOnlyWhatChangedAndForgetsWhatWentAway)
{
    write("roms/a.ch8", bytes({0x00, 0xE0}));
    write("roms/b.ch8", bytes({0x12, 0x00}));
    RomHashCache cache;
    ScanProgress progress;
    const auto record = [&](const ScanProgress& p) { progress = p; };
    scanRomFolders({root + "/roms"}, cache, record);
    EXPECT_EQ(progress.filesRead, 2u);

    // Saved and loaded, as between two starts of the program.
    std::string error;
    // The cache file lies beside roms, not in it, so the scans here never meet it as a candidate.
    ASSERT_TRUE(cache.save(root + "/cache", error)) << error;
    // Neither added line may be loaded: the first has no valid form, and the second has a
    // well-formed hash but a path that is not absolute. The size stays at the two saved entries.
    std::ofstream(root + "/cache", std::ios::app) << "damaged line\n" << std::string(40, 'f') << " 1 2 relative/path\n";
    RomHashCache again;
    again.load(root + "/cache");
    EXPECT_EQ(again.size(), 2u);
    scanRomFolders({root + "/roms"}, again, record);
    EXPECT_EQ(progress.filesRead, 0u);
    EXPECT_EQ(progress.romsFound, 2u);

    // The file grows from two bytes to four, so it differs in size even if both writes get the
    // same time stamp.
    write("roms/b.ch8", bytes({0x12, 0x00, 0x00, 0xE0})); // changed
    ::unlink((root + "/roms/a.ch8").c_str()); // gone
    const std::vector<ScannedRom> roms = scanRomFolders({root + "/roms"}, again, record);
    // The counts are of this scan alone: two reads in the first, none in the second, one now.
    EXPECT_EQ(progress.filesRead, 1u);
    ASSERT_EQ(paths(roms), std::vector<std::string>{"roms/b.ch8"});
    EXPECT_EQ(roms[0].sha1, sha1Hex("\x12\x00\x00\xE0", 4));
    // Drops the entries whose files are not among the ROMs just found, here that of a.ch8.
    again.keepOnly(roms);
    EXPECT_EQ(again.size(), 1u);

    // Set before the scan starts, so nothing is returned though b.ch8 is still there. An empty
    // result of a cancelled scan therefore does not mean an empty folder, and passing it to
    // keepOnly would forget every hash.
    std::atomic<bool> cancel{true};
    EXPECT_TRUE(scanRomFolders({root + "/roms"}, again, {}, &cancel).empty());
}

TEST(RomFolderScan, TellsRomsByTheirNamesAndSizes)
{
    const struct {
        const char* name;
        // The limits depend on the name. One byte is enough for .ch8 but not without an extension;
        // two million bytes pass as .mc8, while 65025 are too many for .bin. A leading dot, as in
        // ".hidden", does not start an extension.
        uint64_t size;
        bool rom;
    } cases[] = {
        {"x.ch8", 1, true},    {"x.XO8", 60000, true},    {"x.mc8", 2000000, true}, {"x.c8", 100, true},
        {"x.ch8", 0, false},   {"x", 246, true},          {"x.rom", 3584, true},    {"x.bin", 65025, false},
        {"x", 1, false},       {"notes.txt", 100, false}, {"x.png", 300, false},    {".hidden", 100, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mayBeRom(c.name, c.size), c.rom) << c.name << " " << c.size;
}

TEST(LibraryCatalogue, SortsPlaysAsNumbersAndShowsThePlayedOnesTheLatestFirst)
{
    std::vector<CatalogueEntry> entries = {entry("a", "A", ""), entry("b", "B", ""), entry("c", "C", ""),
                                           entry("d", "D", "")};
    const char* sha1s[] = {"1", "2", "3", "4"};
    for (size_t i = 0; i < entries.size(); ++i)
        entries[i].sha1 = sha1s[i];
    // 10 plays against 9: numbers, not texts; "d" was never played.
    applyPlays(entries, {{"1", {9, 300}}, {"2", {10, 100}}, {"3", {1, 200}}, {"elsewhere", {5, 5}}});
    // Plays are matched to entries by SHA-1; the one for "elsewhere" matches no entry and is
    // passed over.
    EXPECT_EQ(entries[1].plays, 10u);
    EXPECT_EQ(entries[3].plays, 0u);

    CatalogueQuery query;
    query.sortBy = CatalogueColumn::Plays;
    query.ascending = false;
    // As texts "9" would sort above "10" and put a first.
    EXPECT_EQ(keys(entries, selectEntries(entries, query)), (std::vector<std::string>{"b", "a", "c", "d"}));
    query.ascending = true;
    // An entry never played counts as an empty field and stays last, although zero is the smallest
    // number.
    EXPECT_EQ(keys(entries, selectEntries(entries, query)), (std::vector<std::string>{"c", "a", "b", "d"}));
    // Leaves d out altogether; the others then follow by their last play, 300, 200 and 100.
    query.playedOnly = true;
    query.sortBy = CatalogueColumn::LastPlayed;
    query.ascending = false;
    EXPECT_EQ(keys(entries, selectEntries(entries, query)), (std::vector<std::string>{"a", "c", "b"}));
}

TEST(LibraryCatalogue, FolderRomsShowWhatTheArchiveOrTheDatabaseKnowsElseTheirNamesAndAGuess)
{
    const LibraryProgram& program = ProgramLibrary::builtIn().programs().front();
    const std::string listedSha1(40, 'a'), unknownSha1(40, 'b');
    // The first text lists the programs, the second maps each SHA-1 to a program's index in that
    // list: 0 is "Listed".
    const ProgramDatabase database = ProgramDatabase::fromJson(
        R"([{"title": "Listed", "authors": ["Ann", "Bo"], "roms": {")" + listedSha1 +
            R"(": {"platforms": ["superchip"]}}}])",
        R"({")" + listedSha1 + R"(": 0})");
    std::vector<CatalogueEntry> entries = builtInEntries();
    // The last field is the platform guessed by the scan. For listed.ch8 it says chip8 while the
    // database says superchip, so the SCHIP expected below shows that the database wins over the
    // guess.
    const std::vector<ScannedRom> roms = {{"/roms/copy.ch8", program.size, 1, program.sha1, "chip8"},
                                          {"/roms/listed.ch8", 10, 1, listedSha1, "chip8"},
                                          {"/roms/deep/mine.bin", 10, 1, unknownSha1, "xochip"}};
    setFolderRoms(entries, roms, ProgramLibrary::builtIn(), database);

    // The copy of a built-in program is that program's entry, which names the file.
    ASSERT_EQ(entries.size(), 103u);
    // Only two of the three ROMs add an entry, 101 + 2 = 103, because the first has the SHA-1 of a
    // program already there.
    EXPECT_EQ(entries[0].copies, std::vector<std::string>{"/roms/copy.ch8"});
    // A reference into the vector, like mine below: neither may be used after the next
    // setFolderRoms, which changes the entries.
    const CatalogueEntry& listed = entries[101];
    EXPECT_EQ(listed.key, "/roms/listed.ch8");
    EXPECT_EQ(listed.title, "Listed");
    EXPECT_EQ(listed.authors, "Ann, Bo");
    EXPECT_EQ(listed.platform, "SCHIP");
    EXPECT_FALSE(listed.platformGuessed);
    const CatalogueEntry& mine = entries[102];
    // With no known title the file name stands in, without its folders.
    EXPECT_EQ(mine.title, "mine.bin");
    EXPECT_EQ(mine.platform, "XO-CHIP");
    EXPECT_TRUE(mine.platformGuessed);
    EXPECT_EQ(mine.program, nullptr);

    // A later scan replaces the folders' entries and copies.
    setFolderRoms(entries, {roms[2]}, ProgramLibrary::builtIn(), database);
    // The 101 built-in entries stay and one folder ROM is added; keeping the earlier ones would
    // give more.
    ASSERT_EQ(entries.size(), 102u);
    EXPECT_TRUE(entries[0].copies.empty());
    EXPECT_EQ(entries[101].key, "/roms/deep/mine.bin");
}

TEST(RomFolderScan, GuessesThePlatformFromTheInstructions)
{
    const struct {
        const char* name;
        // The programs are complete: most end in a jump, such as 0x1202 at address 0x202, which
        // jumps to itself. In the third, F000 takes the next two bytes, 0x1234, as its operand, so
        // they must not be read as a jump. The last holds only 00E0, which plain CHIP-8 has too,
        // so there the name decides.
        std::string bytes;
        const char* platform;
    } cases[] = {
        {"a.ch8", bytes({0x00, 0xE0, 0x12, 0x00}), "chip8"},
        {"a.ch8", bytes({0x00, 0xFF, 0x12, 0x02}), "schip"},
        {"a.ch8", bytes({0xF0, 0x00, 0x12, 0x34, 0x12, 0x04}), "xochip"},
        {"a.ch8", bytes({0x00, 0x11, 0x12, 0x02}), "megachip8"}, // switches MegaChip on first
        {"a.MC8", bytes({0x00, 0xE0}), "megachip8"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(guessedPlatformId(c.name, reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()),
                  c.platform)
            << c.platform;
}

TEST_F(RomFolderScanTest, PassesOverFilesThatCantBeReadOrGoAwayDuringTheScan)
{
    write("a.ch8", bytes({0x00, 0xE0}));
    write("locked.ch8", bytes({0x00, 0xE0}));
    write("soon-gone.ch8", bytes({0x12, 0x00}));
    // Takes away all permissions, so an ordinary user can list the file but not open it.
    ASSERT_EQ(::chmod((root + "/locked.ch8").c_str(), 0), 0);
    const bool locked = ::access((root + "/locked.ch8").c_str(), R_OK) != 0; // root reads it all the same
    RomHashCache cache;
    ScanProgress last;
    // Listed first, then gone before it is read.
    const std::vector<ScannedRom> roms = scanRomFolders({root}, cache, [&](const ScanProgress& p) {
        // A report with nothing looked at yet comes after the folders are listed and before the
        // first read. Deleting the file there makes it a candidate that is gone when its turn
        // comes.
        if (p.looked == 0)
            ::unlink((root + "/soon-gone.ch8").c_str());
        last = p;
    });
    EXPECT_EQ(last.candidates, 3u);
    // Files that fail to open count as looked at too, so the progress still reaches the number of
    // candidates.
    EXPECT_EQ(last.looked, 3u);
    EXPECT_EQ(paths(roms), locked ? std::vector<std::string>{"a.ch8"} : (std::vector<std::string>{"a.ch8", "locked.ch8"}));
    // A file that could not be read leaves no hash behind, so a later scan does not take it for
    // known.
    EXPECT_EQ(cache.size(), roms.size());
}

TEST_F(RomFolderScanTest, TheScannerRunsOnItsOwnThreadAndKeepsItsCacheInAFile)
{
    write("roms/a.ch8", bytes({0x00, 0xFF, 0x12, 0x02}));
    write("roms/deep/b.ch8", bytes({0x12, 0x00}));
    // The test does not create data/cache; the scanner has to make the folders when it saves, or
    // the second one would find no hashes.
    const std::string cacheFile = root + "/data/cache/rom-hashes";
    // Guards found, last and finished, which the callbacks write on the scanner's thread. All of
    // them are declared before the scanners, so they are destroyed after them.
    std::mutex mutex;
    std::condition_variable done;
    std::vector<ScannedRom> found;
    ScanProgress last;
    unsigned finished = 0;
    // Both scanners share the cache file and the results, and finished keeps counting across the
    // two: the second one's first scan is number 2.
    const auto scanner = [&] {
        return std::make_unique<LibraryScanner>(
            cacheFile,
            [&](const ScanProgress& p) {
                std::lock_guard<std::mutex> guard(mutex);
                last = p;
            },
            [&](std::vector<ScannedRom> roms) {
                std::lock_guard<std::mutex> guard(mutex);
                found = std::move(roms);
                ++finished;
                done.notify_all();
            });
    };
    // The condition is checked under the lock before waiting, so a scan that ended earlier is not
    // missed, and after each wake-up. After ten seconds it returns false and the test fails
    // instead of hanging.
    const auto waitFor = [&](unsigned count, size_t roms) {
        std::unique_lock<std::mutex> guard(mutex);
        return done.wait_for(guard, std::chrono::seconds(10), [&] { return finished >= count && found.size() == roms; });
    };

    auto first = scanner();
    first->scan({root + "/roms"});
    ASSERT_TRUE(waitFor(1, 2));
    ASSERT_EQ(paths(found), (std::vector<std::string>{"roms/a.ch8", "roms/deep/b.ch8"}));
    EXPECT_EQ(found[0].platform, "schip");
    EXPECT_EQ(last.filesRead, 2u);
    // Ends the first scanner before the next is made, so the second loads what the first one
    // saved.
    first.reset();

    // The next run of the program reads the cache, the guessed platform with it, and no file.
    auto second = scanner();
    second->scan({root + "/roms"});
    ASSERT_TRUE(waitFor(2, 2));
    EXPECT_EQ(last.filesRead, 0u);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].platform, "schip");
    EXPECT_EQ(found[0].sha1, sha1Hex("\x00\xFF\x12\x02", 4));

    // A scan that runs gives way to the next; the last one's ROMs are the last reported.
    second->scan({root});
    second->scan({root + "/roms/deep"});
    // The count alone would not do: if the scan of root ends before it gives way, it is the third
    // to finish, but it reports at least two ROMs. Asking for exactly one waits for the scan of
    // deep.
    ASSERT_TRUE(waitFor(3, 1));
    second.reset();
    EXPECT_EQ(paths(found), std::vector<std::string>{"roms/deep/b.ch8"});
}
