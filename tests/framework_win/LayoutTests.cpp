/*
 * Checks how controls aligned to a form's edges share its client area, how a splitter dragged with
 * sent mouse messages resizes the control beside it, and how forms size, place, style, restore and
 * choose their font. Most tests build a Host form with a 565 by 389 client area and lay MainLayout
 * on it. The expected bounds follow from taking edges in creation order: the top bar, the bottom
 * bar, the left tree, the splitter, and then the client-aligned editor, which fills what is left.
 * Mouse turns points in the parent's client area into the splitter's own coordinates before
 * sending them.
 */
#include "Application.h"
#include "ExtCtrls.h"
#include "Form.h"
#include "Splitter.h"
#include "StdCtrls.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// No border style is set, so these forms keep the default, which the test at the end of the
// placement group finds to be bsSizeable.
TForm::CreateParams SizedParams(int clientWidth, int clientHeight)
{
    TForm::CreateParams params;
    params.caption = "Layout";
    params.left = 30;
    params.top = 30;
    params.clientWidth = clientWidth;
    params.clientHeight = clientHeight;
    return params;
}

class Host : public TForm {
public:
    explicit Host(int clientWidth = 565, int clientHeight = 389) : TForm(SizedParams(clientWidth, clientHeight)) {}
};

// The main window's arrangement: a bar on top, one at the bottom, a tree on
// the left with a splitter, and the editor filling the rest.
struct MainLayout {
    // Every control is both owned by and parented to the form. Each size is set before the
    // control's alignment. The splitter is given no alignment here, yet the first test finds it
    // beside the tree at x 200.
    explicit MainLayout(Host& form)
        : toolbar(&form, &form), status(&form, &form), tree(&form, &form), splitter(&form, &form),
          editor(&form, &form)
    {
        toolbar.SetHeight(26);
        toolbar.SetAlign(TAlign::alTop);
        status.SetHeight(19);
        status.SetAlign(TAlign::alBottom);
        tree.SetWidth(200);
        tree.SetAlign(TAlign::alLeft);
        splitter.SetWidth(4);
        // A MinSize of 1 lets a drag narrow the tree or the editor down to one pixel. The
        // minimum-size test raises it to 30.
        splitter.MinSize = 1;
        editor.SetAlign(TAlign::alClient);
    }
    TPanel toolbar;
    TPanel status;
    TPanel tree;
    TSplitter splitter;
    TPanel editor;
};

// The defaulted == lets EXPECT_EQ compare whole rectangles, and PrintTo lets gtest print them when
// a comparison fails.
struct Bounds {
    int left, top, width, height;
    bool operator==(const Bounds&) const = default;
};

Bounds BoundsOf(const TControl& control)
{
    return Bounds{control.Left(), control.Top(), control.Width(), control.Height()};
}

void PrintTo(const Bounds& bounds, std::ostream* out)
{
    *out << "{" << bounds.left << ", " << bounds.top << ", " << bounds.width << ", " << bounds.height << "}";
}

// The splitter's mouse messages, at points of its parent's client area.
void Mouse(TSplitter& splitter, UINT message, int parentX, int parentY)
{
    // The button flag goes with the down and move messages and is cleared on the up message. With
    // the splitter at left 200, a parent x of 202 arrives as 2.
    SendMessageA(splitter.Handle(), message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON,
                 MAKELPARAM(parentX - splitter.Left(), parentY - splitter.Top()));
}
}

TEST(AlignLayout, TopBottomLeftAndClientShareTheClientAreaInCreationOrder)
{
    Host form;
    MainLayout layout(form);
    // The status bar's top is 389 - 19 = 370. The tree and the editor span 370 - 26 = 344 rows.
    // The editor is 565 - 204 = 361 wide.
    EXPECT_EQ(BoundsOf(layout.toolbar), (Bounds{0, 0, 565, 26}));
    EXPECT_EQ(BoundsOf(layout.status), (Bounds{0, 370, 565, 19}));
    EXPECT_EQ(BoundsOf(layout.tree), (Bounds{0, 26, 200, 344}));
    EXPECT_EQ(BoundsOf(layout.splitter), (Bounds{200, 26, 4, 344}));
    EXPECT_EQ(BoundsOf(layout.editor), (Bounds{204, 26, 361, 344}));
}

TEST(AlignLayout, TheLayoutIsMadeWhileTheFormIsStillHidden)
{
    Host form;
    MainLayout layout(form);
    EXPECT_FALSE(form.Visible());
    EXPECT_EQ(layout.editor.Width(), 361);
    form.Show();
    EXPECT_EQ(layout.editor.Width(), 361);
}

