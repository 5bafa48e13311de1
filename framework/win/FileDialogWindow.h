#pragma once
// The system's open or save dialog window while a file dialog shows it. It is
// put over the main form, as the program's own dialogs are (the system puts
// it at the top left corner of the screen), and it is kept from names it
// cannot take: under Wine a full path of 270 characters or more typed into
// its name box, then Enter, ends the program with a page fault inside the
// dialog, however large the buffer it was given. Such a name gets a message
// instead, and the dialog stays up for a shorter one.

#include <windows.h>

#include <string>

// The longest full path a file dialog hands on: the longest the program's
// file calls take.
inline constexpr size_t LongestDialogPath = MAX_PATH - 1;

// The full path a name typed into a file dialog stands for: taken from the
// dialog's folder when it has none of its own, with the default extension
// (no dot) added when it has none.
std::string TypedDialogPath(const std::string& folder, const std::string& typed, const std::string& defaultExt);

class TFileDialogWindow {
public:
    // Watches this thread, from now until destroyed, for the first dialog
    // window that comes up.
    explicit TFileDialogWindow(std::string defaultExt);
    ~TFileDialogWindow();
    TFileDialogWindow(const TFileDialogWindow&) = delete;
    TFileDialogWindow& operator=(const TFileDialogWindow&) = delete;

    // The dialog window, once it came up.
    HWND Window() const { return dialog_; }

private:
    static LRESULT CALLBACK WatchThread(int code, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                       DWORD_PTR self);
    void Found(HWND dialog);
    // True when the name in the name box was refused (the person was told).
    bool RefuseTooLongName();

    std::string defaultExt_;
    HHOOK hook_ = nullptr;
    HWND dialog_ = nullptr;
    // A dialog run from inside another one watches for its own window.
    TFileDialogWindow* outer_ = nullptr;
};
