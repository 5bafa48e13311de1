// Times what a person meets with a page of one very long line or of very many
// empty lines, in the real main window, each beside the same text in lines of
// about 80 and beside a bare rich edit window of the page editor's size and
// format in the same place:
// - showing a page of one line (words of many lengths) from an outline file;
// - pasting that line into an empty page (Edit > Paste);
// - Insert File of it with the tree focused, as text and as one RTF
//   paragraph;
// - Insert File of that many empty lines against as many one-letter lines.
// The control wraps a paragraph in time growing with the square of its
// length and adds text holding many empty lines in time growing faster than
// their count; each target is three times the same text in lines.
//
// long_line_bench [KILOBYTES [LINES]]: the line's size (256 KB) and the
// count of lines (20,000); "long_line_bench 1024 100000" takes a few minutes.

#include "Application.h"
#include "BenchBareRichEdit.h"
#include "BenchMainWindow.h"
#include "BenchReport.h"
#include "BenchTexts.h"
#include "ClipboardText.h"
#include "FileDialogs.h"
#include "Main.h"
#include "OutlineFile.h"
#include "PageData.h"
#include "Pages.h"
#include "RichEdit.h"
#include "SharedState.h"
#include "Streams.h"
#include "TreeView.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {
constexpr double TargetRatio = 3.0;

std::string OneLine(const std::string& text)
{
    std::string line;
    line.reserve(text.size());
    for (const char c : text) {
        if (c != '\r')
            line += c == '\n' ? ' ' : c;
    }
    return line;
}

std::string Repeated(const std::string& line, std::size_t count)
{
    std::string text;
    text.reserve(line.size() * count);
    for (std::size_t i = 0; i < count; ++i)
        text += line;
    return text;
}

void Say(const char* format, double first, double second)
{
    std::printf(format, first, second);
    std::fflush(stdout);
}

// The one against the other, in lines, said and reported against the target.
void CompareWithLines(const std::string& what, double ours, double inLines)
{
    std::printf("  %s: %.1f ms, the same in lines %.1f ms\n", what.c_str(), ours, inLines);
    Report((what + ", against lines").c_str(), inLines > 0 ? ours / inLines : 0, TargetRatio, "x");
}

void SelectPage(TTreeNode* page)
{
    Main->Tree->SetSelected(page);
    Main->TreeClick();
    Application.ProcessMessages();
}

TTreeNode* PageTitled(const std::string& title)
{
    for (TTreeNode* page = Main->Tree->Items().GetFirstNode(); page; page = page->GetNext())
        if (page->Text() == title)
            return page;
    return nullptr;
}

// The window active and the control focused, as a person's click leaves it.
void Focus(TControl& control)
{
    SetForegroundWindow(Main->Handle());
    SetActiveWindow(Main->Handle());
    control.SetFocus();
    Application.ProcessMessages();
}

// A fresh window showing an outline of a short page and a page per text,
// titled by its key.
void StartWithPages(const std::vector<std::pair<std::string, std::string>>& pages)
{
    KbfOutline outline;
    outline.pages.resize(2 + pages.size());
    outline.pages[0].title = "Long lines";
    outline.pages[0].expand = KbfExpanded;
    outline.pages[1] = KbfPage{"A short page.", "Short", 0, 1, KbfNoChildren};
    for (std::size_t i = 0; i < pages.size(); ++i)
        outline.pages[2 + i] = KbfPage{pages[i].second, pages[i].first, 0, 1, KbfNoChildren};
    const std::string path = BenchTempPath("quillo-long-line-bench.kbf");
    WriteBenchOutline(path, outline);
    StartShownBenchWindow();
    LoadOutline(path);
    DeleteFileA(path.c_str());
    SelectPage(PageTitled("Short"));
}

void EndWindow()
{
    OutlineProperties.FileChanged = 0;
    Main->RichEdit->SetModified(false);
    EndBenchWindow();
}

// The bare control in the editor's place taking the text as a whole.
double BareSetText(const std::string& text)
{
    BareRichEdit bare(Main->RichEdit->Handle());
    return TimedWithPainting([&] { bare.SetText(text); });
}

// The bare control in the editor's place streaming the text in.
double BareStreamIn(const std::string& text)
{
    BareRichEdit bare(Main->RichEdit->Handle());
    return TimedWithPainting([&] { bare.StreamIn(text); });
}

// The bare control in the editor's place replacing its empty selection with
// the text, undoably, as a paste of it does.
double BareReplace(const std::string& text)
{
    BareRichEdit bare(Main->RichEdit->Handle());
    return TimedWithPainting(
        [&] { SendMessageA(bare.Handle(), EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str())); });
}

void TimeShowing(const std::string& lines, const std::string& size)
{
    const std::string line = OneLine(lines);
    StartWithPages({{"Line", line}, {"Lines", lines}});
    const double inLines = TimedWithPainting([] { SelectPage(PageTitled("Lines")); });
    SelectPage(PageTitled("Short"));
    const double oneLine = TimedWithPainting([] { SelectPage(PageTitled("Line")); });
    const bool kept = PageDataOf(PageTitled("Line"))->BodyText() == line && !Main->RichEdit->Modified();
    SelectPage(PageTitled("Short"));
    const double bare = BareSetText(lines);
    EndWindow();
    CompareWithBare(("show " + size + " in lines").c_str(), inLines, bare);
    CompareWithLines("show a page of one line of " + size, oneLine, inLines);
    std::printf("  the shown page keeps its one line: %s\n", kept ? "yes" : "NO");
}

