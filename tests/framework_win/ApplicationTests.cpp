/*
 * Tests the global Application against a real Windows message queue. Message boxes go through
 * Application's funnel, which ScriptedMessageBoxes answers from queued answers and records. An
 * exception thrown in a window procedure, in a handler or inside GuardedCall is shown in a box,
 * and the program carries on. Closing the main form ends Run but leaves its window until
 * DestroyForms. A system dialog drops the keys queued before it shows. Every test shares the one
 * Application, so tests that pump messages call Initialize first.
 */
#include "Application.h"
#include "Exceptions.h"
#include "Form.h"
#include "ScriptedMessageBoxes.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {
class PlainForm : public TForm {
public:
    // The window is created in the constructor, so Handle() is valid as soon as the form exists.
    PlainForm() { CreateHandle(CreateParams{"Plain form"}); }
};

// Throws from inside its window procedure, the way a handler may fail.
class ThrowingForm : public TForm {
public:
    ThrowingForm() { CreateHandle(CreateParams{"Throwing form"}); }
    // Messages from WM_APP up are free for a program's own use, so these two cannot clash with
    // system messages.
    static constexpr UINT FailMessage = WM_APP + 1;
    static constexpr UINT AbortMessage = WM_APP + 2;

protected:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == FailMessage)
            throw EReadError("Stream read error");
        // Abort raises the silent kind of exception, which the test at 434 expects to show no box.
        if (message == AbortMessage)
            Abort();
        return TForm::WndProc(message, wParam, lParam);
    }
};
}

TEST(ApplicationMessageBox, TheFunnelAnswersFromTheScriptAndRecordsEveryBox)
{
    ScriptedMessageBoxes boxes;
    // Answers are used in the order queued: the first box gets IDNO and the second gets IDYES.
    boxes.Answer(IDNO);
    boxes.Answer(IDYES);
    EXPECT_EQ(Application.MessageBox("First?", "Corvane Quillo", MB_YESNO), IDNO);
    EXPECT_EQ(Application.MessageBox("Second?", "Corvane Quillo", MB_YESNOCANCEL), IDYES);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[1].caption, "Corvane Quillo");
    EXPECT_EQ(boxes.Shown()[1].flags, static_cast<UINT>(MB_YESNOCANCEL));
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"First?", "Second?"}));
}

TEST(ApplicationExceptions, AnErrorInAWindowProcedureIsShownAndTheProgramGoesOn)
{
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    Application.SetTitle("Untitled - Corvane Quillo");
    ThrowingForm form;
    // SendMessageA runs the window procedure before returning, so the error box has already been
    // recorded. Its caption is the title set above.
    SendMessageA(form.Handle(), ThrowingForm::FailMessage, 0, 0);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "Stream read error");
    EXPECT_EQ(boxes.Shown()[0].caption, "Untitled - Corvane Quillo");
    EXPECT_TRUE(IsWindow(form.Handle()));
}

TEST(ApplicationExceptions, TheSilentAbortShowsNothing)
{
    ScriptedMessageBoxes boxes;
    ThrowingForm form;
    SendMessageA(form.Handle(), ThrowingForm::AbortMessage, 0, 0);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST(ApplicationExceptions, ExceptionsOfAnyKindStopAtTheGuard)
{
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    boxes.Answer(IDOK);
    // GuardedCall returns its second argument when the call throws, and the call's own result
    // otherwise. A thrown int still shows a box, which makes two boxes with one OK each.
    EXPECT_EQ(GuardedCall([]() -> int { throw std::runtime_error("plain failure"); }, -1), -1);
    EXPECT_EQ(GuardedCall([]() -> int { throw 42; }, -2), -2);
    EXPECT_EQ(GuardedCall([] { return 7; }, -3), 7);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[0].text, "plain failure");
}

