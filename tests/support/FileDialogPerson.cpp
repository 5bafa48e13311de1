/*
 * Polls for the scripted dialog on a 50 ms timer: each tick looks for a visible standard dialog
 * with the given caption and runs the next step on it, so at most one step runs per tick, and the
 * timer stops once every step has run. The static helpers are ready-made steps.
 */
#include "FileDialogPerson.h"

#include <dlgs.h>

#include <utility>

namespace {
// The edit box a person types the name into: the dialog's own, or the one
// inside its name combo box (the larger record's layout).
HWND NameBox(HWND dialog)
{
    if (HWND edit = GetDlgItem(dialog, edt1))
        return edit;
    HWND combo = GetDlgItem(dialog, cmb13);
    HWND inner = combo ? FindWindowExA(combo, nullptr, "ComboBox", nullptr) : nullptr;
    // Searches the combo's inner combo box if it has one, else the combo itself; with no edit
    // found, the text goes to the combo window.
    HWND edit = FindWindowExA(inner ? inner : combo, nullptr, "Edit", nullptr);
    return edit ? edit : combo;
}
} // namespace

FileDialogPerson::FileDialogPerson(std::string caption, std::vector<Step> steps)
    : caption_(std::move(caption)), steps_(std::move(steps))
{
    timer_.OnTimer = [this](TComponent*) {
        HWND dialog = FindWindowA("#32770", caption_.c_str());
        if (!dialog || !IsWindowVisible(dialog) || next_ >= steps_.size())
            return;
        steps_[next_++](dialog);
        if (Done())
            timer_.SetEnabled(false);
    };
    timer_.SetInterval(50);
}

void FileDialogPerson::TypeNameAndEnter(HWND dialog, const std::string& name)
{
    HWND box = NameBox(dialog);
    SetWindowTextA(box, name.c_str());
    SetFocus(box);
    // The lParam values give a repeat count of one and scan code 0x1C, and the key-up also sets
    // the previous-state and transition bits.
    PostMessageA(box, WM_KEYDOWN, VK_RETURN, 0x001C0001);
    PostMessageA(box, WM_KEYUP, VK_RETURN, 0xC01C0001);
}

void FileDialogPerson::Cancel(HWND dialog) { PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0); }