double Paste(const std::string& text)
{
    StartWithPages({{"Empty", ""}});
    SelectPage(PageTitled("Empty"));
    Focus(*Main->RichEdit);
    SetClipboardText(text);
    const double elapsed = TimedWithPainting([] { Main->mPasteClick(nullptr); });
    const bool pasted = Main->RichEdit->TextLength() > 0;
    EndWindow();
    if (!pasted)
        std::printf("  (nothing was pasted)\n");
    return elapsed;
}

void TimePasting(const std::string& lines, const std::string& size)
{
    const double inLines = Paste(lines);
    const double oneLine = Paste(OneLine(lines));
    StartShownBenchWindow();
    const double bare = BareReplace(lines);
    EndWindow();
    CompareWithBare(("paste " + size + " in lines").c_str(), inLines, bare);
    CompareWithLines("paste one line of " + size, oneLine, inLines);
}

// Insert File with the tree focused: the file becomes a new page, shown.
double InsertFileAsPage(const std::string& text, const std::string& name)
{
    const std::string path = BenchTempPath(name);
    {
        TFileStream file(path, fmCreate | fmShareExclusive);
        file.WriteBuffer(text.data(), static_cast<std::int64_t>(text.size()));
    }
    StartWithPages({});
    Focus(*Main->Tree);
    if (!Main->Tree->Focused())
        std::printf("  (the tree has no focus: the file goes into the page)\n");
    SetOpenDialogHandler([&](TOpenDialog& dialog) {
        dialog.FileName = path;
        return true;
    });
    const double elapsed = TimedWithPainting([] { Main->mFileClick(nullptr); });
    SetOpenDialogHandler(nullptr);
    DeleteFileA(path.c_str());
    EndWindow();
    return elapsed;
}

// The text as an RTF document, each line a paragraph.
std::string AsRtf(const std::string& text)
{
    std::string rtf = "{\\rtf1\\ansi ";
    for (const char c : text) {
        if (c == '\n')
            rtf += "\\par\r\n";
        else if (c == '\\' || c == '{' || c == '}')
            rtf += std::string("\\") + c;
        else if (c != '\r')
            rtf += c;
    }
    return rtf + "}";
}

void TimeInsertingALine(const std::string& lines, const std::string& size)
{
    const double inLines = InsertFileAsPage(lines, "quillo-long-line-bench-lines.txt");
    const double oneLine = InsertFileAsPage(OneLine(lines), "quillo-long-line-bench-line.txt");
    CompareWithLines("Insert File of one line of " + size, oneLine, inLines);
    // The same through the RTF reader, whose paragraphs are laid out as lines are.
    const double rtfLines = InsertFileAsPage(AsRtf(lines), "quillo-long-line-bench-lines.rtf");
    const double rtfParagraph = InsertFileAsPage(AsRtf(OneLine(lines)), "quillo-long-line-bench-line.rtf");
    CompareWithLines("Insert File of an RTF paragraph of " + size, rtfParagraph, rtfLines);
}

void TimeInsertingEmptyLines(std::size_t count)
{
    const std::string lines = std::to_string(count) + " lines";
    const std::string empty = Repeated("\r\n", count);
    const std::string letters = Repeated("a\r\n", count);
    const double ofLetters = InsertFileAsPage(letters, "quillo-long-line-bench-letters.txt");
    const double ofEmpty = InsertFileAsPage(empty, "quillo-long-line-bench-empty.txt");
    CompareWithLines("Insert File of " + lines + ", empty against one letter", ofEmpty, ofLetters);
    // The control itself: streamed in as a whole, as our control loads a
    // text, and set as a whole text to a fifth of them, which grows much
    // faster than their count (so does replacing the selection without undo,
    // as adding at the end of the text does).
    StartShownBenchWindow();
    Say("  bare control, streamed in: %.1f ms empty, %.1f ms of one letter\n", BareStreamIn(empty),
        BareStreamIn(letters));
    const std::size_t fifth = count / 5;
    Say(("  bare control, WM_SETTEXT of " + std::to_string(fifth) + " lines: %.1f ms empty, %.1f ms of one letter\n")
            .c_str(),
        BareSetText(Repeated("\r\n", fifth)), BareSetText(Repeated("a\r\n", fifth)));
    EndWindow();
}

// The control's own cost of one line: it wraps a paragraph in time growing
// with the square of its length.
void TimeBareLine()
{
    StartShownBenchWindow();
    const std::string lines = WordsOfSize(16 * 1024);
    const double inLines = BareSetText(lines);
    const double oneLine = BareSetText(OneLine(lines));
    Say("  bare control, 16 KB: in lines %.1f ms, in one line %.1f ms\n", inLines, oneLine);
    EndWindow();
}
} // namespace

int main(int argc, char** argv)
{
    const std::size_t kilobytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 256;
    const std::size_t count = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 20000;
    const std::string size = std::to_string(kilobytes) + " KB";
    const std::string lines = WordsOfSize(kilobytes << 10);
    TimeBareLine();
    TimeShowing(lines, size);
    TimePasting(lines, size);
    TimeInsertingALine(lines, size);
    TimeInsertingEmptyLines(count);
    return 0;
}