TEST(ApplicationLoop, ClosingTheMainFormEndsTheLoopButKeepsItsWindow)
{
    // No earlier test may leave a main form behind, since the first form CreateForm makes becomes
    // the main form.
    ASSERT_EQ(Application.MainForm(), nullptr);
    auto* form = Application.CreateForm<PlainForm>();
    ASSERT_EQ(Application.MainForm(), form);
    Application.Initialize();
    // The close is posted before Run, so Run's loop handles it and then stops.
    PostMessageA(form->Handle(), WM_CLOSE, 0, 0);
    Application.Run();
    EXPECT_TRUE(Application.Terminated());
    EXPECT_TRUE(form->Closed());
    EXPECT_TRUE(IsWindow(form->Handle()));
    const HWND window = form->Handle();
    Application.DestroyForms();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(Application.MainForm(), nullptr);
    // DestroyForms has cleared the main form, and Initialize leaves Application ready for the next
    // test.
    Application.Initialize();
}

// Handles nothing, so the dialog receives keys without any reaction to them.
static INT_PTR CALLBACK IgnoringDialogProcedure(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

// The system's own dialogs (a file dialog's overwrite question, say) come up
// from inside its calls: the keys typed before one shows are not its answer.
TEST(ApplicationSystemDialogs, OneThatShowsDropsTheKeysTypedBeforeIt)
{
    Application.Initialize();
    PlainForm form;
    form.Show();
    PostMessageA(form.Handle(), WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_TRUE(Application.KeysWaiting());

    // A DLGTEMPLATE must be DWORD-aligned and be followed by menu, class and title entries. Three
    // zero WORDs give no menu, the default dialog class and an empty title.
    struct alignas(DWORD) {
        DLGTEMPLATE dialog{WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 0, 10, 10, 120, 40};
        WORD menu = 0, windowClass = 0, title = 0;
    } layout;
    const HWND dialog = CreateDialogIndirectParamA(
        GetModuleHandleA(nullptr), &layout.dialog, form.Handle(),
        &IgnoringDialogProcedure, 0);
    ASSERT_TRUE(dialog);
    ShowWindow(dialog, SW_SHOW);
    // Showing the dialog drops the Return key that was queued for the form.
    EXPECT_FALSE(Application.KeysWaiting());
    // A key pressed once it shows is its own.
    PostMessageA(dialog, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_TRUE(Application.KeysWaiting());
    DestroyWindow(dialog);
    // Pumps the messages that destroying the dialog leaves behind.
    Application.ProcessMessages();
}

static int keysTaken = 0;
static INT_PTR CALLBACK KeyCountingDialogProcedure(HWND, UINT message, WPARAM, LPARAM)
{
    if (message == WM_KEYDOWN)
        ++keysTaken;
    return FALSE;
}

// A system dialog shows itself only once its queue is empty: a key that
// comes in between was pressed before anyone could see it.
TEST(ApplicationSystemDialogs, OneMadeButNotYetShownTakesNoKey)
{
    Application.Initialize();
    PlainForm form;
    form.Show();
    struct alignas(DWORD) {
        DLGTEMPLATE dialog{WS_POPUP | WS_CAPTION | DS_MODALFRAME, 0, 0, 10, 10, 120, 40};
        WORD menu = 0, windowClass = 0, title = 0;
    } layout;
    const HWND dialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), &layout.dialog, form.Handle(),
                                                   &KeyCountingDialogProcedure, 0);
    ASSERT_TRUE(dialog);
    // Reset here because the counter is shared with any earlier use of the dialog procedure.
    keysTaken = 0;
    PostMessageA(dialog, WM_KEYDOWN, VK_RETURN, 0);
    Application.ProcessMessages();
    // A key that arrives while the dialog is still hidden is dropped, not delivered to it.
    EXPECT_EQ(keysTaken, 0);

    ShowWindow(dialog, SW_SHOW);
    Application.ProcessMessages();
    PostMessageA(dialog, WM_KEYDOWN, VK_ESCAPE, 0);
    Application.ProcessMessages();
    // Once the dialog is shown, the next key reaches its procedure exactly once.
    EXPECT_EQ(keysTaken, 1);
    DestroyWindow(dialog);
    Application.ProcessMessages();
}
