// The File commands of the main window, driven through their handlers with
// every dialog, question, shell call and folder sent through a seam: what
// becomes the open outline and its name, what is written where, and that no
// answer but No lets a command drop unsaved work.
#include "AnsiStrings.h"
#include "Application.h"
#include "Cursors.h"
#include "FileDialogPerson.h"
#include "LongLines.h"
#include "Main.h"
#include "Menus.h"
#include "OutlineFile.h"
#include "PageData.h"
#include "PageHistory.h"
#include "Pages.h"
#include "ProgramFolder.h"
#include "RecentMenu.h"
#include "RichEdit.h"
#include "ScriptedFileDialogs.h"
#include "ScriptedMessageBoxes.h"
#include "SendCommands.h"
#include "SentMessages.h"
#include "SettingsRecords.h"
#include "SharedState.h"
#include "StatusBar.h"
#include "ShellOpen.h"
#include "ShellShortcuts.h"
#include "ModalScript.h"
#include "OutlineOnDiskTest.h"
#include "PageTreeTest.h"
#include "TestFolder.h"
#include "TreeView.h"
#include "UncommittedTyping.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {
// The exact texts of the boxes the commands show; the tests compare shown boxes against these
// character for character, so any change to a command's wording must be copied here.
const char* const OpenQuestion = "Current file is changed. Whould you like to save changes before open another file?";
const char* const SendQuestion = "Current file is changed. Whould you like to save changes before sending it?";
const char* const SaveFirst = "Save your outline first!";

// The buffer starts empty, so a failed call, or a folder longer than MAX_PATH that the call will
// not write, yields an empty string rather than garbage.
std::string CurrentFolder()
{
    char folder[MAX_PATH + 1] = "";
    GetCurrentDirectoryA(MAX_PATH, folder);
    return folder;
}

// Copies the list into a vector, in order, so a whole list can be compared and printed by a single
// EXPECT_EQ.
std::vector<std::string> ListOf(const TStrings& list)
{
    std::vector<std::string> entries;
    for (int i = 0; i < list.Count(); ++i)
        entries.push_back(list[i]);
    return entries;
}

// Every test starts from an on-disk outline fixture whose documents folder is the test's own
// folder, so each file dialog opens there and each file written lands there.
class FileCommandsTest : public OutlineOnDiskTest {
protected:
    void SetUp() override
    {
        OutlineOnDiskTest::SetUp();
        // Set after the base SetUp so the dialogs' starting folder is the fixture's folder;
        // OpenThroughDialog and the Save As test check that the request carries it.
        OptionSettings.DocumentsFolder = folder_.Path();
    }
    void TearDown() override
    {
        // Restores the working folder, which the floppy test sets on purpose and the commands may
        // change, before the base class removes the test folder.
        SetCurrentDirectoryA(startFolder_.c_str());
        OutlineOnDiskTest::TearDown();
    }

    // Finds a menu item by its component name; the result is null when no component has that name
    // or it is not a menu item.
    TMenuItem* Item(const std::string& name) { return dynamic_cast<TMenuItem*>(Main->FindComponent(name)); }

    // Runs File > Open choosing path.
    void OpenThroughDialog(const std::string& path)
    {
        // Captured before the click because a successful open overwrites DocumentsFolder with the
        // chosen file's folder.
        const std::string documents = OptionSettings.DocumentsFolder;
        ScriptedFileDialogs dialogs;
        dialogs.Choose(path);
        Main->mOpenClick(nullptr);
        // Being an ASSERT in a void helper, a failure here returns from the helper only; the
        // calling test carries on with its own checks.
        ASSERT_EQ(1u, dialogs.Requests().size());
        EXPECT_EQ(documents, dialogs.Requests()[0].initialDir);
        EXPECT_EQ("", dialogs.Requests()[0].fileName);
        // The folder is remembered for the next time.
        EXPECT_EQ(ExtractFilePath(path), OptionSettings.DocumentsFolder);
    }

    // Initialized when the fixture is constructed, before SetUp and before any test can move the
    // working folder.
    const std::string startFolder_ = CurrentFolder();
};
}

TEST_F(FileCommandsTest, OpenNamesTheOutlineOnlyForALowerCaseKbfFile)
{
    // Other.kbf is saved only so it can stand in the recent list and as the parent outline, which
    // Open must clear.
    const std::string other = SavedOutline("Other.kbf", "Other");
    const std::string work = folder_ / "Work.kbf";
    struct Case {
        const char* file;
        bool named;
    };
    // Only the exact lowercase .kbf extension makes the opened file the current name; an uppercase
    // extension and a foreign one leave the outline untitled.
    for (const Case& c : {Case{"Work.kbf", true}, Case{"Upper.KBF", false}, Case{"Copy.bak", false}}) {
        SCOPED_TRACE(c.file);
        const std::string path = SavedOutline(c.file, "Root of " + std::string(c.file));
        NewOutline();
        ParentOutlineFile = other;
        RecentFiles.Clear();
        RecentFiles.Add(other);
        // Work.kbf is listed in upper case so the check below shows that opening it matches the
        // entry without regard to case and adds no second one.
        RecentFiles.Add(AnsiUpperCase(work));

        OpenThroughDialog(path);

        EXPECT_EQ("Root of " + std::string(c.file), Root()->Text());
        EXPECT_EQ("Child of Root of " + std::string(c.file), Root()->Item(0)->Text());
        const std::string title = c.named ? "Work" : "Untitled";
        EXPECT_EQ(c.named ? path : UntitledFileName, CurrentFileName);
        EXPECT_EQ(title + " - Corvane Quillo", Main->Caption());
        EXPECT_EQ(title + " - Corvane Quillo", Application.Title());
        // Listed in another letter case, Work.kbf keeps its place; the
        // unnamed ones are no file to list.
        EXPECT_EQ((std::vector<std::string>{other, AnsiUpperCase(work)}), ListOf(RecentFiles));
        EXPECT_EQ("", ParentOutlineFile);
        // Open resets the page history to one entry, the new root.
        ASSERT_EQ(1, PageHistory.Count());
        EXPECT_EQ(Root(), PageHistory.Entry(0));
        EXPECT_EQ(0, OutlineProperties.FileChanged);
    }
}

