/*
 * Tests the print commands on a small page tree, with a recording printer installed in place of
 * the system one. SetUp saves the dialog states, hands the printer to TInstalledPrinter, sets the
 * print font and builds "A(A1),B". TearDown uninstalls the printer before it restores the states.
 * RunPrint answers the Print dialog through a ModalScript, Printed flattens the pages the printer
 * recorded, and ExpectRichRestored checks the shared Rich control after a print. The printer
 * records steps ("begin <title>", "end", "abort") and its OnNewPage and FailOnPage hooks let a
 * test act or fail in mid-print.
 */
#include "PageTreeTest.h"

#include "Cursors.h"
#include "DeleteDialog.h"
#include "EmfPrinter.h"
#include "ExportProfiles.h"
#include "ModalScript.h"
#include "PrintDialog.h"
#include "ScriptedMessageBoxes.h"
#include "SentMessages.h"
#include "UncommittedTyping.h"

#include <algorithm>
#include <commctrl.h>
#include <functional>
#include <utility>

namespace {
class PrintCommands : public PageTreeTest {
protected:
    void SetUp() override
    {
        PageTreeTest::SetUp();
        // The dialog writes its place, profile and initialized flag into DialogStates, so the
        // saved copy keeps those changes from reaching later tests.
        states_ = DialogStates;
        auto owned = std::make_unique<TEmfPrinter>();
        // installed_ owns the printer and this raw pointer is only for inspection, so it is valid
        // until TearDown resets installed_.
        printer = owned.get();
        installed_ = std::make_unique<TInstalledPrinter>(std::move(owned));
        // The face set here is what the tests later read back from the first drawn text of a
        // print.
        OptionSettings.PrintFontFace = "Courier New";
        OptionSettings.PrintFontSize = 10;
        Build("A(A1),B");
    }
    void TearDown() override
    {
        // The printer is uninstalled first, while the fixture it was installed into still exists.
        installed_.reset();
        DialogStates = states_;
        PageTreeTest::TearDown();
    }

    // Runs Print with the dialog answered by the step.
    void RunPrint(std::function<void(TPrintKB&)> step)
    {
        // The script answers the next modal TPrintKB with the step, so a PendingSteps of zero
        // proves the dialog opened and the step ran.
        ModalScript script;
        script.Then<TPrintKB>(std::move(step));
        // Runs the handler by its name, as the menu item would, with no sender.
        Main->RunHandler("mPrintKBClick", nullptr);
        EXPECT_EQ(script.PendingSteps(), 0u);
    }
    static std::function<void(TPrintKB&)> PrintItems(int items)
    {
        // The choice is captured by value so the returned step still holds it after PrintItems
        // returns; UserSelect picks it as a person would and Button1 starts the print.
        return [items](TPrintKB& dialog) {
            dialog.ItemsE.UserSelect(items);
            dialog.Button1.Click();
        };
    }

    // Every text drawn, page after page.
    std::vector<std::string> Printed() const
    {
        std::vector<std::string> texts;
        for (const auto& page : printer->Pages)
            for (const auto& drawn : page.texts)
                texts.push_back(drawn.text.substr(drawn.text.find_first_not_of(' ')));
        return texts;
    }

    // Rich is left as the next user expects it: empty, plain, in the page font.
    void ExpectRichRestored()
    {
        TQRichEdit& rich = *Main->Rich;
        EXPECT_EQ(rich.Text(), "");
        EXPECT_TRUE(rich.PlainText());
        // Both font handles come from WM_GETFONT, so equal handles mean Rich was given back the
        // editor's own font object.
        EXPECT_EQ(SendMessageA(rich.Handle(), WM_GETFONT, 0, 0), SendMessageA(Editor().Handle(), WM_GETFONT, 0, 0));
    }

    TEmfPrinter* printer = nullptr;

private:
    TDialogStates states_;
    std::unique_ptr<TInstalledPrinter> installed_;
};
} // namespace

