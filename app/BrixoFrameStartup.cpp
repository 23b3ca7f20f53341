// The main window: ids, construction order, menus, status bar and handler bindings.
#include "app/BrixoFrame.h"

#include "app/RomDropTarget.h"
#include "config/BrixoConfig.h"
#include "core/Quirks.h"
#include "display/Chip8GL.h"

#include <wx/dcclient.h>
#include <wx/display.h>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/icon.h>
#include <wx/intl.h>
#include <wx/stdpaths.h>

#include <algorithm>

#include "resources/icon/brixo.xpm"

const long BrixoFrame::idChipGLCanvas = wxNewId();
const long BrixoFrame::idMenuOpen = wxNewId();
const long BrixoFrame::idMenuClose = wxNewId();
const long BrixoFrame::idMenuQuit = wxNewId();
const long BrixoFrame::idMenuUseSleep = wxNewId();
const long BrixoFrame::idMenuReset = wxNewId();
const long BrixoFrame::idMenuPause = wxNewId();
const long BrixoFrame::idMenuSound = wxNewId();
const long BrixoFrame::idMenuCTDefault = wxNewId();
const long BrixoFrame::idMenuCTC64 = wxNewId();
const long BrixoFrame::idMenuCTGameBoy = wxNewId();
const long BrixoFrame::idMenuCTRed = wxNewId();
const long BrixoFrame::idMenuCTGreen = wxNewId();
const long BrixoFrame::idMenuCTBlue = wxNewId();
const long BrixoFrame::idMenuCTInverse = wxNewId();
const long BrixoFrame::ID_MENUITEM3 = wxNewId();
const long BrixoFrame::idMenuSpeedAuto = wxNewId();
const long BrixoFrame::idMenuSpeedDiv40 = wxNewId();
const long BrixoFrame::idMenuSpeedDiv20 = wxNewId();
const long BrixoFrame::idMenuSpeedDiv4 = wxNewId();
const long BrixoFrame::idMenuSpeed1 = wxNewId();
const long BrixoFrame::idMenuSpeed2 = wxNewId();
const long BrixoFrame::idMenuSpeed4 = wxNewId();
const long BrixoFrame::idMenuSpeed8 = wxNewId();
const long BrixoFrame::idMenuSpeed16 = wxNewId();
const long BrixoFrame::idMenuSpeed32 = wxNewId();
const long BrixoFrame::idMenuSpeed256 = wxNewId();
const long BrixoFrame::idSyncToBase = wxNewId();
const long BrixoFrame::idMenuSpeed = wxNewId();
const long BrixoFrame::idMenuScreenshot = wxNewId();
const long BrixoFrame::idMenuDisplayHUD = wxNewId();
const long BrixoFrame::idMenuFiltered = wxNewId();
const long BrixoFrame::idMenuSize1x1 = wxNewId();
const long BrixoFrame::idMenuSize2x2 = wxNewId();
const long BrixoFrame::idMenuSize3x3 = wxNewId();
const long BrixoFrame::idMenuSize4x4 = wxNewId();
const long BrixoFrame::idMenuSize5x5 = wxNewId();
const long BrixoFrame::idMenuSize10x10 = wxNewId();
const long BrixoFrame::idMenuFullScreen = wxNewId();
const long BrixoFrame::ID_MENUITEM1 = wxNewId();
const long BrixoFrame::ID_MENUITEM2 = wxNewId();
const long BrixoFrame::idMenuAbout = wxNewId();
const long BrixoFrame::ID_STATUSBAR1 = wxNewId();
const long BrixoFrame::idMenuKeepAspectRatio = wxNewId();
const long BrixoFrame::idMenuRecent = wxNewId();

namespace {
// The first of `count` consecutive new ids.
long newIdRange(int count)
{
    const long first = wxNewId();
    for (int i = 1; i < count; ++i)
        wxNewId();
    return first;
}
} // namespace

const long BrixoFrame::idMenuRecentFirst = newIdRange(int(BrixoConfig::RECENT_FILE_COUNT));

wxDEFINE_EVENT(wxEVT_COMMAND_CPUTHREAD_COMPLETED, wxThreadEvent);
wxDEFINE_EVENT(wxEVT_COMMAND_CPUTHREAD_UPDATE, wxThreadEvent);

