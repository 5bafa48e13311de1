// What Wine's bare rich edit control (plain text, one undo step, as the page
// editor is set up) survives around web addresses: typing one and undoing,
// Enter inside one and undoing, a letter typed over a long selected word.
// Each case runs in a process of its own, since the ones that fail end the
// process; the table says how each ended, with the control's own URL
// detection and without it, and with the undo group closed before Undo.
//   richedit_links_bench            every case, one line each
//   richedit_links_bench CASE ...   one case in this process (the child);
//   also ctrlright-short and ctrlright-line, Ctrl+Right three times from
//   inside a line's last word (LINKS_KEY=L, D, B: Ctrl+Left, Delete, Back)

#include "BenchBareRichEdit.h"
#include "BenchFaults.h"

#include <windows.h>
#include <richedit.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
// One row of the table: name is the word passed to the child process as its first argument, and
// what is the row's label.
struct Case {
    const char* name;
    const char* what;
};

// Only these cases run in the table, in this order. The child also accepts names not listed here
// (detect-check, replacesel-lines-undo, replacesel-enter-undo, ctrlright-short, ctrlright-line,
// dblclick-firstline, linkclick-loaded-N), which are run by hand.
const std::vector<Case> Cases = {
    {"word-undo", "\"word \" typed, Undo"},
    {"url-undo", "\" http://example.com/x \" typed at the end, Undo"},
    {"www-undo", "\" www.example.net \" typed at the end, Undo"},
    {"enter-undo", "Enter typed inside a typed address, Undo"},
    {"enter-loaded-undo", "Enter typed inside a loaded address, Undo"},
    {"pagelink-enter-undo", "Enter typed inside a loaded file:: link, Undo"},
    {"replacesel-undo", "an address put in by EM_REPLACESEL, Undo"},
    {"long-2000", "letter typed over a selected 2,000-letter word"},
    {"long-10000", "letter typed over a selected 10,000-letter word"},
    {"long-10000-part", "letter typed over part of a 10,000-letter word"},
    {"long-10000-caret", "letter typed into a 10,000-letter word, no selection"},
    {"long-url-10000", "letter typed over a selected 10,000-letter address"},
    {"dblclick-2000", "click, double-click in a 2,000-letter word, letter"},
    {"dblclick-10000", "click, double-click in a 10,000-letter word, letter"},
    {"dblclick-200", "click, double-click in a 200-letter word, letter"},
    {"dblclick-short", "double-click on the last of two words, letter"},
    {"dblclick-tailed", "double-click on a word a blank and a word follow"},
    {"dblclick-words", "click, double-click in a line of short words, letter"},
    {"linkclick-1000", "click on 1,000 letters put over a link (the link's)"},
};

// Read from LINKS_MODE in the child. At 0, Undo sends a single EM_UNDO. At 1 and 2, the control is
// put into plain-text mode with single- or multi-level undo, and Undo may repeat. At 3, detection
// is held off and links are marked by Rescan after each blank or Enter.
int Mode = 0;
// Turns detection on only around an empty EM_REPLACESEL at the caret, so no typed text changes.
// The typing group is closed before and after, so that edit does not merge into the typed text's
// undo step.
void Rescan(HWND edit)
{
    SendMessageA(edit, EM_STOPGROUPTYPING, 0, 0);
    SendMessageA(edit, EM_AUTOURLDETECT, TRUE, 0);
    SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(""));
    SendMessageA(edit, EM_AUTOURLDETECT, FALSE, 0);
    SendMessageA(edit, EM_STOPGROUPTYPING, 0, 0);
}
// Sends the characters as they would arrive from the keyboard. A '\r' gets a full Enter key-down,
// char and key-up, while other characters get only WM_CHAR.
void Type(HWND edit, const std::string& text)
{
    for (char c : text) {
        if (c == '\r') {
            SendMessageA(edit, WM_KEYDOWN, VK_RETURN, 0);
            SendMessageA(edit, WM_CHAR, '\r', 0);
            SendMessageA(edit, WM_KEYUP, VK_RETURN, 0);
        } else {
            // The cast to unsigned char keeps bytes above 127 from becoming negative wParam
            // values.
            SendMessageA(edit, WM_CHAR, static_cast<unsigned char>(c), 0);
        }
        // Only in mode 3, after the blank or Enter has gone in, mirroring detection that follows
        // each finished word.
        if (Mode == 3 && (c == ' ' || c == '\r'))
            Rescan(edit);
    }
}

