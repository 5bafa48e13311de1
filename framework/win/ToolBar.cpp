/*
 * Wraps a Win32 toolbar common control. TToolBar creates the control and adds buttons in order,
 * giving each a command id taken from its index. It keeps one TToolButton per entry, and each
 * button pushes its image, enabled, visible and pressed state to the control by that command id.
 * The control's WM_COMMAND and WM_NOTIFY messages go to a hidden message-only sink window rather
 * than to the form. The sink's procedure finds the bar through the window's user data and routes
 * clicks, drop-downs, hot-item changes and tooltip requests back to the bar and its buttons.
 * BuildToolButtons fills a bar from a table of specs, resolving drop-down menus and click handlers
 * by name.
 */
#include "ToolBar.h"

#include "Application.h"
#include "Exceptions.h"

namespace {
// Button command ids, per bar.
constexpr int FirstButtonCommand = 100;
// For a separator the toolbar reads iBitmap as the gap width in pixels, so this is the 8-pixel gap
// AddButton gives every separator.
constexpr int SeparatorWidth = 8;
// One window class for the sinks of all bars in the module; RegisterNotifySinkClass registers it
// at most once.
const char* const NotifySinkClassName = "QuilloToolBarNotify";

// Registers the class only when GetClassInfoExA cannot find it already, so the second and later
// bars reuse the class the first one registered; a failed registration throws EOutOfResources.
void RegisterNotifySinkClass(WNDPROC procedure)
{
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExA(GetModuleHandleA(nullptr), NotifySinkClassName, &existing))
        return;
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = NotifySinkClassName;
    if (!RegisterClassExA(&windowClass))
        throw EOutOfResources("Cannot register the window class");
}

// A negative image index means no image: -1 becomes I_IMAGENONE, so the button draws no bitmap,
// while 0 and up pass through as image-list indexes.
int BitmapIndex(int imageIndex) { return imageIndex >= 0 ? imageIndex : I_IMAGENONE; }
}

// --- TToolButton -------------------------------------------------------------

TToolButton::TToolButton(TComponent* owner, TToolBar& bar, TToolButtonStyle style, int index, int command)
    : TComponent(owner), bar_(bar), style_(style), index_(index), command_(command)
{
}

// A separator's iBitmap holds its width, so changing its image would change its gap; it is
// skipped. Like the other setters, an unchanged value sends no message to the control.
void TToolButton::SetImageIndex(int imageIndex)
{
    if (imageIndex == imageIndex_ || style_ == TToolButtonStyle::tbsSeparator)
        return;
    imageIndex_ = imageIndex;
    SendMessageA(bar_.Handle(), TB_CHANGEBITMAP, static_cast<WPARAM>(command_), BitmapIndex(imageIndex));
}

void TToolButton::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    // The control addresses buttons by command id, not by position, so these calls stay correct as
    // long as command_ is unique within the bar.
    SendMessageA(bar_.Handle(), TB_ENABLEBUTTON, static_cast<WPARAM>(command_), MAKELPARAM(enabled ? TRUE : FALSE, 0));
}

void TToolButton::SetVisible(bool visible)
{
    if (visible == visible_)
        return;
    visible_ = visible;
    // TB_HIDEBUTTON takes a hide flag, so the value is inverted: visible true sends FALSE.
    SendMessageA(bar_.Handle(), TB_HIDEBUTTON, static_cast<WPARAM>(command_), MAKELPARAM(visible ? FALSE : TRUE, 0));
}

void TToolButton::SetDown(bool down)
{
    if (down == down_)
        return;
    down_ = down;
    SendMessageA(bar_.Handle(), TB_PRESSBUTTON, static_cast<WPARAM>(command_), MAKELPARAM(down ? TRUE : FALSE, 0));
}

// Reached from NotifySinkProc on WM_COMMAND; a button whose destruction has begun ignores the
// click.
void TToolButton::Click()
{
    if (OnClick && !IsDestroying())
        OnClick(this);
}

// Gives the button's rectangle in the bar's client coordinates, or all zeros if the control cannot
// find the command id.
RECT TToolButton::BoundsRect() const
{
    RECT rect{};
    SendMessageA(bar_.Handle(), TB_GETRECT, static_cast<WPARAM>(command_), reinterpret_cast<LPARAM>(&rect));
    return rect;
}