namespace {
// The worker's news for the window: the end of its loop becomes a completion event, except
// at shutdown.
class SessionEvents : public SessionHost {
public:
    explicit SessionEvents(BrixoFrame* frame) : frame(frame) {}
    void sessionEnded() override
    {
        if (!frame->isClosing())
            wxQueueEvent(frame, new wxThreadEvent(wxEVT_COMMAND_CPUTHREAD_COMPLETED, -1));
    }

private:
    BrixoFrame* frame;
};

} // namespace

// Every handler is bound at run time by the constructor.
wxBEGIN_EVENT_TABLE(BrixoFrame, wxFrame)
wxEND_EVENT_TABLE()

namespace {
// Room beside the text of a status field, on top of the bar's borders.
const int StatusFieldPadding = 8;
} // namespace

BrixoFrame::BrixoFrame(wxWindow* parent, wxWindowID id)
    : sessionEvents(std::make_unique<SessionEvents>(this)),
      session(std::make_unique<EmulationSession>(sessionEvents.get()))
{
    BrixoConfig* config = BrixoConfig::getInstance();

    Create(parent, id, _("Chip 8 Emulator"), wxDefaultPosition, wxDefaultSize,
           wxDEFAULT_FRAME_STYLE | wxWANTS_CHARS, wxT("id"));
    buildMenus();
    buildStatusBar();
    bindHandlers();

    SetIcon(wxICON(brixo));

    int attributes[] = {WX_GL_RGBA, WX_GL_DOUBLEBUFFER, WX_GL_DEPTH_SIZE, 16, WX_GL_STENCIL_SIZE, 0, 0};
    glCanvas = new Chip8GL(this, idChipGLCanvas, attributes);
    glCanvas->setFiltered(config->getFiltered());
    glCanvas->setDisplayHUD(config->getDisplayHUD());
    // Files dropped on the picture or on the rest of the window open as File > Open does.
    glCanvas->SetDropTarget(new RomDropTarget(*this));
    SetDropTarget(new RomDropTarget(*this));

    Bind(wxEVT_COMMAND_CPUTHREAD_COMPLETED, &BrixoFrame::OnCPUThreadCompletion, this);
    // A canvas resized or exposed shows the picture again, changed or not; a resized one over
    // the next few refreshes, since the GL drawable may take the new size only after the first.
    glCanvas->Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        representCount = RepresentRefreshes;
        event.Skip();
    });
    glCanvas->Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
        wxPaintDC validate(glCanvas);
        representCount = std::max(representCount, 1);
    });
    presentTimer.SetOwner(this);
    Bind(wxEVT_TIMER, [this](wxTimerEvent&) { update(); }, presentTimer.GetId());
    // Backspace let go in another window never reaches this one: losing the focus ends a rewind.
    glCanvas->Bind(wxEVT_KILL_FOCUS, &BrixoFrame::OnFocusLeft, this);
    Bind(wxEVT_ACTIVATE, &BrixoFrame::OnActivated, this);

    initAudio();

    const wxString defaultFolder = wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
    config->loadConfig(wxT("General"));
    loadRecent();
    if (config->getLastFolder().IsEmpty())
        config->setLastFolder(defaultFolder);

    session->setMachine(std::make_unique<Chip8>());
    romFolder = config->getLastFolder();
    romFileName.clear();
    romPath.clear();

    SetSyncClock(config->getSyncClock());
    SetFiltered(config->getFiltered());
    SetKeepAspectRatio(config->getKeepAspectRatio());
    SetFullScreenMode(config->getFullScreen());
    SetColorTheme(config->getColorTheme(), true);
    SetInverseColor(config->getInverseColor(), false);
    SetSound(config->getSound());
    SetUseSleep(config->getUseSleep());
    SetDisplayHUD(config->getDisplayHUD());

    int width, height;
    unsigned multiplicator;
    Chip8Types type;
    {
        auto lock = lockMachine();
        machine()->loadBios();
        width = machine()->getWidth();
        height = machine()->getHeight();
        multiplicator = machine()->getFrequencyMultiplicator();
        type = machine()->getType();
    }

    statusBar->SetStatusText(_("Running"), StatusBarFieldsStatus);

    placeWindow(width, height);

    // The mode of the stored speed survives the first call: -1 keeps automatic, 0 fixed.
    session->setFrequency(config->getSpeedAuto() ? -1 : 0);
    shownMultiplicator = multiplicator;
    if (config->getSpeedAuto())
        updateFrequency(static_cast<int>(multiplicator));
    else
        updateFrequency(static_cast<int>(FREQ_MENU_INDEX[config->getFrequencyRatio(type)]));

    SetTitle(_("Mega/Super/HiRes/Chip-8 Emulator"));
    DoStartCPUThread();
    presentTimer.StartOnce(1); // update() sets the ticks that follow
}

