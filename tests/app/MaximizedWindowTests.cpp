// A main window maximised at the start fills the work area and leaves the
// task bar free, also when the desktop shows its task bar only as the first
// tray icon comes (Wine's own desktop), after the window was maximised.
#include "StartedMain.h"

#include "TrayComp.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {
constexpr int BarHeight = 30;

// A shell task bar along the screen's bottom, as the desktop shows one.
class TaskBar {
public:
    TaskBar()
    {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = ClassName;
        RegisterClassA(&windowClass);
        window_ = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, ClassName, "", WS_POPUP, 0,
                                  GetSystemMetrics(SM_CYSCREEN) - BarHeight, GetSystemMetrics(SM_CXSCREEN), BarHeight,
                                  nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    }
    ~TaskBar()
    {
        DestroyWindow(window_);
        UnregisterClassA(ClassName, GetModuleHandleA(nullptr));
    }
    TaskBar(const TaskBar&) = delete;
    TaskBar& operator=(const TaskBar&) = delete;
    void Show() const { ShowWindow(window_, SW_SHOWNOACTIVATE); }
    int Top() const { return GetSystemMetrics(SM_CYSCREEN) - BarHeight; }

private:
    static constexpr const char* ClassName = "Shell_TrayWnd";
    HWND window_ = nullptr;
};

// The client area in screen coordinates: what a person sees of the window.
RECT ClientOnScreen(HWND window)
{
    RECT client{};
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    return client;
}

class MaximizedStart : public StartedMain {
protected:
    void TearDown() override
    {
        SetTrayShellCall([](DWORD, NOTIFYICONDATAA*) -> BOOL { return TRUE; });
        StartedMain::TearDown();
    }
    void ExpectFillsTheWorkAbove(int bottom) const
    {
        const RECT client = ClientOnScreen(Main->Handle());
        EXPECT_EQ(Main->WindowState(), TWindowState::wsMaximized);
        EXPECT_LE(client.left, 0);
        EXPECT_GE(client.right, GetSystemMetrics(SM_CXSCREEN));
        EXPECT_LE(client.top, GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU) + 8);
        EXPECT_LE(client.bottom, bottom);
        EXPECT_GE(client.bottom, bottom - 8);
    }
};
} // namespace

TEST_F(MaximizedStart, TheWindowLeavesTheTaskBarShownBeforeTheStartFree)
{
    const TaskBar bar;
    bar.Show();
    user.Maximized = true;
    Start({"/m"});
    ExpectFillsTheWorkAbove(bar.Top());
}

TEST_F(MaximizedStart, TheWindowMakesRoomForATaskBarThatItsTrayIconBrings)
{
    const TaskBar bar;
    SetTrayShellCall([&bar](DWORD message, NOTIFYICONDATAA*) -> BOOL {
        if (message == NIM_ADD)
            bar.Show();
        return TRUE;
    });
    user.Maximized = true;
    options.Traybar = 2;
    Start({"/m"});
    ExpectFillsTheWorkAbove(bar.Top());

    // Restored and maximised by hand, it keeps the bar free too.
    Main->SetWindowState(TWindowState::wsNormal);
    Main->SetWindowState(TWindowState::wsMaximized);
    ExpectFillsTheWorkAbove(bar.Top());
}
