// Speed buttons: a group is one choice, code sets it silently, a click fires
// and never takes the focus from the control that has it; the keyboard
// reaches a group at its button that is down.
#include "Application.h"
#include "Form.h"
#include "SpeedButton.h"
#include "StdCtrls.h"

#include <gtest/gtest.h>

namespace {
TForm::CreateParams HostParams()
{
    TForm::CreateParams params;
    params.caption = "Speed buttons";
    params.left = 20;
    params.top = 20;
    params.clientWidth = 200;
    params.clientHeight = 100;
    return params;
}

// Large and Small share group 1, while Plain stays in group 0. Each OnClick counts into its own
// field. Edit is made first, and the keyboard test finds the group next after it in the Tab order.
class Host : public TForm {
public:
    Host() : TForm(HostParams())
    {
        Edit.SetBounds(8, 40, 100, 21);
        Large.SetBounds(8, 8, 23, 22);
        Small.SetBounds(32, 8, 23, 22);
        Plain.SetBounds(56, 8, 23, 22);
        Large.SetGroupIndex(1);
        Small.SetGroupIndex(1);
        Large.OnClick = [this] { ++largeClicks; };
        Small.OnClick = [this] { ++smallClicks; };
        Plain.OnClick = [this] { ++plainClicks; };
    }
    TEdit Edit{this, this};
    TSpeedButton Large{this, this};
    TSpeedButton Small{this, this};
    TSpeedButton Plain{this, this, "P"};
    int largeClicks = 0;
    int smallClicks = 0;
    int plainClicks = 0;
};

// MouseClick sends a press and release at 5,5 inside the 23 by 22 button, straight to its window.
void MouseClick(const TSpeedButton& button)
{
    SendMessageA(button.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(button.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
}
}

TEST(SpeedButton, AGroupHoldsOneButtonDownAndCodeFiresNothing)
{
    Application.Initialize();
    Host host;
    // Setting a button down from code fires no OnClick. Setting Small down raises Large, because
    // they share a group.
    host.Large.SetDown(true);
    EXPECT_TRUE(host.Large.Down());
    host.Small.SetDown(true);
    EXPECT_FALSE(host.Large.Down());
    EXPECT_TRUE(host.Small.Down());
    EXPECT_EQ(host.largeClicks + host.smallClicks, 0);

    host.Large.Click();
    EXPECT_TRUE(host.Large.Down());
    EXPECT_FALSE(host.Small.Down());
    // Click fires OnClick even when the button is already down, so Large counts two clicks.
    host.Large.Click(); // a down button of a group stays down
    EXPECT_TRUE(host.Large.Down());
    EXPECT_EQ(host.largeClicks, 2);

    host.Plain.SetDown(true); // group 0: never down
    EXPECT_FALSE(host.Plain.Down());
    host.Small.SetEnabled(false);
    // A disabled button's Click fires nothing and leaves the group's choice as it was.
    host.Small.Click();
    EXPECT_EQ(host.smallClicks, 0);
    EXPECT_TRUE(host.Large.Down());
}

TEST(SpeedButton, AMouseClickFiresButLeavesTheFocusWhereItWas)
{
    Application.Initialize();
    Host host;
    host.Show();
    host.Edit.SetFocus();
    ASSERT_EQ(GetFocus(), host.Edit.Handle());

    MouseClick(host.Small);
    EXPECT_TRUE(host.Small.Down());
    EXPECT_EQ(host.smallClicks, 1);
    MouseClick(host.Plain);
    EXPECT_EQ(host.plainClicks, 1);
    EXPECT_FALSE(host.Plain.Down());
    // Released outside the button: no click.
    SendMessageA(host.Plain.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // The release at x 500 is well outside the 23-pixel-wide button.
    SendMessageA(host.Plain.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(500, 5));
    EXPECT_EQ(host.plainClicks, 1);
    EXPECT_EQ(GetFocus(), host.Edit.Handle());
    EXPECT_EQ(host.ActiveControl(), &host.Edit);
}

TEST(SpeedButton, TabReachesAGroupAtTheButtonDownWhereTheArrowsPressTheNextAndSpacePresses)
{
    Application.Initialize();
    Host host;
    host.Large.SetDown(true);
    host.Show();
    host.Edit.SetFocus();
    const auto post = [](const TControl& control, WPARAM key) {
        PostMessageA(control.Handle(), WM_KEYDOWN, key, 1);
        Application.ProcessMessages();
    };

    // From Edit, Tab reaches the group at Large, the button that is down, and skips Small. The
    // next stop is Plain, where Space clicks it.
    host.SelectNext();
    EXPECT_EQ(GetFocus(), host.Large.Handle());
    host.SelectNext();
    EXPECT_EQ(GetFocus(), host.Plain.Handle());
    post(host.Plain, VK_SPACE);
    EXPECT_EQ(host.plainClicks, 1);

    host.SelectNext(false);
    // Right moves the focus to the next button in the group, Small, and presses it, which fires
    // its click once.
    post(host.Large, VK_RIGHT);
    EXPECT_EQ(GetFocus(), host.Small.Handle());
    EXPECT_TRUE(host.Small.Down());
    EXPECT_EQ(host.smallClicks, 1);
    // The stop moved with the button that is down.
    host.Edit.SetFocus();
    host.SelectNext();
    EXPECT_EQ(GetFocus(), host.Small.Handle());
    // Down from Small, the group's last button, goes to Large.
    post(host.Small, VK_DOWN);
    EXPECT_TRUE(host.Large.Down());
    EXPECT_EQ(host.largeClicks, 1);
}