TEST_F(FileCommandsTest, OpenOfAFileThatCannotBeReadLeavesANewEmptyOutline)
{
    struct Case {
        const char* file;
        const char* message;
    };
    // Each foreign extension gets its own refusal; the uppercase .AO is not taken as the lowercase
    // importer's extension and falls through to the native-format message.
    const Case cases[] = {
        {"Tree.hjt", "Input file is not valid TreePad file!"},
        {"Outline.ao", "Input file is not valid ActionOutline file!"},
        {"Upper.AO", "Input file is not Quillo .kbf file!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // An outline with a real name is open first, so the check below shows the failed open
        // replaces it with an untitled one rather than keeping it.
        SavedOutline("Open.kbf", "Open");
        const std::string path = folder_ / c.file;
        // Bytes that no importer accepts, so each open fails after its one message box.
        WriteFileBytes(path, "some other program's outline");
        ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);

        OpenThroughDialog(path);

        ASSERT_EQ(1u, boxes.Shown().size());
        EXPECT_EQ(c.message, boxes.Shown()[0].text);
        EXPECT_EQ(UntitledFileName, CurrentFileName);
        EXPECT_EQ(1, Tree().Items().Count());
        EXPECT_EQ("Untitled - Corvane Quillo", Main->Caption());
        EXPECT_EQ(0, OutlineProperties.FileChanged);
    }
}

