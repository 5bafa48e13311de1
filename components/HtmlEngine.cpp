#include "HtmlEngine.h"

#include "FileSearch.h"
#include "Registry.h"

#include <windows.h>

#include <string>

namespace {
bool RunningUnderWine()
{
    const HMODULE ntdll = GetModuleHandleA("ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// Wine's HTML library can be switched off (a DLL override), which also
// keeps its file types from being registered.
bool HtmlLibraryLoads()
{
    const HMODULE library = LoadLibraryA("mshtml.dll");
    if (!library)
        return false;
    FreeLibrary(library);
    return true;
}

bool IsFolder(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Wine installs the engine into the prefix as gecko\<version>\wine_gecko
// under the system folder (of the program's own bitness); the folder gecko
// itself is there without it too.
bool EngineInPrefix()
{
    char system[MAX_PATH];
    const UINT length = GetSystemDirectoryA(system, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return false;
    const std::string gecko = std::string(system) + "\\gecko\\";
    FileSearch search(gecko + "*");
    if (!search.Found())
        return false;
    do {
        const std::string name = search.Data().cFileName;
        if (name != "." && name != ".." && IsFolder(gecko + name + "\\wine_gecko"))
            return true;
    } while (search.Next());
    return false;
}

// An engine shared by all prefixes is registered by version under this key.
bool EngineRegistered()
{
    TRegistry registry(KEY_READ);
    registry.SetRootKey(HKEY_LOCAL_MACHINE);
    return registry.OpenKeyReadOnly("Software\\Wine\\MSHTML") && !registry.GetKeyNames().empty();
}
} // namespace

bool HtmlEngineMissing()
{
    return RunningUnderWine() && (!HtmlLibraryLoads() || !(EngineInPrefix() || EngineRegistered()));
}
