// The command table as the window shows it: the menus with their keys, the keys told apart,
// and the Help > Keyboard shortcuts window.
#include "CommandFixture.h"
#include "FrameTestSupport.h"
#include "WxTestSupport.h"

#include "app/ShortcutsWindow.h"

#include <wx/accel.h>
#include <wx/listctrl.h>

#include <memory>
#include <set>
#include <utility>

using namespace brixo;

using cmdtest::CommandTest;

namespace {

using CommandTableTest = CommandTest;

// Every menu item with a key shows it, as its accelerator; the others show none.
TEST_F(CommandTableTest, MenuItemsShowTheirKeys)
{
    int withKey = 0;
    for (const Command& command : frame->commands().rows()) {
        if (command.id == wxID_NONE || command.kind == CommandKind::Submenu)
            continue;
        wxMenuItem* item = frame->GetMenuBar()->FindItem(command.id);
        ASSERT_NE(item, nullptr) << command.name;
        const std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
        if (command.key.empty()) {
            EXPECT_EQ(accel, nullptr) << command.name;
            continue;
        }
        ++withKey;
        ASSERT_NE(accel, nullptr) << command.name;
        EXPECT_EQ(accel->GetKeyCode(), command.key.code) << command.name;
        EXPECT_EQ(accel->GetFlags(), command.key.modifiers == wxMOD_CONTROL ? wxACCEL_CTRL : wxACCEL_NORMAL)
            << command.name;
    }
    EXPECT_GE(withKey, 14);
    const struct {
        const char* name;
        const char* label;
    } shown[] = {{"file.open", "Open\tCtrl+O"},
                 {"emulation.pause", "Start / Pause\tCtrl+Space"},
                 {"emulation.debugger", "Debugger\tCtrl+D"},
                 {"speed.auto", "Automatic\tCtrl+A"},
                 {"help.about", "About\tF1"}};
    for (const auto& item : shown)
        EXPECT_EQ(frame->GetMenuBar()->FindItem(frame->commandId(item.name))->GetItemLabel(), item.label);
}

// A name, a menu id or a key given twice would leave one of the commands unreachable.
TEST_F(CommandTableTest, NamesIdsAndKeysAreTheirOwn)
{
    std::set<std::string> names;
    std::set<int> ids;
    std::set<std::pair<int, int>> keys;
    for (const Command& command : frame->commands().rows()) {
        if (!command.name.empty()) {
            EXPECT_TRUE(names.insert(command.name).second) << command.name;
        }
        if (command.id != wxID_NONE) {
            EXPECT_TRUE(ids.insert(command.id).second) << command.name;
        }
        if (!command.key.empty()) {
            EXPECT_TRUE(keys.insert({command.key.modifiers, command.key.code}).second) << command.name;
        }
    }
    EXPECT_EQ(frame->commandId("no.such.command"), wxID_NONE);
}

// Help > Keyboard shortcuts lists every key with its command; closing it hides it, and it
// comes back the same window.
TEST_F(CommandTableTest, ShortcutsWindowListsEveryKey)
{
    testsupport::sendMenuCommand(frame, frame->commandId("help.shortcuts"));
    ShortcutsWindow* window = frame->getShortcutsWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(testsupport::waitUntil([&] { return window->IsShown(); }));
    const auto keys = frame->commands().keyList();
    wxListCtrl* list = window->getList();
    ASSERT_EQ(list->GetItemCount(), static_cast<int>(keys.size()));
    for (size_t row = 0; row < keys.size(); ++row) {
        EXPECT_EQ(list->GetItemText(static_cast<long>(row), 0), keys[row].first);
        EXPECT_EQ(list->GetItemText(static_cast<long>(row), 1), keys[row].second);
    }
    EXPECT_NE(list->FindItem(-1, "CTRL+D"), -1);
    EXPECT_NE(list->FindItem(-1, "F2"), -1);

    window->Close();
    EXPECT_FALSE(window->IsShown());
    testsupport::sendMenuCommand(frame, frame->commandId("help.shortcuts"));
    EXPECT_EQ(frame->getShortcutsWindow(), window);
    EXPECT_TRUE(window->IsShown());
    window->Close();
}

} // namespace