// Returns false when no DropdownMenu is set. Otherwise it shows the menu at the button's
// bottom-left corner, turned into screen coordinates, and returns true once Popup returns.
bool TToolButton::CheckMenuDropdown()
{
    if (!DropdownMenu)
        return false;
    const RECT bounds = BoundsRect();
    const POINT below = bar_.ClientToScreen(POINT{bounds.left, bounds.bottom});
    // The button looks pressed while its menu is open, and as before after.
    const HWND bar = bar_.Handle();
    const WPARAM command = static_cast<WPARAM>(command_);
    const bool down = down_;
    SendMessageA(bar, TB_PRESSBUTTON, command, MAKELPARAM(TRUE, 0));
    // The destructor restores the pressed state saved in down before the menu opened, so it runs
    // on return and also if Popup throws. It sends the message directly and leaves down_
    // untouched.
    struct Release {
        HWND bar;
        WPARAM command;
        bool down;
        ~Release() { SendMessageA(bar, TB_PRESSBUTTON, command, MAKELPARAM(down ? TRUE : FALSE, 0)); }
    } release{bar, command, down};
    // The button's tooltip would stand over the menu's first entries: it
    // goes when the menu opens and stays away until the menu is closed.
    struct QuietTooltip {
        HWND tips;
        // Declared after release, so it is destroyed first: the tooltip is turned back on before
        // the button is released.
        explicit QuietTooltip(HWND bar) : tips(reinterpret_cast<HWND>(SendMessageA(bar, TB_GETTOOLTIPS, 0, 0)))
        {
            if (tips) {
                SendMessageA(tips, TTM_POP, 0, 0);
                SendMessageA(tips, TTM_ACTIVATE, FALSE, 0);
            }
        }
        ~QuietTooltip()
        {
            // IsWindow guards against a tooltip handle that no longer names a window when the menu
            // closes.
            if (tips && IsWindow(tips))
                SendMessageA(tips, TTM_ACTIVATE, TRUE, 0);
        }
        // Copying is deleted so that only one destructor can reactivate the tooltip.
        QuietTooltip(const QuietTooltip&) = delete;
        QuietTooltip& operator=(const QuietTooltip&) = delete;
    } quiet{bar};
    // Records the bar as the menu's PopupComponent before it is shown.
    DropdownMenu->PopupComponent = &bar_;
    DropdownMenu->Popup(below.x, below.y);
    return true;
}

// --- TToolBar ----------------------------------------------------------------

