/*
 * Wraps Win32 windows in TControl objects. Each control subclasses its window by swapping in
 * StaticWndProc, and records itself in a process-wide table so that messages find their control.
 * The previous procedure comes back when the handle is dropped or replaced. Messages run
 * StaticWndProc, then WndProc, then the mouse, key, command, notify and context-menu handlers, and
 * end in the saved procedure through DefaultHandler. A parent's WM_COMMAND and WM_NOTIFY are
 * reflected to the child control that sent them. Controls keep parent and child links, which drive
 * the docking layout in Realign and the unlinking a destroyed control does before its window goes.
 */
#include "Control.h"

#include "Application.h"
#include "Cursors.h"
#include "DragManager.h"
#include "Exceptions.h"
#include "Form.h"
#include "Menus.h"

#include <algorithm>
#include <unordered_map>
#include <windowsx.h>

namespace {
// Set on each adopted window and removed when the window is released, so the window itself names
// its control; lookups in this file go through the table instead.
const char* const ControlProperty = "QuilloControl";

// The control behind each window of this process. Reading a window property
// costs a round trip to the Wine server (about 30 microseconds), which every
// message and every reflected notification would pay; the table costs
// nothing. The property stays for anyone who looks at the window itself.
std::unordered_map<HWND, TControl*>& ControlTable()
{
    // Built on first use. Entries are erased in DestroyHandle, ReplaceHandle and on WM_NCDESTROY,
    // so a later window that gets the same handle value does not find a freed control.
    static std::unordered_map<HWND, TControl*> table;
    return table;
}

// Realign carves the client area in this order: top children first, then bottom, left and right,
// and client last, so it gets whatever rectangle is left. Within a pass, children go in the order
// they were added.
constexpr TAlign LayoutOrder[] = {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight,
                                  TAlign::alClient};

int RectWidth(const RECT& rect) { return rect.right - rect.left; }
int RectHeight(const RECT& rect) { return rect.bottom - rect.top; }
}

// The wParam of a mouse message carries no Alt bit, so Alt is read from the keyboard state, where
// the high bit 0x8000 means down.
TShiftState ShiftStateFromMouseKeys(WPARAM keys)
{
    TShiftState state = 0;
    if (keys & MK_SHIFT)
        state |= ssShift;
    if (keys & MK_CONTROL)
        state |= ssCtrl;
    if (keys & MK_LBUTTON)
        state |= ssLeft;
    if (keys & MK_RBUTTON)
        state |= ssRight;
    if (keys & MK_MBUTTON)
        state |= ssMiddle;
    if (GetKeyState(VK_MENU) & 0x8000)
        state |= ssAlt;
    return state;
}

// WM_SETREDRAW TRUE sets WS_VISIBLE through the default procedure, so the visibility before
// suspending is remembered for Resume.
void TRedrawSuspension::Suspend(HWND window)
{
    shownBefore_ = (GetWindowLongPtrA(window, GWL_STYLE) & WS_VISIBLE) != 0;
    SendMessageA(window, WM_SETREDRAW, FALSE, 0);
}

void TRedrawSuspension::Resume(HWND window)
{
    SendMessageA(window, WM_SETREDRAW, TRUE, 0);
    // A window that was hidden before the suspension would otherwise come back shown; only the
    // style bit is cleared, with no repaint.
    if (!shownBefore_)
        SetWindowLongPtrA(window, GWL_STYLE, GetWindowLongPtrA(window, GWL_STYLE) & ~WS_VISIBLE);
}

// The class is registered once per module; if a class of this name exists, the name is returned
// unchanged. background is a system colour index, passed as index plus one as Win32 requires
// (COLOR_WINDOW, 5, becomes brush value 6); a negative index gives no background brush.
const char* RegisterPlainClass(const char* name, UINT style, int background)
{
    WNDCLASSEXA existing{};
    existing.cbSize = sizeof existing;
    if (GetClassInfoExA(GetModuleHandleA(nullptr), name, &existing))
        return name;
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = style;
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.hbrBackground = background < 0 ? nullptr : reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(background + 1));
    windowClass.lpszClassName = name;
    RegisterClassExA(&windowClass);
    return name;
}

