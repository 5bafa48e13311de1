#include "SymbolDialog.h"

#include "Application.h"
#include "HelpTopics.h"
#include "Main.h"
#include "ModelessWindows.h"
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
    params.caption = "Symbol";
    params.borderStyle = TFormBorderStyle::bsDialog;
    params.formStyle = TFormStyle::fsStayOnTop;
    params.position = TPosition::poMainFormCenter;
    // Owned by the main window too, which brings it back in front when
    // Wine's own desktop raises the main window over it.
    params.ownerWindow = Main ? Main->Handle() : nullptr;
    params.clientWidth = 528;
    params.clientHeight = 271;
    return params;
}

struct SpecialCharacter {
    unsigned char code;
    const char* name;
};

const SpecialCharacter NamedCharacters[] = {
    {151, "Em Dash"}, {150, "En Dash"},   {169, "Copyright"}, {174, "Registered Mark"},
    {153, "Trade-mark"}, {167, "Section"}, {182, "Paragraph"},
};

// The list's first column: the character after eleven blanks.
constexpr size_t CharacterColumnIndent = 11;
constexpr int CharacterPoints = 10;
} // namespace

TSymbol::TSymbol() : TForm(Params())
{
    SetName("Symbol");
    Pages.SetName("Pages");
    AllCharacters.SetName("AllCharacters");
    SpecialCharacters.SetName("SpecialCharacters");
    Grid.SetName("Grid");
    List.SetName("List");
    Insert.SetName("Insert");
    Close.SetName("Close");
    BitBtn1.SetName("BitBtn1");
    Insert.SetDefault(true);
    List.AddColumn("", 210);
    List.AddColumn("", 278);
    List.SetShowColumnHeaders(false);
    List.SetRowSelect(true);
    List.SetReadOnly(true);
    PlaceControls();
    WireEvents();
    DoCreate();
}

void TSymbol::PlaceControls()
{
    // The 25 x 9 cells are what the window is for: the page control takes
    // all the room the buttons leave, and the grid sits whole at the foot of
    // its page, whatever height the tabs take, with the font line above it.
    constexpr int margin = 4;
    constexpr int buttonHeight = 25;
    constexpr int labelHeight = 13;
    const int buttonTop = ClientHeight() - margin - buttonHeight;
    Pages.SetBounds(margin, margin, ClientWidth() - 2 * margin, buttonTop - 2 * margin);
    const RECT page = AllCharacters.ClientRect();
    const int gridLeft = std::max(0, (static_cast<int>(page.right) - Grid.Width()) / 2);
    const int below = std::min(gridLeft, std::max(0, static_cast<int>(page.bottom) - Grid.Height() - labelHeight) / 2);
    const int gridTop = std::max(0, static_cast<int>(page.bottom) - Grid.Height() - below);
    const int labelTop = std::max(0, (gridTop - labelHeight) / 2);
    Grid.SetBounds(gridLeft, gridTop, Grid.Width(), Grid.Height());
    Label1.SetBounds(gridLeft, labelTop, 30, labelHeight);
    FontEdit.SetBounds(gridLeft + 32, labelTop, 300, labelHeight);
    Label2.SetBounds(gridLeft + 4, labelTop, 100, labelHeight);
    Label3.SetBounds(gridLeft + 214, labelTop, 100, labelHeight);
    List.SetBounds(gridLeft, gridTop, 492, 164);
    const int buttonsRight = ClientWidth() - margin;
    Insert.SetBounds(buttonsRight - 235, buttonTop, 75, buttonHeight);
    Close.SetBounds(buttonsRight - 155, buttonTop, 75, buttonHeight);
    BitBtn1.SetBounds(buttonsRight - 75, buttonTop, 75, buttonHeight);
}

void TSymbol::WireEvents()
{
    OnShow = [this] { FormShow(); };
    OnActivate = [this] { FormActivate(); };
    OnDeactivate = [this] { FormDeactivate(); };
    // The close box hides the window as Close does: it is kept for the run.
    OnClose = [](TCloseAction& action) { action = TCloseAction::caHide; };
    Grid.OnSelectCell = [this](int col, int row, bool& canSelect) { GridSelectCell(col, row, canSelect); };
    Grid.OnDblClick = [this] { InsertClick(); };
    List.OnDblClick = [this] { InsertClick(); };
    Insert.OnClick = [this] { InsertClick(); };
    Close.OnClick = [this] { CloseClick(); };
    BitBtn1.OnClick = [this] { BitBtn1Click(); };
}

