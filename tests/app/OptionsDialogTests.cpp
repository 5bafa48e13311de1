// The Options dialog opened by its command in the real main window: records
// to controls and back, what only OK stores, the folder rows, fonts, mail
// clients, shortcuts and help pages.
#include "BrowseDirectoryDlg.h"
#include "HtmlHelp.h"
#include "MailClients.h"
#include "MainWindowTest.h"
#include "ModalScript.h"
#include "OptionsDialog.h"
#include "PressKey.h"
#include "ProgramFolder.h"
#include "ScriptedFileDialogs.h"
#include "ScriptedMessageBoxes.h"
#include "ShellShortcuts.h"
#include "TestFolder.h"
#include "WindowsInfo.h"

#include <richedit.h>
#include <shlobj.h>

#include <functional>
#include <string>
#include <vector>

namespace {
std::vector<std::string> optionsHelp;
// Has the signature of the HtmlHelpA entry point so the help hooks can return it in place of the
// real one. It records only display-topic calls that carry a file name and returns nullptr, so no
// help window ever opens.
HWND WINAPI RecordHelp(HWND, LPCSTR file, UINT command, DWORD_PTR)
{
    if (command == HelpDisplayTopic && file)
        optionsHelp.push_back(file);
    return nullptr;
}

// EM_GETCHARFORMAT needs cbSize set to the structure's size. SCF_DEFAULT reads the control's
// default format rather than the selection's, so the result shows the font the options applied to
// the editor.
std::string EditorFontFace(HWND editor)
{
    CHARFORMATA format{};
    format.cbSize = sizeof format;
    SendMessageA(editor, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
    return format.szFaceName;
}

// Takes the first sub-item of each row, in row order. at(0) throws if a row has no sub-items.
std::vector<std::string> Rows(const TOptions& dialog)
{
    std::vector<std::string> rows;
    for (int i = 0; i < dialog.FolderEdit.Count(); ++i)
        rows.push_back(dialog.FolderEdit.Item(i)->SubItems().at(0));
    return rows;
}

std::vector<std::string> Items(const TComboBox& box)
{
    std::vector<std::string> items;
    for (int i = 0; i < box.Items().Count(); ++i)
        items.push_back(box.Items().Get(i));
    return items;
}

// Any existing path counts, folders included, because only the attributes call is checked.
bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
} // namespace

class OptionsDialog : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // The tests change DialogStates.OptionsIndex; this copy lets TearDown put the remembered
        // tab back for the next test.
        states_ = DialogStates;
        // The help test expects each requested page name to start with this path.
        Application.SetHelpFile("C:\\Quillo\\Quillo.chm");
    }
    void TearDown() override
    {
        // The handlers and the help file are reset so that later tests use the real folder picker,
        // the real shell folders and no help file.
        SetBrowseDirectoryHandler(nullptr);
        SetSpecialFolderHandler(nullptr);
        Application.SetHelpFile("");
        DialogStates = states_;
        MainWindowTest::TearDown();
    }

    // Runs the Options command; step acts on the dialog once it is shown.
    void Open(std::function<void(TOptions&)> step)
    {
        // The script runs the step once the modal TOptions is shown. Every step here ends the
        // dialog with OK, Cancel or ModalResult, so RunHandler returns. Afterwards no step may be
        // left, and exactly one dialog must have been shown.
        ModalScript script;
        script.Then<TOptions>(std::move(step));
        Main->RunHandler("mOptionsClick", nullptr);
        EXPECT_EQ(script.PendingSteps(), 0u);
        EXPECT_EQ(script.Shown().size(), 1u);
    }

    // Fills both records with values chosen so that the first test can see each one in a control.
    // For example, Traybar 2 must check Radio2, and AutoSave 25 must give 25 minutes with AutoEdit
    // checked.
    static void Distinct(TOptionSettings& o, TUserSettings& u)
    {
        o.SaveOptions = true;
        o.SaveExit = true;
        o.AutoSave = 25;
        o.DocumentsFolder = "C:\\Docs\\";
        o.TemplatesFolder = "C:\\Tpl";
        o.BackupFolder = "C:\\Bak";
        o.ExternalFolder = "D:\\Ext";
        o.TreeButtons = false;
        o.TreeLines = false;
        o.TreeStates = true;
        o.TreeImages = false;
        o.EscMinimize = true;
        o.DblClickHyperlink = false;
        o.InsInsert = true;
        o.UseLastFolder = false;
        o.OutlineFontFace = "Arial";
        o.OutlineFontSize = 10;
        o.PageFontFace = "Courier New";
        o.PageFontSize = 12;
        o.PrintFontFace = "Times New Roman";
        o.PrintFontSize = 9;
        o.Traybar = 2;
        o.DeleteConfirm = false;
        o.BackupCopy = true;
        o.InPlace = false;
        o.Email = "System Default";
        u.Name = "Ann Author";
        u.Startup = true;
        u.UseLast = false;
        u.CustomFile = "C:\\start.kbf";
    }

    TDialogStates states_;
};

