// The library window on the real main window: opened by its command, searched as typed,
// filtered by platform, sorted by a column, and a program played from it; what it remembers.
#include "FrameFixture.h"

#include "app/LibraryWindow.h"

#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/textctrl.h>

using namespace testsupport;

namespace {

std::vector<std::string> column(wxListCtrl* list, int c)
{
    std::vector<std::string> texts;
    for (long row = 0; row < list->GetItemCount(); ++row)
        texts.push_back(list->GetItemText(row, c).utf8_string());
    return texts;
}

void clickColumn(wxListCtrl* list, int c)
{
    wxListEvent click(wxEVT_LIST_COL_CLICK, list->GetId());
    click.SetEventObject(list);
    click.m_col = c;
    list->GetEventHandler()->ProcessEvent(click);
}

void chooseRow(wxListCtrl* list, long row)
{
    list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

void pressKey(wxWindow* window, int code, wxEventType type = wxEVT_CHAR_HOOK)
{
    wxKeyEvent key(type);
    key.m_keyCode = code;
    key.SetEventObject(window);
    window->GetEventHandler()->ProcessEvent(key);
}

LibraryWindow* openLibrary(BrixoFrame* frame)
{
    sendMenuCommand(frame, frame->commandId("file.library"));
    return frame->getLibraryWindow();
}

} // namespace

TEST_F(FrameTest, LibrarySearchesFiltersSortsAndPlaysInTheMainWindow)
{
    useTemporaryHome();
    frame = createFrame();
    EXPECT_EQ(frame->commands().find("file.library")->key, (KeyChord{wxMOD_CONTROL, 'B'}));
    LibraryWindow* library = openLibrary(frame);
    ASSERT_NE(library, nullptr);
    EXPECT_TRUE(library->IsShown());
    wxListCtrl* list = library->getList();
    EXPECT_EQ(list->GetItemCount(), 101);

    // Sorted by title, then by year both ways.
    std::vector<std::string> titles = column(list, 0), sorted = titles;
    std::sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
        return wxString::FromUTF8(a).CmpNoCase(wxString::FromUTF8(b)) < 0;
    });
    EXPECT_EQ(titles, sorted);
    clickColumn(list, 4);
    std::vector<std::string> years = column(list, 4);
    EXPECT_TRUE(std::is_sorted(years.begin(), years.end()));
    EXPECT_NE(years.front(), years.back());
    clickColumn(list, 4);
    years = column(list, 4);
    EXPECT_TRUE(std::is_sorted(years.rbegin(), years.rend()));

    // A platform, then back to all.
    wxChoice* platform = library->getPlatform();
    platform->SetStringSelection("XO-CHIP");
    wxCommandEvent chosen(wxEVT_CHOICE, platform->GetId());
    chosen.SetInt(platform->GetSelection());
    platform->GetEventHandler()->ProcessEvent(chosen);
    const std::vector<std::string> platforms = column(list, 2);
    EXPECT_EQ(platforms.size(), 28u);
    EXPECT_TRUE(std::all_of(platforms.begin(), platforms.end(), [](const std::string& p) { return p == "XO-CHIP"; }));
    platform->SetSelection(0);
    chosen.SetInt(0);
    platform->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_EQ(list->GetItemCount(), 101);

    // Typed: each letter narrows the list; the first match is selected and described.
    wxTextCtrl* search = library->getSearch();
    search->SetValue("ne");
    const int afterTwo = list->GetItemCount();
    search->SetValue("neat");
    ASSERT_EQ(list->GetItemCount(), 1);
    EXPECT_LT(1, afterTwo);
    EXPECT_EQ(list->GetItemText(0, 0), "Super NeatBoy");
    ASSERT_NE(library->selected(), nullptr);
    EXPECT_NE(library->getDescription()->GetValue().Find("Super NeatBoy"), wxNOT_FOUND);
    search->SetValue("no program is called this");
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_EQ(library->selected(), nullptr);
    EXPECT_TRUE(library->getDescription()->GetValue().empty());
    search->SetValue("neat");

    // Enter in the search box plays it: the window hides, the main window runs and names it.
    wxCommandEvent enter(wxEVT_TEXT_ENTER, search->GetId());
    enter.SetEventObject(search);
    search->GetEventHandler()->ProcessEvent(enter);
    EXPECT_FALSE(library->IsShown());
    EXPECT_EQ(title().rfind("Brixo - Super NeatBoy", 0), 0u) << title();
    EXPECT_TRUE(waitUntil([&] { return machineLoaded() && machinePC(frame) != 0x200; }));
    ASSERT_FALSE(frame->getRecentFiles().empty());
    EXPECT_EQ(frame->getRecentFiles()[0], "library:superneatboy");
    wxMenuItem* recent = frame->GetMenuBar()->FindItem(int(BrixoFrame::idMenuRecentFirst));
    ASSERT_NE(recent, nullptr);
    EXPECT_EQ(recent->GetItemLabelText().utf8_string(), "1 Super NeatBoy \u2014 superneatboy.ch8");

    // A reset starts the same program again, not the logo; so does its Recent entry.
    frame->Reset();
    EXPECT_EQ(title().rfind("Brixo - Super NeatBoy", 0), 0u) << title();
    EXPECT_TRUE(frame->getSession().hasRomOpen());
    frame->CloseRom();
    EXPECT_FALSE(frame->getSession().hasRomOpen());
    EXPECT_TRUE(frame->openRecent(0));
    EXPECT_EQ(title().rfind("Brixo - Super NeatBoy", 0), 0u) << title();
    EXPECT_TRUE(frame->getSession().hasRomOpen());
}

TEST_F(FrameTest, LibraryRemembersItsSizeSortAndSelectionAndEscapeCloses)
{
    useTemporaryHome();
    frame = createFrame();
    LibraryWindow* library = openLibrary(frame);
    ASSERT_NE(library, nullptr);
    clickColumn(library->getList(), 1); // authors
    chooseRow(library->getList(), 7);
    const std::string chosen = library->selected()->key;
    library->SetSize(wxSize(640, 420));
    pressKey(library, WXK_ESCAPE);
    EXPECT_FALSE(library->IsShown());
    destroyFrame(frame);

    frame = createFrame();
    library = openLibrary(frame);
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(library->getQuery().sortBy, CatalogueColumn::Authors);
    EXPECT_TRUE(library->getQuery().ascending);
    ASSERT_NE(library->selected(), nullptr);
    EXPECT_EQ(library->selected()->key, chosen);
    EXPECT_EQ(library->GetSize(), wxSize(640, 420));
    // Enter on the list plays the selection as a double click does.
    wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED, library->getList()->GetId());
    activated.SetEventObject(library->getList());
    library->getList()->GetEventHandler()->ProcessEvent(activated);
    EXPECT_FALSE(library->IsShown());
    EXPECT_EQ(frame->getRecentFiles()[0], "library:" + chosen);
}
