// Web addresses shown as links while the person types, and double-clicked
// words, without the shapes in which Wine's control ends the process.
//
// Detecting addresses itself, the control marks a link after it has closed
// the step of undo of the key or replacement that made it: the marking stays
// open on top of its undo, and the next Undo ends the process with an
// assertion (an address typed and a blank, Enter inside a link, an address
// pasted). So the control's detection is on only for loads, which leave
// nothing to undo; after an edit beside something that may be an address,
// one empty replacement at the caret with detection on marks the links
// there, closed as a step of undo of its own that Undo takes back together
// with the edit before it. (A double-clicked word that ends its paragraph,
// typed over, once ended the process in that link handling too; the control
// no longer selects such a word itself, RichEditWords.cpp.)
#include "RichEdit.h"


#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// What the control's detection may take for an address: a scheme
// ("http:", "mailto:", "file::") or a name beginning with "www.".
bool MayBeAddress(const std::string& word)
{
    std::string lower(word);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find(':') != std::string::npos || lower.find("www.") != std::string::npos;
}

// Around the caret: the word before it (blanks and breaks just typed
// skipped) and the word from it on.
constexpr int AddressReach = 512;
}

void TQCustomRichEdit::SetControlDetection(bool on)
{
    if (RichEditVersion >= 2)
        DefaultHandler(EM_AUTOURLDETECT, on && autoURLDetect_, 0);
}

LRESULT TQCustomRichEdit::LoadMarkingLinks(UINT message, WPARAM wParam, LPARAM lParam)
{
    linkRefreshOnTop_ = false;
    const bool whole = (message != EM_STREAMIN || !(wParam & SFF_SELECTION)) &&
                       (message != EM_SETTEXTEX || !lParam ||
                        !(reinterpret_cast<const SETTEXTEX*>(wParam)->flags & (ST_KEEPUNDO | ST_SELECTION))) &&
                       (message != EM_REPLACESEL || !wParam);
    if (!whole || !autoURLDetect_ || RichEditVersion < 2)
        return DefaultHandler(message, wParam, lParam);
    SetControlDetection(true);
    const LRESULT result = DefaultHandler(message, wParam, lParam);
    SetControlDetection(false);
    // The links it marked are no step of undo: a load leaves none.
    DefaultHandler(EM_EMPTYUNDOBUFFER, 0, 0);
    return result;
}

bool TQCustomRichEdit::NearAddress(int caret) const
{
    const int from = std::max(0, caret - AddressReach);
    const std::string before = GetTextRange(from, caret);
    const std::string after = GetTextRange(caret, caret + AddressReach);
    std::size_t end = before.size();
    while (end > 0 && IsSpace(before[end - 1]))
        --end;
    std::size_t start = end;
    while (start > 0 && !IsSpace(before[start - 1]))
        --start;
    std::size_t length = 0;
    while (length < after.size() && !IsSpace(after[length]))
        ++length;
    return MayBeAddress(before.substr(start, end - start)) || MayBeAddress(after.substr(0, length));
}

void TQCustomRichEdit::RefreshLinksAtCaret()
{
    if (!autoURLDetect_ || RichEditVersion < 2 || linkRefreshOnTop_ || !Handle())
        return;
    const CHARRANGE selection = GetSelection();
    if (!NearAddress(selection.cpMax))
        return;
    // Neither a change nor a move to anyone watching, and no edit of the page.
    const LRESULT events = DefaultHandler(EM_GETEVENTMASK, 0, 0);
    DefaultHandler(EM_SETEVENTMASK, 0, 0);
    const bool modified = Modified();
    // The edit keeps its own step; the marking gets one beside it.
    DefaultHandler(EM_STOPGROUPTYPING, 0, 0);
    DefaultHandler(EM_SETUNDOLIMIT, std::max(undoLimit_, 1) + 1, 0);
    CHARRANGE caret{selection.cpMax, selection.cpMax};
    DefaultHandler(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&caret));
    SetControlDetection(true);
    DefaultHandler(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(""));
    SetControlDetection(false);
    DefaultHandler(EM_STOPGROUPTYPING, 0, 0);
    // Lowered again, the limit drops the extra step with the next edit.
    DefaultHandler(EM_SETUNDOLIMIT, undoLimit_, 0);
    CHARRANGE kept = selection;
    DefaultHandler(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&kept));
    SetModified(modified);
    DefaultHandler(EM_SETEVENTMASK, 0, events);
    linkRefreshOnTop_ = true;
}

void TQCustomRichEdit::UndoEdit()
{
    if (!std::exchange(linkRefreshOnTop_, false)) {
        DefaultHandler(EM_UNDO, 0, 0);
        return;
    }
    // The marking of links first, when it marked any: it leaves the text as
    // it was, and the edit before it goes too.
    const std::string before = GetTextRange(0, -1);
    for (int step = 0; step < 2 && DefaultHandler(EM_CANUNDO, 0, 0); ++step) {
        DefaultHandler(EM_UNDO, 0, 0);
        if (GetTextRange(0, -1) != before)
            break;
    }
}

bool TQCustomRichEdit::EndsLinkBoundary(WPARAM character)
{
    return character == ' ' || character == '\t' || character == '\r' || character == '\n' || character == '\b';
}
