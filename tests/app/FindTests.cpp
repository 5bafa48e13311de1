// The Find window and its search, driven through its handlers and, where the
// window's activation matters, with the window really active.
#include "EditorSearch.h"
#include "FindDialog.h"
#include "GdiHandles.h"
#include "ModelessWindows.h"
#include "PageTextMatcher.h"
#include "PageTreeTest.h"
#include "ScriptedMessageBoxes.h"
#include "SystemLetters.h"

#include <string>

namespace {
// Fixture for the Find tests. It saves the stored dialog states before each test and puts them
// back after, so one test's stored Find settings cannot reach the next.
class FindTest : public PageTreeTest {
protected:
    void SetUp() override
    {
        PageTreeTest::SetUp();
        // The copy is taken after the base SetUp, so the states restored in TearDown are the ones
        // the test started with.
        states_ = DialogStates;
    }
    void TearDown() override
    {
        // The window is destroyed before the states are put back, so whatever it writes into
        // DialogStates while going is overwritten.
        FindR.reset();
        DialogStates = states_;
        PageTreeTest::TearDown();
    }

    // Opens the Find window through the main window's Find command and fills the text, place, case
    // and whole-word boxes. It does not search; callers click FindButtonClick or use the returned
    // window otherwise.
    TFindR& Find(const std::string& text, TSearchScope scope, bool matchCase = false, bool whole = false)
    {
        Main->mFindClick(nullptr);
        TFindR& find = *FindRWindow();
        find.Edit.SetText(text);
        // The search place is given as the box's item index, so the TSearchScope values double as
        // indexes into its list.
        find.SearchEdit.SetItemIndex(scope);
        find.Case.SetChecked(matchCase);
        find.Whole.SetChecked(whole);
        return find;
    }
    // The page editor's selection as start and length.
    std::pair<int, int> Selection() { return {Editor().SelStart(), Editor().SelLength()}; }

    // Answers queued here are given to message boxes in turn; a test queues IDOK for each "not
    // found" box it expects.
    ScriptedMessageBoxes boxes_;

private:
    TDialogStates states_;
};
}

TEST_F(FindTest, FindInEditorHonoursCaseWholeWordsAndTheStart)
{
    // Word starts in this text: Word 0, sword 5 (its "word" at 6), word 11, or 17, the
    // three-letter accented capital word 20, the four-letter small word 24.
    Editor().SetText("Word sword word. or \xC9T\xC9 \xE9t\xE9s");
    struct Row {
        const char* text;
        int start;
        bool matchCase;
        bool whole;
        int found;
    } rows[] = {
        {"word", 0, false, false, 0},  {"word", 0, true, false, 6},  {"word", 1, false, true, 11},
        {"Word", 1, true, false, -1},  {"or", 0, false, true, 17},    {"none", 0, false, false, -1},
        {"word", 500, false, false, -1}, {"", 0, false, false, -1},   {"\xE9t\xE9", 0, false, false, 20},
        {"\xE9t\xE9", 0, true, false, 24}, {"\xC9T\xC9S", 0, false, true, 24}, {"\xC9T", 0, false, true, -1},
    };
    // FindInEditor returns the match position or -1. For example, "word" case-sensitive skips
    // "Word" at 0 and hits inside "sword" at 6. Whole-word from 1 skips "sword" and finds 11.
    // "Word" case-sensitive from 1 finds nothing, because its only match lies before the start. A
    // start past the end and an empty text both give -1. The two-letter accented prefix is no
    // whole word, since the letter after it is a letter.
    for (const Row& row : rows)
        EXPECT_EQ(FindInEditor(row.text, row.start, row.matchCase, row.whole, Editor()), row.found) << row.text;
}

