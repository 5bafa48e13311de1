// The notification-area icon: what the shell is asked, how mouse actions on
// the icon reach the component's window, hiding on minimise, and a shell that
// refuses the icon without ending the program.
#include "Application.h"
#include "Form.h"
#include "ImageList.h"
#include "Menus.h"
#include "StdCtrls.h"
#include "TrayComp.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>
#include <memory>
#include <string>
#include <vector>

namespace {
// One call to the shell as the fake saw it. The record is copied out of the pointer at call time,
// so later changes to the component's own record never alter what was logged. tip() reads szTip up
// to its first null character.
struct ShellRequest {
    DWORD message;
    NOTIFYICONDATAA record;
    std::string tip() const { return record.szTip; }
};

// Records every request to the shell and answers it as told.
class FakeShell {
public:
    // Installs a callback through SetTrayShellCall that captures this. That is why copying is
    // deleted: a copy would share a hook that points at the original. Each call is logged first
    // and then answered. NIM_ADD and NIM_DELETE answer according to the two flags below, read at
    // the moment of the call, and every other message answers TRUE.
    FakeShell()
    {
        SetTrayShellCall([this](DWORD message, NOTIFYICONDATAA* data) {
            requests.push_back({message, *data});
            if (message == NIM_ADD)
                return addSucceeds ? TRUE : FALSE;
            if (message == NIM_DELETE)
                return deleteSucceeds ? TRUE : FALSE;
            return TRUE;
        });
    }
    // Removes the hook, so that shell calls made after this object is gone never reach its
    // captured this.
    ~FakeShell() { SetTrayShellCall(nullptr); }
    FakeShell(const FakeShell&) = delete;
    FakeShell& operator=(const FakeShell&) = delete;

    // Only the messages, in the order they were sent, so a test can compare a whole sequence in
    // one expectation.
    std::vector<DWORD> Messages() const
    {
        std::vector<DWORD> messages;
        for (const auto& request : requests)
            messages.push_back(request.message);
        return messages;
    }

    std::vector<ShellRequest> requests;
    // Tests flip these in the middle of a run to refuse one add or one removal and then allow the
    // next.
    bool addSucceeds = true;
    bool deleteSucceeds = true;
};

// A visible, sized top-level window for the tests that minimise, hide and restore.
TForm::CreateParams MainParams()
{
    TForm::CreateParams params;
    params.caption = "Tray main window";
    params.left = 60;
    params.top = 60;
    params.clientWidth = 300;
    params.clientHeight = 200;
    return params;
}

class MainWindowForm : public TForm {
public:
    MainWindowForm() : TForm(MainParams()) {}
};

// The shell member is built before each test body and destroyed after TearDown. Every component a
// test makes therefore talks to this fake, and the hook stays in place while TearDown destroys the
// forms.
class TrayComp : public ::testing::Test {
protected:
    void SetUp() override { Application.Initialize(); }
    // Clears the popup tracker one test installs, destroys the forms, and empties the
    // application's minimise and restore events. Initialize then runs again, so no test sees
    // another's windows or hooks.
    void TearDown() override
    {
        SetPopupTracker(nullptr);
        Application.DestroyForms();
        Application.OnMinimize = nullptr;
        Application.OnRestore = nullptr;
        Application.Initialize();
    }

    // Made through Application.CreateForm, so DestroyForms in TearDown removes it. The handle is
    // returned for the window-state checks.
    HWND ShowMainForm()
    {
        auto* form = Application.CreateForm<MainWindowForm>();
        form->Show();
        return form->Handle();
    }

