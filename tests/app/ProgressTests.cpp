// The status bar's progress display and busy note on the real main window:
// the bar inside panel 0, nested displays, the hourglass, and the note.
#include "Application.h"
#include "Cursors.h"
#include "ExtCtrls.h"
#include "Main.h"
#include "Progress.h"
#include "RichEdit.h"
#include "StatusBar.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {
// Each test gets a real main window, and SetUp records the normal width of panel 0 as the width
// ExpectEnded checks against.
class Progress : public ::testing::Test {
protected:
    void SetUp() override
    {
        Application.Initialize();
        Application.SetTitle("Untitled - Corvane Quillo");
        Application.CreateForm<TMain>();
        SetScreenCursorId(crDefault);
        // The known text lets EndWithoutBeginDoesNothing see that the panel was left alone.
        Panel().SetText("Untitled");
        normalWidth_ = Panel().Width();
    }
    void TearDown() override
    {
        SetScreenCursorId(crDefault);
        // Forms are destroyed and the application initialized again so that no window or display
        // state reaches the next test.
        Application.DestroyForms();
        Application.Initialize();
    }

    TStatusPanel& Panel() const { return Main->StatusBar->Panel(0); }
    const TProgressBar* Bar() const { return Main->FProgressBar.get(); }
    size_t StatusChildren() const { return Main->StatusBar->Controls().size(); }

    // The state after all displays have ended: depth 0, no bar, no child on the status bar, normal
    // width, lowered bevel and "Ready".
    void ExpectEnded() const
    {
        EXPECT_EQ(ProgressDepth(), 0);
        EXPECT_EQ(Bar(), nullptr);
        EXPECT_EQ(StatusChildren(), 0u);
        EXPECT_EQ(Panel().Width(), normalWidth_);
        EXPECT_EQ(Panel().Bevel(), TStatusPanelBevel::pbLowered);
        EXPECT_EQ(Panel().Text(), "Ready");
    }

    int normalWidth_ = 0;
};

// True when inner lies within outer, with shared edges allowed; for example {10,5,110,15} is
// inside {0,0,200,20}.
bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}
}

TEST_F(Progress, BeginShowsTheTextAndABarAtZeroInsidePanelZero)
{
    ASSERT_GT(normalWidth_, 0);
    BeginProgress("Loading outline...");

    EXPECT_EQ(ProgressDepth(), 1);
    // The normal width is kept in SavedStatusWidth while the panel stretches to the status bar's
    // full width.
    EXPECT_EQ(SavedStatusWidth, normalWidth_);
    EXPECT_EQ(Panel().Width(), Main->StatusBar->Width());
    EXPECT_EQ(Panel().Bevel(), TStatusPanelBevel::pbNone);
    EXPECT_EQ(Panel().Text(), "Loading outline...");
    ASSERT_NE(Bar(), nullptr);
    EXPECT_EQ(Bar()->Parent(), Main->StatusBar.get());
    EXPECT_EQ(Bar()->Owner(), Main->StatusBar.get());
    EXPECT_TRUE(Bar()->Visible());
    EXPECT_EQ(Bar()->Min(), 0);
    EXPECT_EQ(Bar()->Max(), 100);
    EXPECT_EQ(Bar()->Position(), 0);
    EXPECT_GT(Bar()->Left(), 5); // behind the text
    EXPECT_EQ(Bar()->Top(), 5);
    EXPECT_EQ(Bar()->Width(), 100);
    EXPECT_EQ(Bar()->Height(), 10);
    // RECT takes right and bottom, so they are computed from the bar's left, top, width and
    // height.
    const RECT bar{Bar()->Left(), Bar()->Top(), Bar()->Left() + Bar()->Width(), Bar()->Top() + Bar()->Height()};
    EXPECT_TRUE(Inside(bar, Main->StatusBar->PanelRect(0)));

    // A longer text puts the bar further right.
    const int shortLeft = Bar()->Left();
    // The bar's left follows the text width, so ending and beginning with longer text must move it
    // right.
    EndProgress();
    BeginProgress("Loading outline... and a good deal more");
    EXPECT_GT(Bar()->Left(), shortLeft);
    EndProgress();
}

