// Where Quillo's dialogs come up and whom they belong to: with no stored
// place, over the middle of the main window and wholly on the work area; a
// stored place wins, brought back onto the screen; and each belongs to the
// window it was opened from, so none adds a taskbar button.
#include "PageTreeTest.h"

#include "DatePickDialog.h"
#include "FileDialogPerson.h"
#include "FindDialog.h"
#include "ModalScript.h"
#include "ModelessWindows.h"
#include "OptionsDialog.h"
#include "PrintDialog.h"
#include "SaveExtPanel.h"

namespace {
RECT Bounds(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

RECT WorkArea()
{
    RECT area{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

class DialogPlacement : public PageTreeTest {
protected:
    void SetUp() override
    {
        PageTreeTest::SetUp();
        states_ = DialogStates;
        DialogStates = TDialogStates{};
        Build("A,B");
    }
    void TearDown() override
    {
        FindR.reset();
        DialogStates = states_;
        PageTreeTest::TearDown();
    }
    // Runs the command; its dialog's rectangle and owner, read as it shows.
    template <class Dialog>
    std::pair<RECT, HWND> Shown(const char* command)
    {
        std::pair<RECT, HWND> shown{};
        ModalScript script;
        script.Then<Dialog>([&](Dialog& dialog) {
            shown = {Bounds(dialog.Handle()), GetWindow(dialog.Handle(), GW_OWNER)};
            dialog.ModalResult = mrCancel;
        });
        Main->RunHandler(command, nullptr);
        return shown;
    }

private:
    TDialogStates states_;
};
} // namespace

TEST_F(DialogPlacement, WithNoStoredPlaceADialogComesUpOverTheMainWindowWhollyOnTheWorkArea)
{
    const RECT area = WorkArea();
    // At 300,200 and hanging off the bottom right and the top left corners.
    for (const POINT at : {POINT{300, 200}, POINT{area.right - 100, area.bottom - 60}, POINT{-560, -420}}) {
        Main->SetBounds(at.x, at.y, 640, 480);
        const RECT main = Bounds(Main->Handle());
        for (const auto& [rect, owner] : {Shown<TDatePick>("mDateClick"), Shown<TPrintKB>("mPrintKBClick")}) {
            EXPECT_EQ(owner, Main->Handle());
            EXPECT_GE(rect.left, area.left) << at.x;
            EXPECT_GE(rect.top, area.top) << at.x;
            EXPECT_LE(rect.right, area.right) << at.x;
            EXPECT_LE(rect.bottom, area.bottom) << at.x;
            if (at.x == 300) {
                EXPECT_NEAR(rect.left + rect.right, main.left + main.right, 1);
                EXPECT_NEAR(rect.top + rect.bottom, main.top + main.bottom, 1);
            }
        }
    }
    // Options stays in the middle of the screen, and belongs to the main
    // window too; a dialog opened over Find belongs to Find.
    EXPECT_EQ(Shown<TOptions>("mOptionsClick").second, Main->Handle());
    Main->RunHandler("mFindClick", nullptr);
    EXPECT_EQ(Shown<TDatePick>("mDateClick").second, FindR->Handle());
    EXPECT_EQ(GetWindow(EnsureSaveExt().Handle(), GW_OWNER), Main->Handle());
}

TEST_F(DialogPlacement, AStoredPlaceWinsAndOneOffEveryScreenComesBackOntoIt)
{
    DialogStates.DatePickInitialized = true;
    DialogStates.DatePickLeft = 20;
    DialogStates.DatePickTop = 30;
    const RECT date = Shown<TDatePick>("mDateClick").first;
    EXPECT_EQ(date.left, 20);
    EXPECT_EQ(date.top, 30);

    DialogStates.PrintKBInitialized = true;
    DialogStates.PrintKBLeft = 60000;
    DialogStates.PrintKBTop = -60000;
    const RECT print = Shown<TPrintKB>("mPrintKBClick").first;
    const RECT area = WorkArea();
    EXPECT_TRUE(print.left >= area.left && print.top >= area.top && print.right <= area.right &&
                print.bottom <= area.bottom);
}

TEST_F(DialogPlacement, TheSystemFileDialogsComeUpOverTheMainWindowWhollyOnTheWorkArea)
{
    const RECT area = WorkArea();
    const std::pair<const char*, const char*> commands[] = {
        {"mOpenClick", "Open File"}, {"mSaveAsClick", "Save File As"}, {"mFileClick", "Insert File"}};
    for (const POINT at : {POINT{300, 200}, POINT{area.right - 100, area.bottom - 60}, POINT{-560, -420}}) {
        Main->SetBounds(at.x, at.y, 640, 480);
        const RECT main = Bounds(Main->Handle());
        for (const auto& [command, caption] : commands) {
            RECT rect{};
            FileDialogPerson person(caption, {[&](HWND dialog) {
                                        rect = Bounds(dialog);
                                        FileDialogPerson::Cancel(dialog);
                                    }});
            Main->RunHandler(command, nullptr);
            ASSERT_TRUE(person.Done()) << caption;
            EXPECT_GE(rect.left, area.left) << caption << " " << at.x;
            EXPECT_GE(rect.top, area.top) << caption << " " << at.x;
            EXPECT_LE(rect.right, area.right) << caption << " " << at.x;
            EXPECT_LE(rect.bottom, area.bottom) << caption << " " << at.x;
            if (at.x == 300) {
                EXPECT_NEAR(rect.left + rect.right, main.left + main.right, 1) << caption;
                EXPECT_NEAR(rect.top + rect.bottom, main.top + main.bottom, 1) << caption;
            }
        }
    }
}