    FakeShell shell;
};

// Delivers a mouse action synchronously, the way the shell calls back: the icon id in wParam and
// the mouse message in lParam. It returns whatever the component's window procedure answers.
LRESULT SendTray(const TTrayComp& tray, UINT mouseMessage)
{
    return SendMessageA(tray.WindowHandle(), TrayCallbackMessage, tray.IconId(), mouseMessage);
}

// Hide starts true and the icon starts hidden, and no request reaches the shell until the icon is
// shown. The last two lines fix the numeric values of two action constants.
TEST_F(TrayComp, StartsWithItsDefaultsAndAsksTheShellNothing)
{
    TTrayComp tray;
    EXPECT_FALSE(tray.Visible());
    EXPECT_EQ(tray.Hint(), "");
    EXPECT_TRUE(tray.Hide());
    EXPECT_EQ(tray.PopupMenu, nullptr);
    EXPECT_EQ(tray.RestoreOn, arLeftDblClick);
    EXPECT_EQ(tray.PopupMenuOn, arNone);
    EXPECT_EQ(tray.Icons, nullptr);
    EXPECT_EQ(tray.IconIndex(), 0);
    EXPECT_EQ(tray.GetInterval(), 1000u);
    EXPECT_FALSE(tray.GetAnimate());
    EXPECT_NE(tray.IconHandle(), nullptr);
    EXPECT_TRUE(shell.requests.empty());
    EXPECT_EQ(static_cast<int>(arNone), 6);
    EXPECT_EQ(static_cast<int>(arLeftClickUp), 2);
}

TEST_F(TrayComp, ItsWindowIsAHiddenTopLevelWindow)
{
    TTrayComp tray;
    const HWND window = tray.WindowHandle();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_FALSE(IsWindowVisible(window));
    // A message-only window's parent is not the desktop, and it would never
    // hear that Windows ends.
    EXPECT_EQ(GetAncestor(window, GA_PARENT), GetDesktopWindow());
}

TEST_F(TrayComp, EachComponentHasItsOwnIconId)
{
    TTrayComp first;
    TTrayComp second;
    EXPECT_NE(first.IconId(), second.IconId());
    EXPECT_NE(first.WindowHandle(), second.WindowHandle());
}

// Hide is set false first so that the final check proves SetVisible(true) turns it back on. With
// no hint set, the record carries only the message and icon flags.
TEST_F(TrayComp, ShowingTheIconAddsItWithTheOriginalRecord)
{
    TTrayComp tray;
    tray.SetHide(false);
    tray.SetVisible(true);
    ASSERT_EQ(shell.Messages(), std::vector<DWORD>{NIM_ADD});
    const NOTIFYICONDATAA& sent = shell.requests[0].record;
    // The record size depends on the pointer width, and it must equal the size the component
    // declares.
    EXPECT_EQ(sent.cbSize, sizeof(void*) == 4 ? 88u : 104u);
    EXPECT_EQ(sent.cbSize, TrayRecordSize);
    EXPECT_EQ(sent.hWnd, tray.WindowHandle());
    EXPECT_EQ(sent.uID, tray.IconId());
    EXPECT_EQ(sent.uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON));
    EXPECT_EQ(sent.uCallbackMessage, 1124u);
    EXPECT_EQ(sent.hIcon, tray.IconHandle());
    EXPECT_TRUE(tray.Visible());
    EXPECT_TRUE(tray.Hide()); // showing the icon turns hiding on
}

// Visible compares with its current value before asking. Repeated true or false calls add nothing,
// so the log holds one add and one delete.
TEST_F(TrayComp, SettingVisibleToItsValueAsksNothing)
{
    TTrayComp tray;
    tray.SetVisible(false);
    EXPECT_TRUE(shell.requests.empty());
    tray.SetVisible(true);
    tray.SetVisible(true);
    EXPECT_EQ(shell.Messages(), std::vector<DWORD>{NIM_ADD});
    tray.SetVisible(false);
    tray.SetVisible(false);
    EXPECT_EQ(shell.Messages(), (std::vector<DWORD>{NIM_ADD, NIM_DELETE}));
    EXPECT_FALSE(tray.Visible());
    EXPECT_FALSE(tray.Hide()); // hiding the icon turns hiding off
}

// A refused add reports through OnShellFailure, with the component as sender, instead of ending
// the program. Visible stays false. With no icon held, the hint change and SetVisible(false) send
// nothing, so only the first NIM_ADD is logged until the retry.
TEST_F(TrayComp, ARefusedAddLeavesTheIconHiddenAndTheProgramRunning)
{
    shell.addSucceeds = false;
    std::vector<std::string> failures;
    TTrayComp tray;
    tray.OnShellFailure = [&](TTrayComp* sender, const std::string& text) {
        EXPECT_EQ(sender, &tray);
        failures.push_back(text);
    };
    tray.SetVisible(true);
    EXPECT_FALSE(tray.Visible());
    EXPECT_FALSE(Application.Terminated());
    EXPECT_EQ(failures, std::vector<std::string>{"Cannot Create System Shell Notification Icon"});
    // No icon holds it, so modifying and removing are not asked either.
    tray.SetHint("Outline - Corvane Quillo");
    tray.SetVisible(false);
    EXPECT_EQ(shell.Messages(), std::vector<DWORD>{NIM_ADD});
    // A later try can succeed.
    shell.addSucceeds = true;
    tray.SetVisible(true);
    EXPECT_TRUE(tray.Visible());
}