TEST(AlignLayout, HidingAndShowingAControlLaysTheOthersOutAgain)
{
    Host form;
    MainLayout layout(form);
    // With the toolbar hidden, the left and client controls start at the top: 389 - 19 = 370 rows.
    layout.toolbar.SetVisible(false);
    EXPECT_EQ(BoundsOf(layout.tree), (Bounds{0, 0, 200, 370}));
    EXPECT_EQ(BoundsOf(layout.editor), (Bounds{204, 0, 361, 370}));
    layout.status.SetVisible(false);
    // With both bars hidden, the editor takes the whole client height.
    EXPECT_EQ(layout.editor.Height(), 389);
    layout.toolbar.SetVisible(true);
    layout.status.SetVisible(true);
    EXPECT_EQ(BoundsOf(layout.editor), (Bounds{204, 26, 361, 344}));
}

TEST(AlignLayout, ResizingTheFormAndWidthChangesLayTheControlsOutAgain)
{
    Host form;
    MainLayout layout(form);
    // At 600 by 400 the status bar's top becomes 381 and the editor becomes 600 - 204 = 396 by 400
    // - 26 - 19 = 355.
    form.SetClientSize(600, 400);
    EXPECT_EQ(BoundsOf(layout.status), (Bounds{0, 381, 600, 19}));
    EXPECT_EQ(BoundsOf(layout.editor), (Bounds{204, 26, 396, 355}));
    // Narrowing the tree to 100 moves the splitter to 100 and the editor to 104, giving it 600 -
    // 104 = 496.
    layout.tree.SetWidth(100);
    EXPECT_EQ(layout.splitter.Left(), 100);
    EXPECT_EQ(BoundsOf(layout.editor), (Bounds{104, 26, 496, 355}));
}

TEST(AlignLayout, RightAlignedControlsStackFromTheRight)
{
    Host form(300, 100);
    TPanel first(&form, &form);
    first.SetWidth(50);
    first.SetAlign(TAlign::alRight);
    TPanel second(&form, &form);
    second.SetWidth(30);
    second.SetAlign(TAlign::alRight);
    TPanel rest(&form, &form);
    rest.SetAlign(TAlign::alClient);
    // The first right-aligned panel takes the edge, 250 to 300. The second stacks to its left,
    // from 220, and the client panel gets the remaining 220.
    EXPECT_EQ(BoundsOf(first), (Bounds{250, 0, 50, 100}));
    EXPECT_EQ(BoundsOf(second), (Bounds{220, 0, 30, 100}));
    EXPECT_EQ(BoundsOf(rest), (Bounds{0, 0, 220, 100}));
}

TEST(AlignLayout, AControlsChildrenAreLaidOutInsideItsBevels)
{
    Host form(300, 100);
    TPanel outer(&form, &form);
    outer.SetBevelOuter(TBevelCut::bvRaised);
    outer.SetBevelInner(TBevelCut::bvLowered);
    outer.SetAlign(TAlign::alClient);
    TPanel inner(&outer, &outer);
    inner.SetAlign(TAlign::alClient);
    // The raised outer and lowered inner bevels each take one pixel per side, so the inner panel
    // is 300 - 4 by 100 - 4 and starts 2 pixels in.
    EXPECT_EQ(BoundsOf(inner), (Bounds{0, 0, 296, 96}));
    EXPECT_EQ(inner.ClientToScreen(POINT{0, 0}).x, form.ClientToScreen(POINT{2, 0}).x);
}

// --- Splitter ---------------------------------------------------------------

TEST(Splitter, DraggingResizesTheNeighbourLiveAndReportsTheEndOnce)
{
    Host form;
    MainLayout layout(form);
    form.Show();
    int moves = 0;
    layout.splitter.OnMoved = [&] { ++moves; };
    EXPECT_EQ(layout.splitter.Neighbour(), &layout.tree);

    // The press is 2 pixels into the splitter. A move to 252 is 50 further, so the tree grows live
    // to 250 while OnMoved waits for the release.
    Mouse(layout.splitter, WM_LBUTTONDOWN, 202, 100);
    EXPECT_TRUE(layout.splitter.Dragging());
    Mouse(layout.splitter, WM_MOUSEMOVE, 252, 100);
    EXPECT_EQ(layout.tree.Width(), 250);
    EXPECT_EQ(layout.splitter.Left(), 250);
    EXPECT_EQ(layout.editor.Left(), 254);
    EXPECT_EQ(moves, 0);
    Mouse(layout.splitter, WM_MOUSEMOVE, 302, 100);
    EXPECT_EQ(layout.tree.Width(), 300);
    // The release point still counts: 282 makes the tree 280, and the editor then starts at 284
    // with 565 - 284 = 281.
    Mouse(layout.splitter, WM_LBUTTONUP, 282, 100);
    EXPECT_EQ(layout.tree.Width(), 280);
    EXPECT_FALSE(layout.splitter.Dragging());
    // Ending the drag also releases the mouse capture.
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(BoundsOf(layout.editor), (Bounds{284, 26, 281, 344}));
}

