/*
 * Draws a flat button in its own window class. A button with group index 0 acts when the mouse is
 * released inside it, while a button in a nonzero group latches down on press and releases any
 * sibling of the same group and parent that was down. Within a group only the down button, or
 * every button when none is down, is a tab stop, and the arrow keys move to and press the next
 * focusable button in the group. Paint draws a sunken face when down or pressed, then a glyph from
 * an image list or the caption, and a focus mark.
 */
#include "SpeedButton.h"

#include "Form.h"
#include "GdiHandles.h"

#include <algorithm>

namespace {
// Keeps the DC's font and text colour for the scope.
class TextSettings {
public:
    // The font is selected only when one is given; the destructor puts back each earlier value, so
    // the DC leaves as it came, and copying is deleted so the restore runs once.
    TextSettings(HDC dc, HFONT font, COLORREF colour)
        : dc_(dc), font_(font ? SelectObject(dc, font) : nullptr), colour_(SetTextColor(dc, colour)),
          mode_(SetBkMode(dc, TRANSPARENT))
    {
    }
    ~TextSettings()
    {
        SetBkMode(dc_, mode_);
        SetTextColor(dc_, colour_);
        if (font_)
            SelectObject(dc_, font_);
    }
    TextSettings(const TextSettings&) = delete;
    TextSettings& operator=(const TextSettings&) = delete;

private:
    HDC dc_;
    HGDIOBJ font_;
    COLORREF colour_;
    int mode_;
};
}

TSpeedButton::TSpeedButton(TComponent* owner, TControl* parent, const std::string& caption) : TControl(owner, parent)
{
    // CS_DBLCLKS makes a quick second click arrive as WM_LBUTTONDBLCLK, handled like a press; the
    // redraw flags repaint the whole button on resize.
    CreateHandle(RegisterPlainClass("QuilloSpeedButton", CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW),
                 WS_VISIBLE | WS_TABSTOP, 0, caption);
    SetBounds(0, 0, 23, 22);
}

void TSpeedButton::SetCaption(const std::string& caption)
{
    SetText(caption);
    Invalidate();
}

void TSpeedButton::SetGlyph(HIMAGELIST images, int index)
{
    glyphImages_ = images;
    glyphIndex_ = index;
    Invalidate();
}

void TSpeedButton::SetGroupIndex(int groupIndex)
{
    groupIndex_ = groupIndex;
    // Leaving every group (index 0) also lifts the button; joining a group while down releases the
    // others in it.
    if (groupIndex_ == 0)
        SetDown(false);
    else if (down_)
        ReleaseOthersInGroup();
    UpdateGroupTabStops();
}

void TSpeedButton::SetDown(bool down)
{
    // Only grouped buttons can be down, so SetDown(true) on an ungrouped one is ignored; no
    // OnClick fires here.
    if (groupIndex_ == 0)
        down = false;
    if (down == down_)
        return;
    down_ = down;
    if (down_)
        ReleaseOthersInGroup();
    UpdateGroupTabStops();
    Invalidate();
}

void TSpeedButton::ReleaseOthersInGroup()
{
    if (!Parent())
        return;
    // Only siblings under the same parent count as the group.
    for (TControl* sibling : Parent()->Controls()) {
        auto* button = dynamic_cast<TSpeedButton*>(sibling);
        if (button && button != this && button->groupIndex_ == groupIndex_ && button->down_) {
            button->down_ = false;
            button->Invalidate();
        }
    }
}

std::vector<TSpeedButton*> TSpeedButton::Group() const
{
    // An ungrouped or parentless button is a group of itself; otherwise the group lists, in the
    // parent's control order, every sibling with the same index, this one included.
    if (!Parent() || groupIndex_ == 0)
        return {const_cast<TSpeedButton*>(this)};
    std::vector<TSpeedButton*> group;
    for (TControl* sibling : Parent()->Controls()) {
        auto* button = dynamic_cast<TSpeedButton*>(sibling);
        if (button && button->groupIndex_ == groupIndex_)
            group.push_back(button);
    }
    return group;
}

void TSpeedButton::UpdateGroupTabStops()
{
    const std::vector<TSpeedButton*> group = Group();
    const bool noneDown = std::none_of(group.begin(), group.end(), [](const TSpeedButton* b) { return b->down_; });
    for (TSpeedButton* button : group) {
        // With three buttons and B down only B keeps WS_TABSTOP; with none down all three do, so
        // Tab can still reach the group.
        const bool stop = groupIndex_ == 0 || button->down_ || noneDown;
        const auto style = GetWindowLongPtrA(button->Handle(), GWL_STYLE);
        SetWindowLongPtrA(button->Handle(), GWL_STYLE, stop ? style | WS_TABSTOP : style & ~WS_TABSTOP);
    }
}

