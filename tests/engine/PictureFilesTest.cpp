// Where screenshots and recordings go without a dialog.
#include "engine/Folders.h"
#include "engine/PictureFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

using namespace brixo;

namespace {

// Checks how the pictures folder is chosen, how a new picture file is named and how missing
// folders are made, on real files under a throwaway home. Before each test that home is made
// afresh and the two XDG variables are cleared, so the settings of whoever runs the tests can't
// leak in. Afterwards it is deleted with all that the test wrote in it.
class PictureFilesTest : public ::testing::Test {
protected:
    std::string home;
    void SetUp() override
    {
        // mkdtemp writes the final name over the X's, so this must be a writable array.
        char pattern[] = "/tmp/brixo-pictures-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        home = pattern;
        setenv("HOME", home.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_PICTURES_DIR");
    }
    void TearDown() override { std::system(("rm -rf '" + home + "'").c_str()); }
    void userDirs(const std::string& text)
    {
        ::mkdir((home + "/.config").c_str(), 0755);
        // Opening truncates, so each call replaces the earlier text, and the temporary stream
        // closes at the end of the statement, before the folder is looked up.
        std::ofstream(home + "/.config/user-dirs.dirs") << text;
    }
};

} // namespace

TEST_F(PictureFilesTest, ThePicturesFolderIsTheDesktopsOwnOrPicturesInHome)
{
    EXPECT_EQ(picturesFolder(), home + "/Pictures"); // nothing set

    const struct {
        const char* dirs;
        std::string expected;
    } cases[] = {
        {"# written by xdg-user-dirs-update\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", home + "/Bilder"},
        {"XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n  XDG_PICTURES_DIR=\"/srv/photos\"\n", "/srv/photos"},
        {"XDG_PICTURES_DIR=\"$HOME/\"\n", home + "/Pictures"}, // the home folder itself: none set
        {"XDG_PICTURES_DIR=$HOME/Unquoted\n", home + "/Pictures"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dirs);
        userDirs(c.dirs);
        EXPECT_EQ(picturesFolder(), c.expected);
    }
    // The file still holds the unquoted line, which gave home/Pictures in the last round, so this
    // result can only come from the variable.
    setenv("XDG_PICTURES_DIR", "/mnt/shots", 1);
    EXPECT_EQ(picturesFolder(), "/mnt/shots");
}

TEST_F(PictureFilesTest, FilesAreNamedAfterTheProgramAndTheTimeAndNeverOverwritten)
{
    // The expected names hold UTC digits, so the zone is pinned to make them the same on every
    // machine.
    setenv("TZ", "UTC", 1);
    tzset();
    const std::time_t when = 1797000000; // 2026-12-11 14:40:00 UTC
    const std::string folder = home + "/Pictures";
    EXPECT_EQ(newPictureFile(folder, "/games/br8kout.ch8", when, ".png"),
              folder + "/Brixo/br8kout-2026-12-11-144000.png");
    EXPECT_EQ(newPictureFile(folder, "", when, ".gif"), folder + "/Brixo/brixo-2026-12-11-144000.gif");
    EXPECT_EQ(newPictureFile(folder, "a\nb.ch8", when, ".gif"), folder + "/Brixo/a_b-2026-12-11-144000.gif");

    std::string error;
    ASSERT_TRUE(makeFolders(folder + "/Brixo", error)) << error;
    // The plain name and -2 are both taken, so the next free one is -3; no -1 is tried.
    std::ofstream(folder + "/Brixo/br8kout-2026-12-11-144000.png") << "taken";
    std::ofstream(folder + "/Brixo/br8kout-2026-12-11-144000-2.png") << "taken";
    EXPECT_EQ(newPictureFile(folder, "br8kout.ch8", when, ".png"), folder + "/Brixo/br8kout-2026-12-11-144000-3.png");
}

TEST_F(PictureFilesTest, MakingTheFolderSaysWhichPartCouldNotBeMade)
{
    std::string error;
    EXPECT_TRUE(makeFolders(home + "/a/b/c", error)) << error;
    EXPECT_TRUE(makeFolders(home + "/a/b/c", error)) << error; // already there
    std::ofstream(home + "/file") << "x";
    // A file as the parent gives the system's own reason, while a file at the very path asked for,
    // below, gets a wording of its own.
    EXPECT_FALSE(makeFolders(home + "/file/sub", error));
    EXPECT_EQ(error, "cannot create the folder '" + home + "/file/sub' (Not a directory)");
    EXPECT_FALSE(makeFolders(home + "/file", error));
    EXPECT_EQ(error, "cannot create the folder '" + home + "/file' (a file of that name is in the way)");
}