TEST_F(OptionsDialog, RecordsShowInTheControlsAndOkStoresThemBackUnchanged)
{
    Distinct(OptionSettings, UserSettings);
    // These copies are taken before the dialog runs, so comparing them afterwards shows that
    // loading the records into controls and storing them back with OK loses nothing.
    const TOptionSettings options = OptionSettings;
    const TUserSettings user = UserSettings;
    Open([](TOptions& d) {
        // Each pair holds the control's state and the expected state. The index streamed on
        // failure tells which pair it was.
        const std::pair<bool, bool> shown[] = {
            {d.CustomRadio.Checked(), true}, {d.FileEdit.Enabled(), true},   {d.Radio2.Checked(), true},
            {d.StateEdit.Checked(), true},   {d.LinesEdit.Checked(), false}, {d.ButtonsEdit.Checked(), false},
            {d.ImagesEdit.Checked(), false}, {d.CustomEdit.Checked(), true}, {d.OptionsEdit.Checked(), true},
            {d.ExitEdit.Checked(), true},    {d.AutoEdit.Checked(), true},   {d.BackupEdit.Checked(), true},
            {d.CtrlClickRadio.Checked(), true}, {d.InsEdit.Checked(), true}, {d.EscEdit.Checked(), true},
            {d.DeleteEdit.Checked(), false},    {d.InPlaceEdit.Checked(), false}};
        for (size_t i = 0; i < std::size(shown); ++i)
            EXPECT_EQ(shown[i].first, shown[i].second) << "control " << i;
        EXPECT_EQ(d.FileEdit.Text(), "C:\\start.kbf");
        EXPECT_EQ(d.AuthorEdit.Text(), "Ann Author");
        EXPECT_EQ(d.MinutesEdit.Value(), 25);
        // The rows list the documents, templates, backup and external folders, in that order. The
        // order matters because later tests select rows by index.
        EXPECT_EQ(Rows(d), (std::vector<std::string>{"C:\\Docs\\", "C:\\Tpl", "C:\\Bak", "D:\\Ext"}));
        EXPECT_EQ(d.FolderEdit.ItemIndex(), 0);
        EXPECT_EQ(d.OutlineFontE.Caption(), "Arial");
        EXPECT_EQ(d.PageFontE.Caption(), "Courier New");
        EXPECT_EQ(d.PrintFontE.Caption(), "Times New Roman");
        EXPECT_EQ(d.FontSize(d.PrintFontE), 9);
        EXPECT_EQ(d.EmailEdit.Text(), "System Default");
        d.OK.Click();
    });
    EXPECT_EQ(OptionSettings, options);
    EXPECT_EQ(UserSettings, user);
}