// Only links into the parent's child list; the window is made later by CreateHandle.
TControl::TControl(TComponent* owner, TControl* parent) : TComponent(owner), parent_(parent)
{
    if (parent_)
        parent_->AddChild(this);
}

// Destroying runs first, then the form hears of it unless this is the form. Children are only
// unlinked, not freed, so their own destructors do not call RemoveChild on this object. The window
// goes last.
TControl::~TControl()
{
    Destroying();
    if (TForm* form = ParentForm(); form && form != this)
        form->ControlDestroying(this);
    for (TControl* child : children_)
        child->parent_ = nullptr;
    if (parent_)
        parent_->RemoveChild(this);
    DestroyHandle();
}

void TControl::DestructionStarted()
{
    // Works on a copy so that a child changing this list during Destroying does not upset the
    // loop.
    const std::vector<TControl*> children = children_;
    for (TControl* child : children)
        child->Destroying();
    DragManager().ForgetControl(this);
}

void TControl::AddChild(TControl* child) { children_.push_back(child); }

void TControl::RemoveChild(TControl* child) { std::erase(children_, child); }

// WS_CHILD is added only when the parent already has a window; otherwise the window is top-level.
void TControl::CreateHandle(const char* className, DWORD style, DWORD exStyle, const std::string& text)
{
    HWND parentWindow = parent_ ? parent_->Handle() : nullptr;
    if (parentWindow)
        style |= WS_CHILD;
    // Made at zero size at the origin; SetBounds or the parent's Realign places it.
    HWND window = CreateWindowExA(exStyle, className, text.c_str(), style, 0, 0, 0, 0, parentWindow, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    if (!window)
        throw EOutOfResources("Error creating window");
    AdoptHandle(window);
    if (parentWindow)
        SendMessageA(window, WM_SETFONT, SendMessageA(parentWindow, WM_GETFONT, 0, 0), FALSE);
}

// The property and the table entry are set before the procedure is swapped, so the first message
// into StaticWndProc already finds this control. The previous procedure is kept for DefaultHandler
// and for the release.
void TControl::AdoptHandle(HWND window)
{
    handle_ = window;
    SetPropA(window, ControlProperty, this);
    ControlTable()[window] = this;
    previousProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TControl::StaticWndProc)));
}

// handle_ is cleared and the original procedure is restored before DestroyWindow, so the
// destruction messages reach the original procedure and not this half-destroyed control. A second
// call returns at once.
void TControl::DestroyHandle()
{
    if (!handle_)
        return;
    HWND window = handle_;
    handle_ = nullptr;
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousProc_));
    RemovePropA(window, ControlProperty);
    ControlTable().erase(window);
    DestroyWindow(window);
}

// The old window is unhooked but not destroyed; it is returned for the caller to dispose of.
HWND TControl::ReplaceHandle(HWND window)
{
    HWND old = handle_;
    if (old) {
        handle_ = nullptr;
        SetWindowLongPtrA(old, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previousProc_));
        RemovePropA(old, ControlProperty);
        ControlTable().erase(old);
    }
    AdoptHandle(window);
    return old;
}

TControl* TControl::FromHandle(HWND window)
{
    if (!window)
        return nullptr;
    const auto found = ControlTable().find(window);
    return found == ControlTable().end() ? nullptr : found->second;
}

// Climbs to the topmost control; the result is null when that root is not a TForm, and a form
// returns itself.
TForm* TControl::ParentForm() const
{
    const TControl* control = this;
    while (control->parent_)
        control = control->parent_;
    return dynamic_cast<TForm*>(const_cast<TControl*>(control));
}

LRESULT CALLBACK TControl::StaticWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    TControl* control = FromHandle(window);
    // Windows with no live mapping go straight to DefWindowProcA.
    if (!control || control->handle_ != window)
        return DefWindowProcA(window, message, wParam, lParam);
    // WM_NCDESTROY is the last message a window gets: the mapping goes, and the original procedure
    // still receives the message through the pointer saved beforehand.
    if (message == WM_NCDESTROY) {
        WNDPROC previous = control->previousProc_;
        RemovePropA(window, ControlProperty);
        ControlTable().erase(window);
        control->handle_ = nullptr;
        return CallWindowProcA(previous, window, message, wParam, lParam);
    }
    // Its handlers may use parts that are already gone.
    if (control->IsDestroying())
        return control->DefaultHandler(message, wParam, lParam);
    // An exception from a handler is shown by GuardedCall and the message answers 0, instead of
    // unwinding through the system's frames.
    return GuardedCall([&] { return control->WndProc(message, wParam, lParam); }, LRESULT{0});
}

