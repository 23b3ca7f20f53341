// The library's catalogue and the scan of the player's own folders.
#include "engine/LibraryCatalogue.h"
#include "engine/RomFolderScan.h"

#include "core/ProgramDatabase.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

std::string bytes(std::initializer_list<unsigned char> values)
{
    return std::string(values.begin(), values.end());
}

std::vector<CatalogueEntry> builtInEntries()
{
    std::vector<CatalogueEntry> entries;
    for (const LibraryProgram& program : ProgramLibrary::builtIn().programs())
        entries.push_back(catalogueEntry(program));
    return entries;
}

std::vector<std::string> keys(const std::vector<CatalogueEntry>& entries, const std::vector<size_t>& picked)
{
    std::vector<std::string> out;
    for (size_t i : picked)
        out.push_back(entries[i].key);
    return out;
}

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

class RomFolderScanTest : public ::testing::Test {
protected:
    std::string root;
    void SetUp() override
    {
        char pattern[] = "/tmp/brixo-scan-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        root = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + root + "'").c_str()); }
    void write(const std::string& relative, const std::string& bytes)
    {
        const std::string path = root + "/" + relative;
        std::system(("mkdir -p \"$(dirname '" + path + "')\"").c_str());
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
    EXPECT_EQ(entries[neat[0]].key, "superneatboy");
    EXPECT_EQ(entries[neat[0]].platform, "XO-CHIP");

    query.search = "earnest"; // an author
    const size_t byAuthor = selectEntries(entries, query).size();
    EXPECT_GT(byAuthor, 5u);
    query.platform = "XO-CHIP";
    const std::vector<size_t> xo = selectEntries(entries, query);
    EXPECT_LT(xo.size(), byAuthor);
    for (size_t i : xo)
        EXPECT_EQ(entries[i].platform, "XO-CHIP");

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
    const std::vector<CatalogueEntry> entries = {entry("c", "Cave", "2016"), entry("a", "alpha", ""),
                                                 entry("b", "Bravo", "2014", "SCHIP"), entry("d", "Delta", "2016")};
    CatalogueQuery query;
    EXPECT_EQ(keys(entries, selectEntries(entries, query)), (std::vector<std::string>{"a", "b", "c", "d"}));
    query.ascending = false;
    EXPECT_EQ(keys(entries, selectEntries(entries, query)), (std::vector<std::string>{"d", "c", "b", "a"}));
    query.sortBy = CatalogueColumn::Year; // ties stay in title order, the empty year last
    EXPECT_EQ(keys(entries, selectEntries(entries, query)), (std::vector<std::string>{"c", "d", "b", "a"}));
    query.ascending = true;
    EXPECT_EQ(keys(entries, selectEntries(entries, query)), (std::vector<std::string>{"b", "c", "d", "a"}));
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
    write("games/schip/b.SC8", bytes({0x00, 0xFF, 0x12, 0x00}));
    write("games/noext", bytes({0x12, 0x00}));
    write("games/photo.jpg", std::string(5000, 'x'));
    write("games/huge.bin", std::string(70000, 'x'));
    write("games/empty.ch8", "");
    ASSERT_EQ(::mkfifo((root + "/games/pipe.ch8").c_str(), 0644), 0);
    ASSERT_EQ(::symlink(root.c_str(), (root + "/games/loop").c_str()), 0); // a folder reached twice
    ASSERT_EQ(::symlink((root + "/gone.ch8").c_str(), (root + "/dangling.ch8").c_str()), 0);

    RomHashCache cache;
    ScanProgress last;
    const std::vector<ScannedRom> roms = scanRomFolders({root + "/"}, cache, [&](const ScanProgress& p) { last = p; });
    EXPECT_EQ(paths(roms), (std::vector<std::string>{"a.ch8", "games/noext", "games/schip/b.SC8"}));
    ASSERT_EQ(roms.size(), 3u);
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
    ASSERT_TRUE(cache.save(root + "/cache", error)) << error;
    std::ofstream(root + "/cache", std::ios::app) << "damaged line\n" << std::string(40, 'f') << " 1 2 relative/path\n";
    RomHashCache again;
    again.load(root + "/cache");
    EXPECT_EQ(again.size(), 2u);
    scanRomFolders({root + "/roms"}, again, record);
    EXPECT_EQ(progress.filesRead, 0u);
    EXPECT_EQ(progress.romsFound, 2u);

    write("roms/b.ch8", bytes({0x12, 0x00, 0x00, 0xE0})); // changed
    ::unlink((root + "/roms/a.ch8").c_str()); // gone
    const std::vector<ScannedRom> roms = scanRomFolders({root + "/roms"}, again, record);
    EXPECT_EQ(progress.filesRead, 1u);
    ASSERT_EQ(paths(roms), std::vector<std::string>{"roms/b.ch8"});
    EXPECT_EQ(roms[0].sha1, sha1Hex("\x12\x00\x00\xE0", 4));
    again.keepOnly(roms);
    EXPECT_EQ(again.size(), 1u);

    std::atomic<bool> cancel{true};
    EXPECT_TRUE(scanRomFolders({root + "/roms"}, again, {}, &cancel).empty());
}

TEST(RomFolderScan, TellsRomsByTheirNamesAndSizes)
{
    const struct {
        const char* name;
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