TEST_F(OptionsDialog, ChangedControlsReachTheRecordsOnlyThroughOk)
{
    // After these steps FileEdit is disabled. The startup choice is left on NoneRadio, even though
    // StartupDefault already put the default file in the edit.
    const auto change = [](TOptions& d) {
        d.CustomRadio.SetChecked(true);
        d.StartupDefault.Click();
        d.NoneRadio.SetChecked(true);
        d.AuthorEdit.SetText("Bea");
        d.Button7.Click();
        d.Radio1.SetChecked(true);
        d.LinesEdit.SetChecked(false);
        d.CustomEdit.SetChecked(true);
        d.BackupEdit.SetChecked(true);
        d.CtrlClickRadio.SetChecked(true);
        d.EscEdit.SetChecked(true);
        d.InPlaceEdit.SetChecked(false);
    };
    const TOptionSettings options = OptionSettings;
    const TUserSettings user = UserSettings;
    Open([&](TOptions& d) {
        change(d);
        EXPECT_FALSE(d.FileEdit.Enabled());
        d.Cancel.Click();
    });
    EXPECT_EQ(OptionSettings, options);
    EXPECT_EQ(UserSettings, user);

    // A nonzero start value shows that OK resets this global; the test expects 0 afterwards.
    AutoSaveMinutes = 7;
    Open([&](TOptions& d) {
        change(d);
        d.OK.Click();
    });
    EXPECT_EQ(AutoSaveMinutes, 0);
    EXPECT_FALSE(UserSettings.Startup);
    EXPECT_EQ(UserSettings.UseLast, user.UseLast);
    // Button7 puts the default author name in the edit.
    EXPECT_EQ(UserSettings.Name, "Anybody");
    EXPECT_EQ(UserSettings.CustomFile, ExeFolder() + "Quillo Tutorial.kbf");
    // Radio1 stores 1. The radios map straight to Traybar, except for 4, which is tested
    // separately.
    EXPECT_EQ(OptionSettings.Traybar, 1);
    EXPECT_FALSE(OptionSettings.TreeLines);
    // Checking CustomEdit turns UseLastFolder off. LastEdit is its counterpart, as the
    // restore-defaults test shows.
    EXPECT_FALSE(OptionSettings.UseLastFolder);
    EXPECT_TRUE(OptionSettings.BackupCopy);
    // CtrlClickRadio selects Ctrl+click for hyperlinks, so DblClickHyperlink becomes false.
    EXPECT_FALSE(OptionSettings.DblClickHyperlink);
    EXPECT_TRUE(OptionSettings.EscMinimize);
    EXPECT_FALSE(OptionSettings.InPlace);
}

TEST_F(OptionsDialog, StartupFileAndAuthorButtonsFillTheirEdits)
{
    OptionSettings.DocumentsFolder = "C:\\Outlines\\";
    ScriptedFileDialogs dialogs;
    // The scripted file dialog answers the next open request with this path and records what the
    // dialog asked for.
    dialogs.Choose("C:\\Outlines\\Start.kbf");
    Open([](TOptions& d) {
        d.CustomRadio.SetChecked(true);
        d.StartupBrowse.Click();
        EXPECT_EQ(d.FileEdit.Text(), "C:\\Outlines\\Start.kbf");
        d.Button6.Click();
        EXPECT_EQ(d.AuthorEdit.Text(), ReadRegisteredOwner());
        d.Cancel.Click();
    });
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    EXPECT_EQ(dialogs.Requests()[0].title, "Startup File");
    // The initial folder comes from OptionSettings.DocumentsFolder, and no file name is preset.
    EXPECT_EQ(dialogs.Requests()[0].initialDir, "C:\\Outlines\\");
    EXPECT_EQ(dialogs.Requests()[0].fileName, "");
}

TEST_F(OptionsDialog, TraybarFourShowsTheThirdChoiceAndIsStoredAsThree)
{
    // Traybar has no radio for 4. The dialog shows it as the third choice, so OK writes 3 back.
    OptionSettings.Traybar = 4;
    Open([](TOptions& d) {
        EXPECT_TRUE(d.Radio3.Checked());
        d.OK.Click();
    });
    EXPECT_EQ(OptionSettings.Traybar, 3);
}

TEST_F(OptionsDialog, AutoSaveOffShowsTenAndAMinutesChangeChecksTheBox)
{
    // With AutoSave 0 the spin shows 10 minutes and the box is unchecked. Changing the minutes
    // checks the box, but unchecking it again still stores 0. The second run shows that a minutes
    // change alone stores that value.
    OptionSettings.AutoSave = 0;
    Open([](TOptions& d) {
        EXPECT_EQ(d.MinutesEdit.Value(), 10);
        EXPECT_FALSE(d.AutoEdit.Checked());
        d.MinutesEdit.SetValue(30);
        EXPECT_TRUE(d.AutoEdit.Checked());
        d.AutoEdit.SetChecked(false);
        d.OK.Click();
    });
    EXPECT_EQ(OptionSettings.AutoSave, 0);
    Open([](TOptions& d) {
        d.MinutesEdit.SetValue(45);
        d.OK.Click();
    });
    EXPECT_EQ(OptionSettings.AutoSave, 45);
}