// For controls that keep their own font: the low word of lParam is the redraw flag of WM_SETFONT.
// Returns true only for the two font messages, with result set.
bool TControl::AnswerFontMessage(HFONT& font, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    if (message == WM_SETFONT) {
        font = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(lParam))
            Invalidate();
        result = 0;
        return true;
    }
    if (message == WM_GETFONT) {
        result = reinterpret_cast<LRESULT>(font);
        return true;
    }
    return false;
}

LRESULT TControl::DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcA(previousProc_, handle_, message, wParam, lParam);
}

LRESULT TControl::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    bool handled = false;
    switch (message) {
    case WM_SETFOCUS:
        // The form learns of its new active control; the break lets the default procedure still
        // see the focus change.
        if (TForm* form = ParentForm(); form && form != this)
            form->ActiveControlChanged(this);
        break;
    case WM_SETCURSOR:
        // The hourglass of a long operation wins over every control's own cursor.
        if (HCURSOR busy = ScreenCursorOverride()) {
            ::SetCursor(busy);
            return TRUE;
        }
        // wParam is the window under the pointer. When a child's WM_SETCURSOR reaches its parent,
        // the two differ, so a parent never overrides its child's cursor.
        if (cursor_ && LOWORD(lParam) == HTCLIENT && reinterpret_cast<HWND>(wParam) == handle_) {
            ::SetCursor(cursor_);
            return TRUE;
        }
        break;
    case WM_CONTEXTMENU: {
        // wParam is the window clicked. That window's control gets the first try, else this one;
        // returning 0 keeps the default procedure from passing the message on to the parent.
        TControl* target = FromHandle(reinterpret_cast<HWND>(wParam));
        if (!target)
            target = this;
        if (target->HandleContextMenu(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)))
            return 0;
        break;
    }
    case WM_COMMAND:
    case WM_NOTIFY: {
        const LRESULT result = ReflectToChild(message, wParam, lParam, handled);
        if (handled)
            return result;
        break;
    }
    case WM_SIZE:
        // A minimised window keeps its layout: laid out again in its empty
        // client area, a page of 2 MB in the editor was wrapped at no width
        // and brought Wine's rich edit down on the way back.
        if (wParam == SIZE_MINIMIZED)
            break;
        Realign();
        if (OnResize)
            OnResize();
        break;
    default:
        // HandleMouse always returns false, so the default procedure still receives every mouse
        // message after the events fire.
        if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST && HandleMouse(message, wParam, lParam))
            return 0;
        if ((message >= WM_KEYFIRST && message <= WM_KEYLAST) && HandleKey(message, wParam))
            return 0;
        break;
    }
    return DefaultHandler(message, wParam, lParam);
}

LRESULT TControl::ReflectToChild(UINT message, WPARAM wParam, LPARAM lParam, bool& handled)
{
    LRESULT result = 0;
    if (message == WM_COMMAND) {
        // For WM_COMMAND, lParam is the child window; menu and accelerator commands carry 0, find
        // no control and stay unhandled.
        TControl* child = FromHandle(reinterpret_cast<HWND>(lParam));
        handled = child && child != this && child->HandleCommand(HIWORD(wParam));
        return 0;
    }
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    TControl* child = header ? FromHandle(header->hwndFrom) : nullptr;
    handled = child && child != this && child->HandleNotify(*header, result);
    return result;
}