TEST_F(FindTest, NotCaseSensitiveAccentedCapitalsFindTheirSmallLettersInEveryScope)
{
    struct Row {
        TSearchScope scope;
        const char* text;
        bool whole;
        const char* found;
        std::pair<int, int> selection;
    } rows[] = {
        {scCurrentPage, "M\xC4HER", true, "A", {4, 5}},
        {scCurrentPage, "PAGE 5 \xC9T\xC9", true, "A", {11, 10}},
        {scOutlineWithTitles, "M\xC4HER", false, "M\xE4her", {0, 0}},
        {scOutlineWithTitles, "PAGE 5 \xC9T\xC9", true, "Page 5 \xE9t\xE9", {0, 0}},
        {scOutlineWithoutTitles, "M\xC4HER", true, "M\xE4her", {4, 5}},
        {scOutlineWithoutTitles, "PAGE 5 \xC9T\xC9", true, "Page 5 \xE9t\xE9", {11, 10}},
        // Accented letters are letters: no whole word ends inside one.
        {scOutlineWithoutTitles, "M\xC4H", true, "A", {21, 0}},
    };
    for (const Row& row : rows) {
        // Rebuilt for every row, because each search moves the tree selection and the editor's
        // caret.
        Build("A,M\xE4her,Page 5 \xE9t\xE9");
        PageDataOf(N("A"))->SetBodyText("Ein M\xE4her, page 5 \xE9t\xE9");
        PageDataOf(N("M\xE4her"))->SetBodyText("Der M\xE4her m\xE4ht");
        PageDataOf(N("Page 5 \xE9t\xE9"))->SetBodyText("Im Sommer: page 5 \xE9t\xE9");
        Select(N("A"));
        // The outline searches start past the current page's own text.
        const int start = row.scope == scCurrentPage ? 0 : Editor().TextLength();
        Editor().SetSelection(start, start, false);
        // A row expects a miss when its selection is the caret put at the start. The last row
        // checks this: 21 is the length of A's text, 4 + 5 + 2 + 10.
        const bool miss = row.selection == std::make_pair(start, 0);
        // A fresh box script per row, with an answer only when a "not found" box is expected.
        ScriptedMessageBoxes boxes;
        if (miss)
            boxes.Answer(IDOK);
        // Worked numbers for the current page: the capital word matches A's small word at 4
        // (length 5), and the phrase matches at 11 (length 10). In the outline without titles, the
        // same offsets come from the other pages' bodies, "Der " and "Im Sommer: ".
        Find(row.text, row.scope, false, row.whole).FindButtonClick();
        EXPECT_EQ(Tree().Selected(), N(row.found)) << row.text << " / " << row.scope;
        EXPECT_EQ(Selection(), row.selection) << row.text << " / " << row.scope;
        EXPECT_EQ(boxes.Shown().size(), miss ? 1u : 0u) << row.text;
        // Closed after every row, so the next Find opens a new window.
        FindR.reset();
    }
}

TEST_F(FindTest, AMissInTheCurrentPageSaysSoAndMovesNothing)
{
    Build("A,B");
    Select(N("A"));
    // "A text" has 6 characters, so the search starts at its end and misses, though the word is in
    // the page.
    Editor().SetSelection(6, 6, false);
    boxes_.Answer(IDOK);
    Find("text", scCurrentPage).FindButtonClick();
    ASSERT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(boxes_.Shown()[0].text, "Search string: 'text' not found!");
    EXPECT_EQ(boxes_.Shown()[0].caption, "Corvane Quillo");
    EXPECT_EQ(boxes_.Shown()[0].flags, 0x2040u);
    // A miss leaves both the page and the caret as they were.
    EXPECT_EQ(Tree().Selected(), N("A"));
    EXPECT_EQ(Selection(), std::make_pair(6, 0));
    // The searched text is kept in SharedResultText even when nothing is found.
    EXPECT_EQ(SharedResultText, "text");
}

TEST_F(FindTest, TheWholeOutlineFindsATitleBeforeItsPagesText)
{
    Build("A,B(B1),C");
    Select(N("A"));
    // B1's own body "B1 text" also holds the text, but the title is reached first. The result is
    // the page with the caret at 0 and the tree as the active control.
    Find("B1", scOutlineWithTitles).FindButtonClick();
    EXPECT_EQ(Tree().Selected(), N("B1"));
    EXPECT_EQ(Main->ActiveControl(), Main->Tree.get());
    EXPECT_EQ(Selection(), std::make_pair(0, 0));
    EXPECT_EQ(Editor().Text(), "B1 text");
    // Moving to the found page also records it as the current entry of the page history.
    EXPECT_EQ(PageHistory.Entry(PageHistory.Index()), N("B1"));
}

