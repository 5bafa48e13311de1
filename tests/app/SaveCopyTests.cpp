/*
 * Tests for the Save Copy As commands. Each test runs a command handler with scripted file-dialog
 * and message-box answers, then checks the bytes written in the test folder, the editor and
 * outline state left behind, and the targets handed to the shell-open handler. The SaveCopy
 * fixture builds a small outline, selects A and routes shell opens into `opened`.
 * SaveCopyOverTheOpenOutline first saves the outline into the same folder and checks that a copy
 * aimed at that file is refused and asked for again. SaveCopyLive drives the real save dialog
 * through LiveDialogScript steps.
 */
#include "PageTreeTest.h"

#include "ConverterUse.h"
#include "ExportProfiles.h"
#include "FileHandle.h"
#include "LiveDialogScript.h"
#include "MachineMailClients.h"
#include "ProgramFolder.h"
#include "RichEdit.h"
#include "SafeFileWriter.h"
#include "SaveCopy.h"
#include "SaveExtPanel.h"
#include "ScriptedFileDialogs.h"
#include "ScriptedMessageBoxes.h"
#include "ShellOpen.h"
#include "StringList.h"
#include "Streams.h"
#include "WindowExports.h"

#include <dlgs.h>

namespace {
class SaveCopy : public PageTreeTest {
protected:
    void SetUp() override
    {
        PageTreeTest::SetUp();
        // Shell opens are recorded instead of performed, and returning true reports success, so
        // the after-save action can be checked through `opened`.
        SetShellOpenHandler([this](const std::string& target) {
            opened.push_back(target);
            return true;
        });
        // The trailing backslash matters: a later test expects the dialog's initial folder to be
        // exactly this string.
        OptionSettings.ExternalFolder = folder_.Path() + "\\";
        // A has child A1 and B is its sibling, so with A selected the current branch is A and A1
        // but not B, as the cases below expect.
        Build("A(A1),B");
        Select(N("A"));
    }
    void TearDown() override
    {
        SetShellOpenHandler(nullptr);
        // Clears any injected write fault so that a failing-write test cannot make later saves
        // fail.
        SafeWriteFaultsForTests() = SafeWriteFaults{};
        PageTreeTest::TearDown();
    }

    // Save Copy As with the panel's items and action set as the person would.
    void SaveCopyAs(const std::string& name, int type, int items, int after = TSaveExt::AfterNone)
    {
        // The panel must exist before its item and action choices are set, because the handler
        // reads them from it.
        TSaveExt& panel = EnsureSaveExt();
        panel.ItemsE.SetItemIndex(items);
        panel.AfterE.SetItemIndex(after);
        // Queues one dialog answer: the full path and the 1-based type, which decides the format;
        // the handler consumes it.
        dialogs.Choose(folder_ / name, type);
        Main->RunHandler("mSaveCopyAsClick", nullptr);
    }
    // The name must carry the extension the save actually used, e.g. "all.txt" for a text copy
    // named "all".
    std::string Bytes(const std::string& name) const { return ReadFileBytes(folder_ / name); }

    // Both queue answers for the prompts the handlers raise and record what was shown.
    ScriptedFileDialogs dialogs;
    ScriptedMessageBoxes boxes;
    std::vector<std::string> opened;
};
} // namespace

