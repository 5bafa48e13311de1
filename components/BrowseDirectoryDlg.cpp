/*
 * Wraps the shell's folder browser in a component. Execute either calls an installed handler or
 * runs SHBrowseForFolderA through RunBrowser, which fills selection_ with the chosen path and
 * keeps the chosen item list in selectionPIDL_. While the browser is open, BrowseCallback routes
 * its messages to DoInitialized, DoSelChanged and DoValidateFailed. DoInitialized stores the
 * browser's window in window_, and the setters send their values to the browser only while window_
 * is set. The free helpers map the root and option enums to shell ids and bits, shorten status
 * text to the status control's width, and test whether a path names an existing folder. Item lists
 * are freed through the shell allocator got in the constructor, or through CoTaskMemFree without
 * it.
 */
#include "BrowseDirectoryDlg.h"

#include "Application.h"
#include "Control.h"
#include "Form.h"
#include "WideText.h"

#include <shellapi.h>

#include <cctype>
#include <iterator>

namespace {
// Two shell folder ids for each root: nt is used on Windows NT and other elsewhere, and
// RootFolderId picks the row by the TRootID's value.
struct RootIds {
    int nt;
    int other;
};

// In the order of TRootID.
const RootIds RootTable[] = {
    {0x00, 0x00}, {0x01, 0x01}, {0x02, 0x02}, {0x03, 0x03}, {0x04, 0x04}, {0x05, 0x05}, {0x06, 0x06},
    {0x07, 0x07}, {0x08, 0x08}, {0x09, 0x09}, {0x0A, 0x0A}, {0x0B, 0x0B}, {0x10, 0x10}, {0x11, 0x11},
    {0x12, 0x12}, {0x13, 0x13}, {0x14, 0x14}, {0x15, 0x15}, {0x16, 0x0B}, {0x17, 0x02}, {0x18, 0x07},
    {0x19, 0x10}, {0x1A, 0x1A}, {0x1B, 0x1B}, {0xFEFE, 0xFEFE},
};

// One browse option and the browse-info bits it turns on; bfEditBox sets two bits at once.
struct FlagBits {
    TBrowseFlags flag;
    UINT bits;
};

const FlagBits FlagTable[] = {
    {bfDirectoriesOnly, 0x0001}, {bfDomainOnly, 0x0002},   {bfAncestors, 0x0008},       {bfComputers, 0x1000},
    {bfPrinters, 0x2000},        {bfIncludeFiles, 0x4000}, {bfEditBox, 0x0010 | 0x0020},
};

// Added by BrowseInfoFlags whenever a status line is wanted, separately from the options.
constexpr UINT StatusLineBit = 0x0004;

// One handler for the whole run, empty until SetBrowseDirectoryHandler; while it is set, Execute
// calls it instead of the shell's browser.
TBrowseDirectoryHandler& Handler()
{
    static TBrowseDirectoryHandler handler;
    return handler;
}

// Drives that are not ready (an empty floppy drive) must not bring up the
// system's box while a path is looked at.
class CriticalErrorsQuiet {
public:
    // SetErrorMode returns the mode it replaces, and the destructor puts that mode back, so nested
    // scopes each restore what they found.
    CriticalErrorsQuiet() : previous_(SetErrorMode(SEM_FAILCRITICALERRORS)) {}
    ~CriticalErrorsQuiet() { SetErrorMode(previous_); }
    CriticalErrorsQuiet(const CriticalErrorsQuiet&) = delete;
    CriticalErrorsQuiet& operator=(const CriticalErrorsQuiet&) = delete;

private:
    UINT previous_;
};

// A control's device context with the control's own font in it.
class ControlTextContext {
public:
    explicit ControlTextContext(HWND control) : control_(control), dc_(GetDC(control))
    {
        // A control with no font set returns null here, and the context then keeps the DC's
        // default font.
        const auto font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
        if (dc_ && font)
            previousFont_ = SelectObject(dc_, font);
    }
    ~ControlTextContext()
    {
        if (!dc_)
            return;
        // The old font goes back into the DC before the DC is released.
        if (previousFont_)
            SelectObject(dc_, previousFont_);
        ReleaseDC(control_, dc_);
    }
    ControlTextContext(const ControlTextContext&) = delete;
    ControlTextContext& operator=(const ControlTextContext&) = delete;

