/*
 * A borderless panel of extra save-copy choices: which pages, what to do after saving, and which
 * export profile. EnsureSaveExt creates one instance on first use and keeps it in the global
 * SaveExt. The destructor clears that pointer. Each showing rebuilds the profile list, fills in
 * any missing choices and selects the remembered profile; hiding stores the chosen profile's name.
 * A change of the item choice is handed to the main window while its save dialog has filter index
 * 4; otherwise it switches the profile group on or off.
 */
#include "SaveExtPanel.h"

#include "ApDialogs.h"
#include "Application.h"
#include "ExportProfileChoice.h"
#include "ExportProfiles.h"
#include "HelpTopics.h"
#include "Main.h"
#include "SettingsRecords.h"

TSaveExt* SaveExt = nullptr;

namespace {
TForm::CreateParams Params()
{
    TForm::CreateParams params;
    params.caption = "SaveExt";
    params.borderStyle = TFormBorderStyle::bsNone;
    // Belongs to the main window while it waits for the next save dialog:
    // no task bar button of its own, whatever the task bar makes of it.
    params.ownerWindow = Main ? Main->Handle() : nullptr;
    params.clientWidth = 412;
    params.clientHeight = 110;
    return params;
}
} // namespace

TSaveExt::TSaveExt() : TForm(Params())
{
    SetName("SaveExt");
    Label1.SetName("Label1");
    ItemsE.SetName("ItemsE");
    Label4.SetName("Label4");
    AfterE.SetName("AfterE");
    Label3.SetName("Label3");
    Bevel1.SetName("Bevel1");
    Label2.SetName("Label2");
    ProfileE.SetName("ProfileE");
    RemoveE.SetName("RemoveE");
    BitBtn1.SetName("BitBtn1");
    Label1.SetFocusControl(&ItemsE);
    Label2.SetFocusControl(&ProfileE);
    ItemsE.SetItems({"All pages", "Current branch", SelectedPageText});
    AfterE.SetItems({"None", "Open File", "Email File"});
    ProfileE.SetSorted(true);
    RemoveE.SetEnabled(false);
    Bevel1.SetBevelOuter(TBevelCut::bvLowered);
    OnShow = [this] { FormShow(); };
    OnHide = [this] { FormHide(); };
    ItemsE.OnChange = [this] { ItemsEClick(); };
    ProfileE.OnChange = [this] { ProfileEClick(); };
    RemoveE.OnClick = [this] { RemoveEClick(); };
    BitBtn1.OnClick = [this] { BitBtn1Click(); };
    PlaceControls();
    DoCreate();
}

// Clears the global only when it still points at this instance, so another instance's pointer is
// left alone.
TSaveExt::~TSaveExt()
{
    if (SaveExt == this)
        SaveExt = nullptr;
}

void TSaveExt::PlaceControls()
{
    Label1.SetBounds(8, 8, 90, 13);
    ItemsE.SetBounds(100, 4, 145, 21);
    Label4.SetBounds(256, 8, 60, 13);
    AfterE.SetBounds(316, 4, 90, 21);
    Label3.SetBounds(8, 38, 40, 13);
    Bevel1.SetBounds(50, 45, 356, 2);
    Label2.SetBounds(8, 62, 90, 13);
    ProfileE.SetBounds(100, 58, 145, 21);
    RemoveE.SetBounds(252, 56, 75, 25);
    BitBtn1.SetBounds(382, 84, 23, 22);
}

// The profile caption, the section caption, the profile box and its Remove button are always
// switched together.
void TSaveExt::EnableProfileGroup(bool enabled)
{
    for (TControl* control : {static_cast<TControl*>(&Label2), static_cast<TControl*>(&Label3),
                              static_cast<TControl*>(&ProfileE), static_cast<TControl*>(&RemoveE)})
        control->SetEnabled(enabled);
}

void TSaveExt::FormShow()
{
    // The list is emptied before the default entry is added again; adding it on every showing
    // would otherwise pile up duplicate entries.
    ProfileE.Items().Clear();
    ProfileE.Items().Add(DefaultExportProfileName);
    ProfileE.SetEnabled(false);
    // Earlier choices survive between showings; only an unset one (index -1) gets the default.
    if (ItemsE.ItemIndex() < 0)
        ItemsE.SetItemIndex(AllPages);
    if (AfterE.ItemIndex() < 0)
        AfterE.SetItemIndex(OpenFile);
    // When the remembered name is missing, IndexOf gives -1 and the default entry at index 0 is
    // chosen.
    const int preferred = ProfileE.Items().IndexOf(OptionSettings.DefaultProfile);
    ProfileE.SetItemIndex(preferred >= 0 ? preferred : 0);
    ProfileEClick();
}

void TSaveExt::FormHide()
{
    // When no profile is chosen (index -1), an empty name is stored.
    const int index = ProfileE.ItemIndex();
    OptionSettings.DefaultProfile = index >= 0 ? ProfileE.Items()[index] : std::string();
}

void TSaveExt::ProfileEClick() { ChooseExportProfile(ProfileE, RemoveE); }

void TSaveExt::ItemsEClick()
{
    // While the save dialog's filter index is 4, the choice goes to the main window's handler, and
    // the profile group is left as it is.
    if (Main->dlgSaveCopy->FilterIndex == 4) {
        Main->dlgSaveCopySelectionChange(&ItemsE);
        return;
    }
    if (ItemsE.ItemIndex() == SelectedPage) {
        EnableProfileGroup(false);
        return;
    }
    EnableProfileGroup(true);
    ProfileEClick();
}

void TSaveExt::RemoveEClick() { RemoveChosenExportProfile(ProfileE, RemoveE); }

void TSaveExt::BitBtn1Click() { ShowHelpTopic(FormHelpTopicAddress(Application.HelpFile(), "TSaveExt")); }

TSaveExt& EnsureSaveExt()
{
    // Created on first use; later calls return the same instance until it is destroyed.
    if (!SaveExt)
        SaveExt = Application.CreateForm<TSaveExt>();
    return *SaveExt;
}
