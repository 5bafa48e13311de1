// Finding in the rich edit control, and its find and replace dialogs.
#include "RichEdit.h"

#include "SystemLetters.h"

#include <algorithm>
#include <cstdlib>

int TQCustomRichEdit::FindText(const std::string& text, int start, int length, TRichSearchTypes options)
{
    // Below version 2 the control only searches forward, so the backward flag is dropped and both
    // search paths below also run forward.
    if (RichEditVersion < 2)
        options &= ~stBackward;
    // The length's sign is ignored. Start 10 with length -5 or 5 both give end 15.
    const int end = start + std::abs(length);
    // On a single-byte code page the text is matched here rather than by the control.
    const CHARRANGE found = SingleByteCodePage() ? MatchText(text, start, end, options)
                                                 : ControlFindText(text, start, end, options);
    // A negative cpMin means no match, and the selection moves only on a hit.
    if (found.cpMin >= 0 && (options & stSetSelection))
        SetSelection(found.cpMin, found.cpMax, true);
    // The result is the match's first character, or -1.
    return found.cpMin;
}

CHARRANGE TQCustomRichEdit::MatchText(const std::string& text, int start, int end, TRichSearchTypes options) const
{
    // The control's own search takes only A to Z for one another under Wine:
    // the letters of the whole code page are matched here instead.
    const std::string all = GetTextRange(0, -1);
    const TPageTextMatcher matcher(text, options & stMatchCase, options & stWholeWord, SystemLetters());
    // A negative start is clamped to 0. A backward search ignores end, while a forward one stops
    // there.
    const auto from = static_cast<size_t>(std::max(start, 0));
    const size_t at = (options & stBackward) ? matcher.FindLast(all, from)
                                             : matcher.Find(all, from, static_cast<size_t>(std::max(end, 0)));
    if (at == TPageTextMatcher::npos)
        return CHARRANGE{-1, -1};
    // The match spans the searched text's byte count, one character per byte on a single-byte code
    // page.
    return CHARRANGE{static_cast<LONG>(at), static_cast<LONG>(at + text.size())};
}

CHARRANGE TQCustomRichEdit::ControlFindText(const std::string& text, int start, int end, TRichSearchTypes options)
{
    FINDTEXTEXA find{};
    find.chrg.cpMin = start;
    find.chrg.cpMax = end;
    find.lpstrText = text.c_str();
    WPARAM flags = 0;
    // FR_DOWN is set only for a forward search on version 2 or later.
    if (RichEditVersion >= 2 && !(options & stBackward))
        flags |= FR_DOWN;
    if (options & stWholeWord)
        flags |= FR_WHOLEWORD;
    if (options & stMatchCase)
        flags |= FR_MATCHCASE;
    // EM_FINDTEXTEX returns the match position or -1, and fills find.chrgText with the matched
    // range.
    int found = static_cast<int>(SendMessageA(Handle(), EM_FINDTEXTEX, flags, reinterpret_cast<LPARAM>(&find)));
    // Wine's control finds nothing searching up from the very end of the
    // text: there the last match is found going down instead.
    if (found < 0 && (options & stBackward) && !text.empty() && start >= TextLength())
        found = FindLastBefore(find, flags | FR_DOWN, start);
    return found < 0 ? CHARRANGE{-1, -1} : find.chrgText;
}

// Repeats forward searches over 0..end, each starting one past the previous hit, and keeps the
// last match that ends by end. It copies that match's range into find.chrgText. For "abab",
// searching "ab" with end 4, the hits are 0 then 2, so it returns 2 with {2,4}.
int TQCustomRichEdit::FindLastBefore(FINDTEXTEXA& find, WPARAM downFlags, int end)
{
    FINDTEXTEXA next = find;
    next.chrg = CHARRANGE{0, end};
    int found = -1;
    while (true) {
        const auto at = static_cast<int>(SendMessageA(Handle(), EM_FINDTEXTEX, downFlags, reinterpret_cast<LPARAM>(&next)));
        // The loop stops on no hit, on a hit running past end, or on a match ending at or before
        // the range start, which would not advance.
        if (at < 0 || next.chrgText.cpMax > end || next.chrgText.cpMax <= next.chrg.cpMin)
            return found;
        found = at;
        find.chrgText = next.chrgText;
        next.chrg.cpMin = at + 1;
    }
}

bool TQCustomRichEdit::FindEditText(TFindDialog& dialog, bool adjustPosition, bool raiseEvents)
{
    const int selStart = SelStart();
    const int selEnd = selStart + SelLength();
    int start = 0;
    int length = 0;
    TRichSearchTypes options = stSetSelection;
    if (dialog.Options & frDown) {
        // Searching down starts after the selection. With 100 characters and selection 10..14,
        // start is 14 and length is 87, so the end is 101.
        start = std::max(selStart, selEnd);
        length = TextLength() - start + 1;
    } else {
        // Searching up starts at the selection's start, with length start+1.
        start = std::min(selStart, selEnd);
        length = start + 1;
        options |= stBackward;
    }
    if (dialog.Options & frMatchCase)
        options |= stMatchCase;
    if (dialog.Options & frWholeWord)
        options |= stWholeWord;
    const bool found = FindText(dialog.FindText, start, length, options) >= 0;
    // The dialog is remembered only when it holds text, so FindNext can repeat its search.
    if (!dialog.FindText.empty())
        lastFindDialog_ = &dialog;
    // A miss raises the not-found event only when events are wanted. A hit repositions the dialog
    // only when asked.
    if (!found && raiseEvents)
        TextNotFound(dialog);
    else if (found && adjustPosition)
        AdjustFindDialogPosition(dialog);
    return found;
}

