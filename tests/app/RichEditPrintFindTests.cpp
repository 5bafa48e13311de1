// Printing the rich edit control onto metafile pages, and finding and
// replacing in it, under Wine (whose control lays out no pages itself).
#include "EmfPrinter.h"
#include "Form.h"
#include "RichEdit.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

namespace {
// A control whose page layout the test decides: each call answers the next
// position from the script, or repeats the last one.
class ScriptedLayoutRichEdit : public TQRichEdit {
public:
    using TQRichEdit::TQRichEdit;
    // Positions handed back by FormatRange, one per layout request in order. Once the list runs
    // out, the last entry repeats. An empty list makes every request answer 0.
    std::vector<LRESULT> answers;
    // A copy of every non-null layout request, kept so tests can check where each page started
    // (chrg.cpMin) and the rectangles it was given.
    std::vector<FORMATRANGE> asked;
    // Counts the calls made with a null range, which return 0 without recording anything.
    int clears = 0;
    // When set, the next non-null request throws EPrinter before it is recorded, so asked stays
    // unchanged.
    bool throwOnRender = false;

protected:
    // A null range is counted as a clear and answers 0. Otherwise the request may throw, is
    // recorded, and then answered from the script.
    LRESULT FormatRange(bool, FORMATRANGE* range) override
    {
        if (!range) {
            ++clears;
            return 0;
        }
        if (throwOnRender)
            throw EPrinter("The printer is out of paper.");
        asked.push_back(*range);
        // With answers {10, 20, 26}, the third request gives index min(3, 3) - 1 = 2 and answers
        // 26. A fourth request would still give index 2. When answers is empty the index is not
        // used, because the next line answers 0.
        const std::size_t index = std::min(asked.size(), answers.size()) - 1;
        return answers.empty() ? 0 : answers[index];
    }
};

class RichEditPrintFind : public ::testing::Test {
protected:
    // Each test gets a fresh form and a scripted control in plain text mode, with an EMF printer
    // installed for the control to print to.
    void SetUp() override
    {
        TForm::CreateParams params;
        params.caption = "Rich edit printing test";
        params.width = 400;
        params.height = 300;
        form = std::make_unique<TForm>(params);
        edit = std::make_unique<ScriptedLayoutRichEdit>(form.get(), form.get());
        edit->SetBounds(0, 0, 380, 250);
        edit->SetPlainText(true);
        // The test keeps a raw pointer to the printer while TInstalledPrinter owns it. The pointer
        // is only valid while installed is alive.
        auto owned = std::make_unique<TEmfPrinter>();
        printer = owned.get();
        installed = std::make_unique<TInstalledPrinter>(std::move(owned));
    }
    void TearDown() override
    {
        // Releases in reverse order of creation: first the installed printer, then the control,
        // then the form that owns and parents it.
        installed.reset();
        edit.reset();
        form.reset();
    }

    void Print(const std::string& title) { edit->Print(title); }

    std::unique_ptr<TForm> form;
    std::unique_ptr<ScriptedLayoutRichEdit> edit;
    TEmfPrinter* printer = nullptr;
    std::unique_ptr<TInstalledPrinter> installed;
};

// Each line starts with "Line <n> of" and ends in CR LF, so a reader can check from the printed
// texts that lines appear in order and none is missing.
std::string NumberedLines(int count)
{
    std::string text;
    for (int i = 1; i <= count; ++i)
        text += "Line " + std::to_string(i) + " of the text to print, long enough to be a real line.\r\n";
    return text;
}
} // namespace

TEST_F(RichEditPrintFind, AnEmptyTextIsOnePageAndTheJobEnds)
{
    // A single layout answer of 0 on an empty control. The test expects one request, one blank
    // page and no "new page" step, and two clears around the job.
    edit->answers = {0};
    Print("Empty");
    EXPECT_EQ(printer->Steps, (std::vector<std::string>{"begin Empty", "end"}));
    ASSERT_EQ(printer->Pages.size(), 1u);
    EXPECT_TRUE(printer->Pages[0].texts.empty());
    EXPECT_EQ(edit->asked.size(), 1u);
    EXPECT_EQ(edit->clears, 2);
}

