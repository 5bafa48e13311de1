#include "WorkArea.h"

#include "Form.h"

#include <windows.h>

#include <algorithm>

namespace {
MONITORINFO MonitorOf(HWND window)
{
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor;
}

// The work area less a visible shell task bar that spans one edge of the
// monitor and lies inside the work area still.
RECT LessTaskBar(RECT area, const RECT& monitor)
{
    const HWND bar = FindWindowA("Shell_TrayWnd", nullptr);
    RECT strip{};
    if (!bar || !IsWindowVisible(bar) || !GetWindowRect(bar, &strip))
        return area;
    const LONG width = monitor.right - monitor.left;
    const LONG height = monitor.bottom - monitor.top;
    const bool across = strip.left <= monitor.left && strip.right >= monitor.right && strip.bottom - strip.top < height / 2;
    const bool along = strip.top <= monitor.top && strip.bottom >= monitor.bottom && strip.right - strip.left < width / 2;
    if (across && strip.top > monitor.top)
        area.bottom = std::min(area.bottom, strip.top);
    else if (across)
        area.top = std::max(area.top, strip.bottom);
    else if (along && strip.left > monitor.left)
        area.right = std::min(area.right, strip.left);
    else if (along)
        area.left = std::max(area.left, strip.right);
    return area;
}
} // namespace

PixelRect WorkAreaFor(const WindowPlacement& placement)
{
    RECT primary{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &primary, 0);
    const PixelRect span = SpanOf(placement, primary.left, primary.top);
    const RECT onScreen{span.left, span.top, span.right, span.bottom};
    RECT area = primary;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    const HMONITOR present = MonitorFromRect(&onScreen, MONITOR_DEFAULTTONULL);
    if (present && GetMonitorInfoA(present, &monitor))
        area = monitor.rcWork;
    return {area.left - primary.left, area.top - primary.top, area.right - primary.left, area.bottom - primary.top};
}

void PlaceRestoredDialog(TForm& dialog, int left, int top)
{
    // The stored place wins over the centring of the dialog's first show.
    dialog.SetPosition(TPosition::poDesigned);
    const RECT bounds = dialog.NormalBounds();
    const WindowPlacement stored{left, top, bounds.right - bounds.left, bounds.bottom - bounds.top};
    const WindowPlacement placed = FitOnWorkArea(stored, WorkAreaFor(stored));
    dialog.SetNormalBounds({placed.left, placed.top, placed.left + placed.width, placed.top + placed.height});
}

RECT WorkAreaOf(HWND window)
{
    const MONITORINFO monitor = MonitorOf(window);
    return LessTaskBar(monitor.rcWork, monitor.rcMonitor);
}

void FitMaximizedPlace(HWND window, MINMAXINFO& info)
{
    // The system has put the window over its own work area, the frame
    // beyond the edges; only the part of that area the task bar took is
    // taken off.
    const RECT system = MonitorOf(window).rcWork;
    const RECT area = WorkAreaOf(window);
    info.ptMaxPosition.x += area.left - system.left;
    info.ptMaxPosition.y += area.top - system.top;
    info.ptMaxSize.x -= (area.left - system.left) + (system.right - area.right);
    info.ptMaxSize.y -= (area.top - system.top) + (system.bottom - area.bottom);
}

void RefitMaximizedWindow(HWND window)
{
    if (!IsZoomed(window))
        return;
    // The frame lies beyond the work area, as the system puts it.
    auto style = static_cast<DWORD>(GetWindowLongPtrA(window, GWL_STYLE));
    if ((style & WS_CAPTION) == WS_CAPTION)
        style &= ~static_cast<DWORD>(WS_BORDER);
    RECT frame{};
    AdjustWindowRectEx(&frame, style, FALSE, static_cast<DWORD>(GetWindowLongPtrA(window, GWL_EXSTYLE)));
    const RECT area = WorkAreaOf(window);
    const RECT wanted{area.left + frame.left, area.top + frame.top, area.right + frame.right, area.bottom + frame.bottom};
    RECT now{};
    GetWindowRect(window, &now);
    if (EqualRect(&now, &wanted))
        return;
    SetWindowPos(window, nullptr, wanted.left, wanted.top, wanted.right - wanted.left, wanted.bottom - wanted.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}
