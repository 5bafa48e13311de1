// Save Copy As of the whole outline as RTF beside the same copy as text, in the
// real main window: time and the most memory the process held meanwhile, and
// whether the RTF holds every page. Beside them, up to 3,000 pages, the same
// text written as RTF by a bare rich edit window in rich-text mode (streamed
// in and out), which tells the control's own cost from ours, and up to 1,000
// pages the copy as it was made before: the text put into the hidden
// converter in rich-text mode and streamed out (3,000 pages: 29 s, 191 MB).
// The bare window faults at 65,535 pages.
//
// rtf_copy_bench [PAGES...]: outlines of that many pages (200 by default);
// "rtf_copy_bench 1000 65535" gives the figures of a real outline and of one
// at the format's limit.

#include "Application.h"
#include "BenchBareRichEdit.h"
#include "BenchMainWindow.h"
#include "BenchReport.h"
#include "ConverterUse.h"
#include "ExportProfiles.h"
#include "Main.h"
#include "OpenOutline.h"
#include "OutlineFile.h"
#include "RichEdit.h"
#include "SaveCopy.h"
#include "SaveExtPanel.h"
#include "StringList.h"
#include "Streams.h"
#include "TreeView.h"
#include "WindowExports.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

namespace {
// A regular shape eight levels deep, every page with five lines of text.
KbfOutline GeneratedOutline(int pageCount)
{
    KbfOutline outline;
    outline.pages.resize(static_cast<std::size_t>(pageCount));
    outline.pages[0].title = "Generated";
    for (int i = 1; i < pageCount; ++i) {
        KbfPage& page = outline.pages[static_cast<std::size_t>(i)];
        const int level = i % 8;
        page.parent = level == 0 ? 0 : i - 1;
        page.title = "Page " + std::to_string(i) + (i % 5 == 0 ? " {braces} \\ & <more>" : "");
        page.state = 1 + i % 15;
        for (int line = 0; line < 5; ++line)
            page.body += "Some  words of page text that fill a line\tof a typical note.\r\n";
    }
    return outline;
}

// The most private memory the process holds while it lives, above what it
// held when it began, sampled from a thread of its own.
class PeakMemory {
public:
    PeakMemory() : base_(PrivateBytes(false)), sampler_([this] { Sample(); }) {}
    ~PeakMemory()
    {
        done_ = true;
        sampler_.join();
    }
    PeakMemory(const PeakMemory&) = delete;
    PeakMemory& operator=(const PeakMemory&) = delete;
    double Megabytes() const
    {
        const std::size_t peak = std::max(peak_.load(), PrivateBytes(false));
        return peak > base_ ? static_cast<double>(peak - base_) / 1e6 : 0.0;
    }

private:
    void Sample()
    {
        while (!done_) {
            peak_ = std::max(peak_.load(), PrivateBytes(false));
            Sleep(5);
        }
    }
    std::size_t base_;
    std::atomic<std::size_t> peak_{0};
    std::atomic<bool> done_{false};
    std::thread sampler_;
};

std::string FileBytes(const std::string& path)
{
    TFileStream file(path, fmOpenRead | fmShareDenyWrite);
    std::string bytes(static_cast<std::size_t>(file.Size()), '\0');
    if (!bytes.empty())
        file.ReadBuffer(bytes.data(), static_cast<std::int64_t>(bytes.size()));
    return bytes;
}

// Every page's title, in order.
bool HoldsEveryPage(const std::string& bytes, int pageCount)
{
    std::size_t at = 0;
    for (int i = 1; i < pageCount; ++i) {
        at = bytes.find("Page " + std::to_string(i), at);
        if (at == std::string::npos)
            return false;
    }
    return true;
}

struct Measured {
    double milliseconds = 0;
    double megabytes = 0;
    std::size_t bytes = 0;
    bool whole = false;
};

Measured SaveCopy(const std::string& path, int type, int pageCount)
{
    DeleteFileA(path.c_str());
    Measured measured;
    {
        const PeakMemory peak;
        const auto start = BenchClock::now();
        WriteSaveCopy(path, type, 0);
        measured.milliseconds = MillisecondsSince(start);
        measured.megabytes = peak.Megabytes();
    }
    if (GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
        const std::string bytes = FileBytes(path);
        measured.bytes = bytes.size();
        measured.whole = HoldsEveryPage(bytes, pageCount);
    }
    return measured;
}

// The RTF a bare window in rich-text mode writes for the text.
Measured BareRtf(const std::string& text, int pageCount)
{
    Measured measured;
    std::string rtf;
    {
        const PeakMemory peak;
        const auto start = BenchClock::now();
        BareRichEdit bare(Main->Handle(), Main->RichEdit->Handle(), RECT{0, 0, 580, 360}, false);
        SendMessageA(bare.Handle(), EM_SETTEXTMODE, TM_RICHTEXT | TM_SINGLELEVELUNDO, 0);
        bare.StreamIn(text);
        rtf = bare.StreamOut(SF_RTF);
        measured.milliseconds = MillisecondsSince(start);
        measured.megabytes = peak.Megabytes();
    }
    measured.bytes = rtf.size();
    measured.whole = HoldsEveryPage(rtf, pageCount);
    return measured;
}

// The text put into the converter in rich-text mode, which writes it.
Measured ThroughConverter(const TStrings& lines, int pageCount)
{
    Measured measured;
    TStringStream rtf{std::string()};
    {
        const PeakMemory peak;
        const auto start = BenchClock::now();
        TQRichEdit& rich = *Main->Rich;
        const TConverterUse scratch(rich);
        rich.SetPlainText(false);
        rich.SetLines(lines);
        rich.Lines().SaveToStream(rtf);
        measured.milliseconds = MillisecondsSince(start);
        measured.megabytes = peak.Megabytes();
    }
    measured.bytes = rtf.DataString().size();
    measured.whole = HoldsEveryPage(rtf.DataString(), pageCount);
    return measured;
}

void Say(const char* what, const Measured& measured)
{
    std::printf("  %-34s %9.1f ms, peak %7.1f MB, %9zu bytes, %s\n", what, measured.milliseconds, measured.megabytes,
                measured.bytes, measured.whole ? "every page" : "PAGES MISSING");
    std::fflush(stdout);
}

void Measure(int pageCount)
{
    const std::string outline = BenchTempPath("quillo-rtf-copy-bench.kbf");
    KbfOutline generated = GeneratedOutline(pageCount);
    const std::size_t fileSize = WriteBenchOutline(outline, generated);
    generated = KbfOutline{};
    if (!LoadOutline(outline) || Main->Tree->Items().Count() != pageCount) {
        std::printf("  the outline of %d pages did not load\n", pageCount);
        return;
    }
    std::printf("outline: %d pages, %.2f MB\n", pageCount, static_cast<double>(fileSize) / 1e6);
    const Measured text = SaveCopy(BenchTempPath("quillo-rtf-copy-bench.txt"), TextCopy, pageCount);
    Say("text copy", text);
    const Measured rtf = SaveCopy(BenchTempPath("quillo-rtf-copy-bench.rtf"), RtfCopy, pageCount);
    Say("RTF copy", rtf);
    const TStringList lines = ExportWindowOutlineText(*Main->FExportProfiles->Current());
    if (pageCount <= 1000)
        Say("the text through the converter", ThroughConverter(lines, pageCount));
    if (pageCount <= 3000)
        Say("the text as RTF by a bare window", BareRtf(lines.GetText(), pageCount));
    const std::string pages = std::to_string(pageCount) + " pages";
    Report(("RTF copy of " + pages + ", against text").c_str(), text.milliseconds > 0 ? rtf.milliseconds / text.milliseconds : 0, 5, "x");
    Report(("RTF copy of " + pages + ", peak memory against text").c_str(),
           text.megabytes > 0 ? rtf.megabytes / text.megabytes : 0, 2, "x");
    DeleteFileA(outline.c_str());
    DeleteFileA(BenchTempPath("quillo-rtf-copy-bench.txt").c_str());
    DeleteFileA(BenchTempPath("quillo-rtf-copy-bench.rtf").c_str());
}
}

int main(int argc, char** argv)
{
    StartShownBenchWindow();
    for (const std::size_t pages : SizesFromArguments(argc, argv, 200))
        Measure(static_cast<int>(std::clamp<std::size_t>(pages, 2, 65535)));
    EndBenchWindow();
    return 0;
}
