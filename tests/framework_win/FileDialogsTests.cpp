/*
 * Tests the file and font dialog wrappers. ConvertFileFilter turns a bar-separated filter into the
 * NUL-separated form the system dialogs take, and Options become system flags. With a
 * ScriptedFileDialogs in scope, Execute takes its answer from that script and records each
 * request; a dialog nobody asked for, or an answer never used, fails the test. The
 * FileDialogSystem tests open the real dialogs and answer them from inside their modal loop.
 * DialogAnswerer does this with a timer and FileDialogPerson with typed steps. TypedDialogPath
 * shows how a typed name is turned into a full path.
 */
#include "AnsiStrings.h"
#include "Application.h"
#include "FileDialogPerson.h"
#include "FileDialogWindow.h"
#include "FileDialogs.h"
#include "ScriptedFileDialogs.h"
#include "ScriptedMessageBoxes.h"
#include "Timer.h"


#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;

// The s suffix makes each expected value a std::string that keeps its embedded NULs; a plain
// literal would stop at the first one. Each bar becomes a NUL, and one more NUL ends the list.
TEST(FileDialogFilter, BarsBecomeNulsAndEndWithAnExtraNul)
{
    EXPECT_EQ(ConvertFileFilter("Quillo Outline(*.kbf)|*.kbf|Any File(*.*)|*.*"),
              "Quillo Outline(*.kbf)\0*.kbf\0Any File(*.*)\0*.*\0\0"s);
    EXPECT_EQ(ConvertFileFilter("All Supported Outline Files(*.kbf; *.ao; *.hjt)|*.kbf;*.ao;*.hjt|"
                                "Quillo Outline File(*.kbf)|*.kbf|Backup File(*.bak)|*.bak"),
              "All Supported Outline Files(*.kbf; *.ao; *.hjt)\0*.kbf;*.ao;*.hjt\0"
              "Quillo Outline File(*.kbf)\0*.kbf\0Backup File(*.bak)\0*.bak\0\0"s);
}

// Patterns lose their blanks and empty entries, so " *.txt ; ; *.log " becomes "*.txt;*.log".
// Descriptions are kept byte for byte.
TEST(FileDialogFilter, BlanksAndATrailingSemicolonLeaveThePatternsButNotTheDescriptions)
{
    EXPECT_EQ(ConvertFileFilter("Any Supported File Types(*.txt; *.rtf;*.kbf)|*.txt; *.rtf; *.kbf;|"
                                "Text File(*.txt)|*.txt|Rich Text Format File(*.rtf)|*.rtf|"
                                "Quillo Knowledge Base Format(*.kbf)|*.kbf|Any File(*.*)|*.*"),
              "Any Supported File Types(*.txt; *.rtf;*.kbf)\0*.txt;*.rtf;*.kbf\0"
              "Text File(*.txt)\0*.txt\0Rich Text Format File(*.rtf)\0*.rtf\0"
              "Quillo Knowledge Base Format(*.kbf)\0*.kbf\0Any File(*.*)\0*.*\0\0"s);
    EXPECT_EQ(ConvertFileFilter(" Text ( *.txt )| *.txt ; ; *.log "), " Text ( *.txt )\0*.txt;*.log\0\0"s);
}

TEST(FileDialogFilter, ADescriptionWithoutPatternsGetsEmptyOnes)
{
    // With no bar there is no pattern, so an empty one follows the description before the final
    // NUL.
    EXPECT_EQ(ConvertFileFilter("Text File(*.txt)"), "Text File(*.txt)\0\0\0"s);
}