std::string TSymbol::CellText(int col, int row)
{
    const int code = FirstCode + row * GridColumns + col;
    return code <= 255 ? std::string(1, static_cast<char>(code)) : std::string();
}

void TSymbol::FormShow()
{
    gridFont_.Apply(Grid, OptionSettings.PageFontFace, CharacterPoints);
    listFont_.Apply(List, OptionSettings.PageFontFace, CharacterPoints);
    FontEdit.SetCaption(OptionSettings.PageFontFace);
    Pages.SetActivePage(&AllCharacters);
    Grid.SetFocus();
    Grid.SetFocusCell(0, 0);
    selectedCol_ = 0;
    selectedRow_ = 0;
    for (int row = 0; row < GridRows; ++row)
        for (int col = 0; col < GridColumns; ++col)
            Grid.SetCell(col, row, CellText(col, row));
    List.BeginUpdate();
    List.Clear();
    for (const SpecialCharacter& special : NamedCharacters) {
        TListItem* item = List.AddItem(std::string(CharacterColumnIndent, ' ') + static_cast<char>(special.code));
        item->SetSubItems({special.name});
    }
    List.EndUpdate();
    List.SetItemIndex(0);
}

void TSymbol::FormActivate()
{
    if (DialogStates.SymbolInitialized)
        PlaceRestoredDialog(*this, DialogStates.SymbolLeft, DialogStates.SymbolTop);
}

void TSymbol::FormDeactivate()
{
    const RECT bounds = NormalBounds();
    DialogStates.SymbolTop = bounds.top;
    DialogStates.SymbolLeft = bounds.left;
    DialogStates.SymbolInitialized = true;
}

void TSymbol::GridSelectCell(int col, int row, bool&)
{
    selectedCol_ = col;
    selectedRow_ = row;
}

std::string TSymbol::ChosenText() const
{
    if (Pages.ActivePage() == &AllCharacters)
        return CellText(selectedCol_, selectedRow_);
    for (int i = 0; i < List.Count(); ++i) {
        const TListItem* item = List.Item(i);
        if (item->Focused())
            return item->Caption().size() > CharacterColumnIndent ? item->Caption().substr(CharacterColumnIndent, 1)
                                                                   : std::string();
    }
    return {};
}

void TSymbol::InsertClick()
{
    const std::string text = ChosenText();
    // The keys that follow choose among the characters again: on the Insert
    // button, the arrows would move to Close and Help, and Enter press them.
    SetActiveControl(Pages.ActivePage() == &AllCharacters ? static_cast<TControl*>(&Grid) : &List);
    // The cell after the last character holds none: the user's selection
    // must not be replaced by nothing.
    if (text.empty())
        return;
    TQRichEdit& editor = *Main->RichEdit;
    editor.Lines().BeginUpdate();
    editor.SetSelText(text);
    // The caret goes after the character, so the next insert or key adds to
    // it instead of replacing it.
    editor.SetSelStart(editor.GetSelection().cpMax);
    editor.Lines().EndUpdate();
    OutlineProperties.FileChanged = 1;
    // This window stays open while the user works in the tree: the editor's
    // next entry would forget the change, so it goes into the page now.
    if (Main->ActiveControl() != &editor) {
        EditorPage = Main->Tree->Selected();
        editor.SetModified(true);
        Main->RichEditExit();
    }
}

void TSymbol::CloseClick() { Hide(); }

void TSymbol::BitBtn1Click() { ShowHelpTopic(FormHelpTopicAddress(Application.HelpFile(), "TSymbol")); }

void TMain::mSymbolClick(TComponent*)
{
    // The window goes with the main window that owns it.
    if (!Symbol || !Symbol->Handle()) {
        auto window = std::make_unique<TSymbol>();
        // Where the last run left it from its first show on, not centred
        // first and moved at its activation.
        if (DialogStates.SymbolInitialized)
            PlaceRestoredDialog(*window, DialogStates.SymbolLeft, DialogStates.SymbolTop);
        Symbol = std::move(window);
    }
    Symbol->Show();
}