TEST_F(RichEditPrintFind, TheControlsPagesRunUntilItsEndAndTheRectangleFollowsTheResolution)
{
    edit->SetText("abcdefghijklmnopqrstuvwxyz");
    // Each request starts where the previous one ended: 0, then 10, then 20. The answer 26 reaches
    // the end of the 26 letters, so three pages need two "new page" steps.
    edit->answers = {10, 20, 26};
    Print("Pages");
    EXPECT_EQ(printer->Steps, (std::vector<std::string>{"begin Pages", "new page", "new page", "end"}));
    ASSERT_EQ(edit->asked.size(), 3u);
    EXPECT_EQ(edit->asked[1].chrg.cpMin, 10);
    EXPECT_EQ(edit->asked[2].chrg.cpMin, 20);
    // 4800 x 6600 pixels at 600 dpi are 8 x 11 inches.
    EXPECT_EQ(edit->asked[0].rc.right, 4800 * 1440 / 600);
    // The page rectangle is in twips. 4800 pixels * 1440 / 600 = 11520 wide and 6600 * 1440 / 600
    // = 15840 high. rcPage must equal rc.
    EXPECT_EQ(edit->asked[0].rc.bottom, 6600 * 1440 / 600);
    EXPECT_EQ(edit->asked[0].rcPage.right, edit->asked[0].rc.right);
}

TEST_F(RichEditPrintFind, APageWithoutProgressEndsTheLoopAndThePlainLayoutPrintsTheRest)
{
    edit->SetText("First page text.\rSecond part that the control cannot lay out.");
    // "First page text.\r" is 17 characters, so the first page ends at 17. The second request
    // starts at 17 and also answers 17, which is no progress. The remaining text must then come
    // from the fallback layout as one text on page 2.
    edit->answers = {17, 17};
    Print("Stuck");
    EXPECT_EQ(printer->Steps, (std::vector<std::string>{"begin Stuck", "new page", "end"}));
    ASSERT_EQ(printer->Pages.size(), 2u);
    ASSERT_EQ(printer->Pages[1].texts.size(), 1u);
    EXPECT_EQ(printer->Pages[1].texts[0].text, "Second part that the control cannot lay out.");
}

