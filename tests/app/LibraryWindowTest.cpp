// The library window on the real main window: opened by its command, searched as typed,
// filtered by platform, sorted by a column, and a program played from it; what it remembers;
// the preview; the player's own folders; the plays it counts.
#include "FrameFixture.h"

#include "app/LibraryPreview.h"
#include "app/LibraryWindow.h"
#include "config/ConfigStore.h"
#include "core/ProgramDatabase.h"
#include "core/ProgramLibrary.h"

#include <wx/choice.h>
#include <wx/gauge.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

using namespace brixo;

using namespace testsupport;

namespace {

// Drives the library window through its own controls and checks what the list, the preview, the
// settings and the main window make of it. The helpers build wx events and hand them straight to
// the handlers, so their effect can be checked on the next line; scans, the preview's pictures and
// the machine are polled with waitUntil() instead. Each test calls useTemporaryHome() before
// createFrame(), an order to keep because settings outlive a frame: some tests destroy the frame
// and create another to see what was stored.
std::vector<std::string> column(wxListCtrl* list, int c)
{
    std::vector<std::string> texts;
    for (long row = 0; row < list->GetItemCount(); ++row)
        texts.push_back(list->GetItemText(row, c).utf8_string());
    return texts;
}

// Stands in for a click on the header of column `c`. A first click sorts by that column, and a
// second one on the same column turns the order round.
void clickColumn(wxListCtrl* list, int c)
{
    wxListEvent click(wxEVT_LIST_COL_CLICK, list->GetId());
    click.SetEventObject(list);
    click.m_col = c;
    list->GetEventHandler()->ProcessEvent(click);
}

// Sets the state and its mask to the same two flags, so the row becomes both selected and focused.
// No event is built here; callers read selected() straight afterwards.
void chooseRow(wxListCtrl* list, long row)
{
    list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

// The default type, wxEVT_CHAR_HOOK, is the one a top-level window sees before the focused control
// gets the key, so Escape works here without giving any control the focus.
void pressKey(wxWindow* window, int code, wxEventType type = wxEVT_CHAR_HOOK)
{
    wxKeyEvent key(type);
    key.m_keyCode = code;
    key.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(key);
}

// Goes through the menu command, as a user would, and serves for the first opening as well as for
// showing a hidden window again. After destroyFrame() the old pointer is dead, so call this again
// on the new frame.
LibraryWindow* openLibrary(BrixoFrame* frame)
{
    sendMenuCommand(frame, frame->commandId("file.library"));
    return frame->getLibraryWindow();
}

// SetSelection() changes the choice without sending wxEVT_CHOICE, so the event is built by hand;
// without it the list would not be filtered again. Entry 0 means all platforms.
void chooseFilter(wxChoice* choice, int n)
{
    choice->SetSelection(n);
    wxCommandEvent chosen(wxEVT_CHOICE, choice->GetId());
    chosen.SetInt(n);
    choice->GetEventHandler()->ProcessEvent(chosen);
}

// Compares colour by colour; both arrays have the same type and so the same length.
bool sameColors(const ThemeColors& a, const ThemeColors& b)
{
    return std::equal(std::begin(a.color), std::end(a.color), std::begin(b.color));
}

// The entry of `key` among those the window holds, or null.
const CatalogueEntry* entryOf(LibraryWindow* library, const std::string& key)
{
    // The result points at an entry held by the window. Look it up again after a scan rather than
    // keeping it, as a change in the folders changes the entries.
    for (const CatalogueEntry& e : library->getEntries())
        if (e.key == key)
            return &e;
    return nullptr;
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // An output stream creates no directories, so the parents are made first;
    // "/deep/er/listed.ch8" needs two of them. An empty `bytes` leaves a file of length zero.
    std::system(("mkdir -p \"$(dirname '" + path + "')\"").c_str());
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// `name` must be that of a built-in program, because the result of the lookup is used without a
// check for null.
std::vector<uint8_t> builtInBytes(const std::string& name)
{
    const LibraryProgram* program = ProgramLibrary::builtIn().findByName(name);
    return std::vector<uint8_t>(program->data, program->data + program->size);
}

// A ROM no catalogue knows, SUPER-CHIP by its instructions: hires, then a jump to itself.
const std::vector<uint8_t> UnknownSchipRom = {0x00, 0xFF, 0x12, 0x02};
// One the test's database lists.
const std::vector<uint8_t> ListedRom = {0x00, 0xE0, 0x12, 0x02};

} // namespace

// Follows one program from the full list to the main window: sort, filter, search, play, reset,
// close and reopen. The steps build on each other, so the search text and the list's state carry
// over from one to the next.
TEST_F(FrameTest, LibrarySearchesFiltersSortsAndPlaysInTheMainWindow)
{
    useTemporaryHome();
    frame = createFrame();
    EXPECT_EQ(frame->commands().find("file.library")->key, (KeyChord{wxMOD_CONTROL, 'B'}));
    LibraryWindow* library = openLibrary(frame);
    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(library->IsShown());
    wxListCtrl* list = library->getList();
    // The number of built-in programs with no folder added. The counts of 103 in the tests below
    // are these 101 plus two files.
    EXPECT_EQ(list->GetItemCount(), 101);

    // Sorted by title, then by year both ways.
    std::vector<std::string> titles = column(list, 0), sorted = titles;
    // The expected order ignores case; a plain comparison of the strings would put every capital
    // letter before the small ones.
    std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
        return wxString::FromUTF8(a).CmpNoCase(wxString::FromUTF8(b)) < 0;
    });
    EXPECT_EQ(titles, sorted);
    clickColumn(list, 4);
    std::vector<std::string> years = column(list, 4);
    EXPECT_TRUE(std::is_sorted(years.begin(), years.end()));
    // A column of equal years would pass both sort checks, so the first and last must differ.
    EXPECT_NE(years.front(), years.back());
    clickColumn(list, 4);
    years = column(list, 4);
    // Read backwards, a descending column is an ascending one.
    EXPECT_TRUE(std::is_sorted(years.rbegin(), years.rend()));

