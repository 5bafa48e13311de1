// What the rich edit control holds for a page of prose, of base64 and of
// minified JSON, and the most memory Quillo takes showing such a page and
// saving the outline afterwards. Each measurement runs in a process of its
// own (this program started again), so that one peak is not another's and a
// process the control ends reports as ended instead of ending the benchmark.
// - bare: the control alone, in the page editor's size and format, taking
//   the text as the page editor is given it, in several shapes: in lines of
//   80 and of 40, without word wrap, links detected or not; at the smallest
//   size, for prose, base64, JSON and lines of letters, digits or hex alone;
// - show: the real main window showing the page (a click on it), then words
//   typed on another page and the outline saved and read back.
//
// page_memory_bench [MEGABYTES...]: the page sizes (1 when none is given);
// "page_memory_bench 1 5 8" takes several minutes.

#include "Application.h"
#include "BenchMainWindow.h"
#include "BenchReport.h"
#include "BenchTexts.h"
#include "KbfFormat.h"
#include "LongLines.h"
#include "Main.h"
#include "OutlineFile.h"
#include "PageData.h"
#include "Pages.h"
#include "RichEdit.h"
#include "SharedState.h"
#include "Streams.h"
#include "TreeView.h"

#include <windows.h>
#include <richedit.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
constexpr double Megabyte = 1024.0 * 1024.0;

// What a person holds as a page without blanks: base64 of random bytes, and
// minified JSON of records, each as one line.
std::string Base64OfSize(std::size_t bytes)
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    text.reserve(bytes);
    unsigned seed = 7;
    while (text.size() < bytes) {
        seed = seed * 1103515245u + 12345u;
        text += letters[(seed >> 16) % 64];
    }
    return text;
}

std::string JsonOfSize(std::size_t bytes)
{
    std::string text = "[";
    text.reserve(bytes + 200);
    unsigned seed = 3;
    for (int id = 1; text.size() < bytes; ++id) {
        seed = seed * 1103515245u + 12345u;
        text += (id > 1 ? "," : "");
        text += "{\"id\":" + std::to_string(id) + ",\"name\":\"item" + std::to_string(seed >> 20) +
                "\",\"tags\":[\"a\",\"bc\"],\"price\":" + std::to_string((seed >> 8) % 10000) + ".5,\"ok\":true}";
    }
    return text + "]";
}

std::string LettersOfSize(std::size_t bytes, const char* letters, unsigned count)
{
    std::string text;
    text.reserve(bytes);
    unsigned seed = 5;
    while (text.size() < bytes) {
        seed = seed * 1103515245u + 12345u;
        text += letters[(seed >> 16) % count];
    }
    return text;
}

std::string TextOf(const std::string& kind, std::size_t bytes)
{
    if (kind == "letters")
        return LettersOfSize(bytes, "abcdefghijklmnopqrstuvwxyz", 26);
    if (kind == "hex")
        return LettersOfSize(bytes, "0123456789abcdef", 16);
    if (kind == "digits")
        return LettersOfSize(bytes, "0123456789", 10);
    if (kind == "base64")
        return Base64OfSize(bytes);
    if (kind == "json")
        return JsonOfSize(bytes);
    return WordsOfSize(bytes);
}

// The text with CR LF after every piece of at most width bytes of a line.
std::string InLinesOf(const std::string& text, std::size_t width)
{
    std::string lines;
    lines.reserve(text.size() + text.size() / width * 2 + 2);
    std::size_t column = 0;
    for (const char c : text) {
        if (c == '\r' || c == '\n') {
            column = 0;
            lines += c;
            continue;
        }
        if (column == width) {
            lines += "\r\n";
            column = 0;
        }
        lines += c;
        ++column;
    }
    return lines;
}

double PrivateMegabytes() { return static_cast<double>(PrivateBytes(false)) / Megabyte; }

// The most private memory the process held while it lived: Wine keeps no
// peak of its own (the peak counter follows the current use), so a thread
// looks every few milliseconds.
class PeakWatch {
public:
    PeakWatch() : thread_(CreateThread(nullptr, 0, &PeakWatch::Watch, this, 0, nullptr)) {}
    ~PeakWatch()
    {
        stop_ = true;
        WaitForSingleObject(thread_, INFINITE);
        CloseHandle(thread_);
    }
    PeakWatch(const PeakWatch&) = delete;
    PeakWatch& operator=(const PeakWatch&) = delete;
    double Megabytes() const { return std::max(static_cast<double>(peak_.load()), static_cast<double>(PrivateBytes(false))) / Megabyte; }

private:
    static DWORD WINAPI Watch(LPVOID self)
    {
        auto& watch = *static_cast<PeakWatch*>(self);
        while (!watch.stop_) {
            const std::size_t now = PrivateBytes(false);
            if (now > watch.peak_)
                watch.peak_ = now;
            Sleep(2);
        }
        return 0;
    }
    std::atomic<std::size_t> peak_{0};
    std::atomic<bool> stop_{false};
    HANDLE thread_;
};

