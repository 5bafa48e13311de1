#include "FileDialogWindow.h"

#include "AnsiStrings.h"
#include "Application.h"
#include "Form.h"
#include "RelativePaths.h"

#include <commctrl.h>
#include <commdlg.h>

#include <utility>

namespace {
// The innermost dialog being watched on this thread.
thread_local TFileDialogWindow* innermost = nullptr;

constexpr UINT_PTR SubclassId = 0x51464457; // "QFDW"

// Asks the dialog window to be placed, once the system has done with its size.
const UINT PlaceMessage = RegisterWindowMessageA("QuilloPlaceFileDialog");

bool IsDialogWindow(HWND window)
{
    char name[16] = {};
    GetClassNameA(window, name, sizeof name);
    return lstrcmpA(name, "#32770") == 0 && !(GetWindowLongPtrA(window, GWL_STYLE) & WS_CHILD);
}

// What the dialog itself reads: the name box's text, or the folder it shows.
std::string DialogText(HWND dialog, UINT message)
{
    const auto length = SendMessageA(dialog, message, 0, 0);
    if (length <= 0)
        return {};
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendMessageA(dialog, message, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::char_traits<char>::length(text.c_str()));
    return text;
}

std::string WindowCaption(HWND window)
{
    char caption[256] = {};
    GetWindowTextA(window, caption, sizeof caption);
    return caption;
}
} // namespace

std::string TypedDialogPath(const std::string& folder, const std::string& typed, const std::string& defaultExt)
{
    std::string name = Trim(typed);
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"')
        name = name.substr(1, name.size() - 2);
    if (name.empty())
        return {};
    std::string path = ExtractFileDrive(name).empty() ? ExpandRelativePath(folder, name) : name;
    if (!defaultExt.empty() && ExtractFileExt(path).empty() && path.back() != '\\')
        path += "." + defaultExt;
    return path;
}

TFileDialogWindow::TFileDialogWindow(std::string defaultExt)
    : defaultExt_(std::move(defaultExt)),
      hook_(SetWindowsHookExA(WH_CBT, &TFileDialogWindow::WatchThread, nullptr, GetCurrentThreadId())),
      outer_(innermost)
{
    innermost = this;
}

TFileDialogWindow::~TFileDialogWindow()
{
    if (hook_)
        UnhookWindowsHookEx(hook_);
    if (dialog_ && IsWindow(dialog_))
        RemoveWindowSubclass(dialog_, &TFileDialogWindow::DialogProc, SubclassId);
    innermost = outer_;
}

LRESULT CALLBACK TFileDialogWindow::WatchThread(int code, WPARAM wParam, LPARAM lParam)
{
    // The system dialog shows and activates its window once it has set it
    // up; the message boxes it shows later find the window already taken.
    if (code == HCBT_ACTIVATE && innermost && !innermost->dialog_) {
        const auto window = reinterpret_cast<HWND>(wParam);
        bool taken = false;
        for (const TFileDialogWindow* watcher = innermost->outer_; watcher; watcher = watcher->outer_)
            taken = taken || watcher->dialog_ == window;
        if (!taken && IsDialogWindow(window))
            innermost->Found(window);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

void TFileDialogWindow::Found(HWND dialog)
{
    dialog_ = dialog;
    SetWindowSubclass(dialog, &TFileDialogWindow::DialogProc, SubclassId, reinterpret_cast<DWORD_PTR>(this));
    // Placed at once, it ended a few pixels off the middle under Wine, which
    // still lays it out afterwards; a posted message comes after that and
    // before the first painting.
    PostMessageA(dialog, PlaceMessage, 0, 0);
}

LRESULT CALLBACK TFileDialogWindow::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                               DWORD_PTR self)
{
    // OK clicked, or Enter pressed in the name box.
    if (message == WM_COMMAND && LOWORD(wParam) == IDOK && HIWORD(wParam) == BN_CLICKED &&
        reinterpret_cast<TFileDialogWindow*>(self)->RefuseTooLongName())
        return 0;
    if (message == PlaceMessage) {
        CenterWindowOnMainForm(window);
        return 0;
    }
    if (message == WM_NCDESTROY)
        RemoveWindowSubclass(window, &TFileDialogWindow::DialogProc, SubclassId);
    return DefSubclassProc(window, message, wParam, lParam);
}

bool TFileDialogWindow::RefuseTooLongName()
{
    const std::string path =
        TypedDialogPath(DialogText(dialog_, CDM_GETFOLDERPATH), DialogText(dialog_, CDM_GETSPEC), defaultExt_);
    if (path.size() <= LongestDialogPath)
        return false;
    Application.MessageBox("The file name is too long: a file's full path may have at most " +
                               std::to_string(LongestDialogPath) + " characters, and this one has " +
                               std::to_string(path.size()) + ".",
                           WindowCaption(dialog_), MB_OK | MB_ICONWARNING);
    return true;
}
