/*
 * Hosts tabbed pages on a tab control: each sheet registers with its page control when built and
 * unregisters when destroyed, and pages_ keeps the same order as the tabs. activeIndex_ tracks the
 * visible page. Changes made from code go through SetActivePageIndex, while user clicks arrive as
 * TCN_SELCHANGING and TCN_SELCHANGE, and both paths end in ShowActivePage. Every page is sized to
 * the tab control's display area, recomputed on resize and when a tab's text changes.
 */
#include "PageControl.h"

#include "TabOrder.h"

#include <commctrl.h>

#include <algorithm>

// --- Sheet ------------------------------------------------------------------

TTabSheet::TTabSheet(TComponent* owner, TPageControl* pageControl, const std::string& caption)
    : TCustomPanel(owner, pageControl, 0), pageControl_(pageControl), caption_(caption)
{
    // The sheet registers once its panel base is built; the first sheet added becomes active.
    pageControl_->AddPage(this);
}

TTabSheet::~TTabSheet()
{
    // Unregisters only while the sheet's parent is still its page control.
    if (pageControl_ && Parent() == pageControl_)
        pageControl_->RemovePage(this);
}

int TTabSheet::PageIndex() const
{
    const auto& pages = pageControl_->pages_;
    const auto found = std::find(pages.begin(), pages.end(), this);
    // The position in pages_ equals the tab index; -1 when the sheet is not listed.
    return found == pages.end() ? -1 : static_cast<int>(found - pages.begin());
}

void TTabSheet::SetCaption(const std::string& caption)
{
    caption_ = caption;
    pageControl_->UpdateTab(PageIndex());
}

// --- Page control -----------------------------------------------------------

TPageControl::TPageControl(TComponent* owner, TControl* parent) : TControl(owner, parent)
{
    // The pages are the tab control's children; Tab walks into them.
    CreateHandle(WC_TABCONTROLA, WS_VISIBLE | WS_TABSTOP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, WS_EX_CONTROLPARENT);
    SetBounds(0, 0, 289, 193);
}

TTabSheet* TPageControl::Pages(int index) const
{
    // Out-of-range indexes, including -1, give nullptr.
    return index >= 0 && index < PageCount() ? pages_[static_cast<size_t>(index)] : nullptr;
}

void TPageControl::AddPage(TTabSheet* page)
{
    pages_.push_back(page);
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    std::string caption = page->Caption();
    item.pszText = caption.data();
    // The tab goes at the end so tab index and pages_ index stay equal; caption is a mutable copy
    // for TCITEMA.
    SendMessageA(Handle(), TCM_INSERTITEMA, pages_.size() - 1, reinterpret_cast<LPARAM>(&item));
    PlacePages();
    if (activeIndex_ < 0)
        SetActivePageIndex(0);
}

void TPageControl::RemovePage(TTabSheet* page)
{
    const int index = page->PageIndex();
    if (index < 0)
        return;
    pages_.erase(pages_.begin() + index);
    if (Handle())
        SendMessageA(Handle(), TCM_DELETEITEM, index, 0);
    // The active page's removal moves to the page now at the same index, or the new last one:
    // removing active index 2 of three leaves index 1 active, and no OnShow or OnChange fires.
    // Removing a page before the active one shifts the index down by one.
    if (index == activeIndex_) {
        // Quietly: pages go away while their form is being taken down, when
        // no handler may run any more.
        activeIndex_ = pages_.empty() ? -1 : std::min(index, PageCount() - 1);
        if (TTabSheet* shown = Pages(activeIndex_); shown && Handle()) {
            SendMessageA(Handle(), TCM_SETCURSEL, activeIndex_, 0);
            ShowWindow(shown->Handle(), SW_SHOWNA);
        }
    } else if (index < activeIndex_) {
        --activeIndex_;
    }
}

