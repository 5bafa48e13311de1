// The main window's own keys, pressed through the real message loop.
#include "DateTime.h"
#include "DeleteDialog.h"
#include "FindDialog.h"
#include "Menus.h"
#include "ModalScript.h"
#include "ModelessWindows.h"
#include "OpenOutline.h"
#include "PageTreeTest.h"
#include "Progress.h"
#include "ScriptedMessageBoxes.h"
#include "SentMessages.h"

#include <commctrl.h>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {
// One popup the tracker was asked to show: the menu and its screen position.
struct ShownPopup {
    TPopupMenu* menu;
    int x;
    int y;
};

// The menu loops the main window enters; each ends once it waits for input,
// as a menu bar called from the keyboard does.
int menuLoopsEntered = 0;

// Hook on messages sent to the test thread's windows. It counts each menu loop the windows enter
// and ends the menu as soon as it waits idle, so a menu opened by a key cannot block the test.
LRESULT CALLBACK CountAndEndMenuLoops(int code, WPARAM wParam, LPARAM lParam)
{
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_ENTERMENULOOP)
        ++menuLoopsEntered;
    if (code == HC_ACTION && call->message == WM_ENTERIDLE && call->wParam == MSGF_MENU)
        EndMenu();
    // Passed on, so other hooks and the window still get the message.
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

using HookHandle = std::unique_ptr<std::remove_pointer_t<HHOOK>, decltype(&UnhookWindowsHookEx)>;

// Fixture that records popups instead of showing them and fixes the clock, so date titles are
// predictable.
class KeyboardCommands : public PageTreeTest {
protected:
    void SetUp() override
    {
        PageTreeTest::SetUp();
        // The tracker returns 0, so no menu command is chosen and only the request is recorded.
        SetPopupTracker([this](TPopupMenu& menu, int x, int y, HWND) -> UINT {
            popups_.push_back({&menu, x, y});
            return 0;
        });
        SetNowProvider([] { return EncodeDate(2024, 3, 9) + EncodeTime(14, 5, 0, 0); });
    }
    void TearDown() override
    {
        // Providers are cleared, so later tests see the real clock and real popups.
        SetNowProvider(nullptr);
        SetPopupTracker(nullptr);
        FindR.reset();
        // Restored because the Esc test can leave the application minimised.
        if (Application.Minimized())
            Application.Restore();
        PageTreeTest::TearDown();
    }
    // Whether the main window's menu item with this component name is checked.
    bool Checked(const char* name) { return dynamic_cast<TMenuItem&>(*Main->FindComponent(name)).Checked(); }

    std::vector<ShownPopup> popups_;
};
}

// Alt+Ctrl+R in the tree asks for exactly one popup, the recent-files menu.
TEST_F(KeyboardCommands, AltCtrlRDropsDownTheRecentFilesOfOpen)
{
    Tree().SetFocus();
    PressKey(Tree().Handle(), 'R', ssAlt | ssCtrl);
    ASSERT_EQ(popups_.size(), 1u);
    EXPECT_EQ(popups_[0].menu, Main->PopupMenuNamed("PopupReopen"));
}

TEST_F(KeyboardCommands, AltCtrlRInATitleOrPageLeavesItsTextAsItWas)
{
    // Ctrl and Alt are let go while the recent files show, so a character
    // made from the key after the menu closes would be a plain "r".
    SetPopupTracker([this](TPopupMenu& menu, int x, int y, HWND) -> UINT {
        popups_.push_back({&menu, x, y});
        LetGoOfModifiers();
        return 0;
    });
    Build("A");
    Select(N("A"));
    ASSERT_TRUE(N("A")->EditText());
    // Pressed in the title's edit control while a title edit is open.
    PressKey(Tree().EditHandle(), 'R', ssAlt | ssCtrl);
    ASSERT_TRUE(Tree().IsEditing());
    // Ends the title edit, so the title can be compared with its text before the key.
    N("A")->EndEdit(false);
    EXPECT_EQ(N("A")->Text(), "A");

    Editor().SetFocus();
    PressKey(Editor().Handle(), 'R', ssAlt | ssCtrl);
    EXPECT_EQ(Editor().Text(), "A text");
    // Both presses asked for the menu, one from the title and one from the editor.
    EXPECT_EQ(popups_.size(), 2u);
}