TEST_F(OptionsDialog, RestoredDefaultsStayAfterCancelAndTheWindowShowsThem)
{
    OptionSettings.PageFontFace = "Courier New";
    OptionSettings.UseLastFolder = true;
    // The editor must first be on Courier New, so that Verdana later proves the restored defaults
    // reached the window and not just the records.
    Main->ApplyOptions();
    ASSERT_EQ(EditorFontFace(Editor().Handle()), "Courier New");
    Open([](TOptions& d) {
        d.CustomEdit.SetChecked(true);
        d.CtrlClickRadio.SetChecked(true);
        // Button1 restores the defaults at once, in the dialog and in the records, so Cancel does
        // not undo it.
        d.Button1.Click();
        EXPECT_TRUE(d.LastEdit.Checked());
        EXPECT_FALSE(d.CustomEdit.Checked());
        EXPECT_TRUE(d.DblClickRadio.Checked());
        EXPECT_EQ(d.PageFontE.Caption(), "Verdana");
        EXPECT_EQ(d.AuthorEdit.Text(), "Anybody");
        d.Cancel.Click();
    });
    EXPECT_EQ(OptionSettings.PageFontFace, "Verdana");
    EXPECT_EQ(UserSettings.Name, "Anybody");
    EXPECT_EQ(EditorFontFace(Editor().Handle()), "Verdana");
}

TEST_F(OptionsDialog, FolderRowsResetModifyAndKeepTheirChangesThroughOtherDialogs)
{
    TestFolder picked;
    int pickerRuns = 0;
    // Counts picker runs. The first run checks the title and that the picker starts at the
    // selected row's folder, then picks the test folder. Any later run returns false, as if
    // cancelled.
    SetBrowseDirectoryHandler([&](TBrowseDirectoryDlg& picker) {
        // The first run chooses a folder, the second is cancelled.
        if (++pickerRuns > 1)
            return false;
        EXPECT_EQ(picker.Title, "Select Folder:");
        EXPECT_EQ(picker.Selection(), "C:\\Bak");
        picker.SetSelection(picked.Path());
        return true;
    });
    OptionSettings.BackupFolder = "C:\\Bak";
    ScriptedMessageBoxes boxes;
    // Answers the one message box that StartupCurrent shows when the knowledge base is not saved
    // yet.
    boxes.Answer(IDOK);
    ScriptedFileDialogs dialogs;
    dialogs.ChooseFont("Arial", 11);
    Open([&](TOptions& d) {
        // Row 3 is the external folder; its default value is C:\My documents.
        d.FolderEdit.SetItemIndex(3);
        d.SaveDefault.Click();
        EXPECT_EQ(Rows(d)[3], "C:\\My documents");

        d.FolderEdit.SetItemIndex(2);
        d.SaveBrowse.Click();
        // A chosen folder gets a trailing backslash. The second browse is cancelled and leaves the
        // row unchanged.
        EXPECT_EQ(Rows(d)[2], picked.Path() + "\\");
        d.SaveBrowse.Click();
        EXPECT_EQ(Rows(d)[2], picked.Path() + "\\");
        EXPECT_EQ(d.BrowseDocuments.Selection(), "");
        d.CustomRadio.SetChecked(true);
        d.StartupCurrent.Click();
        // Button4 asks for the outline font, which the scripted font dialog answers with Arial 11.
        d.Button4.Click();
        // The message box and the font dialog give the activation back.
        d.FormActivate();
        EXPECT_EQ(Rows(d)[2], picked.Path() + "\\");
        EXPECT_EQ(d.FolderEdit.ItemIndex(), 2);
        EXPECT_EQ(d.OutlineFontE.Caption(), "Arial");

        // With no row selected, default, browse and double-click all change nothing. The picker is
        // not run again, so pickerRuns stays 2.
        d.FolderEdit.SetItemIndex(-1);
        const std::vector<std::string> before = Rows(d);
        d.SaveDefault.Click();
        d.SaveBrowse.Click();
        d.FolderEdit.OnDblClick();
        EXPECT_EQ(Rows(d), before);
        d.OK.Click();
    });
    EXPECT_EQ(pickerRuns, 2);
    EXPECT_EQ(boxes.Texts(), (std::vector<std::string>{"This knowledge base is not saved yet!"}));
    EXPECT_EQ(boxes.Shown().at(0).caption, "Corvane Quillo");
    EXPECT_EQ(OptionSettings.BackupFolder, picked.Path() + "\\");
    EXPECT_EQ(OptionSettings.ExternalFolder, "C:\\My documents");
    EXPECT_EQ(OptionSettings.OutlineFontFace, "Arial");
    EXPECT_EQ(OptionSettings.OutlineFontSize, 11);

    Open([](TOptions& d) {
        // Button3 resets every row to its default. Three of the defaults lie in the program's
        // folder.
        d.Button3.Click();
        EXPECT_EQ(Rows(d), (std::vector<std::string>{ExeFolder(), ExeFolder() + "Templates",
                                                     ExeFolder() + "Backup files", "C:\\My documents"}));
        d.Cancel.Click();
    });
}