TToolBar::TToolBar(TComponent* owner, TControl* parent) : TControl(owner, parent)
{
    // The toolbar class belongs to the bar classes of the common controls, which must be
    // initialised before CreateHandle asks for TOOLBARCLASSNAMEA.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    RegisterNotifySinkClass(&TToolBar::NotifySinkProc);
    // The form lays the bar out, so the control must not move or size itself.
    CreateHandle(TOOLBARCLASSNAMEA,
                 WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NOPARENTALIGN |
                     CCS_NORESIZE | CCS_NODIVIDER,
                 0);
    const HWND bar = Handle();
    // The control needs the TBBUTTON size before any button is added through TB_ADDBUTTONSA.
    SendMessageA(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // TBSTYLE_EX_DRAWDDARROWS gives BTNS_DROPDOWN buttons a separate arrow part, and a click on
    // the arrow sends TBN_DROPDOWN, which HandleBarNotify handles.
    SendMessageA(bar, TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
    SendMessageA(bar, TB_SETBITMAPSIZE, 0, MAKELPARAM(16, 16));
    SendMessageA(bar, TB_SETBUTTONSIZE, 0, MAKELPARAM(buttonWidth_, buttonHeight_));
    // HWND_MESSAGE makes the sink a message-only window that is never shown; it exists only to
    // receive the bar's notifications.
    sink_ = CreateWindowExA(0, NotifySinkClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            GetModuleHandleA(nullptr), nullptr);
    if (!sink_)
        throw EOutOfResources("Error creating window");
    // The user data must point at this bar before the control is told to report to the sink, since
    // NotifySinkProc finds the bar only through it.
    SetWindowLongPtrA(sink_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // From here on, the toolbar sends WM_COMMAND and WM_NOTIFY to the sink instead of to its
    // parent window.
    SendMessageA(bar, TB_SETPARENT, reinterpret_cast<WPARAM>(sink_), 0);
    // Only the height is set here, 4 pixels more than a button; the width is left at 0 for the
    // form's layout.
    SetBounds(0, 0, 0, buttonHeight_ + 4);
}

TToolBar::~TToolBar()
{
    // The bar may still report to the sink while it goes.
    DestroyHandle();
    // Clearing the user data before DestroyWindow means any message the sink gets while it is
    // destroyed finds no bar and goes to DefWindowProcA.
    SetWindowLongPtrA(sink_, GWLP_USERDATA, 0);
    DestroyWindow(sink_);
}

TToolButton& TToolBar::Buttons(int index) const
{
    // Valid indexes run from 0 to ButtonCount() - 1; anything else throws Exception.
    if (index < 0 || index >= ButtonCount())
        throw Exception("Tool button index out of bounds");
    return *buttons_[static_cast<size_t>(index)];
}

TToolButton* TToolBar::FindButton(int command) const
{
    // Command ids are FirstButtonCommand plus the index, so command 103 gives index 3, and ids
    // below 100 or past the last button give nullptr. This holds because buttons are only ever
    // appended.
    const int index = command - FirstButtonCommand;
    return index >= 0 && index < ButtonCount() ? buttons_[static_cast<size_t>(index)].get() : nullptr;
}

TToolButton& TToolBar::AddButton(const std::string& name, TToolButtonStyle style, int imageIndex)
{
    const int index = ButtonCount();
    // The index is the count before adding and the command is 100 + index: the third button gets
    // index 2 and command 102. The TToolButton gets the bar's Owner as its component owner, but
    // the bar's vector holds it.
    std::unique_ptr<TToolButton> button(new TToolButton(Owner(), *this, style, index, FirstButtonCommand + index));
    button->SetName(name);
    TBBUTTON entry{};
    if (style == TToolButtonStyle::tbsSeparator) {
        entry.iBitmap = SeparatorWidth;
        entry.fsStyle = BTNS_SEP;
    } else {
        // The field is set directly rather than through SetImageIndex, since the control has no
        // entry for this command yet.
        button->imageIndex_ = imageIndex;
        entry.iBitmap = BitmapIndex(imageIndex);
        entry.fsStyle = style == TToolButtonStyle::tbsDropDown ? BTNS_DROPDOWN : BTNS_BUTTON;
    }
    entry.idCommand = button->command_;
    entry.fsState = TBSTATE_ENABLED;
    // -1 gives the button no text label; its tooltip text is asked for later through
    // TTN_GETDISPINFO.
    entry.iString = -1;
    // The button is pushed only after the control accepts the entry. If TB_ADDBUTTONSA fails, the
    // unique_ptr destroys the new button and the vector is unchanged.
    if (!SendMessageA(Handle(), TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&entry)))
        throw EOutOfResources("Cannot add a tool button");
    buttons_.push_back(std::move(button));
    SendMessageA(Handle(), TB_AUTOSIZE, 0, 0);
    return *buttons_.back();
}

void TToolBar::SetImages(HIMAGELIST images)
{
    images_ = images;
    if (images) {
        // If ImageList_GetIconSize fails, the 16x16 defaults are used. A null list changes only
        // the image list and leaves the bitmap size as it was.
        int width = 16;
        int height = 16;
        ImageList_GetIconSize(images, &width, &height);
        SendMessageA(Handle(), TB_SETBITMAPSIZE, 0, MAKELPARAM(width, height));
    }
    SendMessageA(Handle(), TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
    // A new bitmap size resets the button size.
    SetButtonSize(buttonWidth_, buttonHeight_);
}

void TToolBar::SetHotImages(HIMAGELIST images)
{
    // Hot images are drawn for the button under the mouse; Invalidate repaints the bar with them.
    hotImages_ = images;
    SendMessageA(Handle(), TB_SETHOTIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
    Invalidate();
}

void TToolBar::SetButtonSize(int width, int height)
{
    // The size is stored so that SetImages can apply it again after a bitmap size change.
    buttonWidth_ = width;
    buttonHeight_ = height;
    SendMessageA(Handle(), TB_SETBUTTONSIZE, 0, MAKELPARAM(width, height));
    SendMessageA(Handle(), TB_AUTOSIZE, 0, 0);
    Invalidate();
}

LRESULT TToolBar::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The bar's own tooltip asks the bar for its texts.
    if (message == WM_NOTIFY && lParam) {
        auto& header = *reinterpret_cast<NMHDR*>(lParam);
        // Only notifications from the bar's own tooltip window are handled, and only text requests
        // among them; everything else goes to TControl::WndProc.
        if (header.hwndFrom == reinterpret_cast<HWND>(SendMessageA(Handle(), TB_GETTOOLTIPS, 0, 0)) &&
            HandleTooltipText(header))
            return 0;
    }
    return TControl::WndProc(message, wParam, lParam);
}

bool TToolBar::HandleTooltipText(NMHDR& header)
{
    if (header.code != TTN_GETDISPINFOA && header.code != TTN_GETDISPINFOW)
        return false;
    // idFrom is the button's command id, so FindButton maps it back to the button; an unknown id
    // gets an empty text.
    const TToolButton* button = FindButton(static_cast<int>(header.idFrom));
    // The text is kept in a member because the control reads lpszText after this returns. The
    // pointer stays valid until the next request overwrites it.
    tipText_ = button ? button->Hint : std::string();
    if (header.code == TTN_GETDISPINFOA) {
        auto& info = reinterpret_cast<NMTTDISPINFOA&>(header);
        info.hinst = nullptr;
        info.lpszText = tipText_.data();
        return true;
    }
    // Passing -1 makes the length count the terminator: "Save" gives 5 wide characters. If the
    // conversion fails, a single L'\0' gives an empty text.
    const int length = MultiByteToWideChar(CP_ACP, 0, tipText_.c_str(), -1, nullptr, 0);
    tipWideText_.assign(static_cast<size_t>(length > 0 ? length : 1), L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_ACP, 0, tipText_.c_str(), -1, tipWideText_.data(), length);
    auto& info = reinterpret_cast<NMTTDISPINFOW&>(header);
    info.hinst = nullptr;
    info.lpszText = tipWideText_.data();
    return true;
}

bool TToolBar::HandleBarNotify(NMHDR& header, LRESULT& result)
{
    switch (header.code) {
    case TBN_DROPDOWN: {
        const auto& info = reinterpret_cast<const NMTOOLBARA&>(header);
        if (TToolButton* button = FindButton(info.iItem))
            button->CheckMenuDropdown();
        // TBDDRET_DEFAULT is returned even when no button matches or the button has no menu.
        result = TBDDRET_DEFAULT;
        return true;
    }
    case TBN_HOTITEMCHANGE: {
        const auto& info = reinterpret_cast<const NMTBHOTITEM&>(header);
        // HICF_LEAVING means the mouse left the bar, so the hint is cleared rather than set from
        // idNew.
        const TToolButton* button = (info.dwFlags & HICF_LEAVING) ? nullptr : FindButton(info.idNew);
        // The bar's own hint follows the button under the mouse, so whatever
        // asks the control under the mouse for its hint gets the button's.
        Hint = button ? button->Hint : std::string();
        Application.SetHint(Hint);
        result = 0;
        return true;
    }
    case TTN_GETDISPINFOA:
    case TTN_GETDISPINFOW:
        // If HandleTooltipText returns false, this result is unused and the sink falls through to
        // DefWindowProcA.
        result = 0;
        return HandleTooltipText(header);
    default:
        return false;
    }
}

LRESULT CALLBACK TToolBar::NotifySinkProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* bar = reinterpret_cast<TToolBar*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    // A bar that is being destroyed is treated as absent, so its messages get only default
    // handling.
    if (bar && bar->IsDestroying())
        bar = nullptr;
    if (bar && message == WM_COMMAND) {
        return GuardedCall(
            [&] {
                // LOWORD(wParam) carries the command id of the clicked button; a command that is
                // not a button's id is ignored.
                if (TToolButton* button = bar->FindButton(LOWORD(wParam)))
                    button->Click();
                return LRESULT{0};
            },
            LRESULT{0});
    }
    if (bar && message == WM_NOTIFY && lParam) {
        LRESULT result = 0;
        // When HandleBarNotify declines, or GuardedCall yields its fallback false, the
        // notification reaches DefWindowProcA.
        if (GuardedCall([&] { return bar->HandleBarNotify(*reinterpret_cast<NMHDR*>(lParam), result); }, false))
            return result;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void BuildToolButtons(TToolBar& bar, std::span<const ToolButtonSpec> buttons, const THandlerResolver& resolveHandler)
{
    // Each row is checked before it is added, so an exception thrown for a later row leaves the
    // earlier rows' buttons on the bar.
    for (const ToolButtonSpec& row : buttons) {
        // An empty name skips the check for a taken name, and a bar with no Owner skips it too.
        if (*row.name && bar.Owner() && bar.Owner()->FindComponent(row.name))
            throw Exception(std::string("Tool button ") + row.name + ": the name is taken");
        TPopupMenu* dropDown = nullptr;
        if (*row.dropDownMenu) {
            // A named drop-down must resolve to a TPopupMenu among the owner's components; without
            // an owner it can never resolve, so the row throws.
            dropDown = bar.Owner() ? dynamic_cast<TPopupMenu*>(bar.Owner()->FindComponent(row.dropDownMenu)) : nullptr;
            if (!dropDown)
                throw Exception(std::string("Tool button ") + row.name + ": no popup menu named " + row.dropDownMenu);
        }
        // A separator flag wins over the drop-down flag; with neither flag the row is a plain
        // button.
        const TToolButtonStyle style = (row.flags & tbSeparator)  ? TToolButtonStyle::tbsSeparator
                                       : (row.flags & tbDropDown) ? TToolButtonStyle::tbsDropDown
                                                                   : TToolButtonStyle::tbsButton;
        TToolButton& button = bar.AddButton(row.name, style, row.imageIndex);
        button.Hint = row.hint;
        button.DropdownMenu = dropDown;
        button.SetEnabled((row.flags & tbDisabled) == 0);
        // A handler is looked up only when the row names one and a resolver was given; otherwise
        // OnClick stays unset.
        if (*row.handler && resolveHandler)
            button.OnClick = resolveHandler(row.handler);
    }
}