TEST_F(KeyboardCommands, AltInsAndAltEnterInThePageEditorLeaveTheMenuBarAlone)
{
    // The hook is removed by the handle's deleter when the test ends.
    const HookHandle watch(SetWindowsHookExA(WH_CALLWNDPROC, CountAndEndMenuLoops, nullptr, GetCurrentThreadId()),
                           UnhookWindowsHookEx);
    // Bit 29 of a key message's lParam is the Alt context bit, and the 1 is the repeat count.
    constexpr LPARAM altHeld = LPARAM{1} << 29;
    // Key-up lParam: bits 30 and 31 set for a key that was down and is going up, with a repeat
    // count of 1.
    const auto released = static_cast<LPARAM>(0xC0000001u);
    for (const WORD key : {VK_INSERT, VK_RETURN}) {
        Build("A,B");
        Select(N("A"));
        Editor().SetFocus();
        menuLoopsEntered = 0;
        // While the posted keys are processed, the program's keyboard state reads Alt as held.
        SetKeyboardStateProvider([] { return ssAlt; });
        PostMessageA(Editor().Handle(), WM_SYSKEYDOWN, VK_MENU, altHeld | 1);
        PostMessageA(Editor().Handle(), WM_SYSKEYDOWN, key, altHeld | 1);
        // Alt+Ins or Alt+Enter in the editor starts a new title, checked next.
        Application.ProcessMessages();
        SetKeyboardStateProvider(nullptr);
        // Alt let go first, as it often is; the keys now go to the new title.
        ASSERT_TRUE(Tree().IsEditing()) << key;
        // A lone Alt key-up after an Alt key-down is what can open the menu bar. The count below
        // must stay at 0 for both keys.
        PostMessageA(Tree().EditHandle(), WM_KEYUP, VK_MENU, released);
        PostMessageA(Tree().EditHandle(), WM_KEYUP, key, released);
        Application.ProcessMessages();
        EXPECT_EQ(menuLoopsEntered, 0) << key;
    }
}

// Each row switches to a different view than the one before, so every press must change the
// checked item, with or without Shift.
TEST_F(KeyboardCommands, AltCtrlNOAndPSwitchTheViewWithOrWithoutShift)
{
    Tree().SetFocus();
    const HWND tree = Tree().Handle();
    struct Row {
        WORD key;
        TShiftState shift;
        const char* view;
    } rows[] = {{'O', ssAlt | ssCtrl, "mOutline"},          {'P', ssAlt | ssCtrl | ssShift, "mPageOnly"},
                {'N', ssAlt | ssCtrl, "mNormal"},           {'P', ssAlt | ssCtrl, "mPageOnly"},
                {'O', ssAlt | ssCtrl | ssShift, "mOutline"}, {'N', ssAlt | ssCtrl | ssShift, "mNormal"}};
    for (const Row& row : rows) {
        PressKey(tree, row.key, row.shift);
        EXPECT_TRUE(Checked(row.view)) << row.view;
    }
}

TEST_F(KeyboardCommands, EscMinimisesOnlyWhenAskedAndNeverDuringATitleEdit)
{
    Build("A");
    Select(N("A"));
    Tree().SetFocus();
    // With the option off, Esc does not minimise.
    PressKey(Tree().Handle(), VK_ESCAPE, 0);
    EXPECT_FALSE(Application.Minimized());
    OptionSettings.EscMinimize = true;
    ASSERT_TRUE(N("A")->EditText());
    // With the option on, Esc during a title edit only cancels the edit, leaving the title as it
    // was.
    PressKey(Tree().EditHandle(), VK_ESCAPE, 0);
    EXPECT_FALSE(Application.Minimized());
    EXPECT_FALSE(Tree().IsEditing());
    EXPECT_EQ(N("A")->Text(), "A");
    // The same Esc outside an edit now minimises; TearDown restores the window.
    PressKey(Tree().Handle(), VK_ESCAPE, 0);
    EXPECT_TRUE(Application.Minimized());
}