void TQCustomRichEdit::AdjustFindDialogPosition(TFindDialog& dialog)
{
    if (!dialog.Handle())
        return;
    const POINT textTopLeft = ClientToScreen(GetCharPos(SelStart()));
    POINT textBottomRight = ClientToScreen(GetCharPos(SelStart() + SelLength()));
    // The text's lower point is taken 20 px further down.
    textBottomRight.y += 20;
    RECT bounds = dialog.BoundsRect();
    // The dialog moves only if it covers the selection's start or that lower point.
    if (!PtInRect(&bounds, textTopLeft) && !PtInRect(&bounds, textBottomRight))
        return;
    const int height = bounds.bottom - bounds.top;
    // If there is room above the text, the dialog's bottom goes 20 px above the text's top.
    // Otherwise, if it fits on screen below, its top goes 40 px below the text's top.
    if (textTopLeft.y > height + 20)
        OffsetRect(&bounds, 0, textTopLeft.y - 20 - bounds.bottom);
    else if (textTopLeft.y + height < GetSystemMetrics(SM_CYSCREEN))
        OffsetRect(&bounds, 0, textTopLeft.y + 40 - bounds.top);
    dialog.SetPosition(POINT{bounds.left, bounds.top});
}

void TQCustomRichEdit::SetupFindDialog(TFindDialog& dialog, const std::string& text, const std::string& replacement)
{
    if (!text.empty())
        dialog.FindText = text;
    // Version 1 only searches forward, so the dialog is forced down and its direction choice
    // hidden.
    if (RichEditVersion == 1)
        dialog.Options |= frDown | frHideUpDown;
    dialog.OnFind = [this, &dialog] { FindDialogFind(dialog); };
    dialog.OnClose = [this, &dialog] { FindDialogClose(dialog); };
    if (auto* replace = dynamic_cast<TReplaceDialog*>(&dialog)) {
        if (!replacement.empty())
            replace->ReplaceText = replacement;
        replace->OnReplace = [this, replace] { ReplaceDialogReplace(*replace); };
    }
}

TFindDialog* TQCustomRichEdit::FindDialog(const std::string& text)
{
    // Each dialog is created once and takes the other dialog's text, so both start from the last
    // search.
    if (!findDialog_) {
        findDialog_ = std::make_unique<TFindDialog>();
        if (replaceDialog_)
            findDialog_->FindText = replaceDialog_->FindText;
    }
    SetupFindDialog(*findDialog_, text, {});
    findDialog_->Execute();
    return findDialog_.get();
}

TReplaceDialog* TQCustomRichEdit::ReplaceDialog(const std::string& text, const std::string& replacement)
{
    if (!replaceDialog_) {
        replaceDialog_ = std::make_unique<TReplaceDialog>();
        if (findDialog_)
            replaceDialog_->FindText = findDialog_->FindText;
    }
    SetupFindDialog(*replaceDialog_, text, replacement);
    replaceDialog_->Execute();
    return replaceDialog_.get();
}

void TQCustomRichEdit::FindDialogFind(TFindDialog& dialog) { FindEditText(dialog, true, true); }

void TQCustomRichEdit::FindDialogClose(TFindDialog& dialog) { CloseFindDialog(dialog); }

void TQCustomRichEdit::ReplaceDialogReplace(TReplaceDialog& dialog)
{
    if (!(dialog.Options & frReplaceAll)) {
        // A single replace first finds the next match, then replaces what that search selected.
        if ((dialog.Options & frReplace) && FindEditText(dialog, true, true))
            SetSelText(dialog.ReplaceText);
        return;
    }
    int count = 0;
    // During Replace All, the selection handler and change notifications are suspended. They are
    // restored both on an exception and on normal exit.
    auto selectionChange = std::move(OnSelectionChange);
    OnSelectionChange = nullptr;
    SetChangeNotify(false);
    try {
        // Each search starts past the text just put in (before it, going up),
        // so a replacement holding the searched text ends; an empty match
        // would not move on.
        while (FindEditText(dialog, false, false) && SelLength() > 0) {
            SetSelText(dialog.ReplaceText);
            ++count;
        }
        // The whole batch gets one repositioning, or one not-found event if nothing was replaced.
        if (count > 0)
            AdjustFindDialogPosition(dialog);
        else
            TextNotFound(dialog);
    } catch (...) {
        SetChangeNotify(true);
        OnSelectionChange = std::move(selectionChange);
        throw;
    }
    SetChangeNotify(true);
    OnSelectionChange = std::move(selectionChange);
    // Change and selection events are raised once afterwards, and only if anything was replaced.
    if (count > 0) {
        Changed();
        SelectionChange();
    }
}

bool TQCustomRichEdit::CanFindNext() const
{
    // Needs a window, a remembered dialog, and search text.
    return Handle() && lastFindDialog_ && !lastFindDialog_->FindText.empty();
}

bool TQCustomRichEdit::FindNext()
{
    if (!CanFindNext())
        return false;
    // FindNext raises not-found but never moves the dialog.
    return FindEditText(*lastFindDialog_, false, true);
}

void TQCustomRichEdit::TextNotFound(TFindDialog& dialog)
{
    // The event is raised only when a handler is assigned.
    if (OnTextNotFound)
        OnTextNotFound(this, dialog.FindText);
}

void TQCustomRichEdit::CloseFindDialog(TFindDialog& dialog)
{
    if (OnCloseFindDialog)
        OnCloseFindDialog(this, &dialog);
}