// Hide is on, but the add was refused, so minimising leaves the window iconic and visible. Hiding
// it here would leave no way back, since no icon exists to restore it.
TEST_F(TrayComp, ARefusedAddNeverHidesTheMinimisedWindow)
{
    const HWND window = ShowMainForm();
    shell.addSucceeds = false;
    TTrayComp tray;
    tray.SetVisible(true);
    tray.SetHide(true);
    Application.Minimize();
    EXPECT_TRUE(IsIconic(window));
    EXPECT_TRUE(IsWindowVisible(window)); // its taskbar button is the way back
    Application.Restore();
    EXPECT_FALSE(IsIconic(window));
    EXPECT_FALSE(Application.Terminated());
}

// After a refused removal the icon still counts as gone. The next SetVisible(true) therefore sends
// a fresh NIM_ADD instead of being skipped as already visible.
TEST_F(TrayComp, ARefusedRemovalCountsTheIconAsGone)
{
    TTrayComp tray;
    std::vector<std::string> failures;
    tray.OnShellFailure = [&](TTrayComp*, const std::string& text) { failures.push_back(text); };
    tray.SetVisible(true);
    shell.deleteSucceeds = false;
    tray.SetVisible(false);
    EXPECT_FALSE(tray.Visible());
    EXPECT_FALSE(Application.Terminated());
    EXPECT_EQ(failures, std::vector<std::string>{"Cannot Remove System Shell Notification Icon"});
    tray.SetVisible(true);
    EXPECT_EQ(shell.Messages(), (std::vector<DWORD>{NIM_ADD, NIM_DELETE, NIM_ADD}));
}

// A hint on a shown icon goes out as NIM_MODIFY with NIF_TIP added to the usual flags. Setting the
// same text again is compared and skipped, so the log stays at two requests.
TEST_F(TrayComp, TheHintBecomesTheTip)
{
    TTrayComp tray;
    tray.SetVisible(true);
    tray.SetHint("Outline - Corvane Quillo");
    ASSERT_EQ(shell.Messages(), (std::vector<DWORD>{NIM_ADD, NIM_MODIFY}));
    EXPECT_EQ(shell.requests[1].record.uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    EXPECT_EQ(shell.requests[1].tip(), "Outline - Corvane Quillo");
    EXPECT_EQ(tray.Hint(), "Outline - Corvane Quillo");
    // The same text again asks nothing.
    tray.SetHint("Outline - Corvane Quillo");
    EXPECT_EQ(shell.requests.size(), 2u);
}

// A hint set while the icon is hidden is only stored. It travels in the add record with NIF_TIP.
TEST_F(TrayComp, AHintSetBeforeTheIconIsShownGoesInWithTheAdd)
{
    TTrayComp tray;
    tray.SetHint("Untitled - Corvane Quillo");
    EXPECT_TRUE(shell.requests.empty());
    tray.SetVisible(true);
    ASSERT_EQ(shell.Messages(), std::vector<DWORD>{NIM_ADD});
    EXPECT_EQ(shell.requests[0].record.uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON | NIF_TIP));
    EXPECT_EQ(shell.requests[0].tip(), "Untitled - Corvane Quillo");
}