TEST_F(FindTest, WithoutTitlesOnlyTheTextsAreSearched)
{
    // Only Gamma's title holds "Gamma". The default bodies "A text" and "C text" do not, and
    // Gamma's body is replaced, so a search without titles must miss.
    Build("A,Gamma,C");
    PageDataOf(N("Gamma"))->SetBodyText("nothing here");
    Select(N("A"));
    boxes_.Answer(IDOK);
    Find("Gamma", scOutlineWithoutTitles).FindButtonClick();
    EXPECT_EQ(boxes_.Shown().size(), 1u);
    EXPECT_EQ(Tree().Selected(), N("A"));
}

TEST_F(FindTest, FindNextGoesThroughAPageBeforeMovingOnAndNeverWraps)
{
    Build("A,B,C");
    // In B, "foo" appears twice; C's "Foo" only matches because case is ignored.
    PageDataOf(N("B"))->SetBodyText("x foo y\r\nfoo");
    PageDataOf(N("C"))->SetBodyText("Foo");
    Select(N("A"));
    Find("foo", scOutlineWithTitles).FindButtonClick();
    EXPECT_EQ(Tree().Selected(), N("B"));
    // A found match in a page's text leaves the editor, not the tree, as the active control.
    EXPECT_EQ(Selection(), std::make_pair(2, 3));
    EXPECT_EQ(Main->ActiveControl(), Main->RichEdit.get());
    Main->mFindNextClick(nullptr);
    EXPECT_EQ(Tree().Selected(), N("B"));
    // The editor counts the line break as one character: "x foo y" is 7, plus 1, puts the second
    // foo at 8.
    EXPECT_EQ(Selection(), std::make_pair(8, 3));
    Main->mFindNextClick(nullptr);
    // After B's last match, Find Next moves on to C, not back to B's first one.
    EXPECT_EQ(Tree().Selected(), N("C"));
    EXPECT_EQ(Selection(), std::make_pair(0, 3));
    // From the last page the miss comes at once; the match stays selected.
    boxes_.Answer(IDOK);
    // One more Find Next from C's match shows exactly one "not found" box and keeps C's match
    // selected.
    Main->mFindNextClick(nullptr);
    EXPECT_EQ(boxes_.Texts(), std::vector<std::string>{"Search string: 'foo' not found!"});
    EXPECT_EQ(Tree().Selected(), N("C"));
    EXPECT_EQ(Selection(), std::make_pair(0, 3));
}

TEST_F(FindTest, CaseAndWholeWordsNarrowTheOutlineSearch)
{
    Build("A,B,C");
    PageDataOf(N("B"))->SetBodyText("word");
    PageDataOf(N("C"))->SetBodyText("Word or");
    Select(N("A"));
    // Case-sensitive "Word" skips B's "word" and stops in C.
    Find("Word", scOutlineWithoutTitles, true).FindButtonClick();
    EXPECT_EQ(Tree().Selected(), N("C"));
    Select(N("A"));
    // Whole words reject the "or" inside B's "word", so the match is C's "or" at 5, after "Word ".
    Find("or", scOutlineWithoutTitles, false, true).FindButtonClick();
    EXPECT_EQ(Tree().Selected(), N("C"));
    EXPECT_EQ(Selection(), std::make_pair(5, 2));
}

TEST_F(FindTest, TheHistoryKeepsOneEntryForARepeatedText)
{
    Build("A");
    Select(N("A"));
    // Each of the four searches misses in "A text" and shows a box, so four answers are queued.
    for (int answer = 0; answer < 4; ++answer)
        boxes_.Answer(IDOK);
    TFindR& find = Find("zz", scCurrentPage);
    find.FindButtonClick();
    find.FindButtonClick();
    // Searching the same text twice in a row adds it to the list once.
    EXPECT_EQ(find.Edit.Items().Count(), 1);
    find.Edit.SetText("yy");
    find.FindButtonClick();
    find.Edit.SetText("zz");
    find.FindButtonClick();
    // A repeat is dropped only against the newest entry: zz, zz, yy, zz gives three items, with
    // the newest zz first.
    EXPECT_EQ(find.Edit.Items().Count(), 3);
    EXPECT_EQ(find.Edit.Items().Get(0), "zz");
}