TEST_F(FileCommandsTest, OpenKeepsAChangedOutlineUnlessItWasSavedOrLetGo)
{
    const std::string target = SavedOutline("Target.kbf", "Target");
    enum class Outline { Unnamed, ReadOnlyFile };
    struct Case {
        const char* name;
        Outline outline;
        // The typed case leaves the page data untouched and only marks the editor modified, so the
        // command must notice the editor's own changes as well as the outline's flag.
        bool typed; // the change is typing still in the editor
        std::vector<int> answers;
        std::vector<std::string> texts;
        bool opened;
    };
    // Only No lets the open go ahead; Cancel, a cancelled save dialog and a save that cannot write
    // all keep the changed outline in place.
    const Case cases[] = {
        {"Cancel", Outline::Unnamed, false, {IDCANCEL}, {OpenQuestion}, false},
        {"No", Outline::Unnamed, false, {IDNO}, {OpenQuestion}, true},
        {"Typing, Cancel", Outline::Unnamed, true, {IDCANCEL}, {OpenQuestion}, false},
        {"Yes, save dialog cancelled", Outline::Unnamed, false, {IDYES}, {OpenQuestion}, false},
        {"Yes, file read-only", Outline::ReadOnlyFile, false, {IDYES, IDOK}, {OpenQuestion, "Cannot open output file!"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string locked = folder_ / "Locked.kbf";
        // The previous iteration may have left Locked.kbf read-only, which would stop SavedOutline
        // from rewriting it; on the first pass the file does not exist and the call simply fails.
        SetFileAttributesA(locked.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (c.outline == Outline::ReadOnlyFile) {
            SavedOutline("Locked.kbf", "Locked");
            // Made read-only after saving, so answering Yes reaches the write and gets the
            // output-file error instead of a dialog.
            SetFileAttributesA(locked.c_str(), FILE_ATTRIBUTE_READONLY);
        } else {
            NewOutline();
        }
        // The name before the command, compared afterwards to show a kept outline keeps its name
        // too.
        const std::string name = CurrentFileName;
        if (c.typed) {
            Main->RichEdit->SetSelText("typed");
            Main->RichEdit->SetModified(true);
        } else {
            Change();
        }
        const std::string title = Root()->Text();
        ScriptedMessageBoxes boxes;
        for (int answer : c.answers)
            boxes.Answer(answer);
        ScriptedFileDialogs dialogs;
        dialogs.Choose(target);
        // Yes on an unnamed outline needs a Save As dialog before anything is written; that dialog
        // is cancelled, so nothing is saved and the open stops.
        if (c.outline == Outline::Unnamed && c.answers[0] == IDYES)
            dialogs.Cancel(); // the unnamed outline's save dialog

        Main->mOpenClick(nullptr);

        // Texts lists the boxes in the order they were shown, so the read-only case also proves
        // the error came after the question.
        EXPECT_EQ(c.texts, boxes.Texts());
        if (c.opened) {
            EXPECT_EQ(target, CurrentFileName);
            EXPECT_EQ("Target", Root()->Text());
        } else {
            EXPECT_EQ(name, CurrentFileName);
            EXPECT_EQ(title, Root()->Text());
            // Every kept case must still count as changed, including the one whose save failed.
            EXPECT_EQ(1, OutlineProperties.FileChanged);
            if (c.typed) {
                // The typing that was only in the editor reaches the page, so declining to open
                // loses none of it.
                EXPECT_EQ("typed", PageDataOf(Root())->BodyText());
            }
        }
    }
}

TEST_F(FileCommandsTest, SaveAsWritesTheChosenFileNotesItAndMakesNoBackup)
{
    // Backups are switched on with a folder inside the test folder; the single file found
    // afterwards shows Save As writes no backup copy.
    OptionSettings.BackupCopy = true;
    OptionSettings.BackupFolder = folder_ / "Backups";
    Change();
    const std::string path = folder_ / "Renamed.kbf";
    {
        ScriptedFileDialogs dialogs;
        dialogs.Cancel();
        Main->mSaveAsClick(nullptr);
        EXPECT_TRUE(FilesIn(folder_.Path()).empty());
        EXPECT_EQ(UntitledFileName, CurrentFileName);
        EXPECT_EQ(1, OutlineProperties.FileChanged);
    }
    ScriptedFileDialogs dialogs;
    dialogs.Choose(path);

    Main->mSaveAsClick(nullptr);

    ASSERT_EQ(1u, dialogs.Requests().size());
    EXPECT_EQ("", dialogs.Requests()[0].fileName);
    // The dialog starts in the documents folder that SetUp pointed at the test folder.
    EXPECT_EQ(folder_.Path(), dialogs.Requests()[0].initialDir);
    EXPECT_EQ(std::vector<std::string>{"Renamed.kbf"}, FilesIn(folder_.Path()));
    EXPECT_EQ(path, CurrentFileName);
    EXPECT_EQ(0, OutlineProperties.FileChanged);
    EXPECT_EQ(std::vector<std::string>{path}, ListOf(RecentFiles));
    // The saved file becomes the first reopen item, its caption the index as an accelerator, two
    // spaces and the full path.
    EXPECT_EQ("&0  " + path, Item("m0")->Caption());
    EXPECT_EQ("Renamed - Corvane Quillo", Main->Caption());
    ASSERT_TRUE(LoadOutline(path));
    EXPECT_EQ("Changed", Root()->Text());
}

TEST_F(FileCommandsTest, APathTooLongTypedIntoSaveAsIsRefusedAndAShorterOneThenSaves)
{
    Change();
    // The system's own dialog ended the program with a path of 270 or more.
    const std::string tooLong = folder_.Path() + "\\" + std::string(283 - folder_.Path().size() - 5, 'n') + ".kbf";
    const std::string path = folder_ / "Short.kbf";
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    // The person answers two dialogs in turn: the too-long name first, then, once the refusal box
    // is dismissed and the dialog shows again, the short one.
    FileDialogPerson person("Save File As", {[&](HWND dialog) { FileDialogPerson::TypeNameAndEnter(dialog, tooLong); },
                                             [&](HWND dialog) { FileDialogPerson::TypeNameAndEnter(dialog, path); }});

    Main->mSaveAsClick(nullptr);

    // Done shows both steps ran, so the dialog came back after the refusal instead of the command
    // giving up.
    EXPECT_TRUE(person.Done());
    ASSERT_EQ(1u, boxes.Shown().size());
    EXPECT_EQ("Save File As", boxes.Shown()[0].caption);
    EXPECT_NE(std::string::npos, boxes.Shown()[0].text.find("too long"));
    EXPECT_EQ(std::vector<std::string>{"Short.kbf"}, FilesIn(folder_.Path()));
    // Compared without regard to case, since the dialog may return the name in a case other than
    // the one typed.
    EXPECT_TRUE(SameText(path, CurrentFileName)) << CurrentFileName;
    EXPECT_EQ(0, OutlineProperties.FileChanged);
    ASSERT_TRUE(LoadOutline(path));
    EXPECT_EQ("Changed", Root()->Text());
}

TEST_F(FileCommandsTest, AFailedFirstSaveLeavesTheOutlineUnsavedAndUnnamed)
{
    Change();
    {
        ScriptedFileDialogs dialogs;
        // The folder does not exist, so the write fails after the dialog and the command reports
        // it in a single box.
        dialogs.Choose(folder_ / "No such folder\\Notes.kbf");
        ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        // mSaveClick returns whether the outline was written; a failed first save must neither
        // take the chosen name nor enter it in the recent list.
        EXPECT_FALSE(Main->mSaveClick(nullptr));
        EXPECT_EQ(1u, boxes.Shown().size());
    }
    EXPECT_EQ(UntitledFileName, CurrentFileName);
    EXPECT_EQ(1, OutlineProperties.FileChanged);
    EXPECT_TRUE(ListOf(RecentFiles).empty());
    // Revert has no file to go back to, so the outline stays.
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    Main->mRevertClick(nullptr);
    ASSERT_EQ(1u, boxes.Shown().size());
    EXPECT_EQ("This file is not saved!", boxes.Shown()[0].text);
    EXPECT_EQ("Changed", Root()->Text());
}

TEST_F(FileCommandsTest, SaveAndSaveAsStoreTypingWhereverTheFocusIs)
{
    // Both commands run against the same setup; Save As writes to another name, Save to the file
    // just saved.
    for (const bool saveAs : {false, true}) {
        SCOPED_TRACE(saveAs ? "Save As" : "Save");
        const std::string path = SavedOutline("Typed.kbf", "Typed");
        const std::string target = saveAs ? folder_ / "Renamed.kbf" : path;
        UncommittedTyping typing("typed, not stored yet");
        // The focus is away from the editor, so the commands must commit the editor's typing
        // without relying on the editor losing the focus.
        ASSERT_FALSE(Main->RichEdit->Focused());
        // The typing is not yet in the page data; only a commit made by the command can put it
        // into the file.
        ASSERT_EQ("Typed body", PageDataOf(Root())->BodyText());
        ScriptedFileDialogs dialogs;
        if (saveAs)
            dialogs.Choose(target);

        if (saveAs)
            Main->mSaveAsClick(nullptr);
        else
            Main->mSaveClick(nullptr);

        EXPECT_EQ(0, OutlineProperties.FileChanged);
        EXPECT_FALSE(Main->RichEdit->Modified());
        ASSERT_TRUE(LoadOutline(target));
        EXPECT_EQ("typed, not stored yet", PageDataOf(Root())->BodyText());
    }
}

TEST_F(FileCommandsTest, ASaveWhoseCommitFailsStopsBeforeWritingTheFile)
{
    const std::string path = SavedOutline("Typed.kbf", "Typed");
    const std::string before = ReadFileBytes(path);
    UncommittedTyping typing("typed, not stored yet");
    // A converter that refuses makes committing the editor's text throw, so the save fails before
    // it writes anything.
    Main->RichEdit->Lines().SetConverter(std::make_unique<RefusingConversion>());

    EXPECT_THROW(Main->mSaveClick(nullptr), std::exception);

    // Removed straight after the failing call so no later use of the editor's lines meets the
    // refusing converter.
    Main->RichEdit->Lines().SetConverter(nullptr);
    EXPECT_EQ(before, ReadFileBytes(path));
    // The editor still counts as modified, so the typing is not marked stored when it was not.
    EXPECT_TRUE(Main->RichEdit->Modified());
}

namespace {
// Another program or window writes the file: other bytes of another size, or
// the same size written later.
void RewriteElsewhere(const std::string& path, bool sameSize)
{
    // The file must not be empty, since the same-size case flips a bit of its last byte.
    std::string bytes = ReadFileBytes(path);
    if (sameSize)
        bytes.back() ^= 1;
    else
        bytes = "an outline written by someone else";
    WriteFileBytes(path, bytes);
    // Another size already tells the save that the file is not the one this window wrote.
    if (!sameSize)
        return;
    // Opened for attribute writes only, which is enough to set the time and leaves the content
    // alone.
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME written{};
    GetFileTime(file, nullptr, nullptr, &written);
    ULARGE_INTEGER later{{written.dwLowDateTime, written.dwHighDateTime}};
    // Moving the time forward keeps the rewrite distinct even when it landed in the same timestamp
    // tick as the window's own save.
    later.QuadPart += 20'000'000; // two seconds
    written = FILETIME{later.LowPart, later.HighPart};
    SetFileTime(file, nullptr, nullptr, &written);
    CloseHandle(file);
}

// Shown after "The file " and the full path, as the first test below builds it.
const char* const ChangedElsewhereQuestion =
    " was changed by another program or another Quillo window after this window opened or saved it.\n\n"
    "Replace it with the outline shown here? No keeps that file as it is; Save As can then save this outline "
    "under another name.";
} // namespace

TEST_F(FileCommandsTest, ASaveOverTheFileAnotherWriterChangedAsksAndNoKeepsIt)
{
    // Both ways a file can differ from what this window wrote must lead to the same question.
    for (const bool sameSize : {false, true}) {
        SCOPED_TRACE(sameSize ? "the same size, written later" : "another size");
        const std::string path = SavedOutline("Shared.kbf", "Mine");
        RewriteElsewhere(path, sameSize);
        const std::string theirs = ReadFileBytes(path);
        Change();
        ScriptedMessageBoxes boxes;
        boxes.Answer(IDNO);
        // No leaves the other writer's bytes in place, returns false and keeps the outline marked
        // changed.
        EXPECT_FALSE(Main->mSaveClick(nullptr));
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "The file " + path + ChangedElsewhereQuestion);
        EXPECT_EQ(boxes.Shown()[0].flags, static_cast<UINT>(MB_YESNO | MB_ICONINFORMATION));
        EXPECT_EQ(ReadFileBytes(path), theirs);
        EXPECT_EQ(OutlineProperties.FileChanged, 1);

        // The next answer is Yes: the same save now replaces the file and clears the changed flag.
        boxes.Answer(IDYES);
        EXPECT_TRUE(Main->mSaveClick(nullptr));
        EXPECT_EQ(OutlineProperties.FileChanged, 0);
        ASSERT_TRUE(LoadOutline(path));
        EXPECT_EQ(Root()->Text(), "Changed");
        // Once written again, the file is this window's: no more questions.
        Change();
        // No answer is queued for a third box; the count staying at two shows the save asked
        // nothing.
        EXPECT_TRUE(Main->mSaveClick(nullptr));
        EXPECT_EQ(boxes.Shown().size(), 2u);
    }
}

TEST_F(FileCommandsTest, AnAutomaticSaveLeavesAFileAnotherWriterChangedAndSaysSoOnce)
{
    const std::string path = SavedOutline("Shared.kbf", "Mine");
    RewriteElsewhere(path, false);
    const std::string theirs = ReadFileBytes(path);
    Change();
    // An automatic save on a zero-minute interval makes each timer tick try to save the changed
    // outline.
    OptionSettings.AutoSave = 1;
    AutoSaveMinutes = 0;
    ScriptedMessageBoxes boxes;
    Main->TimerTimer();
    EXPECT_EQ(ReadFileBytes(path), theirs);
    // The automatic save never asks: it leaves the file, says why in the status bar and shows no
    // box.
    EXPECT_EQ(Main->StatusBar->Panel(0).Text(),
              "Not saved automatically: another program or window changed Shared.kbf.");
    // The status is reset by hand so the second tick's silence can be seen; it neither repeats the
    // message nor writes the file.
    Main->StatusBar->Panel(0).SetText("Ready");
    Main->TimerTimer();
    EXPECT_EQ(Main->StatusBar->Panel(0).Text(), "Ready");
    EXPECT_EQ(ReadFileBytes(path), theirs);
    EXPECT_EQ(OutlineProperties.FileChanged, 1);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(FileCommandsTest, WhatIsTypedDuringAnAutomaticSaveGoesIntoThePage)
{
    const std::string path = SavedOutline("Typing.kbf", "Mine");
    Change();
    // The caret goes to the end of the page's text, where the posted characters should land.
    Main->RichEdit->SetFocus();
    Main->RichEdit->SetSelStart(Main->RichEdit->TextLength());
    OptionSettings.AutoSave = 1;
    AutoSaveMinutes = 0;
    // Posted, not sent: the characters wait in the queue while the timer's save runs and are
    // handled only by ProcessMessages.
    for (const char c : std::string(" typed"))
        PostMessageA(Main->RichEdit->Handle(), WM_CHAR, static_cast<unsigned char>(c), 1);
    Main->TimerTimer();
    Application.ProcessMessages();
    // The page's body text with the posted characters after it, so nothing typed during the save
    // is lost or misplaced.
    EXPECT_EQ(Main->RichEdit->Text(), "Mine body typed");
}

TEST_F(FileCommandsTest, AFileThatIsGoneIsWrittenAgainUnasked)
{
    const std::string path = SavedOutline("Gone.kbf", "Mine");
    // A deleted file is not a file changed by another writer; the save writes it again without
    // asking.
    ASSERT_TRUE(DeleteFileA(path.c_str()));
    Change();
    ScriptedMessageBoxes boxes;
    EXPECT_TRUE(Main->mSaveClick(nullptr));
    EXPECT_TRUE(boxes.Shown().empty());
    ASSERT_TRUE(LoadOutline(path));
    EXPECT_EQ(Root()->Text(), "Changed");
}

TEST_F(FileCommandsTest, RevertAsksOnlyForASavedOutlineAndReloadsIt)
{
    {
        // An outline never saved has no file to return to, so Revert only says so, with an OK
        // button, and keeps the changes.
        Change();
        ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        Main->mRevertClick(nullptr);
        ASSERT_EQ(1u, boxes.Shown().size());
        EXPECT_EQ("This file is not saved!", boxes.Shown()[0].text);
        EXPECT_EQ(static_cast<UINT>(MB_OK | MB_ICONINFORMATION), boxes.Shown()[0].flags);
        EXPECT_EQ("Changed", Root()->Text());
    }
    const std::string path = SavedOutline("Saved.kbf", "Saved");
    // No keeps the changes and the changed flag; Yes reloads the saved file and clears the flag.
    // The name stays the same either way.
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        Change();
        ScriptedMessageBoxes boxes;
        boxes.Answer(answer);

        Main->mRevertClick(nullptr);

        ASSERT_EQ(1u, boxes.Shown().size());
        EXPECT_EQ("Abandon changes and revert to the saved file?", boxes.Shown()[0].text);
        EXPECT_EQ(static_cast<UINT>(MB_YESNO | MB_ICONINFORMATION), boxes.Shown()[0].flags);
        EXPECT_EQ(answer == IDYES ? "Saved" : "Changed", Root()->Text());
        EXPECT_EQ(answer == IDYES ? 0 : 1, OutlineProperties.FileChanged);
        EXPECT_EQ(path, CurrentFileName);
    }
    // After the last revert, which answered Yes, the history is back to one entry and the editor
    // shows the reloaded page's body.
    ASSERT_EQ(1, PageHistory.Count());
    EXPECT_EQ("Saved body", Main->RichEdit->Text());
}

TEST_F(FileCommandsTest, InsertFileAddsASubPageOrTextAtTheCaretAsPlainText)
{
    WriteFileBytes(folder_ / "Notes.txt", "first line\r\nsecond line");
    // A small RTF file whose bold run must arrive as plain text without its formatting.
    WriteFileBytes(folder_ / "Styled.rtf", "{\\rtf1\\ansi {\\b Bold} and plain}");
    struct Case {
        const char* file;
        bool treeFocused;
        const char* text;
    };
    // With the tree focused the file becomes a new sub-page; with the editor focused its text goes
    // in at the caret. The RTF file is tried only as a page.
    const Case cases[] = {
        {"Notes.txt", true, "first line\r\nsecond line"},
        {"Notes.txt", false, "first line\r\nsecond line"},
        {"Styled.rtf", true, "Bold and plain"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.treeFocused ? " into the tree" : " into the editor"));
        NewOutline();
        PageDataOf(Root())->SetBodyText("Before After");
        // Cleared so TreeClick brings the root's new body text into the editor.
        LastShownPage = nullptr;
        Main->TreeClick();
        if (c.treeFocused) {
            Tree().SetFocus();
            ASSERT_TRUE(Tree().Focused());
        } else {
            Main->RichEdit->SetFocus();
            // Position 7 is just after "Before ", so the text goes in ahead of "After".
            Main->RichEdit->SetSelStart(7);
        }
        ScriptedFileDialogs dialogs;
        dialogs.Choose(folder_ / c.file);

        Main->mFileClick(nullptr);

        EXPECT_EQ(1, OutlineProperties.FileChanged);
        // The helper control used for reading is left empty, in plain text and word-wrapped after
        // each insert.
        EXPECT_EQ("", Main->Rich->Text());
        EXPECT_TRUE(Main->Rich->PlainText());
        EXPECT_TRUE(Main->Rich->WordWrap());
        if (c.treeFocused) {
            ASSERT_EQ(1, Root()->Count());
            TTreeNode* page = Root()->Item(0);
            // The new page's title is the file's name without its extension.
            EXPECT_EQ(ChangeFileExt(c.file, ""), page->Text());
            EXPECT_EQ(c.text, PageDataOf(page)->BodyText());
            EXPECT_EQ(page, Tree().Selected());
            EXPECT_TRUE(Root()->Expanded());
            EXPECT_EQ(page, PageHistory.Entry(PageHistory.Count() - 1));
            EXPECT_EQ(c.text, Main->RichEdit->Text());
        } else {
            EXPECT_EQ(0, Root()->Count());
            const std::string body = "Before " + std::string(c.text) + "After";
            EXPECT_EQ(body, PageDataOf(Root())->BodyText());
            EXPECT_EQ(body, Main->RichEdit->Text());
            // One position per line break in the control.
            EXPECT_EQ(static_cast<int>(std::string("Before first line\rsecond line").size()),
                      Main->RichEdit->SelStart());
        }
    }
}

TEST_F(FileCommandsTest, InsertFileShowsTheHourglassAndMovesTheBarAsItReads)
{
    std::string text;
    // Three thousand lines make the read long enough for many progress steps.
    for (int i = 0; i < 3000; ++i)
        text += "Line " + std::to_string(i) + " of a long text file\r\n";
    WriteFileBytes(folder_ / "Long.txt", text);
    for (const bool treeFocused : {true, false}) {
        SCOPED_TRACE(treeFocused ? "into the tree" : "into the editor");
        NewOutline();
        if (treeFocused)
            Tree().SetFocus();
        else
            Main->RichEdit->SetFocus();
        ScriptedFileDialogs dialogs;
        dialogs.Choose(folder_ / "Long.txt");
        SetScreenCursorId(crDefault);
        // Records each progress position sent to the bar, together with the screen cursor at that
        // moment.
        TSentMessages bar(PBM_SETPOS);
        // The rows the editor has laid out when the bar first stands full.
        LRESULT rowsWhenFull = -1;
        bar.OnSent = [&](const TSentMessages::Sent& sent) {
            // Only the first time the bar reads 100 is noted, with the editor's row count at that
            // moment.
            if (sent.wParam == 100 && rowsWhenFull < 0)
                rowsWhenFull = SendMessageA(Main->RichEdit->Handle(), EM_GETLINECOUNT, 0, 0);
        };

        Main->mFileClick(nullptr);

        std::vector<WPARAM> positions;
        for (const auto& sent : bar.Seen) {
            EXPECT_EQ(crHourGlass, sent.cursor);
            if (sent.wParam > 0)
                positions.push_back(sent.wParam);
        }
        // At least ten positive steps, never moving back.
        EXPECT_GE(positions.size(), 10u);
        EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
        // Up to the end: putting the text into the editor is part of the work.
        ASSERT_FALSE(positions.empty());
        EXPECT_EQ(positions.back(), 100u);
        // Full only once the editor has laid the whole text out.
        EXPECT_EQ(rowsWhenFull, SendMessageA(Main->RichEdit->Handle(), EM_GETLINECOUNT, 0, 0));
        // Afterwards the cursor is back to the default and the progress bar is gone.
        EXPECT_EQ(crDefault, ScreenCursorId());
        EXPECT_EQ(nullptr, Main->FProgressBar);
        // Into the tree the selected page is the new one; into the editor it is the new outline's
        // empty root, so in both cases its body is exactly the file's text.
        EXPECT_EQ(text, PageDataOf(Tree().Selected())->BodyText());
        // The focus stays where it was.
        EXPECT_TRUE(treeFocused ? Tree().Focused() : Main->RichEdit->Focused());
    }
}

// Files that ended or froze the program: a table of more cells than the
// rich edit control holds, a control word longer than its token buffer, a
// line far longer than any paragraph. The outline stays as it was, or gets
// the file's text.
TEST_F(FileCommandsTest, InsertFileOfAFileTheEditorCannotTakeEndsWithTheOutlineWhole)
{
    // Two thousand cell boundaries followed by two thousand cells in one table row.
    std::string table = "{\\rtf1\\trowd";
    for (int i = 0; i < 2000; ++i)
        table += "\\cellx99999999";
    for (int i = 0; i < 2000; ++i)
        table += "\\intbl x\\cell";
    WriteFileBytes(folder_ / "Table.rtf", table + "\\row}");
    // A single control word of three thousand letters.
    WriteFileBytes(folder_ / "Word.rtf", "{\\rtf1 \\" + std::string(3000, 'a') + "}");
    std::string line;
    // One line of at least three times LongestKeptLine, which the editor can take only once it is
    // broken up.
    while (line.size() < 3 * LongestKeptLine)
        line += "words in one line ";
    WriteFileBytes(folder_ / "Line.txt", line);
    struct Case {
        const char* file;
        bool read;
    };
    // Gone.txt is never written, so it fails to open; only Line.txt is read.
    const Case cases[] = {{"Table.rtf", false}, {"Word.rtf", false}, {"Gone.txt", false}, {"Line.txt", true}};
    for (const Case& c : cases) {
        for (const bool treeFocused : {true, false}) {
            SCOPED_TRACE(std::string(c.file) + (treeFocused ? " into the tree" : " into the editor"));
            NewOutline();
            PageDataOf(Root())->SetBodyText("Before After");
            LastShownPage = nullptr;
            Main->TreeClick();
            if (treeFocused) {
                Tree().SetFocus();
            } else {
                Main->RichEdit->SetFocus();
                Main->RichEdit->SetSelStart(7);
            }
            ScriptedFileDialogs dialogs;
            dialogs.Choose(folder_ / c.file);
            ScriptedMessageBoxes boxes;
            // Only the refused files show a box, so only they get an answer queued.
            if (!c.read)
                boxes.Answer(IDOK);

            Main->mFileClick(nullptr);

            EXPECT_EQ(c.read ? std::vector<std::string>{} : std::vector<std::string>{"Cannot open input file!"},
                      boxes.Texts());
            // A refused file leaves the outline unchanged; the long line marks it changed.
            EXPECT_EQ(c.read ? 1 : 0, OutlineProperties.FileChanged);
            EXPECT_EQ("", Main->Rich->Text());
            const std::string body = PageDataOf(Tree().Selected())->BodyText();
            if (!c.read) {
                EXPECT_EQ(0, Root()->Count());
                EXPECT_EQ("Before After", body);
                continue;
            }
            std::string text = body;
            // With the breaks taken out the text is the file's line again, so reading only added
            // breaks and dropped no words.
            std::erase(text, '\r');
            std::erase(text, '\n');
            EXPECT_EQ(treeFocused ? line : "Before " + line + "After", text);
            // Splits the body at each CRLF; start skips the two break characters, and when no
            // break is left end becomes the body's size, which ends the loop.
            for (std::size_t start = 0, end; start < body.size(); start = end + 2) {
                end = std::min(body.find("\r\n", start), body.size());
                EXPECT_LE(end - start, LongestKeptLine);
            }
        }
    }
}

namespace {
// A page-tree fixture, with helpers to build a tree from a shape, select a page and read the shape
// back.
class InsertFileKeysTest : public PageTreeTest {};
}

TEST_F(InsertFileKeysTest, KeysPressedDuringTheWorkActOnceAfterItWhereTheInsertLeftTheCaret)
{
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += "Line " + std::to_string(i) + " of a long text file\r\n";
    WriteFileBytes(folder_ / "Long.txt", text);
    // Each case types on the first positive progress step; the keys are posted, so they can only
    // act once the insert is done.
    const struct {
        const char* name;
        bool intoTree;
        std::function<void(HWND focus)> type;
        std::string shape;
        std::string shownText;
    } cases[] = {
        // During the work the letters would have gone before or inside the file's text.
        {"letters", false, [](HWND focus) { PostKeyDowns(focus, "typed on"); }, "A,B", text + "typed onA text"},
        // During the work Up would have moved where the new page goes.
        {"Up", true, [](HWND focus) {
             PostMessageA(focus, WM_KEYDOWN, VK_UP, 1);
             PostMessageA(focus, WM_KEYUP, VK_UP, 1);
         },
         "A(Long),B", "A text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A and B are top-level pages, and A is selected, so the file goes under A or into A's
        // text.
        Build("A,B");
        Select(N("A"));
        TControl& focused = c.intoTree ? static_cast<TControl&>(Tree()) : Editor();
        focused.SetFocus();
        // Before the page's own text.
        Editor().SetSelStart(0);
        ModalScript dialogs;
        ScriptedMessageBoxes boxes;
        ScriptedFileDialogs files;
        files.Choose(folder_ / "Long.txt");
        THeldModifiers none(0);
        TSentMessages bar(PBM_SETPOS);
        bool typed = false;
        bar.OnSent = [&](const TSentMessages::Sent& sent) {
            // std::exchange returns the old value, so the keys are posted only on the first
            // positive step.
            if (sent.wParam > 0 && !std::exchange(typed, true))
                c.type(focused.Handle());
        };
        Main->mFileClick(nullptr);
        // Delivers the keys posted during the work, after the command has returned.
        Application.ProcessMessages();

        EXPECT_TRUE(typed);
        // Letters leave the tree as it was; Up leaves the new Long page under A, so it was placed
        // before the key was handled.
        EXPECT_EQ(Shape(), c.shape);
        // In the Up case the new page was selected and Up then moved to A; in the letters case A
        // stays selected throughout.
        EXPECT_EQ(Tree().Selected(), N("A"));
        EXPECT_TRUE(Editor().Text() == c.shownText);
        // Neither a modal dialog nor a message box appears.
        EXPECT_TRUE(dialogs.Shown().empty());
        EXPECT_TRUE(boxes.Shown().empty());
        EXPECT_TRUE(focused.Focused());
    }
}

TEST_F(FileCommandsTest, InsertFileOfAnOutlineAddsItAsABranch)
{
    const std::string path = SavedOutline("Branch.kbf", "Branch");
    NewOutline();
    ScriptedFileDialogs dialogs;
    dialogs.Choose(path);

    // A saved outline is added whole, its root as a new page under the current one and its pages
    // below it.
    Main->mFileClick(nullptr);

    ASSERT_EQ(1, Root()->Count());
    TTreeNode* branch = Root()->Item(0);
    EXPECT_EQ("Branch", branch->Text());
    ASSERT_EQ(1, branch->Count());
    EXPECT_EQ("Child of Branch", branch->Item(0)->Text());
    EXPECT_EQ(branch, Tree().Selected());
    EXPECT_EQ(1, OutlineProperties.FileChanged);
    // The inserted outline's file does not become the current one; the outline stays untitled but
    // changed.
    EXPECT_EQ(UntitledFileName, CurrentFileName);
}

TEST_F(FileCommandsTest, DesktopShortcutNeedsAFileAndReplacesAnEarlierOne)
{
    const std::string desktop = folder_ / "Desktop";
    CreateDirectoryA(desktop.c_str(), nullptr);
    std::vector<int> asked;
    // Stands in for the system's special-folder lookup, noting each folder id asked for and
    // answering with the test's Desktop folder.
    SetSpecialFolderHandler([&](int csidl) {
        asked.push_back(csidl);
        return desktop;
    });
    {
        ScriptedMessageBoxes boxes;
        boxes.Answer(IDOK);
        // An untitled outline gets only the reminder to save and no shortcut.
        Main->mDesktopClick(nullptr);
        EXPECT_EQ(std::vector<std::string>{SaveFirst}, boxes.Texts());
        EXPECT_TRUE(FilesIn(desktop).empty());
    }
    SavedOutline("Work.kbf", "Work");
    const std::string link = desktop + "\\Work.lnk";
    // A stale file of the shortcut's name must be replaced, not kept beside a new one.
    WriteFileBytes(link, "an old file of that name");

    Main->mDesktopClick(nullptr);

    SetSpecialFolderHandler(nullptr);
    // A single lookup: the refusal for the untitled outline came before any folder was asked for.
    EXPECT_EQ(std::vector<int>{0x10}, asked);
    EXPECT_EQ(std::vector<std::string>{"Work.lnk"}, FilesIn(desktop));
    // A shell link begins with its header's size, 76.
    EXPECT_EQ(std::string("\x4C\0\0\0", 4), ReadFileBytes(link).substr(0, 4));
}

TEST_F(FileCommandsTest, FloppyCopyAsksWhatItMustAndRestoresTheCurrentFolder)
{
    const std::string drive = folder_ / "A";
    // The floppy root is pointed at a folder inside the test folder, which the cases create, fill
    // or remove.
    SetFloppyRoot(drive + "\\");
    const std::string target = drive + "\\Work.kbf";
    const char* const copied = "File saved succesfully!";
    const char* const failed = "Error saving file! (Write protect enabled or not enought free space!)";
    const char* const insert = "Please insert disk in drive A: and then click retry!";
    const char* const overwrite = "File exists. Overwrite?";
    // Blocked: a folder of the file's name stands where the copy would go.
    enum class Disk { Missing, Empty, HasFile, Blocked };
    struct Case {
        const char* name;
        Disk disk;
        bool changed;
        std::vector<int> answers;
        std::vector<std::string> texts;
        bool copiedFile; // the target holds the outline afterwards
    };
    // Retry tries the disk again and asks again, overwriting needs Yes, and a changed outline must
    // be saved before it is copied.
    const Case cases[] = {
        {"empty disk", Disk::Empty, false, {IDOK}, {copied}, true},
        {"no disk", Disk::Missing, false, {IDRETRY, IDCANCEL}, {insert, insert}, false},
        {"overwrite: no", Disk::HasFile, false, {IDNO}, {overwrite}, false},
        {"overwrite: yes", Disk::HasFile, false, {IDYES, IDOK}, {overwrite, copied}, true},
        {"cannot write", Disk::Blocked, false, {IDOK}, {failed}, false},
        {"changed: cancel", Disk::Empty, true, {IDCANCEL}, {SendQuestion}, false},
        {"changed: save first", Disk::Empty, true, {IDYES, IDOK}, {SendQuestion, copied}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removed each time, so each case starts with exactly the disk its setup describes.
        RemoveFolderTree(drive);
        if (c.disk != Disk::Missing)
            CreateDirectoryA(drive.c_str(), nullptr);
        if (c.disk == Disk::HasFile)
            WriteFileBytes(target, "older copy");
        if (c.disk == Disk::Blocked)
            CreateDirectoryA(target.c_str(), nullptr);
        const std::string path = SavedOutline("Work.kbf", "Work");
        if (c.changed)
            Change();
        // Set to a known folder so the check below shows the command leaves the working folder
        // where it found it.
        SetCurrentDirectoryA(folder_.Path().c_str());
        ScriptedMessageBoxes boxes;
        for (int answer : c.answers)
            boxes.Answer(answer);

        Main->m144FloppyClick(nullptr);

        EXPECT_EQ(c.texts, boxes.Texts());
        for (const MessageBoxRequest& box : boxes.Shown()) {
            // The question about a missing disk offers Retry and Cancel, the overwrite question
            // Yes and No, and the save question Yes, No and Cancel; every other box has OK, each
            // with the information icon.
            const UINT buttons = box.text == insert ? MB_RETRYCANCEL : box.text == overwrite ? MB_YESNO
                                 : box.text == SendQuestion                               ? MB_YESNOCANCEL
                                                                                          : MB_OK;
            EXPECT_EQ(buttons | MB_ICONINFORMATION, box.flags) << box.text;
        }
        EXPECT_EQ(folder_.Path(), CurrentFolder());
        if (c.copiedFile) {
            // Copied byte for byte from the saved file.
            EXPECT_EQ(ReadFileBytes(path), ReadFileBytes(target));
        } else if (c.disk == Disk::HasFile) {
            EXPECT_EQ("older copy", ReadFileBytes(target));
        } else if (c.disk == Disk::Empty) {
            EXPECT_TRUE(FilesIn(drive).empty());
        }
        // Saving first puts the changes into the copy as well.
        if (c.changed && c.copiedFile) {
            ASSERT_TRUE(LoadOutline(target));
            EXPECT_EQ("Changed", Root()->Text());
        }
    }
    // An empty root puts back the default a: root.
    SetFloppyRoot("");
    EXPECT_EQ("a:\\", FloppyRoot());

    NewOutline();
    ScriptedMessageBoxes boxes;
    boxes.Answer(IDOK);
    Main->m144FloppyClick(nullptr);
    EXPECT_EQ(std::vector<std::string>{SaveFirst}, boxes.Texts());
}

// RebuildRecentMenu makes m0 and m1 in the File menu and pr0 and pr1 in the popup, both in the
// recent list's order.
TEST_F(FileCommandsTest, ReopenItemsOfTheMenuAndThePopupOpenThePathTheirCaptionShows)
{
    const std::string first = SavedOutline("First.kbf", "First");
    const std::string second = SavedOutline("Second.kbf", "Second");
    RecentFiles.Clear();
    RecentFiles.Add(first);
    RecentFiles.Add(second);
    RebuildRecentMenu(RecentFiles);

    for (const char* item : {"m0", "pr1", "pr0", "m1"}) {
        SCOPED_TRACE(item);
        Item(item)->Click();
        // The item's last digit is its place in the list, so m0 and pr0 open the first file.
        const bool isFirst = std::string(item).back() == '0';
        EXPECT_EQ(isFirst ? first : second, CurrentFileName);
        EXPECT_EQ(isFirst ? "First" : "Second", Root()->Text());
    }
    // Reopening from either menu leaves the list in the same order.
    EXPECT_EQ((std::vector<std::string>{first, second}), ListOf(RecentFiles));
}

TEST_F(FileCommandsTest, UpOneLevelGoesToTheParentPageOrBackToTheOutlineOfOrigin)
{
    const std::string origin = SavedOutline("Origin.kbf", "Origin");
    const std::string linked = SavedOutline("Linked.kbf", "Linked");

    // Within an outline, Up One Level selects the selected page's parent and shows its text.
    Tree().SetSelected(Root()->Item(0));
    Main->mUpOneLevelClick(nullptr);
    EXPECT_EQ(Root(), Tree().Selected());
    EXPECT_EQ("Linked body", Main->RichEdit->Text());

    // With no parent outline, or one that is gone, the command stays on the current file and
    // forgets the parent.
    for (const std::string& parent : {std::string(), folder_ / "Gone.kbf"}) {
        SCOPED_TRACE(parent);
        ParentOutlineFile = parent;
        Main->mUpOneLevelClick(nullptr);
        EXPECT_EQ(linked, CurrentFileName);
        EXPECT_EQ("", ParentOutlineFile);
    }

    // A parent outline that exists is opened, and the parent is cleared, so a second Up stays
    // there.
    ParentOutlineFile = origin;
    Main->mUpOneLevelClick(nullptr);
    EXPECT_EQ(origin, CurrentFileName);
    EXPECT_EQ("Origin", Root()->Text());
    EXPECT_EQ("", ParentOutlineFile);
}

TEST_F(FileCommandsTest, NewWindowStartsTheProgramAgain)
{
    std::vector<std::string> opened;
    // Catches the shell open, so no second program starts; each target the command asks for is
    // recorded.
    SetShellOpenHandler([&](const std::string& target) {
        opened.push_back(target);
        return true;
    });
    Main->mNewWindowClick(nullptr);
    SetShellOpenHandler(nullptr);
    // The command asks the shell to open the running program's own file once; ExePath is the test
    // program in its folder.
    EXPECT_EQ(std::vector<std::string>{ExePath()}, opened);
    EXPECT_EQ(ExeFolder() + "app_tests.exe", ExePath());
}
