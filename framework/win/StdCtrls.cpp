/*
 * Wraps the system's button, static, edit, combo box and list box windows as framework controls.
 * Each constructor creates the window with its styles and a starting size, and the properties read
 * or change the window by messages or by rewriting its style bits in place. Notifications reach a
 * control through HandleCommand, which turns the WM_COMMAND code into OnClick, OnChange or
 * OnSelect and returns whether it took the code. TListControlItems serves both combo and list
 * boxes through one message table per kind, so item text, attached pointers, sorting and bulk
 * updates share one body. TMemo rebuilds its window when a style the live edit cannot switch is
 * changed, carrying its state across.
 */
#include "StdCtrls.h"

#include "Exceptions.h"

#include <algorithm>
#include <utility>

namespace {
// Push buttons get ids of their own so that the dialog manager can name the
// default button (DM_GETDEFID). The range stays clear of IDOK..IDCONTINUE
// and of the menu command ids.
int NextButtonId()
{
    // The ids run from 0x100 up to 0x3E7 and then start again at 0x100, so after 744 buttons an id
    // is handed out a second time.
    constexpr int first = 0x100;
    constexpr int last = 0x3E7;
    // One counter for the whole program, set to first on the first call.
    static int next = first;
    const int id = next;
    // Example: the call that returns 0x3E7 sets next back to 0x100; any other call just adds one.
    next = next == last ? first : next + 1;
    return id;
}

// What the control tells its parent when the user acts on it.
void NotifyParent(const TControl& control, WORD code)
{
    // Sends WM_COMMAND in the shape the system control itself uses: the control id in the low
    // word, the code in the high word and the window as lParam. The parent's dispatch therefore
    // treats it like an action by the user.
    const HWND window = control.Handle();
    SendMessageA(GetParent(window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), code),
                 reinterpret_cast<LPARAM>(window));
}

void ChangeStyle(HWND window, DWORD mask, DWORD bits)
{
    // Bits outside mask are kept and those inside it are replaced by bits; with mask WS_TABSTOP
    // and bits 0 only the tab stop is cleared.
    const auto style = static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE));
    const DWORD changed = (style & ~mask) | bits;
    // Nothing to write or repaint when the style already matches.
    if (changed == style)
        return;
    SetWindowLongPtrA(window, GWL_STYLE, static_cast<LONG_PTR>(changed));
    // The control is repainted because a style written this way does not redraw the window by
    // itself.
    InvalidateRect(window, nullptr, TRUE);
}

// True only when every one of the given bits is set.
bool HasStyle(HWND window, DWORD bits) { return (GetWindowLongPtrA(window, GWL_STYLE) & bits) == bits; }

// Only "\r\n" splits, so a lone "\n" stays inside its line. "a\r\nb" gives {"a","b"}, "a\r\n"
// gives {"a",""}, and an empty text gives no lines at all rather than one empty line.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    if (text.empty())
        return lines;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Given in the order the Messages type takes them; swapping two entries would send the wrong
// message for an item operation.
const TListControlItems::Messages ComboMessages{CB_GETCOUNT,     CB_GETLBTEXT,    CB_GETLBTEXTLEN, CB_INSERTSTRING,
                                                CB_DELETESTRING, CB_RESETCONTENT, CB_GETITEMDATA,  CB_SETITEMDATA,
                                                CB_GETCURSEL,    CB_SETCURSEL};
const TListControlItems::Messages ListMessages{LB_GETCOUNT,     LB_GETTEXT,      LB_GETTEXTLEN,  LB_INSERTSTRING,
                                               LB_DELETESTRING, LB_RESETCONTENT, LB_GETITEMDATA, LB_SETITEMDATA,
                                               LB_GETCURSEL,    LB_SETCURSEL};
}

// --- Buttons ----------------------------------------------------------------