    // A platform, then back to all.
    wxChoice* platform = library->getPlatform();
    platform->SetStringSelection("XO-CHIP");
    wxCommandEvent chosen(wxEVT_CHOICE, platform->GetId());
    chosen.SetInt(platform->GetSelection());
    platform->GetEventHandler()->ProcessEvent(chosen);
    const std::vector<std::string> platforms = column(list, 2);
    // The count matters as much as the check below it, since all_of() is true for an empty list.
    EXPECT_EQ(platforms.size(), 28u);
    EXPECT_TRUE(std::all_of(platforms.begin(), platforms.end(), [](const std::string& p) { return p == "XO-CHIP"; }));
    platform->SetSelection(0);
    chosen.SetInt(0);
    platform->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_EQ(list->GetItemCount(), 101);

    // Typed: each letter narrows the list; the first match is selected and described.
    wxTextCtrl* search = library->getSearch();
    // SetValue() sends the text event that typing sends, so the list is filtered before the call
    // returns.
    search->SetValue("ne");
    const int afterTwo = list->GetItemCount();
    search->SetValue("neat");
    ASSERT_EQ(list->GetItemCount(), 1);
    // "ne" has to match more than the one program "neat" does, or the second step would not show
    // any narrowing.
    EXPECT_LT(1, afterTwo);
    EXPECT_EQ(list->GetItemText(0, 0), "Super NeatBoy");
    ASSERT_NE(library->selected(), nullptr);
    EXPECT_NE(library->getDescription()->GetValue().Find("Super NeatBoy"), wxNOT_FOUND);
    search->SetValue("no program is called this");
    EXPECT_EQ(list->GetItemCount(), 0);
    // With no row left there is no selection, and the description is emptied with it.
    EXPECT_EQ(library->selected(), nullptr);
    EXPECT_TRUE(library->getDescription()->GetValue().empty());
    search->SetValue("neat");

