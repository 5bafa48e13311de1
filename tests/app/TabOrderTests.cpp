// Tab and Shift+Tab through every dialog of Quillo, pressed through the real
// message loop: each visits the controls a person can change in reading
// order, top to bottom and left to right (a column of buttons beside the
// content after it), and passes over what is read-only or disabled.
#include "AboutDialog.h"
#include "BrowsePageDialog.h"
#include "CaseDialog.h"
#include "DatePickDialog.h"
#include "DeleteDialog.h"
#include "FileHandle.h"
#include "FindDialog.h"
#include "FromTemplateDialog.h"
#include "HyperlinkDialog.h"
#include "ModalScript.h"
#include "ModelessWindows.h"
#include "NewDialog.h"
#include "OptionsDialog.h"
#include "OrganizeTemplatesDialog.h"
#include "PageTreeTest.h"
#include "PrintDialog.h"
#include "RenameDialog.h"
#include "SummaryDialog.h"
#include "SymbolDialog.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {
using Names = std::vector<std::string>;
using Check = std::function<void(TForm&)>;

// The named control the focus is in: a combo box's edit counts as the box.
std::string FocusedName(const TForm& form)
{
    for (HWND window = GetFocus(); window && window != form.Handle(); window = GetParent(window)) {
        if (const TControl* control = TControl::FromHandle(window); control && !control->Name().empty())
            return control->Name();
    }
    return "(outside)";
}

// Starting on the first of order, the controls Tab (or Shift+Tab) reaches
// in as many presses as order names.
Names Walk(TForm& form, const Names& order, bool forward)
{
    auto* first = dynamic_cast<TControl*>(form.FindComponent(order.front()));
    if (!first)
        return {"no control " + order.front()};
    first->SetFocus();
    Names reached;
    for (size_t i = 0; i < order.size(); ++i) {
        PressKey(GetFocus(), VK_TAB, forward ? 0 : ssShift);
        reached.push_back(FocusedName(form));
    }
    return reached;
}

// What a full round from the first control reaches: the rest, then the first.
Names Round(Names order, bool forward)
{
    if (forward)
        std::rotate(order.begin(), order.begin() + 1, order.end());
    else
        std::reverse(order.begin(), order.end());
    return order;
}

struct Dialog {
    const char* name;
    // Shows the dialog and runs the check while it is up.
    std::function<void(const Check&)> open;
    Names order;
};

// A modal dialog opened by its command, or made as the dialog that opens it
// makes it (no command); prepare sets it up before the walk.
template <class Form>
std::function<void(const Check&)> Modal(const char* command, std::function<void(Form&)> prepare = {})
{
    return [=](const Check& check) {
        ModalScript script;
        script.Then<Form>([&](Form& form) {
            if (prepare)
                prepare(form);
            check(form);
            form.ModalResult = mrCancel;
        });
        if (command)
            Main->RunHandler(command, nullptr);
        else
            std::make_unique<Form>()->ShowModal();
    };
}

// A window that stays open, opened by its command.
std::function<void(const Check&)> Modeless(const char* command, std::function<TForm*()> window)
{
    return [=](const Check& check) {
        Main->RunHandler(command, nullptr);
        check(*window());
    };
}

std::function<void(TOptions&)> OptionsPage(TTabSheet TOptions::*page)
{
    return [page](TOptions& options) { options.Pages.SetActivePage(&(options.*page)); };
}

std::function<void(const Check&)> FocusedEditor(std::function<void(const Check&)> open)
{
    return [open](const Check& check) {
        Main->SetActiveControl(Main->RichEdit.get());
        open(check);
    };
}

class TabOrder : public PageTreeTest {
protected:
    void SetUp() override
    {
        PageTreeTest::SetUp();
        states_ = DialogStates;
        options_ = OptionSettings;
        user_ = UserSettings;
        ClearDialogStates(DialogStates);
        Build("A,B");
        // One template of each kind, so that the buttons acting on one are on.
        OptionSettings.TemplatesFolder = folder_ / "Templates";
        CreateDirectoryA(OptionSettings.TemplatesFolder.c_str(), nullptr);
        WriteFileBytes(OptionSettings.TemplatesFolder + "\\Letter.txt", "Dear");
        // The start-up file controls on, the second tray choice, the last
        // folders remembered, hyperlinks by double click.
        UserSettings.Startup = true;
        UserSettings.UseLast = false;
        OptionSettings.Traybar = 2;
        OptionSettings.UseLastFolder = true;
        OptionSettings.DblClickHyperlink = true;
        Main->SetActiveControl(Main->Tree.get());
    }
    void TearDown() override
    {
        FindR.reset();
        Symbol.reset();
        ::OrganizeTemplates.reset();
        DialogStates = states_;
        OptionSettings = options_;
        UserSettings = user_;
        PageTreeTest::TearDown();
    }

private:
    TDialogStates states_;
    TOptionSettings options_;
    TUserSettings user_;
};

