#include "ShellOpen.h"

#include "KernelHandle.h"

#include <windows.h>
#include <shellapi.h>

namespace {
ShellOpenHandler& Handler()
{
    static ShellOpenHandler handler;
    return handler;
}

// Wine hands a page to a launcher that passes it on to the desktop's browser
// and ends at once, with a failure when it found none; a browser that is
// still running after this long has taken the page.
constexpr DWORD LauncherMilliseconds = 5000;

// Wine's shell builds the command that opens a target in a buffer of about a
// thousand characters and overruns it with a longer target (980 characters
// open, 989 end the process, 3,000 overflow its stack), which a link of one
// long word reaches. The program's own path goes into that buffer too.
constexpr std::size_t LongestTarget = 1024 - MAX_PATH - 4;

bool ShellCanTake(const std::string& target) { return target.size() <= LongestTarget; }

// A failed open is silent: the shell must not put up a box of its own.
SHELLEXECUTEINFOA OpenRequest(const std::string& target, ULONG mask)
{
    SHELLEXECUTEINFOA request{};
    request.cbSize = sizeof request;
    request.fMask = SEE_MASK_FLAG_NO_UI | mask;
    request.lpVerb = "open";
    request.lpFile = target.c_str();
    request.nShow = SW_SHOWNORMAL;
    return request;
}

bool LauncherSucceeded(const KernelHandle& process)
{
    if (!process.Valid() || WaitForSingleObject(process.Get(), LauncherMilliseconds) != WAIT_OBJECT_0)
        return true;
    DWORD exitCode = 0;
    return GetExitCodeProcess(process.Get(), &exitCode) && exitCode == 0;
}
}

void SetShellOpenHandler(ShellOpenHandler handler) { Handler() = std::move(handler); }

bool OpenWithShell(const std::string& target)
{
    if (!ShellCanTake(target))
        return false;
    if (Handler())
        return Handler()(target);
    SHELLEXECUTEINFOA request = OpenRequest(target, 0);
    return ShellExecuteExA(&request) != FALSE;
}

bool OpenWebPageWithShell(const std::string& file)
{
    if (!ShellCanTake(file))
        return false;
    if (Handler())
        return Handler()(file);
    SHELLEXECUTEINFOA request = OpenRequest(file, SEE_MASK_CLASSNAME | SEE_MASK_NOCLOSEPROCESS);
    request.lpClass = "htmlfile";
    if (!ShellExecuteExA(&request))
        return false;
    return LauncherSucceeded(KernelHandle(request.hProcess));
}