// The bare control in the page editor's size and font, shown, plain text.
HWND BareControl(HWND parent, bool wrap, bool links)
{
    LoadLibraryA("RICHED20.DLL");
    HWND window = CreateWindowExA(WS_EX_CLIENTEDGE, "RichEdit20A", "",
                                  WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_SAVESEL |
                                      ES_NOHIDESEL | (wrap ? 0 : ES_AUTOHSCROLL),
                                  0, 0, 580, 360, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
    SendMessageA(window, EM_SETTEXTMODE, TM_PLAINTEXT | TM_SINGLELEVELUNDO, 0);
    SendMessageA(window, EM_SETUNDOLIMIT, 1, 0);
    SendMessageA(window, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
    SendMessageA(window, EM_AUTOURLDETECT, links, 0);
    SendMessageA(window, EM_SETTARGETDEVICE, 0, wrap ? 0 : 1);
    CHARFORMAT2A format{};
    format.cbSize = sizeof format;
    format.dwMask = CFM_FACE | CFM_SIZE;
    format.yHeight = 8 * 20;
    std::strcpy(format.szFaceName, "Verdana");
    SendMessageA(window, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
    return window;
}

// Appended 64 KB at a time at the end, as the page editor takes a long text.
void AppendInPieces(HWND window, const std::string& text)
{
    constexpr std::size_t Piece = 64 * 1024;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t size = std::min(Piece, text.size() - at);
        if (at + size < text.size() && text[at + size - 1] == '\r')
            --size;
        const std::string piece = text.substr(at, size);
        CHARRANGE end{-1, -1};
        SendMessageA(window, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&end));
        SendMessageA(window, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(piece.c_str()));
        at += size;
    }
}

void ProcessMessages()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

// One bare measurement: the megabytes the control holds per megabyte of text.
int ProbeBare(const std::string& kind, const std::string& shape, std::size_t bytes)
{
    const std::string text = TextOf(kind, bytes);
    std::string shown = BreakLongLines(text);
    bool wrap = true;
    bool links = true;
    if (shape == "lines40")
        shown = InLinesOf(text, 40);
    else if (shape == "nowrap")
        wrap = false;
    else if (shape == "nolinks")
        links = false;
    HWND parent = CreateWindowExA(0, "STATIC", "bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    HWND control = BareControl(parent, wrap, links);
    ProcessMessages();
    const PeakWatch peak;
    const double before = PrivateMegabytes();
    const auto start = BenchClock::now();
    AppendInPieces(control, shown);
    UpdateWindow(control);
    ProcessMessages();
    const double elapsed = MillisecondsSince(start);
    const double held = PrivateMegabytes() - before;
    std::printf("%.1f %.1f %.0f\n", held, peak.Megabytes(), elapsed);
    return 0;
}

TTreeNode* PageTitled(const std::string& title)
{
    for (TTreeNode* page = Main->Tree->Items().GetFirstNode(); page; page = page->GetNext())
        if (page->Text() == title)
            return page;
    return nullptr;
}

void SelectPage(TTreeNode* page)
{
    Main->Tree->SetSelected(page);
    Main->TreeClick();
    Application.ProcessMessages();
}

// The real window: shows the big page, types on the short one, saves, and
// reads the file back. Prints the peak after showing, after saving, and
// whether the save kept both pages.
int ProbeShow(const std::string& kind, std::size_t bytes)
{
    const std::string text = TextOf(kind, bytes);
    KbfOutline outline;
    outline.pages.resize(3);
    outline.pages[0].title = "Memory";
    outline.pages[0].expand = KbfExpanded;
    outline.pages[1] = KbfPage{"A short page.", "Short", 0, 1, KbfNoChildren};
    outline.pages[2] = KbfPage{text, "Big", 0, 1, KbfNoChildren};
    const std::string path = BenchTempPath("quillo-page-memory-bench.kbf");
    WriteBenchOutline(path, outline);
    outline = KbfOutline{};
    const PeakWatch peak;
    StartShownBenchWindow();
    LoadOutline(path);
    const double loaded = PrivateMegabytes();
    const auto start = BenchClock::now();
    SelectPage(PageTitled("Big"));
    const double shownAfter = MillisecondsSince(start);
    const double shownPeak = peak.Megabytes();
    const bool whole = !Main->RichEdit->TextCut();
    const double held = PrivateMegabytes() - loaded;
    SelectPage(PageTitled("Short"));
    Main->RichEdit->SetSelStart(0);
    Main->RichEdit->SetSelText("Typed words. ");
    const bool saved = SaveOutline(path);
    const double savedPeak = peak.Megabytes();
    KbfOutline back;
    KbfReadResult result = KbfReadResult::Ok;
    const bool read = ReadOutlineFile(path, back, result);
    const bool kept = saved && read && back.pages.size() == 3 && back.pages[1].body == "Typed words. A short page." &&
                      back.pages[2].body == text;
    OutlineProperties.FileChanged = 0;
    EndBenchWindow();
    DeleteFileA(path.c_str());
    std::printf("%.1f %.1f %.0f %.1f %s %s\n", held, shownPeak, shownAfter, savedPeak, whole ? "whole" : "in-part",
                kept ? "kept" : "LOST");
    return 0;
}

// Runs this program again with the arguments; its one line of output, or
// nothing when it ended without one.
std::string RunChild(const std::string& arguments)
{
    char self[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    const std::string output = BenchTempPath("quillo-page-memory-bench.out");
    const std::string command = "cmd /c \"\"" + std::string(self) + "\" " + arguments + " > \"" + output + "\"\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::string line;
    std::vector<char> writable(command.begin(), command.end());
    writable.push_back('\0');
    if (CreateProcessA(nullptr, writable.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        WaitForSingleObject(process.hProcess, INFINITE);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        // The last line: message boxes the window met come before it.
        if (FILE* file = std::fopen(output.c_str(), "r")) {
            char buffer[512] = {};
            while (std::fgets(buffer, sizeof buffer, file))
                line = buffer;
            std::fclose(file);
        }
    }
    DeleteFileA(output.c_str());
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    return line;
}
}

int main(int argc, char** argv)
{
    if (argc == 5 && std::strcmp(argv[1], "--bare") == 0)
        return ProbeBare(argv[2], argv[3], std::strtoul(argv[4], nullptr, 10));
    if (argc == 4 && std::strcmp(argv[1], "--show") == 0)
        return ProbeShow(argv[2], std::strtoul(argv[3], nullptr, 10));

    const std::vector<std::size_t> sizes = SizesFromArguments(argc, argv, 1);
    std::printf("bare control: MB held per MB of text (peak MB, ms)\n");
    // What the control holds grows with the text: the smallest size tells it.
    for (const std::size_t megabytes : {*std::min_element(sizes.begin(), sizes.end())}) {
        const std::size_t bytes = megabytes * 1024 * 1024;
        for (const char* kind : {"prose", "base64", "json", "letters", "hex", "digits"}) {
            for (const char* shape : {"lines80", "lines40", "nowrap", "nolinks"}) {
                const std::string line = RunChild(std::string("--bare ") + kind + " " + shape + " " + std::to_string(bytes));
                double held = 0, peak = 0, elapsed = 0;
                if (std::sscanf(line.c_str(), "%lf %lf %lf", &held, &peak, &elapsed) == 3)
                    std::printf("  %zu MB %-6s %-8s %7.1f MB/MB  (peak %7.1f MB, %8.0f ms)\n", megabytes, kind, shape,
                                held / static_cast<double>(megabytes), peak, elapsed);
                else
                    std::printf("  %zu MB %-6s %-8s ended\n", megabytes, kind, shape);
                std::fflush(stdout);
            }
        }
    }
    std::printf("Quillo showing the page, then saving with words typed on another page\n");
    for (const std::size_t megabytes : sizes) {
        for (const char* kind : {"prose", "base64", "json"}) {
            const std::string line = RunChild(std::string("--show ") + kind + " " + std::to_string(megabytes * 1024 * 1024));
            double held = 0, peak = 0, elapsed = 0, savedPeak = 0;
            char shown[16] = {};
            char kept[16] = {};
            if (std::sscanf(line.c_str(), "%lf %lf %lf %lf %15s %15s", &held, &peak, &elapsed, &savedPeak, shown, kept) ==
                6) {
                std::printf("  %zu MB %-6s shown %s: %.1f MB/MB held, peak %.1f MB, %.0f ms; saved: peak %.1f MB, %s\n",
                            megabytes, kind, shown, held / static_cast<double>(megabytes), peak, elapsed, savedPeak,
                            kept);
                Report((std::to_string(megabytes) + " MB " + kind + " shown and saved, peak").c_str(), savedPeak,
                       1800, "MB");
            } else {
                std::printf("  %zu MB %-6s ENDED\n", megabytes, kind);
            }
            std::fflush(stdout);
        }
    }
    return 0;
}
