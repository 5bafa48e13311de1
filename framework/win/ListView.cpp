/*
 * Wraps the common list-view control so that each row's lParam holds a pointer to a TListItem
 * owned by the view in items_. An item finds its row by asking the view to search for that
 * pointer, so no row index is stored and indexes stay correct after sorting or deletion. Item
 * setters first update the cached caption, subitems or image, then write them into the row only
 * when the item has one. With text sorting on, new items go to a binary-searched place and caption
 * edits resort the rows. Both wait while BeginUpdate is in force, and EndUpdate then sorts once
 * and resumes drawing.
 */
#include "ListView.h"

#include "DragManager.h"
#include "Exceptions.h"

#include <algorithm>

namespace {
// Any style other than the three named ones falls to report view, which is also what ViewStyle
// reads back for unknown type bits.
DWORD StyleBits(TViewStyle style)
{
    switch (style) {
    case TViewStyle::vsIcon:
        return LVS_ICON;
    case TViewStyle::vsSmallIcon:
        return LVS_SMALLICON;
    case TViewStyle::vsList:
        return LVS_LIST;
    default:
        return LVS_REPORT;
    }
}

// Sort callback for LVM_SORTITEMS: the first two arguments are the rows' lParam values, which
// InsertAt sets to TListItem pointers, and captions are ordered by lstrcmpA; the sort parameter is
// unused.
int CALLBACK CompareCaptions(LPARAM first, LPARAM second, LPARAM)
{
    return lstrcmpA(reinterpret_cast<const TListItem*>(first)->Caption().c_str(),
                    reinterpret_cast<const TListItem*>(second)->Caption().c_str());
}
}

// --- Item -------------------------------------------------------------------

int TListItem::Index() const { return owner_.IndexOf(this); }

// The caption is kept even when the item has no row; the row text is then read from caption_, and
// CaptionChanged may move the row when text sorting is on.
void TListItem::SetCaption(const std::string& caption)
{
    caption_ = caption;
    const int index = Index();
    if (index < 0)
        return;
    ListView_SetItemText(owner_.Handle(), index, 0, caption_.data());
    owner_.CaptionChanged();
}

void TListItem::SetSubItems(const std::vector<std::string>& subItems)
{
    const size_t previous = subItems_.size();
    subItems_ = subItems;
    const int index = Index();
    if (index < 0)
        return;
    // Column i+1 shows subitem i; the loop runs to the larger of the old and new counts so columns
    // left from a longer list are blanked, e.g. 3 old and 1 new writes column 1 and clears columns
    // 2 and 3.
    for (size_t i = 0; i < std::max(previous, subItems_.size()); ++i) {
        // A non-const copy, because ListView_SetItemText takes a mutable text pointer.
        std::string text = i < subItems_.size() ? subItems_[i] : std::string();
        ListView_SetItemText(owner_.Handle(), index, static_cast<int>(i) + 1, text.data());
    }
}

// Negative indexes are ignored; an index past the end pads with empty strings, so SetSubItem(2,
// "x") on an item with none gives {"", "", "x"}, and SetSubItems then rewrites every subitem
// column.
void TListItem::SetSubItem(int index, const std::string& text)
{
    if (index < 0)
        return;
    std::vector<std::string> subItems = subItems_;
    if (static_cast<size_t>(index) >= subItems.size())
        subItems.resize(static_cast<size_t>(index) + 1);
    subItems[static_cast<size_t>(index)] = text;
    SetSubItems(subItems);
}