// Lengths straddle the 63-character limit of the tip. For 64, 65 and 200 the tip receives the
// first 63 characters, while Hint() keeps the whole text.
TEST_F(TrayComp, LongHintsAreCutToTheTipsSixtyThreeCharacters)
{
    struct Case {
        std::size_t length;
        std::size_t tipLength;
    };
    const Case cases[] = {{1, 1}, {62, 62}, {63, 63}, {64, 63}, {65, 63}, {200, 63}};
    TTrayComp tray;
    tray.SetVisible(true);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.length);
        std::string hint;
        // Cycles through the letters, for example index 27 gives 'B', so a cut at the wrong place
        // shows up as a different character.
        for (std::size_t index = 0; index < test.length; ++index)
            hint += static_cast<char>('A' + index % 26);
        // Cleared so that each case sees only its own NIM_MODIFY.
        shell.requests.clear();
        tray.SetHint(hint);
        ASSERT_EQ(shell.Messages(), std::vector<DWORD>{NIM_MODIFY});
        EXPECT_EQ(shell.requests[0].tip(), hint.substr(0, test.tipLength));
        EXPECT_EQ(tray.Hint(), hint);
    }
    // A long title after a short one never leaves the short one in the tip.
    tray.SetHint("Short - Corvane Quillo");
    const std::string longTitle = std::string(60, 'x') + " - Corvane Quillo";
    tray.SetHint(longTitle);
    // Checks the component's stored record. The short title's characters must be fully overwritten
    // by the first 63 of the long one.
    EXPECT_EQ(std::string(tray.Record().szTip), longTitle.substr(0, 63));
}

// An empty hint drops NIF_TIP but keeps the message and icon in the modify record. The icon stays
// shown and its callbacks keep arriving.
TEST_F(TrayComp, AnEmptyHintRemovesOnlyTheTip)
{
    TTrayComp tray;
    tray.SetVisible(true);
    tray.SetHint("Outline - Corvane Quillo");
    shell.requests.clear();
    tray.SetHint("");
    ASSERT_EQ(shell.Messages(), std::vector<DWORD>{NIM_MODIFY});
    EXPECT_EQ(shell.requests[0].record.uFlags, static_cast<UINT>(NIF_MESSAGE | NIF_ICON));
    EXPECT_EQ(shell.requests[0].record.uCallbackMessage, TrayCallbackMessage);
    EXPECT_NE(shell.requests[0].record.hIcon, nullptr);
    EXPECT_TRUE(tray.Visible());
    // Mouse messages still arrive.
    int ups = 0;
    tray.OnLButtonUp = [&](TComponent*) { ++ups; };
    SendTray(tray, WM_LBUTTONUP);
    EXPECT_EQ(ups, 1);
}

// RestoreOn is set to arNone so that the left release does not try to restore anything. Each
// button message maps to its own event. WM_MOUSEMOVE has no event, so six entries are expected for
// seven messages.
TEST_F(TrayComp, EachMouseMessageReachesItsEvent)
{
    TTrayComp tray;
    tray.RestoreOn = arNone;
    std::vector<std::string> log;
    tray.OnLButtonDown = [&](TComponent* sender) { log.push_back(sender == &tray ? "ldown" : "?"); };
    tray.OnLButtonUp = [&](TComponent*) { log.push_back("lup"); };
    tray.OnLButtonDblClick = [&](TComponent*) { log.push_back("ldbl"); };
    tray.OnRButtonDown = [&](TComponent*) { log.push_back("rdown"); };
    tray.OnRButtonUp = [&](TComponent*) { log.push_back("rup"); };
    tray.OnRButtonDblClick = [&](TComponent*) { log.push_back("rdbl"); };
    for (UINT message : {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONUP,
             WM_RBUTTONDBLCLK, WM_MOUSEMOVE})
        SendTray(tray, message);
    EXPECT_EQ(log, (std::vector<std::string>{"ldown", "lup", "ldbl", "rdown", "rup", "rdbl"}));
}

// After Destroying(), the window answers callbacks without firing events, and the application's
// minimise and restore events stay unset.
TEST_F(TrayComp, AComponentBeingFreedAnswersNothingAndLeavesTheApplicationsEvents)
{
    TTrayComp tray;
    int clicks = 0;
    tray.OnLButtonUp = [&](TComponent*) { ++clicks; };
    tray.Destroying();
    SendTray(tray, WM_LBUTTONUP);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(Application.OnMinimize);
    EXPECT_FALSE(Application.OnRestore);
}