// Sends key-down and key-up pairs with no WM_CHAR, so only navigation and editing keys act.
void Key(HWND edit, WPARAM key, int times)
{
    for (int i = 0; i < times; ++i) {
        SendMessageA(edit, WM_KEYDOWN, key, 0);
        SendMessageA(edit, WM_KEYUP, key, 0);
    }
}

void Select(HWND edit, int start, int end)
{
    CHARRANGE range{start, end};
    SendMessageA(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
}

void CaretToEnd(HWND edit) { Select(edit, -1, -1); }

// Undo as the person asks for it, optionally with the typing group closed first.
std::string WholeText(HWND edit)
{
    // GETTEXTEX's cb caps the copy at 100,000 bytes including the terminator, so only the start of
    // longer text is compared in Undo.
    std::vector<char> buffer(100000);
    GETTEXTEX request{};
    request.cb = static_cast<DWORD>(buffer.size());
    request.codepage = CP_ACP;
    SendMessageA(edit, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&request), reinterpret_cast<LPARAM>(buffer.data()));
    return buffer.data();
}
// With the group closed first, the typed text ends its undo step before Undo runs. This is the
// "group closed" column.
void Undo(HWND edit, bool closeGroup)
{
    if (closeGroup)
        SendMessageA(edit, EM_STOPGROUPTYPING, 0, 0);
    if (Mode == 0) {
        SendMessageA(edit, EM_UNDO, 0, 0);
        return;
    }
    const std::string before = WholeText(edit);
    // In modes 1 to 3, up to four undo steps run while the control still offers one. The loop
    // stops at the first step that changes the text, so steps that change nothing visible are
    // passed over.
    for (int i = 0; i < 4 && SendMessageA(edit, EM_CANUNDO, 0, 0); ++i) {
        SendMessageA(edit, EM_UNDO, 0, 0);
        std::printf("undo %d\n", i);
        if (WholeText(edit) != before)
            break;
    }
}