    // Enter in the search box plays it: the window hides, the main window runs and names it.
    wxCommandEvent enter(wxEVT_TEXT_ENTER, search->GetId());
    enter.SetEventObject(search);
    search->GetEventHandler()->ProcessEvent(enter);
    EXPECT_FALSE(library->IsShown());
    // rfind() with position 0 succeeds only for a match at the very start, so this tests a prefix
    // and leaves the rest of the title open.
    EXPECT_EQ(title().rfind("Brixo - Super NeatBoy", 0), 0u) << title();
    // Programs begin at 0x200, so another address shows that the machine has run and not merely
    // loaded. It takes a moment, hence the wait.
    EXPECT_TRUE(waitUntil([&] { return machineLoaded() && machinePC(frame) != 0x200; }));
    ASSERT_FALSE(frame->getRecentFiles().empty());
    // A built-in program is remembered as "library:" and its key, where a ROM from disk has a
    // path.
    EXPECT_EQ(frame->getRecentFiles()[0], "library:superneatboy");
    wxMenuItem* recent = frame->GetMenuBar()->FindItem(int(BrixoFrame::idMenuRecentFirst));
    ASSERT_NE(recent, nullptr);
    // The label is made of the entry's number, the title, a dash and the file name.
    EXPECT_EQ(recent->GetItemLabelText().utf8_string(), "1 Super NeatBoy \u2014 superneatboy.ch8");

    // A reset starts the same program again, not the logo; so does its Recent entry.
    frame->Reset();
    EXPECT_EQ(title().rfind("Brixo - Super NeatBoy", 0), 0u) << title();
    EXPECT_TRUE(frame->getSession().hasRomOpen());
    frame->CloseRom();
    // The program has to be closed first, or openRecent() below could pass by leaving it as it
    // was.
    EXPECT_FALSE(frame->getSession().hasRomOpen());
    EXPECT_TRUE(frame->openRecent(0));
    EXPECT_EQ(title().rfind("Brixo - Super NeatBoy", 0), 0u) << title();
    EXPECT_TRUE(frame->getSession().hasRomOpen());
}

// Runs two frames one after the other: the first sets sort, selection and size, and the second
// must find them in the settings.
TEST_F(FrameTest, LibraryRemembersItsSizeSortAndSelectionAndEscapeCloses)
{
    useTemporaryHome();
    frame = createFrame();
    LibraryWindow* library = openLibrary(frame);
    ASSERT_NE(library, nullptr);
    clickColumn(library->getList(), 1); // authors
    chooseRow(library->getList(), 7);
    // A copy of the key, as the entry goes away with the first frame.
    const std::string chosen = library->selected()->key;
    library->SetSize(wxSize(640, 420));
    pressKey(library, WXK_ESCAPE);
    EXPECT_FALSE(library->IsShown());
    // The settings are stored as the frame is destroyed, so this must come before the second
    // createFrame().
    destroyFrame(frame);

    frame = createFrame();
    library = openLibrary(frame);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->getQuery().sortBy, CatalogueColumn::Authors);
    // One click on the authors column gave the ascending order, which is stored beside the column.
    EXPECT_TRUE(library->getQuery().ascending);
    ASSERT_NE(library->selected(), nullptr);
    EXPECT_EQ(library->selected()->key, chosen);
    EXPECT_EQ(library->GetSize(), wxSize(640, 420));
    // Enter on the list plays the selection as a double click does.
    wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED, library->getList()->GetId());
    activated.SetEventObject(library->getList());
    library->getList()->GetEventHandler()->ProcessEvent(activated);
    EXPECT_FALSE(library->IsShown());
    // The new window was never clicked, so the program played can only come from the remembered
    // selection.
    EXPECT_EQ(frame->getRecentFiles()[0], "library:" + chosen);
}

