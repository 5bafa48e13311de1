// A page of one line far longer than a paragraph, or of very many empty
// lines, reaches the page editor by every path: shown from an outline or an
// import, pasted, inserted from a file. The editor holds it with its long
// lines in pieces of lines, every character in order; a page that is only
// shown keeps its stored text byte for byte, one that is edited is stored as
// the editor shows it.
#include "ActionOutlineBytes.h"
#include "ClipboardText.h"
#include "FindDialog.h"
#include "ForeignImports.h"
#include "KbfFormat.h"
#include "LongLines.h"
#include "ModelessWindows.h"
#include "OpenOutline.h"
#include "PressKey.h"
#include "RichEditMemory.h"
#include "PageTreeTest.h"
#include "SaveCopy.h"
#include "SaveExtPanel.h"
#include "ScriptedFileDialogs.h"
#include "ScriptedMessageBoxes.h"
#include "Streams.h"
#include "TreeMouse.h"

#include <functional>
#include <string>
#include <vector>

namespace {
// Words of many lengths in one line without a break: the control wraps such
// a line in time growing with the square of its length.
std::string OneLineOfWords(std::size_t bytes)
{
    static const char* const words[] = {"outline", "a", "between", "page", "of", "quillo", "tree", "editor"};
    std::string line;
    unsigned seed = 7;
    while (line.size() < bytes) {
        seed = seed * 1103515245u + 12345u;
        line += words[(seed >> 16) % 8];
        line += ' ';
    }
    return line;
}

std::string EmptyLines(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "\r\n";
    return text;
}

// The text as the page editor gives it back: long lines in pieces, every
// line break CR LF.
std::string AsShown(const std::string& text)
{
    std::string shown;
    for (const char c : BreakLongLines(text))
        shown += c == '\r' ? std::string() : c == '\n' ? std::string("\r\n") : std::string(1, c);
    return shown;
}

// An RTF document whose text is the text: each line a paragraph. A reader
// takes the last paragraph mark for the document's own end, so a text that
// ends with a line break needs one mark more.
std::string AsRtf(const std::string& text)
{
    std::string rtf = "{\\rtf1\\ansi ";
    for (const char c : text) {
        if (c == '\n')
            rtf += "\\par\r\n";
        else if (c != '\r')
            rtf += c;
    }
    if (!text.empty() && text.back() == '\n')
        rtf += "\\par ";
    return rtf + "}";
}

class LongPageText : public PageTreeTest {
protected:
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = folder_ / name;
        WriteFileBytes(path, bytes);
        return path;
    }
    // An outline of the root, a page holding the text and a short page,
    // written to disk and opened as a person opens it.
    std::string OpenOutlineWith(const std::string& text)
    {
        KbfOutline outline;
        outline.pages.resize(3);
        outline.pages[0].title = "Root";
        outline.pages[0].expand = KbfExpanded;
        outline.pages[1] = KbfPage{text, "Long", 0, 1, KbfNoChildren};
        outline.pages[2] = KbfPage{"A short page.", "Short", 0, 1, KbfNoChildren};
        TStringStream bytes;
        WriteKbf(bytes, outline, KbfStamp{"1 January 2026 12:00", "Test"});
        const std::string path = Write("Long.kbf", bytes.DataString());
        OpenOutline(path);
        EXPECT_EQ(path, CurrentFileName);
        return path;
    }
    TTreeNode* Page(const std::string& title)
    {
        for (TTreeNode* page = Root(); page; page = page->GetNext())
            if (page->Text() == title)
                return page;
        return nullptr;
    }
    // Shows the page as a click on it does, whatever the editor showed.
    void Show(TTreeNode* page)
    {
        LastShownPage = nullptr;
        Select(page);
    }
    // The one page A, empty, shown, the editor focused.
    void TypeIntoAnEmptyPage()
    {
        Build("A");
        PageDataOf(N("A"))->SetBodyText("");
        Show(N("A"));
        Editor().SetFocus();
    }
    void InsertFile(const std::string& path)
    {
        ScriptedFileDialogs dialogs;
        dialogs.Choose(path);
        Main->mFileClick(nullptr);
    }
    // Base64 costs the control several times what prose does; the budget is
    // made small (AllowAThirdOf) so that a page of some kilobytes stands for
    // one of megabytes.
    static std::string Base64Lines()
    {
        std::string text;
        unsigned seed = 11;
        for (int line = 0; line < 40; ++line) {
            for (int i = 0; i < 3000; ++i) {
                seed = seed * 1103515245u + 12345u;
                text += "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"[(seed >> 16) % 64];
            }
            text += "\n";
        }
        return text;
    }
    static void AllowAThirdOf(const std::string& text)
    {
        for (TQRichEdit* control : {Main->RichEdit.get(), Main->Rich.get()})
            control->SetMemoryBudget(RichEditHeldBytes(text) / 3);
    }
    // A click near the editor's top left corner, through the message loop.
    void ClickIntoEditor()
    {
        PostMessageA(Editor().Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
        PostMessageA(Editor().Handle(), WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
        Application.ProcessMessages();
    }
    // The body of the page titled title as the file on disk holds it.
    static std::string StoredBody(const std::string& path, const std::string& title)
    {
        TStringStream file(ReadFileBytes(path));
        KbfOutline outline;
        EXPECT_EQ(KbfReadResult::Ok, ReadKbf(file, outline));
        for (const KbfPage& page : outline.pages)
            if (page.title == title)
                return page.body;
        ADD_FAILURE() << "no page " << title;
        return {};
    }
};
} // namespace

TEST_F(LongPageText, EveryPathBringsALongLineOrManyEmptyLinesAsTheEditorShowsThem)
{
    struct Text {
        const char* name;
        std::string bytes;
    };
    const Text texts[] = {
        {"a line of 40 KB", OneLineOfWords(40 * 1024)},
        {"3,000 empty lines", EmptyLines(3000)},
    };
    struct Path {
        const char* name;
        // Brings the text into a page and shows it; the page.
        std::function<TTreeNode*(const std::string&)> bring;
        // Whether the text is an edit of the page, stored as shown.
        bool edit;
    };
    const Path paths[] = {
        {"shown from an outline file",
         [&](const std::string& text) {
             OpenOutlineWith(text);
             Show(Page("Long"));
             return Page("Long");
         },
         false},
        {"imported from TreePad",
         [&](const std::string& text) {
             const std::string node = "<node>\r\nTop\r\n0\r\n" + text + "\r\n<end node> 5P9i0s8y19Z\r\n";
             EXPECT_TRUE(ImportTreePad(Write("Long.hjt", "<hj-Treepad version 0.9>\r\n" + node)));
             Show(Root());
             return Root();
         },
         false},
        {"imported from ActionOutline",
         [&](const std::string& text) {
             EXPECT_TRUE(ImportActionOutline(Write("Long.ao", AoFile(AoRecord("Top", text, 0)))));
             Show(Root());
             return Root();
         },
         false},
        {"pasted with Ctrl+V",
         [&](const std::string& text) {
             TypeIntoAnEmptyPage();
             EXPECT_TRUE(SetClipboardText(text));
             PressKey(Editor().Handle(), 'V', ssCtrl);
             // The focus leaving the editor stores the page.
             Main->RichEditExit();
             return N("A");
         },
         true},
        {"inserted from a file into the editor",
         [&](const std::string& text) {
             TypeIntoAnEmptyPage();
             InsertFile(Write("Long.txt", text));
             return N("A");
         },
         true},
        {"inserted from an RTF file into the editor",
         [&](const std::string& text) {
             TypeIntoAnEmptyPage();
             InsertFile(Write("Long.rtf", AsRtf(text)));
             return N("A");
         },
         true},
        {"inserted from a file as a page",
         [&](const std::string& text) {
             Build("A");
             Tree().SetFocus();
             InsertFile(Write("Long.txt", text));
             return Tree().Selected();
         },
         true},
    };
    for (const Text& text : texts) {
        for (const Path& path : paths) {
            SCOPED_TRACE(std::string(text.name) + ", " + path.name);
            NewOutline();
            TTreeNode* page = path.bring(text.bytes);
            ASSERT_NE(nullptr, page);
            const std::string shown = Editor().Text();
            const std::string stored = PageDataOf(page)->BodyText();
            if (path.edit) {
                EXPECT_TRUE(AsShown(text.bytes) == shown) << AsShown(text.bytes).size() << " " << shown.size();
                EXPECT_TRUE(shown == stored);
            } else {
                // The importers keep what the file holds; the editor shows it.
                EXPECT_EQ(AsShown(stored), shown);
                EXPECT_FALSE(Editor().Modified());
            }
        }
    }
}

TEST_F(LongPageText, APageOnlyShownIsSavedByteForByteAndAnEditedOneAsShown)
{
    const std::string text = OneLineOfWords(1 << 20) + EmptyLines(20000) + "last line";
    // The file keeps line feeds alone.
    const auto onDisk = [](std::string body) {
        std::erase(body, '\r');
        return body;
    };
    const std::string path = OpenOutlineWith(onDisk(text));
    // What a person does around a shown page that might store it.
    struct Step {
        const char* name;
        std::function<void()> run;
    };
    const Step steps[] = {
        {"the page is shown", [&] { Show(Page("Long")); }},
        {"the focus goes into the editor and out", [&] {
             Editor().SetFocus();
             Application.ProcessMessages();
             Tree().SetFocus();
             Application.ProcessMessages();
         }},
        {"another page is shown and the page again", [&] {
             Select(Page("Short"));
             Select(Page("Long"));
         }},
        {"Find looks through the outline", [&] {
             Main->mFindClick(nullptr);
             TFindR& find = *FindRWindow();
             find.Edit.SetText("last line");
             find.SearchEdit.SetItemIndex(scOutlineWithoutTitles);
             Select(Root());
             find.FindButtonClick();
             FindR.reset();
         }},
        {"the outline is saved automatically", [&] {
             OptionSettings.AutoSave = 1;
             Main->TimerTimer();
         }},
        {"the outline is saved", [&] { Main->mSaveClick(nullptr); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.run();
        EXPECT_FALSE(Editor().Modified());
        EXPECT_EQ(0, OutlineProperties.FileChanged);
        EXPECT_EQ(text, PageDataOf(Page("Long"))->BodyText());
    }
    ASSERT_TRUE(SaveOutline(path));
    EXPECT_TRUE(StoredBody(path, "Long") == onDisk(text));
    // A copy of the page holds it as it is kept, not as the editor shows it.
    Show(Page("Long"));
    const std::string copy = folder_ / "Long copy.txt";
    ASSERT_TRUE(WriteSaveCopy(copy, TextCopy, TSaveExt::SelectedPage));
    EXPECT_TRUE(ReadFileBytes(copy) == text);

    // One letter typed: the page is stored as the editor shows it.
    Show(Page("Long"));
    Editor().SetFocus();
    Editor().SetSelection(0, 0, false);
    SendMessageA(Editor().Handle(), WM_CHAR, 'Q', 1);
    Tree().SetFocus();
    Application.ProcessMessages();
    EXPECT_FALSE(Editor().Modified());
    ASSERT_TRUE(SaveOutline(path));
    const std::string edited = StoredBody(path, "Long");
    EXPECT_TRUE(edited == onDisk("Q" + BreakLongLines(text))) << edited.substr(0, 100);
}

TEST_F(LongPageText, APageTooLargeForTheEditorShowsItsStartReadOnlyAndIsSavedWhole)
{
    const std::string text = Base64Lines();
    const std::string path = OpenOutlineWith(text);
    AllowAThirdOf(text);
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    Show(Page("Long"));
    EXPECT_EQ(std::vector<std::string>{PageShownInPartText}, boxes.Texts());
    EXPECT_TRUE(Editor().ReadOnly());
    std::string shown = Editor().Text();
    std::erase(shown, '\r');
    EXPECT_LT(shown.size(), text.size() / 2);
    EXPECT_TRUE(text.starts_with(shown));

    // Words typed on another page, the large page shown again, and pasted
    // where it would not fit: the page keeps its text and the words are saved.
    Select(Page("Short"));
    EXPECT_FALSE(Editor().ReadOnly());
    Editor().SetFocus();
    Editor().SetSelection(0, 0, false);
    for (const char c : std::string("Typed "))
        SendMessageA(Editor().Handle(), WM_CHAR, static_cast<WPARAM>(c), 1);
    boxes.Answer(IDOK);
    EXPECT_TRUE(SetClipboardText(text));
    PressKey(Editor().Handle(), 'V', ssCtrl);
    EXPECT_EQ("The text is too large for Quillo to show.", boxes.Texts().back());
    // Insert File of it, as text or RTF, is refused the same way, from the
    // editor or the tree.
    for (TControl* focused : {static_cast<TControl*>(&Editor()), static_cast<TControl*>(&Tree())}) {
        for (const std::string& file : {Write("Large.txt", text), Write("Large.rtf", AsRtf(text))}) {
            SCOPED_TRACE(file);
            focused->SetFocus();
            boxes.Answer(IDOK);
            InsertFile(file);
            EXPECT_EQ("The text is too large for Quillo to show.", boxes.Texts().back());
        }
    }
    EXPECT_EQ(3, Main->Tree->Items().Count());
    Select(Page("Short"));
    Tree().SetFocus();
    Application.ProcessMessages();
    boxes.Answer(IDOK);
    Select(Page("Long"));
    // What a command writes into the editor anyway (a date, a symbol) is
    // not kept, and the person is told as it is written: told when the page
    // is left, the message would take the click and keys meant for the next.
    Editor().SetFocus();
    boxes.Answer(IDOK);
    Editor().SetSelText("2026");
    EXPECT_EQ(8u, boxes.Texts().size());
    EXPECT_EQ(PageShownInPartText, boxes.Texts().back());
    Select(Page("Short"));
    Main->mSaveClick(nullptr);
    EXPECT_EQ(8u, boxes.Texts().size());
    EXPECT_EQ(0, OutlineProperties.FileChanged);
    EXPECT_TRUE(StoredBody(path, "Long") == text);
    EXPECT_EQ("Typed A short page.", StoredBody(path, "Short"));
}

TEST_F(LongPageText, TypingOnAnotherPageAfterPastingIntoATooLargePageIsKept)
{
    // Text given to the editor where none can go in: pasted (the clipboard
    // empty or not) or inserted from a file into the large page's start, and
    // more than fits pasted or inserted into a short page. Only what was
    // refused as too large, or a file put over the start, is told.
    const std::string text = Base64Lines();
    struct Case {
        const char* name;
        bool onShortPage;
        bool fromFile;
        std::string given;
    };
    for (const Case& given : {Case{"empty clipboard", false, false, ""}, Case{"words", false, false, "Pasted words"},
                              Case{"file", false, true, "Inserted words"}, Case{"too much", true, false, text},
                              Case{"too large a file", true, true, text}}) {
        SCOPED_TRACE(given.name);
        const std::string path = OpenOutlineWith(text);
        AllowAThirdOf(text);
        ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        Show(Page("Long"));
        ASSERT_EQ(1u, boxes.Texts().size());
        if (given.onShortPage)
            PostClick(Tree(), LabelOf(Page("Short")));
        ClickIntoEditor();
        const bool told = given.onShortPage || given.fromFile;
        if (told)
            boxes.Answer(IDOK);
        if (given.fromFile) {
            InsertFile(Write("Given.txt", given.given));
        } else {
            SetClipboardText(given.given);
            PressKey(Editor().Handle(), 'V', ssCtrl);
        }
        EXPECT_EQ(told ? 2u : 1u, boxes.Texts().size());

        // Another page clicked and typed into as a person does: no question
        // comes between, and the editor takes the keys.
        if (given.onShortPage) {
            boxes.Answer(IDOK);
            PostClick(Tree(), LabelOf(Page("Long")));
        }
        PostClick(Tree(), LabelOf(Page("Short")));
        ClickIntoEditor();
        Editor().SetSelection(0, 0, false);
        PostKeyDowns(Editor().Handle(), "hello ");
        Application.ProcessMessages();
        EXPECT_EQ(Editor().Handle(), GetFocus());
        Main->mSaveClick(nullptr);
        EXPECT_EQ("hello A short page.", StoredBody(path, "Short"));
        EXPECT_TRUE(StoredBody(path, "Long") == text);
        EXPECT_EQ(given.onShortPage ? 3u : told ? 2u : 1u, boxes.Texts().size());
    }
}