// Moves the selection onto the range as a side effect, so callers reselect afterwards. The range
// counts as a link only when CFM_LINK comes back in dwMask, meaning the whole selection agrees on
// it, and CFE_LINK is set.
bool IsLink(HWND edit, int start, int end)
{
    Select(edit, start, end);
    CHARFORMAT2A format{};
    format.cbSize = sizeof format;
    SendMessageA(edit, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    return (format.dwMask & CFM_LINK) && (format.dwEffects & CFE_LINK);
}

// Runs one case on a fresh control inside a popup parent, then prints the length and the first 60
// characters of the result. The parent table only sees how the process ended.
void RunCase(const std::string& name, bool detect, bool closeGroup)
{
    HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 600, 400, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    BareRichEdit bare(parent, parent);
    HWND edit = bare.Handle();
    // The column's detection setting. Mode 3 then overrides it to off.
    SendMessageA(edit, EM_AUTOURLDETECT, detect, 0);
    if (const char* mode = std::getenv("LINKS_MODE")) {
        Mode = std::atoi(mode);
        if (Mode == 3)
            SendMessageA(edit, EM_AUTOURLDETECT, FALSE, 0);
        if (Mode >= 1) {
            // EM_SETTEXTMODE only succeeds on an empty control, so this comes before any text is
            // streamed in or typed. The undo limit's return is printed for inspection.
            SendMessageA(edit, EM_SETTEXTMODE, TM_PLAINTEXT | (Mode == 2 ? TM_MULTILEVELUNDO : TM_SINGLELEVELUNDO), 0);
            std::printf("limit %d\n", (int)SendMessageA(edit, EM_SETUNDOLIMIT, 2, 0));
        }
    }
    SetFocus(edit);
    if (name == "detect-check") {
        bare.StreamIn("see http://example.com/abc now");
        std::printf("link: address %d, before %d\n", IsLink(edit, 6, 8), IsLink(edit, 0, 2));
        SendMessageA(edit, EM_AUTOURLDETECT, FALSE, 0);
        std::printf("detection off: address %d\n", IsLink(edit, 6, 8));
        Select(edit, 0, 2);
        CHARFORMAT2A format{};
        format.cbSize = sizeof format;
        format.dwMask = CFM_LINK;
        format.dwEffects = CFE_LINK;
        // SCF_WORD widens the selection to the whole word "see" before it is marked as a link by
        // hand.
        const auto r = SendMessageA(edit, EM_SETCHARFORMAT, SCF_SELECTION | SCF_WORD, reinterpret_cast<LPARAM>(&format));
        std::printf("word marked %d: before %d\n", static_cast<int>(r), IsLink(edit, 0, 2));
    } else if (name == "replacesel-undo" || name == "replacesel-lines-undo" || name == "replacesel-enter-undo") {
        bare.StreamIn("Some text");
        CaretToEnd(edit);
        const char* text = name == "replacesel-undo" ? " http://example.com/x " : "a www.b.com\r\nhttp://c.com/d e\r\nf";
        SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text));
        std::printf("links: 12 %d, 12 %d 20 %d\n", IsLink(edit, 12, 13), IsLink(edit, 13, 14), IsLink(edit, 21, 22));
        if (name == "replacesel-enter-undo") {
            Select(edit, 25, 25);
            Type(edit, "\r");
        }
        CaretToEnd(edit);
        Undo(edit, closeGroup);
    } else if (name.rfind("ctrlright", 0) == 0) {
        bare.StreamIn(name == "ctrlright-short" ? "abc defghijklmnopq" : "abc defgh\r\nijk");
        Select(edit, 6, 6);
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        // Key sends only the key's own messages, so Ctrl is made to read as held through the
        // thread's keyboard state. It is cleared again after the loop.
        keys[VK_CONTROL] = 0x80;
        SetKeyboardState(keys);
        const char* keyName = std::getenv("LINKS_KEY");
        // No LINKS_KEY gives Right. A first letter of L gives Left, D gives Delete, and any other
        // letter gives Backspace.
        const WPARAM key = !keyName ? VK_RIGHT : keyName[0] == 'L' ? VK_LEFT : keyName[0] == 'D' ? VK_DELETE : VK_BACK;
        // Left starts from offset 18, the end of "abc defghijklmnopq". The other keys start from
        // offset 6, inside the last word.
        if (keyName && keyName[0] == 'L')
            Select(edit, 18, 18);
        for (int i = 0; i < 3; ++i) {
            Key(edit, key, 1);
            CHARRANGE at{};
            SendMessageA(edit, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&at));
            std::printf("after Ctrl+Right: %ld\n", static_cast<long>(at.cpMax));
            std::fflush(stdout);
        }
        keys[VK_CONTROL] = 0;
        SetKeyboardState(keys);
    } else if (name == "word-undo") {
        bare.StreamIn("Some text");
        CaretToEnd(edit);
        Type(edit, "word ");
        Undo(edit, closeGroup);
    } else if (name == "url-undo" || name == "www-undo") {
        bare.StreamIn("Some text");
        CaretToEnd(edit);
        Type(edit, name == "url-undo" ? " http://example.com/x " : " www.example.net ");
        Undo(edit, closeGroup);
    } else if (name == "enter-undo") {
        CaretToEnd(edit);
        Type(edit, "see http://example.com/abcdef now");
        // The typed text has 33 characters, and seven Lefts put the caret at 26, between "abc" and
        // "def" of the address's "abcdef".
        Key(edit, VK_LEFT, 7);
        Type(edit, "\r");
        Undo(edit, closeGroup);
    } else if (name == "enter-loaded-undo" || name == "pagelink-enter-undo") {
        bare.StreamIn(name == "enter-loaded-undo" ? "see http://example.com/abcdef now" : "see file::Root\\Page two now");
        // Offset 15 falls between "exam" and "ple" in the web address, and between the backslash
        // and "Page" in the file:: text.
        Select(edit, 15, 15);
        Type(edit, "\r");
        Undo(edit, closeGroup);
    } else if (name.rfind("dblclick-", 0) == 0) {
        // "dblclick-" is nine characters long. A numeric tail becomes a word of that many 'a's,
        // and any other tail not named above throws from stoul.
        const std::string tail = name.substr(9);
        std::string text;
        if (tail == "short") {
            text = "abc defghijklmnopq";
        } else if (tail == "tailed") {
            text = std::string(60, 'a') + " b";
        } else if (tail == "firstline") {
            text = std::string(60, 'a') + "\r\nb";
        } else if (tail == "words") {
            for (int i = 0; i < 400; ++i)
                text += "word ";
        } else {
            text = std::string(std::stoul(tail), 'a');
        }
        if (std::getenv("LINKS_NOWRAP"))
            SendMessageA(edit, EM_SETTARGETDEVICE, 0, 1);
        bare.StreamIn(text);
        const LPARAM first = MAKELPARAM(40, 10);
        // With wrapping on and text of 100 characters or more, the second point drops to y 30,
        // presumably onto a lower wrapped row.
        const LPARAM second = MAKELPARAM(120, std::getenv("LINKS_NOWRAP") || text.size() < 100 ? 10 : 30);
        // One click at the first point, then down, up, double-click and up at the second: the
        // message order Windows gives a real double-click.
        SendMessageA(edit, WM_LBUTTONDOWN, MK_LBUTTON, first);
        SendMessageA(edit, WM_LBUTTONUP, 0, first);
        SendMessageA(edit, WM_LBUTTONDOWN, MK_LBUTTON, second);
        SendMessageA(edit, WM_LBUTTONUP, 0, second);
        SendMessageA(edit, WM_LBUTTONDBLCLK, MK_LBUTTON, second);
        SendMessageA(edit, WM_LBUTTONUP, 0, second);
        CHARRANGE selected{};
        SendMessageA(edit, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selected));
        std::printf("selected %ld-%ld\n", static_cast<long>(selected.cpMin), static_cast<long>(selected.cpMax));
        std::fflush(stdout);
        Type(edit, "x");
    } else if (name.rfind("linkclick-", 0) == 0) {
        // A long word put over a link takes the link's format; a click on it.
        const std::string tail = name.substr(10);
        const bool loaded = tail.rfind("loaded-", 0) == 0;
        const std::string letters(std::stoul(loaded ? tail.substr(7) : tail), 'a');
        // ENM_LINK makes the control notify the parent of link clicks. LINKS_NOEVENTS turns that
        // off.
        SendMessageA(edit, EM_SETEVENTMASK, 0, std::getenv("LINKS_NOEVENTS") ? 0 : ENM_LINK);
        // Detection is forced on while loading so the address is marked, then set back to the
        // column's setting.
        SendMessageA(edit, EM_AUTOURLDETECT, TRUE, 0);
        bare.StreamIn(loaded ? "o xwords see http://" + letters : "o xwords see http://example.com/abcdef ");
        SendMessageA(edit, EM_AUTOURLDETECT, detect, 0);
        if (!loaded) {
            Select(edit, 13, 39);
            SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(letters.c_str()));
        }
        std::printf("link %d\n", IsLink(edit, 20, 21));
        std::fflush(stdout);
        const LPARAM at = MAKELPARAM(240, 30);
        SendMessageA(edit, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageA(edit, WM_LBUTTONUP, 0, at);
    } else if (name.rfind("long-", 0) == 0) {
        const bool url = name.rfind("long-url", 0) == 0;
        const std::string word = (url ? "http://" : "") + std::string(10000, 'a');
        bare.StreamIn(name == "long-2000" ? std::string(2000, 'a') : word);
        const int length = name == "long-2000" ? 2000 : static_cast<int>(word.size());
        if (name == "long-10000-part")
            Select(edit, 100, 5000);
        else if (name == "long-10000-caret")
            Select(edit, 5000, 5000);
        else
            Select(edit, 0, length);
        Type(edit, "x");
    }
    char text[64] = {};
    GETTEXTLENGTHEX request{GTL_NUMCHARS, CP_ACP};
    const auto length = SendMessageA(edit, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&request), 0);
    // The range 0–60 gives at most 60 characters plus the terminator, which fits the 64-byte
    // buffer in a single-byte code page.
    TEXTRANGEA range{{0, 60}, text};
    SendMessageA(edit, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
    if (Mode == 3)
        std::printf("links: 12 %d, 0 %d, 6 %d\n", IsLink(edit, 12, 13), IsLink(edit, 0, 1), IsLink(edit, 6, 7));
    std::printf("%ld characters: \"%s\"\n", static_cast<long>(length), text);
    std::fflush(stdout);
    bare.Destroy();
    DestroyWindow(parent);
}