// Only left double clicks are caught, and they arrive as OnMouseDown with ssDouble, followed by
// OnDblClick. Right and middle double clicks pass through without events.
bool TControl::HandleMouse(UINT message, WPARAM wParam, LPARAM lParam)
{
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    const TShiftState shift = ShiftStateFromMouseKeys(wParam);
    switch (message) {
    case WM_MOUSEMOVE:
        if (OnMouseMove)
            OnMouseMove(shift, x, y);
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const TMouseButton button = message == WM_RBUTTONDOWN   ? TMouseButton::mbRight
                                    : message == WM_MBUTTONDOWN ? TMouseButton::mbMiddle
                                                                : TMouseButton::mbLeft;
        const TShiftState state = message == WM_LBUTTONDBLCLK ? shift | ssDouble : shift;
        if (OnMouseDown)
            OnMouseDown(button, state, x, y);
        if (message == WM_LBUTTONDBLCLK && OnDblClick)
            OnDblClick();
        break;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
        const TMouseButton button = message == WM_RBUTTONUP   ? TMouseButton::mbRight
                                    : message == WM_MBUTTONUP ? TMouseButton::mbMiddle
                                                              : TMouseButton::mbLeft;
        if (OnMouseUp)
            OnMouseUp(button, shift, x, y);
        break;
    }
    default:
        break;
    }
    return false;
}

// Handlers may change the key in place, and setting it to 0 swallows the message. For WM_CHAR, a
// changed character is sent to the default procedure instead of the typed one, with lParam 0. For
// example, 'a' turned into 'A' gives the default procedure 'A' only.
bool TControl::HandleKey(UINT message, WPARAM wParam)
{
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) {
        WORD key = static_cast<WORD>(wParam);
        if (OnKeyDown)
            OnKeyDown(key, KeyboardShiftState());
        return key == 0;
    }
    if (message == WM_KEYUP || message == WM_SYSKEYUP) {
        WORD key = static_cast<WORD>(wParam);
        if (OnKeyUp)
            OnKeyUp(key, KeyboardShiftState());
        return key == 0;
    }
    if (message == WM_CHAR && OnKeyPress) {
        char key = static_cast<char>(wParam);
        OnKeyPress(key);
        if (key == 0)
            return true;
        if (key != static_cast<char>(wParam)) {
            // Going through unsigned char keeps characters above 127 from sign-extending into
            // wParam.
            DefaultHandler(WM_CHAR, static_cast<unsigned char>(key), 0);
            return true;
        }
    }
    return false;
}

bool TControl::HandleCommand(WORD code)
{
    // Only BN_CLICKED, and only when OnClick is set; any other code falls through to the default
    // procedure.
    if (code == BN_CLICKED && OnClick) {
        OnClick();
        return true;
    }
    return false;
}

bool TControl::HandleNotify(NMHDR&, LRESULT&) { return false; }

bool TControl::HandleContextMenu(int screenX, int screenY)
{
    if (!popupMenu_ || !popupMenu_->AutoPopup)
        return false;
    // A context menu asked for from the keyboard arrives at (-1, -1), so the menu opens at the
    // control's client top-left instead.
    if (screenX == -1 && screenY == -1) {
        const POINT origin = ClientToScreen(POINT{0, 0});
        screenX = origin.x;
        screenY = origin.y;
    }
    popupMenu_->PopupComponent = this;
    popupMenu_->Popup(screenX, screenY);
    return true;
}

// The window rectangle is in screen coordinates; it is mapped into the parent's client area, and
// without a parent the screen position is returned.
int TControl::Left() const
{
    RECT rect{};
    GetWindowRect(handle_, &rect);
    if (parent_)
        MapWindowPoints(HWND_DESKTOP, parent_->Handle(), reinterpret_cast<POINT*>(&rect), 2);
    return rect.left;
}

int TControl::Top() const
{
    RECT rect{};
    GetWindowRect(handle_, &rect);
    if (parent_)
        MapWindowPoints(HWND_DESKTOP, parent_->Handle(), reinterpret_cast<POINT*>(&rect), 2);
    return rect.top;
}

int TControl::Width() const
{
    RECT rect{};
    GetWindowRect(handle_, &rect);
    return RectWidth(rect);
}

int TControl::Height() const
{
    RECT rect{};
    GetWindowRect(handle_, &rect);
    return RectHeight(rect);
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    // Negative sizes, which layout can reach when space runs out, become 0; TRUE repaints.
    MoveWindow(handle_, left, top, std::max(width, 0), std::max(height, 0), TRUE);
}

// The width set here may be overridden at once: for example, an alTop child is given the parent's
// free width by Realign.
void TControl::SetWidth(int width)
{
    SetBounds(Left(), Top(), width, Height());
    if (parent_ && align_ != TAlign::alNone)
        parent_->Realign();
}

