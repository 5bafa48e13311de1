/*
 * Tests for the symbol dialog that the mSymbolClick handler opens: a grid of code-page characters
 * filled in row order, and a list of named special characters. Insert puts the chosen one into the
 * editor in place of the selection, or into the stored page text when the tree has focus, and sets
 * the outline's changed flag. The fixture saves the dialog states and restores them on tear-down,
 * and it resets the dialog so each test opens a new one. Other tests check how the dialog keeps
 * its position, its fixed size, and where the keyboard focus goes after inserts and help.
 */
#include "PageTreeTest.h"

#include "HtmlHelp.h"
#include "ModelessWindows.h"
#include "Pages.h"
#include "SymbolDialog.h"

namespace {
class SymbolTest : public PageTreeTest {
protected:
    void SetUp() override
    {
        PageTreeTest::SetUp();
        // The dialog stores its position in these states, so they are put back afterwards for
        // later tests.
        states_ = DialogStates;
        Build("A,B");
    }
    void TearDown() override
    {
        // Drops the dialog so the next test opens a new one instead of reusing this one.
        Symbol.reset();
        DialogStates = states_;
        PageTreeTest::TearDown();
    }
    TSymbol& Open()
    {
        Main->RunHandler("mSymbolClick", nullptr);
        // The handler keeps a single dialog in Symbol, and a second Open returns that same object.
        return dynamic_cast<TSymbol&>(*Symbol);
    }
    // The editor holds page A's text with "text" selected.
    void SelectWordInPageA()
    {
        Select(N("A"));
        Editor().SetFocus();
        // Page A's text is "A text", so start 2 and length 4 select "text".
        Editor().SetSelStart(2);
        Editor().SetSelLength(4);
    }
    static void ClickCell(TSymbol& symbol, int col, int row)
    {
        // Cells are 19 pixels plus a one-pixel line, 20 in all, so column 2, row 1 is clicked at
        // (45, 25), inside the cell.
        const LPARAM at = MAKELPARAM(col * 20 + 5, row * 20 + 5);
        SendMessageA(symbol.Grid.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(symbol.Grid.Handle(), WM_LBUTTONUP, 0, at);
    }

private:
    TDialogStates states_;
};

TEST_F(SymbolTest, TheGridHoldsTheCodePageInRowOrder)
{
    TSymbol& symbol = Open();
    struct Row {
        int col;
        int row;
        std::string text;
    } rows[] = {{0, 0, " "}, {1, 0, "!"}, {24, 0, "8"}, {0, 1, "9"}, {23, 8, "\xff"}, {24, 8, ""}};
    for (const Row& row : rows)
        EXPECT_EQ(symbol.Grid.Cells(row.col, row.row), row.text) << row.col << "," << row.row;
    EXPECT_EQ(symbol.Pages.ActivePage(), &symbol.AllCharacters);
    EXPECT_EQ(symbol.List.Count(), 7);
    // Each list caption is the character after 11 spaces of padding, and its one sub-item is the
    // name.
    EXPECT_EQ(symbol.List.Item(2)->Caption(), std::string(11, ' ') + "\xa9");
    EXPECT_EQ(symbol.List.Item(2)->SubItems(), std::vector<std::string>{"Copyright"});
}

TEST_F(SymbolTest, InsertPutsTheChosenCharacterInPlaceOfTheSelection)
{
    TSymbol& symbol = Open();
    SelectWordInPageA();
    // A click, then an arrow key, moves the cell Insert takes.
    ClickCell(symbol, 2, 1);
    SendMessageA(symbol.Grid.Handle(), WM_KEYDOWN, VK_RIGHT, 0);
    EXPECT_EQ(symbol.Grid.Col(), 3);
    symbol.Insert.Click();
    EXPECT_EQ(Editor().Text(), "A " + TSymbol::CellText(3, 1));
    EXPECT_EQ(OutlineProperties.FileChanged, 1);

    // The first special character is the em dash.
    Editor().SetFocus();
    Editor().SetSelStart(0);
    Editor().SetSelLength(1);
    symbol.Pages.SetActivePage(&symbol.SpecialCharacters);
    symbol.Insert.Click();
    EXPECT_EQ(Editor().Text(), "\x97 " + TSymbol::CellText(3, 1));
}

TEST_F(SymbolTest, EachInsertGoesAfterTheLastAndTypingFollowsIt)
{
    TSymbol& symbol = Open();
    SelectWordInPageA();
    // Posted messages go through the queue as real clicks do, so focus and caret moves happen as
    // they would for a person.
    const auto post = [](HWND window, LPARAM at) {
        PostMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageA(window, WM_LBUTTONUP, 0, at);
        Application.ProcessMessages();
    };
    const auto insertCell = [&](int col, int row) {
        post(symbol.Grid.Handle(), MAKELPARAM(col * 20 + 5, row * 20 + 5));
        post(symbol.Insert.Handle(), MAKELPARAM(5, 5));
    };
    insertCell(12, 5);
    insertCell(13, 5);
    PostMessageA(Editor().Handle(), WM_CHAR, 'Z', 1);
    Application.ProcessMessages();
    // The second insert goes after the first, and a typed key after both, so the caret follows
    // each insert.
    EXPECT_EQ(Editor().Text(), "A " + TSymbol::CellText(12, 5) + TSymbol::CellText(13, 5) + "Z");
}

TEST_F(SymbolTest, TheEmptyLastCellInsertsNothing)
{
    TSymbol& symbol = Open();
    SelectWordInPageA();
    ClickCell(symbol, 24, 8);
    symbol.Insert.Click();
    EXPECT_EQ(Editor().Text(), "A text");
    // Inserting nothing also leaves the outline unmarked as changed.
    EXPECT_EQ(OutlineProperties.FileChanged, 0);
}

TEST_F(SymbolTest, AnInsertWhileTheTreeIsActiveIsStoredInThePage)
{
    TSymbol& symbol = Open();
    SelectWordInPageA();
    Tree().SetFocus();
    ClickCell(symbol, 1, 0);
    symbol.Insert.Click();
    // With the tree focused, the insert goes into page A's stored text; selecting B afterwards
    // must not overwrite it with the editor's older text.
    EXPECT_EQ(PageDataOf(N("A"))->BodyText(), "A !");
    EXPECT_EQ(OutlineProperties.FileChanged, 1);
    // Going back to the editor keeps it.
    Editor().SetFocus();
    Select(N("B"));
    EXPECT_EQ(PageDataOf(N("A"))->BodyText(), "A !");
}

TEST_F(SymbolTest, ThePositionComesBackAfterADeactivationAndOnScreen)
{
    TSymbol& symbol = Open();
    symbol.SetBounds(70, 80, symbol.Width(), symbol.Height());
    // Deactivation stores the position in the dialog states; activation moves the dialog back to
    // the stored position.
    symbol.FormDeactivate();
    EXPECT_TRUE(DialogStates.SymbolInitialized);
    EXPECT_EQ(DialogStates.SymbolLeft, 70);
    EXPECT_EQ(DialogStates.SymbolTop, 80);
    symbol.SetBounds(300, 300, symbol.Width(), symbol.Height());
    symbol.FormActivate();
    EXPECT_EQ(symbol.Left(), 70);
    EXPECT_EQ(symbol.Top(), 80);

    // Close only hides; an off-screen position is brought back.
    symbol.Close.Click();
    EXPECT_FALSE(IsWindowVisible(symbol.Handle()));
    // Stored coordinates far outside the screen are pulled back onto it when the dialog is
    // activated.
    DialogStates.SymbolLeft = 60000;
    DialogStates.SymbolTop = -60000;
    TSymbol& again = Open();
    EXPECT_EQ(&again, &symbol);
    again.FormActivate();
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    EXPECT_LT(again.Left(), screen.right);
    EXPECT_GE(again.Top(), 0);
}

TEST_F(SymbolTest, EveryCellOfTheGridIsWholeInsideTheWindowWithAnyPageFont)
{
    for (const char* face : {"Verdana", "DejaVu Serif", "Courier New", "Times New Roman", "Tahoma"}) {
        OptionSettings.PageFontFace = face;
        TSymbol& symbol = Open();
        RECT grid{};
        GetWindowRect(symbol.Grid.Handle(), &grid);
        RECT page = symbol.AllCharacters.ClientRect();
        MapWindowPoints(symbol.AllCharacters.Handle(), nullptr, reinterpret_cast<POINT*>(&page), 2);
        // The page lies inside the window's client area of 528 x 271.
        EXPECT_TRUE(grid.left >= page.left && grid.top >= page.top && grid.right <= page.right &&
                    grid.bottom <= page.bottom)
            << face;
        // Room for 25 x 9 cells of 19 pixels and the lines between them.
        const RECT cells = symbol.Grid.ClientRect();
        // With 25 columns and 9 rows at 20 pixels each, less the last line, the grid needs 499 by
        // 179 pixels of client area.
        EXPECT_GE(cells.right, TSymbol::GridColumns * 20 - 1) << face;
        EXPECT_GE(cells.bottom, TSymbol::GridRows * 20 - 1) << face;
        // The window's client size stays 528 x 271 whatever the page font is.
        EXPECT_EQ(symbol.ClientWidth(), 528);
        EXPECT_EQ(symbol.ClientHeight(), 271);
        symbol.Close.Click();
    }
}

TEST_F(SymbolTest, AfterAnInsertTheKeysGoOnChoosingInTheGridOrTheList)
{
    TSymbol& symbol = Open();
    SelectWordInPageA();
    symbol.Show();
    ASSERT_EQ(GetFocus(), symbol.Grid.Handle());
    // Right, Alt+I, Down, Enter: two characters, the grid keeping the keys.
    PressKey(GetFocus(), VK_RIGHT, 0);
    PressKey(GetFocus(), 'I', ssAlt);
    EXPECT_EQ(GetFocus(), symbol.Grid.Handle());
    PressKey(GetFocus(), VK_DOWN, 0);
    PressKey(GetFocus(), VK_RETURN, 0);
    EXPECT_EQ(GetFocus(), symbol.Grid.Handle());
    EXPECT_EQ(Editor().Text(), "A " + TSymbol::CellText(1, 0) + TSymbol::CellText(1, 1));

    // A click on Insert over the named characters gives the keys back to the
    // list: Down and Enter insert the next one.
    PressKey(GetFocus(), VK_TAB, ssCtrl);
    ASSERT_EQ(symbol.Pages.ActivePage(), &symbol.SpecialCharacters);
    EXPECT_EQ(GetFocus(), symbol.List.Handle());
    const LPARAM at = MAKELPARAM(5, 5);
    PostMessageA(symbol.Insert.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(symbol.Insert.Handle(), WM_LBUTTONUP, 0, at);
    Application.ProcessMessages();
    EXPECT_EQ(GetFocus(), symbol.List.Handle());
    PressKey(GetFocus(), VK_DOWN, 0);
    PressKey(GetFocus(), VK_RETURN, 0);
    EXPECT_EQ(Editor().Text(), "A " + TSymbol::CellText(1, 0) + TSymbol::CellText(1, 1) + "\x97\x96");
}
// A help window as the viewer makes it: a top-level window of its own, with
// no owner, that takes the activation.
HWND WINAPI HelpWindowEntry(HWND, LPCSTR, UINT, DWORD_PTR)
{
    const HWND help = CreateWindowExA(0, "STATIC", "Help", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 300, 200,
                                      nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    SetForegroundWindow(help);
    SetActiveWindow(help);
    return help;
}

TEST_F(SymbolTest, HelpClosedGivesTheKeysBackToTheGrid)
{
    HtmlHelpHooks viewer;
    // The hooks make the help call create the window below instead of loading a library; the
    // handle is only passed back to the hooks and freeing does nothing.
    viewer.loadLibrary = [] { return reinterpret_cast<HMODULE>(static_cast<INT_PTR>(0x4000)); };
    viewer.findEntry = [](HMODULE) { return &HelpWindowEntry; };
    viewer.freeLibrary = [](HMODULE) {};
    SetHtmlHelpHooks(viewer);
    TSymbol& symbol = Open();
    SelectWordInPageA();
    symbol.Show();
    ASSERT_EQ(GetFocus(), symbol.Grid.Handle());

    // Help asked for with the keys in the grid.
    symbol.BitBtn1.OnClick();
    Application.ProcessMessages();
    const HWND help = GetActiveWindow();
    ASSERT_NE(help, symbol.Handle());
    // Alt+F4 on the help window.
    SendMessageA(help, WM_SYSCOMMAND, SC_CLOSE, 0);
    Application.ProcessMessages();
    EXPECT_FALSE(IsWindow(help));
    // Once help is closed, the dialog is active again and the grid, not Insert or Help, has the
    // keys.
    EXPECT_EQ(GetActiveWindow(), symbol.Handle());
    EXPECT_EQ(GetFocus(), symbol.Grid.Handle());
    // Clears the hooks so later tests use the normal help path.
    SetHtmlHelpHooks({});
}
} // namespace