void TSpeedButton::PressNextInGroup(bool forward)
{
    const std::vector<TSpeedButton*> group = Group();
    const auto count = static_cast<std::ptrdiff_t>(group.size());
    const auto at = std::find(group.begin(), group.end(), this) - group.begin();
    for (std::ptrdiff_t step = 1; step < count; ++step) {
        // Wraps both ways: three buttons at index 0 going back one step gives ((0-1)%3+3)%3 = 2.
        // Buttons that cannot take the focus are skipped, and if none can, nothing happens.
        TSpeedButton* next = group[static_cast<size_t>(((at + (forward ? step : -step)) % count + count) % count)];
        if (next->CanFocus()) {
            next->SetFocus();
            next->Click();
            return;
        }
    }
}

bool TSpeedButton::HandleKey(WPARAM key, LPARAM data)
{
    // Bit 30 of the key data is set on auto-repeat, so holding Space clicks once.
    constexpr LPARAM repeated = LPARAM{1} << 30;
    switch (key) {
    case VK_SPACE:
        if (!(data & repeated))
            Click();
        return true;
    case VK_RIGHT:
    case VK_DOWN:
    case VK_LEFT:
    case VK_UP:
        // An ungrouped button leaves the arrows to the default handling.
        if (groupIndex_ == 0)
            return false;
        PressNextInGroup(key == VK_RIGHT || key == VK_DOWN);
        return true;
    default:
        return false;
    }
}

void TSpeedButton::Click()
{
    // Disabled buttons ignore clicks from mouse and keyboard; a grouped button latches down before
    // OnClick runs.
    if (!Handle() || !IsWindowEnabled(Handle()))
        return;
    if (groupIndex_ != 0)
        SetDown(true);
    if (OnClick)
        OnClick();
}

LRESULT TSpeedButton::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        // Returning 1 skips erasing, since Paint fills the whole face itself.
        return 1;
    // The button handles the mouse itself, so the focus stays where it was.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // An ungrouped button captures the mouse and acts only on release; a grouped one acts at
        // once on the press.
        if (groupIndex_ == 0) {
            pressed_ = true;
            SetCapture(Handle());
            Invalidate();
        } else {
            Click();
        }
        return 0;
    case WM_LBUTTONUP:
        if (pressed_) {
            pressed_ = false;
            ReleaseCapture();
            Invalidate();
            // The coordinates are read as signed, so a captured release left of or above the
            // button is negative and falls outside.
            const POINT point{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            const RECT client = ClientRect();
            if (PtInRect(&client, point))
                Click();
        }
        return 0;
    // Losing the capture elsewhere cancels the press without a click.
    case WM_CAPTURECHANGED:
        if (pressed_) {
            pressed_ = false;
            Invalidate();
        }
        break;
    case WM_ENABLE:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        Invalidate();
        break;
    case WM_GETDLGCODE:
        // Grouped buttons ask for the arrow keys so dialog navigation does not take them.
        return groupIndex_ != 0 ? DLGC_WANTARROWS : 0;
    case WM_KEYDOWN:
        if (HandleKey(wParam, lParam))
            return 0;
        break;
    default:
        break;
    }
    return TControl::WndProc(message, wParam, lParam);
}

void TSpeedButton::Paint()
{
    PaintDC dc(Handle());
    RECT client = ClientRect();
    const bool sunken = down_ || pressed_;
    // A latched button is filled lighter; one only held by the mouse keeps the normal face.
    FillRect(dc.Get(), &client, GetSysColorBrush(sunken && !pressed_ ? COLOR_3DLIGHT : COLOR_BTNFACE));
    DrawEdge(dc.Get(), &client, sunken ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
    // Content shifts one pixel right and down while sunken.
    const int shift = sunken ? 1 : 0;
    if (glyphImages_ && glyphIndex_ >= 0) {
        int width = 0;
        int height = 0;
        ImageList_GetIconSize(glyphImages_, &width, &height);
        const int x = (client.right - width) / 2 + shift;
        const int y = (client.bottom - height) / 2 + shift;
        ImageList_Draw(glyphImages_, glyphIndex_, dc.Get(), x, y, ILD_TRANSPARENT);
    } else {
        PaintCaption(dc.Get(), client, shift);
    }
    // Only the keyboard gives the button the focus; the mark shows where Space acts.
    if (GetFocus() == Handle()) {
        InflateRect(&client, -3, -3);
        DrawFocusRect(dc.Get(), &client);
    }
}

void TSpeedButton::PaintCaption(HDC dc, RECT client, int shift)
{
    const bool enabled = IsWindowEnabled(Handle()) != FALSE;
    const std::string caption = Caption();
    // The parent form's font is used when there is one, otherwise the default font; the text is
    // grey when the button is disabled.
    const TextSettings text(dc, ParentForm() ? ParentForm()->Font() : TForm::DefaultFont(),
                            GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    OffsetRect(&client, shift, shift);
    DrawTextA(dc, caption.c_str(), static_cast<int>(caption.size()), &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