TEST(FileDialogOptions, OptionsMapToTheSystemFlags)
{
    TOpenDialog open;
    open.Options = ofHideReadOnly | ofNoChangeDir | ofFileMustExist | ofEnableSizing;
    // OFN_EXPLORER is added for both dialogs besides the flags the options map to.
    EXPECT_EQ(open.SystemFlags(),
              static_cast<DWORD>(OFN_EXPLORER | OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_FILEMUSTEXIST |
                                 OFN_ENABLESIZING));
    TSaveDialog save;
    save.Options = ofOverwritePrompt | ofHideReadOnly | ofPathMustExist;
    EXPECT_EQ(save.SystemFlags(),
              static_cast<DWORD>(OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY | OFN_PATHMUSTEXIST));
    EXPECT_EQ(save.Kind(), TFileDialogKind::fdSave);
    EXPECT_EQ(open.Kind(), TFileDialogKind::fdOpen);

    TFontDialog font;
    font.Options = fdAnsiOnly | fdLimitSize;
    // Only these three flags are compared, so any others the font dialog sets do not matter;
    // CF_EFFECTS must be absent.
    EXPECT_EQ(font.SystemFlags() & (CF_ANSIONLY | CF_LIMITSIZE | CF_EFFECTS),
              static_cast<DWORD>(CF_ANSIONLY | CF_LIMITSIZE));
}

TEST(FileDialogScript, AnswersComeFromTheScriptAndRequestsAreRecorded)
{
    ScriptedFileDialogs dialogs;
    // The answers are queued in order: a choice with filter index 2, a cancel, then a choice
    // without an index, which gives FilterIndex 1.
    dialogs.Choose("C:\\outlines\\Plans.kbf", 2);
    dialogs.Cancel();
    dialogs.Choose("C:\\outlines\\Copy.kbf");

    TOpenDialog open;
    open.Title = "Open File";
    open.Filter = "All Supported Outline Files(*.kbf; *.ao; *.hjt)|*.kbf;*.ao;*.hjt|Quillo Outline File(*.kbf)|*.kbf";
    open.InitialDir = "C:\\outlines";
    open.Options = ofHideReadOnly | ofNoChangeDir | ofFileMustExist | ofEnableSizing;
    ASSERT_TRUE(open.Execute());
    EXPECT_EQ(open.FileName, "C:\\outlines\\Plans.kbf");
    EXPECT_EQ(open.FilterIndex, 2);

    // The cancel makes Execute return false and leaves FileName as it was.
    EXPECT_FALSE(open.Execute());
    EXPECT_EQ(open.FileName, "C:\\outlines\\Plans.kbf");

    TSaveDialog save;
    save.Title = "Save File As";
    save.DefaultExt = "kbf";
    save.FileName = "Untitled";
    ASSERT_TRUE(save.Execute());
    EXPECT_EQ(save.FileName, "C:\\outlines\\Copy.kbf");
    EXPECT_EQ(save.FilterIndex, 1);

    const auto& requests = dialogs.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].kind, ScriptedFileDialogs::Request::Kind::Open);
    EXPECT_EQ(requests[0].title, "Open File");
    EXPECT_EQ(requests[0].initialDir, "C:\\outlines");
    EXPECT_EQ(requests[0].filter, open.Filter);
    EXPECT_EQ(requests[0].options, ofHideReadOnly | ofNoChangeDir | ofFileMustExist | ofEnableSizing);
    // The request records the FileName the dialog held when it was asked, which is the name the
    // first answer set.
    EXPECT_EQ(requests[1].fileName, "C:\\outlines\\Plans.kbf");
    EXPECT_EQ(requests[2].kind, ScriptedFileDialogs::Request::Kind::Save);
    EXPECT_EQ(requests[2].defaultExt, "kbf");
    EXPECT_EQ(requests[2].fileName, "Untitled");
}

TEST(FileDialogScript, TheFontDialogAnswersWithAFont)
{
    ScriptedFileDialogs dialogs;
    dialogs.ChooseFont("Arial", 12, fsBold | fsItalic);
    TFontDialog font;
    font.FontName = "MS Sans Serif";
    font.FontSize = 8;
    font.Options = fdAnsiOnly | fdLimitSize;
    font.MinFontSize = 4;
    font.MaxFontSize = 30;
    ASSERT_TRUE(font.Execute());
    EXPECT_EQ(font.FontName, "Arial");
    EXPECT_EQ(font.FontSize, 12);
    EXPECT_EQ(font.FontStyle, fsBold | fsItalic);
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].kind, ScriptedFileDialogs::Request::Kind::Font);
    EXPECT_EQ(dialogs.Requests()[0].fontName, "MS Sans Serif");
    EXPECT_EQ(dialogs.Requests()[0].fontSize, 8);
}

