// Web addresses in the page editor, typed, pasted and edited through the
// message loop, then undone; a long word double-clicked and typed over; and
// Ctrl+Right inside the last word of a line.
// Each of these once ended the process inside the rich edit control.
#include "ClipboardText.h"
#include "MainWindowTest.h"
#include "PressKey.h"

#include <functional>
#include <string>

namespace {
class LinkEditing : public MainWindowTest {
public:
    HWND EditorWindow() { return Editor().Handle(); }

    // The page editor, focused, holding text with nothing to undo.
    void StartWith(const std::string& text, int caret)
    {
        // Focus comes first so that the keys and clicks that follow reach the editor, and the
        // caret is placed after the text is set because setting the text moves it.
        Editor().SetFocus();
        Editor().SetText(text);
        Editor().SetSelection(caret, caret, false);
        // The undo history is cleared after loading the text, so a later Ctrl+Z can only take back
        // the test's own edit and never the loading of the starting text.
        Editor().ClearUndo();
        Application.ProcessMessages();
    }

    // Selects the one character at position, asks the control for the selection's character
    // format, then puts the old selection back. The result is true only when the mask says the
    // link attribute applies to the whole selection and the effect says it is set.
    bool IsLinkAt(int position)
    {
        const CHARRANGE kept = Editor().GetSelection();
        Editor().SetSelection(position, position + 1, false);
        CHARFORMAT2A format{};
        // The control reads cbSize to tell which CHARFORMAT layout it is given, so it must be set
        // before the message is sent.
        format.cbSize = sizeof format;
        SendMessageA(EditorWindow(), EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
        // The caller's selection comes back before returning, so a following Ctrl+Z or keypress
        // acts from the same place as before the check.
        Editor().SetSelection(kept.cpMin, kept.cpMax, false);
        return (format.dwMask & CFM_LINK) && (format.dwEffects & CFE_LINK);
    }

    // Presses the key times times; zero or a negative count presses nothing.
    void Keys(WORD key, int times, TShiftState shift = 0)
    {
        for (int i = 0; i < times; ++i)
            PressKey(EditorWindow(), key, shift);
    }

    // A click as the mouse makes it, a second one making it a double-click.
    void Click(int x, int y, bool twice)
    {
        // MAKELPARAM puts x in the low word and y in the high word, in the editor's client
        // coordinates.
        const LPARAM at = MAKELPARAM(x, y);
        // The messages are posted rather than sent, so they queue in order and the control handles
        // them as real input once ProcessMessages runs; the second click follows the down, up,
        // double-click, up order Windows itself produces.
        PostMessageA(EditorWindow(), WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageA(EditorWindow(), WM_LBUTTONUP, 0, at);
        if (twice) {
            PostMessageA(EditorWindow(), WM_LBUTTONDBLCLK, MK_LBUTTON, at);
            PostMessageA(EditorWindow(), WM_LBUTTONUP, 0, at);
        }
        Application.ProcessMessages();
    }
};
} // namespace

TEST_F(LinkEditing, UndoAfterAnAddressOrEnterInsideALinkTakesBackWhatWasTyped)
{
    struct Case {
        const char* name;
        const char* text;
        int caret;
        // Gets the fixture so that each lambda can use EditorWindow and Keys.
        std::function<void(LinkEditing&)> edit;
        // A character of an address that shows as a link after the edit.
        int linkAt;
    };
    const Case cases[] = {
        {"a web address and a blank typed at the end", "Some text", 9,
         [](LinkEditing& t) { TypeText(t.EditorWindow(), " http://example.com/x "); }, 14},
        {"www and a blank typed at the end", "Some text", 9,
         [](LinkEditing& t) { TypeText(t.EditorWindow(), " www.example.net "); }, 14},
        {"Enter inside a typed address", "", 0,
         [](LinkEditing& t) {
             TypeText(t.EditorWindow(), "see http://example.com/abcdef now");
             // The typed text is 33 characters and the address runs from 4 to 28, so seven Left
             // presses leave the caret at 26, between "c" and "d" inside the address.
             t.Keys(VK_LEFT, 7);
             t.Keys(VK_RETURN, 1);
         },
         6},
        {"Enter inside a page link", "see file::Root\\Page now", 14, [](LinkEditing& t) { t.Keys(VK_RETURN, 1); }, 6},
        {"Ctrl+Enter inside a page link", "see file::Root\\Page now", 14,
         [](LinkEditing& t) { t.Keys(VK_RETURN, 1, ssCtrl); }, 6},
        {"an address pasted at the end", "Some text", 9,
         [](LinkEditing& t) {
             SetClipboardText(" http://example.com/p ");
             PressKey(t.EditorWindow(), 'V', ssCtrl);
         },
         14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWith(c.text, c.caret);
        c.edit(*this);
        // In the first two cases position 14 lies inside the address that begins at 10, after
        // "Some text" and a blank.
        EXPECT_TRUE(IsLinkAt(c.linkAt));
        const std::string edited = Editor().Text();
        PressKey(EditorWindow(), 'Z', ssCtrl);
        const std::string undone = Editor().Text();
        // An empty starting text means the typed sentence is the state before the Enter, so a
        // single Ctrl+Z has to take back the Enter alone.
        if (*c.text)
            EXPECT_EQ(undone, c.text);
        else
            EXPECT_EQ(undone, "see http://example.com/abcdef now");
        // Compares with the text from before the undo, so a Ctrl+Z that changed nothing also fails
        // here.
        EXPECT_NE(undone, edited);
    }
}

TEST_F(LinkEditing, ALetterTypedOverADoubleClickedWordReplacesIt)
{
    struct Case {
        const char* name;
        std::string text;
        const char* expected;
    };
    // In the last two cases the double-click lands on the long word; a line break after it
    // survives, while a blank after it is taken with the word, giving "abc xghi".
    const Case cases[] = {
        {"a word of 10,000 letters", std::string(10000, 'a'), "x"},
        {"a word of 2,000 letters", std::string(2000, 'b'), "x"},
        {"the last word of a line", "abc defghijklmnopqrstuvwxyz\r\nnext", "abc x\r\nnext"},
        {"a word between others", "abc defghijklmnopqrstuvwxyz ghi", "abc xghi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartWith(c.text, 0);
        // A single click at another point comes first, then a double-click at x=100 on the first
        // line selects the word under it.
        Click(20, 8, false);
        Click(100, 8, true);
        TypeText(EditorWindow(), "x");
        EXPECT_EQ(Editor().Text(), c.expected);
    }
}

TEST_F(LinkEditing, CtrlRightInsideTheLastWordOfALineStopsAtItsEnd)
{
    struct Case {
        const char* name;
        const char* text;
        int caret;
        TShiftState shift;
        CHARRANGE expected;
    };
    const Case cases[] = {
        {"the last word of the page", "abc defghijklmnopq", 6, 0, {18, 18}},
        {"the last word of a line, then the next line", "abc defgh\r\nijk", 6, 0, {10, 10}},
        {"with Shift, selecting", "abc defghijklmnopq", 6, ssShift, {6, 18}},
        {"blanks after the last word", "abc defgh  ", 6, ssShift, {6, 11}},
        {"a selection made leftward, then Ctrl+Right", "abc defgh", -2, 0, {9, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // std::max keeps the negative marker away from SetSelection.
        StartWith(c.text, std::max(c.caret, 0));
        if (c.caret < 0) {
            Keys(VK_END, 1);
            Keys(VK_LEFT, -c.caret, ssShift);
        }
        // A shift of 0 adds nothing to ssCtrl.
        Keys(VK_RIGHT, 2, ssCtrl | c.shift);
        const CHARRANGE selection = Editor().GetSelection();
        EXPECT_EQ(selection.cpMin, c.expected.cpMin);
        EXPECT_EQ(selection.cpMax, c.expected.cpMax);
    }
}