TEST_F(FindTest, AnEmptySearchBoxDisablesFindNextAndF3OnlyShowsTheWindow)
{
    // Find Next with no search text opens the Find window instead of searching.
    Main->mFindNextClick(nullptr);
    TFindR& find = *FindRWindow();
    EXPECT_FALSE(find.FindButton.Enabled());
    // Even with the window hidden, Find Next with an empty box only shows it again.
    find.Hide();
    Main->mFindNextClick(nullptr);
    EXPECT_TRUE(IsWindowVisible(find.Handle()));
    // The character goes to the combo box's inner edit control, so the box's change handling runs
    // as it does for typing.
    SendMessageA(GetWindow(find.Edit.Handle(), GW_CHILD), WM_CHAR, 'x', 1);
    EXPECT_TRUE(find.FindButton.Enabled());
    SendMessageA(GetWindow(find.Edit.Handle(), GW_CHILD), WM_CHAR, VK_BACK, 1);
    EXPECT_FALSE(find.FindButton.Enabled());
}

TEST_F(FindTest, TheStoredStateComesBackInANewWindowOnScreen)
{
    Main->mFindClick(nullptr);
    TFindR& first = *FindRWindow();
    first.Case.SetChecked(true);
    first.SearchEdit.SetItemIndex(scOutlineWithoutTitles);
    // Deactivating the window is what writes its settings into DialogStates.
    first.FormDeactivate();
    EXPECT_TRUE(DialogStates.FindRInitialized);
    // scOutlineWithoutTitles is stored as item index 2.
    EXPECT_EQ(DialogStates.FindRSearchEdit, 2);
    FindR.reset();

    struct Row {
        int scope;
        int left;
        int top;
        int expectedScope;
    } rows[] = {{0, 40, 50, 0}, {7, 40, 50, 1}, {-3, 40, 50, 1}, {2, 60000, -60000, 2}};
    for (const Row& row : rows) {
        DialogStates.FindRSearchEdit = row.scope;
        DialogStates.FindRLeft = row.left;
        DialogStates.FindRTop = row.top;
        Main->mFindClick(nullptr);
        TFindR& find = *FindRWindow();
        EXPECT_TRUE(find.Case.Checked());
        EXPECT_FALSE(find.Whole.Checked());
        EXPECT_EQ(find.Scope(), row.expectedScope) << row.scope;
        EXPECT_EQ(find.SearchEdit.ItemIndex(), row.expectedScope) << row.scope;
        RECT window{};
        GetWindowRect(find.Handle(), &window);
        RECT work{};
        SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
        EXPECT_GE(window.left, work.left);
        EXPECT_GE(window.top, work.top);
        // The window keeps at least 100 pixels across and 30 down inside the work area.
        EXPECT_LE(window.left, work.right - 100);
        EXPECT_LE(window.top, work.bottom - 30);
        // A position already on screen is kept as stored, counted from the work area's corner.
        if (row.left == 40) {
            EXPECT_EQ(window.left, work.left + 40);
            EXPECT_EQ(window.top, work.top + 50);
        }
        FindR.reset();
    }
}

TEST_F(FindTest, TypingNotYetStoredSurvivesAMatchInAnotherPage)
{
    Build("A,B");
    Select(N("A"));
    Editor().SetFocus();
    Editor().SetSelection(0, 0, false);
    // The typed text is in the editor only. It is marked as changed but not yet stored in A's page
    // data.
    Editor().SetSelText("typed ");
    Editor().SetModified(true);
    // The user goes to the Find window: the editor loses the focus, but no
    // other control of the main window takes it.
    TFindR& find = Find("B text", scOutlineWithTitles);
    // The search is run with the Find window really active, so the editor has lost the focus with
    // no other main-window control taking it.
    ASSERT_TRUE(FindWindowIsActive());
    find.FindButtonClick();
    EXPECT_EQ(Tree().Selected(), N("B"));
    // Leaving A for the match in B stores the typed text into A's page and marks the outline as
    // changed.
    EXPECT_EQ(PageDataOf(N("A"))->BodyText(), "typed A text");
    EXPECT_EQ(OutlineProperties.FileChanged, 1);
    Select(N("A"));
    EXPECT_EQ(Editor().Text(), "typed A text");
    const std::string path = folder_ / "typed.kbf";
    // A save and a reload show that the stored text reaches the file.
    ASSERT_TRUE(SaveOutline(path));
    ASSERT_TRUE(LoadOutline(path));
    EXPECT_EQ(PageDataOf(Root()->getFirstChild())->BodyText(), "typed A text");
}