    // Gives the width in pixels of text in the control's font, or 0 when there is no DC or
    // measuring fails; a 0 width makes every text count as fitting.
    int Width(const std::string& text) const
    {
        SIZE size{};
        if (!dc_ || !GetTextExtentPoint32A(dc_, text.c_str(), static_cast<int>(text.size()), &size))
            return 0;
        return size.cx;
    }

private:
    HWND control_;
    HDC dc_;
    HGDIOBJ previousFont_ = nullptr;
};

// Holds the desktop's IShellFolder for one scope and releases it at the end; callers test it with
// operator bool first, because it is null when the shell refuses.
class DesktopFolder {
public:
    DesktopFolder()
    {
        if (FAILED(SHGetDesktopFolder(&folder_)))
            folder_ = nullptr;
    }
    ~DesktopFolder()
    {
        if (folder_)
            folder_->Release();
    }
    DesktopFolder(const DesktopFolder&) = delete;
    DesktopFolder& operator=(const DesktopFolder&) = delete;
    IShellFolder* operator->() const { return folder_; }
    explicit operator bool() const { return folder_ != nullptr; }

private:
    IShellFolder* folder_ = nullptr;
};

// The whole path, however long: the desktop parses it or it is no item.
LPITEMIDLIST ParsePath(const std::string& path)
{
    // The returned item belongs to the caller, who must free it; it is null when the desktop
    // cannot be got or parsing fails.
    DesktopFolder desktop;
    if (!desktop)
        return nullptr;
    std::wstring wide = WideFromAnsi(path);
    LPITEMIDLIST item = nullptr;
    if (FAILED(desktop->ParseDisplayName(nullptr, nullptr, wide.data(), nullptr, &item, nullptr)))
        return nullptr;
    return item;
}

// Empty for a null item or for an item with no file-system path.
std::string PathOfItem(LPCITEMIDLIST item)
{
    char path[MAX_PATH] = "";
    return item && SHGetPathFromIDListA(item, path) ? path : "";
}

bool SystemIsWindowsNT()
{
    OSVERSIONINFOA version{};
    // GetVersionExA needs the size filled in first; a failed call counts as not NT.
    version.dwOSVersionInfoSize = sizeof version;
    return GetVersionExA(&version) && version.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

std::string FitPlainText(const std::string& text, int width, const TTextWidth& measure)
{
    std::string kept = text;
    std::string shown = text;
    // Cuts one character at a time off the end and appends "...": for "Report.txt" it tries
    // "Report.tx...", then "Report.t...", and so on. Once every character is gone it returns "..."
    // even if that still does not fit, and text that already fits comes back unchanged.
    while (measure(shown) > width && !kept.empty()) {
        kept.pop_back();
        shown = kept + "...";
    }
    return shown;
}

// \a\b\c\ -> \...\b\c\ -> \...\c\ -> \...\ ; ...\ -> empty.
std::string WithoutFirstFolder(std::string folders)
{
    // A lone backslash is the last step, and nothing of the folders is left to show.
    if (folders == "\\")
        return "";
    std::string lead;
    if (!folders.empty() && folders.front() == '\\') {
        lead = "\\";
        folders.erase(0, 1);
    }
    // The marker from an earlier pass is dropped before the next folder is cut, so only one "..."
    // stays in front.
    if (folders.rfind("...\\", 0) == 0)
        folders.erase(0, 4);
    const size_t slash = folders.find('\\');
    folders = slash == std::string::npos ? "" : "...\\" + folders.substr(slash + 1);
    return lead + folders;
}

// Keeps the final name whole and shortens what is in front of it, first folders from the left and
// then the drive. With less and less room, "C:\a\b\name" becomes "C:\...\b\name", then
// "C:\...\name", then "...\name" and finally "name". The name itself is never cut, so the result
// can still be wider than width.
std::string FitFolderPath(const std::string& path, int width, const TTextWidth& measure)
{
    const size_t lastSlash = path.find_last_of('\\');
    const std::string name = lastSlash == std::string::npos ? path : path.substr(lastSlash + 1);
    std::string folders = lastSlash == std::string::npos ? "" : path.substr(0, lastSlash + 1);
    std::string drive;
    // A drive such as "C:" is split off so that it stays in front while the folders shrink.
    if (folders.size() >= 2 && folders[1] == ':') {
        drive = folders.substr(0, 2);
        folders.erase(0, 2);
    }
    std::string shown = drive + folders + name;
    // The loop stops once only the name is left, whether or not it fits.
    while ((!drive.empty() || !folders.empty()) && measure(shown) > width) {
        if (folders == "\\...\\") {
            drive.clear();
            folders = "...\\";
        } else if (!folders.empty()) {
            folders = WithoutFirstFolder(folders);
        } else {
            drive.clear();
        }
        shown = drive + folders + name;
    }
    return shown;
}

struct ChildSearch {
    int id;
    HWND found;
};

BOOL CALLBACK MatchChildId(HWND child, LPARAM data)
{
    auto* search = reinterpret_cast<ChildSearch*>(data);
    if (GetDlgCtrlID(child) != search->id)
        return TRUE;
    search->found = child;
    // Returning FALSE ends EnumChildWindows at the first descendant that has the id.
    return FALSE;
}

HWND FindChildById(HWND parent, int id)
{
    ChildSearch search{id, nullptr};
    EnumChildWindows(parent, MatchChildId, reinterpret_cast<LPARAM>(&search));
    return search.found;
}
} // namespace

int RootFolderId(TRootID root, bool windowsNT)
{
    const auto index = static_cast<size_t>(root);
    // Any value past the table's end gives 0.
    if (index >= std::size(RootTable))
        return 0;
    return windowsNT ? RootTable[index].nt : RootTable[index].other;
}

UINT BrowseInfoFlags(TBrowseFlags options, bool statusLine)
{
    // For example, bfDirectoriesOnly and bfEditBox with a status line give 0x0004 | 0x0001 |
    // 0x0010 | 0x0020 = 0x0035.
    UINT bits = statusLine ? StatusLineBit : 0;
    for (const FlagBits& row : FlagTable) {
        if (options & row.flag)
            bits |= row.bits;
    }
    return bits;
}

std::string FitStatusText(const std::string& text, bool isFolder, int width, const TTextWidth& measure)
{
    // A folder path shrinks from the left so that its last part stays readable; other text is cut
    // at the end.
    return isFolder ? FitFolderPath(text, width, measure) : FitPlainText(text, width, measure);
}

std::string PathForBrowser(const std::string& path)
{
    // "C:" becomes "C:\", "C:\a\" becomes "C:\a", and "C:\" stays as it is because its size is
    // only 3.
    if (path.size() == 2 && path[1] == ':')
        return path + "\\";
    if (path.size() > 3 && path.back() == '\\')
        return path.substr(0, path.size() - 1);
    return path;
}

bool DirExists(const std::string& path)
{
    CriticalErrorsQuiet quiet;
    // A drive root is checked against the logical-drive bitmask instead of being opened: "d:\" is
    // upper-cased to D and tests bit 3.
    if (path.size() == 3 && path[1] == ':' && path[2] == '\\') {
        const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
        if (letter < 'A' || letter > 'Z')
            return false;
        return (GetLogicalDrives() >> (letter - 'A')) & 1u;
    }
    if (path.find_first_of("*?") != std::string::npos)
        return false;
    std::string folder = path;
    // The trailing backslash is dropped before GetFileAttributesA; a path of only "\" leaves
    // nothing and is not a folder.
    if (!folder.empty() && folder.back() == '\\')
        folder.pop_back();
    if (folder.empty())
        return false;
    const DWORD attributes = GetFileAttributesA(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// An empty handler makes Execute use the shell's browser again.
void SetBrowseDirectoryHandler(TBrowseDirectoryHandler handler) { Handler() = std::move(handler); }

TBrowseDirectoryDlg::TBrowseDirectoryDlg(TComponent* owner) : TComponent(owner)
{
    // Without the allocator, FreeItem falls back to CoTaskMemFree, and RunBrowser cannot get its
    // buffer, so it returns false.
    if (FAILED(SHGetMalloc(&malloc_)))
        malloc_ = nullptr;
}

TBrowseDirectoryDlg::~TBrowseDirectoryDlg()
{
    FreeItem(selectionPIDL_);
    if (malloc_)
        malloc_->Release();
}

void TBrowseDirectoryDlg::FreeItem(LPITEMIDLIST item) const
{
    if (!item)
        return;
    if (malloc_)
        malloc_->Free(item);
    else
        CoTaskMemFree(item);
}

void TBrowseDirectoryDlg::SetSelectionPIDL(LPITEMIDLIST item)
{
    // Takes ownership of item and frees the old one; setting the same pointer again must not free
    // it.
    if (item == selectionPIDL_)
        return;
    FreeItem(selectionPIDL_);
    selectionPIDL_ = item;
}

void TBrowseDirectoryDlg::SetSelection(const std::string& selection)
{
    if (selection == selection_)
        return;
    selection_ = selection;
    // An existing folder gets a trailing backslash, so "C:\a" becomes "C:\a\"; empty text and
    // names that are not folders stay as given.
    if (!selection_.empty() && selection_.back() != '\\' && DirExists(selection_))
        selection_ += '\\';
    // Before the browser opens, the value waits for DoInitialized to send it.
    if (window_)
        SendSelection();
}

void TBrowseDirectoryDlg::SetStatusText(const std::string& text)
{
    if (text == statusText_)
        return;
    statusText_ = text;
    SendStatusText();
}

void TBrowseDirectoryDlg::SetFitStatusText(bool fit)
{
    // Resent even when unchanged, so the shown text is refitted or shown whole.
    fitStatusText_ = fit;
    SendStatusText();
}

void TBrowseDirectoryDlg::SetEnableOKButton(bool enable)
{
    enableOKButton_ = enable;
    if (window_)
        SendMessageA(window_, BFFM_ENABLEOK, 0, enable ? 1 : 0);
}

std::string TBrowseDirectoryDlg::Caption() const
{
    if (!window_)
        return caption_;
    // While the browser is open, its title is read back, at most 256 characters.
    char text[257] = "";
    GetWindowTextA(window_, text, 256);
    return text;
}

void TBrowseDirectoryDlg::SetCaption(const std::string& caption)
{
    caption_ = caption;
    if (window_)
        SetWindowTextA(window_, caption.c_str());
}

std::string TBrowseDirectoryDlg::DisplayName() const
{
    std::string name;
    DesktopFolder desktop;
    STRRET result{};
    // Asks the desktop for the parsing name of selectionPIDL_. If that is empty, it falls back to
    // the browser's display name and then to selection_.
    if (selectionPIDL_ && desktop && SUCCEEDED(desktop->GetDisplayNameOf(selectionPIDL_, SHGDN_FORPARSING, &result))) {
        switch (result.uType) {
        case STRRET_WSTR:
            if (result.pOleStr) {
                name = AnsiFromWide(result.pOleStr);
                // The shell allocates the wide string, and it is freed here once copied.
                CoTaskMemFree(result.pOleStr);
            }
            break;
        case STRRET_OFFSET:
            // With STRRET_OFFSET, the ANSI name lies inside the item list itself, at that offset.
            name = reinterpret_cast<const char*>(selectionPIDL_) + result.uOffset;
            break;
        case STRRET_CSTR:
            name = result.cStr;
            break;
        default:
            break;
        }
    }
    if (name.empty())
        name = browserDisplayName_;
    return name.empty() ? selection_ : name;
}

HWND TBrowseDirectoryDlg::OwnerWindow() const
{
    // The owner is chosen in this order: Parent, then an owner that is a control, then the main
    // form; null leaves the browser without an owner.
    if (Parent)
        return Parent->Handle();
    if (const auto* control = dynamic_cast<const TControl*>(Owner()))
        return control->Handle();
    return Application.MainForm() ? Application.MainForm()->Handle() : nullptr;
}

bool TBrowseDirectoryDlg::Execute()
{
    // Cleared so that DisplayName cannot fall back to a name from an earlier run.
    browserDisplayName_.clear();
    std::string path;
    LPITEMIDLIST chosen = nullptr;
    Application.DropKeysTypedAhead();
    if (Handler()) {
        // A handler that returns false falls through to the clearing below, just like a cancel.
        if (Handler()(*this))
            return true;
    } else if (RunBrowser(OwnerWindow(), path, chosen)) {
        // As the browser gave it: no backslash is added here.
        selection_ = path;
        SetSelectionPIDL(chosen);
        return true;
    }
    // A cancel or a failure clears both the path and the item.
    selection_.clear();
    SetSelectionPIDL(nullptr);
    return false;
}

bool TBrowseDirectoryDlg::RunBrowser(HWND owner, std::string& path, LPITEMIDLIST& chosen)
{
    // The display-name buffer holds MAX_PATH bytes from the shell allocator and goes back to that
    // same allocator at the end.
    char* buffer = malloc_ ? static_cast<char*>(malloc_->Alloc(MAX_PATH)) : nullptr;
    if (!buffer)
        return false;
    buffer[0] = '\0';
    const bool windowsNT = IsWindowsNT ? IsWindowsNT() : SystemIsWindowsNT();
    LPITEMIDLIST root = nullptr;
    // A root the shell does not know leaves the item empty: the desktop.
    if (FAILED(SHGetSpecialFolderLocation(owner, RootFolderId(Root, windowsNT), &root)))
        root = nullptr;

    BROWSEINFOA info{};
    info.hwndOwner = owner;
    info.pidlRoot = root;
    info.pszDisplayName = buffer;
    info.lpszTitle = Title.c_str();
    // The status line is requested when there is status text or when the selection is to be shown
    // in it.
    info.ulFlags = BrowseInfoFlags(Options, !statusText_.empty() || ShowSelectionInStatus);
    info.lpfn = BrowseCallback;
    // Carries this object to BrowseCallback.
    info.lParam = reinterpret_cast<LPARAM>(this);
    info.iImage = -1;
    LPITEMIDLIST item = nullptr;
    {
        // The error mode stays quiet for the whole modal run, so browsing to an empty drive brings
        // up no system box.
        CriticalErrorsQuiet quiet;
        item = SHBrowseForFolderA(&info);
    }
    // The browser's window is gone once the call returns, and the setters must stop sending to it.
    window_ = nullptr;

    bool found = false;
    if (item) {
        const std::string itemPath = PathOfItem(item);
        if (Options & bfComputers) {
            // A computer has no file-system path, so the name in the buffer becomes a UNC name:
            // "SERVER" gives "\\SERVER".
            path = itemPath.empty() ? "\\\\" + std::string(buffer) : itemPath;
            found = true;
        } else {
            // An item without a file-system path ("My Computer") is no folder.
            path = itemPath;
            found = !itemPath.empty();
        }
        ImageIndex = info.iImage;
        // When the browser reports no image, the path's index in the system image list is used
        // instead.
        if (ImageIndex == -1 && !path.empty()) {
            SHFILEINFOA file{};
            if (SHGetFileInfoA(path.c_str(), 0, &file, sizeof file, SHGFI_SYSICONINDEX))
                ImageIndex = file.iIcon;
        }
        if (found) {
            browserDisplayName_ = buffer;
            // Ownership of item passes to the caller, which hands it to SetSelectionPIDL.
            chosen = item;
        } else {
            FreeItem(item);
        }
    }
    FreeItem(root);
    malloc_->Free(buffer);
    return found;
}

int CALLBACK TBrowseDirectoryDlg::BrowseCallback(HWND window, UINT message, LPARAM parameter, LPARAM data)
{
    auto* self = reinterpret_cast<TBrowseDirectoryDlg*>(data);
    return GuardedCall(
        [&]() -> int {
            switch (message) {
            case BFFM_INITIALIZED:
                self->DoInitialized(window);
                return 0;
            case BFFM_SELCHANGED:
                self->DoSelChanged(window, reinterpret_cast<LPCITEMIDLIST>(parameter));
                return 0;
            case BFFM_VALIDATEFAILEDA: {
                bool cancel = false;
                const char* text = reinterpret_cast<const char*>(parameter);
                self->DoValidateFailed(text ? text : "", cancel);
                // A cancel set to true returns 0, which lets the browser close; otherwise 1 keeps
                // it open for another entry.
                return cancel ? 0 : 1;
            }
            default:
                return 0;
            }
        },
        0);
}

void TBrowseDirectoryDlg::DoInitialized(HWND window)
{
    // From here until RunBrowser returns, the setters send straight to this window.
    window_ = window;
    if (Center) {
        RECT bounds{};
        GetWindowRect(window, &bounds);
        // Centres on the primary screen: a 400-pixel-wide window on a 1920-pixel-wide screen gets
        // left 760.
        const int left = (GetSystemMetrics(SM_CXSCREEN) - (bounds.right - bounds.left)) / 2;
        const int top = (GetSystemMetrics(SM_CYSCREEN) - (bounds.bottom - bounds.top)) / 2;
        SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER);
    }
    // The OK state, status text, selection and caption set before opening are applied now, and
    // then OnCreate runs with the window live.
    SendMessageA(window, BFFM_ENABLEOK, 0, enableOKButton_ ? 1 : 0);
    if (!statusText_.empty())
        SendStatusText();
    if (!selection_.empty() || selectionPIDL_)
        SendSelection();
    if (!caption_.empty())
        SetWindowTextA(window, caption_.c_str());
    if (OnCreate)
        OnCreate(this);
}

void TBrowseDirectoryDlg::DoSelChanged(HWND, LPCITEMIDLIST item)
{
    // Skips the path lookup when neither the status line nor a handler wants the selection.
    if (!ShowSelectionInStatus && !OnSelChanged)
        return;
    const std::string path = PathOfItem(item);
    // SetStatusText skips equal text, so selecting the same folder again sends nothing.
    if (ShowSelectionInStatus)
        SetStatusText(path);
    if (OnSelChanged)
        OnSelChanged(this, path, item);
}

void TBrowseDirectoryDlg::DoValidateFailed(const std::string& text, bool& cancel)
{
    if (OnValidateFailed)
        OnValidateFailed(this, text, cancel);
}

void TBrowseDirectoryDlg::SendStatusText()
{
    if (!window_)
        return;
    std::string text = statusText_;
    if (fitStatusText_ && !text.empty()) {
        // Fitting needs the status control; if it is not found, the text goes out unfitted.
        if (const HWND status = FindChildById(window_, BrowseStatusControlId)) {
            RECT bounds{};
            GetWindowRect(status, &bounds);
            const ControlTextContext context(status);
            // DirExists chooses the cut: a folder path keeps its last part, and other text is cut
            // at the end.
            text = ::FitStatusText(text, DirExists(text), bounds.right - bounds.left,
                                   [&context](const std::string& shown) { return context.Width(shown); });
        }
    }
    SendMessageA(window_, BFFM_SETSTATUSTEXTA, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void TBrowseDirectoryDlg::SendSelection()
{
    // When only an item is known, its path becomes selection_, and the item is sent as an item
    // list, marked by FALSE.
    if (selection_.empty() && selectionPIDL_) {
        selection_ = PathOfItem(selectionPIDL_);
        SendMessageA(window_, BFFM_SETSELECTIONA, FALSE, reinterpret_cast<LPARAM>(selectionPIDL_));
        return;
    }
    // UNC paths are selected by item, not by their text.
    const bool unc = selection_.rfind("\\\\", 0) == 0;
    LPITEMIDLIST parsed = ParsePath(selection_);
    // The parsed item replaces the stored one and frees it; when parsing fails, the old item
    // stays.
    if (parsed)
        SetSelectionPIDL(parsed);
    if (!unc) {
        const std::string path = PathForBrowser(selection_);
        SendMessageA(window_, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(path.c_str()));
    } else if (parsed) {
        // A UNC path that could not be parsed selects nothing.
        SendMessageA(window_, BFFM_SETSELECTIONA, FALSE, reinterpret_cast<LPARAM>(parsed));
    }
}
