// Where forms first show and whom they belong to: a form centred over the
// main form lies over it and wholly on the work area; forms made once a
// main form exists belong to the form in use, so they add no task bar button.
#include "Application.h"
#include "Form.h"

#include <gtest/gtest.h>

namespace {
// Every form here gets a dialog border and a 300 by 150 client area at 10,10. The position
// defaults to poDesigned, so only a test that asks for centring gets it.
TForm::CreateParams Params(const std::string& caption, TPosition position = TPosition::poDesigned)
{
    TForm::CreateParams params;
    params.caption = caption;
    params.borderStyle = TFormBorderStyle::bsDialog;
    params.position = position;
    params.left = 10;
    params.top = 10;
    params.clientWidth = 300;
    params.clientHeight = 150;
    return params;
}

class Window : public TForm {
public:
    explicit Window(const std::string& caption, TPosition position = TPosition::poDesigned)
        : TForm(Params(caption, position))
    {
    }
};

RECT Bounds(const TForm& form)
{
    RECT rect{};
    GetWindowRect(form.Handle(), &rect);
    return rect;
}

RECT WorkArea()
{
    RECT area{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

// SetUp makes the main form through Application.CreateForm, then places it at 300,200, sizes it
// 640 by 480 and shows it. TearDown destroys every form and initialises the application again, so
// the next test starts without a main form.
class FormOverMainForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        main_ = Application.CreateForm<Window>("Main");
        main_->SetBounds(300, 200, 640, 480);
        main_->Show();
    }
    void TearDown() override
    {
        Application.DestroyForms();
        Application.Initialize();
    }
    Window* main_ = nullptr;
};
} // namespace

TEST_F(FormOverMainForm, ADialogCentredOverTheMainFormShowsOverItsMiddle)
{
    Window dialog("Dialog", TPosition::poMainFormCenter);
    dialog.Show();
    // The centres are compared as doubled sums, left plus right, which needs no division: a main
    // form from 300 to 940 gives 1240.
    const RECT over = Bounds(*main_);
    const RECT shown = Bounds(dialog);
    // Halves of odd sizes round.
    EXPECT_NEAR(shown.left + shown.right, over.left + over.right, 1);
    EXPECT_NEAR(shown.top + shown.bottom, over.top + over.bottom, 1);
}

TEST_F(FormOverMainForm, OverAMainFormPartlyOffTheScreenItStaysWhollyOnTheWorkArea)
{
    const RECT area = WorkArea();
    // In the first case only the main form's top-left 100 by 60 lies inside the work area's
    // bottom-right corner. In the second only its bottom-right 80 by 60 lies inside the top-left
    // corner. A centred dialog would fall partly off the area in both cases.
    struct Case {
        int left;
        int top;
    } cases[] = {{area.right - 100, area.bottom - 60}, {area.left - 560, area.top - 420}};
    for (const Case& where : cases) {
        main_->SetBounds(where.left, where.top, 640, 480);
        Window dialog("Dialog", TPosition::poMainFormCenter);
        dialog.Show();
        const RECT shown = Bounds(dialog);
        // The case's left edge is streamed so that a failure shows which case failed.
        EXPECT_GE(shown.left, area.left) << where.left;
        EXPECT_GE(shown.top, area.top) << where.left;
        EXPECT_LE(shown.right, area.right) << where.left;
        EXPECT_LE(shown.bottom, area.bottom) << where.left;
    }
}

TEST_F(FormOverMainForm, APlaceSetBeforeTheFirstShowWinsOverTheCentring)
{
    Window dialog("Dialog", TPosition::poMainFormCenter);
    // Setting the position back to poDesigned before the first show is what lets the bounds set
    // next stay as they are.
    dialog.SetPosition(TPosition::poDesigned);
    dialog.SetBounds(20, 30, dialog.Width(), dialog.Height());
    dialog.Show();
    EXPECT_EQ(dialog.Left(), 20);
    EXPECT_EQ(dialog.Top(), 30);
}

TEST_F(FormOverMainForm, FormsBelongToTheFormInUseOnceThereIsAMainForm)
{
    // The main form has no owner. A form made after it is owned by the form in use, which is the
    // main form at first. Once the dialog is shown it becomes the form in use, so the next form is
    // owned by the dialog.
    EXPECT_EQ(GetWindow(main_->Handle(), GW_OWNER), nullptr);
    Window dialog("Dialog");
    EXPECT_EQ(GetWindow(dialog.Handle(), GW_OWNER), main_->Handle());
    dialog.Show();
    Window inner("Inner");
    EXPECT_EQ(GetWindow(inner.Handle(), GW_OWNER), dialog.Handle());
}
