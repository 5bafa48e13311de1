// What the bare system file dialog does with a long name typed into its name
// box and Enter: every case runs in a child process of its own (a fault ends
// only that one), which types the name as a person would (the box's text,
// then OK) and says what the dialog returned. No framework code is involved.
//
//     file_dialog_names_bench            all cases, one line each
//     file_dialog_names_bench CASE...    one case (the child)

#include "BenchFaults.h"

#include <windows.h>

#include <cderr.h>
#include <commdlg.h>
#include <dlgs.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
struct Case {
    bool save;
    DWORD capacity;   // nMaxFile
    bool hook;        // Explorer style with a hook procedure
    size_t length;    // of the full path typed
    bool existingDir; // the folders of the path exist (only the name is long)
    bool largeRecord; // the 88-byte record (the name box is a combo box)
};

std::string g_typed;

UINT_PTR CALLBACK Hook(HWND, UINT, WPARAM, LPARAM) { return 0; }

// The first edit box at any depth inside window (a combo box's own).
HWND EditInside(HWND window)
{
    for (HWND child = window ? GetWindow(window, GW_CHILD) : nullptr; child; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[16] = {};
        GetClassNameA(child, name, sizeof name);
        if (lstrcmpiA(name, "Edit") == 0)
            return child;
        if (HWND inner = EditInside(child))
            return inner;
    }
    return nullptr;
}

// Whatever the dialog shows after OK (a message of its own) is answered, and
// a dialog still up after that is cancelled.
void CALLBACK CloseWhatIsLeft(HWND, UINT, UINT_PTR timer, DWORD)
{
    KillTimer(nullptr, timer);
    HWND dialog = FindWindowA(nullptr, "probe");
    for (int i = 0; i < 5; ++i)
        if (HWND front = GetForegroundWindow(); front && front != dialog)
            PostMessageA(front, WM_COMMAND, IDOK, 0);
    if (dialog)
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
}

void CALLBACK Type(HWND, UINT, UINT_PTR timer, DWORD)
{
    HWND dialog = FindWindowA(nullptr, "probe");
    if (!dialog)
        return;
    KillTimer(nullptr, timer);
    // The name box: an edit box, or the edit box inside the combo box that
    // the larger record gives.
    HWND edit = GetDlgItem(dialog, edt1);
    if (!edit)
        edit = EditInside(GetDlgItem(dialog, cmb13));
    if (edit) {
        SetWindowTextA(edit, g_typed.c_str());
        SetFocus(edit);
    }
    PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    SetTimer(nullptr, 0, 1500, CloseWhatIsLeft);
}

std::string TempFolder()
{
    char path[MAX_PATH] = {};
    GetTempPathA(MAX_PATH, path);
    return path;
}

// A full path of the given length under the temp folder, ending ".kbf".
std::string LongPath(size_t length, bool existingDir)
{
    std::string path = TempFolder();
    if (!existingDir) {
        while (path.size() + 40 < length)
            path += std::string(30, 'd') + "\\";
    }
    path += std::string(length > path.size() + 4 ? length - path.size() - 4 : 1, 'n');
    return path + ".kbf";
}

int RunChild(const Case& c)
{
    EndThisProcessOnFault();
    g_typed = LongPath(c.length, c.existingDir);
    std::vector<char> file(c.capacity, '\0');
    OPENFILENAMEA record{};
    record.lStructSize = c.largeRecord ? sizeof record : OPENFILENAME_SIZE_VERSION_400A;
    record.lpstrFile = file.data();
    record.nMaxFile = c.capacity;
    record.lpstrTitle = "probe";
    record.lpstrFilter = "Quillo Outline(*.kbf)\0*.kbf\0Any File(*.*)\0*.*\0";
    record.lpstrDefExt = "kbf";
    record.lpstrInitialDir = nullptr;
    record.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLESIZING | (c.save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    if (c.hook) {
        record.Flags |= OFN_ENABLEHOOK;
        record.lpfnHook = Hook;
    }
    SetTimer(nullptr, 0, 100, Type);
    const BOOL chosen = c.save ? GetSaveFileNameA(&record) : GetOpenFileNameA(&record);
    const DWORD error = CommDlgExtendedError();
    // The name box's text in the buffer: too small for it, the dialog
    // says so (FNERR_BUFFERTOOSMALL) instead of returning it.
    return chosen ? 1 : error == FNERR_BUFFERTOOSMALL ? 2 : 0;
}

std::string Describe(const Case& c)
{
    char text[160];
    std::snprintf(text, sizeof text, "%-4s %2u-byte record, nMaxFile %5lu, %-7s path %4u (%s)",
                  c.save ? "Save" : "Open", c.largeRecord ? 88u : 76u, c.capacity, c.hook ? "hook" : "no hook",
                  static_cast<unsigned>(c.length),
                  c.existingDir ? "long name" : "long folders");
    return text;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc == 7) {
        const Case c{argv[1][0] == 's', static_cast<DWORD>(std::atoi(argv[2])), argv[3][0] == 'h',
                     static_cast<size_t>(std::atoi(argv[4])), argv[5][0] == 'e', argv[6][0] == 'l'};
        return RunChild(c);
    }
    // The lengths around where the dialog stops taking a name and where it
    // faults; the record sizes, buffers and hook make no difference to
    // either (all of them were tried: 76 and 88 bytes, nMaxFile 260, 4096
    // and 32768, with and without a hook, Open and Save, the folders of the
    // path there or not).
    std::vector<Case> cases;
    for (size_t length : {size_t{259}, size_t{261}, size_t{266}, size_t{270}, size_t{272}, size_t{283}})
        cases.push_back({true, 4096, false, length, true, true});
    cases.push_back({true, MAX_PATH, false, 261, true, true});
    cases.push_back({true, 32768, true, 283, false, false});
    cases.push_back({false, 4096, true, 283, false, false});
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    for (const Case& c : cases) {
        std::string command = std::string("\"") + self + "\" " + (c.save ? "s " : "o ") + std::to_string(c.capacity) +
                              (c.hook ? " h " : " n ") + std::to_string(c.length) + (c.existingDir ? " e" : " l") + (c.largeRecord ? " l" : " s");
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                            &process))
            continue;
        const DWORD waited = WaitForSingleObject(process.hProcess, 8000);
        DWORD code = 0;
        if (waited == WAIT_TIMEOUT)
            TerminateProcess(process.hProcess, 99);
        GetExitCodeProcess(process.hProcess, &code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        const char* outcome = waited == WAIT_TIMEOUT || code > 2 ? "FAULTS"
                              : code == 1                        ? "chosen"
                              : code == 2                        ? "buffer too small"
                                                                 : "not taken, dialog stays";
        std::printf("%-62s %s (exit 0x%lx)\n", Describe(c).c_str(), outcome, code);
        std::fflush(stdout);
    }
    return 0;
}