// Watches two sessions at once. The preview's session must follow the selection, while the main
// window's must go on with the logo throughout.
TEST_F(FrameTest, LibraryPreviewRunsTheSelectionInItsColoursAndStopsWithIt)
{
    useTemporaryHome();
    frame = createFrame();
    LibraryWindow* library = openLibrary(frame);
    ASSERT_NE(library, nullptr);
    LibraryPreview& preview = library->getPreview();
    wxTextCtrl* search = library->getSearch();

    // A program with colours of its own, and one without: the user's theme.
    const LibraryProgram* coloured = ProgramLibrary::builtIn().findByName("superneatboy");
    const auto own = programColours(coloured, ProgramDatabase::builtIn().find(coloured->sha1));
    // The test needs a program that brings its own colours; without them the comparison below
    // would have nothing to compare.
    ASSERT_TRUE(own.has_value());
    const LibraryProgram* plain = nullptr;
    // Takes the first built-in program that has no colours of its own and a title without a space,
    // which then serves as the search text.
    for (const LibraryProgram& p : ProgramLibrary::builtIn().programs())
        if (!plain && !programColours(&p, ProgramDatabase::builtIn().find(p.sha1)) && p.title.find(' ') == std::string::npos)
            plain = &p;
    ASSERT_NE(plain, nullptr);

    search->SetValue("neat");
    EXPECT_TRUE(waitUntil([&] {
        // The key alone would show only that the program was chosen; the frames and the pictures
        // show that it runs and is drawn.
        return preview.shownKey() == "superneatboy" && preview.getSession().getFrameCount() > 5 &&
               preview.picturesShown() > 0;
    }));
    EXPECT_TRUE(preview.isRunning());
    EXPECT_TRUE(sameColors(preview.getColors(), programThemeColors(*own)));
    // The main window's session runs the logo as before.
    EXPECT_FALSE(frame->getSession().hasRomOpen());
    // No ROM is open, yet steps are counted: that is the logo running.
    EXPECT_GT(frame->getSession().getStepCount(), 0u);

    search->SetValue(wxString::FromUTF8(plain->title));
    ASSERT_NE(library->selected(), nullptr);
    // Pictures of the previous program are already in the count, so the wait below asks for more
    // than this number.
    const uint64_t before = preview.picturesShown();
    EXPECT_TRUE(waitUntil([&] {
        return preview.shownKey() == library->selected()->key && preview.getSession().getFrameCount() > 5 &&
               preview.picturesShown() > before;
    }));
    // A program without colours gets the theme and the inverse setting the user has stored.
    EXPECT_TRUE(sameColors(preview.getColors(), themeColors(settings().getColorTheme(), settings().getInverseColor())));

    // No selection, no preview; one again, and it runs again.
    search->SetValue("no program is called this");
    // Checked without a wait: the preview stops and starts within the call that changes the search
    // text.
    EXPECT_FALSE(preview.isRunning());
    search->SetValue("neat");
    EXPECT_TRUE(preview.isRunning());
    EXPECT_EQ(preview.shownKey(), "superneatboy");

    // Hidden, it stops; shown again, it runs the selection.
    pressKey(library, WXK_ESCAPE);
    EXPECT_FALSE(library->IsShown());
    EXPECT_FALSE(preview.isRunning());
    library = openLibrary(frame);
    // The search text and the selection outlast hiding, so nothing has to be chosen again.
    EXPECT_TRUE(preview.isRunning());
    EXPECT_EQ(preview.shownKey(), "superneatboy");
    EXPECT_FALSE(frame->getSession().hasRomOpen());
}