TEST_F(FindTest, ThePageMatcherAgreesWithTheEditorsSearch)
{
    // Pages and texts chosen for edge cases: words inside words, underscores, hyphens, an accented
    // letter in both cases, a line break and a double space.
    const char* const pages[] = {"Word sword word. or", "order ore", "x_or_y z", "WORDS, words\r\nand more",
                                 "caf\xE9 CAF\xC9", "a-b ab-c", "or", "two  spaces"};
    const char* const texts[] = {"word", "Word", "or", "ORE", "caf\xC9", "-b", "b-", "_or_", "o", " spaces", "zz"};
    for (const char* page : pages) {
        Main->Rich->SetText(page);
        for (const char* text : texts) {
            // The two low bits of options pick case and whole words, so all four combinations run
            // for each page and text.
            for (int options = 0; options < 4; ++options) {
                const bool matchCase = options & 1;
                const bool whole = options & 2;
                const bool found = FindInEditor(text, 0, matchCase, whole, *Main->Rich) >= 0;
                // MayHold must say yes exactly when the editor's own search finds the text from 0.
                const bool mayHold = TPageTextMatcher(text, matchCase, whole, SystemLetters()).MayHold(page);
                EXPECT_EQ(mayHold, found) << page << " / " << text << " / " << options;
            }
        }
    }
}