TEST(Splitter, TheNeighbourAndTheRestKeepTheirMinimumSize)
{
    Host form;
    MainLayout layout(form);
    layout.splitter.MinSize = 30;
    form.Show();
    Mouse(layout.splitter, WM_LBUTTONDOWN, 202, 100);
    // A point far to the left clamps the tree at MinSize, 30, rather than a negative width.
    Mouse(layout.splitter, WM_MOUSEMOVE, -500, 100);
    EXPECT_EQ(layout.tree.Width(), 30);
    Mouse(layout.splitter, WM_MOUSEMOVE, 5000, 100);
    // 565 wide, less the splitter's 4 and 30 for the editor.
    EXPECT_EQ(layout.tree.Width(), 531);
    EXPECT_EQ(layout.editor.Width(), 30);
    Mouse(layout.splitter, WM_LBUTTONUP, 5000, 100);
}

TEST(Splitter, AClickWithoutMovingReportsNothing)
{
    Host form;
    MainLayout layout(form);
    form.Show();
    int moves = 0;
    layout.splitter.OnMoved = [&] { ++moves; };
    Mouse(layout.splitter, WM_LBUTTONDOWN, 202, 100);
    // A press and release at the same point changes no width and raises no OnMoved.
    Mouse(layout.splitter, WM_LBUTTONUP, 202, 100);
    EXPECT_EQ(moves, 0);
    EXPECT_EQ(layout.tree.Width(), 200);
}

TEST(Splitter, ABottomSplitterResizesTheControlBelowIt)
{
    Host form(300, 300);
    TPanel bottom(&form, &form);
    bottom.SetHeight(100);
    bottom.SetAlign(TAlign::alBottom);
    // Unlike MainLayout's splitter, this one is given its alignment when it is made. It is created
    // after the bottom panel, so it sits just above it.
    TSplitter splitter(&form, &form, TAlign::alBottom);
    TPanel rest(&form, &form);
    rest.SetAlign(TAlign::alClient);
    form.Show();
    // The bottom panel takes 200 to 300, and the splitter's top at 197 makes it 3 pixels tall.
    // Dragging up by 50 grows the panel to 150, which leaves the rest 300 - 150 - 3 = 147.
    EXPECT_EQ(splitter.Top(), 197);
    EXPECT_EQ(splitter.Neighbour(), &bottom);
    Mouse(splitter, WM_LBUTTONDOWN, 150, 198);
    Mouse(splitter, WM_MOUSEMOVE, 150, 148);
    Mouse(splitter, WM_LBUTTONUP, 150, 148);
    EXPECT_EQ(bottom.Height(), 150);
    EXPECT_EQ(rest.Height(), 147);
}

// --- Form size, place and look ----------------------------------------------

TEST(FormPlacement, TheClientSizeIsWhatWasAskedFor)
{
    Host form(565, 389);
    EXPECT_EQ(form.ClientWidth(), 565);
    EXPECT_EQ(form.ClientHeight(), 389);
    // Setting the client width and height resizes the outer frame so that the client area comes
    // out exactly at the asked size.
    form.SetClientWidth(391);
    form.SetClientHeight(410);
    EXPECT_EQ(form.ClientWidth(), 391);
    EXPECT_EQ(form.ClientHeight(), 410);
}

TEST(FormPlacement, AScreenCentredFormIsCentredWhenFirstShown)
{
    TForm::CreateParams params = SizedParams(300, 200);
    params.position = TPosition::poScreenCenter;
    params.borderStyle = TFormBorderStyle::bsDialog;
    TForm form(params);
    // The client size changes after creation but before the first show. The centring done when the
    // form is first shown uses the new size, with a tolerance of 1 for halving odd sizes.
    form.SetClientSize(336, 118);
    form.Show();
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    EXPECT_NEAR(form.Left() + form.Width() / 2, screenWidth / 2, 1);
    EXPECT_NEAR(form.Top() + form.Height() / 2, screenHeight / 2, 1);
    EXPECT_EQ(form.Position(), TPosition::poScreenCenter);
}