// Covers a folder's whole life in the library: added, scanned, changed on disk while the window is
// open, removed, and finally one that can't be read.
TEST_F(FrameTest, LibraryShowsThePlayersFoldersAndFollowsTheirChanges)
{
    useTemporaryHome();
    // Static, so that it outlives the frame, which is given its address and is destroyed in
    // TearDown() after the locals of this body are gone.
    static const ProgramDatabase database = ProgramDatabase::fromJson(
        R"([{"title": "Listed", "authors": ["Ann"], "roms": {")" + sha1Hex(ListedRom.data(), ListedRom.size()) +
            R"(": {"platforms": ["chip8"]}}}])",
        R"({")" + sha1Hex(ListedRom.data(), ListedRom.size()) + R"(": 0})");
    frame = createFrame(&database);
    const std::string folder = makeTempDir("brixo-roms");
    // Five files, one for each case: unknown to the catalogue, listed in the database, a copy of a
    // built-in program, not a ROM, and empty.
    writeFile(folder + "/mine.ch8", UnknownSchipRom);
    writeFile(folder + "/deep/er/listed.ch8", ListedRom);
    writeFile(folder + "/copies/br8kout.ch8", builtInBytes("br8kout"));
    writeFile(folder + "/notes.txt", {'h', 'i', '\n'});
    writeFile(folder + "/empty.ch8", {});
    LibraryWindow* library = openLibrary(frame);
    ASSERT_NE(library, nullptr);
    // The slash at the end is dropped: the keys and the stored setting checked below have the
    // folder without it.
    library->addFolder(folder + "/");
    // The scan of no folder that the window's opening started may give way to this one.
    ASSERT_TRUE(waitUntil([&] { return !library->isScanning() && library->getEntries().size() == 103; }));

    const CatalogueEntry* mine = entryOf(library, folder + "/mine.ch8");
    ASSERT_NE(mine, nullptr);
    // Nothing is known of this ROM, so its file name serves as the title and its platform is
    // guessed from the instructions.
    EXPECT_EQ(mine->title, "mine.ch8");
    EXPECT_EQ(mine->platform, "SCHIP");
    EXPECT_TRUE(mine->platformGuessed);
    const CatalogueEntry* listed = entryOf(library, folder + "/deep/er/listed.ch8");
    ASSERT_NE(listed, nullptr);
    // Found by the hash of its bytes, so neither its name nor its depth in the folder matters.
    EXPECT_EQ(listed->title, "Listed");
    EXPECT_EQ(listed->authors, "Ann");
    EXPECT_EQ(entryOf(library, "br8kout")->copies, std::vector<std::string>{folder + "/copies/br8kout.ch8"});
    EXPECT_EQ(library->getList()->GetItemCount(), 103);
    EXPECT_FALSE(library->getProgress()->IsShown());
    EXPECT_EQ(settings().getLibraryFolders(), wxArrayString(1, wxString::FromUTF8(folder)));

    // Played from the list, it opens as the file it is.
    library->getSearch()->SetValue("mine.ch8");
    library->playSelected();
    EXPECT_EQ(frame->getRomPath().utf8_string(), folder + "/mine.ch8");
    library = openLibrary(frame);

    // While the window is open: a new file comes, one goes.
    writeFile(folder + "/deep/new.ch8", UnknownSchipRom);
    // No scan is asked for here; the window has to notice the new file, and then the deleted one,
    // by itself.
    EXPECT_TRUE(waitUntil([&] { return entryOf(library, folder + "/deep/new.ch8") != nullptr; }));
    ::unlink((folder + "/mine.ch8").c_str());
    EXPECT_TRUE(waitUntil([&] { return !entryOf(library, folder + "/mine.ch8"); }));

    library->removeFolder(folder);
    // Both files leave the list, and the copy is struck from br8kout's entry, which itself stays
    // as a built-in program.
    EXPECT_TRUE(waitUntil([&] { return library->getEntries().size() == 101; }));
    EXPECT_TRUE(settings().getLibraryFolders().empty());
    EXPECT_TRUE(entryOf(library, "br8kout")->copies.empty());

    // A folder that is not there (a disk unplugged) stays listed and says why it shows nothing.
    library->addFolder(folder + "/unplugged");
    EXPECT_EQ(library->getFolders(), std::vector<std::string>{folder + "/unplugged"});
    const auto status = [&] { return library->getFolderStatus()->GetLabel().utf8_string(); };
    EXPECT_TRUE(waitUntil([&] {
        // The words after the colon are the system's own text for a path that does not exist. The
        // label is read afresh at each poll.
        return status() == "0 ROMs in your folders; \"" + folder + "/unplugged\" can't be read: No such file or directory";
    })) << status();
}