// Runs one case in a child process and says how that process ended.
std::string Outcome(const std::string& name, bool detect, bool closeGroup, const char* mode = "0")
{
    // CreateProcessA gets no environment block, so the child inherits this variable.
    SetEnvironmentVariableA("LINKS_MODE", mode);
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    // The argument order is the one main checks: case, then "detect" or "nodetect", then "close"
    // or "open".
    std::string command = std::string("\"") + self + "\" " + name + (detect ? " detect" : " nodetect") +
                          (closeGroup ? " close" : " open");
    // What the child prints would break up the table.
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    // The NUL handle is made inheritable and the child inherits handles, so its stdout and stderr
    // are discarded. The parent's copy is closed once the child has started.
    HANDLE nothing = CreateFileA("NUL", GENERIC_WRITE, FILE_SHARE_WRITE, &inherited, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = nothing;
    startup.hStdError = nothing;
    PROCESS_INFORMATION process{};
    const BOOL started =
        CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process);
    CloseHandle(nothing);
    if (!started)
        return "cannot start";
    // A child that neither ends nor faults is hung in the control.
    if (WaitForSingleObject(process.hProcess, 60000) == WAIT_TIMEOUT)
        TerminateProcess(process.hProcess, WAIT_TIMEOUT);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // Exit code 0 is reached only when RunCase returns and main returns 0.
    if (code == 0)
        return "runs";
    char ended[48];
    // 48 bytes holds "ENDS (exit 0x" plus up to eight hex digits and ")".
    std::snprintf(ended, sizeof ended, "ENDS (exit 0x%lx)", static_cast<unsigned long>(code));
    return ended;
}
}

int main(int argc, char** argv)
{
    // A run with a case name and two flags is the child. Exact "detect" and "close" turn those
    // options on, and any other word turns them off.
    if (argc >= 4) {
        EndThisProcessOnFault();
        RunCase(argv[1], std::strcmp(argv[2], "detect") == 0, std::strcmp(argv[3], "close") == 0);
        return 0;
    }
    std::printf("Bare rich edit control, plain text, one undo step:\n");
    std::printf("  %-52s %-18s %-18s %-18s %s\n", "case", "detection on", "on, group closed", "detection off",
                "off, marked after");
    for (const Case& c : Cases) {
        // Four children run in sequence per row: detection on, on with the group closed, off, and
        // off in mode 3, where Rescan marks links after each word.
        std::printf("  %-52s %-18s %-18s %-18s %s\n", c.what, Outcome(c.name, true, false).c_str(),
                    Outcome(c.name, true, true).c_str(), Outcome(c.name, false, false).c_str(),
                    Outcome(c.name, false, false, "3").c_str());
        std::fflush(stdout);
    }
    return 0;
}
