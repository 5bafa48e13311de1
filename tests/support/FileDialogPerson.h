#pragma once
// A person at a real system file dialog: steps done in turn on the dialog
// whose caption is given, one a timer tick, from inside its modal loop, as
// keys and clicks would come. The last step should end the dialog.

#include "Timer.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

class FileDialogPerson {
public:
    using Step = std::function<void(HWND dialog)>;
    FileDialogPerson(std::string caption, std::vector<Step> steps);
    bool Done() const { return next_ == steps_.size(); }

    // Types the name into the name box and presses Enter there.
    static void TypeNameAndEnter(HWND dialog, const std::string& name);
    static void Cancel(HWND dialog);

private:
    std::string caption_;
    std::vector<Step> steps_;
    size_t next_ = 0;
    TTimer timer_;
};