void TControl::SetHeight(int height)
{
    SetBounds(Left(), Top(), Width(), height);
    if (parent_ && align_ != TAlign::alNone)
        parent_->Realign();
}

RECT TControl::ClientRect() const
{
    RECT rect{};
    GetClientRect(handle_, &rect);
    return rect;
}

POINT TControl::ClientToScreen(POINT point) const
{
    ::ClientToScreen(handle_, &point);
    return point;
}

POINT TControl::ScreenToClient(POINT point) const
{
    ::ScreenToClient(handle_, &point);
    return point;
}

void TControl::SetAlign(TAlign align)
{
    align_ = align;
    if (parent_)
        parent_->Realign();
}

// Each pass shrinks the free rectangle. For an 800x600 client area with a 30-high top child, a
// 20-high bottom child and a client child, the top child gets 0,0,800,30 and the bottom child
// 0,580,800,20. The client child then fills 0,30 at 800x550. alNone children are never moved, and
// several client children all get the same rectangle.
void TControl::Realign()
{
    if (!handle_)
        return;
    RECT free = ClientRect();
    // Visibility is the control's own flag, not IsWindowVisible: a form lays
    // out its controls while it is still hidden.
    for (const TAlign pass : LayoutOrder) {
        for (TControl* child : children_) {
            if (child->align_ != pass || !child->Visible())
                continue;
            switch (pass) {
            case TAlign::alTop:
                child->SetBounds(free.left, free.top, RectWidth(free), child->Height());
                free.top += child->Height();
                break;
            case TAlign::alBottom:
                child->SetBounds(free.left, free.bottom - child->Height(), RectWidth(free), child->Height());
                free.bottom -= child->Height();
                break;
            case TAlign::alLeft:
                child->SetBounds(free.left, free.top, child->Width(), RectHeight(free));
                free.left += child->Width();
                break;
            case TAlign::alRight:
                child->SetBounds(free.right - child->Width(), free.top, child->Width(), RectHeight(free));
                free.right -= child->Width();
                break;
            default:
                child->SetBounds(free.left, free.top, RectWidth(free), RectHeight(free));
                break;
            }
        }
    }
}

// Reads the control's own WS_VISIBLE bit, so the result can be true while a parent is hidden; with
// no window, it is false.
bool TControl::Visible() const { return handle_ && (GetWindowLongPtrA(handle_, GWL_STYLE) & WS_VISIBLE); }

void TControl::SetVisible(bool visible)
{
    // SW_SHOWNA shows the window without activating it.
    ShowWindow(handle_, visible ? SW_SHOWNA : SW_HIDE);
    if (parent_ && align_ != TAlign::alNone)
        parent_->Realign();
}

bool TControl::Enabled() const { return IsWindowEnabled(handle_) != 0; }

void TControl::SetEnabled(bool enabled) { EnableWindow(handle_, enabled); }

bool TControl::Focused() const { return handle_ && GetFocus() == handle_; }

void TControl::SetFocus() { ::SetFocus(handle_); }

// Unlike Visible, IsWindowVisible also needs every ancestor shown.
bool TControl::CanFocus() const { return IsWindowVisible(handle_) && IsWindowEnabled(handle_); }

std::string TControl::Text() const
{
    const int length = GetWindowTextLengthA(handle_);
    // The length may be larger than the text, so the string is cut to the count actually copied;
    // the extra byte takes the terminator.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    text.resize(static_cast<size_t>(GetWindowTextA(handle_, text.data(), length + 1)));
    return text;
}

void TControl::SetText(const std::string& text) { SetWindowTextA(handle_, text.c_str()); }

void TControl::SetFont(HFONT font) { SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE); }

void TControl::Invalidate() { InvalidateRect(handle_, nullptr, TRUE); }

void TControl::Update() { UpdateWindow(handle_); }

// WM_SETCURSOR only comes when the mouse next moves, so a cursor change under the pointer is
// applied at once, and null falls back to the arrow.
void TControl::SetCursor(HCURSOR cursor)
{
    cursor_ = cursor;
    POINT point{};
    GetCursorPos(&point);
    if (WindowFromPoint(point) == handle_)
        ::SetCursor(cursor ? cursor : LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)));
}