// A first run reads two files and makes three plays; a second run must list the same files from
// the cache and show the plays.
TEST_F(FrameTest, LibraryCountsPlaysAndOpensCachedFoldersWithoutReadingThem)
{
    const std::string home = useTemporaryHome();
    frame = createFrame();
    const std::string folder = makeTempDir("brixo-roms");
    writeFile(folder + "/mine.ch8", UnknownSchipRom);
    writeFile(folder + "/other.ch8", ListedRom);
    LibraryWindow* library = openLibrary(frame);
    library->addFolder(folder);
    ASSERT_TRUE(waitUntil([&] { return !library->isScanning() && library->getEntries().size() == 103; }));
    // Nothing is cached yet, so both files are read; compare the 0 after the restart.
    EXPECT_EQ(library->getLastProgress().filesRead, 2u);
    struct stat cache {};
    // stat() returns 0 when the file exists, which shows that the cache has been written.
    EXPECT_EQ(::stat((home + "/.local/share/Brixo/cache/rom-hashes.txt").c_str(), &cache), 0);

    // From the library, from File > Open, a built-in program.
    library->getSearch()->SetValue("mine.ch8");
    library->playSelected();
    // The same file by way of its path: both plays count for one entry, so mine.ch8 has 2 and
    // br8kout 1.
    EXPECT_TRUE(frame->OpenRom(wxString::FromUTF8(folder + "/mine.ch8")));
    EXPECT_TRUE(frame->openLibraryProgram("br8kout"));
    destroyFrame(frame);

    // The next start: the folder from the cache, the plays in the list.
    frame = createFrame();
    library = openLibrary(frame);
    // Not scanning is also true before a scan has begun, so at least one shown scan is required
    // too.
    ASSERT_TRUE(waitUntil([&] { return library->getScansShown() >= 1 && !library->isScanning(); }));
    EXPECT_EQ(library->getLastProgress().filesRead, 0u);
    // Two ROMs found with no file read: their hashes came from the cache.
    EXPECT_EQ(library->getLastProgress().romsFound, 2u);
    // The file played last is selected again once the folder's ROMs are listed.
    ASSERT_NE(library->selected(), nullptr);
    EXPECT_EQ(library->selected()->key, folder + "/mine.ch8");
    EXPECT_EQ(entryOf(library, folder + "/mine.ch8")->plays, 2u);
    EXPECT_EQ(entryOf(library, "br8kout")->plays, 1u);
    EXPECT_EQ(entryOf(library, folder + "/other.ch8")->plays, 0u);

    // The last choice is not a platform but the list of programs played.
    chooseFilter(library->getPlatform(), int(library->getPlatform()->GetCount()) - 1);
    EXPECT_EQ(library->getPlatform()->GetStringSelection(), LibraryWindow::RecentlyPlayedLabel);
    std::vector<std::string> titles = column(library->getList(), 0), plays = column(library->getList(), 5);
    // Titles and plays are sorted here because the check is about which rows are shown, not about
    // their order.
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(titles, (std::vector<std::string>{"Br8kout", "mine.ch8"}));
    std::sort(plays.begin(), plays.end());
    EXPECT_EQ(plays, (std::vector<std::string>{"1", "2"}));
    chooseFilter(library->getPlatform(), 0);
    EXPECT_EQ(library->getList()->GetItemCount(), 103);
    // Sorted by plays, the most played come first.
    clickColumn(library->getList(), 5);
    plays = column(library->getList(), 5);
    // The first click on this column puts the highest count on top, unlike the other columns. An
    // entry never played shows an empty text and not 0.
    EXPECT_EQ(std::vector<std::string>(plays.begin(), plays.begin() + 3), (std::vector<std::string>{"2", "1", ""}));
}