void BrixoFrame::placeWindow(int machineWidth, int machineHeight)
{
    const wxRect stored = BrixoConfig::getInstance()->getWindowRect();
    // Only a size that fits a screen, and a place that lies on one, are taken back.
    const int MaxSide = 16384;
    const bool sized = stored.width > 0 && stored.height > 0 && stored.width <= MaxSide && stored.height <= MaxSide;
    const bool placed = sized && wxDisplay::GetFromPoint(stored.GetTopLeft()) != wxNOT_FOUND;
    if (!BrixoConfig::getInstance()->getFullScreen())
        SetClientSize(sized ? stored.GetSize() : wxSize(10 * machineWidth, 10 * machineHeight));
    if (placed)
        Move(stored.GetTopLeft());
    else
        Centre(wxBOTH);
}

BrixoFrame::~BrixoFrame()
{
    presentTimer.Stop();
    // The toolkit's part of the window, destroyed after this one, still sends focus events.
    if (glCanvas)
        glCanvas->Unbind(wxEVT_KILL_FOCUS, &BrixoFrame::OnFocusLeft, this);
    Unbind(wxEVT_ACTIVATE, &BrixoFrame::OnActivated, this);
    // A worker that did not stop keeps using the session: it is left to the process's end.
    if (session->hasWorker() && (session->isStray() || !session->stop()))
        static_cast<void>(session.release());
}