// Posted rather than sent, so it reaches the component only when ProcessMessages pumps the queue.
TEST_F(TrayComp, PostedMouseMessagesArriveThroughTheMessageLoop)
{
    TTrayComp tray;
    int downs = 0;
    tray.OnRButtonDown = [&](TComponent*) { ++downs; };
    PostMessageA(tray.WindowHandle(), TrayCallbackMessage, tray.IconId(), WM_RBUTTONDOWN);
    Application.ProcessMessages();
    EXPECT_EQ(downs, 1);
}

// Minimising hides the window, so no taskbar button remains. The press does nothing because only
// the release is the restore action. The release restores, brings the window to the foreground,
// and only then fires OnLButtonUp, which is why the log ends with "up after restore".
TEST_F(TrayComp, HidesTheMinimisedWindowAndBringsItBackOnItsAction)
{
    const HWND window = ShowMainForm();
    TTrayComp tray;
    tray.RestoreOn = arLeftClickUp;
    tray.PopupMenuOn = arRightClickUp;
    tray.SetVisible(true);
    std::vector<std::string> log;
    tray.OnMinimize = [&](TComponent*) { log.push_back("minimize"); };
    tray.OnRestore = [&](TComponent*) { log.push_back("restore"); };
    tray.OnLButtonUp = [&](TComponent*) {
        log.push_back(IsWindowVisible(window) && !IsIconic(window) ? "up after restore" : "up before restore");
    };

    Application.Minimize();
    EXPECT_TRUE(Application.Minimized());
    EXPECT_FALSE(IsWindowVisible(window)); // no taskbar button
    // A press does nothing; the release restores and then fires its event.
    SendTray(tray, WM_LBUTTONDOWN);
    EXPECT_FALSE(IsWindowVisible(window));
    SendTray(tray, WM_LBUTTONUP);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_FALSE(IsIconic(window));
    EXPECT_FALSE(Application.Minimized());
    EXPECT_EQ(GetForegroundWindow(), window);
    EXPECT_EQ(log, (std::vector<std::string>{"minimize", "restore", "up after restore"}));
}

// Every step goes through the queue, with ProcessMessages after each, so that focus and activation
// messages are handled. After the restore, the second edit, which had the focus before minimising,
// gets it back.
TEST_F(TrayComp, BackFromTheIconTheControlThatHadTheKeysHasThemAgain)
{
    auto* form = Application.CreateForm<MainWindowForm>();
    TEdit first(form, form);
    TEdit second(form, form);
    second.SetBounds(0, 40, 100, 24);
    form->Show();
    TTrayComp tray;
    tray.RestoreOn = arLeftClickUp;
    tray.SetVisible(true);
    SetFocus(second.Handle());
    Application.ProcessMessages();

    Application.Minimize();
    Application.ProcessMessages();
    ASSERT_FALSE(IsWindowVisible(form->Handle()));
    PostMessageA(tray.WindowHandle(), TrayCallbackMessage, tray.IconId(), WM_LBUTTONDOWN);
    PostMessageA(tray.WindowHandle(), TrayCallbackMessage, tray.IconId(), WM_LBUTTONUP);
    Application.ProcessMessages();
    ASSERT_TRUE(IsWindowVisible(form->Handle()));
    EXPECT_EQ(GetActiveWindow(), form->Handle());
    EXPECT_EQ(GetFocus(), second.Handle());
}

// Minimising through ShowWindow, not the application, still hides the window and fires OnMinimize
// exactly once. Restore() shows it again, not iconic.
TEST_F(TrayComp, MinimisingByTheWindowItselfAlsoHides)
{
    const HWND window = ShowMainForm();
    TTrayComp tray;
    tray.SetVisible(true);
    int minimized = 0;
    tray.OnMinimize = [&](TComponent*) { ++minimized; };
    ShowWindow(window, SW_MINIMIZE); // as the caption's button does
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_EQ(minimized, 1);
    tray.Restore();
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_FALSE(IsIconic(window));
}

