#include "HtmlHelp.h"

#include "Application.h"
#include "HtmlEngine.h"
#include "WindowSubclass.h"

#include <shellapi.h>

namespace {
HMODULE LoadViewerLibrary()
{
    // The system's copy first, so that a stray file of that name in the
    // program's or the current folder is not loaded in its place.
    char system[MAX_PATH];
    const UINT length = GetSystemDirectoryA(system, MAX_PATH);
    if (length > 0 && length < MAX_PATH) {
        const std::string path = std::string(system) + "\\hhctrl.ocx";
        if (HMODULE module = LoadLibraryA(path.c_str()))
            return module;
    }
    return LoadLibraryA("HHCtrl.ocx");
}

HtmlHelpProc FindViewerEntry(HMODULE module)
{
    // The cast through a generic function pointer keeps -Wcast-function-type quiet.
    return reinterpret_cast<HtmlHelpProc>(reinterpret_cast<void (*)()>(GetProcAddress(module, "HtmlHelpA")));
}

void OpenDownloadPage(const std::string& address)
{
    ShellExecuteA(nullptr, "open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

// Loaded at most once while the program runs (until released), and freed by
// the same object that loaded it, so a library without the entry point is not
// loaded again and again on every help request.
class Viewer {
public:
    ~Viewer() { Release(); }

    void SetHooks(HtmlHelpHooks hooks)
    {
        Release();
        offered_ = false;
        hooks_ = std::move(hooks);
    }

    std::intptr_t Call(HWND window, const std::string& file, UINT command, DWORD_PTR data)
    {
        if (!entry_) {
            if (!module_)
                module_ = hooks_.loadLibrary ? hooks_.loadLibrary() : LoadViewerLibrary();
            if (module_)
                entry_ = hooks_.findEntry ? hooks_.findEntry(module_) : FindViewerEntry(module_);
        }
        if (entry_) {
            const HWND opener = GetActiveWindow();
            const HWND help = entry_(window, file.c_str(), command, data);
            ReturnKeysOnClose(help, opener);
            return reinterpret_cast<std::intptr_t>(help);
        }

        if (hooks_.beep)
            hooks_.beep();
        else
            Beep(1000, 100);
        if (!offered_ && Application.MessageBox(HtmlHelpMissingText, "Error", MB_OKCANCEL | MB_ICONERROR) == IDOK) {
            // Cancel leaves the offer open for the next help request.
            offered_ = true;
            if (hooks_.openAddress)
                hooks_.openAddress(HtmlHelpDownloadAddress);
            else
                OpenDownloadPage(HtmlHelpDownloadAddress);
        }
        return -1;
    }

    bool ShowsPages() const
    {
        if (hooks_.showsPages)
            return hooks_.showsPages();
        return hooks_.loadLibrary || !HtmlEngineMissing();
    }

    void Release()
    {
        helpWindow_.Detach();
        // A help window still open would run code of the freed library.
        if (entry_)
            entry_(nullptr, nullptr, HelpCloseAll, 0);
        entry_ = nullptr;
        if (module_) {
            if (hooks_.freeLibrary)
                hooks_.freeLibrary(module_);
            else
                FreeLibrary(module_);
            module_ = nullptr;
        }
    }

private:
    // The help window has no owner, so closing it activates whatever window
    // the system picks (the main window, under Wine), and the keys meant for
    // the window the help was opened from go there. It gives them back.
    void ReturnKeysOnClose(HWND help, HWND opener)
    {
        if (!help || !IsWindow(help) || !opener || help == opener || IsChild(help, opener))
            return;
        opener_ = opener;
        // The viewer shows every topic in the one window it keeps.
        if (helpWindow_.Window() == help)
            return;
        helpWindow_.Attach(help, [this](UINT message, WPARAM wParam, LPARAM lParam) {
            return HelpWindowMessage(message, wParam, lParam);
        });
    }

    LRESULT HelpWindowMessage(UINT message, WPARAM wParam, LPARAM lParam)
    {
        const HWND help = helpWindow_.Window();
        const bool closing = message == WM_DESTROY ||
                             (message == WM_WINDOWPOSCHANGED &&
                              (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_HIDEWINDOW));
        if (message == WM_WINDOWPOSCHANGING && (reinterpret_cast<const WINDOWPOS*>(lParam)->flags & SWP_HIDEWINDOW))
            helpWasActive_ = IsActiveOrOwns(help);
        if (message == WM_DESTROY && IsWindowVisible(help))
            helpWasActive_ = IsActiveOrOwns(help);
        const LRESULT result = helpWindow_.CallPrevious(message, wParam, lParam);
        if (closing && helpWasActive_) {
            helpWasActive_ = false;
            GiveKeysBackToOpener();
        }
        return result;
    }

    static bool IsActiveOrOwns(HWND help)
    {
        const HWND active = GetActiveWindow();
        return active && (active == help || GetAncestor(active, GA_ROOTOWNER) == help);
    }

    void GiveKeysBackToOpener()
    {
        const HWND opener = opener_;
        if (!IsWindow(opener) || !IsWindowVisible(opener) || !IsWindowEnabled(opener) || IsIconic(opener))
            return;
        SetForegroundWindow(opener);
        SetActiveWindow(opener);
    }

    TWindowSubclass helpWindow_;
    HWND opener_ = nullptr;
    bool helpWasActive_ = false;
    HtmlHelpHooks hooks_;
    HMODULE module_ = nullptr;
    HtmlHelpProc entry_ = nullptr;
    bool offered_ = false;
};

Viewer& TheViewer()
{
    static Viewer viewer;
    return viewer;
}
}

std::intptr_t HtmlHelp(HWND window, const std::string& file, UINT command, DWORD_PTR data)
{
    return TheViewer().Call(window, file, command, data);
}

bool HtmlHelpShowsPages() { return TheViewer().ShowsPages(); }

void SetHtmlHelpHooks(HtmlHelpHooks hooks) { TheViewer().SetHooks(std::move(hooks)); }

void ReleaseHtmlHelp() { TheViewer().Release(); }