TEST_F(KeyboardCommands, AltCtrlDInTheTreeAddsAPageTitledWithTheDate)
{
    struct Row {
        const char* format;
        std::string title;
    } rows[] = {{"yyyy-mm-dd hh:nn", "2024-03-09 14:05"}, {"", FormatDateTime("c", Now())}};
    for (const Row& row : rows) {
        Build("A");
        Select(N("A"));
        Tree().SetFocus();
        OptionSettings.DateTimeFormat = row.format;
        PressKey(Tree().Handle(), 'D', ssAlt | ssCtrl);
        // The new page goes under the selected page, becomes selected and marks the outline as
        // changed.
        ASSERT_EQ(N("A")->Count(), 1) << row.format;
        EXPECT_EQ(N("A")->getFirstChild()->Text(), row.title);
        EXPECT_EQ(Tree().Selected(), N("A")->getFirstChild());
        EXPECT_EQ(OutlineProperties.FileChanged, 1);
    }
}

TEST_F(KeyboardCommands, AltCtrlDInTheTreeKeepsThePageLimit)
{
    // A collapsed branch holds the bulk, so the control makes no items for it.
    Build("A");
    Tree().Items().BeginUpdate();
    TTreeNode* bulk = Tree().Items().AddChild(Root(), "bulk");
    while (Tree().Items().Count() < MaxPageCount)
        Tree().Items().AddChild(bulk, "p");
    Tree().Items().EndUpdate();
    Select(N("A"));
    Tree().SetFocus();
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    PressKey(Tree().Handle(), 'D', ssAlt | ssCtrl);
    // At the limit, Alt+Ctrl+D shows only the limit message and adds no page.
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{PageCountLimitText});
    EXPECT_EQ(N("A")->Count(), 0);
}

TEST_F(KeyboardCommands, AltCtrlDInTheEditorInsertsTheDateAndTime)
{
    Build("A");
    Select(N("A"));
    Editor().SetFocus();
    // The first character "A" is selected, so the date replaces it.
    Editor().SetSelection(0, 1, false);
    OptionSettings.DateTimeFormat = "d/m/yyyy";
    PressKey(Editor().Handle(), 'D', ssAlt | ssCtrl);
    EXPECT_EQ(Editor().Text(), "9/3/2024 text");
    // The caret lands after the inserted date, 8 characters in, with nothing selected.
    EXPECT_EQ(Editor().SelStart(), 8);
    EXPECT_EQ(Editor().SelLength(), 0);
}