// Each way of minimising is tried from the maximised state. Restoring through the icon must bring
// the window back zoomed, not normal.
TEST_F(TrayComp, AMaximisedWindowComesBackMaximised)
{
    const HWND window = ShowMainForm();
    TTrayComp tray;
    tray.RestoreOn = arLeftClickUp;
    tray.SetVisible(true);
    const std::pair<const char*, std::function<void()>> minimisers[] = {
        {"the program", [] { Application.Minimize(); }},
        {"the caption's button", [window] { ShowWindow(window, SW_MINIMIZE); }},
    };
    for (const auto& [name, minimise] : minimisers) {
        SCOPED_TRACE(name);
        ShowWindow(window, SW_MAXIMIZE);
        minimise();
        ASSERT_FALSE(IsWindowVisible(window));
        SendTray(tray, WM_LBUTTONUP);
        EXPECT_TRUE(IsWindowVisible(window));
        EXPECT_TRUE(IsZoomed(window));
    }
}

// With Hide off, minimising leaves the window iconic and visible, keeping its taskbar button.
TEST_F(TrayComp, WithoutHideTheMinimisedWindowKeepsItsButton)
{
    const HWND window = ShowMainForm();
    TTrayComp tray;
    tray.SetVisible(true);
    tray.SetHide(false);
    tray.Minimize();
    EXPECT_TRUE(IsIconic(window));
    EXPECT_TRUE(IsWindowVisible(window));
}

// Removing the icon while the window is hidden shows it again but leaves it minimised, so its
// taskbar button becomes the way back.
TEST_F(TrayComp, RemovingTheIconGivesAHiddenWindowItsButtonBack)
{
    const HWND window = ShowMainForm();
    TTrayComp tray;
    tray.SetVisible(true);
    Application.Minimize();
    ASSERT_FALSE(IsWindowVisible(window));
    tray.SetVisible(false);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_TRUE(IsIconic(window));
}

// The tracker records which menu is shown and where, and returns the Open item's command as if it
// were chosen. The component then runs that item's OnClick. The press opens nothing. The release
// opens the menu at the cursor position read just before it. With PopupMenu null, no menu is
// tracked.
TEST_F(TrayComp, ReleasingTheRightButtonOpensThePopupMenuAtTheCursor)
{
    TPopupMenu menu;
    auto item = std::make_unique<TMenuItem>();
    item->SetCaption("&Open");
    int clicks = 0;
    item->OnClick = [&](TComponent*) { ++clicks; };
    TMenuItem* open = menu.Items().Add(std::move(item));
    struct Opened {
        TPopupMenu* menu;
        POINT at;
    };
    std::vector<Opened> opened;
    SetPopupTracker([&](TPopupMenu& shown, int x, int y, HWND) {
        opened.push_back({&shown, {x, y}});
        return open->Command();
    });
    TTrayComp tray;
    tray.PopupMenu = &menu;
    tray.RestoreOn = arLeftClickUp;
    tray.PopupMenuOn = arRightClickUp;
    SendTray(tray, WM_RBUTTONDOWN);
    EXPECT_TRUE(opened.empty());
    POINT cursor{};
    GetCursorPos(&cursor);
    SendTray(tray, WM_RBUTTONUP);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].menu, &menu);
    EXPECT_EQ(opened[0].at.x, cursor.x);
    EXPECT_EQ(opened[0].at.y, cursor.y);
    EXPECT_EQ(clicks, 1);
    // Without a menu nothing opens.
    tray.PopupMenu = nullptr;
    SendTray(tray, WM_RBUTTONUP);
    EXPECT_EQ(opened.size(), 1u);
}

// WM_QUERYENDSESSION answers 1. WM_ENDSESSION with FALSE means ending was cancelled and the icon
// stays. With TRUE the icon is removed by one NIM_DELETE.
TEST_F(TrayComp, WindowsEndingRemovesTheIcon)
{
    TTrayComp tray;
    tray.SetVisible(true);
    EXPECT_EQ(SendMessageA(tray.WindowHandle(), WM_QUERYENDSESSION, 0, 0), 1);
    SendMessageA(tray.WindowHandle(), WM_ENDSESSION, FALSE, 0); // the end was cancelled
    EXPECT_TRUE(tray.Visible());
    SendMessageA(tray.WindowHandle(), WM_ENDSESSION, TRUE, 0);
    EXPECT_FALSE(tray.Visible());
    EXPECT_EQ(shell.Messages(), (std::vector<DWORD>{NIM_ADD, NIM_DELETE}));
}