TEST_F(PrintCommands, EachItemChoicePrintsItsTextTitledByItsFirstLine)
{
    Select(N("A"));
    // Typing the editor has not stored yet is what the page prints.
    Editor().SetText("Typed first line\r\nsecond line");
    // items is the dialog choice, present and absent are lines that must and must not be printed,
    // and exportSource is what the current export profile holds afterwards.
    struct Case {
        int items;
        std::vector<std::string> present;
        std::vector<std::string> absent;
        int exportSource;
    } cases[] = {
        {TPrintKB::SelectedPage, {"Typed first line", "second line"}, {"A1 text"}, 1},
        {TPrintKB::CurrentBranch, {"A", "A1", "A1 text"}, {"B", "B text"}, 1},
        {TPrintKB::WholeOutline, {"A", "A1 text", "B", "B text"}, {}, 0},
    };
    for (const Case& c : cases) {
        RunPrint(PrintItems(c.items));
        ASSERT_FALSE(printer->Steps.empty());
        const std::vector<std::string> printed = Printed();
        ASSERT_FALSE(printed.empty());
        // The first step names the document by its first printed line, so for SelectedPage it
        // reads "begin Typed first line".
        EXPECT_EQ(printer->Steps.front(), "begin " + printed.front()) << c.items;
        EXPECT_EQ(printer->Steps.back(), "end");
        for (const std::string& line : c.present)
            EXPECT_NE(std::find(printed.begin(), printed.end(), line), printed.end()) << line;
        for (const std::string& line : c.absent)
            EXPECT_EQ(std::find(printed.begin(), printed.end(), line), printed.end()) << line;
        // Printing the whole outline leaves the profile's ExportSource at 0, and the other two
        // choices leave it at 1.
        EXPECT_EQ(Main->FExportProfiles->Current()->Settings.ExportSource, c.exportSource);
        EXPECT_EQ(printer->Pages[0].texts[0].face, "Courier New");
        ExpectRichRestored();
        printer->Steps.clear();
    }
}

TEST_F(PrintCommands, EveryItemChoicePrintsTypingStillInTheEditorWhileAnotherWindowIsActive)
{
    // The tree is rebuilt for each choice, so each print starts from the stored body "A text".
    for (const int items : {TPrintKB::WholeOutline, TPrintKB::CurrentBranch, TPrintKB::SelectedPage}) {
        SCOPED_TRACE(items);
        Build("A(A1),B");
        Select(N("A"));
        {
            // The typing stays uncommitted in the editor while another window has the focus, and
            // it is undone only when this block ends, after the print.
            UncommittedTyping typing("typed while away");
            ASSERT_FALSE(Editor().Focused());
            RunPrint(PrintItems(items));
        }
        const std::vector<std::string> printed = Printed();
        EXPECT_NE(std::find(printed.begin(), printed.end(), "typed while away"), printed.end());
        // The stored body must not print and must now hold the typed text, so the print commits
        // the typing before it reads the pages.
        EXPECT_EQ(std::find(printed.begin(), printed.end(), "A text"), printed.end());
        EXPECT_EQ(PageDataOf(N("A"))->BodyText(), "typed while away");
        // Steps and pages are both cleared so that the next choice is checked only on its own
        // output.
        printer->Steps.clear();
        printer->Pages.clear();
    }
}

TEST_F(PrintCommands, PrintPageWrapsTheWholeParagraphAtThePrintersWidthNotTheScreens)
{
    Select(N("B"));
    std::string paragraph;
    // Builds "word0 word1 … word119", one paragraph with single spaces, and pop_back drops the
    // trailing space.
    for (int i = 0; i < 120; ++i)
        paragraph += "word" + std::to_string(i) + " ";
    paragraph.pop_back();
    Editor().SetText(paragraph);
    Main->RunHandler("ppPrintPageClick", nullptr);
    EXPECT_EQ(printer->Steps.front(), "begin B");
    std::string joined;
    for (const std::string& line : Printed())
        joined += line + " ";
    joined.pop_back();
    EXPECT_EQ(joined, paragraph);
    // The screen shows many narrow lines; the page takes far fewer.
    EXPECT_LT(Printed().size(), static_cast<size_t>(Editor().Lines().Count()));
    ExpectRichRestored();
}

TEST_F(PrintCommands, ALongPrintShowsTheHourglassAndMovesTheBarSheetBySheet)
{
    Select(N("B"));
    std::string many;
    // 400 such lines are enough for the four or more sheets that the assertion below needs.
    for (int i = 0; i < 400; ++i)
        many += "Line " + std::to_string(i) + " of a page long enough for several sheets\r\n";
    Editor().SetText(many);
    // Focus and the default cursor are set here so the test can check that both come back after
    // the print.
    Editor().SetFocus();
    SetScreenCursorId(crDefault);
    // Records each PBM_SETPOS sent, together with the screen cursor at that moment.
    TSentMessages bar(PBM_SETPOS);
    Main->RunHandler("ppPrintPageClick", nullptr);
    ASSERT_GE(printer->Pages.size(), 4u);
    std::vector<WPARAM> positions;
    for (const auto& sent : bar.Seen) {
        EXPECT_EQ(crHourGlass, sent.cursor);
        // Zero positions are left out, so only moves of the bar are counted.
        if (sent.wParam > 0)
            positions.push_back(sent.wParam);
    }
    // Each sheet after the first moves the bar on, and the end fills it.
    EXPECT_GE(positions.size(), printer->Pages.size() - 1);
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    // Sorted with no equal neighbours means each recorded move goes strictly further.
    EXPECT_EQ(std::adjacent_find(positions.begin(), positions.end()), positions.end());
    ASSERT_FALSE(positions.empty());
    EXPECT_EQ(100u, positions.back());
    EXPECT_EQ(crDefault, ScreenCursorId());
    // A null FProgressBar shows that the bar was taken down when the print ended.
    EXPECT_EQ(nullptr, Main->FProgressBar);
    EXPECT_TRUE(Editor().Focused());
    ExpectRichRestored();
}

