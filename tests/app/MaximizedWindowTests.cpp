// A main window restored maximised at the start fills the work area and
// leaves the taskbar free, also when the desktop shows its taskbar only as
// the window's tray icon comes (Wine's own desktop), a moment after the
// window was maximised.
#include "StartedMain.h"

#include "TrayComp.h"

#include <gtest/gtest.h>

namespace {
constexpr int BarHeight = 30;
const char* const TaskBarClass = "Shell_TrayWnd";

class MaximizedStart : public StartedMain {
protected:
    void SetUp() override
    {
        StartedMain::SetUp();
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = TaskBarClass;
        RegisterClassA(&windowClass);
        // Along the screen's bottom, shown when the first tray icon comes.
        bar_ = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, TaskBarClass, "", WS_POPUP, 0, BarTop(),
                               GetSystemMetrics(SM_CXSCREEN), BarHeight, nullptr, nullptr, GetModuleHandleA(nullptr),
                               nullptr);
        SetTrayShellCall([this](DWORD message, NOTIFYICONDATAA*) -> BOOL {
            if (message == NIM_ADD)
                ShowWindow(bar_, SW_SHOWNOACTIVATE);
            return TRUE;
        });
    }
    void TearDown() override
    {
        SetTrayShellCall([](DWORD, NOTIFYICONDATAA*) -> BOOL { return TRUE; });
        StartedMain::TearDown();
        DestroyWindow(bar_);
        UnregisterClassA(TaskBarClass, GetModuleHandleA(nullptr));
    }
    static int BarTop() { return GetSystemMetrics(SM_CYSCREEN) - BarHeight; }
    // The client area, what a person sees of the window, reaches the screen's
    // sides and down to the bar, not under it.
    static void ExpectFillsTheWorkArea()
    {
        RECT client{};
        GetClientRect(Main->Handle(), &client);
        MapWindowPoints(Main->Handle(), nullptr, reinterpret_cast<POINT*>(&client), 2);
        EXPECT_EQ(Main->WindowState(), TWindowState::wsMaximized);
        EXPECT_LE(client.left, 0);
        EXPECT_GE(client.right, GetSystemMetrics(SM_CXSCREEN));
        EXPECT_LE(client.bottom, BarTop());
        EXPECT_GE(client.bottom, BarTop() - 8);
    }

private:
    HWND bar_ = nullptr;
};
} // namespace

TEST_F(MaximizedStart, TheWindowMakesRoomForTheTaskBarItsTrayIconBrings)
{
    user.Maximized = true;
    options.Traybar = 2;
    Start({"/m"});
    ExpectFillsTheWorkArea();
    // Restored and maximised by hand, it keeps the bar free too.
    Main->SetWindowState(TWindowState::wsNormal);
    Main->SetWindowState(TWindowState::wsMaximized);
    ExpectFillsTheWorkArea();
}
