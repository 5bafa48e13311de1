/*
 * Turns the match-case and whole-word flags into a TFindType, then into the control's search
 * options, and searches from start to the end of the text.
 */
#include "EditorSearch.h"

#include "RichEdit.h"

#include <algorithm>

TFindType FindTypeOf(bool matchCase, bool wholeWord)
{
    return static_cast<TFindType>((matchCase ? ftMatchCase : ftNone) | (wholeWord ? ftWholeWord : ftNone));
}

int SendFindText(TQCustomRichEdit& editor, const std::string& text, int start, TFindType type)
{
    TRichSearchTypes options = 0;
    if (type & ftMatchCase)
        options |= stMatchCase;
    if (type & ftWholeWord)
        options |= stWholeWord;
    // The range is the text left after start, never below zero. Example: a length of 100 and a
    // start of 40 search 60 characters; a start of 120 searches none.
    return editor.FindText(text, start, std::max(editor.TextLength() - start, 0), options);
}

int FindInEditor(const std::string& text, int start, bool matchCase, bool wholeWord, TQCustomRichEdit& editor)
{
    return SendFindText(editor, text, start, FindTypeOf(matchCase, wholeWord));
}
