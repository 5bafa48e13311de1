// The pages of a page control reached by keyboard, with keys posted through
// the real message loop: Ctrl+Tab and Ctrl+PgDn forward, Ctrl+Shift+Tab and
// Ctrl+PgUp back, the tab strip in the Tab order, Left and Right on it.
#include "Application.h"
#include "Form.h"
#include "PageControl.h"
#include "PressKey.h"
#include "StdCtrls.h"

#include <gtest/gtest.h>

#include <string>

namespace {
TForm::CreateParams DialogParams()
{
    TForm::CreateParams params;
    params.caption = "Pages";
    params.borderStyle = TFormBorderStyle::bsDialog;
    params.left = 40;
    params.top = 40;
    params.clientWidth = 320;
    params.clientHeight = 240;
    return params;
}

// Three pages with an edit each (the last one with none), and OK below.
class PagesDialog : public TForm {
public:
    PagesDialog() : TForm(DialogParams())
    {
        Pages.SetBounds(8, 8, 304, 190);
        FirstEdit.SetBounds(8, 8, 200, 21);
        SecondEdit.SetBounds(8, 8, 200, 21);
        Ok.SetBounds(237, 207, 75, 25);
        DoCreate();
    }
    TPageControl Pages{this, this};
    TTabSheet First{this, &Pages, "First"};
    TTabSheet Second{this, &Pages, "Second"};
    TTabSheet Empty{this, &Pages, "Empty"};
    TEdit FirstEdit{this, &First};
    TEdit SecondEdit{this, &Second};
    TButton Ok{this, this, "OK"};
};

void Press(WORD key, TShiftState shift = 0) { PressKey(GetFocus(), key, shift); }
} // namespace

TEST(PageKeys, CtrlTabAndCtrlPageKeysGoRoundThePagesFromAnyControl)
{
    PagesDialog dialog;
    dialog.Show();
    dialog.FirstEdit.SetFocus();
    struct Step {
        WORD key;
        TShiftState shift;
        int page;
        HWND focus; // null: the tab strip
    } steps[] = {
        {VK_TAB, ssCtrl, 1, dialog.SecondEdit.Handle()},
        {VK_NEXT, ssCtrl, 2, nullptr}, // a page without a tab stop: the strip
        {VK_TAB, ssCtrl, 0, nullptr},  // the strip keeps the focus
        {VK_TAB, ssCtrl | ssShift, 2, nullptr},
        {VK_PRIOR, ssCtrl, 1, nullptr},
    };
    for (const Step& step : steps) {
        Press(step.key, step.shift);
        EXPECT_EQ(dialog.Pages.ActivePageIndex(), step.page) << step.key;
        EXPECT_EQ(GetFocus(), step.focus ? step.focus : dialog.Pages.Handle()) << step.key;
    }
    // From a control outside the pages, which keeps the focus.
    dialog.Ok.SetFocus();
    Press(VK_NEXT, ssCtrl);
    EXPECT_EQ(dialog.Pages.ActivePageIndex(), 2);
    EXPECT_EQ(GetFocus(), dialog.Ok.Handle());
}

TEST(PageKeys, TheTabStripIsATabStopBeforeThePageAndTheArrowsTurnItsPages)
{
    PagesDialog dialog;
    std::string changes;
    dialog.Pages.OnChange = [&] { changes += std::to_string(dialog.Pages.ActivePageIndex()); };
    dialog.Show();
    dialog.Ok.SetFocus();
    Press(VK_TAB);
    EXPECT_EQ(GetFocus(), dialog.Pages.Handle());
    Press(VK_TAB);
    EXPECT_EQ(GetFocus(), dialog.FirstEdit.Handle());
    Press(VK_TAB, ssShift);
    EXPECT_EQ(GetFocus(), dialog.Pages.Handle());
    Press(VK_TAB, ssShift);
    EXPECT_EQ(GetFocus(), dialog.Ok.Handle());

    dialog.Pages.SetFocus();
    Press(VK_RIGHT);
    Press(VK_RIGHT);
    Press(VK_LEFT);
    EXPECT_EQ(dialog.Pages.ActivePageIndex(), 1);
    EXPECT_TRUE(dialog.Second.Visible());
    EXPECT_FALSE(dialog.Empty.Visible());
    EXPECT_EQ(GetFocus(), dialog.Pages.Handle());
    EXPECT_EQ(changes, "121");
}
