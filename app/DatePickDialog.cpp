/*
 * A modal dialog that lists the present moment written in each format of Formats. OK or a
 * double-click puts the chosen text in SharedResultText. mDateClick then inserts that text at the
 * caret when the page editor has the focus, or adds it as a new page title otherwise. Button1 can
 * make the chosen format the default in OptionSettings. The dialog's position is kept in
 * DialogStates between uses.
 */
#include "DatePickDialog.h"

#include "Application.h"
#include "DateTime.h"
#include "HelpTopics.h"
#include "Main.h"
#include "Pages.h"
#include "PageHistory.h"
#include "ProductNames.h"
#include "RichEdit.h"
#include "SettingsRecords.h"
#include "SharedState.h"
#include "TreeView.h"
#include "WorkArea.h"

#include <algorithm>
#include <memory>

namespace {
TForm::CreateParams Params()
{
    TForm::CreateParams params;
    params.caption = "Date and Time";
    params.borderStyle = TFormBorderStyle::bsDialog;
    params.position = TPosition::poMainFormCenter;
    params.clientWidth = 297;
    params.clientHeight = 252;
    return params;
}
} // namespace

TDatePick::TDatePick() : TForm(Params())
{
    SetName("DatePick");
    Label1.SetName("Label1");
    List.SetName("List");
    OK.SetName("OK");
    Cancel.SetName("Cancel");
    Button1.SetName("Button1");
    BitBtn1.SetName("BitBtn1");
    OK.ModalResult = mrOk;
    OK.SetDefault(true);
    Cancel.ModalResult = mrCancel;
    Cancel.SetCancel(true);
    OnShow = [this] { FormShow(); };
    OK.OnClick = [this] { OKClick(); };
    List.OnDblClick = [this] { ListDblClick(); };
    Button1.OnClick = [this] { Button1Click(); };
    BitBtn1.OnClick = [this] { BitBtn1Click(); };
    PlaceControls();
    DoCreate();
}

void TDatePick::PlaceControls()
{
    Label1.SetBounds(8, 4, 200, 13);
    // Whole rows only, as many as the window holds and no more than there
    // are entries: no entry is ever cut in half at the foot of the list.
    constexpr int listTop = 20;
    constexpr int margin = 6;
    List.SetBounds(8, listTop, 193, ClientHeight() - listTop - margin);
    // Frame is the height the list's border takes: its outer height less its client height.
    const int frame = List.Height() - static_cast<int>(List.ClientRect().bottom);
    // A zero or failed answer keeps the first bounds, which may cut the last row.
    const auto rowHeight = static_cast<int>(SendMessageA(List.Handle(), LB_GETITEMHEIGHT, 0, 0));
    if (rowHeight > 0) {
        // Example: a client height of 252 gives a list of 226; with a frame of 4 and rows of 13,
        // (226 - 4) / 13 = 17 rows, so the list becomes 17 * 13 + 4 = 225 high, or less with fewer
        // formats.
        const int rows = std::min(static_cast<int>(Formats.size()), (List.Height() - frame) / rowHeight);
        List.SetBounds(8, listTop, 193, rows * rowHeight + frame);
    }
    OK.SetBounds(212, listTop, 75, 25);
    Cancel.SetBounds(212, listTop + 32, 75, 25);
    Button1.SetBounds(212, listTop + 76, 75, 25);
    BitBtn1.SetBounds(212, ClientHeight() - margin - 25, 75, 25);
}

void TDatePick::FormShow()
{
    // One moment for every entry, so the list never straddles a second.
    const TDateTime now = Now();
    std::vector<std::string> texts;
    for (const char* format : Formats)
        texts.push_back(FormatDateTime(format, now));
    List.SetItems(texts);
    List.SetItemIndex(0);
}

void TDatePick::OKClick()
{
    const int index = List.ItemIndex();
    // With no row selected, ItemIndex is negative and the result is empty.
    SharedResultText = index >= 0 ? List.Items()[index] : std::string();
}

void TDatePick::ListDblClick()
{
    // Setting ModalResult here does not run OK's click handler, so the text is stored first.
    OKClick();
    ModalResult = mrOk;
}

void TDatePick::Button1Click()
{
    const int index = List.ItemIndex();
    const std::string shown = index >= 0 ? List.Items()[index] : std::string();
    const std::string question =
        "Do you want to change the default date/time format to match: \"" + shown + "\"?";
    if (Application.MessageBox(question, ProductCaption, MB_YESNO | MB_ICONINFORMATION) != IDYES)
        return;
    // With no row chosen, the question quotes nothing and Yes changes no setting.
    if (index >= 0 && index < static_cast<int>(Formats.size()))
        OptionSettings.DateTimeFormat = Formats[index];
}

void TDatePick::BitBtn1Click() { ShowHelpTopic(FormHelpTopicAddress(Application.HelpFile(), "TDatePick")); }

void TMain::mDateClick(TComponent*)
{
    const auto dialog = std::make_unique<TDatePick>();
    // Only after the first use is there a saved position to restore.
    if (DialogStates.DatePickInitialized)
        PlaceRestoredDialog(*dialog, DialogStates.DatePickLeft, DialogStates.DatePickTop);
    const bool chosen = dialog->ShowModal() == mrOk;
    // The position is kept however the dialog ended, a refused page included.
    DialogStates.DatePickInitialized = true;
    DialogStates.DatePickTop = dialog->Top();
    DialogStates.DatePickLeft = dialog->Left();
    if (!chosen)
        return;
    // In the editor the text replaces the selection, the caret moves just past it, and the outline
    // is marked changed.
    if (RichEdit->Focused()) {
        RichEdit->Lines().BeginUpdate();
        RichEdit->SetSelText(SharedResultText);
        RichEdit->SetSelStart(RichEdit->SelStart() + RichEdit->SelLength());
        RichEdit->Lines().EndUpdate();
        OutlineProperties.FileChanged = 1;
        return;
    }
    // A null page means no page was added, so the popup menu and history stay as they were.
    TTreeNode* page = AddPageChecked(SharedResultText);
    if (!page)
        return;
    Tree->SetPopupMenu(PopupMenuNamed("PopupPage"));
    PushHistory(page);
}
