// Where Quillo's own dialogs come up and whom they belong to: with no stored
// position, centred over the main window wherever it stands; a stored one
// wins, brought back onto the screen when it lies off it; and every dialog
// belongs to a window of the program, so it adds no task bar button.
#include "PageTreeTest.h"

#include "DatePickDialog.h"
#include "FindDialog.h"
#include "ModalScript.h"
#include "ModelessWindows.h"
#include "NewDialog.h"
#include "OptionsDialog.h"
#include "PrintDialog.h"
#include "SaveExtPanel.h"
#include "SettingsRecords.h"

#include <functional>
#include <string>

namespace {
RECT Bounds(HWND window)
{
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

class DialogPlacement : public PageTreeTest {
protected:
    void SetUp() override
    {
        PageTreeTest::SetUp();
        states_ = DialogStates;
        DialogStates = TDialogStates{};
        Build("A,B");
        Main->SetBounds(300, 200, 640, 480);
    }
    void TearDown() override
    {
        FindR.reset();
        DialogStates = states_;
        PageTreeTest::TearDown();
    }

    // The window rectangle and owner of a modal dialog, read while it shows.
    template <class Dialog>
    HWND RunModal(const char* command, RECT& shown)
    {
        HWND owner = nullptr;
        ModalScript script;
        script.Then<Dialog>([&](Dialog& dialog) {
            shown = Bounds(dialog.Handle());
            owner = GetWindow(dialog.Handle(), GW_OWNER);
            dialog.ModalResult = mrCancel;
        });
        Main->RunHandler(command, nullptr);
        EXPECT_EQ(script.PendingSteps(), 0u) << command;
        return owner;
    }

    static void ExpectCentredOver(const RECT& shown, const RECT& over, const std::string& which)
    {
        EXPECT_NEAR(shown.left + shown.right, over.left + over.right, 1) << which;
        EXPECT_NEAR(shown.top + shown.bottom, over.top + over.bottom, 1) << which;
    }

private:
    TDialogStates states_;
};
} // namespace

TEST_F(DialogPlacement, ADialogWithNoStoredPlaceComesUpOverTheMainWindowAndBelongsToIt)
{
    const RECT main = Bounds(Main->Handle());
    struct Modal {
        const char* command;
        std::function<HWND(RECT&)> run;
    } modals[] = {
        {"mDateClick", [this](RECT& shown) { return RunModal<TDatePick>("mDateClick", shown); }},
        {"mPrintKBClick", [this](RECT& shown) { return RunModal<TPrintKB>("mPrintKBClick", shown); }},
        {"mNewClick", [this](RECT& shown) { return RunModal<TNew>("mNewClick", shown); }},
    };
    for (const Modal& modal : modals) {
        RECT shown{};
        EXPECT_EQ(modal.run(shown), Main->Handle()) << modal.command;
        ExpectCentredOver(shown, main, modal.command);
    }
    // The Options dialog keeps its place in the middle of the screen, and
    // belongs to the main window all the same.
    RECT options{};
    EXPECT_EQ(RunModal<TOptions>("mOptionsClick", options), Main->Handle());

    Main->RunHandler("mFindClick", nullptr);
    ExpectCentredOver(Bounds(FindR->Handle()), main, "Find");
    // Opened over the Find window, a dialog belongs to it and stays in front.
    RECT date{};
    EXPECT_EQ(RunModal<TDatePick>("mDateClick", date), FindR->Handle());
}

TEST_F(DialogPlacement, AStoredPlaceWinsAndOneOffEveryScreenComesBackOntoIt)
{
    DialogStates.DatePickInitialized = true;
    DialogStates.DatePickLeft = 20;
    DialogStates.DatePickTop = 30;
    RECT shown{};
    RunModal<TDatePick>("mDateClick", shown);
    EXPECT_EQ(shown.left, 20);
    EXPECT_EQ(shown.top, 30);

    DialogStates.PrintKBInitialized = true;
    DialogStates.PrintKBLeft = 60000;
    DialogStates.PrintKBTop = -60000;
    RunModal<TPrintKB>("mPrintKBClick", shown);
    RECT area{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    EXPECT_GE(shown.left, area.left);
    EXPECT_GE(shown.top, area.top);
    EXPECT_LE(shown.right, area.right);
    EXPECT_LE(shown.bottom, area.bottom);
}

TEST_F(DialogPlacement, TheSaveCopyPanelBelongsToTheMainWindow)
{
    const TSaveExt& panel = EnsureSaveExt();
    EXPECT_EQ(GetWindow(panel.Handle(), GW_OWNER), Main->Handle());
}