void TListItem::SetImageIndex(int index)
{
    imageIndex_ = index;
    const int position = Index();
    if (position < 0)
        return;
    // With only LVIF_IMAGE in the mask, the row's text and lParam stay as they are.
    LVITEMA item{};
    item.mask = LVIF_IMAGE;
    item.iItem = position;
    item.iImage = index;
    SendMessageA(owner_.Handle(), LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
}

bool TListItem::Selected() const
{
    // Selection and focus live only in the control; an item without a row reads as unselected and
    // unfocused, and the setters then do nothing.
    const int index = Index();
    return index >= 0 && ListView_GetItemState(owner_.Handle(), index, LVIS_SELECTED) != 0;
}

void TListItem::SetSelected(bool selected)
{
    const int index = Index();
    if (index >= 0)
        ListView_SetItemState(owner_.Handle(), index, selected ? LVIS_SELECTED : 0, LVIS_SELECTED);
}

bool TListItem::Focused() const
{
    const int index = Index();
    return index >= 0 && ListView_GetItemState(owner_.Handle(), index, LVIS_FOCUSED) != 0;
}

void TListItem::SetFocused(bool focused)
{
    const int index = Index();
    if (index >= 0)
        ListView_SetItemState(owner_.Handle(), index, focused ? LVIS_FOCUSED : 0, LVIS_FOCUSED);
}

void TListItem::MakeVisible()
{
    const int index = Index();
    // FALSE asks for the whole item to be scrolled into view, not just part of it.
    if (index >= 0)
        ListView_EnsureVisible(owner_.Handle(), index, FALSE);
}

RECT TListItem::DisplayRect() const
{
    // An item with no row yields an empty rectangle at 0,0.
    RECT rect{};
    const int index = Index();
    if (index >= 0)
        ListView_GetItemRect(owner_.Handle(), index, &rect, LVIR_BOUNDS);
    return rect;
}

// --- List view --------------------------------------------------------------

TListView::TListView(TComponent* owner, TControl* parent, TViewStyle style) : TControl(owner, parent)
{
    // LVS_SHAREIMAGELISTS leaves the image lists with the caller, so the control does not destroy
    // them; selection starts shown always, so HideSelection reads false until changed.
    CreateHandle(WC_LISTVIEWA, WS_VISIBLE | WS_TABSTOP | LVS_SHAREIMAGELISTS | LVS_SHOWSELALWAYS | StyleBits(style),
                 WS_EX_CLIENTEDGE);
    SetBounds(0, 0, 250, 150);
}

TListView::~TListView()
{
    // The view is removed from the drag manager before its window and items go.
    TDragManager::Instance().ForgetControl(this);
    // The window goes first: it must not outlive the items its rows point to.
    DestroyHandle();
}

// True only when every requested bit is set.
bool TListView::HasStyle(DWORD style) const { return (GetWindowLongPtrA(Handle(), GWL_STYLE) & style) == style; }

void TListView::SetStyle(DWORD style, bool on)
{
    const auto current = static_cast<DWORD>(GetWindowLongPtrA(Handle(), GWL_STYLE));
    const DWORD changed = on ? current | style : current & ~style;
    // The style is written only when some bit actually changes.
    if (changed != current)
        SetWindowLongPtrA(Handle(), GWL_STYLE, static_cast<LONG_PTR>(changed));
}

bool TListView::HasExStyle(DWORD style) const
{
    return (ListView_GetExtendedListViewStyle(Handle()) & style) == style;
}

void TListView::SetExStyle(DWORD style, bool on)
{
    // The mask limits the change to the given bits, leaving other extended styles untouched.
    ListView_SetExtendedListViewStyleEx(Handle(), style, on ? style : 0);
}

TViewStyle TListView::ViewStyle() const
{
    switch (GetWindowLongPtrA(Handle(), GWL_STYLE) & LVS_TYPEMASK) {
    case LVS_ICON:
        return TViewStyle::vsIcon;
    case LVS_SMALLICON:
        return TViewStyle::vsSmallIcon;
    case LVS_LIST:
        return TViewStyle::vsList;
    default:
        return TViewStyle::vsReport;
    }
}

void TListView::SetViewStyle(TViewStyle style)
{
    const auto current = static_cast<DWORD>(GetWindowLongPtrA(Handle(), GWL_STYLE));
    // Only the LVS_TYPEMASK bits are replaced; every other style bit is kept.
    SetWindowLongPtrA(Handle(), GWL_STYLE, static_cast<LONG_PTR>((current & ~LVS_TYPEMASK) | StyleBits(style)));
    // Wine's list view lays its items out anew but paints only what changes
    // next, leaving the old view's items on the screen beside the new.
    Invalidate();
}

void TListView::AddColumn(const std::string& caption, int width)
{
    // The caption is copied because LVCOLUMNA takes a mutable pointer; the column goes at the end
    // and shows the subitem of the same number, e.g. with two columns the new one is column 2
    // showing subitem 2.
    std::string text = caption;
    LVCOLUMNA column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    column.pszText = text.data();
    column.cx = width;
    column.iSubItem = ColumnCount();
    SendMessageA(Handle(), LVM_INSERTCOLUMNA, ColumnCount(), reinterpret_cast<LPARAM>(&column));
}

int TListView::ColumnCount() const
{
    const HWND header = ListView_GetHeader(Handle());
    // Columns are counted through the header control; no header window gives 0, and a negative
    // count from the header is clamped to 0.
    return header ? std::max(Header_GetItemCount(header), 0) : 0;
}

int TListView::ColumnWidth(int index) const { return ListView_GetColumnWidth(Handle(), index); }

void TListView::SetColumnWidth(int index, int width) { ListView_SetColumnWidth(Handle(), index, width); }

bool TListView::ShowColumnHeaders() const { return !HasStyle(LVS_NOCOLUMNHEADER); }

void TListView::SetShowColumnHeaders(bool show) { SetStyle(LVS_NOCOLUMNHEADER, !show); }

void TListView::SetLargeImages(HIMAGELIST images) { ListView_SetImageList(Handle(), images, LVSIL_NORMAL); }

void TListView::SetSmallImages(HIMAGELIST images) { ListView_SetImageList(Handle(), images, LVSIL_SMALL); }

bool TListView::RowSelect() const { return HasExStyle(LVS_EX_FULLROWSELECT); }

void TListView::SetRowSelect(bool rowSelect) { SetExStyle(LVS_EX_FULLROWSELECT, rowSelect); }

// ReadOnly is the absence of LVS_EDITLABELS, which the constructor does not set, so a new view
// starts read-only.
bool TListView::ReadOnly() const { return !HasStyle(LVS_EDITLABELS); }

void TListView::SetReadOnly(bool readOnly) { SetStyle(LVS_EDITLABELS, !readOnly); }

bool TListView::HideSelection() const { return !HasStyle(LVS_SHOWSELALWAYS); }

void TListView::SetHideSelection(bool hide) { SetStyle(LVS_SHOWSELALWAYS, !hide); }

// A new view allows multiple selection, since LVS_SINGLESEL is not set at creation.
bool TListView::MultiSelect() const { return !HasStyle(LVS_SINGLESEL); }

void TListView::SetMultiSelect(bool multiSelect) { SetStyle(LVS_SINGLESEL, !multiSelect); }

void TListView::SetSortType(TSortType sortType)
{
    sortType_ = sortType;
    // Switching to text sorting sorts the existing rows at once; other types keep the current
    // order.
    if (sortType_ == TSortType::stText)
        AlphaSort();
}

// LVM_SORTITEMS takes the sort parameter in wParam (here 0) and the compare function in lParam.
void TListView::AlphaSort() { SendMessageA(Handle(), LVM_SORTITEMS, 0, reinterpret_cast<LPARAM>(&CompareCaptions)); }

void TListView::CaptionChanged()
{
    // Called by an item after its caption changes; inside an update block the sort waits for
    // EndUpdate.
    if (sortType_ == TSortType::stText && updateCount_ == 0)
        AlphaSort();
}

int TListView::Count() const { return ListView_GetItemCount(Handle()); }

TListItem* TListView::Item(int index) const
{
    LVITEMA item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    // A negative index or a failed query gives nullptr; otherwise the row's lParam is the pointer
    // InsertAt stored.
    if (index < 0 || !SendMessageA(Handle(), LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item)))
        return nullptr;
    return reinterpret_cast<TListItem*>(item.lParam);
}