TEST_F(PrintCommands, KeysPressedDuringAPrintActAfterItNotDuringIt)
{
    std::string many;
    for (int i = 0; i < 400; ++i)
        many += "Line " + std::to_string(i) + " of a page long enough for several sheets\r\n";
    // Each key also opens what it opens once the print is over.
    const struct {
        const char* name;
        bool intoTree;
        WORD key;
        TShiftState shift;
        std::function<void(ModalScript&, const TEmfPrinter&)> dialogs;
        std::function<void()> check;
    } cases[] = {
        {"End", true, VK_END, 0, {}, [this] { EXPECT_EQ(Tree().Selected(), N("B")); }},
        {"Delete", true, VK_DELETE, 0,
         [](ModalScript& script, const TEmfPrinter& printed) {
             // printed is captured by reference, so when the dialog opens its step sees the
             // printer's steps already ending in "end".
             script.Then<TDelete>([&printed](TDelete& dialog) {
                 EXPECT_EQ(printed.Steps.back(), "end");
                 dialog.Yes.Click();
             });
         },
         [this] { EXPECT_EQ(Shape(), "B"); }},
        {"Ctrl+P", true, 'P', ssCtrl,
         [](ModalScript& script, const TEmfPrinter& printed) {
             script.Then<TPrintKB>([&printed](TPrintKB& dialog) {
                 EXPECT_EQ(printed.Steps.back(), "end");
                 dialog.Cancel.Click();
             });
         },
         [this] { EXPECT_EQ(Shape(), "A(A1),B"); }},
        {"letters", false, 'Q', 0, {}, [&many, this] { EXPECT_TRUE(Editor().Text() == "q" + many); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Build("A(A1),B");
        PageDataOf(N("A"))->SetBodyText(many);
        Select(N("A"));
        Editor().SetSelStart(0);
        // The cast gives both branches the type TControl&, so the ternary binds one reference.
        TControl& focused = c.intoTree ? static_cast<TControl&>(Tree()) : Editor();
        focused.SetFocus();
        ModalScript dialogs;
        if (c.dialogs)
            c.dialogs(dialogs, *printer);
        ScriptedMessageBoxes boxes;
        // Holds the case's modifiers down for as long as this iteration runs, so the posted key is
        // read with them.
        THeldModifiers held(c.shift);
        bool changedDuringThePrint = false;
        // On page 2 the key is posted, and on each later page anything it changed is caught; |=
        // keeps a change seen on any page.
        printer->OnNewPage = [&](int page) {
            if (page == 2)
                PostMessageA(focused.Handle(), WM_KEYDOWN, c.key, 1);
            if (page > 2)
                changedDuringThePrint |= Shape() != "A(A1),B" || Tree().Selected() != N("A") ||
                                         !(Editor().Text() == many) || !dialogs.Shown().empty();
        };
        Main->RunHandler("ppPrintPageClick", nullptr);
        // After the print returns, this delivers the key that waited, so its effect is in place
        // before check runs.
        Application.ProcessMessages();
        // The hook captures this iteration's locals by reference, so it is cleared before they go
        // out of scope.
        printer->OnNewPage = nullptr;
        EXPECT_EQ(printer->Steps.back(), "end");
        EXPECT_GE(printer->Pages.size(), 4u);
        EXPECT_FALSE(changedDuringThePrint);
        c.check();
        EXPECT_EQ(dialogs.PendingSteps(), 0u);
        EXPECT_TRUE(boxes.Shown().empty());
        ExpectRichRestored();
        printer->Steps.clear();
    }
}

TEST_F(PrintCommands, PrintDuringAPrintSaysSoWithoutAskingAndTheFirstGoesOn)
{
    Select(N("B"));
    std::string many;
    for (int i = 0; i < 400; ++i)
        many += "line " + std::to_string(i) + "\r\n";
    Editor().SetText(many);
    ModalScript dialogs;
    std::vector<std::string> refusals;
    bool tried = false;
    printer->OnNewPage = [&](int page) {
        // std::exchange sets tried and returns its old value, so the nested commands are tried
        // once, on the first page 2 only.
        if (page != 2 || std::exchange(tried, true))
            return;
        for (const char* command : {"mPrintKBClick", "ppPrintPageClick"}) {
            // Each command must refuse with EPrinter; the message is collected so the test can
            // compare both refusals.
            try {
                Main->RunHandler(command, nullptr);
            } catch (const EPrinter& error) {
                refusals.push_back(error.what());
            }
        }
    };
    Main->RunHandler("ppPrintPageClick", nullptr);
    printer->OnNewPage = nullptr;
    EXPECT_EQ(refusals, std::vector<std::string>(2, "Printing in progress"));
    EXPECT_TRUE(dialogs.Shown().empty());
    EXPECT_EQ(printer->Steps.front(), "begin B");
    EXPECT_EQ(printer->Steps.back(), "end");
    EXPECT_EQ(std::count(printer->Steps.begin(), printer->Steps.end(), "begin B"), 1);
    EXPECT_EQ(Printed().back(), "line 399");
    ExpectRichRestored();
}

TEST_F(PrintCommands, APrinterErrorPassesOnWithRichRestored)
{
    Select(N("B"));
    Editor().SetText("some text");
    // The recording printer fails on page 1, so the error reaches the caller as EPrinter and the
    // printer's last step is "abort".
    printer->FailOnPage = 1;
    std::string many;
    for (int i = 0; i < 400; ++i)
        many += "line\r\n";
    Editor().SetText(many);
    EXPECT_THROW(Main->RunHandler("ppPrintPageClick", nullptr), EPrinter);
    EXPECT_EQ(printer->Steps.back(), "abort");
    ExpectRichRestored();

    // Without a printer the system's printer object refuses to begin,
    // whatever printers this machine has.
    TInstalledPrinter systemPrinter(std::make_unique<TSystemPrinter>([] { return std::string(); }));
    // While systemPrinter lives, prints go to TSystemPrinter, which also refuses, and Rich must
    // still be restored.
    EXPECT_THROW(Main->RunHandler("ppPrintPageClick", nullptr), EPrinter);
    ExpectRichRestored();
}

TEST_F(PrintCommands, PrintWithNoPrinterAtAllSaysSo)
{
    // A system that knows no printer (Wine without its printing client):
    // Ctrl+P and the dialog's Print, as a person does them.
    TInstalledPrinter noPrinter(std::make_unique<TSystemPrinter>([] { return std::string(); }));
    Select(N("B"));
    ScriptedMessageBoxes boxes;
    // The box is answered with OK, so the command returns once its text is recorded.
    boxes.Answer(IDOK);
    ModalScript script;
    script.Then<TPrintKB>(PrintItems(TPrintKB::WholeOutline));
    // Ctrl+P on the tree opens the dialog, and the script chooses the whole outline and prints;
    // the failure reaches the person as one box and not as an exception.
    PressKey(Tree().Handle(), 'P', ssCtrl);
    EXPECT_EQ(script.PendingSteps(), 0u);
    EXPECT_EQ(boxes.Texts(), std::vector<std::string>{"There is no default printer. Install a printer and choose it as the default."});
    ExpectRichRestored();
}

TEST_F(PrintCommands, TheDialogKeepsItsPlaceAndProfileOnCancelAndCancelPrintsNothing)
{
    // With the flag cleared and no default profile, the dialog opens with its first-time choices:
    // WholeOutline and "Default".
    DialogStates.PrintKBInitialized = false;
    OptionSettings.DefaultProfile = "";
    RunPrint([](TPrintKB& dialog) {
        EXPECT_EQ(dialog.ItemsE.ItemIndex(), TPrintKB::WholeOutline);
        EXPECT_EQ(dialog.ProfileE.Text(), "Default");
        EXPECT_FALSE(dialog.RemoveE.Enabled());
        dialog.ItemsE.UserSelect(TPrintKB::SelectedPage);
        // Choosing SelectedPage disables the profile box and its label.
        EXPECT_FALSE(dialog.ProfileE.Enabled());
        EXPECT_FALSE(dialog.Label3.Enabled());
        dialog.SetBounds(123, 77, dialog.Width(), dialog.Height());
        dialog.Cancel.Click();
    });
    // Cancel prints nothing but still stores the dialog's place, its initialized flag and the
    // profile it showed.
    EXPECT_TRUE(printer->Steps.empty());
    EXPECT_TRUE(DialogStates.PrintKBInitialized);
    EXPECT_EQ(DialogStates.PrintKBLeft, 123);
    EXPECT_EQ(DialogStates.PrintKBTop, 77);
    EXPECT_EQ(OptionSettings.DefaultProfile, "Default");
    // The second opening must appear at the place stored by the first.
    RunPrint([](TPrintKB& dialog) {
        EXPECT_EQ(dialog.Left(), 123);
        EXPECT_EQ(dialog.Top(), 77);
        dialog.Cancel.Click();
    });
}