TEST_F(OptionsDialog, MailClientsFollowSystemDefaultSortedAndAnUnknownOneIsKept)
{
    // Adds two test clients as registry subkeys. Their names should sort before and after any real
    // client. If the keys cannot be created, the test is skipped.
    const std::string base = std::string(MailClientsPath) + "\\";
    const char* const added[] = {"zz Quillo Test Mail", "AA Quillo Test Mail"};
    for (const char* name : added) {
        HKEY key = nullptr;
        if (RegCreateKeyA(HKEY_LOCAL_MACHINE, (base + name).c_str(), &key) != ERROR_SUCCESS)
            GTEST_SKIP() << "the machine's mail clients cannot be written here";
        RegCloseKey(key);
    }
    OptionSettings.Email = "Unknown Mail";
    std::vector<std::string> items;
    Open([&](TOptions& d) {
        items = Items(d.EmailEdit);
        // An Email value not among the items leaves no item selected, and OK keeps the stored text
        // unchanged.
        EXPECT_EQ(d.EmailEdit.ItemIndex(), -1);
        d.OK.Click();
    });
    // The keys are removed before the assertions, so a failed check does not leave them in the
    // registry.
    for (const char* name : added)
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, (base + name).c_str());
    ASSERT_GE(items.size(), 3u);
    // "System Default" comes first, and the remaining clients follow sorted by name.
    EXPECT_EQ(items.front(), "System Default");
    EXPECT_EQ(items[1], "AA Quillo Test Mail");
    EXPECT_EQ(items.back(), "zz Quillo Test Mail");
    EXPECT_EQ(OptionSettings.Email, "Unknown Mail");
}

TEST_F(OptionsDialog, ShortcutButtonsPutQuilloWhereTheShellLooks)
{
    TestFolder folder;
    for (const char* sub : {"11", "16", "26"})
        CreateDirectoryA((folder / sub).c_str(), nullptr);
    // Each folder id resolves to a test subfolder named after the id's decimal value. Only the
    // three subfolders above exist.
    SetSpecialFolderHandler([&](int csidl) { return folder / std::to_string(csidl); });
    Open([](TOptions& d) {
        d.Button11.Click();
        d.Button2.Click();
        d.Button12.Click();
        d.Cancel.Click();
    });
    EXPECT_TRUE(FileExists(folder / "11\\Quillo.lnk"));
    EXPECT_TRUE(FileExists(folder / "16\\Quillo.lnk"));
    // Only the "26" folder was created, so this button must create the Quick Launch subfolders
    // under it.
    EXPECT_TRUE(FileExists(folder / "26\\Microsoft\\Internet Explorer\\Quick Launch\\Quillo.lnk"));

    // One real shortcut on the desktop of the test prefix.
    SetSpecialFolderHandler(nullptr);
    char desktop[MAX_PATH] = "";
    // Asking for creation (TRUE) ensures the desktop folder exists before the shortcut check. The
    // shortcut is deleted first so that it is new, and again afterwards.
    ASSERT_TRUE(SHGetSpecialFolderPathA(nullptr, desktop, CSIDL_DESKTOPDIRECTORY, TRUE));
    const std::string shortcut = std::string(desktop) + "\\Quillo.lnk";
    DeleteFileA(shortcut.c_str());
    Open([](TOptions& d) {
        d.Button12.Click();
        d.Cancel.Click();
    });
    EXPECT_TRUE(FileExists(shortcut));
    DeleteFileA(shortcut.c_str());
}