TEST(FormPlacement, BorderStylesAndStayOnTop)
{
    TForm::CreateParams params = SizedParams(100, 100);
    params.borderStyle = TFormBorderStyle::bsDialog;
    params.formStyle = TFormStyle::fsStayOnTop;
    TForm dialog(params);
    const auto style = GetWindowLongPtrA(dialog.Handle(), GWL_STYLE);
    const auto exStyle = GetWindowLongPtrA(dialog.Handle(), GWL_EXSTYLE);
    EXPECT_EQ(dialog.BorderStyle(), TFormBorderStyle::bsDialog);
    // bsDialog drops the sizing frame and minimise box but keeps the system menu and adds the
    // modal dialog frame. fsStayOnTop maps to WS_EX_TOPMOST, and switching to fsNormal clears it
    // on the live window.
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_FALSE(style & WS_MINIMIZEBOX);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(exStyle & WS_EX_DLGMODALFRAME);
    EXPECT_TRUE(exStyle & WS_EX_TOPMOST);
    EXPECT_EQ(dialog.FormStyle(), TFormStyle::fsStayOnTop);
    dialog.SetFormStyle(TFormStyle::fsNormal);
    EXPECT_FALSE(GetWindowLongPtrA(dialog.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);

    params.borderStyle = TFormBorderStyle::bsNone;
    params.formStyle = TFormStyle::fsNormal;
    TForm splash(params);
    // bsNone makes a captionless popup window, and its client width stays at what was asked.
    EXPECT_TRUE(GetWindowLongPtrA(splash.Handle(), GWL_STYLE) & WS_POPUP);
    EXPECT_FALSE(GetWindowLongPtrA(splash.Handle(), GWL_STYLE) & WS_CAPTION);
    EXPECT_EQ(splash.ClientWidth(), 100);

    params.borderStyle = TFormBorderStyle::bsToolWindow;
    TForm tool(params);
    EXPECT_TRUE(GetWindowLongPtrA(tool.Handle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    EXPECT_EQ(tool.BorderStyle(), TFormBorderStyle::bsToolWindow);

    Host sizeable;
    EXPECT_EQ(sizeable.BorderStyle(), TFormBorderStyle::bsSizeable);
}

TEST(FormPlacement, FormsAndTheirControlsUseTheDefaultFont)
{
    Host form;
    TPanel panel(&form, &form);
    TLabel label(&form, &panel, "Label");
    // DefaultFont returns the same handle on every call. Both the form and a label inside a panel
    // answer WM_GETFONT with it. A negative lfHeight in GDI gives the character height, here 11
    // pixels.
    const HFONT font = TForm::DefaultFont();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(TForm::DefaultFont(), font);
    EXPECT_EQ(form.Font(), font);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(form.Handle(), WM_GETFONT, 0, 0)), font);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(label.Handle(), WM_GETFONT, 0, 0)), font);
    LOGFONTA description{};
    GetObjectA(font, sizeof description, &description);
    EXPECT_EQ(description.lfHeight, -11);
    EXPECT_STREQ(description.lfFaceName, "MS Sans Serif");
}

TEST(FormPlacement, TheNormalBoundsSurviveMaximizing)
{
    Host form;
    // The normal bounds are given as a rectangle, so 100 to 500 gives a width of 400.
    form.SetNormalBounds(RECT{100, 120, 500, 420});
    EXPECT_EQ(form.Left(), 100);
    EXPECT_EQ(form.Width(), 400);
    // The maximized state is set while the form is hidden and takes effect when it is shown.
    form.SetWindowState(TWindowState::wsMaximized);
    EXPECT_EQ(form.WindowState(), TWindowState::wsMaximized);
    form.Show();
    EXPECT_EQ(form.WindowState(), TWindowState::wsMaximized);
    EXPECT_TRUE(IsZoomed(form.Handle()));
    const RECT normal = form.NormalBounds();
    EXPECT_EQ(normal.left, 100);
    EXPECT_EQ(normal.top, 120);
    EXPECT_EQ(normal.right, 500);
    EXPECT_EQ(normal.bottom, 420);
    // New normal bounds set while maximized leave the window zoomed. They are applied only when it
    // is restored: 50,60 with a size of 300 by 200.
    form.SetNormalBounds(RECT{50, 60, 350, 260});
    EXPECT_TRUE(IsZoomed(form.Handle()));
    form.SetWindowState(TWindowState::wsNormal);
    EXPECT_EQ(form.WindowState(), TWindowState::wsNormal);
    EXPECT_EQ(BoundsOf(form), (Bounds{50, 60, 300, 200}));
}

TEST(AlignLayout, AMinimisedWindowKeepsItsLayoutForTheWayBack)
{
    Host form;
    MainLayout layout(form);
    form.Show();
    const Bounds editor = BoundsOf(layout.editor);
    const Bounds tree = BoundsOf(layout.tree);
    // ProcessMessages lets the minimise and restore messages run. The controls keep their bounds
    // rather than being laid out again in the minimised window.
    ShowWindow(form.Handle(), SW_MINIMIZE);
    Application.ProcessMessages();
    EXPECT_EQ(BoundsOf(layout.editor), editor);
    EXPECT_EQ(BoundsOf(layout.tree), tree);
    ShowWindow(form.Handle(), SW_RESTORE);
    Application.ProcessMessages();
    EXPECT_EQ(BoundsOf(layout.editor), editor);
}