// The registered TaskbarCreated message makes a shown icon add itself again. If that add is
// refused, Visible turns false.
TEST_F(TrayComp, ARestartedShellGetsTheIconAgain)
{
    TTrayComp tray;
    tray.SetVisible(true);
    SendMessageA(tray.WindowHandle(), RegisterWindowMessageA("TaskbarCreated"), 0, 0);
    EXPECT_EQ(shell.Messages(), (std::vector<DWORD>{NIM_ADD, NIM_ADD}));
    EXPECT_TRUE(tray.Visible());
    shell.addSucceeds = false;
    SendMessageA(tray.WindowHandle(), RegisterWindowMessageA("TaskbarCreated"), 0, 0);
    EXPECT_FALSE(tray.Visible());
}

// Leaving the scope destroys the component, which sends NIM_DELETE for its shown icon and leaves
// the application's minimise and restore events unset.
TEST_F(TrayComp, DestroyingTheComponentRemovesItsIconAndUnhooksTheApplication)
{
    {
        TTrayComp tray;
        tray.SetVisible(true);
    }
    EXPECT_EQ(shell.Messages(), (std::vector<DWORD>{NIM_ADD, NIM_DELETE}));
    EXPECT_FALSE(static_cast<bool>(Application.OnMinimize));
    EXPECT_FALSE(static_cast<bool>(Application.OnRestore));
}

// Animation needs icons: with Icons null, SetAnimate(true) leaves it off. With two icons, each
// OnAnimation steps the index from 0 to 1, then wraps to 0, then 1, sending one NIM_MODIFY per
// step with the current icon handle. SetDefaultIcon afterwards still leaves a non-null handle.
TEST_F(TrayComp, AnimationCyclesThroughTheIcons)
{
    TTrayComp tray;
    tray.SetAnimate(true); // no icons: nothing changes
    EXPECT_FALSE(tray.GetAnimate());
    TImageList icons;
    icons.AddIcon(LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION)));
    icons.AddIcon(LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_WARNING)));
    tray.Icons = &icons;
    tray.SetInterval(250);
    EXPECT_EQ(tray.GetInterval(), 250u);
    tray.SetAnimate(true);
    EXPECT_TRUE(tray.GetAnimate());
    tray.SetAnimate(false);
    tray.Loaded();
    tray.SetVisible(true);
    shell.requests.clear();
    std::vector<int> indexes;
    for (int tick = 0; tick < 3; ++tick) {
        tray.OnAnimation();
        indexes.push_back(tray.IconIndex());
    }
    EXPECT_EQ(indexes, (std::vector<int>{1, 0, 1}));
    ASSERT_EQ(shell.Messages(), (std::vector<DWORD>{NIM_MODIFY, NIM_MODIFY, NIM_MODIFY}));
    EXPECT_EQ(shell.requests[2].record.hIcon, tray.IconHandle());
    tray.SetDefaultIcon();
    EXPECT_NE(tray.IconHandle(), nullptr);
}

// The real notification area, which exists with Wine's x11 driver.
TEST(TrayCompShell, TheRealShellTakesShowsAndRemovesTheIcon)
{
    // Runs only where a window of the shell's tray class exists. Otherwise the test is skipped.
    if (!FindWindowA("Shell_TrayWnd", nullptr))
        GTEST_SKIP() << "no notification area in this session";
    TTrayComp tray;
    std::vector<std::string> failures;
    tray.OnShellFailure = [&](TTrayComp*, const std::string& text) { failures.push_back(text); };
    tray.SetHint("Tray test - Corvane Quillo");
    tray.SetVisible(true);
    EXPECT_TRUE(tray.Visible());
    tray.SetHint(std::string(80, 'q'));
    tray.SetHint("");
    tray.SetVisible(false);
    EXPECT_FALSE(tray.Visible());
    tray.SetVisible(true);
    EXPECT_TRUE(tray.Visible());
    EXPECT_TRUE(failures.empty());
    // The shell's own refusal: an icon it does not hold cannot be removed.
    NOTIFYICONDATAA absent{};
    absent.cbSize = TrayRecordSize;
    absent.hWnd = tray.WindowHandle();
    absent.uID = tray.IconId() + 1000;
    // A NIM_DELETE for an id that was never added must fail. This checks that the real shell does
    // refuse requests.
    EXPECT_FALSE(Shell_NotifyIconA(NIM_DELETE, &absent));
}
} // namespace