TEST(FileDialogScript, AnUnexpectedDialogFailsTheTestAndIsCancelled)
{
    // EXPECT_NONFATAL_FAILURE checks that the block fails with a message containing the given
    // text. Here an empty script meets an open dialog, and that dialog is cancelled.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedFileDialogs dialogs;
            TOpenDialog open;
            open.Title = "Insert File";
            EXPECT_FALSE(open.Execute());
        },
        "Unexpected open dialog: \"Insert File\"");
    // The script holds a font answer, so a save dialog does not match it.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedFileDialogs dialogs;
            dialogs.ChooseFont("Arial", 10);
            TSaveDialog save;
            EXPECT_FALSE(save.Execute());
        },
        "a save dialog was shown");
    // The cancel is never used, which is reported when the script is destroyed.
    EXPECT_NONFATAL_FAILURE({ ScriptedFileDialogs dialogs; dialogs.Cancel(); }, "never asked for");
}

namespace {
// Answers the real dialog whose title is given, from inside its modal loop.
class DialogAnswerer {
public:
    DialogAnswerer(const char* title, WPARAM command) : title_(title), command_(command)
    {
        // Every 50 ms it looks for a window with exactly this title. It posts the command once and
        // then disables the timer, so the command goes out only once.
        timer_.OnTimer = [this](TComponent*) {
            if (HWND dialog = FindWindowA(nullptr, title_)) {
                PostMessageA(dialog, WM_COMMAND, command_, 0);
                timer_.SetEnabled(false);
                answered = true;
            }
        };
        timer_.SetInterval(50);
    }
    // Lets a test check that the dialog really came up and was answered.
    bool answered = false;

private:
    const char* title_;
    WPARAM command_;
    TTimer timer_;
};

std::string TempFolder()
{
    char path[MAX_PATH] = {};
    // GetTempPathA gives the folder with a trailing backslash, which the file names added below
    // depend on. If the call fails, the zeroed buffer gives an empty string.
    GetTempPathA(MAX_PATH, path);
    return path;
}
}

TEST(FileDialogSystem, TheRealOpenDialogCanBeCancelled)
{
    Application.Initialize();
    DialogAnswerer answerer("Quillo test open", IDCANCEL);
    TOpenDialog open;
    open.Title = "Quillo test open";
    open.Filter = "Any Supported File Types(*.txt; *.rtf;*.kbf)|*.txt; *.rtf; *.kbf;|Any File(*.*)|*.*";
    open.InitialDir = TempFolder();
    open.FileName = "kept.kbf";
    EXPECT_FALSE(open.Execute());
    EXPECT_TRUE(answerer.answered);
    EXPECT_EQ(open.FileName, "kept.kbf");
}

TEST(FileDialogSystem, AProposedNameTheDialogCannotUseStillOpensIt)
{
    Application.Initialize();
    DialogAnswerer answerer("Quillo test bad name", IDCANCEL);
    TOpenDialog open;
    open.Title = "Quillo test bad name";
    open.InitialDir = TempFolder();
    // 300 characters plus characters that file names cannot hold. Execute must still show the
    // dialog, which the answerer then cancels.
    open.FileName = std::string(300, 'x') + "<>|\"";
    EXPECT_FALSE(open.Execute());
    EXPECT_TRUE(answerer.answered);
}

TEST(FileDialogSystem, TheRealSaveDialogReturnsTheNameAndFilterChosen)
{
    Application.Initialize();
    const std::string folder = TempFolder();
    const std::string path = folder + "quillo-dialog-test.kbf";
    // The file is deleted first, since ofOverwritePrompt would otherwise ask about the existing
    // file before the dialog closes.
    DeleteFileA(path.c_str());
    DialogAnswerer answerer("Quillo test save", IDOK);
    TSaveDialog save;
    save.Title = "Quillo test save";
    save.Filter = "Quillo Outline(*.kbf)|*.kbf|Any File(*.*)|*.*";
    save.FilterIndex = 2;
    save.DefaultExt = "kbf";
    save.InitialDir = folder;
    save.FileName = path;
    save.Options = ofOverwritePrompt | ofHideReadOnly | ofEnableSizing;
    ASSERT_TRUE(save.Execute());
    EXPECT_TRUE(answerer.answered);
    // SameText compares without regard to case, so a dialog that changes the name's case still
    // passes.
    EXPECT_TRUE(SameText(ExtractFileName(save.FileName), "quillo-dialog-test.kbf")) << save.FileName;
    EXPECT_EQ(save.FilterIndex, 2);
}