TEST_F(RichEditPrintFind, UnderWineALongTextPrintsEveryLineInOrderInTheFontAndIndents)
{
    // The control itself, whose page layout under Wine draws nothing.
    TQRichEdit real(form.get(), form.get());
    // Uses the real control rather than the scripted one. Its layout draws nothing under Wine, so
    // every drawn text here comes from the fallback layout.
    real.SetPlainText(true);
    // The fixture's printer is still the installed one, so the real control's job lands in it too.
    TEmfPrinter* emf = printer;
    real.SetText(NumberedLines(300));
    CHARFORMAT2A format{};
    format.cbSize = sizeof format;
    format.dwMask = CFM_FACE | CFM_SIZE;
    // yHeight is in twips: 12 points * 20 = 240.
    format.yHeight = 12 * 20;
    lstrcpyA(format.szFaceName, "Courier New");
    SendMessageA(real.Handle(), EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
    real.SelectAll();
    // Applies to every paragraph because the whole text is selected just before.
    real.ParaAttributes().SetFirstIndent(40);
    real.ParaAttributes().SetRightIndent(30);
    EXPECT_EQ(real.ParaAttributes().FirstIndent(), 40);
    EXPECT_EQ(real.ParaAttributes().RightIndent(), 30);

    real.Print("Long");
    ASSERT_GT(emf->Pages.size(), 1u);
    EXPECT_EQ(emf->Steps.front(), "begin Long");
    EXPECT_EQ(emf->Steps.back(), "end");
    int expected = 1;
    // 40 points at 600 dpi; 30 points from the right edge.
    const int left = 40 * 600 / 72;
    // left = 40 * 600 / 72 = 333 pixels; right = 4800 - 30 * 600 / 72 = 4550 pixels.
    const int right = 4800 - 30 * 600 / 72;
    for (const auto& page : emf->Pages) {
        for (const auto& drawn : page.texts) {
            EXPECT_EQ(drawn.face, "Courier New");
            // A negative font height asks for character height rather than cell height: 12 points
            // at 600 dpi is 100 pixels.
            EXPECT_EQ(drawn.height, -(12 * 600 / 72));
            EXPECT_GE(drawn.x, left);
            EXPECT_LT(drawn.x, right);
            EXPECT_GE(drawn.y, 0);
            // The bottom of each line, y plus its 100-pixel height, must stay within the
            // 6600-pixel page.
            EXPECT_LE(drawn.y + 12 * 600 / 72, 6600);
            // Only runs that begin a numbered line are counted. Wrapped continuations are skipped,
            // and the numbers must rise by one across page boundaries.
            if (drawn.text.rfind("Line ", 0) == 0) {
                EXPECT_EQ(drawn.text.substr(0, drawn.text.find(" of")), "Line " + std::to_string(expected));
                ++expected;
            }
        }
    }
    EXPECT_EQ(expected, 301);
}

TEST_F(RichEditPrintFind, AnErrorInThePageLoopAbortsTheJobAndPassesOn)
{
    // The first case throws from the control's layout. The second leaves layout working and sets
    // the printer's FailOnPage to 1. Both must abort the job, keep no pages, rethrow EPrinter and
    // still make two clears.
    struct Case {
        bool throwInLayout;
        int failOnPage;
    } cases[] = {{true, 0}, {false, 1}};
    for (const Case& c : cases) {
        // The fixture is shared across the loop, so the printer steps, the failure setting and the
        // clear count are reset for each case.
        printer->Steps.clear();
        printer->FailOnPage = c.failOnPage;
        edit->throwOnRender = c.throwInLayout;
        edit->clears = 0;
        edit->SetText("abcdefghij");
        edit->answers = {5, 10};
        EXPECT_THROW(Print("Fails"), EPrinter);
        EXPECT_EQ(printer->Steps.back(), "abort");
        EXPECT_TRUE(printer->Pages.empty());
        EXPECT_EQ(edit->clears, 2);
    }
}

TEST_F(RichEditPrintFind, FindTextHonoursCaseWholeWordsDirectionAndSelection)
{
    // Offsets: Word 0, sword 5 (its "word" at 6), word 11, comma 15, WORD 17, full stop 21; 22
    // characters in all.
    edit->SetText("Word sword word, WORD.");
    struct Case {
        std::string text;
        int start;
        int length;
        TRichSearchTypes options;
        int found;
    } cases[] = {
        {"word", 0, 22, 0, 0},
        {"word", 0, 22, stMatchCase, 6},
        {"word", 0, 22, stWholeWord | stMatchCase, 11},
        {"WORD", 1, 21, stWholeWord | stMatchCase, 17},
        {"word", 15, 16, stBackward, 11},
        // Up from the very end of the text.
        {"WORD.", 22, 23, stBackward, 17},
        {"nothing", 0, 22, 0, -1},
        {"", 0, 22, 0, -1},
    };
    // Case-insensitive "word" matches "Word" at 0. Matching case finds the "word" inside "sword"
    // at 6. Whole words as well skips that one and finds 11. A backward search from 15 finds the
    // "word" at 11 that ends there. Empty and absent texts answer -1.
    for (const Case& c : cases)
        EXPECT_EQ(edit->FindText(c.text, c.start, c.length, c.options), c.found) << c.text << " " << c.options;
    // stSetSelection also selects the match, so the selection becomes 5 to 10.
    EXPECT_EQ(edit->FindText("sword", 0, 22, stSetSelection), 5);
    EXPECT_EQ(edit->SelStart(), 5);
    EXPECT_EQ(edit->SelLength(), 5);
}

TEST_F(RichEditPrintFind, FindTextTakesAccentedCapitalsForTheirSmallLettersBothWays)
{
    // Offsets: "M\xE4her" 0, "m\xE4ht" 6, "Page" 12, "5" 17, "\xE9t\xE9" 19, "\xE9t\xE9s" 23; 28
    // characters in all.
    edit->SetText("M\xE4her m\xE4ht, Page 5 \xE9t\xE9 \xE9t\xE9s.");
    struct Case {
        std::string text;
        int start;
        int length;
        TRichSearchTypes options;
        int found;
    } cases[] = {
        {"M\xC4HER", 0, 28, 0, 0},
        {"M\xC4H", 0, 28, stWholeWord, -1},
        {"PAGE 5 \xC9T\xC9", 0, 28, stWholeWord, 12},
        {"\xC9T\xC9", 28, 29, stBackward, 23},
        {"\xC9T\xC9", 28, 29, stBackward | stWholeWord, 19},
        {"\xC9T\xC9", 0, 28, stMatchCase, -1},
    };
    // Without stMatchCase, the capitals \xC4 and \xC9 match the small letters \xE4 and \xE9.
    // "M\xC4H" fails as a whole word because it only begins "M\xE4her". Searching backward from 28
    // meets "\xE9t\xE9s" at 23 first, and with whole words it goes on to 19.
    for (const Case& c : cases)
        EXPECT_EQ(edit->FindText(c.text, c.start, c.length, c.options), c.found) << c.text << " " << c.options;
    EXPECT_EQ(edit->FindText("PAGE 5 \xC9T\xC9", 0, 28, stSetSelection), 12);
    // The selection shows the control's own spelling, not the searched capitals.
    EXPECT_EQ(edit->SelText(), "Page 5 \xE9t\xE9");
}

TEST_F(RichEditPrintFind, ReplaceAllEndsAfterOnePassAndReportsOnce)
{
    int changes = 0;
    int selectionChanges = 0;
    std::vector<std::string> notFound;
    edit->OnChange = [&] { ++changes; };
    edit->OnSelectionChange = [&] { ++selectionChanges; };
    edit->OnTextNotFound = [&](TComponent*, const std::string& text) { notFound.push_back(text); };
    // Before any dialog search there is nothing to repeat, so Find Next is unavailable and does
    // nothing.
    EXPECT_FALSE(edit->CanFindNext());
    EXPECT_FALSE(edit->FindNext());

    TReplaceDialog dialog;
    dialog.FindText = "a";
    dialog.ReplaceText = "aa";
    dialog.Options = frDown | frReplaceAll;
    edit->SetText("a b a");
    edit->SetSelStart(0);
    changes = selectionChanges = 0;
    // The replacement contains the search text, yet "a b a" becomes "aa b aa" in one pass without
    // looping on the inserted letters. The whole pass raises one change and one selection change.
    edit->ReplaceDialogReplace(dialog);
    EXPECT_EQ(edit->Text(), "aa b aa");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(selectionChanges, 1);
    EXPECT_TRUE(notFound.empty());
    // The dialog search is remembered, so Find Next becomes available.
    EXPECT_TRUE(edit->CanFindNext());

    dialog.FindText = "zzz";
    changes = selectionChanges = 0;
    // A search that matches nothing reports its text once through OnTextNotFound and leaves the
    // text and change count alone.
    edit->ReplaceDialogReplace(dialog);
    EXPECT_EQ(notFound, (std::vector<std::string>{"zzz"}));
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(edit->Text(), "aa b aa");

    // An empty replacement removes every match, going up as well.
    dialog.FindText = "a";
    dialog.ReplaceText = "";
    // Without frDown the search runs upward, so the caret is put at the end first.
    dialog.Options = frReplaceAll;
    edit->SetSelStart(edit->TextLength());
    edit->ReplaceDialogReplace(dialog);
    EXPECT_EQ(edit->Text(), " b ");

    // Replace alone replaces the next match only; Find Next goes on from it.
    edit->SetText("x1 x2 x3");
    // "y1 x2 x3" has its next "x" at offset 3, which is where Find Next must land after the single
    // replacement at 0.
    edit->SetSelStart(0);
    dialog.FindText = "x";
    dialog.ReplaceText = "y";
    dialog.Options = frDown | frReplace;
    edit->ReplaceDialogReplace(dialog);
    EXPECT_EQ(edit->Text(), "y1 x2 x3");
    EXPECT_TRUE(edit->FindNext());
    EXPECT_EQ(edit->SelStart(), 3);
}