namespace {
// How many pixels of the highlight colour the editor shows on the first
// line of characters [from, to).
int HighlightedPixels(TQRichEdit& editor, int from, int to)
{
    // Redrawn at once, so the pixels read below show the current selection.
    RedrawWindow(editor.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    const POINT start = editor.GetCharPos(from);
    const POINT end = editor.GetCharPos(to);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    HDC dc = GetDC(editor.Handle());
    int count = 0;
    // A band 6 pixels high, starting 2 pixels below the top of the first character, from the x of
    // from to the x of to.
    for (int y = start.y; y < start.y + 6; ++y)
        for (int x = start.x; x < end.x; ++x)
            count += GetPixel(dc, x, y + 2) == highlight ? 1 : 0;
    ReleaseDC(editor.Handle(), dc);
    return count;
}
} // namespace

TEST_F(FindTest, TheFoundTextIsHighlightedWhileFindIsOpenAndAfterItCloses)
{
    Build("A");
    Select(N("A"));
    Editor().SetFocus();
    Editor().SetSelection(2, 6, false);
    // Checks first that the measure sees a focused editor's selection at all.
    ASSERT_GT(HighlightedPixels(Editor(), 2, 6), 0) << "the editor focused";
    Editor().SetSelection(0, 0, false);
    TFindR& find = Find("text", scCurrentPage);
    // Beside the main window, not over the text.
    find.SetBounds(Main->Left() + Main->Width() + 10, Main->Top(), find.Width(), find.Height());
    ASSERT_TRUE(FindWindowIsActive());
    find.FindButtonClick();
    ASSERT_EQ(Selection(), std::make_pair(2, 4));
    EXPECT_GT(HighlightedPixels(Editor(), 2, 6), 0) << "Find open";
    // Cancel closes the window; the messages are processed so the closing and the focus change
    // take effect before the check.
    find.CancelClick();
    Application.ProcessMessages();
    EXPECT_EQ(Selection(), std::make_pair(2, 4));
    EXPECT_GT(HighlightedPixels(Editor(), 2, 6), 0) << "Find closed";
    // The selection must still show after the focus moves to the tree.
    Tree().SetFocus();
    EXPECT_GT(HighlightedPixels(Editor(), 2, 6), 0) << "Find closed, the tree focused";
}

TEST_F(FindTest, WhatIsTypedInTheSearchBoxReplacesTheTextItShowsOrThatCtrlASelects)
{
    Build("A");
    Tree().SetFocus();
    // Ctrl+F in the tree opens the Find window with the focus in its search box.
    PressKey(Tree().Handle(), 'F', ssCtrl);
    TFindR& find = *FindRWindow();
    TypeText(GetFocus(), "Page 2");
    find.Cancel.Click();
    Application.ProcessMessages();
    // The second Ctrl+F shows the same, now hidden, window again.
    PressKey(Tree().Handle(), 'F', ssCtrl);
    ASSERT_TRUE(find.Visible());
    // The old text "Page 2" is replaced, not added to, so it must come back selected.
    TypeText(GetFocus(), "Page 30");
    EXPECT_EQ(find.Edit.Text(), "Page 30");
    const HWND box = GetFocus();
    // Collapsing the selection first makes sure only Ctrl+A selects the text that the typing then
    // replaces.
    SendMessageA(box, EM_SETSEL, 0, 0);
    PressKey(box, 'A', ssCtrl);
    TypeText(box, "Page 4");
    EXPECT_EQ(find.Edit.Text(), "Page 4");
}

namespace {
// Builds 3000 lines of 23 characters each, line break included, so the needle lies far down the
// page.
std::string LongPageText()
{
    std::string text;
    for (int line = 0; line < 3000; ++line)
        text += "A line of a long page\r\n";
    return text;
}
} // namespace

TEST_F(FindTest, EscClosesTheFindWindowAfterFindNextMovedToAnotherPage)
{
    const struct {
        const char* name;
        TSearchScope scope;
        std::string text;
    } finds[] = {
        {"in a page's text", scOutlineWithoutTitles, "needle"},
        {"in a title", scOutlineWithTitles, "needle"},
        // Shown in a fresh editor window.
        {"in a long page", scOutlineWithoutTitles, LongPageText() + " needle"},
    };
    // For each case the match lies in page "needle" and the search runs from A, so Find moves to
    // another page.
    for (const auto& c : finds) {
        SCOPED_TRACE(c.name);
        Build("A,B,needle");
        PageDataOf(N("needle"))->SetBodyText(c.text);
        Select(N("A"));
        Tree().SetFocus();
        PressKey(Tree().Handle(), 'F', ssCtrl);
        TFindR& find = *FindRWindow();
        TypeText(GetFocus(), "needle");
        find.SearchEdit.SetItemIndex(c.scope);
        // Enter in the search box runs the search.
        PressKey(GetFocus(), VK_RETURN, 0);
        ASSERT_EQ(Tree().Selected(), N("needle"));
        ASSERT_TRUE(find.Visible());
        EXPECT_TRUE(FindWindowIsActive());
        // Esc is pressed in whatever holds the focus after the search.
        PressKey(GetFocus(), VK_ESCAPE, 0);
        EXPECT_FALSE(find.Visible());
    }
}

TEST_F(FindTest, EveryPlaceToSearchShowsWholeInItsBox)
{
    // The menu handler is called by its name here.
    Main->RunHandler("mFindClick", nullptr);
    TFindR& find = *FindRWindow();
    const WindowDC dc(find.SearchEdit.Handle());
    // The box's own font is put into the device context, so the measured widths are those the box
    // draws.
    const ::Selection font(dc.Get(), reinterpret_cast<HGDIOBJ>(SendMessageA(find.SearchEdit.Handle(), WM_GETFONT, 0, 0)));
    for (int i = 0; i < find.SearchEdit.Items().Count(); ++i) {
        const std::string item = find.SearchEdit.Items().Get(i);
        SIZE size{};
        GetTextExtentPoint32A(dc.Get(), item.c_str(), static_cast<int>(item.size()), &size);
        // Each item's text plus a scroll bar's width must fit in the box's width.
        EXPECT_LE(size.cx + GetSystemMetrics(SM_CXVSCROLL), find.SearchEdit.Width()) << item;
    }
    // The buttons stand beside the boxes, inside the window.
    EXPECT_GT(find.FindButton.Left(), find.SearchEdit.Left() + find.SearchEdit.Width());
    EXPECT_LE(find.FindButton.Left() + find.FindButton.Width(), find.ClientWidth());
}
