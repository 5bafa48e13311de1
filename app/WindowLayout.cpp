// The main window's own layout rules: the status bar's first panel takes the
// room the other two leave, a dragged splitter means the normal view, and a
// maximised window leaves the task bar free.
#include "Main.h"

#include "StatusBar.h"
#include "TreeView.h"
#include "WorkArea.h"

void TMain::FormResize()
{
    // The window is sized while it is still being built, before the status
    // bar has its three panels.
    if (!StatusBar || StatusBar->PanelCount() < 3)
        return;
    StatusBar->Panel(0).SetWidth(StatusBar->Width() - StatusBar->Panel(1).Width() - StatusBar->Panel(2).Width());
}

void TMain::SplitterMoved()
{
    // A tree squeezed to nothing or over the whole window keeps the view it
    // had: the outline and page-only views are those two extremes.
    const int treeWidth = Tree->Width();
    if (treeWidth <= 1 || treeWidth >= Width() - 1)
        return;
    for (const char* name : {"mNormal", "mOutline", "mPageOnly"}) {
        if (auto* item = dynamic_cast<TMenuItem*>(FindComponent(name)))
            item->SetChecked(std::string(name) == "mNormal");
    }
}

LRESULT TMain::WndProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETMINMAXINFO: {
        const LRESULT result = TForm::WndProc(message, wParam, lParam);
        FitMaximizedPlace(Handle(), *reinterpret_cast<MINMAXINFO*>(lParam));
        return result;
    }
    case WM_SETTINGCHANGE:
        if (wParam == SPI_SETWORKAREA)
            RefitMaximizedWindow(Handle());
        break;
    case WM_DISPLAYCHANGE:
        RefitMaximizedWindow(Handle());
        break;
    default:
        break;
    }
    return TForm::WndProc(message, wParam, lParam);
}