TEST(FileDialogSystem, ANameTooLongForTheDialogIsRefusedWithAMessageAndTheDialogStaysUp)
{
    Application.Initialize();
    const std::string folder = TempFolder();
    struct Case {
        size_t length;
        bool refused;
    };
    // Typed as full paths; the dialog itself ended the program from 270 on.
    for (const Case& c : {Case{283, true}, Case{600, true}, Case{260, true}, Case{259, false}}) {
        // The path's length is exactly c.length: folder, then 'n's, then the four bytes of ".kbf".
        // Example: a 30-byte folder and length 260 give 226 'n's.
        const std::string path = folder + std::string(c.length - folder.size() - 4, 'n') + ".kbf";
        ScriptedMessageBoxes boxes;
        // A refused name brings up one box answered with OK. The dialog stays open, so a Cancel
        // step is queued to close it.
        if (c.refused)
            boxes.Answer(IDOK);
        std::vector<FileDialogPerson::Step> steps{[&](HWND dialog) { FileDialogPerson::TypeNameAndEnter(dialog, path); }};
        if (c.refused)
            steps.push_back(FileDialogPerson::Cancel);
        FileDialogPerson person("Quillo test long name", steps);
        TSaveDialog save;
        save.Title = "Quillo test long name";
        save.DefaultExt = "kbf";
        save.InitialDir = folder;
        save.Options = ofHideReadOnly | ofEnableSizing;
        // Lengths of 260 and up are refused and 259 is accepted, matching MAX_PATH's 260 bytes
        // with the closing NUL.
        EXPECT_EQ(save.Execute(), !c.refused) << c.length;
        EXPECT_TRUE(person.Done()) << c.length;
        ASSERT_EQ(boxes.Shown().size(), c.refused ? 1u : 0u) << c.length;
        if (c.refused) {
            EXPECT_EQ(boxes.Shown()[0].caption, "Quillo test long name");
            EXPECT_NE(boxes.Shown()[0].text.find("too long"), std::string::npos);
            // The message must state the length that was typed.
            EXPECT_NE(boxes.Shown()[0].text.find(std::to_string(c.length)), std::string::npos);
        } else {
            EXPECT_TRUE(SameText(save.FileName, path)) << save.FileName;
        }
    }
}

TEST(FileDialogSystem, ANameTakenFromTheFolderCountsWithTheFolderAndTheDefaultExtension)
{
    // The folder and the typed name are joined, and the default extension is added when the name
    // has none. Blanks and quotes are trimmed and ".." goes up a folder. Drive and UNC paths stand
    // as typed, and an all-blank name gives an empty path.
    EXPECT_EQ(TypedDialogPath("C:\\outlines", "Plans", "kbf"), "C:\\outlines\\Plans.kbf");
    EXPECT_EQ(TypedDialogPath("C:\\outlines\\", " \"Plans.txt\" ", "kbf"), "C:\\outlines\\Plans.txt");
    EXPECT_EQ(TypedDialogPath("C:\\outlines", "..\\old\\Plans", ""), "C:\\old\\Plans");
    EXPECT_EQ(TypedDialogPath("C:\\outlines", "D:\\x\\Plans.kbf", "kbf"), "D:\\x\\Plans.kbf");
    EXPECT_EQ(TypedDialogPath("C:\\outlines", "\\\\server\\share\\Plans", "kbf"), "\\\\server\\share\\Plans.kbf");
    EXPECT_EQ(TypedDialogPath("C:\\outlines", "  ", "kbf"), "");
}
