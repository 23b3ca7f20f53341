// What the library keeps in the settings: the player's folders and the programs played.
#include "ConfigTestSupport.h"

#include <string>

using namespace brixo;

using LibrarySettingsTest = ConfigStoreFixture;

TEST_F(LibrarySettingsTest, FoldersAndPlaysAreWrittenAtOnceAndSurviveANewStart)
{
    const std::string a(40, 'a'), b(40, 'b');
    {
        auto config = start();
        wxArrayString folders;
        folders.Add("/roms/mine");
        folders.Add("/media/usb/chip8 games");
        config->setLibraryFolders(folders);
        config->recordPlay(a, 1000);
        config->recordPlay(b, 1500);
        config->recordPlay(a, 2000);
        config->recordPlay("not a sha1", 3000);
        // No saveConfig: each is written when it happens.
    }
    writeStoreFile(readStoreFile() + "[Plays]\n" + std::string(40, 'c') + "=damaged\n" + std::string(40, 'd') +
                   "=0 5\n");
    auto config = start();
    const wxArrayString folders = config->getLibraryFolders();
    ASSERT_EQ(folders.size(), 2u);
    EXPECT_EQ(folders[0], "/roms/mine");
    EXPECT_EQ(folders[1], "/media/usb/chip8 games");
    const PlayRecords plays = config->getPlays();
    ASSERT_EQ(plays.size(), 2u); // the damaged and the never played are passed over
    EXPECT_EQ(plays.at(a).count, 2u);
    EXPECT_EQ(plays.at(a).last, 2000);
    EXPECT_EQ(plays.at(b).count, 1u);

    // A folder taken out; a save of the other settings keeps what the library stored.
    config->setLibraryFolders(wxArrayString(1, &folders[1]));
    config->saveConfig("General");
    auto again = start();
    EXPECT_EQ(again->getLibraryFolders(), wxArrayString(1, &folders[1]));
    EXPECT_EQ(again->getPlays().at(a).count, 2u);
}