void BrixoFrame::buildMenus()
{
    menuBar = new wxMenuBar();

    wxMenu* menuFile = new wxMenu();
    menuOpen = new wxMenuItem(menuFile, idMenuOpen, _("Open"), _("Open ROM"), wxITEM_NORMAL);
    menuFile->Append(menuOpen);
    menuClose = new wxMenuItem(menuFile, idMenuClose, _("Close"), _("Close current ROM"), wxITEM_NORMAL);
    menuFile->Append(menuClose);
    buildRecentMenu(menuFile);
    appendStateMenuItems(menuFile);
    menuFile->Append(new wxMenuItem(menuFile, idMenuQuit, _("Quit"), _("Quit emulator"), wxITEM_NORMAL));
    menuBar->Append(menuFile, _("&File"));

    menuEmulation = new wxMenu();
    menuUseSleep = new wxMenuItem(menuEmulation, idMenuUseSleep, _("Use Sleep"),
                                  _("Enable sleep in thread (recommended)"), wxITEM_CHECK);
    menuEmulation->Append(menuUseSleep);
    menuEmulation->AppendSeparator();
    menuReset = new wxMenuItem(menuEmulation, idMenuReset, _("Reset"), _("Reset Emulator"), wxITEM_NORMAL);
    menuEmulation->Append(menuReset);
    menuPause = new wxMenuItem(menuEmulation, idMenuPause, _("Start / Pause"), _("Start / Pause emulation"),
                               wxITEM_NORMAL);
    menuEmulation->Append(menuPause);
    menuEmulation->AppendSeparator();
    menuSound = new wxMenuItem(menuEmulation, idMenuSound, _("Sound"), _("Set mute on sound"), wxITEM_CHECK);
    menuEmulation->Append(menuSound);
    menuEmulation->AppendSeparator();

    menuColorTheme = new wxMenu();
    menuCTDefault = new wxMenuItem(menuColorTheme, idMenuCTDefault, _("Default"), wxEmptyString, wxITEM_RADIO);
    menuColorTheme->Append(menuCTDefault);
    menuCTC64 = new wxMenuItem(menuColorTheme, idMenuCTC64, _("C64"), wxEmptyString, wxITEM_RADIO);
    menuColorTheme->Append(menuCTC64);
    menuCTGameBoy = new wxMenuItem(menuColorTheme, idMenuCTGameBoy, _("Game Boy"), wxEmptyString, wxITEM_RADIO);
    menuColorTheme->Append(menuCTGameBoy);
    menuCTRed = new wxMenuItem(menuColorTheme, idMenuCTRed, _("Red"), wxEmptyString, wxITEM_RADIO);
    menuColorTheme->Append(menuCTRed);
    menuCTGreen = new wxMenuItem(menuColorTheme, idMenuCTGreen, _("Green"), wxEmptyString, wxITEM_RADIO);
    menuColorTheme->Append(menuCTGreen);
    menuCTBlue = new wxMenuItem(menuColorTheme, idMenuCTBlue, _("Blue"), wxEmptyString, wxITEM_RADIO);
    menuColorTheme->Append(menuCTBlue);
    menuColorTheme->AppendSeparator();
    menuCTInverse = new wxMenuItem(menuColorTheme, idMenuCTInverse, _("Inverse"), wxEmptyString, wxITEM_CHECK);
    menuColorTheme->Append(menuCTInverse);
    menuEmulation->Append(ID_MENUITEM3, _("Color Theme"), menuColorTheme, wxEmptyString);
    menuEmulation->AppendSeparator();

    menuSpeed = new wxMenu();
    menuSpeedAuto = new wxMenuItem(menuSpeed, idMenuSpeedAuto, _("Automatic"), wxEmptyString, wxITEM_CHECK);
    menuSpeed->Append(menuSpeedAuto);
    menuSpeedAuto->Check(true);
    menuSpeed->AppendSeparator();
    const long speedIds[FREQ_MENU_COUNT] = {idMenuSpeedDiv40, idMenuSpeedDiv20, idMenuSpeedDiv4, idMenuSpeed1,
                                            idMenuSpeed2,     idMenuSpeed4,     idMenuSpeed8,    idMenuSpeed16,
                                            idMenuSpeed32,    idMenuSpeed256};
    const char* speedLabels[FREQ_MENU_COUNT] = {"/40", "/20", "/4", "1x", "2x", "4x", "8x", "16x", "32x", "256x"};
    for (int i = 0; i < FREQ_MENU_COUNT; ++i) {
        menuSpeedItems[i] = new wxMenuItem(menuSpeed, speedIds[i], wxGetTranslation(speedLabels[i]), wxEmptyString,
                                           wxITEM_RADIO);
        menuSpeed->Append(menuSpeedItems[i]);
    }
    menuSpeed->AppendSeparator();
    menuSyncClock = new wxMenuItem(menuSpeed, idSyncToBase, _("Sync clock @60Hz"), wxEmptyString, wxITEM_CHECK);
    menuSpeed->Append(menuSyncClock);
    menuSyncClock->Check(true);
    menuEmulation->Append(idMenuSpeed, _("Speed"), menuSpeed, wxEmptyString);
    buildCompatibilityMenu();

    menuGraphics = new wxMenu();
    menuScreenshot = new wxMenuItem(menuGraphics, idMenuScreenshot, _("Screenshot"),
                                    _("Take a screenshot from OpenGL"), wxITEM_NORMAL);
    menuGraphics->Append(menuScreenshot);
    menuGraphics->AppendSeparator();
    menuDisplayHUD = new wxMenuItem(menuGraphics, idMenuDisplayHUD, _("Display HUD"),
                                    _("Display on screen informations"), wxITEM_CHECK);
    menuGraphics->Append(menuDisplayHUD);
    menuFiltered = new wxMenuItem(menuGraphics, idMenuFiltered, _("Filter Texture"),
                                  _("Apply OpenGL linear filtering"), wxITEM_CHECK);
    menuGraphics->Append(menuFiltered);
    menuKeepAspectRatio = new wxMenuItem(menuGraphics, idMenuKeepAspectRatio, _("Keep aspect ratio"),
                                         _("Show square pixels, with bars beside the picture"), wxITEM_CHECK);
    menuGraphics->Append(menuKeepAspectRatio);
    menuGraphics->AppendSeparator();
    menuSize1x1 = new wxMenuItem(menuGraphics, idMenuSize1x1, _("1x1"),
                                 _("Set base size (Chip-8: 64x32, SChip-8: 128x64)"), wxITEM_NORMAL);
    menuGraphics->Append(menuSize1x1);
    menuSize2x2 = new wxMenuItem(menuGraphics, idMenuSize2x2, _("2x2"), wxEmptyString, wxITEM_NORMAL);
    menuGraphics->Append(menuSize2x2);
    menuSize3x3 = new wxMenuItem(menuGraphics, idMenuSize3x3, _("3x3"), wxEmptyString, wxITEM_NORMAL);
    menuGraphics->Append(menuSize3x3);
    menuSize4x4 = new wxMenuItem(menuGraphics, idMenuSize4x4, _("4x4"), wxEmptyString, wxITEM_NORMAL);
    menuGraphics->Append(menuSize4x4);
    menuSize5x5 = new wxMenuItem(menuGraphics, idMenuSize5x5, _("5x5"), wxEmptyString, wxITEM_NORMAL);
    menuGraphics->Append(menuSize5x5);
    menuSize10x10 = new wxMenuItem(menuGraphics, idMenuSize10x10, _("10x10"), wxEmptyString, wxITEM_NORMAL);
    menuGraphics->Append(menuSize10x10);
    menuGraphics->AppendSeparator();
    menuFullScreen = new wxMenuItem(menuGraphics, idMenuFullScreen, _("FullScreen"), _("Set emulator fullscreen"),
                                    wxITEM_CHECK);
    menuGraphics->Append(menuFullScreen);
    menuEmulation->Append(ID_MENUITEM1, _("Graphics"), menuGraphics, wxEmptyString);

    menuInput = new wxMenuItem(menuEmulation, ID_MENUITEM2, _("Input"), _("Check keypad"), wxITEM_NORMAL);
    menuEmulation->Append(menuInput);
    menuEmulation->Append(idMenuDebugger, _("Debugger\tCtrl+D"), _("Show the debugger"));
    menuBar->Append(menuEmulation, _("&Emulation"));

    wxMenu* menuHelp = new wxMenu();
    menuHelp->Append(new wxMenuItem(menuHelp, idMenuAbout, _("About\tF1"), _("Show info about this application"),
                                    wxITEM_NORMAL));
    menuBar->Append(menuHelp, _("&Help"));

    SetMenuBar(menuBar);
}