const Dialog Dialogs[] = {
    // Find Next waits for a text to find.
    {"Find", Modeless("mFindClick", [] { return FindR.get(); }),
     {"Edit", "SearchEdit", "Case", "Whole", "Cancel", "BitBtn1"}},
    // The prefix box shows what the type gives and is not typed into; OK
    // waits for an address, the page button for the page editor.
    {"Insert Hyperlink", Modal<THyperlink>("mHyperlinkClick"),
     {"TypeEdit", "AddressEdit", "Browse", "RelativeEdit", "Cancel", "BitBtn1"}},
    {"Insert Hyperlink from the editor", FocusedEditor(Modal<THyperlink>("mHyperlinkClick")),
     {"TypeEdit", "AddressEdit", "Browse", "bPage", "RelativeEdit", "Cancel", "BitBtn1"}},
    {"Browse For Page", Modal<TBrowsePage>(nullptr), {"Tree", "OK", "Cancel"}},
    // Of the two view buttons, the one down is the stop, as in a radio group.
    {"New", Modal<TNew>("mNewClick"), {"Large", "ListView", "OK", "Button2", "BitBtn1"}},
    {"Insert From Template", Modal<TFromTemplate>("mFromTemplateClick"),
     {"Large", "Pages", "ListViewP", "OK", "Button2", "BitBtn1"}},
    {"Organize Templates", Modeless("mOrganizeTemplatesClick", [] { return OrganizeTemplatesWindow(); }),
     {"FilterEdit", "List", "Add", "Remove", "Edit", "RenameBtn", "Button3", "BitBtn1"}},
    {"Rename", Modal<TRename>(nullptr), {"NameEdit", "Button2"}},
    {"Options General", Modal<TOptions>("mOptionsClick", OptionsPage(&TOptions::General)),
     {"Pages", "CustomRadio", "FileEdit", "StartupBrowse", "StartupDefault", "StartupCurrent", "AuthorEdit",
      "Button7", "Button6", "Button1", "OK", "Cancel", "BitBtn1"}},
    {"Options View", Modal<TOptions>("mOptionsClick", OptionsPage(&TOptions::View)),
     {"Pages", "Radio2", "StateEdit", "LinesEdit", "ButtonsEdit", "ImagesEdit", "Button11", "Button2", "Button12",
      "OK", "Cancel", "BitBtn1"}},
    {"Options Save", Modal<TOptions>("mOptionsClick", OptionsPage(&TOptions::Save)),
     {"Pages", "FolderEdit", "LastEdit", "SaveBrowse", "SaveDefault", "Button3", "BackupEdit", "OptionsEdit",
      "ExitEdit", "AutoEdit", "MinutesEdit", "OK", "Cancel", "BitBtn1"}},
    {"Options Fonts", Modal<TOptions>("mOptionsClick", OptionsPage(&TOptions::Fonts)),
     {"Pages", "Button4", "Button5", "Button8", "OK", "Cancel", "BitBtn1"}},
    {"Options Advanced", Modal<TOptions>("mOptionsClick", OptionsPage(&TOptions::Advanced)),
     {"Pages", "DeleteEdit", "DblClickRadio", "EscEdit", "InsEdit", "InPlaceEdit", "EmailEdit", "OK", "Cancel",
      "BitBtn1"}},
    {"Print", Modal<TPrintKB>("mPrintKBClick"), {"ItemsE", "ProfileE", "Button1", "Cancel", "BitBtn1"}},
    {"Properties", Modal<TSummery>("mSummeryClick"),
     {"SubjectEdit", "DescriptionEdit", "OK", "Cancel", "BitBtn1"}},
    {"Symbol", Modeless("mSymbolClick", [] { return Symbol.get(); }),
     {"Pages", "Grid", "Insert", "Close", "BitBtn1"}},
    {"Date and Time", Modal<TDatePick>("mDateClick"), {"List", "OK", "Cancel", "Button1", "BitBtn1"}},
    {"Change Case", Modal<TCase>("mCaseClick"), {"UpperE", "OK", "Cancel", "BitBtn1"}},
    {"Confirm Delete", Modal<TDelete>(nullptr), {"Yes", "No"}},
    {"About", Modal<TAboutDlg>("mAboutClick"), {"OK", "Button1"}},
};
} // namespace

TEST_F(TabOrder, TabVisitsWhatCanBeChangedInReadingOrderInEveryDialog)
{
    for (const Dialog& dialog : Dialogs) {
        SCOPED_TRACE(dialog.name);
        dialog.open([&](TForm& form) {
            EXPECT_EQ(Walk(form, dialog.order, true), Round(dialog.order, true));
            EXPECT_EQ(Walk(form, dialog.order, false), Round(dialog.order, false));
        });
    }
}
