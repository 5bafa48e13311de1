// Words that end their paragraph (a one-word page, the last word of a line),
// which the control's own word moves get wrong.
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
    int end = position;
    for (;;) {
        const std::string piece = GetTextRange(end, end + PieceLength);
        const auto space = std::find_if(piece.begin(), piece.end(), IsSpace);
        end += static_cast<int>(space - piece.begin());
        if (space != piece.end() || piece.empty())
            break;
    }
    if (end == position || !IsParagraphEnd(GetTextRange(end, end + 1)))
        return -1;
    return end;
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
    const CHARRANGE selection = GetSelection();
    const int caret = selection.cpMax;
    const int end = WordEndingParagraph(caret);
    if (end < 0)
        return false;
    SetSelection(extend ? selection.cpMin : end, end, true);
    return true;
}