TEST_F(OptionsDialog, HelpOpensThePageOfTheTabInView)
{
    // The hooks hand back this value instead of loading a library, and RecordHelp instead of the
    // real entry point. Freeing does nothing.
    static const HMODULE fakeModule = reinterpret_cast<HMODULE>(static_cast<INT_PTR>(0x4000));
    HtmlHelpHooks hooks;
    hooks.loadLibrary = [] { return fakeModule; };
    hooks.findEntry = [](HMODULE) { return &RecordHelp; };
    hooks.freeLibrary = [](HMODULE) {};
    SetHtmlHelpHooks(hooks);
    optionsHelp.clear();
    Open([](TOptions& d) {
        for (int tab = 0; tab < 5; ++tab) {
            d.Pages.SetActivePageIndex(tab);
            d.BitBtn1.Click();
        }
        d.Cancel.Click();
    });
    SetHtmlHelpHooks({});
    std::vector<std::string> expected;
    for (int tab = 0; tab < 5; ++tab)
        expected.push_back("C:\\Quillo\\Quillo.chm::/html/toptions" + std::to_string(tab) + ".htm>Topic");
    EXPECT_EQ(optionsHelp, expected);
}

TEST_F(OptionsDialog, CommandOpensTheStoredTabRemembersTheLastAndOpensOnce)
{
    // 7 is not a page index; the dialog falls back to the first page, as the check below expects.
    DialogStates.OptionsIndex = 7;
    Open([](TOptions& d) {
        EXPECT_EQ(d.Pages.ActivePageIndex(), 0);
        d.Pages.SetActivePageIndex(3);
        // The tray's Options while the dialog is open only brings it forward.
        Main->RunHandler("mOptionsClick", nullptr);
        d.Cancel.Click();
    });
    // Even after Cancel, the tab in view is remembered and opens next time.
    EXPECT_EQ(DialogStates.OptionsIndex, 3);
    Open([](TOptions& d) {
        EXPECT_EQ(d.Pages.ActivePageIndex(), 3);
        d.Cancel.Click();
    });
}

TEST_F(OptionsDialog, OkPutsTheChosenEditorFontInForce)
{
    OptionSettings.PageFontFace = "Arial";
    ScriptedFileDialogs dialogs;
    dialogs.ChooseFont("Courier New", 10);
    Open([](TOptions& d) {
        d.Button5.Click();
        EXPECT_EQ(d.PageFontE.Caption(), "Courier New");
        d.OK.Click();
    });
    ASSERT_EQ(dialogs.Requests().size(), 1u);
    // The font dialog starts from the stored face, not from a default.
    EXPECT_EQ(dialogs.Requests()[0].fontName, "Arial");
    EXPECT_EQ(OptionSettings.PageFontFace, "Courier New");
    EXPECT_EQ(OptionSettings.PageFontSize, 10);
    EXPECT_EQ(EditorFontFace(Editor().Handle()), "Courier New");
}

TEST_F(OptionsDialog, EveryTabIsReachedByKeysThroughTheMessageLoop)
{
    DialogStates.OptionsIndex = 0;
    Open([](TOptions& d) {
        // PressKey sends the keys through the message loop to the focused window, so this tests
        // the dialog's real key handling.
        const auto press = [](WORD key, TShiftState shift) { PressKey(GetFocus(), key, shift); };
        // From the first control of General to the Save page's automatic save.
        press(VK_TAB, ssCtrl);
        EXPECT_EQ(d.Pages.ActivePage(), &d.View);
        press(VK_NEXT, ssCtrl);
        EXPECT_EQ(d.Pages.ActivePage(), &d.Save);
        EXPECT_TRUE(IsWindowVisible(d.AutoEdit.Handle()));
        EXPECT_TRUE(IsChild(d.Save.Handle(), GetFocus()));
        press(VK_TAB, ssCtrl | ssShift);
        EXPECT_EQ(d.Pages.ActivePage(), &d.View);
        // Ctrl+PageUp steps back from View to General, then wraps to Advanced, the last page.
        press(VK_PRIOR, ssCtrl);
        press(VK_PRIOR, ssCtrl);
        EXPECT_EQ(d.Pages.ActivePage(), &d.Advanced);
        // Tab after the last button is the tab strip, whose arrows turn pages.
        d.BitBtn1.SetFocus();
        press(VK_TAB, 0);
        EXPECT_EQ(GetFocus(), d.Pages.Handle());
        // Left arrow on the tab strip moves from Advanced to Fonts, the tab at index 3, which is
        // what gets stored.
        press(VK_LEFT, 0);
        EXPECT_EQ(d.Pages.ActivePage(), &d.Fonts);
        // Setting ModalResult closes the dialog like Cancel, with Fonts as the remembered tab.
        d.ModalResult = mrCancel;
    });
    EXPECT_EQ(DialogStates.OptionsIndex, 3);
}