// Builds the window directly on 3000 made-up entries, with a callback that plays nothing, so that
// rows can be worked out from the entry numbers.
TEST_F(FrameTest, LibraryOfThousandsShowsEachRowsEntryAndKeepsTheSelectionOnItsEntry)
{
    useTemporaryHome();
    frame = createFrame();
    const int count = 3000;
    std::vector<CatalogueEntry> entries(count);
    // The zeros in front make the order of the titles that of the numbers; without them "Program
    // 10" would come before "Program 2".
    const auto name = [](int n) { return wxString::Format("Program %04d", n).utf8_string(); };
    for (int n = 0; n < count; ++n) {
        CatalogueEntry& e = entries[size_t(n)];
        e.key = "program" + std::to_string(n);
        e.title = name(n);
        // Odd numbers are Ann's and even ones Bob's, so a search for "ann" keeps exactly half of
        // the entries.
        e.authors = n % 2 ? "Ann" : "Bob";
        e.platform = "CHIP-8";
        e.event = "Jam " + std::to_string(n % 7);
        e.year = std::to_string(1990 + n % 30);
    }
    // Not deleted here: the frame is its parent, and wxWidgets destroys child windows with their
    // parent.
    LibraryWindow* library =
        new LibraryWindow(frame, settings(), ProgramDatabase::builtIn(), entries, [](const CatalogueEntry&) {}, "");
    wxListCtrl* list = library->getList();
    ASSERT_EQ(list->GetItemCount(), count);
    // The first, a middle and the last row: 0, 1500 and 2999.
    for (int n : {0, count / 2, count - 1}) {
        EXPECT_EQ(list->GetItemText(n, 0).utf8_string(), name(n));
        EXPECT_EQ(list->GetItemText(n, 1).utf8_string(), entries[size_t(n)].authors);
        EXPECT_EQ(list->GetItemText(n, 3).utf8_string(), entries[size_t(n)].event);
        EXPECT_EQ(list->GetItemText(n, 4).utf8_string(), entries[size_t(n)].year);
        EXPECT_EQ(list->GetItemText(n, 5), "");
    }

    // One entry chosen stays the one selection while the search narrows the rows and widens
    // them again, and while the order turns round.
    chooseRow(list, 2345);
    ASSERT_NE(library->selected(), nullptr);
    EXPECT_EQ(library->selected()->key, "program2345");
    const auto selectedTitle = [&] {
        return list->GetItemText(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 0).utf8_string();
    };
    library->getSearch()->SetValue("ann");
    ASSERT_EQ(list->GetItemCount(), count / 2);
    // The odd entries remain, from 1 to 2999, in 1500 rows.
    EXPECT_EQ(list->GetItemText(0, 0).utf8_string(), name(1));
    EXPECT_EQ(list->GetItemText(count / 2 - 1, 0).utf8_string(), name(count - 1));
    EXPECT_EQ(list->GetSelectedItemCount(), 1);
    // 2345 is odd, so it passes the search, now in row (2345 - 1) / 2 = 1172. The selection must
    // have moved there with its entry.
    EXPECT_EQ(selectedTitle(), name(2345));
    library->getSearch()->SetValue("");
    ASSERT_EQ(list->GetItemCount(), count);
    EXPECT_EQ(list->GetSelectedItemCount(), 1);
    EXPECT_EQ(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 2345);
    // The list is already sorted by title, so one click turns the order round.
    clickColumn(list, 0);
    EXPECT_EQ(list->GetItemText(0, 0).utf8_string(), name(count - 1));
    EXPECT_EQ(list->GetSelectedItemCount(), 1);
    // Counted from the other end: 3000 - 1 - 2345 = row 654.
    EXPECT_EQ(list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), count - 1 - 2345);
    EXPECT_NE(library->getDescription()->GetValue().Find(wxString::FromUTF8(name(2345))), wxNOT_FOUND);
}