void TPageControl::UpdateTab(int index)
{
    if (index < 0)
        return;
    TCITEMA item{};
    item.mask = TCIF_TEXT;
    std::string caption = pages_[static_cast<size_t>(index)]->Caption();
    item.pszText = caption.data();
    SendMessageA(Handle(), TCM_SETITEMA, index, reinterpret_cast<LPARAM>(&item));
    PlacePages(); // a longer caption may wrap the tabs to another row
}

void TPageControl::SetActivePageIndex(int index)
{
    // Out-of-range indexes and the page already active are ignored; OnChanging and OnChange do not
    // fire.
    if (index < 0 || index >= PageCount() || index == activeIndex_)
        return;
    const int previous = activeIndex_;
    activeIndex_ = index;
    SendMessageA(Handle(), TCM_SETCURSEL, index, 0);
    ShowActivePage(previous);
}

void TPageControl::SetActivePage(TTabSheet* page)
{
    if (page && page->PageControl() == this)
        SetActivePageIndex(page->PageIndex());
}

void TPageControl::SelectNextPage(bool forward)
{
    if (PageCount() < 2 || !AllowChange())
        return;
    const int count = PageCount();
    // Adding count-1 steps back modulo count: with 4 pages at index 0, backward gives (0+3)%4 = 3,
    // the last page.
    SetActivePageIndex((activeIndex_ + (forward ? 1 : count - 1)) % count);
    if (OnChange)
        OnChange();
}

void TPageControl::SelectNextPageByKey(bool forward)
{
    const HWND focus = GetFocus();
    // The focus is noted before the switch; if it was inside the old page and went hidden with it,
    // it moves to the new page's first tab stop or to the tab strip.
    const bool inPage = focus && IsChild(Handle(), focus);
    SelectNextPage(forward);
    if (!inPage || IsWindowVisible(focus))
        return;
    const TTabSheet* page = ActivePage();
    const HWND first = page ? FirstTabStopIn(page->Handle()) : nullptr;
    ::SetFocus(first ? first : Handle());
}

bool TPageControl::AllowChange()
{
    bool allow = true;
    if (OnChanging)
        OnChanging(allow);
    return allow;
}

void TPageControl::ShowActivePage(int previous)
{
    // The new page is raised and shown before the old one is hidden, and the handlers run only
    // after both windows are settled; Realign lays out the page's controls for its current size.
    TTabSheet* shown = Pages(activeIndex_);
    TTabSheet* hidden = Pages(previous);
    if (shown) {
        SetWindowPos(shown->Handle(), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        shown->Realign();
    }
    if (hidden && hidden != shown)
        ShowWindow(hidden->Handle(), SW_HIDE);
    if (hidden && hidden != shown && hidden->OnHide)
        hidden->OnHide();
    if (shown && shown->OnShow)
        shown->OnShow();
}

void TPageControl::PlacePages()
{
    RECT display = ClientRect();
    // TCM_ADJUSTRECT with FALSE shrinks the client rectangle to the display area beside the tabs.
    SendMessageA(Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&display));
    for (TTabSheet* page : pages_)
        page->SetBounds(display.left, display.top, display.right - display.left, display.bottom - display.top);
}

LRESULT TPageControl::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_SIZE)
        PlacePages();
    return TControl::WndProc(message, wParam, lParam);
}

bool TPageControl::HandleNotify(NMHDR& header, LRESULT& result)
{
    switch (header.code) {
    case TCN_SELCHANGING:
        // TRUE in result stops the switch when OnChanging refuses it.
        result = AllowChange() ? FALSE : TRUE;
        return true;
    case TCN_SELCHANGE: {
        const auto selected = static_cast<int>(SendMessageA(Handle(), TCM_GETCURSEL, 0, 0));
        if (selected != activeIndex_ && selected >= 0) {
            const int previous = activeIndex_;
            activeIndex_ = selected;
            ShowActivePage(previous);
        }
        // OnChange fires even when the selected index did not move.
        if (OnChange)
            OnChange();
        return true;
    }
    default:
        return false;
    }
}