TEST_F(KeyboardCommands, ShiftF10OpensOnePopupJustUnderTheSelectedTitle)
{
    Build("A,B,C");
    Select(N("B"));
    // The main window is moved, so the popup position is a real conversion from tree client to
    // screen coordinates.
    SetWindowPos(Main->Handle(), nullptr, 130, 90, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Tree().SetFocus();
    PressKey(Tree().Handle(), VK_F10, ssShift);
    ASSERT_EQ(popups_.size(), 1u);
    const RECT title = N("B")->DisplayRect(true);
    // The popup is expected at the left-bottom corner of B's title, in screen coordinates.
    const POINT expected = Tree().ClientToScreen({title.left, title.bottom});
    EXPECT_EQ(popups_[0].menu, Main->PopupMenuNamed("PopupPage"));
    EXPECT_EQ(popups_[0].x, expected.x);
    EXPECT_EQ(popups_[0].y, expected.y);
    // Guards that the expected point lies right of the window's left edge, not at client
    // coordinates.
    EXPECT_GT(expected.x, 130);

    Editor().SetFocus();
    // With text selected in the editor, Shift+F10 asks for the selection popup instead.
    Editor().SetSelection(0, 1, false);
    PressKey(Editor().Handle(), VK_F10, ssShift);
    ASSERT_EQ(popups_.size(), 2u);
    EXPECT_EQ(popups_[1].menu, Main->PopupMenuNamed("PopupSel"));
}

TEST_F(KeyboardCommands, CtrlFShowsTheFindWindowAndF3SearchesAgain)
{
    Build("A,B");
    PageDataOf(N("B"))->SetBodyText("needle");
    Select(N("A"));
    Tree().SetFocus();
    PressKey(Tree().Handle(), 'F', ssCtrl);
    TFindR* find = FindRWindow();
    ASSERT_NE(find, nullptr);
    EXPECT_TRUE(FindWindowIsActive());
    find->Edit.SetText("needle");
    // F3 pressed in the search box's inner edit control searches again, finding B's "needle", 6
    // characters.
    PressKey(GetWindow(find->Edit.Handle(), GW_CHILD), VK_F3, 0);
    EXPECT_EQ(Tree().Selected(), N("B"));
    EXPECT_EQ(Editor().SelLength(), 6);
}

TEST_F(KeyboardCommands, AltF4WithAChangedOutlineAsksOnce)
{
    Build("A");
    OutlineProperties.FileChanged = 1;
    Editor().SetFocus();
    ScriptedMessageBoxes boxes;
    // Cancelling the save question keeps the window open, and the question is asked only once.
    boxes.Answer(IDCANCEL);
    PressKey(Editor().Handle(), VK_F4, ssAlt);
    EXPECT_EQ(boxes.Shown().size(), 1u);
    EXPECT_FALSE(Main->Closed());
}

TEST_F(KeyboardCommands, TabLeavesThePageEditorAndEveryEnterStillMakesALine)
{
    Build("A");
    Select(N("A"));
    const HWND editor = Editor().Handle();
    const struct {
        const char* name;
        WORD key;
        TShiftState shift;
    } enters[] = {
        {"Enter", VK_RETURN, 0},
        {"Shift+Enter", VK_RETURN, ssShift},
        {"Ctrl+Enter", VK_RETURN, ssCtrl},
    };
    // Each Tab variant is paired with each Enter variant. The text is reset each time, so every
    // case starts from the same two lines.
    for (TShiftState tabShift : {TShiftState{}, TShiftState{ssShift}}) {
        for (const auto& enter : enters) {
            SCOPED_TRACE(std::string(tabShift ? "Shift+Tab, " : "Tab, ") + enter.name);
            Editor().SetFocus();
            Editor().SetText("aaa\r\nbbb");
            Editor().SetSelStart(Editor().TextLength());
            // Tab and Shift+Tab move the focus out of the editor without inserting anything.
            PressKey(editor, VK_TAB, tabShift);
            EXPECT_NE(GetFocus(), editor);
            EXPECT_EQ(Editor().Text(), "aaa\r\nbbb");
            Editor().SetFocus();
            Editor().SetSelStart(Editor().TextLength());
            // After coming back, each Enter variant still starts a new line, which the typed "ccc"
            // shows.
            PressKey(editor, enter.key, enter.shift);
            TypeText(editor, "ccc");
            EXPECT_EQ(Editor().Text(), "aaa\r\nbbb\r\nccc");
        }
    }
}

TEST_F(KeyboardCommands, F2OpensTheTitleEditorAgainAfterAnEditEndedByEscOrEnter)
{
    Build("Lisbon,Porto");
    Select(N("Lisbon"));
    Tree().SetFocus();
    // The first edit is ended by Esc or by Enter, then F2 must open the title editor again.
    for (WORD ending : {VK_ESCAPE, VK_RETURN}) {
        SCOPED_TRACE(ending == VK_ESCAPE ? "Esc" : "Enter");
        PressKey(Tree().Handle(), VK_F2, 0);
        ASSERT_TRUE(Tree().IsEditing());
        TypeText(Tree().EditHandle(), " old");
        PressKey(Tree().EditHandle(), ending, 0);
        ASSERT_FALSE(Tree().IsEditing());
        PressKey(Tree().Handle(), VK_F2, 0);
        ASSERT_TRUE(Tree().IsEditing());
        // The edit box is emptied, so the final title does not depend on whether " old" was kept.
        SetWindowTextA(Tree().EditHandle(), "");
        TypeText(Tree().EditHandle(), "Lisbon old town");
        PressKey(Tree().EditHandle(), VK_RETURN, 0);
        EXPECT_EQ(N("Lisbon")->Text(), "Lisbon old town");
        // After the rename, the page's state index is 1.
        EXPECT_EQ(N("Lisbon")->StateIndex(), 1);
        EXPECT_EQ(Tree().Selected(), N("Lisbon"));
        // The title is put back for the next ending key.
        N("Lisbon")->SetText("Lisbon");
    }
}

TEST_F(KeyboardCommands, SavingDuringATitleEditSavesTheTitleAsTyped)
{
    const struct {
        const char* name;
        std::function<void(const std::string& path)> save;
    } saves[] = {
        {"Ctrl+S", [](const std::string&) { PressKey(GetFocus(), 'S', ssCtrl); }},
        {"save a copy", [](const std::string& path) { EXPECT_TRUE(SaveOutline(path, OutlineSaveMode::Copy)); }},
    };
    for (const auto& c : saves) {
        SCOPED_TRACE(c.name);
        // A saved outline file is made for each case; its first page is then renamed during an
        // edit.
        const std::string path = SavedOutline("Titles.kbf", "Notes");
        Select(Root()->getFirstChild());
        Tree().SetFocus();
        PressKey(Tree().Handle(), VK_F2, 0);
        ASSERT_TRUE(Tree().IsEditing());
        TypeText(Tree().EditHandle(), "Echo renamed");
        // Saving while the title edit is still open must end the edit and write the typed title.
        c.save(path);
        EXPECT_FALSE(Tree().IsEditing());
        KbfOutline outline;
        ASSERT_EQ(ReadKbfBytes(ReadFileBytes(path), outline), KbfReadResult::Ok);
        ASSERT_EQ(outline.pages.size(), 2u);
        // The renamed page is the one read back at index 1.
        EXPECT_EQ(outline.pages[1].title, "Echo renamed");
    }
}

TEST_F(KeyboardCommands, WhatIsTypedDuringASaveActsAfterItOnWhatHasTheFocusThen)
{
    std::string shape = "Lisbon,Porto";
    // Two hundred extra pages make the save long enough for its progress bar to move.
    for (int i = 0; i < 200; ++i)
        shape += ",Page " + std::to_string(i);
    const struct {
        const char* name;
        bool intoTree;
        std::function<void(HWND focus)> type;
    } cases[] = {
        {"letters into the page", false, [](HWND focus) { PostKeyDowns(focus, " three four five"); }},
        {"F2 and a title", true,
         [](HWND focus) {
             PostMessageA(focus, WM_KEYDOWN, VK_F2, 1);
             PostKeyDowns(focus, "lisbon old town");
             PostMessageA(focus, WM_KEYDOWN, VK_RETURN, 1);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = SavedOutline("Typing.kbf", "Notes");
        Build(shape);
        Select(N("Lisbon"));
        TControl& focused = c.intoTree ? static_cast<TControl&>(Tree()) : Editor();
        focused.SetFocus();
        Editor().SetSelStart(Editor().TextLength());
        ScriptedMessageBoxes boxes;
        {
            // Typed at once after Ctrl+S, while the bar first moves.
            THeldModifiers ctrl(ssCtrl);
            TSentMessages bar(PBM_SETPOS);
            bool typed = false;
            // On the first progress position above 0, modifiers are released and the keys are
            // posted, while the save is still running. std::exchange makes this happen only once.
            bar.OnSent = [&](const TSentMessages::Sent& sent) {
                if (sent.wParam == 0 || std::exchange(typed, true))
                    return;
                LetGoOfModifiers();
                SetKeyboardStateProvider(nullptr);
                c.type(focused.Handle());
            };
            PostMessageA(focused.Handle(), WM_KEYDOWN, 'S', 1);
            Application.ProcessMessages();
            ASSERT_TRUE(typed);
        }
        // Processes the keys posted during the save, now that it has finished.
        Application.ProcessMessages();

        KbfOutline saved;
        ASSERT_EQ(ReadKbfBytes(ReadFileBytes(path), saved), KbfReadResult::Ok);
        ASSERT_GT(saved.pages.size(), 2u);
        // The file holds the title from before the typing, so the keys did not reach the save.
        EXPECT_EQ(saved.pages[1].title, "Lisbon");
        EXPECT_FALSE(Tree().IsEditing());
        EXPECT_EQ(Tree().Selected(), N("Lisbon"));
        // The keys acted after the save, on the control focused when they were typed: a rename in
        // the tree, or text in the editor.
        EXPECT_EQ(N("Lisbon")->Text(), c.intoTree ? "lisbon old town" : "Lisbon");
        EXPECT_EQ(Editor().Text(), c.intoTree ? "Lisbon text" : "Lisbon text three four five");
        for (TTreeNode* page = Root()->getFirstChild(); page; page = page->getNextSibling())
            EXPECT_EQ(page->StateIndex(), 1) << page->Text();
        EXPECT_TRUE(boxes.Shown().empty());
    }
}

// Enter typed during work, or at once after a command, was meant for what
// the screen showed then: a question that comes up after it must wait for the
// person, not take the Enter (its default answer) unseen.
TEST_F(KeyboardCommands, KeysTypedAheadOfAQuestionLeaveItUp)
{
    // Opening this other outline while the current one is changed asks whether to save.
    const std::string other = SavedOutline("Other.kbf", "Other");
    for (const bool duringWork : {false, true}) {
        SCOPED_TRACE(duringWork ? "typed during work" : "typed ahead of the command");
        Build("A,B");
        Select(N("A"));
        OutlineProperties.FileChanged = 1;
        Editor().SetFocus();
        const std::string text = Editor().Text();
        {
            // For one pass the keys are posted inside a progress scope, as if typed during work.
            // The scope ends before the question.
            std::unique_ptr<TProgressScope> work;
            if (duringWork)
                work = std::make_unique<TProgressScope>("Loading outline...");
            PostMessageA(Editor().Handle(), WM_KEYDOWN, VK_RETURN, 1);
            PostKeyDowns(Editor().Handle(), "xy");
        }
        ScriptedMessageBoxes boxes;
        boxes.Answer(IDCANCEL);
        OpenOutline(other);
        Application.ProcessMessages();
        ASSERT_EQ(boxes.Shown().size(), 1u);
        // The question is shown with no typed keys waiting, so neither the Enter nor the letters
        // answered it or reached the editor.
        EXPECT_EQ(boxes.ShownWithKeysWaiting(), 0);
        EXPECT_EQ(Editor().Text(), text);
        EXPECT_EQ(Shape(), "A,B");
    }

    // The same for a dialog: Delete in the tree, then Enter.
    OptionSettings.DeleteConfirm = true;
    Select(N("A"));
    Tree().SetFocus();
    ModalScript script;
    script.Then<TDelete>([](TDelete& shown) { shown.ModalResult = mrCancel; });
    PostMessageA(Tree().Handle(), WM_KEYDOWN, VK_DELETE, 1);
    PostMessageA(Tree().Handle(), WM_KEYDOWN, VK_RETURN, 1);
    Application.ProcessMessages();
    // The dialog too must come up with the typed-ahead Enter no longer waiting.
    EXPECT_EQ(script.ShownWithKeysWaiting(), 0);
    EXPECT_EQ(Shape(), "A,B");
}

// Delete, then Enter from the keyboard while the program is idle: the Enter
// reaches the program only once the question is up, but a person pressed it
// before they could see the question, and it must not answer it.
TEST_F(KeyboardCommands, EnterPressedAsTheQuestionComesUpLeavesItUp)
{
    struct Case {
        const char* name;
        // When Enter was pressed, from the moment the question showed.
        LONG enterAt;
        const char* shape;
    };
    const Case cases[] = {
        {"before it showed", -20, "A,B"},
        {"as it showed", 0, "A,B"},
        {"once the person saw it", LONG{TApplication::PersonReactionTime} + 50, "B"},
    };
    // The reaction time applies only within this test and is set back to 0 at its end.
    Application.SetReactionTime(TApplication::PersonReactionTime);
    OptionSettings.DeleteConfirm = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build("A,B");
        Select(N("A"));
        Tree().SetFocus();
        ModalScript script;
        // Runs when the delete dialog shows. It injects an Enter press and release stamped
        // relative to that moment, then an Esc 500 ms later.
        script.Then<TDelete>([&c](TDelete&) {
            const DWORD shownAt = GetTickCount();
            INPUT keys[4]{};
            for (INPUT& key : keys)
                key.type = INPUT_KEYBOARD;
            keys[0].ki.wVk = keys[1].ki.wVk = VK_RETURN;
            keys[0].ki.time = keys[1].ki.time = shownAt + c.enterAt;
            // Esc well after: it leaves the question if Enter did not.
            keys[2].ki.wVk = keys[3].ki.wVk = VK_ESCAPE;
            keys[2].ki.time = keys[3].ki.time = shownAt + c.enterAt + 500;
            keys[1].ki.dwFlags = keys[3].ki.dwFlags = KEYEVENTF_KEYUP;
            // All four events must be accepted, or the timing this case tests did not happen.
            ASSERT_EQ(SendInput(4, keys, sizeof(INPUT)), 4u);
        });
        PostMessageA(Tree().Handle(), WM_KEYDOWN, VK_DELETE, 1);
        Application.ProcessMessages();
        // The scripted step ran, so the dialog was shown.
        EXPECT_EQ(script.PendingSteps(), 0u);
        // Only an Enter later than the reaction time answers the question and deletes A. Earlier
        // ones leave it to the Esc, which keeps "A,B".
        EXPECT_EQ(Shape(), c.shape);
    }
    Application.SetReactionTime(0);
}