int TListView::IndexOf(const TListItem* item) const
{
    LVFINDINFOA find{};
    find.flags = LVFI_PARAM;
    find.lParam = reinterpret_cast<LPARAM>(item);
    // The search starts before row 0 (-1) and matches by lParam, so it returns the row holding
    // this exact pointer, or -1 when none does.
    return static_cast<int>(SendMessageA(Handle(), LVM_FINDITEMA, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&find)));
}

int TListView::SortedPlace(const std::string& caption) const
{
    // After any equal captions, so equal items keep the order they came in.
    int low = 0;
    // Binary search over rows already sorted by caption: with captions a, b, b, c and a new b,
    // middle 2 (b) moves low to 3, middle 3 (c) moves high to 3, so the result is 3.
    int high = Count();
    while (low < high) {
        const int middle = (low + high) / 2;
        if (lstrcmpA(Item(middle)->Caption().c_str(), caption.c_str()) <= 0)
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

TListItem* TListView::InsertAt(int index, const std::string& caption, int imageIndex, void* data)
{
    // The item joins items_ before its row exists so its pointer can be the row's lParam; if the
    // insert fails it is dropped again and EOutOfResources is thrown. The row text points at the
    // item's own caption_.
    auto owned = std::unique_ptr<TListItem>(new TListItem(*this));
    TListItem* created = owned.get();
    created->caption_ = caption;
    created->imageIndex_ = imageIndex;
    created->Data = data;
    items_.push_back(std::move(owned));
    LVITEMA item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = index;
    item.pszText = created->caption_.data();
    item.iImage = imageIndex;
    item.lParam = reinterpret_cast<LPARAM>(created);
    if (SendMessageA(Handle(), LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)) < 0) {
        items_.pop_back();
        throw EOutOfResources("Cannot add an item to the list");
    }
    return created;
}

TListItem* TListView::Add() { return AddItem(""); }

TListItem* TListView::AddItem(const std::string& caption, int imageIndex, void* data)
{
    // With text sorting the item goes to its sorted row; during an update block, or with other
    // sort types, it goes at the end and EndUpdate's sort places it later.
    const int index = sortType_ == TSortType::stText && updateCount_ == 0 ? SortedPlace(caption) : Count();
    return InsertAt(index, caption, imageIndex, data);
}

TListItem* TListView::Insert(int index)
{
    // Out-of-range indexes are clamped: -5 inserts first, 100 on three rows inserts at 3, the end.
    // The blank item has image -1, and no text sort is applied here.
    return InsertAt(std::clamp(index, 0, Count()), "", -1, nullptr);
}

void TListView::Delete(int index) { Delete(Item(index)); }

void TListView::Delete(TListItem* item)
{
    // The row is deleted before the item is freed, since the row holds the item's pointer; a null
    // item does nothing.
    if (!item)
        return;
    const int index = IndexOf(item);
    if (index >= 0)
        SendMessageA(Handle(), LVM_DELETEITEM, index, 0);
    std::erase_if(items_, [item](const std::unique_ptr<TListItem>& owned) { return owned.get() == item; });
}

void TListView::Clear()
{
    // Rows go first, then every item they pointed to.
    SendMessageA(Handle(), LVM_DELETEALLITEMS, 0, 0);
    items_.clear();
}

void TListView::BeginUpdate()
{
    // Calls nest; only the outermost pair suspends and resumes drawing.
    if (updateCount_++ == 0)
        redraw_.Suspend(Handle());
}

void TListView::EndUpdate()
{
    // An EndUpdate with no open BeginUpdate does nothing; the last one sorts if text sorting is
    // on, resumes drawing and repaints.
    if (updateCount_ == 0 || --updateCount_ > 0)
        return;
    if (sortType_ == TSortType::stText)
        AlphaSort();
    redraw_.Resume(Handle());
    Invalidate();
}

TListItem* TListView::Selected() const
{
    // The first selected row from the top; with none selected the search gives -1 and Item yields
    // nullptr.
    return Item(ListView_GetNextItem(Handle(), -1, LVNI_SELECTED));
}

void TListView::SetSelected(TListItem* item)
{
    // Index -1 clears selection on every row first, so at most the given item ends up selected,
    // and it also takes the focus; a null item or one with no row leaves nothing selected.
    ListView_SetItemState(Handle(), -1, 0, LVIS_SELECTED);
    if (!item)
        return;
    const int index = IndexOf(item);
    if (index < 0)
        return;
    ListView_SetItemState(Handle(), index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

int TListView::ItemIndex() const { return ListView_GetNextItem(Handle(), -1, LVNI_SELECTED); }

void TListView::SetItemIndex(int index) { SetSelected(Item(index)); }

int TListView::SelCount() const { return ListView_GetSelectedCount(Handle()); }

TListItem* TListView::FindCaption(const std::string& caption) const
{
    // Linear scan for the first exact, case-sensitive caption match.
    for (int i = 0; i < Count(); ++i) {
        if (TListItem* item = Item(i); item && item->Caption() == caption)
            return item;
    }
    return nullptr;
}

TListItem* TListView::ItemAt(int x, int y) const
{
    LVHITTESTINFO hit{};
    hit.pt = POINT{x, y};
    const int index = ListView_HitTest(Handle(), &hit);
    // Only hits on an item's icon, label or state image count; empty space inside a row gives
    // nullptr.
    return index >= 0 && (hit.flags & LVHT_ONITEM) ? Item(index) : nullptr;
}

void TListView::BeginDrag() { TDragManager::Instance().BeginDrag(this); }

void TListView::DragOver(TControl* source, int x, int y, TDragState state, bool& accept)
{
    // Drops are refused unless OnDragOver sets accept to true.
    accept = false;
    if (OnDragOver)
        OnDragOver(source, x, y, state, accept);
}

void TListView::DragDrop(TControl* source, int x, int y)
{
    if (OnDragDrop)
        OnDragDrop(source, x, y);
}

LRESULT TListView::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // While a drag from this list runs, its mouse and keys belong to the drag.
    if (TDragManager& drag = TDragManager::Instance();
        drag.Source() == this && drag.HandleSourceMessage(this, message, wParam, lParam)) {
        // The control saw the button go down; it must see it come up too.
        const bool buttonUp = message == WM_LBUTTONUP || message == WM_RBUTTONUP;
        return buttonUp ? DefaultHandler(message, wParam, lParam) : 0;
    }
    // Messages the drag manager does not take follow the normal control handling.
    return TControl::WndProc(message, wParam, lParam);
}

TListItem* TListView::FromNotification(int index) const { return index >= 0 ? Item(index) : nullptr; }

// Returns true for the notifications handled here and false to let others handle the rest; result
// is left unchanged.
bool TListView::HandleNotify(NMHDR& header, LRESULT&)
{
    switch (header.code) {
    case LVN_ITEMCHANGED: {
        const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
        TListItem* item = FromNotification(change.iItem);
        // Changes reported for rows without an item, including index -1, are ignored.
        if (!item)
            return true;
        if (OnChange)
            OnChange(item);
        // OnChange fires for every change of an item; OnSelectItem only when the selected bit
        // flips, e.g. old state selected and new state not gives OnSelectItem(item, false).
        if ((change.uChanged & LVIF_STATE) && ((change.uOldState ^ change.uNewState) & LVIS_SELECTED) && OnSelectItem)
            OnSelectItem(item, (change.uNewState & LVIS_SELECTED) != 0);
        return true;
    }
    case LVN_BEGINDRAG:
    case LVN_BEGINRDRAG: {
        const auto& drag = reinterpret_cast<const NMLISTVIEW&>(header);
        // Left and right drags both report the item under the mouse, which may be nullptr, before
        // any automatic drag begins.
        if (OnBeginDrag)
            OnBeginDrag(FromNotification(drag.iItem));
        if (DragModeAutomatic)
            BeginDrag();
        return true;
    }
    default:
        return false;
    }
}
