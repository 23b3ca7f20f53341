// The built-in program library: the bundled archive, and the registry reader on small texts.
#include "core/ProgramDatabase.h"
#include "core/ProgramLibrary.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

using namespace brixo;

namespace {

// Two tiny ROMs stand in for the archive in the parse tests. Their contents must differ, because a
// program is also looked up by the SHA-1 of its bytes.
const unsigned char romA[] = {0x00, 0xE0, 0x12, 0x00};
const unsigned char romB[] = {0x6A, 0x01, 0x12, 0x02};
// The file name without its extension is what ties a ROM to a registry entry: a.ch8 belongs to the
// entry "a".
const EmbeddedFile roms[] = {{"a.ch8", romA, sizeof romA}, {"b.ch8", romB, sizeof romB}};

} // namespace

TEST(ProgramLibrary, BundlesTheWholeArchiveEachRomTiedToItsEntryByItsBytes)
{
    const ProgramLibrary& library = ProgramLibrary::builtIn();
    ASSERT_EQ(library.programs().size(), 101u);
    EXPECT_TRUE(library.missing().empty());
    for (const LibraryProgram& program : library.programs()) {
        SCOPED_TRACE(program.name);
        ASSERT_GT(program.size, 0u);
        // The digest is computed afresh from the bundled bytes, so an entry paired with another
        // program's ROM fails here.
        EXPECT_EQ(program.sha1, sha1Hex(program.data, program.size));
        // Addresses are compared, not contents: the lookup must return this very element, so a
        // second entry under the same name would show up.
        EXPECT_EQ(library.findByName(program.name), &program);
        EXPECT_FALSE(program.title.empty());
        EXPECT_TRUE(program.platform == "chip8" || program.platform == "schip" || program.platform == "xochip");
    }
    // The same bytes found from anywhere: by their SHA-1, in either case.
    const LibraryProgram* title = library.findByName("octojam1title");
    // A fatal check, since the lines below dereference the pointer.
    ASSERT_NE(title, nullptr);
    std::string upper = title->sha1;
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(library.findBySha1(upper), title);
    EXPECT_EQ(title->options.tickrate, 7u);
    EXPECT_EQ(title->options.fillColor, "#FFAA00");
    EXPECT_EQ(title->year(), "2014");

    std::ifstream licence(std::string(BRIXO_LIBRARY_DIR) + "/LICENSE.md");
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration. If the file can't be opened the text is empty, and the search below fails the
    // test.
    const std::string text((std::istreambuf_iterator<char>(licence)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("Creative Commons 0"), std::string::npos);
}

TEST(ProgramLibrary, ReadsAuthorsOptionsInEveryFormTheRegistryWritesThem)
{
    ProgramLibrary library;
    std::string error;
    // Numbers come both bare (15) and as text ("500"), and flags as 1, 0 or true. "gone" has no
    // ROM among the two given, which must not fail the parse: the entry only moves to the missing
    // list.
    ASSERT_TRUE(library.parse(R"({
        "a": {"title": "A", "authors": ["X", "Y"], "platform": "xochip", "release": "2020-10-31",
              "options": {"tickrate": "500", "shiftQuirks": 1, "clipQuirks": true, "vBlankQuirks": 0,
                          "backgroundColor": "lavender", "fillColor2": "#F0F", "fontStyle": "octo",
                          "screenRotation": 90, "touchInputMode": "none"}},
        "b": {"title": "B", "platform": "chip8", "options": {"tickrate": 15, "maxSize": "3584"}},
        "gone": {"title": "No ROM", "platform": "chip8"}
    })", roms, 2, error)) << error;
    ASSERT_EQ(library.programs().size(), 2u);
    ASSERT_EQ(library.missing(), std::vector<std::string>{"gone"});

    const LibraryProgram& a = *library.findByName("a");
    // The parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(a.authors, (std::vector<std::string>{"X", "Y"}));
    EXPECT_EQ(a.options.tickrate, 500u);
    // The whole map is compared, so a flag the entry doesn't mention must stay out of it instead
    // of appearing as false.
    EXPECT_EQ(a.options.quirkFlags, (std::map<std::string, bool>{{"shiftQuirks", true}, {"clipQuirks", true},
                                                                  {"vBlankQuirks", false}}));
    EXPECT_EQ(a.options.backgroundColor, "lavender");
    EXPECT_EQ(a.options.fillColor2, "#F0F");
    EXPECT_EQ(a.options.fontStyle, "octo");
    EXPECT_EQ(a.options.screenRotation, 90);
    EXPECT_EQ(a.sha1, sha1Hex(romA, sizeof romA));
    EXPECT_EQ(library.findBySha1(sha1Hex(romB, sizeof romB)), library.findByName("b"));
    EXPECT_EQ(library.findByName("b")->options.maxSize, 3584u);
    EXPECT_EQ(library.findByName("b")->options.quirkFlags.size(), 0u); // absent: Octo's defaults
}

TEST(ProgramLibrary, ADamagedRegistryLeavesItEmptyAndSaysWhy)
{
    // Each reason is a fragment the error text must contain. The empty one, for text that isn't
    // JSON, is found in any string, so that case checks only the failure and the empty library.
    const struct {
        const char* name;
        const char* json;
        const char* reason;
    } cases[] = {
        {"not JSON", "{", ""},
        {"not an object", "[]", "not an object"},
        {"no title", R"({"a": {"platform": "chip8"}})", "'title' missing"},
        {"tickrate not a count", R"({"a": {"title": "A", "platform": "chip8", "options": {"tickrate": "fast"}}})",
         "a.options.tickrate"},
        {"flag not a flag", R"({"a": {"title": "A", "platform": "chip8", "options": {"clipQuirks": "yes"}}})",
         "clipQuirks"},
        {"authors not a list", R"({"a": {"title": "A", "platform": "chip8", "authors": "X"}})", "'authors'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramLibrary library;
        std::string error;
        EXPECT_FALSE(library.parse(c.json, roms, 2, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_TRUE(library.programs().empty());
        // The ROM for "a" is supplied and some cases fail only at its options, after a valid
        // title, so this also shows that no half-read entry stays behind.
        EXPECT_EQ(library.findByName("a"), nullptr);
    }
}