void BrixoFrame::buildStatusBar()
{
    statusBar = new wxStatusBar(this, ID_STATUSBAR1, 0, wxT("ID_STATUSBAR1"));
    const int styles[StatusBarFieldCount] = {wxSB_NORMAL, wxSB_NORMAL, wxSB_NORMAL, wxSB_NORMAL,
                                             wxSB_NORMAL, wxSB_NORMAL, wxSB_NORMAL};
    statusBar->SetFieldsCount(StatusBarFieldCount);
    statusBar->SetStatusStyles(StatusBarFieldCount, styles);
    SetStatusBar(statusBar);

    // Every field but the first is as wide as the longest text it can show, in the bar's font.
    int widths[StatusBarFieldCount] = {-1};
    for (int field = 1; field < StatusBarFieldCount; ++field) {
        int widest = 0;
        for (const wxString& text : statusFieldTexts(field))
            widest = std::max(widest, statusBar->GetTextExtent(text).GetWidth());
        widths[field] = widest + 2 * statusBar->GetBorderX() + StatusFieldPadding;
    }
    statusBar->SetStatusWidths(StatusBarFieldCount, widths);
}

std::vector<wxString> BrixoFrame::statusFieldTexts(int field)
{
    std::vector<wxString> texts;
    switch (field) {
    case StatusBarFieldsStatus:
        texts = {_("Running"), _("Paused")};
        break;
    case StatusBarFieldsMode:
    case StatusBarFieldsResolution:
    case StatusBarFieldsFrequency: {
        // What each machine type shows: its name, its screen sizes and its automatic rate.
        BaseCHIP8 probe;
        for (Chip8Types type : {CHIP8, HIRES_CHIP8, CHIP8_64X48, SCHIP8, MCHIP8, XOCHIP}) {
            for (bool extended : {false, true}) {
                probe.setExtendedMode(extended);
                probe.setType(type);
                if (field == StatusBarFieldsMode) {
                    // The type alone, or with the quirk preset in force (changed: marked *).
                    const wxString typeText = wxString::FromAscii(probe.getTypeStr());
                    texts.push_back(typeText);
                    for (const QuirkPreset& preset : quirkPresets())
                        texts.push_back(typeText + wxT(" | ") + wxString::FromUTF8(preset.name) + wxT("*"));
                }
                else if (field == StatusBarFieldsResolution)
                    texts.push_back(wxString::Format(wxT("%dx%d"), probe.getWidth(), probe.getHeight()));
                else
                    texts.push_back(getFrequencyStr(static_cast<long>(probe.getFrequencyMultiplicator() * BASE_FREQ)));
            }
        }
        if (field == StatusBarFieldsFrequency) {
            for (float ratio : FREQ_MENU_INDEX)
                texts.push_back(getFrequencyStr(static_cast<long>(ratio * BASE_FREQ)));
        }
        break;
    }
    case StatusBarFieldsSound:
        texts = {_("On"), _("Off")};
        break;
    case StatusBarFieldsFramePerSec:
        texts = {wxString::Format(wxT("%d FPS"), 9999)};
        break;
    default:
        break;
    }
    return texts;
}