TEST_F(SaveCopy, EachTypeAndItemsWriteTheirFormatUnderTheNameGiven)
{
    // The editor's text differs from the stored page text, so the "Selected page" cases show that
    // the live editor contents are what gets saved.
    Editor().SetText("Typed text of A");
    struct Case {
        std::string name;
        int type;
        int items;
        std::string written; // as the file is named after the extension rule
        std::string starts;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    } cases[] = {
        {"all", 1, TSaveExt::AllPages, "all.txt", "", {"A1 text", "B text"}, {"{\\rtf"}},
        {"branch.doc", 1, TSaveExt::CurrentBranch, "branch.doc", "", {"A1 text"}, {"B text"}},
        // The chosen type decides the format, not the name's extension.
        {"page.rtf", 1, TSaveExt::SelectedPage, "page.rtf", "Typed text of A", {}, {"{\\rtf"}},
        {"all", 2, TSaveExt::AllPages, "all.rtf", "{\\rtf", {"A1 text", "B text"}, {}},
        {"page.txt", 2, TSaveExt::SelectedPage, "page.txt", "{\\rtf", {"Typed text of A"}, {}},
        {"all", 3, TSaveExt::AllPages, "all.htm", "<HTML>", {"A1 text", "B text"}, {}},
        {"branch", 3, TSaveExt::CurrentBranch, "branch.htm", "<HTML>", {"A1 text"}, {"B text"}},
        {"all", 4, TSaveExt::AllPages, "all.kbf", "kbf", {"A1 text", "B text"}, {}},
        // The outline type writes the branch for the selected page too.
        {"branch", 4, TSaveExt::SelectedPage, "branch.kbf", "kbf", {"A1 text"}, {"B text"}},
    };
    // All cases share one fixture, so each writes its own file name; "all" with type 3 becomes
    // "all.htm", while "branch.doc" keeps its extension under type 1.
    for (const Case& c : cases) {
        SaveCopyAs(c.name, c.type, c.items);
        const std::string bytes = Bytes(c.written);
        EXPECT_EQ(bytes.compare(0, c.starts.size(), c.starts), 0) << c.written;
        for (const std::string& text : c.present)
            EXPECT_NE(bytes.find(text), std::string::npos) << c.written << ": " << text;
        for (const std::string& text : c.absent)
            EXPECT_EQ(bytes.find(text), std::string::npos) << c.written << ": " << text;
        // Each save stores its range in the current export profile: 0 for all pages, 1 for a
        // branch or the selected page.
        EXPECT_EQ(Main->FExportProfiles->Current()->Settings.ExportSource, c.items == TSaveExt::AllPages ? 0 : 1);
    }
    // Saved with the text type, the ".rtf" name holds exactly the editor text, without any RTF
    // wrapper.
    EXPECT_EQ(Bytes("page.rtf"), "Typed text of A");
    for (const char* rtf : {"all.rtf", "page.txt"})
        EXPECT_EQ(Bytes(rtf).back(), '}') << rtf;
    // The action after saving was left at none and no file existed before, so nothing is opened
    // and no box asks to overwrite.
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(SaveCopy, AnOutlineCopyLeavesTheOpenOutlineItsNameAndItsChanges)
{
    // An outline-format copy must not switch the window to the copy's name or clear the changed
    // flag of the outline that is open.
    const std::string name = CurrentFileName;
    OutlineProperties.FileChanged = 1;
    Editor().SetText("Typing that stays unsaved");
    Editor().SetModified(true);
    SaveCopyAs("copy", 4, TSaveExt::AllPages);
    EXPECT_TRUE(FileExists(folder_ / "copy.kbf"));
    EXPECT_EQ(CurrentFileName, name);
    EXPECT_EQ(OutlineProperties.FileChanged, 1);
}

TEST_F(SaveCopy, TheSelectedPageInRtfLeavesTheEditorAsItWas)
{
    // The editor stays in plain-text mode; saving the page as RTF must not switch it to rich mode,
    // recreate its window, or lose the selection from 3 to 7, i.e. start 3, length 4.
    Editor().SetText("line one\r\nline two");
    Editor().SetSelection(3, 7, false);
    Editor().SetModified(true);
    const HWND window = Editor().Handle();
    SaveCopyAs("page", 2, TSaveExt::SelectedPage);
    EXPECT_TRUE(Editor().PlainText());
    EXPECT_TRUE(Editor().Modified());
    EXPECT_EQ(Editor().Handle(), window);
    EXPECT_EQ(Editor().SelStart(), 3);
    EXPECT_EQ(Editor().SelLength(), 4);
    EXPECT_EQ(Bytes("page.rtf").rfind("{\\rtf", 0), 0u);
}

namespace {
// The converter's own RTF of the text, put into it in rich-text mode.
std::string ConverterRtf(const std::string& text)
{
    // Loads the text into the converter control in rich-text mode and returns what that control
    // saves, as the reference bytes for the copy.
    TQRichEdit& rich = *Main->Rich;
    // The guard is held for the whole conversion and released when the function returns.
    const TConverterUse scratch(rich);
    rich.SetPlainText(false);
    rich.Lines().SetText(text);
    TStringStream rtf{std::string()};
    rich.Lines().SaveToStream(rtf);
    return rtf.DataString();
}
} // namespace

// The copy is made without putting the text into the converter, yet it is
// the converter's RTF of the text.
TEST_F(SaveCopy, ThePagesRtfIsTheConvertersOwnByteForByte)
{
    std::string everyLetter;
    // Every byte value from 1 to 255 except CR and LF, 253 characters in all, so each single
    // character passes through RTF escaping once.
    for (int c = 1; c < 256; ++c)
        if (c != '\r' && c != '\n')
            everyLetter += static_cast<char>(c);
    const std::string texts[] = {"",
                                 "One line",
                                 "see http://example.com/x and www.example.net now\r\nmailto:a@b.c",
                                 "{braces} \\ and\ttabs\r\n\r\n",
                                 everyLetter,
                                 std::string(3000, 'w') + "\r\n\x0c\r\nlast"};
    for (const std::string& text : texts) {
        // The file name comes from the text length so each case writes its own file: "One line"
        // gives "page8.rtf".
        const std::string name = "page" + std::to_string(text.size());
        Editor().SetText(text);
        SaveCopyAs(name, 2, TSaveExt::SelectedPage);
        // Only the first 40 characters go into the failure message, keeping the 3000-letter case
        // readable.
        EXPECT_EQ(Bytes(name + ".rtf"), ConverterRtf(text)) << text.substr(0, 40);
    }
}

namespace {
// Lines as the control reads them back: any break, none at the end.
std::vector<std::string> Paragraphs(const std::string& text)
{
    // The string list splits the text at each line break; trailing empty lines are then dropped so
    // a final break on either side is not counted as a difference.
    TStringList lines;
    lines.SetText(text);
    std::vector<std::string> paragraphs;
    for (int i = 0; i < lines.Count(); ++i)
        paragraphs.push_back(lines.Get(i));
    while (!paragraphs.empty() && paragraphs.back().empty())
        paragraphs.pop_back();
    return paragraphs;
}
} // namespace

TEST_F(SaveCopy, TheRtfCopyOfALargeOutlineReadsBackWithEveryPageInOrder)
{
    // 3,000 pages, every fiftieth one line of 10,000 letters: put into the
    // converter in rich-text mode, such lines made it fault, and the other
    // pages alone took it half a minute and 200 MB.
    Root()->DeleteChildren();
    TTreeNode* parent = Root();
    for (int i = 1; i <= 3000; ++i) {
        // A page goes under the root when i % 4 == 1 and otherwise under the page before it: page
        // 1 is at the root, pages 2 to 4 nest below it, and page 5 starts again at the root.
        TTreeNode* page = Tree().Items().AddChild(i % 4 == 1 ? Root() : parent, "Page " + std::to_string(i));
        std::string body = "Some words of {page} " + std::to_string(i) + "\r\n\tand a tab\r\nA line of a typical note.";
        if (i % 50 == 0)
            body = std::string(10000, static_cast<char>('a' + i % 26));
        AttachNewPageData(page, std::move(body));
        page->SetStateIndex(1);
        parent = page;
    }
    SaveCopyAs("large", 2, TSaveExt::AllPages);
    // The expected text is the window outline export under the current profile, which the save
    // just set to all pages.
    const std::string expected = ExportWindowOutlineText(*Main->FExportProfiles->Current()).GetText();
    std::string readBack;
    {
        // The converter is used inside its own block so it is released before the comparison.
        TConverterUse converter(*Main->Rich);
        readBack = converter.PlainTextOf(folder_ / "large.rtf");
    }
    EXPECT_EQ(Paragraphs(readBack), Paragraphs(expected));
    EXPECT_NE(readBack.find("Page 3000"), std::string::npos);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(SaveCopy, TheSinglePageWebPageIsACompleteDocument)
{
    // The title comes from the page's node text and is escaped, the extra head is inserted
    // verbatim, and with raw HTML not allowed the body's "<" is escaped and each line break
    // becomes a BR line.
    N("A")->SetText("Plan & <x>");
    OptionSettings.ExtraHead = "<meta name=\"q\">";
    OptionSettings.AllowHtml = false;
    Editor().SetText("Line one\r\nTwo < three");
    SaveCopyAs("page", 3, TSaveExt::SelectedPage);
    EXPECT_EQ(Bytes("page.htm"), "<HTML>\r\n\r\n<HEAD>\r\n<TITLE>Plan &amp; &lt;x&gt;</TITLE>\r\n<meta name=\"q\">\r\n"
                                 "</HEAD>\r\n\r\n<BODY>\r\nLine one\r\n<BR>\r\nTwo &lt; three</BODY>\r\n</HTML>\r\n");
}

TEST_F(SaveCopy, OverwritingAsksAndNoWritesNothingAndRunsNoAction)
{
    WriteFileBytes(folder_ / "old.txt", "old bytes");
    // With No, only the warning box appears, the old bytes stay, and the open-file action does not
    // run; with Yes, the file is replaced and then opened.
    boxes.Answer(IDNO);
    SaveCopyAs("old.txt", 1, TSaveExt::AllPages, TSaveExt::OpenFile);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, folder_ / "old.txt" + " already exists!\n Do you want to overwrite?");
    EXPECT_EQ(boxes.Shown()[0].caption, "Save File As");
    EXPECT_EQ(boxes.Shown()[0].flags, static_cast<UINT>(MB_YESNO | MB_ICONWARNING));
    EXPECT_EQ(Bytes("old.txt"), "old bytes");
    EXPECT_TRUE(opened.empty());

    boxes.Answer(IDYES);
    SaveCopyAs("old.txt", 1, TSaveExt::AllPages, TSaveExt::OpenFile);
    EXPECT_NE(Bytes("old.txt"), "old bytes");
    EXPECT_EQ(opened, (std::vector<std::string>{folder_ / "old.txt"}));
}

TEST_F(SaveCopy, AFailedWriteKeepsTheOldFileAndRunsNoAction)
{
    for (int type : {1, 2, 3, 4}) {
        const std::string name = "kept" + std::to_string(type);
        // Gives the name each type writes, so every type's old file is set up under the exact name
        // the save will use.
        const std::string path = WithSaveCopyExtension(name, type);
        WriteFileBytes(folder_ / path, "old bytes");
        // Makes the write fail from its very first byte; the two answers are Yes to the overwrite
        // question and OK to the error box.
        SafeWriteFaultsForTests().FailWriteAtByte = 0;
        ScriptedMessageBoxes answers;
        answers.Answer(IDYES);
        answers.Answer(IDOK);
        SaveCopyAs(name, type, TSaveExt::AllPages, TSaveExt::OpenFile);
        // Reset right after the save so the fault affects only that one save.
        SafeWriteFaultsForTests() = SafeWriteFaults{};
        EXPECT_EQ(Bytes(path), "old bytes") << type;
        ASSERT_EQ(answers.Shown().size(), 2u) << type;
        EXPECT_EQ(answers.Shown()[1].text, "Error writing on disk! Disk full?") << type;
    }
    EXPECT_TRUE(opened.empty());
}

TEST_F(SaveCopy, SavePageAsOffersThreeTypesAndTheSelectedPageEvenAfterAnOutlineCopy)
{
    // An outline copy takes "Selected page" away from the items...
    SaveCopyAs("outline", 4, TSaveExt::AllPages);
    Main->dlgSaveCopy->FilterIndex = 4;
    Main->dlgSaveCopySelectionChange(nullptr);
    EXPECT_EQ(SaveExt->ItemsE.Items().Count(), 2);
    EXPECT_FALSE(SaveExt->ProfileE.Enabled());

    // ...and the page's command must still save the page alone.
    Editor().SetText("Only this page");
    dialogs.Choose(folder_ / "page", 1);
    Main->RunHandler("ppSavePageAsClick", nullptr);
    const auto& request = dialogs.Requests().back();
    EXPECT_EQ(request.title, "Save Page As");
    EXPECT_EQ(request.filter, "Text File(*.txt)|*.txt|Rich Text Format File(*.rtf)|*.rtf|Web Page(*.htm)|*.htm");
    EXPECT_EQ(request.filterIndex, 1);
    // Save Page As fixes the range to the selected page and disables that choice, and it never
    // runs an after-save action.
    EXPECT_EQ(SaveExt->ItemsE.ItemIndex(), TSaveExt::SelectedPage);
    EXPECT_FALSE(SaveExt->ItemsE.Enabled());
    EXPECT_EQ(SaveExt->AfterE.ItemIndex(), TSaveExt::AfterNone);
    EXPECT_EQ(Bytes("page.txt"), "Only this page");
    EXPECT_TRUE(opened.empty());

    // Choosing "Selected page" with another type greys the profile group.
    Main->dlgSaveCopy->FilterIndex = 2;
    Main->dlgSaveCopySelectionChange(nullptr);
    EXPECT_EQ(SaveExt->ItemsE.Items().Count(), 3);
    EXPECT_FALSE(SaveExt->ProfileE.Enabled());
    SaveExt->ItemsE.UserSelect(TSaveExt::CurrentBranch);
    EXPECT_TRUE(SaveExt->ProfileE.Enabled());
    EXPECT_FALSE(SaveExt->RemoveE.Enabled());
}

TEST_F(SaveCopy, SaveAsWebPageStartsOnTheWebTypeAndSaveCopyAsOnTheLastOne)
{
    // A type of 0 leaves the type the dialog started with; the request shows it was 3, and the
    // copy is written as "web.htm".
    dialogs.Choose(folder_ / "web", 0);
    Main->RunHandler("mSaveAsWebPageClick", nullptr);
    EXPECT_EQ(dialogs.Requests().back().filterIndex, 3);
    EXPECT_EQ(dialogs.Requests().back().title, "Save Copy As");
    EXPECT_TRUE(FileExists(folder_ / "web.htm"));
    // The cancelled Save Copy As shows that the dialog starts on the last type used, in the
    // external folder.
    dialogs.Cancel();
    Main->RunHandler("mSaveCopyAsClick", nullptr);
    EXPECT_EQ(dialogs.Requests().back().filterIndex, 3);
    EXPECT_EQ(dialogs.Requests().back().initialDir, folder_.Path() + "\\");
}

TEST_F(SaveCopy, EmailFileMailsTheWrittenFile)
{
    // The fake mail client DLL writes what it is asked to send into the log file named by the
    // environment variable, which is cleared again after the save.
    MachineMailClients clients;
    TestFolder logFolder;
    const std::string log = logFolder / "mail.log";
    SetEnvironmentVariableA("QUILLO_FAKE_MAIL_LOG", log.c_str());
    OptionSettings.Email = FakeClient;
    clients.SetDllPath(ExeFolder() + "fake_mail_client.dll");
    SaveCopyAs("mailed", 1, TSaveExt::AllPages, TSaveExt::EmailFile);
    SetEnvironmentVariableA("QUILLO_FAKE_MAIL_LOG", nullptr);
    EXPECT_NE(ReadFileBytes(log).find("file.path=\"" + folder_ / "mailed.txt" + "\""), std::string::npos);
    EXPECT_NE(ReadFileBytes(log).find("recipients=0"), std::string::npos);
}

namespace {
// Save copies tried onto the file of the outline the window has open.
class SaveCopyOverTheOpenOutline : public SaveCopy {
protected:
    void SetUp() override
    {
        SaveCopy::SetUp();
        // The name contains spaces, so the system's short name for it differs from the long one,
        // which a later test relies on.
        outline = folder_ / "My outline notes.kbf";
        ASSERT_TRUE(SaveOutline(outline));
        // Kept so that each refusal can be checked to leave the outline file byte for byte as it
        // was.
        saved = ReadFileBytes(outline);
        Select(N("A"));
    }

    // Runs the command with the dialog answered by name and type, then by
    // Cancel when it is asked again; true when it was refused and asked again.
    bool Refused(const std::string& command, const std::string& name, int type)
    {
        // Counts earlier requests so the test can tell that this command asked exactly twice: once
        // for the refused name and once more after the box.
        const std::size_t asked = dialogs.Requests().size();
        ScriptedMessageBoxes messages;
        messages.Answer(IDOK);
        dialogs.Choose(name, type);
        dialogs.Cancel();
        Main->RunHandler(command, nullptr);
        // Both queued dialog answers must be used up; otherwise the second ask never happened.
        EXPECT_EQ(dialogs.PendingAnswers(), 0u);
        if (messages.Shown().size() != 1 || dialogs.Requests().size() != asked + 2)
            return false;
        const MessageBoxRequest& shown = messages.Shown()[0];
        EXPECT_EQ(shown.text, WithSaveCopyExtension(name, type) +
                                  " is the file of the outline open in this window.\n"
                                  "A copy cannot replace the open outline. Please choose another name.");
        EXPECT_EQ(shown.caption, "Corvane Quillo");
        EXPECT_EQ(shown.flags, static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
        // Asked again with the refused name, ready to be changed.
        EXPECT_EQ(dialogs.Requests().back().fileName, WithSaveCopyExtension(name, type));
        return true;
    }

    std::string outline;
    std::string saved;
};

std::string ShortPathOf(const std::string& path)
{
    // Returns an empty string when the call fails (0) or the name does not fit, since the call
    // then returns the required size, which is at least the buffer size.
    char shortPath[MAX_PATH + 1] = {};
    const DWORD length = GetShortPathNameA(path.c_str(), shortPath, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::string(shortPath, length) : std::string();
}
} // namespace

TEST_F(SaveCopyOverTheOpenOutline, EveryCommandTypeAndRangeIsRefusedAndTheFileKept)
{
    struct Case {
        const char* command;
        int type;
        int items;
    } cases[] = {
        {"mSaveCopyAsClick", TextCopy, TSaveExt::AllPages},
        {"mSaveCopyAsClick", TextCopy, TSaveExt::CurrentBranch},
        {"mSaveCopyAsClick", TextCopy, TSaveExt::SelectedPage},
        {"mSaveCopyAsClick", RtfCopy, TSaveExt::AllPages},
        {"mSaveCopyAsClick", RtfCopy, TSaveExt::CurrentBranch},
        {"mSaveCopyAsClick", RtfCopy, TSaveExt::SelectedPage},
        {"mSaveCopyAsClick", WebPageCopy, TSaveExt::AllPages},
        {"mSaveCopyAsClick", WebPageCopy, TSaveExt::CurrentBranch},
        {"mSaveCopyAsClick", WebPageCopy, TSaveExt::SelectedPage},
        {"mSaveCopyAsClick", OutlineCopy, TSaveExt::AllPages},
        {"mSaveCopyAsClick", OutlineCopy, TSaveExt::CurrentBranch},
        // Save As Web Page opens on its own type.
        {"mSaveAsWebPageClick", 0, TSaveExt::AllPages},
        {"mSaveAsWebPageClick", 0, TSaveExt::CurrentBranch},
        {"ppSavePageAsClick", TextCopy, TSaveExt::SelectedPage},
        {"ppSavePageAsClick", RtfCopy, TSaveExt::SelectedPage},
        {"ppSavePageAsClick", WebPageCopy, TSaveExt::SelectedPage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + std::to_string(c.type) + " " + std::to_string(c.items));
        EnsureSaveExt().ItemsE.SetItemIndex(c.items);
        EnsureSaveExt().AfterE.SetItemIndex(TSaveExt::OpenFile);
        EXPECT_TRUE(Refused(c.command, outline, c.type));
        EXPECT_EQ(ReadFileBytes(outline), saved);
        // Only the outline remains in the folder, so a refused save leaves no partial or temporary
        // file behind.
        EXPECT_EQ(FilesIn(folder_.Path()), std::vector<std::string>{"My outline notes.kbf"});
    }
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(CurrentFileName, outline);
}

TEST_F(SaveCopyOverTheOpenOutline, TheNameIsReadAsTheSystemReadsIt)
{
    // The same file is offered under four spellings: the full path in upper case, the bare name
    // and a ".\" name in other case (both relative to the current folder, which is set to the test
    // folder), and its short name.
    const std::string shortName = ShortPathOf(outline);
    ASSERT_FALSE(shortName.empty());
    ASSERT_NE(shortName, outline);
    char current[MAX_PATH + 1] = {};
    GetCurrentDirectoryA(MAX_PATH, current);
    ASSERT_TRUE(SetCurrentDirectoryA(folder_.Path().c_str()));
    std::string upper = outline;
    CharUpperA(upper.data());
    for (const std::string& name : {upper, std::string("My outline notes.kbf"), std::string(".\\MY OUTLINE NOTES.kbf"),
                                    shortName}) {
        SCOPED_TRACE(name);
        EnsureSaveExt().ItemsE.SetItemIndex(TSaveExt::AllPages);
        EXPECT_TRUE(Refused("mSaveCopyAsClick", name, TextCopy));
        EXPECT_EQ(ReadFileBytes(outline), saved);
    }
    // Restores the process's current folder, which the relative names needed.
    SetCurrentDirectoryA(current);
}

TEST_F(SaveCopyOverTheOpenOutline, AnotherNameChosenAfterTheRefusalTakesTheCopy)
{
    EnsureSaveExt().ItemsE.SetItemIndex(TSaveExt::AllPages);
    EnsureSaveExt().AfterE.SetItemIndex(TSaveExt::OpenFile);
    // The first choice is refused, and OK closes the box; the second queued choice is then taken,
    // written, and opened as the action requires.
    boxes.Answer(IDOK);
    dialogs.Choose(outline, TextCopy);
    dialogs.Choose(folder_ / "copy", TextCopy);
    Main->RunHandler("mSaveCopyAsClick", nullptr);
    EXPECT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(ReadFileBytes(outline), saved);
    EXPECT_NE(ReadFileBytes(folder_ / "copy.txt").find("A1 text"), std::string::npos);
    EXPECT_EQ(opened, std::vector<std::string>{folder_ / "copy.txt"});

}

namespace {
// The real save dialog, driven from its show event.
class SaveCopyLive : public PageTreeTest {
protected:
    void SetUp() override
    {
        PageTreeTest::SetUp();
        // Same setup as SaveCopy, but with no scripted dialogs, because the real dialog runs here.
        SetShellOpenHandler([this](const std::string& target) {
            opened.push_back(target);
            return true;
        });
        OptionSettings.ExternalFolder = folder_.Path() + "\\";
        Build("A(A1),B");
        Select(N("A"));
    }
    void TearDown() override
    {
        SetShellOpenHandler(nullptr);
        PageTreeTest::TearDown();
    }
    std::vector<std::string> opened;
};

void ChooseType(HWND dialog, int index)
{
    // Selects the file-type combo entry by its 0-based index and sends the notification the dialog
    // gets when a person picks a type; index 3 is the fourth type, the outline copy.
    SendMessageA(GetDlgItem(dialog, cmb1), CB_SETCURSEL, index, 0);
    SendDialogCommand(dialog, cmb1, CBN_SELENDOK);
}
} // namespace

TEST_F(SaveCopyLive, SaveCopyAsDocksThePanelAndAnOutlineCopyLeavesTheOpenOutline)
{
    // Puts an outline file in the folder so that the dialog's file list has an item for the second
    // step to select.
    WriteFileBytes(folder_ / "older.kbf", "kbf");
    const std::string openName = CurrentFileName;
    OutlineProperties.FileChanged = 1;
    EnsureSaveExt();
    LiveDialogScript script(*Main->dlgSaveCopy);
    script
        .Then([](TApCustomOpenDialog& live) {
            char caption[64] = {};
            GetWindowTextA(live.DialogWindow(), caption, sizeof caption);
            EXPECT_STREQ(caption, "Save Copy As");
            // The panel is docked inside the live dialog as its child and is visible there.
            EXPECT_EQ(GetParent(SaveExt->Handle()), live.DialogWindow());
            EXPECT_TRUE(IsWindowVisible(SaveExt->Handle()));
            EXPECT_EQ(SaveExt->AfterE.ItemIndex(), TSaveExt::OpenFile);
            ChooseType(live.DialogWindow(), 3);
        })
        .Then([](TApCustomOpenDialog& live) {
            // The outline file shown is selected: the panel follows the type.
            LVITEMA item{};
            item.stateMask = item.state = LVIS_SELECTED | LVIS_FOCUSED;
            SendMessageA(live.GetLVHandle(), LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
        })
        .Then([](TApCustomOpenDialog& live) {
            EXPECT_EQ(SaveExt->ItemsE.Items().Count(), 2);
            EXPECT_FALSE(SaveExt->ProfileE.Enabled());
            live.SetFNameText("copy");
            live.CloseDialog(IDOK);
        });
    ASSERT_TRUE(script.Run([] {
        Main->RunHandler("mSaveCopyAsClick", nullptr);
        return true;
    }));
    // The copy is written in the outline format, starts with "kbf" and is opened, while the window
    // keeps its own outline name and changed flag.
    EXPECT_EQ(ReadFileBytes(folder_ / "copy.kbf").rfind("kbf", 0), 0u);
    EXPECT_EQ(opened, (std::vector<std::string>{folder_ / "copy.kbf"}));
    EXPECT_EQ(CurrentFileName, openName);
    EXPECT_EQ(OutlineProperties.FileChanged, 1);
    ASSERT_NE(SaveExt, nullptr);
    // After the dialog closes, the panel is hidden and no dialog is left marked as active.
    EXPECT_FALSE(IsWindowVisible(SaveExt->Handle()));
    EXPECT_EQ(ActiveApDialog, nullptr);
}