TEST_F(Progress, TheBarMovesToTheShareOfTheWorkDone)
{
    const int n = 7;
    BeginProgress("Saving...");
    for (int i = 0; i < n; ++i) {
        // Integer division gives 0, 14, 28, 42, 57, 71, 85 for n = 7.
        Main->FProgressBar->SetPosition(i * 100 / n);
        EXPECT_EQ(Bar()->Position(), i * 100 / n);
    }
    EndProgress();
    ExpectEnded();
}

TEST_F(Progress, EndRestoresTheWidthAndReadsReady)
{
    BeginProgress("Exporting...");
    EndProgress();
    ExpectEnded();
}

TEST_F(Progress, EndWithoutBeginDoesNothing)
{
    EndProgress();
    EXPECT_EQ(Panel().Text(), "Untitled");
    EXPECT_EQ(Panel().Width(), normalWidth_);
    EXPECT_EQ(ProgressDepth(), 0);
}

TEST_F(Progress, NestedDisplaysShareOneBarAndRestoreThePanel)
{
    BeginProgress("Importing...");
    const TProgressBar* outer = Bar();
    Main->FProgressBar->SetPosition(40);

    BeginProgress("Saving...");
    EXPECT_EQ(ProgressDepth(), 2);
    EXPECT_EQ(Bar(), outer);
    EXPECT_EQ(StatusChildren(), 1u);
    // The inner Begin leaves SavedStatusWidth at the normal width and does not save the stretched
    // width.
    EXPECT_EQ(SavedStatusWidth, normalWidth_);
    EXPECT_EQ(Panel().Text(), "Saving...");
    EXPECT_EQ(Bar()->Position(), 0);
    Main->FProgressBar->SetPosition(90);

    EndProgress();
    EXPECT_EQ(ProgressDepth(), 1);
    EXPECT_EQ(Bar(), outer);
    EXPECT_EQ(Panel().Text(), "Importing...");
    // The outer level's 40 returns and the inner 90 does not, so each level's position is restored
    // on End.
    EXPECT_EQ(Bar()->Position(), 40);
    EXPECT_EQ(Panel().Width(), Main->StatusBar->Width());

    EndProgress();
    ExpectEnded();
    // An End with no display open leaves the ended state unchanged.
    EndProgress(); // one too many changes nothing
    ExpectEnded();
}

TEST_F(Progress, ThreeDeepStillRestoresTheNormalWidth)
{
    BeginProgress("One");
    BeginProgress("Two");
    BeginProgress("Three");
    EXPECT_EQ(StatusChildren(), 1u);
    EndProgress();
    EndProgress();
    EndProgress();
    ExpectEnded();
}

TEST_F(Progress, ScopeShowsTheHourglassAndEndsWithTheDefaultCursor)
{
    {
        TProgressScope scope("Loading outline...");
        EXPECT_EQ(ScreenCursorId(), crHourGlass);
        EXPECT_EQ(ProgressDepth(), 1);
        const int n = 3;
        for (int i = 0; i <= n; ++i) {
            scope.SetProgress(i, n);
            // SetProgress(i, n) sets i*100/n, giving 0, 33, 66, 100 for n = 3.
            EXPECT_EQ(Bar()->Position(), i * 100 / n);
        }
        // A total of zero sets the bar to 0 and does not divide.
        scope.SetProgress(5, 0);
        EXPECT_EQ(Bar()->Position(), 0);
    }
    EXPECT_EQ(ScreenCursorId(), crDefault);
    ExpectEnded();
}