void BrixoFrame::bindHandlers()
{
    struct MenuBinding {
        long id;
        void (BrixoFrame::*handler)(wxCommandEvent&);
    };
    const MenuBinding bindings[] = {
        {idMenuOpen, &BrixoFrame::OnOpen},
        {idMenuClose, &BrixoFrame::OnMenuClose},
        {idMenuQuit, &BrixoFrame::OnQuit},
        {idMenuUseSleep, &BrixoFrame::OnMenuUseSleepSelected},
        {idMenuReset, &BrixoFrame::OnReset},
        {idMenuPause, &BrixoFrame::OnPause},
        {idMenuSound, &BrixoFrame::OnMenuSoundSelected},
        {idMenuCTDefault, &BrixoFrame::OnChooseColorTheme},
        {idMenuCTC64, &BrixoFrame::OnChooseColorTheme},
        {idMenuCTGameBoy, &BrixoFrame::OnChooseColorTheme},
        {idMenuCTRed, &BrixoFrame::OnChooseColorTheme},
        {idMenuCTGreen, &BrixoFrame::OnChooseColorTheme},
        {idMenuCTBlue, &BrixoFrame::OnChooseColorTheme},
        {idMenuCTInverse, &BrixoFrame::OnMenuColorInverse},
        {idMenuSpeedAuto, &BrixoFrame::OnMenuSpeedSelected},
        {idMenuSpeedDiv40, &BrixoFrame::OnMenuSpeedSelected},
        {idMenuSpeedDiv20, &BrixoFrame::OnMenuSpeedSelected},
        {idMenuSpeedDiv4, &BrixoFrame::OnMenuSpeedSelected},
        {idMenuSpeed1, &BrixoFrame::OnMenuSpeedSelected},
        {idMenuSpeed2, &BrixoFrame::OnMenuSpeedSelected},
        {idMenuSpeed4, &BrixoFrame::OnMenuSpeedSelected},
        {idMenuSpeed8, &BrixoFrame::OnMenuSpeedSelected},
        {idMenuSpeed16, &BrixoFrame::OnMenuSpeedSelected},
        {idMenuSpeed32, &BrixoFrame::OnMenuSpeedSelected},
        {idMenuSpeed256, &BrixoFrame::OnMenuSpeedSelected},
        {idSyncToBase, &BrixoFrame::OnMenuSyncClock},
        {idMenuScreenshot, &BrixoFrame::OnMenuScreenshotSelected},
        {idMenuDisplayHUD, &BrixoFrame::OnMenuDisplayHUDSelected},
        {idMenuFiltered, &BrixoFrame::OnFilter},
        {idMenuKeepAspectRatio, &BrixoFrame::OnMenuKeepAspectRatioSelected},
        {idMenuSize1x1, &BrixoFrame::OnMenuSizeSelected},
        {idMenuSize2x2, &BrixoFrame::OnMenuSizeSelected},
        {idMenuSize3x3, &BrixoFrame::OnMenuSizeSelected},
        {idMenuSize4x4, &BrixoFrame::OnMenuSizeSelected},
        {idMenuSize5x5, &BrixoFrame::OnMenuSizeSelected},
        {idMenuSize10x10, &BrixoFrame::OnMenuSizeSelected},
        {idMenuFullScreen, &BrixoFrame::OnMenuSizeSelected},
        {ID_MENUITEM2, &BrixoFrame::OnMenuCheckKeypadSelected},
        {idMenuAbout, &BrixoFrame::OnAbout},
        {idMenuDebugger, &BrixoFrame::OnMenuDebugger},
    };
    for (const MenuBinding& b : bindings)
        Bind(wxEVT_MENU, b.handler, this, static_cast<int>(b.id));
    Bind(wxEVT_CLOSE_WINDOW, &BrixoFrame::OnClose, this);
}
