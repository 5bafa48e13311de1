// Words that end their paragraph (a one-word page, the last word of a line,
// blanks after it or not), which the control's own word moves get wrong.
//
// Wine's control double-clicked on such a word, or moving the caret right by
// a word from inside it (Ctrl+Right), puts its selection past the end of the
// text; the next Ctrl+Right, or a letter typed over the selection while it
// marks links, then ends the process with a page fault. So here the
// selection goes to the word's end, and the control never makes that move.
#include "RichEdit.h"

#include <windowsx.h>

#include <algorithm>
#include <string>

namespace {
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
bool IsParagraphEnd(const std::string& next) { return next.empty() || next[0] == '\r' || next[0] == '\n'; }

// Words are read a piece at a time: a page may hold a word of megabytes.
constexpr int PieceLength = 512;
}

int TQCustomRichEdit::WordEndingParagraph(int position) const
{
    // The word, then the blanks after it, which the control's moves take with it.
    const int wordEnd = SkipForward(position, [](char c) { return !IsSpace(c); });
    const int end = SkipForward(wordEnd, [](char c) { return c == ' ' || c == '\t'; });
    if (end == position || !IsParagraphEnd(GetTextRange(end, end + 1)))
        return -1;
    return end;
}

int TQCustomRichEdit::SkipForward(int position, bool (*skipped)(char)) const
{
    for (;;) {
        const std::string piece = GetTextRange(position, position + PieceLength);
        const auto stop = std::find_if_not(piece.begin(), piece.end(), skipped);
        position += static_cast<int>(stop - piece.begin());
        if (stop != piece.end() || piece.empty())
            return position;
    }
}

int TQCustomRichEdit::WordStart(int position) const
{
    int start = position;
    while (start > 0) {
        const int from = std::max(0, start - PieceLength);
        const std::string piece = GetTextRange(from, start);
        const auto space = std::find_if(piece.rbegin(), piece.rend(), IsSpace);
        start -= static_cast<int>(space - piece.rbegin());
        if (space != piece.rend())
            break;
    }
    return start;
}

bool TQCustomRichEdit::SelectParagraphEndWord(LPARAM point)
{
    POINTL at{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
    int position = static_cast<int>(DefaultHandler(EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&at)));
    if (position < 0 || position > TextLength())
        return false;
    // A click past the end of a line stands for the line's last word.
    if (IsParagraphEnd(GetTextRange(position, position + 1)) && position > 0 &&
        !IsSpace(GetTextRange(position - 1, position)[0]))
        --position;
    const int end = WordEndingParagraph(position);
    if (end < 0)
        return false;
    SetSelection(WordStart(position), end, false);
    return true;
}

bool TQCustomRichEdit::MoveWordRightInParagraphEndWord(bool extend)
{
    // The control tells no caret from anchor, and either end of a selection
    // may be where its move starts: a word ending its paragraph at either end
    // is gone past here, with Shift from the selection's start.
    const CHARRANGE selection = GetSelection();
    int end = WordEndingParagraph(selection.cpMax);
    if (end < 0 && selection.cpMin != selection.cpMax)
        end = WordEndingParagraph(selection.cpMin);
    if (end < 0)
        return false;
    SetSelection(extend ? selection.cpMin : end, end, true);
    return true;
}