TEST_F(Progress, WhatIsTypedDuringAScopeActsAfterItWhileAClickIsDropped)
{
    TQRichEdit& editor = *Main->RichEdit;
    editor.SetReadOnly(false);
    editor.SetText("ab");
    editor.SetFocus();
    editor.SetSelStart(2);
    {
        // A load or a save lets no message through while it runs: all of it
        // waits in the queue until it ends.
        TProgressScope scope("Loading outline...");
        PostMessageA(editor.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
        PostMessageA(editor.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
        PostMessageA(editor.Handle(), WM_CHAR, 'c', 1);
        PostMessageA(editor.Handle(), WM_CHAR, 'd', 1);
    }
    Application.ProcessMessages();
    // The caret stays at 2 from SetSelStart, so "abcd" shows that the typed characters acted after
    // the scope and the posted click moved nothing.
    EXPECT_EQ(editor.Text(), "abcd");
}

TEST_F(Progress, AnExceptionInsideAScopeStillEndsIt)
{
    // The scope's destructor ends the display while the exception unwinds.
    EXPECT_THROW(
        {
            TProgressScope scope("Saving...");
            throw std::runtime_error("Cannot open output file!");
        },
        std::runtime_error);
    EXPECT_EQ(ScreenCursorId(), crDefault);
    ExpectEnded();
}

TEST_F(Progress, AnExceptionInANestedScopeRestoresTheOuterDisplay)
{
    {
        TProgressScope outer("Importing...");
        outer.SetProgress(1, 4);
        EXPECT_THROW(
            {
                TProgressScope inner("Saving...");
                throw std::runtime_error("disk full");
            },
            std::runtime_error);
        EXPECT_EQ(ScreenCursorId(), crHourGlass);
        EXPECT_EQ(ProgressDepth(), 1);
        EXPECT_EQ(Panel().Text(), "Importing...");
        // 1 of 4 gave 25, and the outer display keeps it once the inner scope has failed.
        EXPECT_EQ(Bar()->Position(), 25);
    }
    EXPECT_EQ(ScreenCursorId(), crDefault);
    ExpectEnded();
}

TEST_F(Progress, AScopeEndsDisplaysLeftOpenInsideIt)
{
    {
        TProgressScope scope("Exporting...");
        // This Begin has no matching End; the scope's end still brings the depth to 0.
        BeginProgress("Writing page...");
    }
    EXPECT_EQ(ScreenCursorId(), crDefault);
    ExpectEnded();
}

TEST_F(Progress, ANewWindowStartsAfresh)
{
    BeginProgress("Loading outline...");
    // The window is destroyed while a display is open, so the new window must start at depth 0 and
    // ignore the leftover End.
    Application.DestroyForms();
    Application.CreateForm<TMain>();
    EXPECT_EQ(ProgressDepth(), 0);
    EndProgress(); // belongs to no display of this window
    EXPECT_EQ(Bar(), nullptr);
    // The width is read again because this is a new window's panel.
    normalWidth_ = Panel().Width();
    BeginProgress("Saving...");
    EXPECT_EQ(SavedStatusWidth, normalWidth_);
    EndProgress();
    ExpectEnded();
}

TEST_F(Progress, TheBusyNoteShowsItsIconBehindTheText)
{
    ShowBusyNote("To add new page, click");
    EXPECT_EQ(Panel().Text(), "To add new page, click");
    EXPECT_EQ(Panel().Bevel(), TStatusPanelBevel::pbNone);
    ASSERT_NE(Main->FNoteImage, nullptr);
    const TImage& image = *Main->FNoteImage;
    EXPECT_EQ(image.Parent(), Main->StatusBar.get());
    EXPECT_TRUE(image.Visible());
    EXPECT_TRUE(image.Transparent());
    EXPECT_GT(image.Left(), 5);
    EXPECT_EQ(image.Top(), 2);
    // The icon is a 16 by 16 image two pixels down, placed to the right of the panel's left edge.
    EXPECT_EQ(image.Width(), 16);
    EXPECT_EQ(image.Height(), 16);

    HideBusyNote();
    EXPECT_EQ(Main->FNoteImage, nullptr);
    EXPECT_EQ(StatusChildren(), 0u);
    EXPECT_EQ(Panel().Bevel(), TStatusPanelBevel::pbLowered);
    EXPECT_EQ(Panel().Text(), "To add new page, click"); // left for the caller
    HideBusyNote(); // none shown: nothing happens
    EXPECT_EQ(Panel().Bevel(), TStatusPanelBevel::pbLowered);
}

TEST_F(Progress, ASecondNoteChangesNothing)
{
    ShowBusyNote("To add new page, click");
    const TImage* first = Main->FNoteImage.get();
    // While a note is shown, another ShowBusyNote keeps the same image and the first text.
    ShowBusyNote("Something else");
    EXPECT_EQ(Main->FNoteImage.get(), first);
    EXPECT_EQ(Panel().Text(), "To add new page, click");
    EXPECT_EQ(StatusChildren(), 1u);
    HideBusyNote();
}

TEST_F(Progress, BeginRemovesTheNoteFirst)
{
    ShowBusyNote("To add new page, click");
    // Begin removes the note first, so the bar is then the status bar's only child.
    BeginProgress("Loading outline...");
    EXPECT_EQ(Main->FNoteImage, nullptr);
    EXPECT_EQ(StatusChildren(), 1u);
    EXPECT_EQ(Panel().Text(), "Loading outline...");
    EndProgress();
    ExpectEnded();
}