TButtonControl::TButtonControl(TComponent* owner, TControl* parent, const std::string& caption, DWORD style)
    : TControl(owner, parent)
{
    // Only a push button passes exactly BS_PUSHBUTTON, so it gets 75 by 25; check boxes and radio
    // buttons get 97 by 17.
    CreateHandle("BUTTON", WS_VISIBLE | WS_TABSTOP | style, 0, caption);
    // A click lands inside the button only when it has a size.
    if (style == BS_PUSHBUTTON)
        SetBounds(0, 0, 75, 25);
    else
        SetBounds(0, 0, 97, 17);
}

void TButtonControl::Click()
{
    // BM_CLICK makes the button send BN_CLICKED to its parent, so HandleCommand runs as for a
    // mouse click. Without a handle, or while disabled, nothing happens.
    if (Handle() && IsWindowEnabled(Handle()))
        SendMessageA(Handle(), BM_CLICK, 0, 0);
}

TButton::TButton(TComponent* owner, TControl* parent, const std::string& caption)
    : TButtonControl(owner, parent, caption, BS_PUSHBUTTON)
{
    // Replaces the id the window was created with by one from the button range.
    SetWindowLongPtrA(Handle(), GWLP_ID, NextButtonId());
}

void TButton::SetDefault(bool isDefault)
{
    default_ = isDefault;
    // TRUE redraws the button at once; default_ is kept beside the window style.
    SendMessageA(Handle(), BM_SETSTYLE, isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

bool TButton::HandleCommand(WORD code)
{
    // Other codes return false so that the caller can deal with them.
    if (code != BN_CLICKED)
        return false;
    // The form's ModalResult is set before OnClick runs, so the handler sees it and can still
    // change it.
    if (ModalResult != mrNone) {
        if (TForm* form = ParentForm())
            form->ModalResult = ModalResult;
    }
    if (OnClick)
        OnClick();
    return true;
}

TCheckBox::TCheckBox(TComponent* owner, TControl* parent, const std::string& caption)
    : TButtonControl(owner, parent, caption, BS_AUTOCHECKBOX)
{
}

// A third state (BST_INDETERMINATE) reads as not checked.
bool TCheckBox::Checked() const { return SendMessageA(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void TCheckBox::SetChecked(bool checked)
{
    // Setting the current state sends nothing and fires no OnClick; a real change fires OnClick
    // whether it came from code or from a click.
    if (checked == Checked())
        return;
    SendMessageA(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    if (OnClick)
        OnClick();
}

TRadioButton::TRadioButton(TComponent* owner, TControl* parent, const std::string& caption)
    : TButtonControl(owner, parent, caption, BS_RADIOBUTTON)
{
}

bool TRadioButton::Checked() const { return SendMessageA(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED; }

void TRadioButton::SetChecked(bool checked)
{
    if (checked == Checked())
        return;
    SendMessageA(Handle(), BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
    // Unchecking fires no OnClick and leaves the other buttons and tab stops as they are.
    if (!checked)
        return;
    // Tab enters the group at its checked button; the arrows move inside it.
    ChangeStyle(Handle(), WS_TABSTOP, WS_TABSTOP);
    if (Parent()) {
        // Every radio button of the same parent counts as one group. The others are cleared by
        // message rather than by SetChecked, so their OnClick does not fire.
        for (TControl* sibling : Parent()->Controls()) {
            auto* radio = dynamic_cast<TRadioButton*>(sibling);
            if (radio && radio != this && radio->Handle()) {
                SendMessageA(radio->Handle(), BM_SETCHECK, BST_UNCHECKED, 0);
                ChangeStyle(radio->Handle(), WS_TABSTOP, 0);
            }
        }
    }
    if (OnClick)
        OnClick();
}

bool TRadioButton::HandleCommand(WORD code)
{
    // The button does not check itself (BS_RADIOBUTTON): clicks and code
    // take the same road, so the group and OnClick behave alike.
    if (code == BN_CLICKED)
        SetChecked(true);
    // A double click is claimed but does nothing more.
    return code == BN_CLICKED || code == BN_DOUBLECLICKED;
}

// --- Label ------------------------------------------------------------------

TLabel::TLabel(TComponent* owner, TControl* parent, const std::string& caption) : TControl(owner, parent)
{
    // SS_NOTIFY makes the static report clicks; SS_LEFTNOWORDWRAP is what UpdateStyle gives for
    // left alignment without wrapping.
    CreateHandle("STATIC", WS_VISIBLE | SS_NOTIFY | SS_LEFTNOWORDWRAP, 0, caption);
    SetBounds(0, 0, 65, 13);
}

void TLabel::UpdateStyle()
{
    // Alignment takes precedence; wordWrap_ only chooses between SS_LEFT and SS_LEFTNOWORDWRAP for
    // left-aligned text.
    DWORD type = SS_LEFTNOWORDWRAP;
    if (alignment_ == TAlignment::taCenter)
        type = SS_CENTER;
    else if (alignment_ == TAlignment::taRightJustify)
        type = SS_RIGHT;
    else if (wordWrap_)
        type = SS_LEFT;
    // SS_TYPEMASK covers the whole type field, so the previous type is cleared before the new one
    // is set.
    ChangeStyle(Handle(), SS_TYPEMASK, type);
}

void TLabel::SetAlignment(TAlignment alignment)
{
    alignment_ = alignment;
    UpdateStyle();
}

void TLabel::SetWordWrap(bool wrap)
{
    wordWrap_ = wrap;
    UpdateStyle();
}

// With SS_NOPREFIX an ampersand is shown as it is rather than underlining the next letter.
bool TLabel::ShowAccelChar() const { return !HasStyle(Handle(), SS_NOPREFIX); }

void TLabel::SetShowAccelChar(bool show) { ChangeStyle(Handle(), SS_NOPREFIX, show ? 0 : SS_NOPREFIX); }

// The mask clears every ellipsis kind, so switching off leaves no ellipsis style at all.
void TLabel::SetPathEllipsis(bool ellipsis) { ChangeStyle(Handle(), SS_ELLIPSISMASK, ellipsis ? SS_PATHELLIPSIS : 0); }

// Places the label just before the control in the parent's z-order, the order the dialog manager
// steps through, so that the label's accelerator leads to that control.
void TLabel::SetFocusControl(TControl* control)
{
    // The control is stored even when it cannot be placed: null, without a window, or under
    // another parent.
    focusControl_ = control;
    if (!control || !control->Handle() || GetParent(control->Handle()) != GetParent(Handle()))
        return;
    const HWND before = GetWindow(control->Handle(), GW_HWNDPREV);
    if (before == Handle())
        return;
    // SetWindowPos puts the label after the window that came before the control; when the control
    // was first, HWND_TOP puts the label first.
    SetWindowPos(Handle(), before ? before : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// --- Edits ------------------------------------------------------------------

TCustomEdit::TCustomEdit(TComponent* owner, TControl* parent, DWORD style, const std::string& text)
    : TControl(owner, parent)
{
    // WS_EX_CLIENTEDGE gives the sunken border.
    CreateHandle("EDIT", WS_VISIBLE | WS_TABSTOP | style, WS_EX_CLIENTEDGE, text);
    if (style & ES_MULTILINE)
        SetBounds(0, 0, 185, 89);
    else
        SetBounds(0, 0, 121, 21);
    // The edit's own default limit would cut long texts at 30,000 characters.
    SetMaxLength(0);
}

void TCustomEdit::SetMaxLength(int length)
{
    // A negative length is treated as 0, and 0 lifts the limit to the largest the edit allows.
    maxLength_ = std::max(length, 0);
    SendMessageA(Handle(), EM_SETLIMITTEXT, maxLength_, 0);
}

bool TCustomEdit::ReadOnly() const { return HasStyle(Handle(), ES_READONLY); }

void TCustomEdit::SetReadOnly(bool readOnly)
{
    // EM_SETREADONLY sets or clears ES_READONLY, which ReadOnly reads back from the style.
    SendMessageA(Handle(), EM_SETREADONLY, readOnly, 0);
    // A box of one line that cannot be typed into only shows what the dialog
    // says, so Tab passes it by; a text of many lines stays a stop, to be
    // scrolled and copied from.
    if (!HasStyle(Handle(), ES_MULTILINE))
        ChangeStyle(Handle(), WS_TABSTOP, readOnly ? 0 : WS_TABSTOP);
}

int TCustomEdit::SelStart() const
{
    DWORD start = 0;
    DWORD end = 0;
    // EM_GETSEL writes character positions; start is where the selection begins, or the caret when
    // nothing is selected.
    SendMessageA(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(start);
}

void TCustomEdit::SetSelStart(int start) { SendMessageA(Handle(), EM_SETSEL, start, start); }

int TCustomEdit::SelLength() const
{
    DWORD start = 0;
    DWORD end = 0;
    SendMessageA(Handle(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // With only a caret, start equals end and the length is 0.
    return static_cast<int>(end - start);
}

void TCustomEdit::SetSelLength(int length)
{
    const int start = SelStart();
    // Keeps the start and moves the end; a negative length collapses the selection to the caret.
    SendMessageA(Handle(), EM_SETSEL, start, start + std::max(length, 0));
}

std::string TCustomEdit::SelText() const
{
    const std::string text = Text();
    const auto start = static_cast<size_t>(SelStart());
    // A start at or past the end of the text gives an empty string; substr cuts a length that runs
    // past the end.
    return start < text.size() ? text.substr(start, static_cast<size_t>(SelLength())) : std::string();
}

void TCustomEdit::SetSelText(const std::string& text)
{
    // TRUE lets the replacement be undone.
    SendMessageA(Handle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

// 0 to -1 selects the whole text.
void TCustomEdit::SelectAll() { SendMessageA(Handle(), EM_SETSEL, 0, -1); }

void TCustomEdit::Clear() { SetText(""); }

bool TCustomEdit::Modified() const { return SendMessageA(Handle(), EM_GETMODIFY, 0, 0) != 0; }

void TCustomEdit::SetModified(bool modified) { SendMessageA(Handle(), EM_SETMODIFY, modified, 0); }

LRESULT TCustomEdit::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Ctrl+A comes as character 1, which the system's edit box ignores.
    constexpr WPARAM CtrlA = 1;
    // Consumed here so that the edit never receives the character; every other message goes on to
    // the base.
    if (message == WM_CHAR && wParam == CtrlA) {
        SelectAll();
        return 0;
    }
    return TControl::WndProc(message, wParam, lParam);
}

bool TCustomEdit::HandleCommand(WORD code)
{
    // Only EN_CHANGE is taken; other codes are left to the caller.
    if (code != EN_CHANGE)
        return false;
    if (OnChange)
        OnChange();
    return true;
}

TEdit::TEdit(TComponent* owner, TControl* parent, const std::string& text)
    : TCustomEdit(owner, parent, ES_AUTOHSCROLL, text)
{
}

// The style here is what MemoStyle gives with wrapping on and no scroll bars; Recreate applies
// MemoStyle only once a setter changes one of these.
TMemo::TMemo(TComponent* owner, TControl* parent)
    : TCustomEdit(owner, parent, ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL, "")
{
}

DWORD TMemo::MemoStyle() const
{
    DWORD style = ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL;
    // Without ES_AUTOHSCROLL a multi-line edit wraps at its right edge, so adding it turns
    // wrapping off.
    if (!wordWrap_)
        style |= ES_AUTOHSCROLL;
    if (scrollBars_ == TScrollStyle::ssVertical || scrollBars_ == TScrollStyle::ssBoth)
        style |= WS_VSCROLL;
    if (scrollBars_ == TScrollStyle::ssHorizontal || scrollBars_ == TScrollStyle::ssBoth)
        style |= WS_HSCROLL;
    return style;
}

// A trailing "\r\n" yields a final empty line: "a\r\nb\r\n" gives three lines, and an empty memo
// gives none.
std::vector<std::string> TMemo::Lines() const { return SplitLines(Text()); }

void TMemo::SetLines(const std::vector<std::string>& lines)
{
    std::string text;
    // Lines are joined with "\r\n" and none is added at the end, so SetLines(Lines()) gives back
    // the same text, "a\r\n" included.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += "\r\n";
        text += lines[i];
    }
    SetText(text);
}

// Splits the whole text on each call and counts lines ended by "\r\n", not the lines shown after
// wrapping.
int TMemo::LineCount() const { return static_cast<int>(Lines().size()); }

void TMemo::SetWordWrap(bool wrap)
{
    // An unchanged value does not rebuild the window.
    if (wrap == wordWrap_)
        return;
    wordWrap_ = wrap;
    Recreate();
}

void TMemo::SetScrollBars(TScrollStyle scrollBars)
{
    if (scrollBars == scrollBars_)
        return;
    scrollBars_ = scrollBars;
    Recreate();
}

// These styles cannot be switched on a live edit, so the window is destroyed and made again.
// Everything about the old one is read before DestroyHandle, since its handle is gone afterwards.
void TMemo::Recreate()
{
    const HWND old = Handle();
    if (!old)
        return;
    // Only these bits are replaced; the rest of the style, read-only and tab stop among them,
    // carries over.
    constexpr DWORD rebuilt = ES_AUTOHSCROLL | WS_HSCROLL | WS_VSCROLL;
    const auto style = (static_cast<DWORD>(GetWindowLongPtrA(old, GWL_STYLE)) & ~rebuilt) | MemoStyle();
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtrA(old, GWL_EXSTYLE));
    const std::string text = Text();
    const int left = Left();
    const int top = Top();
    const int width = Width();
    const int height = Height();
    const auto font = reinterpret_cast<HFONT>(SendMessageA(old, WM_GETFONT, 0, 0));
    const int maxLength = MaxLength();
    const bool modified = Modified();
    DWORD selStart = 0;
    DWORD selEnd = 0;
    SendMessageA(old, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart), reinterpret_cast<LPARAM>(&selEnd));
    const HWND before = GetWindow(old, GW_HWNDPREV);
    const bool focused = GetFocus() == old;
    // The id, the place in z-order, the focus and the selection are read here and restored once
    // the new window exists.
    const auto id = GetWindowLongPtrA(old, GWLP_ID);

    DestroyHandle();
    CreateHandle("EDIT", style & ~WS_CHILD, exStyle, text);
    SetWindowLongPtrA(Handle(), GWLP_ID, id);
    // Inserting after the old predecessor puts the memo back in its place in the tab order;
    // HWND_TOP is used when it was first.
    SetWindowPos(Handle(), before ? before : HWND_TOP, left, top, width, height, SWP_NOACTIVATE);
    SetFont(font);
    SetMaxLength(maxLength);
    SetModified(modified);
    // The selection is restored after the text, since the text is given at creation.
    SendMessageA(Handle(), EM_SETSEL, selStart, selEnd);
    if (focused)
        ::SetFocus(Handle());
}

// --- Item lists -------------------------------------------------------------

LRESULT TListControlItems::Send(UINT message, WPARAM wParam, LPARAM lParam) const
{
    // Every item message goes to the control's current handle, so the list follows a window that
    // has been made again.
    return SendMessageA(control_.Handle(), message, wParam, lParam);
}

// Valid indexes run from 0 to Count() - 1.
void TListControlItems::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        IndexError(index);
}

std::string TListControlItems::Get(int index) const
{
    CheckIndex(index);
    // The length leaves out the terminator, so the buffer gets one more character. For "abc":
    // length 3, buffer 4, 3 copied, result "abc".
    const auto length = static_cast<int>(Send(messages_.getTextLength, index));
    std::string text(static_cast<size_t>(std::max(length, 0)) + 1, '\0');
    const auto copied = static_cast<int>(Send(messages_.getText, index, reinterpret_cast<LPARAM>(text.data())));
    // A negative result (an error) leaves an empty string.
    text.resize(static_cast<size_t>(std::max(copied, 0)));
    return text;
}

void TListControlItems::Put(int index, const std::string& text)
{
    // No message sets an item's text, so the item is removed and inserted again at the same index,
    // keeping its pointer and its selection.
    CheckIndex(index);
    void* const object = GetObject(index);
    const bool selected = Send(messages_.getSelection) == index;
    Send(messages_.remove, index);
    Send(messages_.insert, index, reinterpret_cast<LPARAM>(text.c_str()));
    PutObject(index, object);
    if (selected)
        Send(messages_.setSelection, index);
}

void* TListControlItems::GetObject(int index) const
{
    CheckIndex(index);
    return reinterpret_cast<void*>(Send(messages_.getData, index));
}

void TListControlItems::PutObject(int index, void* object)
{
    CheckIndex(index);
    Send(messages_.setData, index, reinterpret_cast<LPARAM>(object));
}

// A negative count (an error) reads as 0.
int TListControlItems::Count() const { return std::max(static_cast<int>(Send(messages_.count)), 0); }

void TListControlItems::Insert(int index, const std::string& text)
{
    // Unlike the other index checks this one allows Count(), which appends.
    if (index < 0 || index > Count())
        IndexError(index);
    // Both kinds return a negative value when the insert fails.
    if (Send(messages_.insert, index, reinterpret_cast<LPARAM>(text.c_str())) < 0)
        throw EOutOfResources("Cannot add an item to the list");
}

void TListControlItems::Delete(int index)
{
    CheckIndex(index);
    Send(messages_.remove, index);
}

void TListControlItems::Clear() { Send(messages_.reset); }

int TListControlItems::AddObject(const std::string& text, void* object)
{
    // Unsorted lists append. Sorted ones find the first item that compares greater: for
    // "a","b","b","c" and a new "b", low rises to 3, so it goes after both "b" items.
    int index = Count();
    if (sorted_) {
        // After any equal items, so equal texts keep the order they came in.
        int low = 0;
        int high = index;
        while (low < high) {
            const int middle = (low + high) / 2;
            if (CompareStrings(Get(middle), text) <= 0)
                low = middle + 1;
            else
                high = middle;
        }
        index = low;
    }
    InsertObject(index, text, object);
    return index;
}

void TListControlItems::SetSorted(bool sorted)
{
    if (sorted == sorted_)
        return;
    // Only switching sorting on reorders the items; switching it off keeps their order.
    sorted_ = sorted;
    if (!sorted_)
        return;
    struct Entry {
        std::string text;
        void* object;
        bool selected;
    };
    // Only the single current selection is carried over.
    const auto selection = static_cast<int>(Send(messages_.getSelection));
    std::vector<Entry> entries;
    for (int i = 0; i < Count(); ++i)
        entries.push_back({Get(i), GetObject(i), i == selection});
    // stable_sort keeps equal texts in their present order, as AddObject does.
    std::stable_sort(entries.begin(), entries.end(),
                     [this](const Entry& a, const Entry& b) { return CompareStrings(a.text, b.text) < 0; });
    // Redrawing is suspended while the list is rebuilt and resumed by EndUpdate.
    BeginUpdate();
    // Clearing also drops the selection, so it is set again as each selected entry is inserted.
    Clear();
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto index = static_cast<int>(i);
        InsertObject(index, entries[i].text, entries[i].object);
        if (entries[i].selected)
            Send(messages_.setSelection, index);
    }
    EndUpdate();
}

void TListControlItems::Assign(const std::vector<std::string>& items)
{
    // Replaces every item; the list is not redrawn until the end.
    BeginUpdate();
    Clear();
    for (const std::string& item : items)
        Add(item);
    EndUpdate();
}

void TListControlItems::SetUpdateState(bool updating)
{
    if (updating) {
        redraw_.Suspend(control_.Handle());
        return;
    }
    // After resuming, the whole control is invalidated so that changes made while suspended get
    // painted.
    redraw_.Resume(control_.Handle());
    InvalidateRect(control_.Handle(), nullptr, TRUE);
}

int TListControlItems::CompareStrings(const std::string& a, const std::string& b) const
{
    // The comparison ignores case, so "apple" and "Apple" are equal and keep the order they came
    // in.
    return lstrcmpiA(a.c_str(), b.c_str());
}

// --- Combo box --------------------------------------------------------------

TComboBox::TComboBox(TComponent* owner, TControl* parent, TComboBoxStyle style)
    : TControl(owner, parent), style_(style), items_(*this, ComboMessages)
{
    // Only csDropDownList gives the box without an edit; every other style is editable and scrolls
    // its text.
    const DWORD kind = style == TComboBoxStyle::csDropDownList ? CBS_DROPDOWNLIST : CBS_DROPDOWN | CBS_AUTOHSCROLL;
    CreateHandle("COMBOBOX", WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | kind, 0);
    SetBounds(0, 0, 145, 21);
    // Must follow SetBounds so the list height is added to the closed height just set.
    SetDropDownCount(dropDownCount_);
}

// CB_ERR (-1) when nothing is selected.
int TComboBox::ItemIndex() const { return static_cast<int>(SendMessageA(Handle(), CB_GETCURSEL, 0, 0)); }

void TComboBox::SetItemIndex(int index) { SendMessageA(Handle(), CB_SETCURSEL, index, 0); }

void TComboBox::SetText(const std::string& text)
{
    // Without an edit, the box can only show one of its items: the first item that matches
    // exactly, case included, is selected, and with no match the selection is cleared.
    if (style_ == TComboBoxStyle::csDropDown) {
        TControl::SetText(text);
        return;
    }
    for (int i = 0; i < items_.Count(); ++i) {
        if (items_.Get(i) == text) {
            SetItemIndex(i);
            return;
        }
    }
    SetItemIndex(-1);
}

void TComboBox::SetDropDownCount(int count)
{
    // The box keeps the height of its closed part; what it is given beyond
    // that becomes the height of the list it opens, and stays when later
    // bounds give less.
    dropDownCount_ = std::max(count, 1);
    const auto itemHeight = static_cast<int>(SendMessageA(Handle(), CB_GETITEMHEIGHT, 0, 0));
    // Example: with an item height of 16 and a count of 8, a box 21 high is sized to 21 + 128 + 2
    // = 151.
    SetWindowPos(Handle(), nullptr, 0, 0, Width(), Height() + itemHeight * dropDownCount_ + 2,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

bool TComboBox::DroppedDown() const { return SendMessageA(Handle(), CB_GETDROPPEDSTATE, 0, 0) != 0; }

void TComboBox::SetDroppedDown(bool dropped) { SendMessageA(Handle(), CB_SHOWDROPDOWN, dropped, 0); }

// Selecting by message sends no notification, so one is sent to the parent by hand, and
// HandleCommand runs as for a choice made by the user.
void TComboBox::UserSelect(int index)
{
    SetItemIndex(index);
    NotifyParent(*this, CBN_SELCHANGE);
}

bool TComboBox::HandleCommand(WORD code)
{
    switch (code) {
    case CBN_SETFOCUS:
        // An editable combo box gives the focus to its edit, a window the
        // framework does not know; the box itself becomes the active control.
        if (TForm* form = ParentForm())
            form->ActiveControlChanged(this);
        return true;
    case CBN_SELCHANGE: {
        if (style_ == TComboBoxStyle::csDropDown) {
            // The edit shows the chosen item only after this notification.
            const int index = ItemIndex();
            if (index >= 0)
                TControl::SetText(items_.Get(index));
        }
        // OnClick always fires first; OnChange fires only when no OnSelect is set.
        if (OnClick)
            OnClick();
        if (OnSelect)
            OnSelect();
        else if (OnChange)
            OnChange();
        return true;
    }
    // Comes only from the edit of an editable box, when the user types.
    case CBN_EDITCHANGE:
        if (OnChange)
            OnChange();
        return true;
    default:
        return false;
    }
}

// --- List box ---------------------------------------------------------------

TListBox::TListBox(TComponent* owner, TControl* parent, bool multiSelect)
    : TControl(owner, parent), items_(*this, ListMessages), multiSelect_(multiSelect)
{
    // LBS_NOTIFY makes the box report selection changes and double clicks; LBS_NOINTEGRALHEIGHT
    // keeps the exact height given; LBS_EXTENDEDSEL allows selecting with Shift and Ctrl.
    CreateHandle("LISTBOX",
                 WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
                     (multiSelect ? LBS_EXTENDEDSEL : 0),
                 WS_EX_CLIENTEDGE);
    SetBounds(0, 0, 121, 97);
}

int TListBox::ItemIndex() const
{
    if (!multiSelect_)
        return static_cast<int>(SendMessageA(Handle(), LB_GETCURSEL, 0, 0));
    // A multi-select box has no single current item: the caret item counts only while it is
    // selected, otherwise the result is -1.
    const auto caret = static_cast<int>(SendMessageA(Handle(), LB_GETCARETINDEX, 0, 0));
    return caret >= 0 && Selected(caret) ? caret : -1;
}

void TListBox::SetItemIndex(int index)
{
    if (!multiSelect_) {
        SendMessageA(Handle(), LB_SETCURSEL, index, 0);
        return;
    }
    // FALSE with -1 deselects every item.
    SendMessageA(Handle(), LB_SETSEL, FALSE, -1);
    if (index >= 0) {
        SendMessageA(Handle(), LB_SETSEL, TRUE, index);
        // The caret is moved as well so that ItemIndex reads the same index back.
        SendMessageA(Handle(), LB_SETCARETINDEX, index, FALSE);
    }
}

// LB_GETSEL is positive for a selected item, 0 for one that is not, and negative on error.
bool TListBox::Selected(int index) const { return SendMessageA(Handle(), LB_GETSEL, index, 0) > 0; }

// In a single-select box, deselecting an item that is not the current one does nothing.
void TListBox::SetSelected(int index, bool selected)
{
    if (multiSelect_)
        SendMessageA(Handle(), LB_SETSEL, selected, index);
    else if (selected)
        SetItemIndex(index);
    else if (ItemIndex() == index)
        SetItemIndex(-1);
}

int TListBox::SelCount() const
{
    if (multiSelect_)
        return std::max(static_cast<int>(SendMessageA(Handle(), LB_GETSELCOUNT, 0, 0)), 0);
    return ItemIndex() >= 0 ? 1 : 0;
}

int TListBox::ItemAt(int x, int y) const
{
    const auto result = static_cast<DWORD>(SendMessageA(Handle(), LB_ITEMFROMPOINT, 0, MAKELPARAM(x, y)));
    // A non-zero high word means the point lies outside the client area.
    if (HIWORD(result) != 0)
        return -1;
    const int index = LOWORD(result);
    // The low word can name an item past the end, so it is checked against Count.
    return index < items_.Count() ? index : -1;
}

void TListBox::UserSelect(int index)
{
    SetItemIndex(index);
    NotifyParent(*this, LBN_SELCHANGE);
}

bool TListBox::HandleCommand(WORD code)
{
    if (code != LBN_SELCHANGE)
        return code == LBN_DBLCLK; // the double click already fired OnDblClick
    if (OnClick)
        OnClick();
    return true;
}
